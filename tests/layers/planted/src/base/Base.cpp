#include "base/Base.h"
int baseTwice() { return 2 * baseValue(); }
