#pragma once
// The machine configuration: which axes besides X and Y exist, which hardware functions are
// enabled, the machine class, the camera type, the debug switch, the current access level and the
// software version that last wrote the settings image. Every key lies in section 0.
//
// The availability queries combine three things: the stored enable, what the start-up found
// (video memory, optical-edge hardware, a CNC board) and the machine class. A machine of the
// three-dimensional class ("Full3D") is a touch-probe machine: it offers no video, video edge
// detection, optical edge or CNC, always has a Z axis and offers the three-dimensional error map.

#include "string/String.h"

#include <cstdint>

class SystemConfig {
public:
    static constexpr uint16_t kSection = 0;
    static constexpr uint32_t kVersionSize = 20;
    static const char* const kSoftwareVersion;  // "2.00.01"

    SystemConfig() = default;

    void load();

    const char* getSoftwareVersion() const { return mVersion; }
    double getCurrentVersionNumber() const { return mCurrentVersionNumber; }
    double getStoredVersionNumber() const { return mStoredVersionNumber; }
    void setSoftwareVersion(const char* stored, const char* current);
    // atof of the leading number, adjusted for "RC n" and "Beta n" tails.
    static double versionNumber(const char* text);

    // The stored enables, the camera type and the access level, made from the settings table.
    // The enables of video edge detection, optical edge and CNC and the small optic field are
    // queried through the availability queries below; the Z CNC switch is only set while CNC is
    // available and a Z axis exists.
#include "SystemConfigAccessors.inc"

    // Set once by the start-up steps that find the hardware.
    void setVideoPresent(bool present) { mVideoPresent = present; }
    void setOePresent(bool present) { mOePresent = present; }
    void setCncBoardPresent(bool present) { mCncBoardPresent = present; }
    // Q under CNC control: no board drives Q yet, so only tests switch it on.
    void setQCncActive(bool active) { mQCncActive = active; }

    bool isVideoAvailable() const { return mVideoPresent && !mFull3D; }
    bool isSmallOpticFov(bool check) const;
    bool isVedEnabled() const { return mVedEnabled && mVideoPresent && !mFull3D; }
    bool isAutoFocusAvailable() const { return isVedEnabled() && mZAxisEnabled; }
    bool isZoomAvailable() const { return mZAxisEnabled && isVedEnabled(); }
    bool isHalvaneCalAvailable() const { return isVedEnabled(); }
    bool isOeBoardPresent() const { return mOePresent && !mFull3D; }
    bool isOeEnabled() const { return mOeEnabled && mOePresent && !mFull3D; }
    bool isCncBoardPresent() const { return mCncBoardPresent; }
    bool isCncEnabled() const { return mCncEnabled && mCncBoardPresent && !mFull3D; }
    bool isXyCncEnabled(bool check) const;
    bool isZCncEnabled(bool check) const;
    bool isQCncEnabled() const { return isCncEnabled() && mQAxisEnabled && mQCncActive; }
    // The axis (0 X .. 3 Q) is under CNC: X and Y together, Z, Q.
    bool isCncAxis(int32_t axis) const;
    bool isLightControlAvailable() const { return mBottomLightEnabled || mTopLightEnabled || mQuadLightEnabled; }
    bool isMitutoyoSerialAvailable() const;
    // The gauge input as the stored configuration asks for it, before the start-up has found the
    // CNC board and the optical-edge hardware that isMitutoyoSerialAvailable also weighs.
    bool isGaugeConfigured() const { return !mCncEnabled && !mOeEnabled && !mFull3D && !mQAxisEnabled; }
    bool isNlecAvailable() const { return true; }
    bool is3DErrorCompAvailable() const { return mFull3D; }
    static bool isInvertedDisplaySupported() { return true; }

    // "XY", "Z", "Q" and the texts of the functions the machine offers, for the About window.
    String getFeatureSummary() const;

private:
    void logDebugState();
    void loadSoftwareVersion();
    void enableZAxisOnFull3D();
    void save(uint16_t section, const char* key, bool value, const char* item);
    void save(uint16_t section, const char* key, uint8_t value, const char* item);
    void save(uint16_t section, const char* key, int32_t value, const char* item);

    char mVersion[kVersionSize] = {};
    double mCurrentVersionNumber = 0.0;
    double mStoredVersionNumber = 0.0;
    bool mVideoPresent = false;
    bool mOePresent = false;
    bool mCncBoardPresent = false;
    bool mQCncActive = false;
#include "SystemConfigMembers.inc"
};

extern SystemConfig gSystemConfig;
