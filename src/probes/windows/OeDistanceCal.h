#pragma once
// The distance calibration's window after each measurement of the standard: the measured and the
// standard size, and the buttons Repeat (measure again), Apply (store the result) and Cancel.
// QUIT acts as Apply; every key counts as taken.

#include "ui/ModalWindow.h"

#include <cstdint>

class OeDistanceCalWindow : public ModalWindow {
public:
    static constexpr int32_t kWidth = 600;
    static constexpr int32_t kHeight = 400;
    static constexpr int16_t kRepeatId = 0;
    static constexpr int16_t kApplyId = 1;
    static constexpr int16_t kCancelId = 2;

    OeDistanceCalWindow();
    ~OeDistanceCalWindow() override;

    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;
    void onButton(int32_t id);
};

// The open window, or null.
extern OeDistanceCalWindow* gOeDistanceCalWindow;

// "OeDcalPrompt" with '#' the measured and '~' the standard size in the current units.
String oeDistanceCalPrompt();
