/*
 * Keeps the direction from which a feature is viewed and lets the operator turn it by touch.
 * drawFeature stores the frame and the feature, and picks a starting direction when the feature
 * changes; presses, moves and redraws then work on that stored pair. A press in the frame starts
 * rotation, moves change the polar and azimuth angles, and a press on a handle selects a preset.
 * setViewAngles keeps angles, direction vector and highlighted preset in step. One numbering of
 * presets runs through the table, the hit test and the drawn handles.
 */
#include "screens/core/FeatureViewState.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/view/FeatureView.h"
#include "geometry/core/ConstructionGeometry.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrPoint.h"
#include "misc/SystemConfig.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

FeatureViewState gFeatureViewState;

namespace {

// The exact values the preset table and the detents compare against.
constexpr double kHalfPi = 1.570796326794897;
constexpr double kPi = 3.141592653589793;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDeg45 = 0.7853981633974483;
constexpr double kDeg135 = 2.356194490192342;
constexpr double kDeg225 = 3.92699081698724;
constexpr double kDeg315 = 5.49778714378213;
// Turn per pixel when the frame has no width or height to divide by.
constexpr double kOneDegree = 0.0174532925199433;

constexpr uint16_t kFrameFill = 0x1CE7;
constexpr uint16_t kFrameBorder = 0xD39C;
constexpr uint16_t kHandleColor = 0xFFFF;
constexpr uint16_t kActiveColor = 0x0000;

bool isTouchMachine() { return gSystemConfig.isFull3D(); }

bool near(int32_t a, int32_t b, int32_t reach) { return std::abs(a - b) <= reach; }

// One mark of a handle. The toolkit's slanted line leaves out one of its end points, and a
// chevron's tip is one, so both ends are set on their own.
void mark(DeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color)
{
    drawLine(dc, uint32_t(x0), uint32_t(y0), uint32_t(x1), uint32_t(y1), color);
    setPixel(dc, uint32_t(x0), uint32_t(y0), color);
    setPixel(dc, uint32_t(x1), uint32_t(y1), color);
}

// A right angle at the corner (x, y) with legs pointing outwards (sx, sy).
void cornerHandle(DeviceContext& dc, int32_t x, int32_t y, int32_t sx, int32_t sy, uint16_t color)
{
    // Two legs of 5 pixels, each drawn again one pixel over to make it thicker. With sx = sy = -1
    // at (5, 5) they end at (0, 5) and (5, 0).
    mark(dc, x, y, x + 5 * sx, y, color);
    mark(dc, x, y, x, y + 5 * sy, color);
    mark(dc, x, y + 1, x + 5 * sx, y + 1, color);
    mark(dc, x + 1, y, x + 1, y + 5 * sy, color);
}

// A chevron above (s -1) or below (s +1) the frame with its tip at (m, y).
void rowChevron(DeviceContext& dc, int32_t m, int32_t y, int32_t s, uint16_t color)
{
    // The arms run away from the frame, so the tip points at it. The second pair, shifted one
    // pixel to each side, thickens the lines.
    mark(dc, m, y, m - 5, y + 5 * s, color);
    mark(dc, m, y, m + 5, y + 5 * s, color);
    mark(dc, m - 1, y, m - 6, y + 5 * s, color);
    mark(dc, m + 1, y, m + 6, y + 5 * s, color);
}

// A chevron left (s -1) or right (s +1) of the frame with its tip at (x, c).
void columnChevron(DeviceContext& dc, int32_t x, int32_t c, int32_t s, uint16_t color)
{
    mark(dc, x, c, x + 5 * s, c - 5, color);
    mark(dc, x, c, x + 5 * s, c + 5, color);
    mark(dc, x, c - 1, x + 5 * s, c - 6, color);
    mark(dc, x, c + 1, x + 5 * s, c + 6, color);
}

}  // namespace

FeatureViewState::FeatureViewState()
{
    // Pairs of polar and azimuth angle, indexed by handle number: 0 is the top left corner and the
    // rest follow clockwise to 7 at the middle of the left side. Preset 7, for example, gives the
    // direction (1, 0, 0) and preset 3 gives (-1, 0, 0), up to rounding.
    const double table[kPresetCount][2] = {
        {kDeg135, kDeg315}, {kPi, kHalfPi},     {kDeg135, kDeg225}, {kHalfPi, kPi},
        {kDeg135, kDeg135}, {kHalfPi, kHalfPi}, {kDeg135, kDeg45},  {kHalfPi, 0.0},
    };
    for (int32_t i = 0; i < kPresetCount; ++i) {
        mPresets[i][0] = table[i][0];
        mPresets[i][1] = table[i][1];
    }
    // Only after the table is filled, since the angles are read from it and then searched for in
    // it.
    applyPreset(1);
}

// Brings the polar angle into 90 to 180 degrees and a finite azimuth into 0 up to but not
// including 360, then derives the vector and the preset from the result. An azimuth of -10 degrees
// becomes 350.
void FeatureViewState::setViewAngles(double polar, double azimuth)
{
    mPolar = polar;
    mAzimuth = azimuth;
    if (mPolar > kPi)
        mPolar = kPi;
    if (mPolar < kHalfPi)
        mPolar = kHalfPi;
    // A feature's axis may be anything: the loops below must end.
    if (!std::isfinite(mAzimuth))
        mAzimuth = 0.0;
    else if (std::fabs(mAzimuth) > 1e6)
        mAzimuth = std::fmod(mAzimuth, kTwoPi);
    while (mAzimuth >= kTwoPi)
        mAzimuth -= kTwoPi;
    while (mAzimuth < 0.0)
        mAzimuth += kTwoPi;
    mDirX = std::sin(mPolar) * std::cos(mAzimuth);
    mDirY = std::sin(mPolar) * std::sin(mAzimuth);
    mDirZ = std::cos(mPolar);
    // The comparison is exact, which works because presets, limits and detents share the same
    // constants. A drag that snaps to azimuth kPi with the polar angle stopped at kHalfPi
    // therefore lights preset 3.
    mCurrentPreset = kNoPreset;
    for (int32_t i = 0; i < kPresetCount; ++i) {
        if (mPresets[i][0] == mPolar && mPresets[i][1] == mAzimuth) {
            mCurrentPreset = i;
            break;
        }
    }
}

// Takes the vector as it is, without the polar limits of setViewAngles and with no preset
// highlighted. The limits apply again once a drag changes the angles.
void FeatureViewState::setViewDirection(const Vec3& direction)
{
    mCurrentPreset = kNoPreset;
    mDirX = direction.x();
    mDirY = direction.y();
    mDirZ = direction.z();
    double length = 0.0;
    cartesianToSpherical(mDirX, mDirY, mDirZ, length, mPolar, mAzimuth);
}

// Does not check its index; selectPreset does so for callers that pass a variable one.
void FeatureViewState::applyPreset(int32_t preset) { setViewAngles(mPresets[preset][0], mPresets[preset][1]); }

void FeatureViewState::getDirection(double& x, double& y, double& z) const
{
    x = mDirX;
    y = mDirY;
    z = mDirZ;
}

void FeatureViewState::selectPreset(int32_t preset)
{
    if (preset < 0 || preset >= kPresetCount)
        return;
    applyPreset(preset);
    mRotating = false;
    // Holding the selected feature here keeps drawFeature from treating it as new, which would
    // replace the chosen preset with the projection's default.
    mHeld = gLastFeature;
    redrawHeld();
}

void FeatureViewState::redrawHeld()
{
    if (!mHeld.isValid())
        return;
    ScrContext dc;
    // Draws into the frame of the last drawFeature call, through a screen context of its own.
    const Vec3 direction(mDirX, mDirY, mDirZ);
    drawFeatureView(*mHeld, dc, mFrame, &direction, false);
}

bool FeatureViewState::drawFeature(DeviceContext& dc, const ScrRect& area, const CountPtr<Feature>& feature, bool live)
{
    mFrame = area;
    if (!feature.isValid())
        return false;
    // Features are compared by address. The same feature keeps the direction the operator gave it;
    // another one ends rotation and gets a direction from its projection code. It is drawn once
    // with the old direction before that and again below with the new one.
    if (!mHeld.isValid() || &*mHeld != &*feature) {
        mRotating = false;
        mHeld = feature;
        const Vec3 first(mDirX, mDirY, mDirZ);
        drawFeatureView(*feature, dc, mFrame, &first, live);
        switch (feature->values().getProjectionCode()) {
        case 1:
            applyPreset(7);
            break;
        case 2:
            applyPreset(5);
            break;
        case 0: {
            UnitVec axis;
            // A feature without an axis keeps the direction that was in use.
            if (feature->getAxisVector(live, axis))
                setViewDirection(Vec3(axis));
            break;
        }
        default:
            applyPreset(1);
            break;
        }
    }
    const Vec3 direction(mDirX, mDirY, mDirZ);
    drawFeatureView(*feature, dc, mFrame, &direction, live);
    // The feature model's drawing answers nothing; a feature that drew is a view shown.
    return true;
}

bool FeatureViewState::hitPresetHandle(int32_t x, int32_t y, int32_t reach)
{
    const int32_t l = mFrame.getLeft(), t = mFrame.getTop(), r = mFrame.getRight(), b = mFrame.getBottom();
    const int32_t m = (l + r) / 2, c = (t + b) / 2;
    int32_t preset = -1;
    // Each handle is a square of reach pixels around its point on the frame. The first match wins,
    // so the order only matters where squares overlap in a small frame.
    if (near(x, l, reach) && near(y, t, reach))
        preset = 0;
    else if (near(x, m, reach) && near(y, t, reach))
        preset = 1;
    else if (near(x, r, reach) && near(y, t, reach))
        preset = 2;
    else if (near(x, l, reach) && near(y, c, reach))
        preset = 7;
    else if (near(x, r, reach) && near(y, c, reach))
        preset = 3;
    else if (near(x, l, reach) && near(y, b, reach))
        preset = 6;
    else if (near(x, m, reach) && near(y, b, reach))
        preset = 5;
    else if (near(x, r, reach) && near(y, b, reach))
        preset = 4;
    if (preset < 0)
        return false;
    selectPreset(preset);
    return true;
}

bool FeatureViewState::touchPress(const ScrPoint& point)
{
    if (!isTouchMachine())
        return false;
    mLastX = point.getX();
    mLastY = point.getY();
    const int32_t width = mFrame.getWidth(), height = mFrame.getHeight();
    // A drag across the whole frame turns the view by 90 degrees; in a frame 300 pixels wide one
    // pixel is 0.3 degrees.
    mRateX = width < 1 ? kOneDegree : kHalfPi / width;
    mRateY = height < 1 ? kOneDegree : kHalfPi / height;
    if (mRotating) {
        // Handles go first because their squares reach into the frame, where contains would
        // otherwise take the touch. A handle ends rotation through selectPreset, and a press
        // elsewhere in the frame keeps it going. A press outside both ends it and is still
        // consumed.
        if (hitPresetHandle(mLastX, mLastY, kHandleReach) || mFrame.contains(point))
            return true;
        mRotating = false;
        redrawHeld();
        return true;
    }
    if (!mFrame.contains(point))
        return false;
    mRotating = true;
    redrawHeld();
    return true;
}

bool FeatureViewState::snapAzimuth(double& azimuth, double step) const
{
    // Already on a detent: report no snap, or the drag could never leave it.
    if (azimuth == 0.0 || azimuth == kHalfPi || azimuth == kPi || azimuth == kThreeHalfPi)
        return false;
    const double b = azimuth + step;
    // Expects an azimuth as setViewAngles leaves it, from 0 to below 360 degrees. Crossing the
    // seam either way lands on 0: 350 plus 20 snaps there instead of going on to 10.
    if ((azimuth > 0.0 && b <= 0.0) || (azimuth < kTwoPi && b >= kTwoPi)) {
        azimuth = 0.0;
        return true;
    }
    for (double detent : {kHalfPi, kPi, kThreeHalfPi}) {
        // Reaching the detent counts as crossing it: 80 degrees plus 15 stops at 90. If one step
        // passes several detents, the first in the list wins.
        if ((azimuth > detent && b <= detent) || (azimuth < detent && b >= detent)) {
            azimuth = detent;
            return true;
        }
    }
    return false;
}

bool FeatureViewState::touchMove(const ScrPoint& point)
{
    if (!mRotating)
        return false;
    // After a snap the view stands still, in both angles, until the finger leaves the 100 by 100
    // box around the point where it snapped.
    if (mSnapHold && !mSnapBox.contains(point))
        mSnapHold = false;
    if (!mSnapHold) {
        const int32_t dx = point.getX() - mLastX, dy = point.getY() - mLastY;
        // The ratio decides which angles turn: below 4 the polar one, above 0.25 the azimuth,
        // between them both. A move of (8, 1) gives 8 and turns only the azimuth, (3, 2) gives 1.5
        // and turns both. The 10 stands for a purely horizontal move, where dividing is
        // impossible.
        double ratio = 0.0;
        if (dy != 0)
            ratio = std::fabs(double(dx) / double(dy));
        else if (dx != 0)
            ratio = 10.0;
        double polar = mPolar, azimuth = mAzimuth;
        bool changed = false;
        if (ratio < 4.0) {
            polar -= dy * mRateY;
            changed = true;
        }
        if (ratio > 0.25) {
            const double step = dx * mRateX;
            if (snapAzimuth(azimuth, step)) {
                mSnapHold = true;
                mSnapBox.set(point.getX() - 50, point.getY() - 50, 100, 100, ScrRect::kOriginSize);
            } else {
                azimuth += step;
            }
            changed = true;
        }
        if (changed && (polar != mPolar || azimuth != mAzimuth)) {
            setViewAngles(polar, azimuth);
            redrawHeld();
        }
    }
    // Updated during a hold as well, so the view does not jump by the held distance when the
    // finger leaves the box.
    mLastX = point.getX();
    mLastY = point.getY();
    return true;
}

void FeatureViewState::drawFrame(DeviceContext& dc)
{
    const int32_t l = mFrame.getLeft(), t = mFrame.getTop(), r = mFrame.getRight(), b = mFrame.getBottom();
    drawRoundedBox(dc, l, r, t, b, mRotating ? kActiveColor : kFrameBorder, kFrameFill, true, true, 2, 16);
    const int32_t m = (l + r) / 2, c = (t + b) / 2;
    // While rotating, all handles take the active colour; otherwise only the current preset's
    // does, and none after setViewDirection.
    auto color = [this](int32_t preset) {
        return (mRotating || preset == mCurrentPreset) ? kActiveColor : kHandleColor;
    };
    cornerHandle(dc, l, t, -1, -1, color(0));
    rowChevron(dc, m, t - 1, -1, color(1));
    cornerHandle(dc, r, t, +1, -1, color(2));
    columnChevron(dc, r + 1, c, +1, color(3));
    cornerHandle(dc, r, b, +1, +1, color(4));
    rowChevron(dc, m, b + 1, +1, color(5));
    cornerHandle(dc, l, b, -1, +1, color(6));
    columnChevron(dc, l - 1, c, -1, color(7));
}

// The rectangle passed in is ignored in favour of the stored frame, which is why drawFeature sets
// mFrame before it draws.
void drawViewFrame(DeviceContext& dc, const ScrRect&) { gFeatureViewState.drawFrame(dc); }
