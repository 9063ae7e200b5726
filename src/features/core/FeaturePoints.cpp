/*
 * Reads a feature's probed points, one local ProbedPt at a time, and appends the changed points to
 * a list the caller supplies, which is not emptied first. The fitted result drives the work: it
 * converts points between frames and gives the circle, arc or lines they are moved onto. The
 * replay's next target goes through the current frame into the program frame. Two small setters at
 * the end change the feature itself, through the list pointer it hands out.
 */
#include "features/core/FeaturePoints.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/FeatureNeighbours.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "programs/core/ProgramManager.h"

#include <cmath>

namespace {

// The direction in the XY plane a quarter turn to the left of u.
UnitVec quarterTurn(const UnitVec& u)
{
    // rotate works in place, so a copy is turned and u keeps its value; (1, 0, 0) becomes (0, 1,
    // 0).
    UnitVec turned(u);
    turned.rotate(Projection::kXY, M_PI / 2.0);
    return turned;
}

// The midpoint and unit direction of a segment; false for a segment of no length.
bool lineThrough(const PosVec& start, const PosVec& end, PosVec& mid, UnitVec& direction)
{
    // The test comes before mid is written: a segment of no length leaves mid as it was, and the
    // caller must heed the false.
    if (!unitOf(Vec3(end) - Vec3(start), direction))
        return false;
    mid.midpoint(start, end);
    return true;
}

}  // namespace

namespace featurePoints {

// Without a result there is no frame to convert from, so the points are still appended, with their
// stored coordinates.
void copyPointsToFrame(Feature& feature, ProbedPointList& out, const CountPtr<RefFrame>& target)
{
    const CountPtr<ProbedPointList>& points = feature.getProbedPoints();
    if (!points.isValid())
        return;
    const CountPtr<MathFeat> result = feature.getMathFeat();
    ProbedPointList copy(*points);
    auto convert = [&](ProbedPt& point) {
        if (result.isValid())
            result->convertPointToFrame(point, target);
    };
    ProbedPtIterator walk;
    ProbedPt point;
    copy.bindIterator(walk);
    for (walk.first(); walk.getNext(point);) {
        convert(point);
        out.addPoint(point);
    }
    // The same iterator is bound again, now to the saved points, so that they land among the saved
    // points of out and do not mix with the measured ones.
    copy.bindSavedIterator(walk);
    for (walk.first(); walk.getNext(point);) {
        convert(point);
        out.addSavedPoint(point);
    }
}

bool getNextPointTarget(Feature& feature, Vec3& out)
{
    // The number of points entered serves as the zero-based index of the next one. On an angle's
    // second leg the first leg's points are skipped: with 4 in the first leg and 1 entered, index
    // 5 is next.
    int32_t k = gPointsEntered;
    if (featureNeighbours::gAngleSecondLeg)
        k += feature.getLegCount();
    const CountPtr<ProbedPointList>& points = feature.getProbedPoints();
    if (!points.isValid() || points->count() == 0)
        return false;
    const int32_t last = points->count() - 1;
    ProbedPt point;
    // The index is held inside the list: with 5 points an index of 7 gives the last one, 4, so a
    // replay that runs past the end keeps getting the last point.
    if (!points->getAt(k < 0 ? 0 : k > last ? last : k, point))
        return false;
    // The order matters: the result first brings the point into the current frame, and the program
    // manager then takes that position on into the program frame.
    const CountPtr<MathFeat> result = feature.getMathFeat();
    if (result.isValid())
        result->convertPointToCurrentFrame(point);
    PosVec position = point.getPosition();
    gProgramManager.toProgramFrame(position);
    out = Vec3(position);
    return true;
}

// Types other than circle, arc, line and angle are accepted too: their points are appended with
// position and direction unchanged, and the answer is still true.
bool projectPointsOntoResult(Feature& feature, ProbedPointList& out)
{
    using namespace featureType;
    const CountPtr<ProbedPointList>& points = feature.getProbedPoints();
    const CountPtr<MathFeat> result = feature.getMathFeat();
    if (!points.isValid() || !result.isValid())
        return false;
    const int32_t type = result->getType();
    PosVec center;
    double radius = 0.0;
    PosVec lineMid[2];
    UnitVec lineDir[2];
    // A line that stays false here, such as a segment of no length, leaves its points where they
    // were probed.
    bool lineOk[2] = {false, false};
    int32_t firstLeg = 0;  // which of the two lines holds the first leg's points
    if (type == kCircle || type == kArc) {
        result->getCenter(center);
        if (const MathCircle* circle = dynamic_cast<const MathCircle*>(&*result))
            circle->getRadius(radius);
        else if (const MathArc* arc = dynamic_cast<const MathArc*>(&*result))
            arc->getRadius(radius);
    } else if (type == kLine) {
        PosVec start, end;
        lineOk[0] = result->getStart(start) && result->getEnd(end) && lineThrough(start, end, lineMid[0], lineDir[0]);
    } else if (type == kAngle) {
        if (const MathAngle* angle = dynamic_cast<const MathAngle*>(&*result)) {
            PosVec fs, fe, ls, le;
            angle->getLineSegments(fs, fe, ls, le);
            lineOk[0] = lineThrough(fs, fe, lineMid[0], lineDir[0]);
            lineOk[1] = lineThrough(ls, le, lineMid[1], lineDir[1]);
            const UnitVec& reference = angle->getFirstSegment();
            firstLeg = std::fabs(lineDir[1].dot(reference)) > std::fabs(lineDir[0].dot(reference)) ? 1 : 0;
        }
    }
    const int32_t legCount = feature.getLegCount();
    ProbedPtIterator walk;
    ProbedPt point;
    points->bindIterator(walk);
    int32_t number = 0;
    for (walk.first(); walk.getNext(point);) {
        // Counted from 1, so with a leg count of 4 the points 1 to 4 belong to the first leg and
        // point 5 begins the other.
        ++number;
        PosVec p = point.getPosition();
        UnitVec d = point.getDirection();
        int32_t line = -1;
        if (type == kLine)
            line = 0;
        else if (type == kAngle)
            line = number <= legCount ? firstLeg : 1 - firstLeg;
        if (type == kCircle || type == kArc) {
            UnitVec outward;
            // A point exactly at the center has no outward direction and stays as probed.
            // Otherwise, with the center at the origin and radius 5, a point at (6, 8) moves to
            // (3, 4) with direction (0.6, 0.8).
            if (unitOf(Vec3(p) - Vec3(center), outward)) {
                d = outward;
                pointAlong(center, outward, radius, p);
            }
        } else if (line >= 0 && lineOk[line]) {
            PosVec foot;
            projectPointOnLine(lineDir[line], lineMid[line], p, foot);
            p = foot;
            // This direction comes from the line alone, so every point moved onto the same line
            // gets the same one, whatever its probing direction was.
            d = quarterTurn(lineDir[line]);
        }
        point.setPosition(p);
        point.setDirection(d);
        out.addPoint(point);
    }
    return true;
}

// Both distances count from the point: at x = 10 probing towards +x, with before 2 and beyond 1,
// the move runs from x = 8 to x = 11.
void getApproachPoints(const ProbedPt& point, double before, double beyond, PosVec& approach, PosVec& end)
{
    const PosVec position = point.getPosition();
    const UnitVec direction = point.getDirection();
    pointAlong(position, direction, -before, approach);
    pointAlong(position, direction, beyond, end);
}

// The point goes into the list the feature points to; if that list is shared, its other holders
// see the point as well.
void addProbedPoint(Feature& feature, const ProbedPt& point) { feature.getProbedPoints()->addPoint(point); }

// getProbedPoints gives a reference to the feature's own pointer, so assigning to it swaps the
// list without copying points.
void setProbedPointList(Feature& feature, const CountPtr<ProbedPointList>& list) { feature.getProbedPoints() = list; }

}  // namespace featurePoints
