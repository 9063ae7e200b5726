#pragma once
// What the toolkit reads of the feature model, which is built on top of it: the status of the
// latest fit (for the desktop's failure messages).

#include <cstdint>

// Status of the most recent feature fit, written by the features' fit routines (0 = fitted;
// 8 = a minimum or maximum circle over less than 185 degrees).
extern int32_t gLastFitStatus;
