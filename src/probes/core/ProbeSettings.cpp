#include "probes/core/ProbeSettings.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "services/UnitState.h"
#include "storage/SramApi.h"

ProbeSettings gProbeSettings;

namespace {

// The field takes the value, then the image; a failed write logs the key, except where the
// stored texts name something else.
template <class T>
void put(T& field, T value, const char* key, const char* logged = nullptr)
{
    field = value;
    if (!sramWrite(ProbeSettings::kSection, key, value))
        gOtLog << "Unable to add [E_PROBE_SECTION]" << (logged != nullptr ? logged : key) << " to Sram" << '\n';
}

}  // namespace

void ProbeSettings::load()
{
    const uint16_t s = kSection;
    setDebounceTime(sramRead(s, "mDebounceTime", 0.02));
    setDelayTime(sramRead(s, "mDelayTime", 0.1));
    setDirectionThreshold(sramRead(s, "mDirectionThreshold", 0.1));
    setActiveLevel(sramRead(s, "mActiveLevel", true));
    setProbeHolder(sramRead(s, "mProbeHolder", int32_t{0}));
    setQualificationSphereDiameter(sramRead(s, "mQualificationSphereDiameter", 0.0));
    setQualifyAtStartup(sramRead(s, "mQualifyAtStartup", false));
    setProbeAutoSensing(sramRead(s, "mProbeAutoSensing", true));
    setProbeAutoSensingDistance(sramRead(s, "mProbeAutoSensingDistance", 1.0));
    setFindQualSphereAtStartup(sramRead(s, "mFindQualSphereAtStartup", false));
    setQualSphereX(sramRead(s, "mQualSphereX", 0.0));
    setQualSphereY(sramRead(s, "mQualSphereY", 0.0));
    setQualSphereZ(sramRead(s, "mQualSphereZ", 0.0));
    setHardProbe(sramRead(s, "mHardProbe", false));
    setStackLength(sramRead(s, "mStackLength", 0.0));
    setMaxFormError(sramRead(s, "mMaxFormError", 0.01));
}

void ProbeSettings::setDebounceTime(double value)
{
    put(mDebounceTime, value, "mDebounceTime");
    if (gAxisBd != nullptr)
        gAxisBd->setDebounceTime(value);
}

void ProbeSettings::setDelayTime(double value)
{
    put(mDelayTime, value, "mDelayTime");
    if (gAxisBd != nullptr)
        gAxisBd->setProbeDelayTime(value);
}

void ProbeSettings::setDirectionThreshold(double value)
{
    put(mDirectionThreshold, value, "mDirectionThreshold");
    const double resolution = gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(0) : 0.0;
    if (resolution > 0.0 && gAxisBd != nullptr)
        gAxisBd->setProbeDirectionThreshold(value / resolution);
}

void ProbeSettings::setActiveLevel(bool value) { put(mActiveLevel, value, "mActiveLevel"); }

void ProbeSettings::setQualifyAtStartup(bool value)
{
    put(mQualifyAtStartup, value, "mQualifyAtStartup", "setQualifyAtStartup");
}

void ProbeSettings::setProbeAutoSensing(bool value) { put(mProbeAutoSensing, value, "mProbeAutoSensing"); }

void ProbeSettings::setFindQualSphereAtStartup(bool value)
{
    put(mFindQualSphereAtStartup, value, "mFindQualSphereAtStartup");
}

void ProbeSettings::setProbeHolder(int32_t value) { put(mProbeHolder, value, "mProbeHolder"); }

void ProbeSettings::setQualificationSphereDiameter(double value)
{
    put(mQualificationSphereDiameter, value, "mQualificationSphereDiameter", "QualificationSphereDiameter");
}

void ProbeSettings::setProbeAutoSensingDistance(double value)
{
    put(mProbeAutoSensingDistance, value, "mProbeAutoSensingDistance");
}

void ProbeSettings::setQualSphereX(double value) { put(mQualSphereX, value, "mQualSphereX"); }

void ProbeSettings::setQualSphereY(double value) { put(mQualSphereY, value, "mQualSphereY"); }

void ProbeSettings::setQualSphereZ(double value) { put(mQualSphereZ, value, "mQualSphereZ"); }

void ProbeSettings::setQualSphere(double x, double y, double z)
{
    setQualSphereX(x);
    setQualSphereY(y);
    setQualSphereZ(z);
}

void ProbeSettings::setStackLength(double value) { put(mStackLength, value, "mStackLength"); }

void ProbeSettings::setMaxFormError(double value) { put(mMaxFormError, value, "mMaxFormError"); }

void ProbeSettings::setHardProbe(bool value) { put(mHardProbe, value, "mHardProbe"); }

bool ProbeSettings::isProbeInputActive() const
{
    bool level = false;
    if (gAxisBd != nullptr && gAxisBd->isCncBoard() && gCncBd != nullptr) {
        uint16_t words[5] = {};
        if (gCncBd->getEdgeStatus(words))
            level = words[1] != 0;
    }
    return level == mActiveLevel;
}

void ProbeSettings::clearQualSphere()
{
    if (gUnitState.mainStartupPending())
        return;
    setQualSphere(0.0, 0.0, 0.0);
}
