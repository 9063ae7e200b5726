/*
 * Keeps the probe settings in memory and in the settings image, and hands three of them on to the
 * axis board. The setters go through put(), which changes the field before it writes the key;
 * debounce time, delay time and direction threshold then go to gAxisBd if it exists. load() runs
 * the stored values through the same setters, so the board gets its values at start-up only if it
 * exists by then, and the threshold also needs the setup settings.
 */
#include "probes/core/ProbeSettings.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "probes/core/ProbeKeys.h"
#include "services/UnitState.h"

ProbeSettings gProbeSettings;

namespace {

// The field takes the value, then the image; a failed write logs the key, except where the
// stored texts name something else.
template <class T>
void put(T& field, T value, const SettingKey<T>& key, const char* logged = nullptr)
{
    // Field, value and key must agree on T, or the call does not compile. The field is set before
    // the write is tried, so a failure costs only the stored copy.
    field = value;
    if (!key.write(value))
        gOtLog << "Unable to add [E_PROBE_SECTION]" << (logged != nullptr ? logged : key.key) << " to Sram" << '\n';
}

}  // namespace

void ProbeSettings::load()
{
    setDebounceTime(ProbeKeys::kDebounceTime.read());
    setDelayTime(ProbeKeys::kDelayTime.read());
    setDirectionThreshold(ProbeKeys::kDirectionThreshold.read());
    setActiveLevel(ProbeKeys::kActiveLevel.read());
    setProbeHolder(ProbeKeys::kProbeHolder.read());
    setQualificationSphereDiameter(ProbeKeys::kQualificationSphereDiameter.read());
    setQualifyAtStartup(ProbeKeys::kQualifyAtStartup.read());
    setProbeAutoSensing(ProbeKeys::kProbeAutoSensing.read());
    setProbeAutoSensingDistance(ProbeKeys::kProbeAutoSensingDistance.read());
    setFindQualSphereAtStartup(ProbeKeys::kFindQualSphereAtStartup.read());
    setQualSphereX(ProbeKeys::kQualSphereX.read());
    setQualSphereY(ProbeKeys::kQualSphereY.read());
    setQualSphereZ(ProbeKeys::kQualSphereZ.read());
    setHardProbe(ProbeKeys::kHardProbe.read());
    setStackLength(ProbeKeys::kStackLength.read());
    setMaxFormError(ProbeKeys::kMaxFormError.read());
}

void ProbeSettings::setDebounceTime(double value)
{
    put(mDebounceTime, value, ProbeKeys::kDebounceTime);
    if (gAxisBd != nullptr)
        gAxisBd->setDebounceTime(value);
}

void ProbeSettings::setDelayTime(double value)
{
    put(mDelayTime, value, ProbeKeys::kDelayTime);
    if (gAxisBd != nullptr)
        gAxisBd->setProbeDelayTime(value);
}

void ProbeSettings::setDirectionThreshold(double value)
{
    put(mDirectionThreshold, value, ProbeKeys::kDirectionThreshold);
    // The board takes the threshold as a length divided by the encoder resolution of axis 0: 0.1
    // at a resolution of 0.001 is passed as 100. Without setup settings the resolution counts as
    // 0, which skips the division and leaves the board's threshold as it was, while field and
    // image already hold the new value.
    const double resolution = gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(0) : 0.0;
    if (resolution > 0.0 && gAxisBd != nullptr)
        gAxisBd->setProbeDirectionThreshold(value / resolution);
}

void ProbeSettings::setActiveLevel(bool value) { put(mActiveLevel, value, ProbeKeys::kActiveLevel); }

void ProbeSettings::setQualifyAtStartup(bool value)
{
    put(mQualifyAtStartup, value, ProbeKeys::kQualifyAtStartup, "setQualifyAtStartup");
}

void ProbeSettings::setProbeAutoSensing(bool value) { put(mProbeAutoSensing, value, ProbeKeys::kProbeAutoSensing); }

void ProbeSettings::setFindQualSphereAtStartup(bool value)
{
    put(mFindQualSphereAtStartup, value, ProbeKeys::kFindQualSphereAtStartup);
}

void ProbeSettings::setProbeHolder(int32_t value) { put(mProbeHolder, value, ProbeKeys::kProbeHolder); }

void ProbeSettings::setQualificationSphereDiameter(double value)
{
    put(mQualificationSphereDiameter, value, ProbeKeys::kQualificationSphereDiameter, "QualificationSphereDiameter");
}

void ProbeSettings::setProbeAutoSensingDistance(double value)
{
    put(mProbeAutoSensingDistance, value, ProbeKeys::kProbeAutoSensingDistance);
}

void ProbeSettings::setQualSphereX(double value) { put(mQualSphereX, value, ProbeKeys::kQualSphereX); }

void ProbeSettings::setQualSphereY(double value) { put(mQualSphereY, value, ProbeKeys::kQualSphereY); }

void ProbeSettings::setQualSphereZ(double value) { put(mQualSphereZ, value, ProbeKeys::kQualSphereZ); }

void ProbeSettings::setQualSphere(double x, double y, double z)
{
    // Three separate writes: if one fails, it is logged under its own key and the other two are
    // still made.
    setQualSphereX(x);
    setQualSphereY(y);
    setQualSphereZ(z);
}

void ProbeSettings::setStackLength(double value) { put(mStackLength, value, ProbeKeys::kStackLength); }

void ProbeSettings::setMaxFormError(double value) { put(mMaxFormError, value, ProbeKeys::kMaxFormError); }

void ProbeSettings::setHardProbe(bool value) { put(mHardProbe, value, ProbeKeys::kHardProbe); }

bool ProbeSettings::isProbeInputActive() const
{
    // The level stays false without a CNC board or when its edge status cannot be read; the result
    // is then true exactly when mActiveLevel is false.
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
    // While start-up is pending the centre stays as load() or a setter left it.
    if (gUnitState.mainStartupPending())
        return;
    setQualSphere(0.0, 0.0, 0.0);
}
