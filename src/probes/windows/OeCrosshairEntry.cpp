/*
 * Enters a crosshair point by itself once the stage has moved and come to rest, and draws the wait
 * on a dial. crosshairAutoEnterTick() takes the state in gCrosshairAutoEnter from rest to moving
 * to settling, comparing each position with the last one remembered, and calls
 * autoCrosshairEntry() when the wait is over. gSettleDial remembers which dot is lit so that the
 * next change can erase it. The tick and the button's paint function share both objects, so a
 * repaint shows the step the tick has reached.
 */
#include "probes/windows/OeCrosshairEntry.h"

#include "devices/DeviceHost.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/PointEntry.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/core/OpticalEdgeState.h"
#include "screens/core/MainState.h"

#include <cmath>

CrosshairAutoEnter gCrosshairAutoEnter;
SettleDial gSettleDial;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDialRadius = 20.0;
// Both lie on the scale of showProgress(), which runs from dot 0 to dot 9, so a wait begins at the
// moving dot and ends at the idle one. kIdleDot has to stay kDots - 1.
constexpr int32_t kIdleDot = 9;
constexpr int32_t kMovingDot = 0;
constexpr double kDefaultTimeout = 1.5;
constexpr double kDefaultDistance = 0.001;

struct DotRgb {
    uint8_t red, green, blue;
};
constexpr DotRgb kDotRgb[SettleDial::kDots] = {{0, 255, 0},   {51, 255, 0},  {102, 255, 0}, {153, 255, 0},
                                               {204, 255, 0}, {255, 255, 0}, {255, 179, 0}, {255, 140, 0},
                                               {255, 70, 0},  {255, 0, 0}};

struct Offset {
    int8_t dx, dy;
};

// The filled disc: row 0 from -5 to 5, rows +-1 and +-2 from -4 to 4, rows +-3 from -3 to 3,
// rows +-4 from -2 to 2, and the two points 5 above and below.
struct Disc {
    Offset offsets[SettleDial::kDiscPixels] = {};
    constexpr Disc()
    {
        int n = 0;
        // Half widths for rows -4 to 4. They give 5 + 7 + 9 + 9 + 11 + 9 + 9 + 7 + 5 = 71 pixels,
        // and the two single points make 73, which kDiscPixels must match: with more pixels than
        // that the constant kDisc would not compile, with fewer the spare entries would repeat the
        // centre.
        const int halfWidths[9] = {2, 3, 4, 4, 5, 4, 4, 3, 2};
        for (int row = -4; row <= 4; ++row)
            for (int dx = -halfWidths[row + 4]; dx <= halfWidths[row + 4]; ++dx)
                offsets[n++] = {int8_t(dx), int8_t(row)};
        offsets[n++] = {0, -5};
        offsets[n++] = {0, 5};
    }
};
constexpr Disc kDisc;

// A stored setting that is no usable number takes its default; said once until it is usable again.
double usableSetting(double value, double fallback, const char* key, bool& reported)
{
    // NaN and infinity fail here, but zero passes: a timeout of 0 enters the point on the first
    // tick after settling has begun.
    if (std::isfinite(value) && value >= 0.0) {
        reported = false;
        return value;
    }
    if (!reported)
        gOtLog << "crosshairAutoEnterTick: " << key << " not usable, " << fallback << " taken" << '\n';
    reported = true;
    return fallback;
}

// One flag for each setting, so that a bad timeout does not silence the message about a bad
// distance.
bool gTimeoutReported = false;
bool gDistanceReported = false;

void readPosition(double out[4])
{
    // Without a reading the stage counts as where it was.
    if (!OeReadStagePosition(out)) {
        for (int32_t axis = 0; axis < 4; ++axis)
            out[axis] = gCrosshairAutoEnter.mLast[axis];
    }
}

void remember(const double position[4])
{
    for (int32_t axis = 0; axis < 4; ++axis)
        gCrosshairAutoEnter.mLast[axis] = position[axis];
}

bool hasMoved(const double position[4])
{
    // The straight-line distance over all four axes from the remembered position. With a limit of
    // 0.001, 0.0006 on two axes (0.00085) is rest and 0.0008 on two axes (0.00113) is a move.
    // While the stage rests or settles the reference is not renewed, so slow drift adds up: 0.0004
    // a tick counts as a move on the third tick.
    double sum = 0.0;
    for (int32_t axis = 0; axis < 4; ++axis) {
        const double d = position[axis] - gCrosshairAutoEnter.mLast[axis];
        sum += d * d;
    }
    return std::sqrt(sum) > crosshairDistance();
}

void reset()
{
    CrosshairAutoEnter& entry = gCrosshairAutoEnter;
    // Reset on every tick while nothing is measured: the dial is drawn only when it changes.
    const bool shown = entry.mArmed && entry.mStep == 0 && gSettleDial.getLitDot() == kIdleDot;
    double position[4];
    // Read before remember(), since a failed reading falls back on mLast.
    readPosition(position);
    entry.mArmed = true;
    entry.mStep = 0;
    remember(position);
    if (shown)
        return;
    ScrContext screen;
    gSettleDial.showIdle(screen);
}

void startMoving(const double position[4])
{
    gCrosshairAutoEnter.mStep = 1;
    remember(position);
    ScrContext screen;
    gSettleDial.showMoving(screen);
}

}  // namespace

uint16_t SettleDial::makeColour(uint8_t red, uint8_t green, uint8_t blue)
{
    // The low byte takes the top five bits of red and the top three of green, the high byte the
    // next three of green and the top five of blue. Pure red gives 0x00F8 and pure green 0xE007.
    const unsigned low = (red & 0xF8u) | (green >> 5u);
    const unsigned high = (((green >> 2u) & 7u) << 5u) | (blue >> 3u);
    return uint16_t(low | (high << 8u));
}

uint16_t SettleDial::dotColour(int32_t index)
{
    const DotRgb& c = kDotRgb[index < 0 ? 0 : index >= kDots ? kDots - 1 : index];
    return makeColour(c.red, c.green, c.blue);
}

void SettleDial::setCentre(int32_t x, int32_t y)
{
    mCentreX = x;
    mCentreY = y;
}

void SettleDial::dotCentre(int32_t index, int32_t& x, int32_t& y) const
{
    // Dots are 30 degrees apart, so the ten of them cover 270 degrees and leave a gap between dot
    // 9 and dot 0. With the centre at (25, 25), dot 0 lies at (45, 25).
    const double angle = index * kPi / 6.0;
    x = int32_t(mCentreX + kDialRadius * std::cos(angle));
    y = int32_t(mCentreY + kDialRadius * std::sin(angle));
}

void SettleDial::drawDot(DeviceContext& context, int32_t index, uint16_t colour) const
{
    const double angle = index * kPi / 6.0;
    const double cx = mCentreX + kDialRadius * std::cos(angle);
    const double cy = mCentreY + kDialRadius * std::sin(angle);
    for (const Offset& o : kDisc.offsets) {
        const int32_t x = int32_t(cx + o.dx);
        const int32_t y = int32_t(cy + o.dy);
        // Negative coordinates must be dropped before the cast, which would turn -1 into
        // 4294967295.
        if (x >= 0 && y >= 0)
            context.setPixel(uint32_t(x), uint32_t(y), colour);
    }
}

void SettleDial::showProgress(DeviceContext& context, double elapsed, double timeout)
{
    // A timeout of zero or NaN must not reach the division below; the dial then stays as it is.
    if (!(timeout > 0.0))
        return;
    // With a timeout of 1500 ms, 500 ms lights dot 3 and 1000 ms dot 6. The clamp holds dot 9 when
    // a repaint comes after the timeout has passed.
    long index = std::lround(elapsed / timeout * (kDots - 1));
    index = index < 0 ? 0 : index > kDots - 1 ? kDots - 1 : index;
    // Only the dot in mLitDot is whitened, so that member must always name the dot on the screen.
    // An unchanged dot is drawn again, which restores it after a repaint of the button.
    if (index != mLitDot)
        drawDot(context, mLitDot, makeColour(255, 255, 255));
    drawDot(context, int32_t(index), dotColour(int32_t(index)));
    mLitDot = int32_t(index);
}

void SettleDial::showIdle(DeviceContext& context)
{
    if (mLitDot != kIdleDot)
        drawDot(context, mLitDot, makeColour(255, 255, 255));
    drawDot(context, kIdleDot, makeColour(255, 0, 0));
    mLitDot = kIdleDot;
}

void SettleDial::showMoving(DeviceContext& context)
{
    if (mLitDot != kMovingDot)
        drawDot(context, mLitDot, makeColour(255, 255, 255));
    drawDot(context, kMovingDot, makeColour(0, 255, 0));
    mLitDot = kMovingDot;
}

double crosshairTimeoutMs()
{
    // Read anew on each call, so a changed setting counts from the next tick, even during a wait.
    const double stored = gSetupSettings.isValid() ? gSetupSettings->getCrosshairTimeout() : kDefaultTimeout;
    return usableSetting(stored, kDefaultTimeout, "CrosshairTimeout", gTimeoutReported) * 1000.0;
}

double crosshairDistance()
{
    const double stored = gSetupSettings.isValid() ? gSetupSettings->getCrosshairDistance() : kDefaultDistance;
    return usableSetting(stored, kDefaultDistance, "CrosshairDistance", gDistanceReported);
}

void crosshairAutoEnterTick(bool active)
{
    CrosshairAutoEnter& entry = gCrosshairAutoEnter;
    if (!active) {
        // Only disarms: the next active tick then passes through reset(), which takes a fresh
        // position, so travel made under another probe selection does not count as a move.
        entry.mArmed = false;
        return;
    }
    if (!entry.mArmed || !isMeasuring() || gMeasurement.constructionSelect() || !canTakeMorePoints()) {
        reset();
        return;
    }
    double position[4];
    readPosition(position);
    const bool moved = hasMoved(position);
    switch (entry.mStep) {
    // Rest alone enters nothing. A move has to come first, so one stop gives one point and a stage
    // left standing gives no more.
    case 0:
        if (moved)
            startMoving(position);
        break;
    case 1:
        if (moved) {
            remember(position);
        } else {
            // The wait is counted from the first tick that sees no movement, not from the last one
            // that did.
            entry.mStep = 2;
            entry.mStartTick = deviceTickCount();
        }
        break;
    default: {
        // A move during the wait discards it; the full timeout runs again after the next stop.
        if (moved) {
            startMoving(position);
            break;
        }
        // The unsigned 32-bit difference stays right when the tick counter wraps: a start at
        // 4294967290 and a reading of 10 give 16 ms.
        const double elapsed = double(uint32_t(deviceTickCount() - entry.mStartTick));
        const double timeout = crosshairTimeoutMs();
        if (elapsed < timeout) {
            ScrContext screen;
            gSettleDial.showProgress(screen, elapsed, timeout);
            break;
        }
        autoCrosshairEntry();
        // Back to step 0; otherwise the timeout would still be exceeded on the next tick and the
        // same stop would be entered again.
        reset();
        break;
    }
    }
}

void paintCrosshairAutoEnterIcon(DeviceContext& context, ScrBitmap* icon, int32_t x, int32_t y)
{
    if (icon != nullptr && x >= 0 && y >= 0)
        drawBitmap(context, icon, uint32_t(x), uint32_t(y), true, true, 0, false);
    // Set before drawing, and even when the icon is left out, because the dots are placed from
    // this centre.
    gSettleDial.setCentre(x, y);
    switch (gCrosshairAutoEnter.mStep) {
    case 0:
        gSettleDial.showIdle(context);
        break;
    case 1:
        gSettleDial.showMoving(context);
        break;
    default:
        gSettleDial.showProgress(context, double(uint32_t(deviceTickCount() - gCrosshairAutoEnter.mStartTick)),
                                 crosshairTimeoutMs());
        break;
    }
}
