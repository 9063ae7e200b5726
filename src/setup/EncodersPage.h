#pragma once
// The encoders page: per axis X, Y, Z, Q the resolution and its unit, the scale type, the
// conditioning of analogue scale signals, the reference-mark type, the machine-zero offset, the
// counting direction, axis-error reporting and the slew limit; for Q also the teach angle.
//
// One axis is shown at a time. The entries of all four axes are kept as texts in an entry buffer,
// so switching axes writes nothing; a save writes all four. A resolution of 0 for X, Y or Z is
// refused (its counts would all read 0 mm and the slew limit would divide by it): that axis keeps
// its stored resolution, slew limit and machine-zero counts.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"
#include "string/QuickString.h"

#include <array>
#include <cstdint>

class SetupCenterEncodersWindow : public SetupPage {
public:
    static constexpr int32_t kAxes = 4;
    // The entry buffer's fields, one per value control of an axis.
    enum Field : int32_t {
        kResolution,
        kScaleType,
        kRefMark,
        kMzOffset,
        kSlewLimit,
        kReversed,
        kImpedance,
        kUnit,
        kAxisErrors,
        kGain0,
        kGain90,
        kOffset0,
        kOffset90,
        kFieldCount
    };

    SetupCenterEncodersWindow();
    ~SetupCenterEncodersWindow() override;

    void save() override;
    void load() override;

    // The axis 0..3 chosen in the axis choice: position 2 is Q when there is no Z axis.
    int32_t getSelectedAxis();
    int32_t shownAxis() const { return mShownAxis; }
    // The shown entries to the buffer, then the chosen axis shown.
    void reloadAxis();
    void updateAnalogControls();
    void updateRefMarkControls();

    Control* control(Field field) const { return mValues[field].isValid() ? &*mValues[field] : nullptr; }
    Control* axisChoice() const { return mAxisChoice.isValid() ? &*mAxisChoice : nullptr; }
    Control* calibrateButton() const { return mCalibrate.isValid() ? &*mCalibrate : nullptr; }
    Control* teachRefMarkButton() const { return mTeachRefMark.isValid() ? &*mTeachRefMark : nullptr; }
    const QuickString& entry(Field field, int32_t axis) const { return mEntries[field][axis]; }

private:
    void storeShownAxis();
    void showAxis();
    void saveAxis(int32_t axis);

    CountPtr<Control> mAxisChoice;
    std::array<CountPtr<Control>, kFieldCount> mValues;
    // The labels of the impedance, gain and offset rows, hidden with their boxes.
    std::array<CountPtr<Control>, 5> mAnalogLabels;
    CountPtr<Control> mCalibrate;
    CountPtr<Control> mTeachRefMark;
    CountPtr<Control> mResolutionLabel;
    CountPtr<Control> mQTeachLabel;
    CountPtr<Control> mQTeachBox;
    CountPtr<Control> mQTeachButton;
    CountPtr<Control> mCountsLabel;

    int32_t mShownAxis = 0;
    std::array<std::array<QuickString, kAxes>, kFieldCount> mEntries;
    std::array<double, kAxes> mLoadedResolution{};
    std::array<bool, kAxes> mLoadedInch{};
};

// The page while one exists; the page's commands and the encoder procedures reach it here.
extern SetupCenterEncodersWindow* gSetupEncodersWindow;

CountPtr<Control> makeEncodersPage();

// The page as the encoder procedures and the teach commands use it: on show while setup is active,
// its selected axis (0 without a page), its edits stored into the settings or reloaded from them.
bool isEncoderPageOpen();
int32_t selectedEncoderAxis();
void saveEncoderPage();
void loadEncoderPage();

class ParamList;
// "Reload Encoder Setup", "Encoder Type Change", "Ref Mark Change": act only in setup with a page;
// each returns 0.
int32_t reloadEncoderSetupCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t encoderTypeChangeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t refMarkChangeCommand(ParamList& input, ParamList& output, ParamList& registered);
