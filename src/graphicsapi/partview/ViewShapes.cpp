/*
 * Each builder projects its points through the drawer and queues flat primitives, or leaves that
 * to addViewLine for straight edges. addViewCircle is the base of the round shapes: cones,
 * cylinders and spheres are circles plus, for the first two, the generators of addGenerators.
 * Distances and vectors project both ends into one array of four numbers and share addBarbs for
 * the head.
 */
#include "graphicsapi/partview/ViewShapes.h"

#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewVectors.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kShapesTwoPi = 6.283185307179586;
constexpr double kShapesHalfPi = 1.5707963267948966;
constexpr double kBarbAngle = 0.349065850398866;  // 20 degrees

// A unit vector, or +x when there is no direction to take.
Vec3 unitOrX(const Data3& v)
{
    if (v.length() < 1e-12)
        return Vec3(1.0, 0.0, 0.0);
    return unitOrAsIs(v);
}

// Draws two strokes from q, each turned 20 degrees from the direction back to p. Their length is a
// tenth of the line, but at least 1. With p (0, 0) and q (50, 0), w is pi, the length is 5 and the
// strokes end near (45.3, -1.7) and (45.3, 1.7).
void addBarbs(const double p[2], const double q[2], uint8_t type, uint16_t color)
{
    double dx = p[0] - q[0];
    double dy = p[1] - q[1];
    double w = (dx == 0.0 && dy == 0.0) ? kPi : std::atan2(dy, dx);
    double length = 0.1 * std::sqrt(dx * dx + dy * dy);
    if (length < 1.0)
        length = 1.0;
    double first = w + kBarbAngle;
    if (first > kShapesTwoPi)
        first -= kShapesTwoPi;
    double second = w - kBarbAngle;
    if (second < 0.0)
        second += kShapesTwoPi;
    for (double b : {first, second}) {
        double data[4] = {q[0], q[1], q[0] + length * std::cos(b), q[1] + length * std::sin(b)};
        queueViewPrimitive(type, color, data, 4);
    }
}

// The generator lines of a cone or cylinder, at four quarter turns around the axis.
void addGenerators(const Data3& p1, const Data3& p2, double r1, double r2, Draw& drawer, uint16_t color)
{
    Vec3 axis = diffVec(p2, p1);
    // Perpendicular to the axis and level in z. An axis along z makes this vector zero, and the +x
    // that unitOrX then gives is still perpendicular to it.
    Vec3 s = unitOrX(Vec3(-axis.y(), axis.x(), 0.0));
    Vec3 minusS = -s;
    const Vec3 sides[4] = {s, unitOrX(crossVec(axis, s)), minusS, unitOrX(crossVec(axis, minusS))};
    for (const Vec3& k : sides)
        addViewLine(sumVec(p1, scaledVec(k, r1)), sumVec(p2, scaledVec(k, r2)), color, drawer);
}

}  // namespace

void addViewCircle(const Data3& normal, const Data3& centre, double radius, uint16_t color, Draw& drawer)
{
    double q[2];
    double q2[2];
    projectToView(centre, drawer, q, false);
    projectToView(sumVec(centre, scaledVec(normal, radius)), drawer, q2, true);
    // The projected normal gives the direction of the short axis; the long axis lies a quarter
    // turn from it.
    double theta = std::atan2(q2[1] - q[1], q2[0] - q[0]) + kShapesHalfPi;
    double ratio = calcRatio(normal, drawer.getDirection());

    double data[5] = {radius, radius * ratio, theta, q[0], q[1]};
    queueViewPrimitive(kViewEllipse, color, data, 5);

    double mx = radius * std::cos(theta);
    double my = radius * std::sin(theta);
    double nx = radius * ratio * std::cos(theta + kShapesHalfPi);
    double ny = radius * ratio * std::sin(theta + kShapesHalfPi);
    // The corners of the box around the ellipse, turned with it. With radius 10, ratio 0.5 and
    // theta pi/2, they lie 5 across and 10 up or down from the centre.
    extendViewBounds(q[0] + mx + nx, q[1] + my + ny);
    extendViewBounds(q[0] + mx - nx, q[1] + my - ny);
    extendViewBounds(q[0] - mx + nx, q[1] - my + ny);
    extendViewBounds(q[0] - mx - nx, q[1] - my - ny);
}

void addViewArcThrough(const Data3& centre, const Data3& start, const Data3& middle, const Data3& end, double radius,
                       uint16_t color, Draw& drawer)
{
    Vec3 a = unitOrAsIs(diffVec(start, centre));
    Vec3 b = unitOrAsIs(diffVec(middle, centre));
    Vec3 e = unitOrAsIs(diffVec(end, centre));
    // The sum of two unit vectors halves the angle between them, which is why each one is
    // normalised first. Directions at 0, 40 and 120 degrees give points at 0, 10, 20, 30, 40, 60,
    // 80, 100 and 120.
    Vec3 ab = unitOrAsIs(sumVec(a, b));
    Vec3 be = unitOrAsIs(sumVec(b, e));
    const Vec3 directions[9] = {a, unitOrAsIs(sumVec(a, ab)), ab, unitOrAsIs(sumVec(ab, b)),
                                b, unitOrAsIs(sumVec(b, be)), be, unitOrAsIs(sumVec(be, e)),
                                e};
    Vec3 previous = sumVec(centre, scaledVec(directions[0], radius));
    for (int32_t i = 1; i < 9; ++i) {
        Vec3 next = sumVec(centre, scaledVec(directions[i], radius));
        addViewLine(previous, next, color, drawer);
        previous = next;
    }
}

void addViewCone(const Data3& apex, const Data3& p1, const Data3& p2, double halfAngle, Draw& drawer, uint16_t color)
{
    Vec3 axis = diffVec(p2, p1);
    // The radius at each end grows with its distance from the apex, so an end at the apex gets
    // radius 0 and the generators meet there.
    double r1 = diffVec(p1, apex).length() * std::tan(halfAngle);
    double r2 = diffVec(p2, apex).length() * std::tan(halfAngle);
    addViewCircle(axis, p1, r1, color, drawer);
    addViewCircle(axis, p2, r2, color, drawer);
    addGenerators(p1, p2, r1, r2, drawer, color);
}

void addViewCylinder(const Data3& p1, const Data3& p2, double radius, Draw& drawer, uint16_t color)
{
    Vec3 axis = diffVec(p2, p1);
    addViewCircle(axis, p1, radius, color, drawer);
    addViewCircle(axis, p2, radius, color, drawer);
    addGenerators(p1, p2, radius, radius, drawer, color);
}

void addViewQuad(const Data3& q1, const Data3& q2, const Data3& q3, const Data3& q4, Draw& drawer, uint16_t color)
{
    // The corners must come in order around the outline; the last side closes it.
    addViewLine(q1, q2, color, drawer);
    addViewLine(q2, q3, color, drawer);
    addViewLine(q3, q4, color, drawer);
    addViewLine(q4, q1, color, drawer);
}

void addViewSphere(const Data3& centre, double radius, Draw& drawer, uint16_t color)
{
    addViewCircle(Data3(1.0, 0.0, 0.0), centre, radius, color, drawer);
    addViewCircle(Data3(0.0, 1.0, 0.0), centre, radius, color, drawer);
    addViewCircle(Data3(0.0, 0.0, 1.0), centre, radius, color, drawer);
}

void addViewDistance(const Data3& p, const Data3& q, Draw& drawer, uint16_t color)
{
    double data[4];
    projectToView(p, drawer, data, false);
    projectToView(q, drawer, data + 2, false);
    queueViewPrimitive(kViewDashedLine, color, data, 4);
    addBarbs(data, data + 2, kViewDashedBarb, color);
}

void addViewVector(const Data3& p, const Data3& q, Draw& drawer, uint16_t color)
{
    double data[4];
    projectToView(p, drawer, data, false);
    projectToView(q, drawer, data + 2, false);
    // A count of 2 passes only p to the cross; the line below takes all four numbers.
    queueViewPrimitive(kViewCross, color, data, 2);
    queueViewPrimitive(kViewLine, color, data, 4);
    addBarbs(data, data + 2, kViewBarb, color);
}
