#pragma once
// The two bars that can take the tool bar's place at the foot of a video machine's main screen,
// at the same rectangle and window id: the light bar (the bottom, top and ring lamps, a level
// slider and its value box, or the ring's four segments) and the image bar (contrast,
// brightness, a reset to 50 and a slider). Each draws itself straight onto the screen and reads
// touches by their horizontal position alone; every touch on a bar stays there. Positions are
// offsets from the bar's left and top edges.

#include "ui/Window.h"

class DeviceContext;

class LightControlBarWindow : public Window {
public:
    // Groups of drawContents.
    enum Group : int32_t {
        kBottomLamp = 1,
        kTopLamp = 2,
        kRing = 4,
        kSlider = 8,
        kFirstSegment = 16,  // 16 << i for segment i
        kClearSlider = 256,
        kAll = 511,
    };
    enum Lamp : int32_t { kBottom = 0, kTop = 1, kRingLight = 2 };

    LightControlBarWindow();

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override { return false; }
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;

    void drawContents(int32_t groups);
    // The ring centred at (x, y), then each segment bit to draw in its on or off look.
    void drawRing(DeviceContext& context, int32_t x, int32_t y, bool selected, int32_t segmentsToDraw,
                  int32_t segmentsOn);

    int32_t getSelectedLamp() const { return mSelectedLamp; }
    bool areSegmentsOpen() const { return mSegmentsOpen; }

private:
    void touchAt(int32_t x);
    void selectOrSwitch(int32_t lamp);
    void stepLevel(int32_t x);
    void enterLevel();
    int32_t shownLevel();

    int32_t mSelectedLamp = kBottom;
    bool mSegmentsOpen = false;
    int16_t mOriginX;
    int16_t mOriginY;
};

class ImageControlBarWindow : public Window {
public:
    ImageControlBarWindow();

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override { return false; }
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;

    // The slider and value box always; the two selector buttons with either flag; the reset
    // button only with full.
    void drawContents(bool full, bool buttons);

    bool isBrightnessSelected() const { return mBrightnessSelected; }
    int32_t getShownValue() const { return mShownValue; }

private:
    int32_t selectedValue();
    void setSelectedValue(int32_t value);

    bool mBrightnessSelected = false;
    int32_t mShownValue = 0;
    int16_t mOriginX;
    int16_t mOriginY;
};
