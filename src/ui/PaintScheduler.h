#pragma once
// The screen is retained and repainted lazily. Code that changes what a control shows marks the
// control dirty and counts a request here: a full one when the whole screen must be drawn again,
// an if-necessary one when only dirty controls must. At the end of a unit of work (a touch, a
// key, a command, an event) somebody flushes, and the counted requests become at most one queued
// event, "Paint" or "Paint If Necessary", whose handler paints the desktop. The main-loop step
// itself never flushes.
//
// The scheduler also holds the display-on flag that the screen saver and the power key switch:
// while the display is off nothing is queued and the desktop paints nothing.

#include <cstdint>

class PaintScheduler {
public:
    PaintScheduler() = default;

    void requestPaint() { ++mPaintRequests; }
    void requestPaintIfNecessary() { ++mPaintIfNecessaryRequests; }
    // Queues one event for the requests counted so far (none while the display is off) and
    // forgets them.
    void flush();

    // Counts a full request and flushes, so the next dispatch repaints everything.
    void displayOn();
    // Blanks the screen to black; queues nothing.
    void displayOff();
    bool isDisplayOn() const { return mDisplayOn; }

    int32_t pendingPaintRequests() const { return mPaintRequests; }
    int32_t pendingPaintIfNecessaryRequests() const { return mPaintIfNecessaryRequests; }

private:
    int32_t mPaintRequests = 0;
    int32_t mPaintIfNecessaryRequests = 0;
    bool mDisplayOn = true;
};

extern PaintScheduler gPaintScheduler;
