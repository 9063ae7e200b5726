// What the geometry's own interfaces reach: the conversion's corrections, camera and tip, and
// the feature list the datum walks.
#include "geometry/core/ConversionSources.h"
#include "geometry/core/DatumFeatureList.h"
#include "support/GlobalCheck.h"

#include <cstdio>
#include <string>

TARVO_GLOBAL_CHECK(geometrySources, [] {
    char text[160];
    std::snprintf(text, sizeof text, "StageCorrection %p ConversionCamera %p ConversionProbe %p DatumFeatureList %p",
                  static_cast<const void*>(&stageCorrection()), static_cast<const void*>(&conversionCamera()),
                  static_cast<const void*>(&conversionProbe()), static_cast<const void*>(&datumFeatureList()));
    return std::string(text);
});
