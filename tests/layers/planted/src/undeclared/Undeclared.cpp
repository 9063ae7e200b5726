/*
 * baseValue's declaration arrives only through this module's own header.
 */
#include "undeclared/Undeclared.h"
int undeclaredValue() { return baseValue(); }
