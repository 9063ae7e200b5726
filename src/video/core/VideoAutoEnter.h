#pragma once
// Automatic point entry at rest. The switch is saved, turned off and restored by the part
// programs; while it is on, the dwell functions watch the crosshair's world position once per
// video tick and answer true once per stop, when the stage has stayed within "resetDistance" on
// every axis for the dwell time. After an entry the stage must move away before the next dwell.
// The indicator keeps which of its ten gauge dots is shown and draws it while the picture is.

#include <cstdint>

// The dwell state; the initial reference counts any first position as moved.
extern bool gDwellRunning;
extern uint32_t gDwellStartTick;
extern bool gDwellRearm;
extern double gDwellReference[3];

// Any axis differs from the reference by more than "resetDistance".
bool vedMovedBeyondReset(const double (&position)[3]);

class VideoAutoEnter {
public:
    enum Shown { kNone, kIdle, kStart, kProgress, kDone };

    bool isOn() const { return mOn; }
    void setOn(bool on) { mOn = on; }

    // The period ends, rearmed at the current crosshair position.
    void reset();
    // One step of the crosshair dwell; true: enter the point now.
    bool dwellCrosshair(uint32_t timeMs);
    // One step of target playback's edge dwell; true: process the target now.
    bool dwellEdge(uint32_t timeMs, bool ready);
    void refreshIndicator();

    // Flips the switch, redraws the indicator and sounds.
    void toggle();
    // In view mode 0: the switch symbol; then the idle dot unless measuring or switched on.
    void redraw();
    // The ten gauge dots of radius 20 about the overlay's indicator origin, green at 0 degrees
    // to red at 270.
    static void drawDot(int32_t index, uint16_t colour);
    static uint16_t gaugeColour(int32_t index);

    // The indicator's states: the dot shown (0 to 9), what was shown last, and how often.
    void showStart();
    void showProgress(uint32_t elapsed, uint32_t timeout);
    void showDone();
    void showIdle();
    int32_t shownDot() const { return mShownDot; }
    Shown lastShown() const { return mLastShown; }
    int32_t showCount() const { return mShowCount; }

    // Back to the start values with the dwell state, for tests.
    void resetAll();

private:
    void show(Shown what, int32_t dot);
    // The shown dot erased unless it is the new one, then the new one drawn.
    void moveDot(int32_t dot, uint16_t colour);
    // Progress while the time runs; once it has passed the period ends rearmed at p (true).
    bool complete(uint32_t now, uint32_t timeMs, const double (&p)[3]);

    bool mOn = false;
    int32_t mShownDot = 0;
    Shown mLastShown = kNone;
    int32_t mShowCount = 0;
};

extern VideoAutoEnter gVideoAutoEnter;
