// The drawing of each feature class: its default view direction, its outline and how its points
// are stamped; the common steps are featureView::drawClassView.

#include "features/core/AngleFeature.h"
#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/DistanceFeature.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/LineFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SlotFeature.h"
#include "features/core/SphereFeature.h"
#include "features/view/FeatureView.h"
#include "features/view/FeatureViewClient.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewShapes.h"
#include "graphicsapi/partview/ViewVectors.h"
#include "programs/core/ProgramManager.h"

#include <cmath>

using featureView::drawClassView;
using featureView::Stamps;

namespace {

constexpr uint16_t kOutlineColor = 7936;
constexpr uint16_t kLegColor = 54172;

// The result when it is of the type, else null.
template <class Result>
const Result* resultOf(const CountPtr<MathFeat>& result, int32_t type)
{
    return result.isValid() && result->getType() == type ? static_cast<const Result*>(&*result) : nullptr;
}

void toProgramFrame(std::initializer_list<PosVec*> positions)
{
    for (PosVec* p : positions)
        gProgramManager.toProgramFrame(*p);
}

// Both ends of a result's line, in the program frame; false without them.
bool endsInProgramFrame(const MathFeat& result, PosVec& start, PosVec& end)
{
    if (!result.getStart(start) || !result.getEnd(end))
        return false;
    toProgramFrame({&start, &end});
    return true;
}

// Horizontal and square to a segment, so that it is seen from the side.
Vec3 sideView(const PosVec& start, const PosVec& end) { return Vec3(start.y() - end.y(), end.x() - start.x(), 0.0); }

// The side view of the result's ends; the fallback without them.
Vec3 sideViewOf(Feature& f, const Vec3& fallback)
{
    CountPtr<MathFeat> result = f.getMathFeat();
    PosVec start, end;
    return result.isValid() && endsInProgramFrame(*result, start, end) ? sideView(start, end) : fallback;
}

// ---- Angle ----

// The two legs, the arc of the angle about the apex, or for parallel legs the line from start to
// end; every position taken into the program frame first.
void outlineAngle(const MathFeat& result, Draw& drawer, bool)
{
    const MathAngle* angle = dynamic_cast<const MathAngle*>(&result);
    if (angle == nullptr)
        return;
    PosVec fs, fe, ls, le, start, end;
    angle->getLineSegments(fs, fe, ls, le);
    angle->getStart(start);
    angle->getEnd(end);
    PosVec centre = angle->getCenterPos();
    toProgramFrame({&fs, &fe, &ls, &le, &start, &end, &centre});
    addViewLine(fs, fe, kLegColor, drawer);
    addViewLine(ls, le, kLegColor, drawer);
    if (angle->isParallel()) {
        addViewLine(start, end, kOutlineColor, drawer);
        return;
    }
    const double radius = projectedDistance(0, centre, start);
    UnitVec toStart, toEnd, bisector;
    if (radius < 1e-9 || !unitOf(start - centre, toStart) || !unitOf(end - centre, toEnd))
        return;
    Vec3 sum(toStart);
    sum += toEnd;
    // Legs in line have no middle between them: the straight line stands for the arc.
    if (!unitOf(sum, bisector)) {
        addViewLine(start, end, kOutlineColor, drawer);
        return;
    }
    // A reflex angle's arc runs round the far side of the apex.
    const int32_t type = angle->getAngleType();
    if (type == 2 || type == 3)
        bisector = -bisector;
    PosVec middle;
    pointAlong(centre, bisector, radius, middle);
    addViewArcThrough(centre, start, middle, end, radius, kOutlineColor, drawer);
}

void drawAngle(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    drawClassView(f, dc, area, direction, live, Vec3(0.0, 0.0, 1.0), nullptr, INT32_MAX, outlineAngle);
}

// ---- Arc ----

// The angle of p about the centre in the plane's axes, in [0, 2 pi).
double arcAngle(const double p[3], const double centre[3], int32_t first, int32_t second)
{
    const double a = std::atan2(p[second] - centre[second], p[first] - centre[first]);
    return a < 0.0 ? a + 2.0 * M_PI : a;
}

void outlineArc(const MathFeat& result, Draw& drawer)
{
    const MathArc& arc = static_cast<const MathArc&>(result);
    PosVec centre = arc.getCenterPos(), start = arc.getStartPos(), end = arc.getEndPos();
    toProgramFrame({&centre, &start, &end});
    double radius = 0.0;
    arc.getRadius(radius);
    const Projection projection = arc.getProjection();
    const int32_t f = projection.firstAxisIndex(), s = projection.secondAxisIndex(), n = projection.normalAxisIndex();
    double c[3], p0[3], p1[3];
    centre.get(c[0], c[1], c[2]);
    start.get(p0[0], p0[1], p0[2]);
    end.get(p1[0], p1[1], p1[2]);
    // The arc runs from the start towards increasing angle; equal angles leave it a point.
    const double a0 = arcAngle(p0, c, f, s);
    double a1 = arcAngle(p1, c, f, s);
    if (a1 < a0)
        a1 += 2.0 * M_PI;
    const double m = (a0 + a1) / 2.0;
    double middle[3];
    middle[f] = c[f] + radius * std::cos(m);
    middle[s] = c[s] + radius * std::sin(m);
    middle[n] = c[n];
    addViewArcThrough(centre, start, PosVec(middle[0], middle[1], middle[2]), end, radius, kOutlineColor, drawer);
}

void drawArc(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    Vec3 normal(0.0, 0.0, 1.0);
    CountPtr<MathFeat> copy;
    if (featureClass::copyInViewFrame(f, live, copy) && copy->getType() == featureType::kArc)
        normal = Vec3(static_cast<const MathArc&>(*copy).getProjectionVec());
    drawClassView(f, dc, area, direction, live, normal, outlineArc);
}

// ---- Circle ----

void outlineCircle(const MathFeat& result, Draw& drawer, bool)
{
    const MathCircle& circle = static_cast<const MathCircle&>(result);
    PosVec centre = circle.getCenterPos();
    gProgramManager.toProgramFrame(centre);
    double radius = 0.0;
    circle.getRadius(radius);
    addViewCircle(circle.getProjectionVec(), centre, radius, kOutlineColor, drawer);
}

void drawCircle(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    Vec3 normal(0.0, 0.0, 1.0);
    if (const MathCircle* circle = resultOf<MathCircle>(f.getMathFeat(), featureType::kCircle))
        normal = Vec3(circle->getProjectionVec());
    // A circle in space starts with three points that only set its plane: they get no stamps.
    const CountPtr<ProbedPointList>& points = f.getProbedPoints();
    const bool skipFirst =
        f.values().getProjectionCode() == Projection::k3D && points.isValid() && points->count() >= 6;
    drawClassView(f, dc, area, direction, live, normal, nullptr, 0, outlineCircle, skipFirst);
}

// ---- Cone ----

void coneEnds(const MathCone& cone, PosVec& apex, PosVec& start, PosVec& end)
{
    apex = cone.getApex();
    start = cone.getStartPos();
    end = cone.getEndPos();
    toProgramFrame({&apex, &start, &end});
}

void outlineCone(const MathFeat& result, Draw& drawer)
{
    const MathCone& cone = static_cast<const MathCone&>(result);
    PosVec apex, start, end;
    coneEnds(cone, apex, start, end);
    double taper = 0.0;
    cone.getTaper(taper);
    addViewCone(apex, start, end, taper, drawer, kOutlineColor);
}

void drawCone(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    // Seen from the side: across the axis in XY (a vertical axis leaves the part view's default).
    Vec3 across(0.0, 0.0, 0.0);
    CountPtr<MathFeat> copy;
    if (featureClass::copyInViewFrame(f, live, copy)) {
        if (const MathCone* cone = resultOf<MathCone>(copy, featureType::kCone)) {
            PosVec apex, start, end;
            coneEnds(*cone, apex, start, end);
            across = sideView(start, end);
        }
    }
    drawClassView(f, dc, area, direction, live, across, outlineCone);
}

// ---- Cylinder ----

void cylinderEnds(const MathCylinder& cylinder, PosVec& start, PosVec& end)
{
    start = cylinder.getStartPos();
    end = cylinder.getEndPos();
    toProgramFrame({&start, &end});
}

void outlineCylinder(const MathFeat& result, Draw& drawer)
{
    const MathCylinder& cylinder = static_cast<const MathCylinder&>(result);
    PosVec start, end;
    cylinderEnds(cylinder, start, end);
    double radius = 0.0;
    cylinder.getRadius(radius);
    addViewCylinder(start, end, radius, drawer, kOutlineColor);
}

void drawCylinder(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    // Seen end on, along the axis.
    Vec3 along(0.0, 0.0, 1.0);
    CountPtr<MathFeat> copy;
    if (featureClass::copyInViewFrame(f, live, copy)) {
        if (const MathCylinder* cylinder = resultOf<MathCylinder>(copy, featureType::kCylinder)) {
            PosVec start, end;
            cylinderEnds(*cylinder, start, end);
            along = Vec3(end);
            along -= start;
        }
    }
    drawClassView(f, dc, area, direction, live, along, outlineCylinder);
}

// ---- Distance ----

constexpr double kHeadAngle = 20.0 * 3.14159265358979323846 / 180.0;

// The line and a head at the end of two strokes at 20 degrees either side, a tenth as long, in
// the plane the side view looks at.
void outlineArrow(const MathFeat& result, Draw& drawer, bool)
{
    PosVec start, end;
    if (!endsInProgramFrame(result, start, end))
        return;
    addViewLine(start, end, kOutlineColor, drawer);
    Data3 along(end);
    along -= start;
    const double length = along.length();
    if (!(length > 0.0))
        return;
    along *= 1.0 / length;
    Data3 view(sideView(start, end));
    if (view.length() < 1e-12)
        view = Data3(1.0, 0.0, 0.0);
    Data3 across;
    across.cross(along, view);
    if (across.length() < 1e-12)
        return;
    across.normalize();
    const double stroke = length / 10.0;
    for (double side : {1.0, -1.0}) {
        Data3 tip(end);
        Data3 back(along);
        back *= -stroke * std::cos(kHeadAngle);
        Data3 out(across);
        out *= side * stroke * std::sin(kHeadAngle);
        tip += back;
        tip += out;
        addViewLine(end, tip, kOutlineColor, drawer);
    }
}

void drawDistance(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    // Not fitted: the hits have no deviations to show.
    drawClassView(f, dc, area, direction, live, sideViewOf(f, Vec3(0.0, 0.0, 0.0)), nullptr, 0, outlineArrow, false,
                  Stamps::kUnmarked);
}

// ---- Line ----

void outlineLine(const MathFeat& result, Draw& drawer, bool)
{
    PosVec start, end;
    if (endsInProgramFrame(result, start, end))
        addViewLine(start, end, kOutlineColor, drawer);
}

void drawLine(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    // The default view looks along the line's normal in XY.
    drawClassView(f, dc, area, direction, live, sideViewOf(f, Vec3(0.0, 0.0, 1.0)), nullptr, 0, outlineLine);
}

// ---- Plane ----

void outlinePlane(const MathFeat& result, Draw& drawer)
{
    const MathPlane& plane = static_cast<const MathPlane&>(result);
    PosVec corners[4] = {plane.m_ll, plane.m_lr, plane.m_ur, plane.m_ul};
    toProgramFrame({&corners[0], &corners[1], &corners[2], &corners[3]});
    addViewQuad(corners[0], corners[1], corners[2], corners[3], drawer, kOutlineColor);
}

void drawPlane(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    Vec3 normal(0.0, 0.0, 1.0);
    CountPtr<MathFeat> copy;
    if (featureClass::copyInViewFrame(f, live, copy)) {
        if (const MathPlane* plane = resultOf<MathPlane>(copy, featureType::kPlane)) {
            const UnitVec& n = plane->getNormal();
            // A nearly level plane is seen from straight above.
            if (n.z() <= 0.999)
                normal = Vec3(n.x(), n.y(), n.z());
        }
    }
    drawClassView(f, dc, area, direction, live, normal, outlinePlane);
}

// ---- Point ----

void outlinePoint(const MathFeat& result, Draw& drawer, bool live)
{
    PosVec position = static_cast<const MathPoint&>(result).getPos();
    gProgramManager.toProgramFrame(position);
    addViewPoint(position, kOutlineColor, drawer, live);
}

void drawPoint(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    // A point of one hit is drawn without its stamp.
    drawClassView(f, dc, area, direction, live, Vec3(0.0, 0.0, 1.0), nullptr, 2, outlinePoint);
}

// ---- Slot and rectangle: a centre line with a half width ----

// The normal of the shape's coordinate plane; zero for "3D" and "**", which have none.
Vec3 shapePlaneNormal(int32_t code)
{
    const Projection projection(code);
    return Vec3(projection.isYZ() ? 1.0 : 0.0, projection.isZX() ? 1.0 : 0.0, projection.isXY() ? 1.0 : 0.0);
}

// Across the shape in its plane: the unit axis crossed with the plane normal; zero when the shape
// has no plane or its axis runs along the normal.
Vec3 acrossDirection(const Data3& start, const Data3& end, int32_t code, Vec3& axis)
{
    const Vec3 normal = shapePlaneNormal(code);
    Vec3 along = Vec3(end) - Vec3(start);
    Vec3 across;
    if (normal.isZero() || along.isZero())
        return across;
    axis = Vec3(UnitVec(along));
    across.cross(axis, normal);
    return across;
}

// The directions from an end's centre to its nine cap points, from +across over the back to
// -across, by halving (the normalised sum of two unit vectors halves their angle).
void capDirections(const double across[3], const double back[3], double out[9][3])
{
    copyVec3(across, out[0]);
    copyVec3(back, out[4]);
    copyVec3(across, out[8]);
    negateVec3(out[8]);
    for (int half : {2, 1}) {
        for (int i = half; i < 9; i += 2 * half) {
            addVec3(out[i - half], out[i + half], out[i]);
            normalizeVec3(out[i]);
        }
    }
}

// Only a shape in a coordinate plane whose ends are apart across that plane's normal can be
// drawn; the view of any other keeps its frame alone.
bool isDrawableShape(Feature& feature)
{
    CountPtr<MathFeat> result = feature.getMathFeat();
    PosVec start, end;
    if (!result.isValid() || !result->getStart(start) || !result->getEnd(end))
        return false;
    Vec3 axis;
    return !acrossDirection(start, end, result->getProjectionCode(), axis).isZero();
}

// The two sides (the one towards minus the across direction first when the ends are round), then
// the two ends segment by segment, start and end in turn.
void outlineCentreLineShape(const MathFeat& shape, double halfWidth, bool roundEnds, Draw& drawer)
{
    PosVec start, end;
    if (!endsInProgramFrame(shape, start, end))
        return;
    Vec3 axis;
    const Vec3 acrossVec = acrossDirection(start, end, shape.getProjectionCode(), axis);
    if (acrossVec.isZero())
        return;
    const Vec3 across{UnitVec(acrossVec)};
    // A slot shows its -across side first, a rectangle its +across side.
    const double first = roundEnds ? -halfWidth : halfWidth;
    Data3 from, to;
    for (double offset : {first, -first}) {
        pointAlong(start, across, offset, from);
        pointAlong(end, across, offset, to);
        addViewLine(from, to, kOutlineColor, drawer);
    }

    double m[3], u[3], back[3], startDirs[9][3], endDirs[9][3];
    across.get(m[0], m[1], m[2]);
    axis.get(u[0], u[1], u[2]);
    copyVec3(u, back);
    negateVec3(back);
    int32_t segments = 8;
    if (roundEnds) {
        capDirections(m, back, startDirs);
        capDirections(m, u, endDirs);
    } else {
        segments = 1;
        copyVec3(m, startDirs[0]);
        copyVec3(m, startDirs[1]);
        negateVec3(startDirs[1]);
        copyVec3(startDirs[0], endDirs[0]);
        copyVec3(startDirs[1], endDirs[1]);
    }
    double s[3], e[3], p[3], q[3];
    start.get(s[0], s[1], s[2]);
    end.get(e[0], e[1], e[2]);
    for (int32_t i = 0; i < segments; ++i) {
        addScaledVec3(s, halfWidth, startDirs[i], p);
        addScaledVec3(s, halfWidth, startDirs[i + 1], q);
        addViewLine(PosVec(p[0], p[1], p[2]), PosVec(q[0], q[1], q[2]), kOutlineColor, drawer);
        addScaledVec3(e, halfWidth, endDirs[i], p);
        addScaledVec3(e, halfWidth, endDirs[i + 1], q);
        addViewLine(PosVec(p[0], p[1], p[2]), PosVec(q[0], q[1], q[2]), kOutlineColor, drawer);
    }
}

void outlineRectangle(const MathFeat& result, Draw& drawer)
{
    double halfWidth = 0.0;
    static_cast<const MathRectangle&>(result).getHalfWidth(halfWidth);
    outlineCentreLineShape(result, halfWidth, false, drawer);
}

void outlineSlot(const MathFeat& result, Draw& drawer)
{
    double radius = 0.0;
    static_cast<const MathSlot&>(result).getRadius(radius);
    outlineCentreLineShape(result, radius, true, drawer);
}

void drawCentreLineShape(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live,
                         featureView::Outline outline, Stamps stamps)
{
    if (!isDrawableShape(f)) {
        featureViewClient().paintFrame(dc, area);
        return;
    }
    drawClassView(f, dc, area, direction, live, Vec3(0.0, 0.0, 1.0), outline, 0, nullptr, false, stamps);
}

void drawRectangle(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    drawCentreLineShape(f, dc, area, direction, live, outlineRectangle, Stamps::kUnmarked);
}

void drawSlot(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    drawCentreLineShape(f, dc, area, direction, live, outlineSlot, Stamps::kExtremes);
}

// ---- Sphere ----

void outlineSphere(const MathFeat& result, Draw& drawer)
{
    const MathSphere& sphere = static_cast<const MathSphere&>(result);
    PosVec centre = sphere.getCenterPos();
    gProgramManager.toProgramFrame(centre);
    double radius = 0.0;
    sphere.getRadius(radius);
    addViewSphere(centre, radius, drawer, kOutlineColor);
}

void drawSphere(Feature& f, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live)
{
    drawClassView(f, dc, area, direction, live, Vec3(1.0, 1.0, 1.0), outlineSphere);
}

// ---- The table ----

template <class Class>
bool isOf(Feature& feature)
{
    return dynamic_cast<Class*>(&feature) != nullptr;
}

// No class here derives from another, so the order does not matter; the level and the skew draw
// as the plane and the line they derive from.
const struct {
    bool (*is)(Feature& feature);
    FeatureDrawing draw;
} kClassDrawings[] = {
    {isOf<AngleFeature>, drawAngle},       {isOf<ArcFeature>, drawArc},
    {isOf<CircleFeature>, drawCircle},     {isOf<ConeFeature>, drawCone},
    {isOf<CylinderFeature>, drawCylinder}, {isOf<DistanceFeature>, drawDistance},
    {isOf<LineFeature>, drawLine},         {isOf<PlaneFeature>, drawPlane},
    {isOf<PointFeature>, drawPoint},       {isOf<RectangleFeature>, drawRectangle},
    {isOf<SlotFeature>, drawSlot},         {isOf<SphereFeature>, drawSphere},
};

}  // namespace

namespace featureView {

FeatureDrawing classDrawing(Feature& feature)
{
    for (const auto& entry : kClassDrawings) {
        if (entry.is(feature))
            return entry.draw;
    }
    return nullptr;
}

}  // namespace featureView
