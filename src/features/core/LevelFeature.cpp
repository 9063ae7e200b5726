/*
 * Levels the coordinate system on a measured plane. The class inherits from PlaneFeature and
 * replaces only the texts, the minimum point count and the alignment step. applyAlignment works on
 * the result that measuring left behind and passes it to the coordinate system under this
 * feature's id.
 */
#include "features/core/LevelFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "geometry/core/Datum.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "services/CoordinateSystem.h"

namespace {

constexpr int32_t kLevelPlaneType = 6;
// The machine axis closest to the normal, with its sign; +Z.
constexpr int32_t kNearestAxisCode = 6;
constexpr int32_t kPlusZCode = 2;

}  // namespace

LevelFeature::LevelFeature() = default;

LevelFeature::LevelFeature(const LevelFeature& other) : PlaneFeature() { *this = other; }

LevelFeature& LevelFeature::operator=(const LevelFeature& other)
{
    if (this != &other)
        PlaneFeature::operator=(other);
    return *this;
}

LevelFeature::~LevelFeature() = default;

String LevelFeature::getTypeText() { return featureClass::text("TypeLevel"); }

String LevelFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeLevel"); }

int32_t LevelFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getMinLevelPts() : 3; }

QuickString LevelFeature::getProbePrompt()
{
    return QuickString(flags().isHeightFeature() ? "ProbeHeightLevel" : "ProbeLevel");
}

bool LevelFeature::applyAlignment(bool rotated)
{
    (void)rotated;
    CountPtr<MathFeat> result = getMathFeat();
    // The coordinate system is touched only with a valid result of plane type and a valid datum;
    // otherwise the answer is false and nothing has changed.
    if (!result.isValid() || result->getType() != kLevelPlaneType || !gDatum.isValid())
        return false;
    return coordinateSystem().primaryOnFeat(getId(), result, gSystemConfig.isFull3D() ? kNearestAxisCode : kPlusZCode);
}
