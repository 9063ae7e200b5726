#include "ui/FeatureLinks.h"

int32_t gLastFitStatus = 0;
