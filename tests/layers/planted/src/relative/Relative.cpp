#include "../top/Top.h"
// Reaches top by a relative path, which the check reads as the header it names.
int relativeValue() { return topValue(); }
// A header of its own named without its folder, which the compiler finds beside it first.
#include "Sibling.h"
int relativeSibling() { return siblingValue(); }
