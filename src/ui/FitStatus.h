#pragma once
// Status of the most recent feature fit, written by the features' fit routines and read by the
// desktop's failure notices (0 = fitted; 8 = a minimum or maximum circle over less than 185
// degrees).

#include <cstdint>

extern int32_t gLastFitStatus;
