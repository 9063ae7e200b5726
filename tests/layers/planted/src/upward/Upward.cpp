/*
 * Passes on topValue's 3, taken from top's header.
 */
#include "top/Top.h"
int upwardValue() { return topValue(); }
