#include "../top/Top.h"
// Reaches top by a relative path, which the check reads as the header it names.
int relativeValue() { return topValue(); }
