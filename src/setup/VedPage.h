#pragma once
// The video edge detection page: the video settings that belong to no magnification (the share of
// a tool's points required, the contrast threshold and its lock, the focus filter, the camera skew
// with its calibration, the active crosshair radius, zeroing on the video DRO and user teach), the
// light step delay and image-control permission, the camera type, and the archive's crosshair,
// JPEG quality and next image number. The video settings go as one record through "VedSetupData";
// a changed camera type ends the program for a restart, since the picture's size is set at start.
//
// A box emptied, or holding a number outside its limits, keeps its setting; a stored camera type
// outside the choice's list stays until the choice is stepped.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <array>

class ParamList;

class SetupCenterVedWindow : public SetupPage {
public:
    // The value controls, in the order they are held.
    enum Value {
        kMinCount,
        kContrast,
        kFocusFilter,
        kLockContrast,
        kLightStepDelay,
        kDroZeroing,
        kUserTeach,
        kImageControl,
        kCameraSkew,
        kCameraType,
        kArchiveCrosshair,
        kJpegQuality,
        kImageNumber,
        kCrosshairRadius,
        kValueCount
    };

    SetupCenterVedWindow();
    ~SetupCenterVedWindow() override;

    void save() override;
    void load() override;

    // Null when the row is not built (the light step delay without light control).
    Control* control(Value value) const { return mValues[value].isValid() ? &*mValues[value] : nullptr; }

private:
    std::array<CountPtr<Control>, kValueCount> mValues;
};

CountPtr<Control> makeVedPage();

// "VA Set Image Number": asks the number the next archived image gets (a lower one only after the
// warning that files may be overwritten), then shows the setup page again.
int32_t setImageNumberCommand(ParamList& input, ParamList& output, ParamList& registered);
// Registers "VA Set Image Number" at start-up.
void registerSetupCommands();
