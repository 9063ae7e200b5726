/*
 * Turns the stage travel between two sightings of one straight edge into a pixel size for one
 * axis. A run begins with startX or startY, is refreshed by tick while the operator positions the
 * edge, and takes its two positions through two successful calls of enter. mState carries the run:
 * it selects the search band, the search direction, the guide lines and the slot where enter
 * stores a position. The first position teaches a signature and a direction that the second must
 * match, so the two cannot be taken in the other order. finish divides the travels, sends the size
 * out as a command and returns to idle.
 */
#include "video/core/LineCalibration.h"
#include "ui/SetupFrameClient.h"
#include "video/core/BusNames.h"

#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "text/TextList.h"
#include "video/core/CameraCalibration.h"
#include "video/core/EdgeFrame.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <cstdlib>

namespace {

// Differences of pixels mirrored about the position, so a uniform change of brightness cancels out
// while an edge of opposite polarity flips every sign. Reads reach five pixels beyond the position
// on both sides.
EdgeGradient signatureAt(bool alongRow, int32_t x, int32_t y)
{
    EdgeGradient out;
    for (int32_t k = 1; k <= 5; ++k)
        out.g[k - 1] = alongRow ? pixelIntensity(x + k, y) - pixelIntensity(x - k, y)
                                : pixelIntensity(x, y + k) - pixelIntensity(x, y - k);
    return out;
}

// The picture pixel at position i of a row or column search.
void searchPixel(bool alongRow, int32_t i, int32_t line, int32_t& x, int32_t& y)
{
    x = alongRow ? i : line;
    y = alongRow ? line : i;
}

double along(bool alongRow, const double (&position)[2]) { return alongRow ? position[0] : position[1]; }

}  // namespace

EdgeGradient rowSignature(int32_t x, int32_t y) { return signatureAt(true, x, y); }
EdgeGradient columnSignature(int32_t x, int32_t y) { return signatureAt(false, x, y); }

// Sum of absolute differences. For a step from 20 to 200 beginning at pixel 100, the signature at
// 100 is 180 five times and at 102 it is 0, 0, 180, 180, 180: a distance of 360, beyond the limit
// of 254.
int32_t signatureDistance(const EdgeGradient& a, const EdgeGradient& b)
{
    int32_t sum = 0;
    for (int32_t k = 0; k < 5; ++k)
        sum += std::abs(a.g[k] - b.g[k]);
    return sum;
}

bool strongestEdgeAlong(bool alongRow, int32_t start, int32_t end, int32_t line, LineEdge& edge)
{
    edge = LineEdge();
    if (end < start)
        return false;
    int32_t best = start;
    int32_t sum = 0;
    for (int32_t i = start; i <= end; ++i) {
        int32_t x = 0, y = 0;
        searchPixel(alongRow, i, line, x, y);
        const int32_t g = alongRow ? gradientX(x, y) : gradientY(x, y);
        sum += g;
        // The first pixel is taken unconditionally, so a range of only negative gradients still
        // reports its true maximum instead of the initial 0. Equal gradients keep the earlier
        // pixel.
        if (i == start || g > edge.gradient) {
            edge.gradient = g;
            best = i;
        }
    }
    const int32_t mean = sum / (end - start + 1);
    // The mean plus 3 percent of what separates it from full scale, so a busier band demands a
    // stronger edge. Were full scale 1000 and the mean 50, the threshold would be 1000 - 921 = 79.
    const int32_t threshold = kFullScaleGradient - static_cast<int32_t>(0.97 * (kFullScaleGradient - mean));
    if (edge.gradient < threshold)
        return false;
    int32_t x = 0, y = 0;
    searchPixel(alongRow, best, line, x, y);
    double normal[2] = {0.0, 0.0};
    edgeDirection(x, y, normal);
    // Only the sign of the edge's normal is kept: the direction is snapped to the search axis, so
    // a slightly tilted edge is still measured along the row or column.
    const double sense = along(alongRow, normal) > 0.0 ? 1.0 : -1.0;
    edge.direction[0] = alongRow ? sense : 0.0;
    edge.direction[1] = alongRow ? 0.0 : sense;
    double area = 0.0;
    if (!locateEdge(x, y, edge.direction, edge.position, area))
        return false;
    edge.signature = signatureAt(alongRow, x, y);
    return true;
}

bool matchEdgeAlong(bool alongRow, int32_t start, int32_t end, int32_t line, const EdgeGradient& taught,
                    const double (&direction)[2], double (&position)[2])
{
    if (end < start)
        return false;
    int32_t best = start;
    int32_t bestDistance = 0;
    for (int32_t i = start; i <= end; ++i) {
        int32_t x = 0, y = 0;
        searchPixel(alongRow, i, line, x, y);
        const int32_t d = signatureDistance(signatureAt(alongRow, x, y), taught);
        if (i == start || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // A minimum on the first pixel may only be the flank of a better match outside the range, so
    // it does not count. Ties keep the earlier pixel, which makes a featureless range of equal
    // distances fail here too.
    if (best == start || bestDistance > kLineMatchMaxDistance)
        return false;
    int32_t x = 0, y = 0;
    searchPixel(alongRow, best, line, x, y);
    double area = 0.0;
    return locateEdge(x, y, direction, position, area);
}

// Each band spans 71 pixels, both ends included, and its inner or outer limit lies 30 pixels
// inside the overlay's border. Subtracting the overlay centre and adding the picture centre
// converts the border to picture coordinates: with bottom 400 and both centres 240, kYFirst
// searches 300 to 370.
bool LineCalibration::band(int32_t& start, int32_t& end, int32_t& line) const
{
    const auto cx = static_cast<int32_t>(gVideoGeometry.centreX);
    const auto cy = static_cast<int32_t>(gVideoGeometry.centreY);
    const int32_t ox = gVideoDraw.centreX();
    const int32_t oy = gVideoDraw.centreY();
    int32_t c = 0;
    switch (mState) {
    case kYFirst:
        c = cy + gVideoDraw.bottom() - 30 - oy;
        start = c - 70, end = c, line = cx;
        return true;
    case kYSecond:
        c = cy + gVideoDraw.top() + 30 - oy;
        start = c, end = c + 70, line = cx;
        return true;
    case kXFirst:
        c = cx + gVideoDraw.right() - 30 - ox;
        start = c - 70, end = c, line = cy;
        return true;
    case kXSecond:
        c = cx + gVideoDraw.left() + 30 - ox;
        start = c, end = c + 70, line = cy;
        return true;
    default:
        return false;
    }
}

// Averages five neighbouring lines, and a single failing line fails the whole search. At a first
// position the centre line teaches the signature and supplies one position, leaving four to match;
// at a second position all five are matched. Teaching is repeated on every call at a first
// position, so the values in force are those of the latest search.
bool LineCalibration::findLineEdge(double& x, double& y, int32_t& gradient)
{
    int32_t start = 0, end = 0, line = 0;
    if (!band(start, end, line))
        return false;
    const bool alongRow = mState == kXFirst || mState == kXSecond;
    const bool first = mState == kXFirst || mState == kYFirst;
    double sum = 0.0;
    if (first) {
        LineEdge edge;
        const bool found = strongestEdgeAlong(alongRow, start, end, line, edge);
        gradient = edge.gradient;
        if (!found)
            return false;
        mTaught = edge.signature;
        mDirection[0] = edge.direction[0];
        mDirection[1] = edge.direction[1];
        sum = along(alongRow, edge.position);
    }
    static constexpr int32_t kOffsets[] = {0, -1, -2, 1, 2};
    for (int32_t i = first ? 1 : 0; i < 5; ++i) {
        double position[2] = {0.0, 0.0};
        if (!matchEdgeAlong(alongRow, start, end, line + kOffsets[i], mTaught, mDirection, position))
            return false;
        sum += along(alongRow, position);
    }
    const double mean = sum / 5.0;
    x = alongRow ? mean : line;
    y = alongRow ? line : mean;
    if (!first) {
        const auto px = static_cast<int32_t>(x);
        const auto py = static_cast<int32_t>(y);
        gradient = alongRow ? gradientX(px, py) : gradientY(px, py);
    }
    return true;
}

void LineCalibration::drawGuides(uint16_t colour) const
{
    switch (mState) {
    case kYFirst:
        gVideoDraw.drawLineCalGuideTop(colour);
        break;
    case kYSecond:
        gVideoDraw.drawLineCalGuideBottom(colour);
        break;
    case kXFirst:
        gVideoDraw.drawLineCalGuideLeft(colour);
        break;
    case kXSecond:
        gVideoDraw.drawLineCalGuideRight(colour);
        break;
    default:
        break;
    }
}

void LineCalibration::drawMarks(bool found, int32_t x, int32_t y)
{
    gVideoDraw.drawEdgeMarker(mMarkX, mMarkY, VideoDraw::kEraseColour);
    if (found) {
        // Overlay marks are offsets from the centre with the sign reversed: an edge at x 300 with
        // the centre at 320 is marked at +20. The last place is remembered because the next call
        // must erase there.
        mMarkX = static_cast<int32_t>(gVideoGeometry.centreX - x);
        mMarkY = static_cast<int32_t>(gVideoGeometry.centreY - y);
        gVideoDraw.drawEdgeMarker(mMarkX, mMarkY, gVideoDraw.colour(VideoDraw::kRed));
    }
    drawGuides(gVedCrosshairColor);
}

void LineCalibration::eraseMarks()
{
    gVideoDraw.drawEdgeMarker(mMarkX, mMarkY, VideoDraw::kEraseColour);
    drawGuides(VideoDraw::kEraseColour);
}

void LineCalibration::tick(int32_t& quality)
{
    double x = 0.0, y = 0.0;
    // A second position's failed search has no gradient: it reports the weakest quality, 2000.
    int32_t gradient = 0;
    const bool found = findLineEdge(x, y, gradient);
    drawMarks(found, static_cast<int32_t>(x), static_cast<int32_t>(y));
    // Lower is better: a full-scale gradient gives 1000, and a quarter of full scale gives 1750.
    quality = (kFullScaleGradient - gradient) * 1000 / kFullScaleGradient + 1000;
}

void LineCalibration::start(int32_t state)
{
    centreCalibrationCrosshair();
    videoCoreListener().promptShown(currentText("VedLineCal1"));
    mState = state;
}

void LineCalibration::startX() { start(kXFirst); }
void LineCalibration::startY() { start(kYFirst); }

bool LineCalibration::enter()
{
    const int32_t s = mState;
    double x = 0.0, y = 0.0;
    int32_t gradient = 0;
    if (s == kIdle || !findLineEdge(x, y, gradient)) {
        showCalibrationMessage("LineCalFail");
        return false;
    }
    PosVec world;
    vedGetCrosshairWorldPosition(world);
    // The state value doubles as the row index, which is why the arrays have five rows and row 0,
    // idle, stays unused.
    mImage[s][0] = x;
    mImage[s][1] = y;
    mWorld[s][0] = world.x();
    mWorld[s][1] = world.y();
    mWorld[s][2] = world.z();
    // Must precede the change of state, since the guides to erase are chosen by mState.
    eraseMarks();
    if (s == kYFirst) {
        mState = kYSecond;
        videoCoreListener().promptShown(currentText("VedLineCalY2"));
    } else if (s == kXFirst) {
        mState = kXSecond;
        videoCoreListener().promptShown(currentText("VedLineCalX2"));
    } else if (s == kYSecond) {
        finishY();
    } else {
        finishX();
    }
    // Idle here means finish succeeded. Otherwise the guides come back, either for the new second
    // position or for a retry of the same one.
    if (mState == kIdle)
        return true;
    drawMarks(false, static_cast<int32_t>(x), static_cast<int32_t>(y));
    return false;
}

// An edge that did not move in the picture (or a stage that did not move) gives no size: the
// calibration stays at its second position and nothing is stored.
bool LineCalibration::finish(int32_t first, int32_t second, int16_t axis, const char* log)
{
    // Height is left out of the travel. A stage travel of 3.0 over 300 pixels gives a size of 0.01
    // per pixel.
    const double travel = std::hypot(mWorld[second][0] - mWorld[first][0], mWorld[second][1] - mWorld[first][1]);
    const double pixels = std::hypot(mImage[second][0] - mImage[first][0], mImage[second][1] - mImage[first][1]);
    const double size = std::fabs(travel / pixels);
    // Catches each degenerate case after the division: no edge movement gives infinity, neither
    // moving gives NaN, and no stage movement gives 0.
    if (!std::isfinite(size) || !(size > 0.0)) {
        gOtLog << log << "no size" << '\n';
        showCalibrationMessage("LineCalFail");
        return false;
    }
    ParamList input, output;
    input.setShort(0, static_cast<uint16_t>(axis));
    input.setDouble(1, size);
    CMD_Execute(cmd::kSetPixelRes, input, output);
    gOtLog << log << size << '\n';
    reset();
    return true;
}

bool LineCalibration::finishX() { return finish(kXFirst, kXSecond, 0, "FinishX: "); }
bool LineCalibration::finishY() { return finish(kYFirst, kYSecond, 1, "FinishY: "); }

void LineCalibration::reset()
{
    abandon();
    setupFrameClient().toggleSetup();
}

void LineCalibration::abandon()
{
    // The guides hang on the overlay's crosshair: erased before it moves back.
    eraseMarks();
    // Undoes the centring done by start. The state goes idle last, because eraseMarks above still
    // needs it to pick the guides.
    restoreCalibrationCrosshair();
    videoCoreListener().promptsCleared();
    mState = kIdle;
}
