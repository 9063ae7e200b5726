#pragma once
// The touch-probe settings of settings section 7: the trigger's timing and direction threshold
// (passed on to the axis board as they are set), its active level, the qualification sphere (its
// diameter and located centre in world coordinates), the tip-change detection on that sphere, the
// start-up behaviour, the hard probe, an indexable head's stack length and the form limit of a
// qualification. Every setter writes through to the settings image at once; a failed write is
// logged and the value stays in effect in memory.

#include <cstdint>

class ProbeSettings {
public:
    static constexpr uint16_t kSection = 7;

    ProbeSettings() = default;

    // Reads every key with its default and hands it to its setter, so every key is written back
    // and the board takes its three values. Called at start-up on three-dimensional machines.
    void load();

    double getDebounceTime() const { return mDebounceTime; }
    void setDebounceTime(double value);
    double getDelayTime() const { return mDelayTime; }
    void setDelayTime(double value);
    double getDirectionThreshold() const { return mDirectionThreshold; }
    void setDirectionThreshold(double value);
    bool getActiveLevel() const { return mActiveLevel; }
    void setActiveLevel(bool value);
    bool getQualifyAtStartup() const { return mQualifyAtStartup; }
    void setQualifyAtStartup(bool value);
    bool getProbeAutoSensing() const { return mProbeAutoSensing; }
    void setProbeAutoSensing(bool value);
    bool getFindQualSphereAtStartup() const { return mFindQualSphereAtStartup; }
    void setFindQualSphereAtStartup(bool value);
    int32_t getProbeHolder() const { return mProbeHolder; }
    void setProbeHolder(int32_t value);
    double getQualificationSphereDiameter() const { return mQualificationSphereDiameter; }
    void setQualificationSphereDiameter(double value);
    double getProbeAutoSensingDistance() const { return mProbeAutoSensingDistance; }
    void setProbeAutoSensingDistance(double value);
    double getQualSphereX() const { return mQualSphereX; }
    void setQualSphereX(double value);
    double getQualSphereY() const { return mQualSphereY; }
    void setQualSphereY(double value);
    double getQualSphereZ() const { return mQualSphereZ; }
    void setQualSphereZ(double value);
    // The three centre setters in turn.
    void setQualSphere(double x, double y, double z);
    double getStackLength() const { return mStackLength; }
    void setStackLength(double value);
    double getMaxFormError() const { return mMaxFormError; }
    void setMaxFormError(double value);
    bool getHardProbe() const { return mHardProbe; }
    void setHardProbe(bool value);

    // The probe input's level (word 2 of a CNC board's edge status; inactive on other boards)
    // equals "mActiveLevel".
    bool isProbeInputActive() const;
    // The located sphere centre back to (0, 0, 0), except while the unit still starts up.
    void clearQualSphere();

private:
    double mDebounceTime = 0.02;
    double mDelayTime = 0.1;
    double mDirectionThreshold = 0.1;
    bool mActiveLevel = false;
    bool mQualifyAtStartup = false;
    bool mProbeAutoSensing = false;
    bool mFindQualSphereAtStartup = false;
    int32_t mProbeHolder = 0;
    double mQualificationSphereDiameter = 0.0;
    double mProbeAutoSensingDistance = 1.0;
    double mQualSphereX = 0.0;
    double mQualSphereY = 0.0;
    double mQualSphereZ = 0.0;
    double mStackLength = 0.0;
    double mMaxFormError = 0.01;
    bool mHardProbe = false;
};

extern ProbeSettings gProbeSettings;
