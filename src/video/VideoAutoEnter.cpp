/*
 * Times how long the machine position rests and signals when a point is to be entered.
 * dwellCrosshair() and dwellEdge() are written to be called again and again: each call compares
 * the current position with gDwellReference and returns true only on the call that completes a
 * rest of timeMs. Both work on the same gDwell globals, and complete() sets gDwellRearm so that
 * the position must move away before another rest counts.
 */
#include "video/VideoAutoEnter.h"

#include "devices/DeviceHost.h"
#include "measure/MainKeys.h"
#include "screens/MainState.h"
#include "ui/ModalWindow.h"
#include "video/VideoGeometry.h"
#include "video/VideoSettings.h"

#include <cmath>

VideoAutoEnter gVideoAutoEnter;

bool gDwellRunning = false;
uint32_t gDwellStartTick = 0;
bool gDwellRearm = true;
double gDwellReference[3] = {2989.0, 48879.0, 61455.0};

namespace {

void currentPosition(double (&p)[3])
{
    PosVec world;
    vedGetCrosshairWorldPosition(world);
    p[0] = world.x();
    p[1] = world.y();
    p[2] = world.z();
}

void setReference(const double (&p)[3])
{
    for (int i = 0; i < 3; ++i)
        gDwellReference[i] = p[i];
}

bool modalOpen() { return gModalRects.count() > 0; }

}  // namespace

bool vedMovedBeyondReset(const double (&position)[3])
{
    // Each axis is tested on its own, so the limit is a box: with a reset distance of 0.1, a move
    // of 0.09 in both X and Y still counts as rest.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(position[i] - gDwellReference[i]) > gVedResetDistance)
            return true;
    return false;
}

void VideoAutoEnter::reset()
{
    gDwellRunning = false;
    gDwellRearm = true;
    double p[3];
    currentPosition(p);
    setReference(p);
}

bool VideoAutoEnter::dwellCrosshair(uint32_t timeMs)
{
    if (modalOpen()) {
        // An open modal window stops the timing but leaves the indicator as it was.
        gDwellRunning = false;
        return false;
    }
    if (!mOn || !isMeasuring() || isMeasuringHeightPoint()) {
        gDwellRunning = false;
        showIdle();
        return false;
    }
    const uint32_t now = deviceTickCount();
    double p[3];
    currentPosition(p);
    // A fresh start only records where the position is; setting the rearm flag means that a move
    // must come before any timing.
    if (!gDwellRunning || gConstructionSelect) {
        setReference(p);
        gDwellStartTick = now;
        gDwellRunning = true;
        gDwellRearm = true;
        showDone();
        return false;
    }
    if (gDwellRearm) {
        // The reference stays put while waiting, so a slow drift adds up until it passes the
        // limit.
        if (vedMovedBeyondReset(p)) {
            gDwellRearm = false;
            gDwellStartTick = now;
            setReference(p);
            showStart();
        } else {
            showDone();
        }
        return false;
    }
    if (vedMovedBeyondReset(p)) {
        gDwellStartTick = now;
        setReference(p);
        showStart();
        return false;
    }
    if (!complete(now, timeMs, p))
        return false;
    if (canTakeMorePoints())
        return true;
    // Clearing the flag sends the next call through the fresh start above.
    gDwellRunning = false;
    showNoMorePoints();
    return false;
}

bool VideoAutoEnter::dwellEdge(uint32_t timeMs, bool ready)
{
    if (modalOpen()) {
        gDwellRunning = false;
        return false;
    }
    if (!mOn || !isMeasuring() || gConstructionSelect) {
        gDwellRunning = false;
        showIdle();
        return false;
    }
    const uint32_t now = deviceTickCount();
    double p[3];
    currentPosition(p);
    if (gDwellRearm) {
        if (!vedMovedBeyondReset(p)) {
            showDone();
            return false;
        }
        // No return here: the same call may go on to start the timing if the edge is ready.
        gDwellRearm = false;
        setReference(p);
    }
    if (!ready) {
        gDwellRunning = false;
        showDone();
        return false;
    }
    if (!gDwellRunning) {
        gDwellRunning = true;
        gDwellStartTick = now;
        setReference(p);
        showStart();
        return false;
    }
    if (vedMovedBeyondReset(p)) {
        // The reference is not taken here; the next ready call restarts the timing and takes it
        // then.
        gDwellRunning = false;
        showStart();
        return false;
    }
    if (!complete(now, timeMs, p))
        return false;
    gDwellRunning = false;
    return true;
}

bool VideoAutoEnter::complete(uint32_t now, uint32_t timeMs, const double (&p)[3])
{
    // Unsigned: a wrap of the tick counter during the period does not stall it.
    const uint32_t elapsed = now - gDwellStartTick;
    // With a start of 0xFFFFFFF0 and a present tick of 0x10, elapsed is 32. A timeMs of 0
    // completes at once.
    if (elapsed < timeMs) {
        showProgress(elapsed, timeMs);
        return false;
    }
    gDwellRearm = true;
    setReference(p);
    showDone();
    return true;
}

void VideoAutoEnter::refreshIndicator()
{
    if (!mOn) {
        showIdle();
        return;
    }
    reset();
    if (isMeasuring())
        showDone();
    else
        showIdle();
}

void VideoAutoEnter::show(Shown what, int32_t dot)
{
    mLastShown = what;
    mShownDot = dot;
    ++mShowCount;
}

void VideoAutoEnter::showStart() { show(kStart, 0); }

void VideoAutoEnter::showProgress(uint32_t elapsed, uint32_t timeout)
{
    // Scales to dots 0 to 9 by rounding: 250 of 1000 ms gives 2.25, so dot 2, and 950 already
    // gives dot 9.
    const double ratio = timeout > 0 ? static_cast<double>(elapsed) / timeout : 1.0;
    show(kProgress, static_cast<int32_t>(std::round(ratio * 9.0)));
}

void VideoAutoEnter::showDone() { show(kDone, 9); }

void VideoAutoEnter::showIdle() { show(kIdle, 0); }

void VideoAutoEnter::resetAll()
{
    *this = VideoAutoEnter();
    // The timing state lives outside the object, so the assignment above does not reach it; these
    // values must match the initialisers at the top.
    gDwellRunning = false;
    gDwellStartTick = 0;
    gDwellRearm = true;
    gDwellReference[0] = 2989.0;
    gDwellReference[1] = 48879.0;
    gDwellReference[2] = 61455.0;
}
