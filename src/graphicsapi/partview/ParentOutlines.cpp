/*
 * Turns parent results into queued outline shapes. drawParents walks the parent names, finds and
 * clones each result and picks the routine by the clone's type code; a parent that fails one of
 * these steps is skipped and the rest still follow. A routine that needs class-specific data
 * narrows the result with dynamic_cast, works out its end, corner or arc points in the frame it is
 * given and hands them to the addView calls.
 */
#include "graphicsapi/partview/ParentOutlines.h"

#include "containers/ForwardIterator.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/MathSphere.h"
#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewShapes.h"
#include "graphicsapi/partview/ViewVectors.h"
#include "posvec/Projection.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Two sides joined by the ends: the sides of a slot or rectangle, offset by width across the
// centre line in the result's plane. False when start and end coincide.
bool sideOffset(const PosVec& start, const PosVec& end, const UnitVec& normal, double width, Vec3& out)
{
    Vec3 d = diffVec(end, start);
    // Without a direction there is no side to offset to. The test is for exact equality, and out
    // is left unset, so callers must stop on false.
    if (d.x() == 0.0 && d.y() == 0.0 && d.z() == 0.0)
        return false;
    // The cross product lies across the centre line and in the plane of the normal. It is brought
    // to unit length again before scaling, because it comes out short when the line and the normal
    // are not at right angles. A line along x with normal z and width 2 gives an offset of 2 along
    // the y axis.
    out = scaledVec(unitOrAsIs(crossVec(unitOrAsIs(d), normal)), width);
    return true;
}

}  // namespace

void outlineAngle(const MathFeat& parent, Draw& drawer)
{
    const MathAngle* angle = dynamic_cast<const MathAngle*>(&parent);
    if (angle == nullptr)
        return;
    PosVec firstStart, firstEnd, lastStart, lastEnd;
    angle->getLineSegments(firstStart, firstEnd, lastStart, lastEnd);
    addViewLine(firstStart, firstEnd, kViewMidGrey, drawer);
    addViewLine(lastStart, lastEnd, kViewMidGrey, drawer);

    PosVec centre, start, end;
    angle->getCenter(centre);
    angle->getStart(start);
    angle->getEnd(end);
    double radius = projectedDistance(Projection::kXY, centre, start);
    Vec3 toStart = diffVec(start, centre);
    Vec3 toEnd = diffVec(end, centre);
    // Start and end lie equally far from the centre on an arc, so their sum points halfway between
    // them. With centre (0, 0, 0), start (1, 0, 0) and end (0, 1, 0), middle becomes about (0.707,
    // 0.707, 0).
    Vec3 bisector = unitOrAsIs(sumVec(toStart, toEnd));
    int32_t type = angle->getAngleType();
    // For these types the arc goes the other way round: middle moves to the opposite side of the
    // centre, in the same example to (-0.707, -0.707, 0), and the quarter turn becomes three
    // quarters.
    if (type == 2 || type == 3)
        bisector = -bisector;
    Vec3 middle = sumVec(centre, scaledVec(bisector, radius));

    // Parallel sides get a straight line from start to end in place of the arc, and no dashed
    // extension.
    if (angle->isParallel()) {
        addViewLine(start, end, kViewBlue, drawer);
        return;
    }
    addViewArcThrough(centre, start, middle, end, radius, kViewBlue, drawer);
    // The dashed line passes the arc by a tenth of the radius: with radius 20 it ends 22 from the
    // centre.
    if (type == 1 || type == 2)
        addDashedViewLine(centre, sumVec(centre, scaledVec(unitOrAsIs(toEnd), 1.1 * radius)), kViewBlue, drawer);
}

void outlineCircle(const MathFeat& parent, Draw& drawer)
{
    const MathCircle* circle = dynamic_cast<const MathCircle*>(&parent);
    if (circle == nullptr)
        return;
    double radius;
    circle->getRadius(radius);
    addViewCircle(circle->getProjectionVec(), circle->getCenterPos(), radius, kViewBlack, drawer);
}

void outlineCone(const MathFeat& parent, Draw& drawer)
{
    const MathCone* cone = dynamic_cast<const MathCone*>(&parent);
    if (cone == nullptr)
        return;
    double taper;
    cone->getTaper(taper);
    addViewCone(cone->getApex(), cone->getStartPos(), cone->getEndPos(), taper, drawer, kViewBlack);
}

void outlineCylinder(const MathFeat& parent, Draw& drawer)
{
    const MathCylinder* cylinder = dynamic_cast<const MathCylinder*>(&parent);
    if (cylinder == nullptr)
        return;
    double radius;
    cylinder->getRadius(radius);
    addViewCylinder(cylinder->getStartPos(), cylinder->getEndPos(), radius, drawer, kViewBlack);
}

void outlineDistance(const MathFeat& parent, Draw& drawer)
{
    // Start and end are asked of MathFeat itself, so no cast is needed here, nor in outlineLine.
    PosVec start, end;
    parent.getStart(start);
    parent.getEnd(end);
    addViewDistance(start, end, drawer, kViewBlack);
}

void outlineLine(const MathFeat& parent, Draw& drawer)
{
    PosVec start, end;
    parent.getStart(start);
    parent.getEnd(end);
    addViewLine(start, end, kViewBlack, drawer);
}

void outlinePlane(const MathFeat& parent, Draw& drawer)
{
    const MathPlane* plane = dynamic_cast<const MathPlane*>(&parent);
    if (plane == nullptr)
        return;
    addViewQuad(plane->m_ll, plane->m_lr, plane->m_ur, plane->m_ul, drawer, kViewBlack);
}

void outlinePoint(const MathFeat& parent, Draw& drawer)
{
    PosVec position;
    parent.getCenter(position);
    // Not padded: the parent point widens the bounds by its own position alone.
    addViewPoint(position, kViewBlack, drawer, false);
}

void outlineSlot(const MathFeat& parent, Draw& drawer)
{
    const MathSlot* slot = dynamic_cast<const MathSlot*>(&parent);
    if (slot == nullptr)
        return;
    const PosVec& start = slot->getStartPos();
    const PosVec& end = slot->getEndPos();
    double r;
    slot->getRadius(r);
    UnitVec normal;
    slot->getProjectionVec(normal);
    Vec3 h;
    if (!sideOffset(start, end, normal, r, h))
        return;
    // k runs along the centre line and pushes each cap's middle point outwards. With start (0, 0,
    // 0), end (10, 0, 0) and radius 2, the sides lie at y = -2 and y = 2 and the caps pass through
    // x = -2 and x = 12.
    Vec3 k = scaledVec(unitOrAsIs(diffVec(end, start)), r);
    addViewLine(diffVec(start, h), diffVec(end, h), kViewBlack, drawer);
    addViewLine(sumVec(start, h), sumVec(end, h), kViewBlack, drawer);
    addViewArcThrough(start, diffVec(start, h), diffVec(start, k), sumVec(start, h), r, kViewBlack, drawer);
    addViewArcThrough(end, diffVec(end, h), sumVec(end, k), sumVec(end, h), r, kViewBlack, drawer);
}

void outlineSphere(const MathFeat& parent, Draw& drawer)
{
    const MathSphere* sphere = dynamic_cast<const MathSphere*>(&parent);
    if (sphere == nullptr)
        return;
    double radius;
    sphere->getRadius(radius);
    addViewSphere(sphere->getCenterPos(), radius, drawer, kViewBlack);
}

void outlineArc(const MathFeat& parent, Draw& drawer)
{
    const MathArc* arc = dynamic_cast<const MathArc*>(&parent);
    if (arc == nullptr)
        return;
    const PosVec& c = arc->getCenterPos();
    const PosVec& start = arc->getStartPos();
    const PosVec& end = arc->getEndPos();
    double r;
    arc->getRadius(r);
    double a1 = std::atan2(start.y() - c.y(), start.x() - c.x());
    double a2 = std::atan2(end.y() - c.y(), end.x() - c.x());
    if (a1 < 0.0)
        a1 += kTwoPi;
    if (a2 < 0.0)
        a2 += kTwoPi;
    // The end angle must not be below the start angle, or the mean would fall on the wrong half of
    // the circle. A start at 270 degrees and an end at 90 become 270 and 450, so the middle lies
    // at 360, on the positive x axis.
    if (a2 < a1)
        a2 += kTwoPi;
    double mid = (a1 + a2) / 2.0;
    PosVec middle(c.x() + r * std::cos(mid), c.y() + r * std::sin(mid), c.z());
    addViewArcThrough(c, start, middle, end, r, kViewBlue, drawer);
}

void outlineRectangle(const MathFeat& parent, Draw& drawer)
{
    const MathRectangle* rectangle = dynamic_cast<const MathRectangle*>(&parent);
    if (rectangle == nullptr)
        return;
    const PosVec& start = rectangle->getStartPos();
    const PosVec& end = rectangle->getEndPos();
    double w;
    rectangle->getHalfWidth(w);
    UnitVec normal;
    rectangle->getProjectionVec(normal);
    Vec3 h;
    if (!sideOffset(start, end, normal, w, h))
        return;
    addViewLine(diffVec(start, h), diffVec(end, h), kViewBlack, drawer);
    addViewLine(sumVec(start, h), sumVec(end, h), kViewBlack, drawer);
    // h reaches half the width to either side, so these two lines close the ends at full width: a
    // half width of 3 gives ends 6 long.
    addViewLine(diffVec(start, h), sumVec(start, h), kViewBlack, drawer);
    addViewLine(diffVec(end, h), sumVec(end, h), kViewBlack, drawer);
}

int32_t drawParents(const MathFeat& feature, ParentResultFinder find, ParentOutlineFinder outlineOf, Draw& drawer)
{
    CountPtr<ParentNameList> names = feature.getParentNames();
    if (!names.isValid())
        return 0;
    int32_t drawn = 0;
    ForwardIterator<ParentNameList, CountPtr<String>, ParentNameList::Node> it(*names);
    CountPtr<String> name;
    for (it.first(); it.get(name); it.next()) {
        CountPtr<MathFeat> parent;
        // The name is checked before it is dereferenced, and a find that succeeds with an empty
        // holder counts as not found.
        if (!name.isValid() || !find(*name, parent) || !parent.isValid())
            continue;
        CountPtr<MathFeat> clone;
        // Converting a clone leaves the parent's own result in its frame.
        parent->cloneInFrame(clone, feature.getDisplayFrame());
        ParentOutline outline = clone.isValid() ? outlineOf(clone->getType()) : nullptr;
        if (outline == nullptr)
            continue;
        outline(*clone, drawer);
        ++drawn;
    }
    return drawn;
}
