#include "geometry/NeighbourServices.h"

#include "geometry/MathFeat.h"
#include "geometry/ProbeTip.h"

bool Feature::setReferenceFrame(const CountPtr<RefFrame>& frame, bool override)
{
    if (!mMathFeat.isValid())
        return true;
    return mMathFeat->moveToFrame(frame, override);
}

bool FeatureList::getAt(int32_t index, CountPtr<Feature>& out)
{
    if (index < 0)
        return false;
    CountPtr<Feature> feature;
    if (!sFeatures.get(static_cast<uint32_t>(index), feature) || !feature.isValid())
        return false;
    out = feature;
    return true;
}

bool FeatureList::findById(int32_t id, CountPtr<Feature>& out)
{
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
    return sCurrentTip.isValid() ? sCurrentTip : CountPtr<ProbeTip>(new ProbeTip);
}

T_nlec& T_nlec::mainTable()
{
    static T_nlec table;
    return table;
}

T_nlec& T_nlec::secondTable()
{
    static T_nlec table;
    return table;
}

Slec& Slec::table(int32_t axis)
{
    static Slec tables[4];
    return tables[axis >= 0 && axis < 4 ? axis : 3];
}

void SlecSet::correct4(double& x, double& y, double& z, double& q)
{
    double* values[4] = {&x, &y, &z, &q};
    for (int32_t i = 0; i < 4; ++i) {
        double v = *values[i];
        *values[i] = 2.0 * v - Slec::table(i).correct(v);
    }
}

void SetupSettings::reset()
{
    for (int32_t i = 0; i < 4; ++i) {
        sResolution[i] = 0.001;
        sReversed[i] = false;
        sMZCounts[i] = 0;
        sSquarenessEnabled[i] = false;
        sObsAngle[i] = kRightAngle;
        sStdAngle[i] = kRightAngle;
    }
    sLockFeatures = false;
    sAutoSaveRF = false;
    sInterpolatedNlec = false;
}

void resetNeighbourServices()
{
    SystemConfig::sIs3DMachine = false;
    SystemConfig::sVedEnabled = true;
    SystemConfig::sOeEnabled = false;
    SystemConfig::sNlecAvailable = false;
    SystemConfig::sZAxisEnabled = true;
    SetupSettings::reset();
    DisplaySettings::sOeProbe = 2;
    ProgramManager::sEditing = false;
    ProgramManager::sRunning = false;
    FeatureList::removeAll();
    MeasurementFlow::sClearCount = 0;
    MainScreen::sSidePaneDirtyCount = 0;
    UcsAutoSave::sResult = true;
    ProbeHolderManager::sCurrentTip = nullptr;
    MagnificationList::sCurrent = nullptr;
    VideoSettings::sCameraSkew = 0.0;
    VideoSettings::sToolMode = 0;
    VideoSettings::sEdgeFound = false;
    ErrorMap3d::sEnabled = false;
    ErrorMap3d::sShift = Vec3();
    T_nlec::mainTable() = T_nlec();
    T_nlec::secondTable() = T_nlec();
    for (int32_t i = 0; i < 4; ++i)
        Slec::table(i) = Slec();
    CncSettings::sPartFollow = false;
    CncSettings::sSendCount = 0;
}
