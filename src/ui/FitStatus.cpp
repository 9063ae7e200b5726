/*
 * Defines the single shared status, starting at 0 before any fit.
 */
#include "ui/FitStatus.h"

int32_t gLastFitStatus = 0;
