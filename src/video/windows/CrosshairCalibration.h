#pragma once
// The crosshair calibration: a pad over the live picture moves the crosshair pixel by pixel, both
// on the overlay (screen pixels) and in the conversions (picture pixels); ENTER or FINISH stores
// where it was left as the offsets from the picture centre ("drawOX", "drawOY", "xformOX",
// "xformOY"), CANCEL or QUIT puts back what it was when the pad opened.

#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;

class XhairCalWindow : public ModalWindow {
public:
    enum Move : int16_t { kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kZero = 5 };

    XhairCalWindow();
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// The calibration's start: setup left for the main screen, and "VedXhairCal" posted with 1, which
// opens the pad once the screen has changed.
void startCrosshairCalibration();
// "VedXhairCal": 0 starts the calibration; 1 runs the pad, then "Setup".
int32_t vedXhairCalCommand(ParamList& input, ParamList& output, ParamList& registered);
// "VedXhairCalMove": one step by the button id.
int32_t vedXhairCalMove(ParamList& input, ParamList& output, ParamList& registered);
