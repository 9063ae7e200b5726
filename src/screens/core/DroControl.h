#pragma once
// One row of the digital readout: the live value of one axis drawn large, the axis letter at its
// left and a "zero" button at its right. The live update ("Paint DRO Update", paint mode 1)
// redraws only the characters that changed; a touch on the number opens a preset entry in its
// place, a touch on the letter switches between cartesian and polar display.
//
// Axes: 0 X, 1 Y, 2 Z, 3 Q. Touch points are in the frame of the pane holding the row.

#include "containers/CountPtr.h"
#include "string/String.h"
#include "ui/Window.h"

#include <cstdint>

class DeviceContext;

// One byte per axis, set while that row's preset entry is open; the letter touch is refused while
// any is set.
extern uint8_t gDroPresetEntryOpen[4];

class DroControl : public Window {
public:
    DroControl(const ScrRect& rect, int16_t id, int32_t axis, bool separator);
    DroControl(const DroControl&) = delete;
    DroControl& operator=(const DroControl&) = delete;
    ~DroControl() override;

    // The letter for the current display mode; answers the font to draw it with.
    int32_t getAxisLabel(String& out) const;
    void formatValue(String& out) const;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void paintLiveBehind(DeviceContext& context, int16_t x, int16_t y) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool keyPress(int32_t key) override;

    bool isPresetEntryOpen() const { return mPresetOpen; }
    // Closes the entry as QUIT does, without a preset.
    void cancelPresetEntry();
    int32_t getCellWidth() const { return mCellWidth; }
    Control& presetBox() { return *mPresetBox; }
    Control& zeroButton() { return *mZeroButton; }

private:
    // How the shown value is drawn: at the row's size, smaller where its characters would reach
    // the letter, or the overflow text.
    enum class ValueForm { kNone, kFull, kFitted, kOverflow };
    ValueForm valueForm(DeviceContext& context, const String& text) const;
    static int32_t measureCell(DeviceContext& context, int32_t size, int32_t fallback);
    void openPresetEntry();
    void closePresetEntry();
    bool isRowShown() const;

    int32_t mAxis;
    bool mSeparator;
    String mShownText;
    String mResetText;
    int32_t mCellWidth = 10;
    int32_t mFitSize = 50;
    int32_t mFitCell = 10;
    ValueForm mShownForm = ValueForm::kNone;
    bool mExtentMeasured = false;
    bool mPresetOpen = false;
    bool mPresetOpenAtLastPaint = false;
    bool mAxisErrorShown = false;
    CountPtr<Control> mPresetBox;
    CountPtr<Control> mZeroButton;
    int32_t mLastDisplayMode = 0;
};
