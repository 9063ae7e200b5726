/*
 * Compile-time descriptions of the stored video settings, each tying a section, a name and a value
 * type to a default. The options window and the settings code both read and write through these
 * constants, so a name and its type are stated in one place. Defaults for values on the setup page
 * come from a freshly built VedSetupRecord, while the rest are literals that the cached copies in
 * VideoSettings.cpp repeat.
 */
#pragma once
// The video's keys of settings section 14 and "stitchRadius" of section 24. The values the VED
// setup page exchanges take their record's first values as defaults.

#include "storage/SettingKey.h"
#include "video/core/VideoSettings.h"

struct VedKeys {
    static constexpr uint16_t kSection = vedKeys::kSection;

    // The temporary record is evaluated at compile time, so a changed first value in
    // VedSetupRecord changes this default with it; at present that gives 75.
    static constexpr SettingKey<int32_t> kMinCount{kSection, "minCount", VedSetupRecord().mMinCount};
    static constexpr SettingKey<int32_t> kContrastThreshold{kSection, "contrastThreshold",
                                                            VedSetupRecord().mContrastThreshold};
    static constexpr SettingKey<int32_t> kFocusThreshold{kSection, "focusThreshold", VedSetupRecord().mFocusThreshold};
    static constexpr SettingKey<int32_t> kActiveCrosshairRadius{kSection, "activeCrosshairRadius",
                                                                VedSetupRecord().mActiveCrosshairRadius};
    static constexpr SettingKey<double> kCameraSkew{kSection, "cameraSkew", VedSetupRecord().mCameraSkew};
    // Flags are a byte; only 1 is on.
    static constexpr SettingKey<uint8_t> kAllowDroZeroing{kSection, "allowDroZeroing",
                                                          VedSetupRecord().mAllowDroZeroing ? 1 : 0};
    static constexpr SettingKey<uint8_t> kAllowTeaching{kSection, "allowTeaching",
                                                        VedSetupRecord().mAllowTeaching ? 1 : 0};
    static constexpr SettingKey<uint8_t> kLockContrast{kSection, "lockContrast",
                                                       VedSetupRecord().mLockContrast ? 1 : 0};
    static constexpr SettingKey<int32_t> kStitchRadius{vedKeys::kStitchSection, "stitchRadius",
                                                       VedSetupRecord().mStitchRadius};

    // From here on no record field supplies the default. Where a cached copy exists, its start
    // value and resetVedSettings hold the same number and have to be changed together with the
    // key.
    static constexpr SettingKey<int32_t> kLinePoints{kSection, "linePoints", 16};
    static constexpr SettingKey<int32_t> kCirclePoints{kSection, "circlePoints", 16};
    static constexpr SettingKey<int32_t> kArcPoints{kSection, "arcPoints", 16};
    // Both times are stored in whole milliseconds, but the options window shows and takes seconds:
    // 350 stands for 0.35 there.
    static constexpr SettingKey<int32_t> kCrosshairTimeout{kSection, "crosshairTimeout", 2000};
    static constexpr SettingKey<int32_t> kEdgeTimeout{kSection, "edgeTimeout", 350};
    static constexpr SettingKey<double> kResetDistance{kSection, "resetDistance", 0.002};
    static constexpr SettingKey<double> kCrosshairAngle{kSection, "crosshairAngle", 0.0};
    static constexpr SettingKey<int32_t> kCrosshairThickness{kSection, "crosshairThickness", 1};
    static constexpr SettingKey<uint16_t> kCrosshairColor{kSection, "crosshairColor", 0};
    static constexpr SettingKey<int32_t> kCrosshairMode{kSection, "crosshairMode", 0};
    static constexpr SettingKey<int32_t> kDrawOffsetX{kSection, "drawOX", 0};
    static constexpr SettingKey<int32_t> kDrawOffsetY{kSection, "drawOY", 0};
    // One crosshair calibration writes this pair together with the whole-number drawing offsets
    // above, so the four values belong together.
    static constexpr SettingKey<double> kOffsetX{kSection, "xformOX", 0.0};
    static constexpr SettingKey<double> kOffsetY{kSection, "xformOY", 0.0};
    static constexpr SettingKey<double> kHalvaneCircle{kSection, "HalvaneCCal", 1.0};
    static constexpr SettingKey<double> kHalvaneSquare{kSection, "HalvaneSCal", 1.0};
};
