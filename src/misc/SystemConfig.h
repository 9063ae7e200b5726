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

    bool isZAxisEnabled() const { return mZAxisEnabled; }
    bool isQAxisEnabled() const { return mQAxisEnabled; }
    bool isBottomLightEnabled() const { return mBottomLightEnabled; }
    bool isTopLightEnabled() const { return mTopLightEnabled; }
    bool isQuadLightEnabled() const { return mQuadLightEnabled; }
    bool isLorunLightEnabled() const { return mLorunLightEnabled; }
    bool isLaserPointerEnabled() const { return mLaserPointerEnabled; }
    bool isJoystickPidEnabled() const { return mJoystickPidEnabled; }
    bool isDebugEnabled() const { return mDebugEnabled; }
    bool isInvertedDisplay() const { return mInvertedDisplay; }
    bool isFull3D() const { return mFull3D; }
    int32_t getCameraType() const { return mCameraType; }
    uint8_t getPasswordLevel() const { return mPasswordLevel; }

    void setZAxisEnabled(bool on);
    void setQAxisEnabled(bool on);
    void setVedEnabled(bool on);
    void setSmallOpticFov(bool on);
    void setOeEnabled(bool on);
    void setCncEnabled(bool on);
    void setXyCncEnabled(bool on);
    void setZCncEnabled(bool on);  // Only with CNC available and a Z axis.
    void setBottomLightEnabled(bool on);
    void setTopLightEnabled(bool on);
    void setQuadLightEnabled(bool on);
    void setLorunLightEnabled(bool on);
    void setLaserPointerEnabled(bool on);
    void setJoystickPidEnabled(bool on);
    void setDebugEnabled(bool on);
    void setInvertedDisplay(bool on);
    void setCameraType(int32_t type);
    void setPasswordLevel(uint8_t level);
    void setFull3D(bool on);

    // Set once by the start-up steps that find the hardware.
    void setVideoPresent(bool present) { mVideoPresent = present; }
    void setOePresent(bool present) { mOePresent = present; }
    void setCncBoardPresent(bool present) { mCncBoardPresent = present; }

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
    bool isLightControlAvailable() const { return mBottomLightEnabled || mTopLightEnabled || mQuadLightEnabled; }
    bool isMitutoyoSerialAvailable() const;
    bool isNlecAvailable() const { return true; }
    bool is3DErrorCompAvailable() const { return mFull3D; }
    static bool isInvertedDisplaySupported() { return true; }

    // "XY", "Z", "Q" and the texts of the functions the machine offers, for the About window.
    String getFeatureSummary() const;
    // Fills the feature list with 1000 points, a debug aid.
    void createTestFeatures();

private:
    void storeFlag(bool& field, bool value, const char* key);

    char mVersion[kVersionSize] = {};
    double mCurrentVersionNumber = 0.0;
    double mStoredVersionNumber = 0.0;
    bool mZAxisEnabled = false;
    bool mQAxisEnabled = false;
    bool mVideoPresent = false;
    bool mVedEnabled = false;
    bool mSmallOpticFov = false;
    bool mOePresent = false;
    bool mOeEnabled = false;
    bool mCncBoardPresent = false;
    bool mCncEnabled = false;
    bool mXyCncEnabled = false;
    bool mZCncEnabled = false;
    bool mQCncActive = false;
    bool mFull3D = false;
    bool mBottomLightEnabled = false;
    bool mTopLightEnabled = false;
    bool mQuadLightEnabled = false;
    bool mLorunLightEnabled = false;
    bool mLaserPointerEnabled = false;
    bool mJoystickPidEnabled = false;
    bool mDebugEnabled = false;
    bool mInvertedDisplay = false;
    int32_t mCameraType = 0;
    uint8_t mPasswordLevel = 0;
};

extern SystemConfig gSystemConfig;
