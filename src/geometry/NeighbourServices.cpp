/*
 * Supplies the geometry with features, the probe tip and setup values from static state shared by
 * its callers. The setupValues functions consult the global settings objects at each call and use
 * fixed fallbacks while these are absent. resetNeighbourServices restores the static state but
 * leaves those settings objects alone.
 */
#include "geometry/NeighbourServices.h"

#include "geometry/MathFeat.h"
#include "geometry/ProbeTip.h"

bool Feature::setReferenceFrame(const CountPtr<RefFrame>& frame, bool override)
{
    // A feature without a result has nothing to move, which counts as success.
    if (!mMathFeat.isValid())
        return true;
    return mMathFeat->moveToFrame(frame, override);
}

bool FeatureList::getAt(int32_t index, CountPtr<Feature>& out)
{
    // Must precede the cast, which would turn -1 into 4294967295.
    if (index < 0)
        return false;
    CountPtr<Feature> feature;
    // An empty entry counts as not found, and out is written on success alone.
    if (!sFeatures.get(static_cast<uint32_t>(index), feature) || !feature.isValid())
        return false;
    out = feature;
    return true;
}

bool FeatureList::findById(int32_t id, CountPtr<Feature>& out)
{
    // Searches from the front, so the first match wins if an id occurs twice; empty entries are
    // skipped.
    for (uint32_t i = 0; i < sFeatures.count(); ++i) {
        CountPtr<Feature> feature;
        if (sFeatures.get(i, feature) && feature.isValid() && feature->getId() == id) {
            out = feature;
            return true;
        }
    }
    return false;
}

bool FeatureList::isInDatumSeries(int32_t id)
{
    CountPtr<Feature> feature;
    // The order matters: feature is still empty when findById fails.
    return findById(id, feature) && feature->mInDatumSeries;
}

// The feature records belong to the feature model; the stand-in list has none to carry.
bool FeatureList::write(TokenFile& file)
{
    (void)file;
    return true;
}

bool FeatureList::read(TokenFile& file)
{
    (void)file;
    return true;
}

void FeatureList::removeAll() { sFeatures.removeAll(); }

CountPtr<ProbeTip> ProbeHolderManager::getCurrentTip()
{
    // With no current tip, each call makes a new default one and does not store it, so changes
    // made to it are not seen by the next caller.
    return sCurrentTip.isValid() ? sCurrentTip : CountPtr<ProbeTip>(new ProbeTip);
}

namespace setupValues {

double encoderResolution(int32_t axis)
{
    // Without settings the result is 0.0, so a caller must not divide by it unchecked.
    return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
}

bool isAxisReversed(int32_t axis) { return gSetupSettings.isValid() && gSetupSettings->isAxisReversed(axis); }

int32_t zeroOffsetCounts(int32_t axis) { return gSetupSettings.isValid() ? gSetupSettings->getMZCounts(axis) : 0; }

void storeZeroOffsetCounts(int32_t axis, int32_t counts)
{
    // Without settings the counts are dropped, and zeroOffsetCounts goes on returning 0.
    if (gSetupSettings.isValid())
        gSetupSettings->setMZCounts(axis, counts);
}

bool isLockFeatures() { return gSetupSettings.isValid() && gSetupSettings->isLockFeatures(); }

bool isAutoSaveRF() { return gSetupSettings.isValid() && gSetupSettings->isAutoSaveRF(); }

bool isInterpolatedNlec() { return gSetupSettings.isValid() && gSetupSettings->isInterpolatedNlec(); }

bool isSquarenessEnabled(int32_t pair)
{
    return gSetupSettings.isValid() && gSetupSettings->getSquarenessEnabled(pair) != 0;
}

// Half of pi, in radians. As the fallback for both the observed and the standard angle, it makes
// their difference zero.
constexpr double kRightAngle = 1.570796326794897;

double squarenessObservedAngle(int32_t pair)
{
    return gSetupSettings.isValid() ? gSetupSettings->getObservedSquareness(pair) : kRightAngle;
}

double squarenessStandardAngle(int32_t pair)
{
    return gSetupSettings.isValid() ? gSetupSettings->getStandardSquareness(pair) : kRightAngle;
}

int32_t oeProbe() { return gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 3; }

bool distancesSinAbs() { return gSetupSettings.isValid() && gSetupSettings->getDistancesSinAbs() != 0; }

bool isEuroDate() { return gDisplaySettings.isValid() && gDisplaySettings->isEuroDate(); }

}  // namespace setupValues

void resetNeighbourServices()
{
    FeatureList::removeAll();
    MeasurementFlow::sClearCount = 0;
    MainScreen::sSidePaneDirtyCount = 0;
    UcsAutoSave::sResult = true;
    // With the tip cleared, getCurrentTip goes back to handing out default tips.
    ProbeHolderManager::sCurrentTip = nullptr;
    MagnificationList::sCurrent = nullptr;
    VideoSettings::sCameraSkew = 0.0;
    VideoSettings::sTransformOriginX = 0.0;
    VideoSettings::sTransformOriginY = 0.0;
    VideoSettings::sToolMode = 0;
    VideoSettings::sEdgeFound = false;
    CncSettings::sPartFollow = false;
    CncSettings::sSendCount = 0;
}
