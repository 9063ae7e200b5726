#pragma once
// The modal window of the multi-edge point counts, the resting times of automatic entry, the reset
// distance and the crosshair's look, opened from the video configuration window's "Tool Options".
// The boxes are filled from the settings image when the window opens; Finish (or FINISH) raises
// "Video Options Event" with 100 and the live window's handler calls apply, which stores them all.

#include "module/BusName.h"
#include "ui/ModalWindow.h"

#include <cstdint>

class QuickString;

// A modal panel over the live picture: FINISH and QUIT that its focused control does not take
// click and raise the window's event with its finish or its quit code; every key is taken.
class VideoPanelWindow : public ModalWindow {
public:
    VideoPanelWindow(const ScrRect& rect, EventName event, int16_t finishCode, int16_t quitCode);

    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

private:
    EventName mEvent;
    int16_t mFinishCode;
    int16_t mQuitCode;
};

class VideoOptionsWindow : public VideoPanelWindow {
public:
    static constexpr int16_t kFinishId = 100;
    static constexpr int16_t kQuitId = 101;
    static constexpr int16_t kQuitCode = -100;

    // Never used: it only logs.
    VideoOptionsWindow();
    // The commands its controls run are its owner's: the buttons' (with their id) and the count
    // boxes' query whether they may be edited now (1 when they may). Null: the buttons do nothing
    // and the counts are always editable.
    VideoOptionsWindow(const ScrRect& rect, const char* buttonCommand, const char* countsEditable);
    ~VideoOptionsWindow() override;

    // Stores the boxes for code 100; any other code does nothing.
    void apply(int16_t code);

    // In table order: the three counts, the two timeouts, reset distance, thickness, angle.
    enum Row {
        kCircleCount,
        kArcCount,
        kLineCount,
        kCrosshairTimeout,
        kEdgeTimeout,
        kResetDistance,
        kThickness,
        kAngle
    };
    const CountPtr<Control>& box(Row row) const;

private:
    void fill();

    CountPtr<Control> mCircleCountBox;
    CountPtr<Control> mArcCountBox;
    CountPtr<Control> mLineCountBox;
    CountPtr<Control> mCrosshairTimeoutBox;
    CountPtr<Control> mEdgeTimeoutBox;
    CountPtr<Control> mResetDistanceBox;
    CountPtr<Control> mThicknessBox;
    CountPtr<Control> mAngleBox;
};

// Every "," read as "."; 0 for text that does not start with a number.
double parseDecimalComma(const QuickString& text);
