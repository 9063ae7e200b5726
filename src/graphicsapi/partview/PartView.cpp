/*
 * Keeps the queue and bounding box that a drawing builds up, with the basic calls that fill them.
 * setViewDirection clears both and stores the view basis in the drawer; it must come first,
 * because projectToView reads that basis for each point. The line and point calls then project,
 * widen the box and append a primitive.
 */
#include "graphicsapi/partview/PartView.h"

#include "graphicsapi/partview/FsDraw.h"

#include <cmath>

Queue<DrawPrimitive> gDrawPrimitives;
ViewBounds gViewBounds;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Half the size of the box a first bounds point opens, so that a single point has an extent.
constexpr double kBoundsSeed = 0.0001;

}  // namespace

void setViewDirection(Draw& drawer, Data3& direction, int32_t left, int32_t top, int32_t width, int32_t height)
{
    double len = direction.length();
    Data3 d(1.0, 0.0, 0.0);
    if (len > 1e-12)
        d.set(direction.x() / len, direction.y() / len, direction.z() / len);
    direction = d;
    drawer.setRect(left, top, width, height);

    Data3 u(1.0, 0.0, 0.0);
    // u is horizontal, a quarter turn on from the direction's heading in the xy plane: d = (0, -1,
    // 0) gives u = (1, 0, 0). Exactly along +z there is no heading, so u stays at its preset.
    if (!(d.x() == 0.0 && d.y() == 0.0 && d.z() == 1.0)) {
        double a = std::atan2(d.y(), d.x());
        u.set(std::cos(a + kHalfPi), std::sin(a + kHalfPi), 0.0);
    }
    drawer.setBasis(d, u);
    gDrawPrimitives.removeAll();
    gViewBounds.valid = false;
}

void startFeatureView(Draw& drawer, const ScrRect& pane, Data3& direction)
{
    setViewDirection(drawer, direction, pane.getLeft() + FsDraw::kViewMargin, pane.getTop() + FsDraw::kViewMargin,
                     pane.getWidth() - 2 * FsDraw::kViewMargin, pane.getHeight() - 2 * FsDraw::kViewMargin);
}

void extendViewBounds(double x, double y)
{
    ViewBounds& b = gViewBounds;
    // The box must never have a zero side, because fitBounds divides by both.
    if (!b.valid) {
        b.minX = x - kBoundsSeed;
        b.maxX = x + kBoundsSeed;
        b.maxY = y + kBoundsSeed;
        b.minY = y - kBoundsSeed;
        b.valid = true;
        return;
    }
    if (x < b.minX)
        b.minX = x;
    else if (x > b.maxX)
        b.maxX = x;
    if (y > b.maxY)
        b.maxY = y;
    else if (y < b.minY)
        b.minY = y;
}

void projectToView(const Data3& point, const Draw& drawer, double out[2], bool skipBounds)
{
    Data3 p(point);
    p -= drawer.getDirection();
    out[0] = -p.dot(drawer.getVxD()) / drawer.getS1();
    out[1] = -p.dot(drawer.getUxD()) / drawer.getS2();
    if (!skipBounds)
        extendViewBounds(out[0], out[1]);
}

void queueViewPrimitive(uint8_t type, uint16_t color, const double* data, int32_t count)
{
    DrawPrimitive primitive;
    primitive.type = type;
    primitive.color = color;
    // Copies at most the 8 values that data holds. The rest stay 0, which matters because
    // renderPrimitive maps the first four values whatever the type.
    for (int32_t i = 0; i < count && i < 8; ++i)
        primitive.data[i] = data[i];
    gDrawPrimitives.append(primitive);
}

void addViewPoint(const Data3& point, uint16_t color, Draw& drawer, bool padded)
{
    double q[2];
    projectToView(point, drawer, q, false);
    // A lone padded point gives a box of 2 by 2 units, which a rectangle of 200 by 100 pixels
    // shows at 50 pixels per unit.
    if (padded) {
        extendViewBounds(q[0] - 1.0, q[1]);
        extendViewBounds(q[0] + 1.0, q[1]);
        extendViewBounds(q[0], q[1] - 1.0);
        extendViewBounds(q[0], q[1] + 1.0);
    }
    queueViewPrimitive(kViewDot, color, q, 2);
}

static void addTwoPointPrimitive(uint8_t type, const Data3& from, const Data3& to, uint16_t color, Draw& drawer)
{
    double data[4];
    projectToView(from, drawer, data, false);
    projectToView(to, drawer, data + 2, false);
    queueViewPrimitive(type, color, data, 4);
}

void addViewLine(const Data3& from, const Data3& to, uint16_t color, Draw& drawer)
{
    addTwoPointPrimitive(kViewLine, from, to, color, drawer);
}

void addDashedViewLine(const Data3& from, const Data3& to, uint16_t color, Draw& drawer)
{
    addTwoPointPrimitive(kViewDashedLine, from, to, color, drawer);
}

double calcRatio(const Data3& u1, const Data3& u2)
{
    double lengths = u1.length() * u2.length();
    if (lengths < 1e-12) {
        // Static, because the pointer is used after this call has unwound.
        static char text[] = "calcRatio";
        throw static_cast<char*>(text);
    }
    return std::fabs(u1.dot(u2)) / lengths;
}
