/*
 * Queues view stamps for probed points: plain, with two of them highlighted, or as magnified
 * deviation lines against a result's geometry. The base class walks the points and then the saved
 * points through rewind and next calls, which the derived class answers from a bound list, so
 * binding comes before a walk. For deviations the result is reduced to a Reference, and each point
 * is compensated for the tip radius, paired with a nominal position and stretched away from it.
 * That drawing walks the points twice, because the magnification must be known before the first
 * line is queued.
 */
#include "graphicsapi/partview/FStamp.h"

#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSphere.h"
#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewVectors.h"
#include "misc/DisplaySettings.h"

#include <cmath>

namespace {

// Each end takes two of the four values. Callers that want a mere point pass the same position
// twice, which gives a stamp of zero length.
void queueStamp(const Data3& from, const Data3& to, uint16_t color, Draw& drawer)
{
    double data[4];
    projectToView(from, drawer, data, true);
    projectToView(to, drawer, data + 2, true);
    queueViewPrimitive(kViewStamp, color, data, 4);
}

// How the reference geometry of a result measures a point.
enum class Shape { kRound, kPoint, kCone, kCylinder, kLine, kPlane, kPlain };

// The geometry of a result reduced to a centre or axis point c, a direction e, a radius and a
// taper. size is the length the magnification is scaled against; it stays 0 for shapes that do not
// set it, such as kPoint.
struct Reference {
    Shape shape = Shape::kPlain;
    bool planar = false;  // circle and arc: points are moved into the plane in a 3D view
    int32_t projection = 0;
    Vec3 c;
    Vec3 e{0.0, 0.0, 1.0};
    double r = 0.0;
    double taper = 0.0;
    double size = 0.0;
};

// False for the types that have no deviation plot.
bool readReference(const MathFeat& result, Reference& ref)
{
    ref.projection = result.getProjectionCode();
    // Kept apart from ref because the fallbacks below reset the whole struct and must put the
    // projection back.
    int32_t h = ref.projection;
    PosVec start, end;
    switch (result.getType()) {
    case featureType::kCircle:
    case featureType::kArc:
    case featureType::kSphere: {
        ref.shape = Shape::kRound;
        ref.r = result.GetDisplayedRadius();
        if (const MathCircle* circle = dynamic_cast<const MathCircle*>(&result)) {
            ref.c = Vec3(circle->getCenterPos());
            ref.e = Vec3(circle->getProjectionVec());
            ref.planar = true;
        } else if (const MathArc* arc = dynamic_cast<const MathArc*>(&result)) {
            ref.c = Vec3(arc->getCenterPos());
            ref.e = Vec3(arc->getProjectionVec());
            ref.planar = true;
        } else if (const MathSphere* sphere = dynamic_cast<const MathSphere*>(&result)) {
            ref.c = Vec3(sphere->getCenterPos());
        } else {
            // Shape and radius are already set here, so they are cleared to leave a kPlain
            // reference. Returning true still lets the points be drawn, only without a deviation.
            ref = Reference{};
            ref.projection = h;
            return true;
        }
        ref.size = 2.0 * ref.r;
        return true;
    }
    case 7: {
        PosVec position;
        ref.shape = Shape::kPoint;
        result.getCenter(position);
        ref.c = Vec3(position);
        return true;
    }
    case 2: {
        const MathCone* cone = dynamic_cast<const MathCone*>(&result);
        if (cone == nullptr)
            return true;
        // The apex serves as the axis point c, so distances along the axis, as deviationOf needs
        // them, are counted from the apex.
        ref.shape = Shape::kCone;
        ref.c = Vec3(cone->getApex());
        ref.e = unitOrAsIs(diffVec(cone->getEndPos(), cone->getStartPos()));
        cone->getTaper(ref.taper);
        ref.size = std::fmax(projectedDistance(h, cone->getStartPos(), cone->getEndPos()),
                             2.0 * std::sin(ref.taper) * diffVec(cone->getApex(), cone->getEndPos()).length());
        return true;
    }
    case 3:
    case 5: {
        result.getStart(start);
        result.getEnd(end);
        ref.c.midpoint(start, end);
        ref.e = unitOrAsIs(diffVec(end, start));
        ref.size = projectedDistance(h, start, end);
        if (result.getType() == 5) {
            ref.shape = Shape::kLine;
            return true;
        }
        const MathCylinder* cylinder = dynamic_cast<const MathCylinder*>(&result);
        if (cylinder == nullptr) {
            // The midpoint, axis and size were filled in before the cast was tried, so a failed
            // cast has to wipe them.
            ref = Reference{};
            ref.projection = h;
            return true;
        }
        ref.shape = Shape::kCylinder;
        cylinder->getRadius(ref.r);
        // The larger of length and diameter counts: a cylinder 4 long with radius 10 gets size 20,
        // so a short, wide one is not scaled by its small length.
        ref.size = std::fmax(ref.size, 2.0 * ref.r);
        return true;
    }
    case 6: {
        const MathPlane* plane = dynamic_cast<const MathPlane*>(&result);
        if (plane == nullptr)
            return true;
        ref.shape = Shape::kPlane;
        ref.c = Vec3(plane->getCenterPos());
        ref.e = Vec3(plane->getNormal());
        ref.size = diffVec(plane->m_ur, plane->m_ll).length();
        return true;
    }
    case 12:
    case 15:
        return true;
    default:
        return false;
    }
}

// One probed point as the plot sees it: moved into the projection (or the circle's plane) and
// from the tip centre out to the surface along the surface normal.
class Compensator {
public:
    // Holds a reference to ref, not a copy, so the Reference must outlive the compensator.
    explicit Compensator(const Reference& ref) : mRef(ref) {}

    void compensate(const Data3& position, const Data3& direction, double tipRadius, Vec3& n, Vec3& o)
    {
        const Reference& ref = mRef;
        int32_t h = ref.projection;
        n = Vec3(position);
        // Projections 1 to 3 replace the coordinate h - 1 by that of the reference. With h = 3 and
        // c at z = 5, a point at z = 4.98 moves to z = 5. A planar shape without projection gets
        // the same shift along e instead, which lands in the plane only if e has unit length. This
        // precedes the normal, which is measured from the moved point.
        if (h >= 1 && h <= 3)
            n.setComponent(h - 1, ref.c.getComponent(h - 1));
        else if (h == 0 && ref.planar)
            n += scaledVec(ref.e, ref.c.dot(ref.e) - n.dot(ref.e));
        o = flattenToProjection(direction, h);
        // Without a tip radius the point stays where it is, o remains the flattened probing
        // direction and mNormal is left as it was.
        if (!(tipRadius > 0.0))
            return;

        Vec3 foot;
        switch (ref.shape) {
        case Shape::kCone: {
            projectPointOnLine(ref.e, ref.c, n, foot);
            // The foot on the axis is shifted along e by the radial distance times tan(taper). The
            // line from there to the point is then perpendicular to the flank instead of to the
            // axis, for a cone that widens along e.
            foot += scaledVec(ref.e, std::tan(ref.taper) * diffVec(n, foot).length());
            mNormal = unitOrAsIs(diffVec(n, foot));
            break;
        }
        case Shape::kCylinder:
        case Shape::kLine:
            projectPointOnLine(ref.e, ref.c, n, foot);
            mNormal = flattenToProjection(unitOrAsIs(diffVec(n, foot)), h);
            break;
        case Shape::kPlane:
            projectPointOnPlane(ref.e, ref.c, n, foot);
            mNormal = unitOrAsIs(diffVec(n, foot));
            break;
        case Shape::kRound:
        case Shape::kPoint:
            mNormal = flattenToProjection(unitOrAsIs(diffVec(n, ref.c)), h);
            if (ref.shape == Shape::kPoint)
                mNormal.snapToAxis();
            break;
        case Shape::kPlain:
            break;
        }
        // The geometry gives the normal only up to its sign. The probing direction decides it, so
        // that the tip radius is added on the side being probed, for inner and outer surfaces
        // alike.
        if (mNormal.dot(o) < 0.0)
            mNormal = -mNormal;
        o = mNormal;
        n += scaledVec(mNormal, tipRadius);
    }

private:
    const Reference& mRef;
    // Kept from point to point: a result without geometry has no normal of its own.
    Vec3 mNormal{0.0, 0.0, 1.0};
};

// Signed for round shapes, cylinders and cones, where a negative value means the point lies inside
// the nominal surface; for points, lines and planes it is a plain distance. Expects n already
// compensated.
double deviationOf(const Reference& ref, const Vec3& n)
{
    int32_t h = ref.projection;
    Vec3 foot;
    switch (ref.shape) {
    case Shape::kRound:
    case Shape::kPoint:
        // A point reference keeps r at 0, so its deviation is the full distance from the centre.
        return projectedDistance(h, ref.c, n) - ref.r;
    case Shape::kCylinder:
        return pointLineDistance(h, ref.e, ref.c, n) - ref.r;
    case Shape::kLine:
        return pointLineDistance(h, ref.e, ref.c, n);
    case Shape::kPlane:
        projectPointOnPlane(ref.e, ref.c, n, foot);
        return projectedDistance(h, foot, n);
    case Shape::kCone:
        projectPointOnLine(ref.e, ref.c, n, foot);
        // The radial distance minus the nominal radius at that height, turned by the cosine into a
        // distance perpendicular to the flank. With a taper of 45 degrees, 12 from the axis and 10
        // from the apex, that is (12 - 10) * 0.707 = 1.41.
        return (projectedDistance(h, n, foot) - std::tan(ref.taper) * projectedDistance(h, ref.c, foot)) *
               std::cos(ref.taper);
    case Shape::kPlain:
        break;
    }
    return 0.0;
}

// The point of the reference geometry that the deviation line of a point starts from.
Vec3 nominalOf(const Reference& ref, const Vec3& n, const Vec3& o, bool saved)
{
    int32_t h = ref.projection;
    Vec3 foot;
    switch (ref.shape) {
    case Shape::kRound: {
        double deviation = projectedDistance(h, ref.c, n) - ref.r;
        if (saved)
            return sumVec(n, scaledVec(o, deviation));
        // Moves the point along its radius onto the nominal one. At distance 9.8 with r = 10 the
        // deviation is -0.2, and subtracting it moves the point outward by 0.2.
        return diffVec(n, scaledVec(unitOrAsIs(diffVec(n, ref.c)), deviation));
    }
    case Shape::kCylinder:
        projectPointOnLine(ref.e, ref.c, n, foot);
        // The step towards the axis is the distance minus r: 0.3 inward at 10.3 with r = 10, and
        // outward when the difference is negative.
        return sumVec(n, scaledVec(unitOrAsIs(diffVec(foot, n)), projectedDistance(h, n, foot) - ref.r));
    case Shape::kLine:
        projectPointOnLine(ref.e, ref.c, n, foot);
        return foot;
    case Shape::kPlane:
        projectPointOnPlane(ref.e, ref.c, n, foot);
        return foot;
    case Shape::kPoint:
        return ref.c;
    case Shape::kCone:
    case Shape::kPlain:
        break;
    }
    // The nominal position is the point itself, so the line drawn for it has no length.
    return n;
}

}  // namespace

void FStamp::drawPoints(Draw& drawer, bool skipFirstThree)
{
    Data3 position, direction;
    double radius;
    rewindPoints();
    for (int32_t i = 0; nextPoint(position, direction, radius); ++i) {
        // The first three points are still fetched by the loop condition and merely not drawn. The
        // saved points below are never skipped.
        if (skipFirstThree && i < 3)
            continue;
        queueStamp(position, position, kViewDarkGrey, drawer);
    }
    rewindSavedPoints();
    while (nextSavedPoint(position, direction, radius))
        queueStamp(position, position, kViewLightYellow, drawer);
}

void FStamp::drawPointsMarked(Draw& drawer, int32_t a, int32_t b, bool skipFirstThree)
{
    Data3 position, direction;
    double radius;
    const int32_t skip = skipFirstThree ? 3 : 0;
    // The marks count from the first point of the list, skipped ones included. With a = 5 and
    // three skipped, a becomes 2, and the loop that starts at -3 reaches 2 at the same sixth
    // point. A mark on a skipped point turns negative and highlights nothing.
    a -= skip;
    b -= skip;
    rewindPoints();
    for (int32_t i = -skip; nextPoint(position, direction, radius); ++i) {
        if (i >= 0)
            queueStamp(position, position, (i == a || i == b) ? kViewRed : kViewDarkGrey, drawer);
    }
    rewindSavedPoints();
    while (nextSavedPoint(position, direction, radius))
        queueStamp(position, position, kViewLightYellow, drawer);
}

void FStamp::drawDeviations(const MathFeat& result, Draw& drawer, int32_t a, int32_t b, bool skipFirstThree)
{
    Reference ref;
    // A type without a deviation plot draws nothing at all, not even its points.
    if (!readReference(result, ref))
        return;
    int32_t skip = skipFirstThree ? 3 : 0;
    a -= skip;
    b -= skip;
    int32_t h = ref.projection;
    // Until the display settings exist nothing is worth magnifying.
    const double resolution = gDisplaySettings.isValid() ? gDisplaySettings->getLinearDisplayRes() : 0.0;
    Data3 position, direction;
    double radius;
    Vec3 n, o;

    // First walk: the larger deviation of the two marked points sets the magnification.
    double largest = 0.0;
    {
        Compensator compensator(ref);
        rewindPoints();
        for (int32_t i = -skip; nextPoint(position, direction, radius); ++i) {
            if (i < 0)
                continue;
            compensator.compensate(position, direction, radius, n, o);
            if (i == a || i == b)
                largest = std::fmax(largest, std::fabs(deviationOf(ref, n)));
        }
    }
    double magnification = 1.0;
    // Scales the largest marked deviation to a tenth of the size: with size 50 and largest 0.02
    // the factor is 250, and 0.02 is drawn 5 long. A point reference is left out because its size
    // of 0 would make the factor 0. With a resolution of 0, a largest of 0 fails the test too, so
    // it is never divided by.
    if (ref.shape != Shape::kPoint && resolution < largest)
        magnification = ref.size / 10.0 / largest;

    // A fresh compensator starts from the same normal as the one in the first walk, so the kept
    // normal does not carry over and the points are compensated as they were there.
    Compensator compensator(ref);
    // Reads position, direction and radius by reference, so it is called only right after a
    // successful fetch.
    auto drawOne = [&](bool saved, uint16_t color) {
        compensator.compensate(position, direction, radius, n, o);
        Vec3 nominal = nominalOf(ref, n, o, saved);
        double g = projectedDistance(h, n, nominal);
        // Deviations within the display resolution keep their true length. Larger ones are
        // stretched from the nominal position in their own direction: 0.01 at a factor of 250 ends
        // 2.5 away.
        if (resolution < g)
            n = sumVec(nominal, scaledVec(unitOrAsIs(diffVec(n, nominal)), g * magnification));
        queueStamp(nominal, n, color, drawer);
    };
    rewindPoints();
    for (int32_t i = -skip; nextPoint(position, direction, radius); ++i) {
        if (i >= 0)
            drawOne(false, (i == a || i == b) ? kViewRed : kViewDarkGrey);
    }
    rewindSavedPoints();
    while (nextSavedPoint(position, direction, radius))
        drawOne(true, kViewLightYellow);
}

// Both iterators must belong to the list held in mPoints, so they are attached together whenever
// it changes. An invalid list leaves them as they were, and the validity checks in the rewind and
// next methods keep them from being used.
void FStampTix::bind(const CountPtr<ProbedPointList>& points)
{
    mPoints = points;
    if (mPoints.isValid()) {
        mPoints->bindIterator(mIterator);
        mPoints->bindSavedIterator(mSavedIterator);
    }
}

void FStampTix::drawPointsWithResult(const CountPtr<MathFeat>& result, const CountPtr<ProbedPointList>& points,
                                     Draw& drawer, int32_t a, int32_t b, bool skipFirstThree)
{
    bind(points);
    // Without a result nothing is drawn, though the new list stays bound.
    if (result.isValid())
        drawDeviations(*result, drawer, a, b, skipFirstThree);
}

void FStampTix::drawPoints(const CountPtr<ProbedPointList>& points, Draw& drawer, bool skipFirstThree)
{
    bind(points);
    // The qualified call picks the walk of the base class, which fetches its points through the
    // methods below.
    FStamp::drawPoints(drawer, skipFirstThree);
}

void FStampTix::drawPointsWithExtremes(const CountPtr<ProbedPointList>& points, Draw& drawer, int32_t a, int32_t b,
                                       bool skipFirstThree)
{
    bind(points);
    drawPointsMarked(drawer, a, b, skipFirstThree);
}

void FStampTix::rewindPoints()
{
    if (mPoints.isValid())
        mIterator.first();
}

void FStampTix::rewindSavedPoints()
{
    if (mPoints.isValid())
        mSavedIterator.first();
}

// Shared by both sequences. The outputs are written only when a point was fetched, so at the end
// they keep the last point's values.
bool FStampTix::take(ProbedPtIterator& iterator, Data3& position, Data3& direction, double& tipRadius)
{
    ProbedPt point;
    if (!iterator.getNext(point))
        return false;
    position = point.getPosition();
    direction = point.getDirection();
    tipRadius = point.getRadius();
    return true;
}

bool FStampTix::nextPoint(Data3& position, Data3& direction, double& tipRadius)
{
    return mPoints.isValid() && take(mIterator, position, direction, tipRadius);
}

bool FStampTix::nextSavedPoint(Data3& position, Data3& direction, double& tipRadius)
{
    return mPoints.isValid() && take(mSavedIterator, position, direction, tipRadius);
}
