#pragma once
// The crosshair entry at rest (OE probe selection 2): once the stage has stopped moving for
// "CrosshairTimeout" seconds a point is entered as ENTER does. The settle dial on the OE probe
// button shows the wait: ten dots on a circle of 20 pixels, dot 0 green while the stage moves,
// then dot by dot toward red as the wait runs out; red dot 9 at rest.

#include "graphicsapi/core/Forward.h"

#include <cstdint>

class SettleDial {
public:
    static constexpr int32_t kDots = 10;
    static constexpr int32_t kDiscPixels = 73;

    // The screen colour (RGB565 with its bytes swapped).
    static uint16_t makeColour(uint8_t red, uint8_t green, uint8_t blue);
    static uint16_t dotColour(int32_t index);

    void setCentre(int32_t x, int32_t y);
    int32_t getCentreX() const { return mCentreX; }
    int32_t getCentreY() const { return mCentreY; }
    int32_t getLitDot() const { return mLitDot; }
    // The screen pixel of a dot's centre (its disc's offset 0, 0).
    void dotCentre(int32_t index, int32_t& x, int32_t& y) const;

    void showProgress(DeviceContext& context, double elapsed, double timeout);
    void showIdle(DeviceContext& context);
    void showMoving(DeviceContext& context);

private:
    void drawDot(DeviceContext& context, int32_t index, uint16_t colour) const;

    int32_t mCentreX = 25;
    int32_t mCentreY = 25;
    int32_t mLitDot = 0;
};

// The entry's state: step 0 at rest, 1 moving, 2 settling; the last position (axis values, count
// times resolution); the settling's start (host milliseconds).
struct CrosshairAutoEnter {
    bool mArmed = false;
    int32_t mStep = 0;
    double mLast[4] = {0.0, 0.0, 0.0, 0.0};
    uint32_t mStartTick = 0;
};

extern CrosshairAutoEnter gCrosshairAutoEnter;
extern SettleDial gSettleDial;

// "CrosshairTimeout" in milliseconds and "CrosshairDistance"; a stored value that is not a finite,
// non-negative number takes its default (1.5 s, 0.001), logged once until it is usable again.
double crosshairTimeoutMs();
double crosshairDistance();

// The OE probe button of selection 2: the icon centred at (x, y), which becomes the dial's
// centre, and the dial of the current step.
void paintCrosshairAutoEnterIcon(DeviceContext& context, ScrBitmap* icon, int32_t x, int32_t y);

// Every idle tick; active when the OE probe selection is 2.
void crosshairAutoEnterTick(bool active);
