#include "video/core/VideoAutoEnter.h"

#include "devices/DeviceHost.h"
#include "devices/Sound.h"
#include "features/core/MeasuredFeature.h"
#include "services/Measure.h"
#include "ui/ModalWindow.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <numbers>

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

constexpr uint8_t kGauge[10][3] = {{0, 255, 0},   {51, 255, 0},  {102, 255, 0}, {153, 255, 0}, {204, 255, 0},
                                   {255, 255, 0}, {255, 179, 0}, {255, 140, 0}, {255, 70, 0},  {255, 0, 0}};

// The dot brush: rows of 11, 9, 9, 7 and 5 pixels either side, and the two tips.
template <typename F>
void forEachBrushPixel(F&& f)
{
    constexpr int32_t kHalfWidth[] = {5, 4, 4, 3, 2};
    for (int32_t dy = -4; dy <= 4; ++dy) {
        const int32_t half = kHalfWidth[dy < 0 ? -dy : dy];
        for (int32_t dx = -half; dx <= half; ++dx)
            f(dx, dy);
    }
    f(0, -5);
    f(0, 5);
}

bool liveView() { return overlayPictureShown() && gUnitState.viewMode() == 0; }

}  // namespace

bool vedMovedBeyondReset(const double (&position)[3])
{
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
    if (!gDwellRunning || measure().isSelectingParents()) {
        setReference(p);
        gDwellStartTick = now;
        gDwellRunning = true;
        gDwellRearm = true;
        showDone();
        return false;
    }
    if (gDwellRearm) {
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
    if (!mOn || !isMeasuring() || measure().isSelectingParents()) {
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

void VideoAutoEnter::toggle()
{
    mOn = !mOn;
    redraw();
    playSound(1);
}

void VideoAutoEnter::redraw()
{
    if (liveView())
        gVideoDraw.drawAutoEnterSymbol(mOn);
    if (!isMeasuring() && !mOn)
        showIdle();
}

uint16_t VideoAutoEnter::gaugeColour(int32_t index)
{
    const uint8_t* rgb = kGauge[index < 0 ? 0 : index > 9 ? 9 : index];
    return videoColor(rgb[0], rgb[1], rgb[2]);
}

void VideoAutoEnter::drawDot(int32_t index, uint16_t colour)
{
    const double angle = index * 30.0 * std::numbers::pi / 180.0;
    const double ox = gVideoDraw.indicatorX() + 20.0 * std::cos(angle);
    const double oy = gVideoDraw.indicatorY() + 20.0 * std::sin(angle);
    gVideoDraw.setColour(colour);
    forEachBrushPixel(
        [&](int32_t dx, int32_t dy) { gVideoDraw.plot(static_cast<int32_t>(ox + dx), static_cast<int32_t>(oy + dy)); });
}

void VideoAutoEnter::show(Shown what, int32_t dot)
{
    mLastShown = what;
    mShownDot = dot;
    ++mShowCount;
}

void VideoAutoEnter::moveDot(int32_t dot, uint16_t colour)
{
    if (mShownDot != dot)
        drawDot(mShownDot, VideoDraw::kEraseColour);
    drawDot(dot, colour);
}

void VideoAutoEnter::showStart()
{
    if (overlayPictureShown())
        moveDot(0, gaugeColour(0));
    show(kStart, 0);
}

void VideoAutoEnter::showProgress(uint32_t elapsed, uint32_t timeout)
{
    const double ratio = timeout > 0 ? static_cast<double>(elapsed) / timeout : 1.0;
    const auto dot = static_cast<int32_t>(std::round(ratio * 9.0));
    if (overlayPictureShown())
        moveDot(dot, gaugeColour(dot));
    show(kProgress, dot);
}

void VideoAutoEnter::showDone()
{
    if (overlayPictureShown())
        moveDot(9, gaugeColour(9));
    show(kDone, 9);
}

void VideoAutoEnter::showIdle()
{
    if (liveView())
        moveDot(0, gVideoDraw.colour(VideoDraw::kBlack));
    show(kIdle, 0);
}

void VideoAutoEnter::resetAll()
{
    *this = VideoAutoEnter();
    gDwellRunning = false;
    gDwellStartTick = 0;
    gDwellRearm = true;
    gDwellReference[0] = 2989.0;
    gDwellReference[1] = 48879.0;
    gDwellReference[2] = 61455.0;
}
