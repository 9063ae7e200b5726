/*
 * Computes how far the machine stands from a feature and whether a position lies in the XY box
 * around it. drawLiveReadout subtracts the centroid of the probed points from the position, has
 * the feature format the differences and redraws the rows whose text changed, comparing with
 * gLiveReadoutTexts. gLiveReadoutStale forces a full redraw; it is read here and cleared by the
 * pane's refresh after the readout is drawn. isInsideFeatureBox builds its box from the feature's
 * calculated result by type, moves the points into the program frame and adds the margin last.
 */
#include "screens/core/LivePosition.h"

#include "features/core/Feature.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainState.h"
#include "string/String.h"
#include "ui/UiLinks.h"

#include <cmath>

// True from the start, so the first readout clears its area and draws its rows whatever the stored
// texts are.
bool gLiveReadoutStale = true;
String gLiveReadoutTexts[3] = {String("))))))))))"), String("))))))))))"), String("))))))))))")};
double gLastLivePosition[3] = {0.0, 0.0, 0.0};
int32_t gLastLivePointCount = 0;

namespace {

constexpr uint16_t kLiveWhite = 0xFFFF;
constexpr int32_t kPositionRowHeight = 30;
constexpr int32_t kLabelWidth = 50;
constexpr int32_t kReadoutRight = 799;
constexpr double kLivePi = 3.14159265358979323846;

// The mean of the feature's points; the origin without points.
PosVec probedCentroid(Feature& feature)
{
    const CountPtr<ProbedPointList>& points = feature.getProbedPoints();
    PosVec sum(0.0, 0.0, 0.0);
    // A feature without a point list counts as having no points, which also keeps the division
    // below away from zero.
    const int32_t n = points.isValid() ? points->count() : 0;
    if (n <= 0)
        return sum;
    ProbedPt point;
    for (int32_t i = 0; i < n; ++i) {
        if (points->getAt(i, point))
            sum += point.getPosition();
    }
    return PosVec(sum.x() / n, sum.y() / n, sum.z() / n);
}

// The labels by position display mode; mode 0 by the projection. "t" and "p" are polar angles.
void readoutLabels(Feature& feature, const char* labels[3])
{
    // Without display settings mode 0 applies, where the projection code chooses the order of the
    // labels.
    const int32_t mode = gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : 0;
    static const char* const kPolar[3] = {"R", "t", "Z"};
    static const char* const kSpherical[3] = {"R", "p", "t"};
    static const char* const kYZ[3] = {"Y", "Z", "X"};
    static const char* const kZX[3] = {"Z", "X", "Y"};
    static const char* const kXY[3] = {"X", "Y", "Z"};
    const char* const* chosen = kXY;
    if (mode == 1)
        chosen = kPolar;
    else if (mode == 2)
        chosen = kSpherical;
    else if (feature.values().getProjectionCode() == 1)
        chosen = kYZ;
    else if (feature.values().getProjectionCode() == 2)
        chosen = kZX;
    for (int32_t i = 0; i < 3; ++i)
        labels[i] = chosen[i];
}

// Tells drawLiveReadout which labels to draw in font 2 instead of font 0. The first character
// decides.
bool isAngleLabel(const char* label) { return label[0] == 't' || label[0] == 'p'; }

// Extends the box just far enough to hold p. Z is set to 0 because the box is compared in X and Y
// alone.
void widen(PosVec& low, PosVec& high, const PosVec& p)
{
    low.set(std::fmin(low.x(), p.x()), std::fmin(low.y(), p.y()), 0.0);
    high.set(std::fmax(high.x(), p.x()), std::fmax(high.y(), p.y()), 0.0);
}

// Moves both sides outwards, so a box 10 wide grown by 2 becomes 14 wide.
void grow(PosVec& low, PosVec& high, double by)
{
    low.set(low.x() - by, low.y() - by, 0.0);
    high.set(high.x() + by, high.y() + by, 0.0);
}

// Takes its argument by value: the conversion works on the copy and the caller's point stays as it
// was.
PosVec inProgramFrame(PosVec p)
{
    gProgramManager.toProgramFrame(p);
    return p;
}

// The start and end of a line-like result, in the program frame, widen the box.
void lineBox(const MathFeat& result, PosVec& low, PosVec& high)
{
    PosVec start, end;
    if (result.getStart(start))
        widen(low, high, inProgramFrame(start));
    if (result.getEnd(end))
        widen(low, high, inProgramFrame(end));
}

// The direction from centre to p in [0, 2 pi), the range arcPasses expects. A point straight below
// the centre gives -pi/2 from atan2 and so 3 pi/2 here. A point on the centre gives 0.
double directionOf(const PosVec& p, const PosVec& centre)
{
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    double a = std::atan2(dy, dx);
    if (a < 0.0)
        a += 2.0 * kLivePi;
    return a;
}

// Counter-clockwise from start to end.
bool arcPasses(double start, double end, double theta)
{
    // With end below start the arc runs through angle 0. From 3 pi/2 to pi/2 it passes 0, since 0
    // < pi/2, but not pi. The ends themselves don't count as passed; arcBox covers them through
    // the end points.
    if (end > start)
        return start < theta && theta < end;
    if (end < start)
        return theta > start || theta < end;
    return false;
}

// Starts from the box of the full circle and pulls in each side whose axis direction the arc
// doesn't pass. For radius 10 about the origin, from (10, 0) to (0, 10), no axis direction is
// passed, so the box shrinks to 0..10 in both X and Y.
void arcBox(const MathArc& arc, const PosVec& centre, PosVec& low, PosVec& high)
{
    double radius = 0.0;
    arc.getRadius(radius);
    low.set(centre.x() - radius, centre.y() - radius, 0.0);
    high.set(centre.x() + radius, centre.y() + radius, 0.0);
    PosVec start, end;
    // Without both ends the extent of the arc is unknown, and the full circle's box stays.
    if (!arc.getStart(start) || !arc.getEnd(end))
        return;
    // The centre is already in the program frame; the ends must be too before directions from it
    // are taken.
    start = inProgramFrame(start);
    end = inProgramFrame(end);
    const double a = directionOf(start, centre);
    const double b = directionOf(end, centre);
    const double left = arcPasses(a, b, kLivePi) ? low.x() : std::fmin(start.x(), end.x());
    const double right = arcPasses(a, b, 0.0) ? high.x() : std::fmax(start.x(), end.x());
    const double bottom = arcPasses(a, b, 1.5 * kLivePi) ? low.y() : std::fmin(start.y(), end.y());
    const double top = arcPasses(a, b, 0.5 * kLivePi) ? high.y() : std::fmax(start.y(), end.y());
    low.set(left, bottom, 0.0);
    high.set(right, top, 0.0);
}

}  // namespace

// Draws position minus centroid, row by row. It reads gLiveReadoutStale but leaves it set, so the
// caller has to clear the flag after the call.
void drawLiveReadout(const CountPtr<Feature>& feature, const double position[3])
{
    if (!feature.isValid())
        return;
    const PosVec centroid = probedCentroid(*feature);
    const double dx = position[0] - centroid.x();
    const double dy = position[1] - centroid.y();
    const double dz = position[2] - centroid.z();
    String texts[3];
    for (int16_t axis = 0; axis < 3; ++axis)
        feature->values().formatAxisText(axis, texts[axis], dx, dy, dz);
    // The comparison is made on the formatted texts, so a movement too small to change a shown
    // digit causes no drawing.
    if (!gLiveReadoutStale && texts[0] == gLiveReadoutTexts[0] && texts[1] == gLiveReadoutTexts[1] &&
        texts[2] == gLiveReadoutTexts[2])
        return;

    const bool hasZ = gSystemConfig.isZAxisEnabled();
    const bool lowered = gSystemConfig.isOeEnabled() && hasZ;
    const int32_t left = lowered ? 485 : 500;
    const int32_t top = lowered ? 225 : 200;
    const int32_t rows = hasZ ? 3 : 2;
    const char* labels[3];
    readoutLabels(*feature, labels);

    ScrContext context;
    context.pushState();
    context.setFontSize(20);
    context.setJustification(DeviceContext::kLeft);
    // Rows are 30 high and the last line is included, hence the -1: three rows from 200 fill 200
    // to 289. After this the loop draws each row anew.
    if (gLiveReadoutStale)
        fillRect(context, left, kReadoutRight, top, top + kPositionRowHeight * rows - 1, kLiveWhite);
    for (int32_t i = 0; i < rows; ++i) {
        if (!gLiveReadoutStale && texts[i] == gLiveReadoutTexts[i])
            continue;
        const int32_t y = top + kPositionRowHeight * i;
        context.setFont(isAngleLabel(labels[i]) ? 2 : 0);
        context.setColor(8);
        int32_t size = 20;
        drawScaledMultilineText(context, String(labels[i]), left, left + kLabelWidth, y, y + kPositionRowHeight, size);
        // The value's background is cleared just before its new text, so that a shorter value
        // leaves no digits of the longer one behind.
        fillRect(context, left + kLabelWidth, kReadoutRight, y, y + kPositionRowHeight - 1, kLiveWhite);
        context.setFont(0);
        context.setFontSize(20);
        context.setColor(0);
        uiLinks().drawTextLine(context, texts[i], left + kLabelWidth, kReadoutRight, y, y + kPositionRowHeight, true,
                               false);
        // Stored per drawn row, as the text the next call compares with.
        gLiveReadoutTexts[i] = texts[i];
    }
    context.popState();
}

// Tests X and Y only; the height of the position plays no part. When there is no feature or
// result, low and high keep the caller's values.
bool isInsideFeatureBox(const CountPtr<Feature>& feature, const PosVec& position, double margin, PosVec& low,
                        PosVec& high)
{
    if (!feature.isValid())
        return false;
    CountPtr<MathFeat> result = feature->getMathFeat();
    if (!result.isValid())
        return false;
    PosVec centre;
    result->getCenter(centre);
    centre = inProgramFrame(centre);
    // The box starts as a single point at the centre. A type without a case below keeps it, so its
    // box is a square of twice the margin.
    low.set(centre.x(), centre.y(), 0.0);
    high = low;
    switch (result->getType()) {
    case featureType::kAngle:
        if (auto* angle = dynamic_cast<MathAngle*>(&*result)) {
            PosVec ends[4];
            angle->getLineSegments(ends[0], ends[1], ends[2], ends[3]);
            // Restarts the box at the first end, so that the centre set above doesn't widen it.
            low = high = inProgramFrame(ends[0]);
            low.set(low.x(), low.y(), 0.0);
            high = low;
            for (const PosVec& end : ends)
                widen(low, high, inProgramFrame(end));
        }
        break;
    case featureType::kCircle:
        if (auto* circle = dynamic_cast<MathCircle*>(&*result)) {
            double radius = 0.0;
            circle->getRadius(radius);
            grow(low, high, radius);
        }
        break;
    case featureType::kDistance:
    case featureType::kLine:
    case featureType::kSlot:
    case featureType::kRectangle: {
        PosVec start, end;
        // With both ends known the box restarts at the start point. With one missing, lineBox
        // widens the box around the centre by the end that exists.
        if (result->getStart(start) && result->getEnd(end)) {
            start = inProgramFrame(start);
            low.set(start.x(), start.y(), 0.0);
            high = low;
            widen(low, high, inProgramFrame(end));
        } else {
            lineBox(*result, low, high);
        }
        // Stays 0 for a distance or a line. A slot adds its radius and a rectangle its half width,
        // on all four sides.
        double by = 0.0;
        if (auto* slot = dynamic_cast<MathSlot*>(&*result))
            slot->getRadius(by);
        else if (auto* rectangle = dynamic_cast<MathRectangle*>(&*result))
            rectangle->getHalfWidth(by);
        grow(low, high, by);
        break;
    }
    case 10:
        if (auto* arc = dynamic_cast<MathArc*>(&*result))
            arcBox(*arc, centre, low, high);
        break;
    default:
        break;
    }
    // A line from (0, 0) to (10, 0) with margin 2 gives low (-2, -2) and high (12, 2): (11, 1) is
    // inside, (12, 0) on the edge is not. With margin 0 that line's box has no height and holds no
    // position.
    grow(low, high, margin);
    return low.x() < position.x() && position.x() < high.x() && low.y() < position.y() && position.y() < high.y();
}

bool isInsideProgramFeatureBox(const PosVec& position, double margin, PosVec& low, PosVec& high)
{
    return isInsideFeatureBox(gMeasurement.stepFeature(), position, margin, low, high);
}

// The pointer is tested on each call because the pane's destructor clears it, while the callback
// may still be registered.
void liveViewIdleCallback(void*)
{
    if (gFLCenterWindow != nullptr)
        gFLCenterWindow->refreshLiveView();
}
