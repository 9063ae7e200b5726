/*
 * Keeps the probe settings in memory, in SRAM and, for the timing and direction values, on the
 * axis board. Each setter updates the member first and then writes the store; a failed write is
 * only logged, so the new value still holds in memory. load() runs the stored values through the
 * same setters, which is how the board receives them at start-up.
 */
#include "probes/ProbeSettings.h"

#include "axisbd/AxisBd.h"
#include "axisbd/CncBd.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "screens/MainHandlers.h"
#include "storage/SramApi.h"

ProbeSettings gProbeSettings;

namespace {

// The name a failed write logs: the key, except where the stored texts name something else.
template <class T>
void store(const char* key, T value, const char* logged = nullptr)
{
    // A failed write is reported in the log only; callers get no result and carry on with the
    // value in memory.
    if (!sramWrite(ProbeSettings::kSection, key, value))
        gOtLog << "Unable to add [E_PROBE_SECTION]" << (logged != nullptr ? logged : key) << " to Sram" << '\n';
}

}  // namespace

// Because the setters write back what was read, a missing key is stored with its default after the
// first load. The boards should be set up beforehand, since a null gAxisBd is passed over without
// a message.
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
    mDebounceTime = value;
    store("mDebounceTime", value);
    // Without a board the value is only kept and stored.
    if (gAxisBd != nullptr)
        gAxisBd->setDebounceTime(value);
}

void ProbeSettings::setDelayTime(double value)
{
    mDelayTime = value;
    store("mDelayTime", value);
    if (gAxisBd != nullptr)
        gAxisBd->setProbeDelayTime(value);
}

void ProbeSettings::setDirectionThreshold(double value)
{
    mDirectionThreshold = value;
    store("mDirectionThreshold", value);
    // The board takes the threshold in encoder counts, so the value is divided by the resolution
    // of axis 0: 0.1 with a resolution of 0.0005 gives 200. An unknown or zero resolution would
    // mean dividing by zero, so the board is then not told.
    const double resolution = gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(0) : 0.0;
    if (resolution > 0.0 && gAxisBd != nullptr)
        gAxisBd->setProbeDirectionThreshold(value / resolution);
}

void ProbeSettings::setActiveLevel(bool value)
{
    mActiveLevel = value;
    store("mActiveLevel", value);
}

void ProbeSettings::setQualifyAtStartup(bool value)
{
    mQualifyAtStartup = value;
    // The log names the setter here, not the key, so search the log for that text.
    store("mQualifyAtStartup", value, "setQualifyAtStartup");
}

void ProbeSettings::setProbeAutoSensing(bool value)
{
    mProbeAutoSensing = value;
    store("mProbeAutoSensing", value);
}

void ProbeSettings::setFindQualSphereAtStartup(bool value)
{
    mFindQualSphereAtStartup = value;
    store("mFindQualSphereAtStartup", value);
}

void ProbeSettings::setProbeHolder(int32_t value)
{
    mProbeHolder = value;
    store("mProbeHolder", value);
}

void ProbeSettings::setQualificationSphereDiameter(double value)
{
    mQualificationSphereDiameter = value;
    store("mQualificationSphereDiameter", value, "QualificationSphereDiameter");
}

void ProbeSettings::setProbeAutoSensingDistance(double value)
{
    mProbeAutoSensingDistance = value;
    store("mProbeAutoSensingDistance", value);
}

void ProbeSettings::setQualSphereX(double value)
{
    mQualSphereX = value;
    store("mQualSphereX", value);
}

void ProbeSettings::setQualSphereY(double value)
{
    mQualSphereY = value;
    store("mQualSphereY", value);
}

void ProbeSettings::setQualSphereZ(double value)
{
    mQualSphereZ = value;
    store("mQualSphereZ", value);
}

void ProbeSettings::setStackLength(double value)
{
    mStackLength = value;
    store("mStackLength", value);
}

void ProbeSettings::setMaxFormError(double value)
{
    mMaxFormError = value;
    store("mMaxFormError", value);
}

void ProbeSettings::setHardProbe(bool value)
{
    mHardProbe = value;
    store("mHardProbe", value);
}

bool ProbeSettings::isProbeInputActive() const
{
    bool level = false;
    // The level is read only from a CNC board. With none, or when the status read fails, it stays
    // false, so the result is then true exactly when the active level is set to false.
    if (gAxisBd != nullptr && gAxisBd->isCncBoard() && gCncBd != nullptr) {
        uint16_t words[5] = {};
        if (gCncBd->getEdgeStatus(words))
            level = words[1] != 0;
    }
    return level == mActiveLevel;
}

void ProbeSettings::clearQualSphere()
{
    // While main start-up is pending the call does nothing, so a sphere position loaded from the
    // store survives start-up code that clears it.
    if (isMainStartupPending())
        return;
    // Each coordinate goes through its setter, so the zeros reach the store as well as memory.
    setQualSphereX(0.0);
    setQualSphereY(0.0);
    setQualSphereZ(0.0);
}
