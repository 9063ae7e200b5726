#pragma once
// Every persistent setting of the CNC layer (settings section 21) and its run-time modes. Each
// setter writes through to the settings image at once and never talks to the board; the apply
// operations send a group of settings to gCncBd. A CNC axis is one the machine configuration puts
// under CNC (X and Y together, Z, Q); the CNC enables of other axes read as off.

#include <cstdint>

class ParamList;
struct MagFence;

class CncSettings {
public:
    static constexpr int32_t kAxisCount = 4;
    static constexpr int32_t kInputCount = 7;   // three buttons, two foot switches, two wide keys
    static constexpr int32_t kButtonCount = 3;  // the inputs on the board's input lines

    CncSettings() = default;

    // Subscribes to "MagChangeEvent" and reads every key; a stored value a setter would refuse reads
    // as the default, logged.
    void load();
    // Drops the subscription of load; for tests.
    void unsubscribe();

#include "CncSettingsAccessors.inc"

    // Written by hand: the getters that mask by the CNC axes, CNC enable and the Q shares.
    bool getEnableJoyAxis(int32_t axis) const;
    bool getEnableDpAxis(int32_t axis) const;
    bool getLimitEnable(int32_t axis) const;
    bool getCncEnable(int32_t axis) const;
    // Stores 0 for an axis that is not a CNC axis.
    void setCncEnable(int32_t axis, bool value);
    // A stored 3 reads as 2 while Z is not a CNC axis (the board gets what is stored).
    int32_t getQJoyShare() const;
    int32_t getQDpShare() const;

    // The fence choice: false the machine fence, true the current magnification's (in memory only).
    bool getEnableSoftFence(bool magFence, int32_t axis) const;
    void setEnableSoftFence(bool magFence, int32_t axis, bool value);
    double getSoftFenceMax(bool magFence, int32_t axis) const;
    void setSoftFenceMax(bool magFence, int32_t axis, double value);
    double getSoftFenceMin(bool magFence, int32_t axis) const;
    void setSoftFenceMin(bool magFence, int32_t axis, double value);
    bool getUseMagFence() const;
    void setUseMagFence(bool value);

    // Run-time memory, never stored.
    double getGotoValue(int32_t axis) const;
    void setGotoValue(int32_t axis, double value);
    bool isGotoRelative() const { return mGotoRelative; }
    void setGotoRelative(bool value) { mGotoRelative = value; }
    // followingError true: the following-error warnings, else the limit-switch warnings.
    void disableWarning(bool followingError);
    bool isWarningEnabled(bool followingError) const;

    // Sending the settings to the board, one group each.
    void applyGeneralSettings();
    void applyJoystickSettings();
    void applyDigitalPositionerSettings();
    void applySoftFenceSettings();
    void applyMotionSettings();
    void applyPidSettings();
    void applyButtonSettings();
    void applyProbePathSettings();
    void applyLimitSwitchSettings();
    void applyModeSettings();

    // The run-time modes the board also knows; each change is sent at once.
    void enableCnc(bool on);
    bool isCncEnabled() const { return mCncEnabled; }
    void setAxisLockMode(bool on);
    bool isAxisLockMode() const { return mAxisLockMode; }
    void setFineSpeedMode(bool on);
    bool isFineSpeedMode() const { return mFineSpeedMode; }
    void setPartFollow(bool on);
    bool isPartFollow() const { return mPartFollow; }
    void swapZJoystick();
    void swapZDigitalPositioner();
    void swapQJoystick();

    static bool isCncAxis(int32_t axis);

private:
    static int32_t onMagChangeEvent(ParamList& arguments, ParamList& registered);
    int32_t storedQShare(int32_t value) const;
    MagFence* currentMagFence() const;
    // A limit of the current magnification's fence; 0 and nothing set without one.
    double magFenceLimit(bool max, int32_t axis) const;
    void setMagFenceLimit(bool max, int32_t axis, double value);
    void reportInvalid(const char* key) const;
    void save(uint16_t section, const char* key, bool value, const char* item) const;
    void save(uint16_t section, const char* key, int32_t value, const char* item) const;
    void save(uint16_t section, const char* key, double value, const char* item) const;
    // One swap of a Z or Q input with the input it shares; false when the axis is not a CNC axis.
    static bool swapShare(int32_t axis, bool& swapped, bool enables[kAxisCount], int32_t share);
    void enableJoysticksMasked(bool xy, bool z, bool q);

#include "CncSettingsMembers.inc"

    bool mAxisLockMode = false;
    bool mFineSpeedMode = false;
    bool mCncEnabled = false;
    bool mPartFollow = false;
    double mGotoValue[kAxisCount] = {};
    bool mGotoRelative = false;
    bool mFollowErrorWarnings = true;
    bool mLimitSwitchWarnings = true;
    bool mZJoySwapped = false;
    bool mZDpSwapped = false;
    bool mQJoySwapped = false;
    uint32_t mMagChangeId = 0;
};

extern CncSettings gCncSettings;
