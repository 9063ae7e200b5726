/*
 * Defines the flag for showing scale errors, initially on.
 */
#include "devices/ScaleErrors.h"

bool gShowScaleErrors = true;
