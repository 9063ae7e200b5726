// Slots, rectangles, arcs and the form fits, the latter held against exact optima computed here
// by brute force over every contact configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "FitTestPoints.h"
#include "fitting/FitArc.h"
#include "fitting/FitBestFormLine.h"
#include "fitting/FitBestFormPlane.h"
#include "fitting/FitExtremeCircle.h"
#include "fitting/FitLine.h"
#include "fitting/FitRectangle.h"
#include "fitting/FitSlot.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "geometry/core/RefFrame.h"
#include "posvec/PosVec.h"
#include "support/TestSupport.h"

namespace {

constexpr double kPi = 3.141592653589793;

class FitFormTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
};

// Every hit gets the same height, probe direction and tip radius. Tests that need a direction or
// radius for each point change the hits afterwards or write them out in full.
std::vector<TestHit> planeHits(const std::vector<std::pair<double, double>>& hv, double tip = 0.0, double ui = 1.0,
                               double uj = 0.0)
{
    std::vector<TestHit> hits;
    for (auto& p : hv)
        hits.push_back({p.first, p.second, 3.0, ui, uj, 0.0, tip});
    return hits;
}

// Only x and y are compared, so a test that cares about z has to check it separately.
void expectPos(const PosVec& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
}

// ---- exact references --------------------------------------------------------------------

double widthAlong(const std::vector<std::array<double, 3>>& p, const double* n)
{
    // The extreme start values let the first point set both ends. The direction n must have unit
    // length, or the width comes out scaled by its length.
    double lo = 1e300, hi = -1e300;
    for (auto& q : p) {
        double t = n[0] * q[0] + n[1] * q[1] + n[2] * q[2];
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    return hi - lo;
}

// In the plane the narrowest band has a pair of points on one side.
double exactBand(const std::vector<std::array<double, 3>>& p)
{
    double best = 1e300;
    // Every pair is tried as the side of the band that touches two points. The smallest width over
    // all pairs is the exact optimum, at a cost that grows with the cube of the point count.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j) {
            double dx = p[j][0] - p[i][0], dy = p[j][1] - p[i][1], l = std::hypot(dx, dy);
            // Coinciding points define no direction, and dividing by their distance would spoil
            // the normal.
            if (l == 0)
                continue;
            // The pair's direction turned by 90 degrees: for (3, 4) with length 5 the normal is
            // (-0.8, 0.6). Its zero z component keeps the height out of the width.
            double n[3] = {-dy / l, dx / l, 0};
            best = std::min(best, widthAlong(p, n));
        }
    return best;
}

// In space the thinnest slab has a face-vertex or an edge-edge contact.
double exactSlab(const std::vector<std::array<double, 3>>& p)
{
    double best = 1e300;
    size_t n = p.size();
    // Tries the slab whose normal is perpendicular to both edges a0-a1 and b0-b1, and keeps its
    // width if it is the smallest so far.
    auto tryCross = [&](const std::array<double, 3>& a0, const std::array<double, 3>& a1,
                        const std::array<double, 3>& b0, const std::array<double, 3>& b1) {
        double u[3] = {a1[0] - a0[0], a1[1] - a0[1], a1[2] - a0[2]};
        double v[3] = {b1[0] - b0[0], b1[1] - b0[1], b1[2] - b0[2]};
        double m[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        double l = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        // Parallel edges or coinciding points have a vanishing cross product and so give no
        // normal.
        if (l < 1e-15)
            return;
        for (double& c : m)
            c /= l;
        best = std::min(best, widthAlong(p, m));
    };
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            // Two edges sharing p[a] span a triangle, which covers the contacts of a face with a
            // vertex.
            for (size_t c = b + 1; c < n; ++c)
                tryCross(p[a], p[b], p[a], p[c]);
            // Two edges without a common point cover the edge to edge contacts. Each pair of edges
            // turns up twice, which costs time but does not change the minimum. The work grows
            // with the fifth power of the count: 14 points already give 91 * 66 + 364 = 6370
            // normals, each measured over all points.
            for (size_t c = 0; c < n; ++c)
                for (size_t d = c + 1; d < n; ++d)
                    if (c != a && c != b && d != a && d != b)
                        tryCross(p[a], p[b], p[c], p[d]);
        }
    return best;
}

struct RefCircle {
    double x, y, r;
};

// Circle through three points in the xy plane. For points nearly on one line it returns false and
// leaves out as it was, so callers must test the result before reading the circle.
bool circum(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c,
            RefCircle& out)
{
    // Working relative to a moves the origin onto the circle, and the centre then follows from two
    // linear equations.
    double bx = b[0] - a[0], by = b[1] - a[1], cx = c[0] - a[0], cy = c[1] - a[1];
    // Four times the signed area of the triangle, so it vanishes when the points are collinear.
    double d = 2 * (bx * cy - by * cx);
    if (std::fabs(d) < 1e-12)
        return false;
    double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    // Centre relative to a, whose length is also the radius. For a = (0, 0), b = (4, 0), c = (0,
    // 2), d is 16 and the centre (32 / 16, 16 / 16) = (2, 1), with radius sqrt(5).
    double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    out = {a[0] + ux, a[1] + uy, std::hypot(ux, uy)};
    return true;
}

// Smallest enclosing: a pair's diameter circle or a triple's circumcircle holding every point.
double exactEnclosing(const std::vector<std::array<double, 3>>& p)
{
    double best = 1e300;
    // The points that define a circle lie on its rim, and rounding may put them just outside.
    // Without the 1e-9 allowance the true optimum could be rejected.
    auto holdsAll = [&](const RefCircle& c) {
        for (auto& q : p)
            if (std::hypot(q[0] - c.x, q[1] - c.y) > c.r + 1e-9)
                return false;
        return true;
    };
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j) {
            RefCircle c{(p[i][0] + p[j][0]) / 2, (p[i][1] + p[j][1]) / 2,
                        std::hypot(p[i][0] - p[j][0], p[i][1] - p[j][1]) / 2};
            if (holdsAll(c))
                best = std::min(best, c.r);
            // The pair's circle has been judged by now, so c is free for reuse. The circumcircle
            // has to be computed before holdsAll reads it, and a collinear triple stops the
            // condition before a stale circle is tested.
            for (size_t k = j + 1; k < p.size(); ++k)
                if (circum(p[i], p[j], p[k], c) && holdsAll(c))
                    best = std::min(best, c.r);
        }
    return best;
}

// Largest empty circle centred inside the points' ring: a circumcircle with no point inside
// whose centre lies inside its own triangle.
double exactInscribed(const std::vector<std::array<double, 3>>& p)
{
    // Stays 0 when no triple qualifies, for example when all points lie on one line.
    double best = 0;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            for (size_t k = j + 1; k < p.size(); ++k) {
                RefCircle c;
                if (!circum(p[i], p[j], p[k], c))
                    continue;
                bool empty = true;
                // A point must lie inside by more than 1e-9 to count, otherwise rounding would let
                // the three defining points rule out their own circle.
                for (auto& q : p)
                    if (std::hypot(q[0] - c.x, q[1] - c.y) < c.r - 1e-9)
                        empty = false;
                // The sign tells on which side of the edge from a to b the centre lies.
                auto side = [&](const std::array<double, 3>& a, const std::array<double, 3>& b) {
                    return (b[0] - a[0]) * (c.y - a[1]) - (b[1] - a[1]) * (c.x - a[0]);
                };
                double s1 = side(p[i], p[j]), s2 = side(p[j], p[k]), s3 = side(p[k], p[i]);
                // The triple may run clockwise or counterclockwise, so three equal signs of either
                // kind mean inside. A centre outside its triangle is no maximum, because the
                // circle could move away from the three points and grow. The comparisons are
                // strict, so a centre exactly on an edge, as in a right triangle, does not count.
                bool inside = (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
                if (empty && inside)
                    best = std::max(best, c.r);
            }
    return best;
}

// Directions and tip radii are dropped, so the brute-force optima match a fit only for hits with
// zero tip radius.
std::vector<std::array<double, 3>> coords(const std::vector<TestHit>& hits)
{
    std::vector<std::array<double, 3>> p;
    for (auto& h : hits)
        p.push_back({h.x, h.y, h.z});
    return p;
}

// Points around (20, -7) whose radius varies evenly within r plus or minus noise. The generator is
// passed by reference and advances with each point, so adding or reordering calls in a test
// changes the later sets.
std::vector<TestHit> noisyRing(std::mt19937& rng, int n, double r, double noise, double span = 2 * kPi)
{
    std::uniform_real_distribution<double> u(-noise, noise);
    std::vector<TestHit> hits;
    for (int i = 0; i < n; ++i) {
        // The step is span / n, not span / (n - 1), so a full circle does not repeat its first
        // point. An open span ends one step short: 20 points over 180 degrees cover only 171.
        double t = span * i / n + 0.1;
        double rr = r + u(rng);
        hits.push_back({20 + rr * std::cos(t), -7 + rr * std::sin(t), 1.0, std::cos(t), std::sin(t), 0.0, 0.0});
    }
    return hits;
}

}  // namespace

// ---- slots and rectangles ----------------------------------------------------------------

TEST_F(FitFormTest, slotFromItsFivePointPattern)
{
    // Two points on the first side, one at an end, one on the opposite side, one at the other end.
    // The sixth lies far away and must not affect the result.
    auto hits = planeHits({{0, 0}, {20, 0}, {30, 5}, {10, 10}, {-10, 5}, {99, 99}});
    MathSlot slot;
    LogCapture log;
    ASSERT_EQ(FitSlot(Projection(Projection::kXY), slot, makeList(hits)), 0);
    // The sides at y = 0 and y = 10 give radius 5 and a centre line at y = 5. The end points at x
    // = -10 and x = 30 each move inwards by the radius, to -5 and 25.
    expectPos(slot.getStartPos(), -5, 5);
    expectPos(slot.getEndPos(), 25, 5);
    EXPECT_NEAR(slot.getStartPos().z(), 3.0, 1e-12);
    double r;
    slot.getRadius(r);
    EXPECT_NEAR(r, 5.0, 1e-12);
    EXPECT_EQ(slot.getForm(), 0.0);
    EXPECT_TRUE(log.contains("FitSlot 4"));
    EXPECT_TRUE(log.contains("FitSlot 6"));
}

TEST_F(FitFormTest, slotRefusals)
{
    // Status 3 stands for point patterns that form no slot, status 1 for too few points.
    struct Row {
        const char* name;
        std::vector<std::pair<double, double>> hv;
        int32_t status;
    } rows[] = {
        {"end too close to the side", {{0, 0}, {20, 0}, {22, 5}, {10, 10}, {-10, 5}}, 3},
        {"first side of no length", {{0, 0}, {0, 0}, {30, 5}, {10, 10}, {-10, 5}}, 3},
        {"opposite side beyond the ends", {{0, 0}, {20, 0}, {30, 5}, {40, 10}, {-10, 5}}, 3},
        {"four points", {{0, 0}, {20, 0}, {30, 5}, {10, 10}}, 1},
    };
    for (const Row& row : rows) {
        MathSlot slot;
        EXPECT_EQ(FitSlot(Projection(Projection::kXY), slot, makeList(planeHits(row.hv))), row.status) << row.name;
    }
    auto mixed = planeHits({{0, 0}, {20, 0}, {30, 5}, {10, 10}, {-10, 5}}, 1.0);
    // One differing tip radius is enough for a refusal with status 2, although the same five
    // points without it make a good slot.
    mixed[2].radius = 2.0;
    MathSlot slot;
    EXPECT_EQ(FitSlot(Projection(Projection::kXY), slot, makeList(mixed)), 2);
}

// The third point is 7 away from the centre line at y = 5, more than the radius of 5, so no end
// circle centred on that line can pass through it. The expected end is then its foot at x = 30
// less the radius, which is 25.
TEST_F(FitFormTest, slotEndBeyondTheRadiusLiesARadiusBehindItsFoot)
{
    auto hits = planeHits({{0, 0}, {20, 0}, {30, 12}, {10, 10}, {-10, 5}});
    MathSlot slot;
    ASSERT_EQ(FitSlot(Projection(Projection::kXY), slot, makeList(hits)), 0);
    expectPos(slot.getEndPos(), 25, 5);
}

TEST_F(FitFormTest, singleTipRadiusCorrectsWidthAndMaterial)
{
    // Probe directions pointing away from the middle: a pocket.
    std::vector<TestHit> pocket = {{0, 0, 0, 0, -1, 0, 1},
                                   {20, 0, 0, 0, -1, 0, 1},
                                   {30, 5, 0, 1, 0, 0, 1},
                                   {10, 10, 0, 0, 1, 0, 1},
                                   {-10, 5, 0, -1, 0, 0, 1}};
    MathSlot slot;
    ASSERT_EQ(FitSlot(Projection(Projection::kXY), slot, makeList(pocket)), 0);
    double r;
    slot.getRadius(r);
    // The tip centres are 10 apart, and in a pocket the walls lie one tip radius further out on
    // each side: (10 + 2) / 2 = 6.
    EXPECT_NEAR(r, 6.0, 1e-12);
    EXPECT_EQ(slot.traits().getMaterial(), 2);
    std::vector<TestHit> key = pocket;
    // Only the directions flip while the centres stay, so the same points now describe a key: (10
    // - 2) / 2 = 4, with the other material code.
    for (auto& h : key)
        h.i = -h.i, h.j = -h.j;
    ASSERT_EQ(FitSlot(Projection(Projection::kXY), slot, makeList(key)), 0);
    slot.getRadius(r);
    EXPECT_NEAR(r, 4.0, 1e-12);
    EXPECT_EQ(slot.traits().getMaterial(), 1);

    MathRectangle rect;
    auto block = planeHits({{0, 0}, {10, 0}, {30, 3}, {15, 8}, {-5, 4}});
    for (auto& h : block)
        h.radius = 1.0, h.i = 0, h.j = -1;  // away from the middle: the walls of a pocket
    ASSERT_EQ(FitRectangle(Projection(Projection::kXY), rect, makeList(block)), 0);
    double hw;
    rect.getHalfWidth(hw);
    // The sides at y = 0 and y = 8 widen to (8 + 2) / 2 = 5, and the ends move out from -5 to -6
    // and from 30 to 31. All five hits share the direction (0, -1), so the correction at the ends
    // cannot come from the end hits' own directions.
    EXPECT_NEAR(hw, 5.0, 1e-12);
    expectPos(rect.getStartPos(), -6, 4);
    expectPos(rect.getEndPos(), 31, 4);
    EXPECT_EQ(rect.traits().getMaterial(), 2);
}

TEST_F(FitFormTest, rectangleCentreLineRunsAlongTheLongerExtent)
{
    // In the first row the length 35 exceeds the width 8, and the centre line runs along the first
    // side. In the second the sides are 30 apart but the ends only 5, so the line turns across: x
    // = (4 - 1) / 2 = 1.5, half width 2.5, from y = 0 to y = 30.
    struct Row {
        const char* name;
        std::vector<std::pair<double, double>> hv;
        double hw, sx, sy, ex, ey;
    } rows[] = {
        {"long along the first side", {{0, 0}, {10, 0}, {30, 3}, {15, 8}, {-5, 4}}, 4, -5, 4, 30, 4},
        {"long across it", {{0, 0}, {2, 0}, {4, 10}, {1, 30}, {-1, 12}}, 2.5, 1.5, 0, 1.5, 30},
    };
    for (const Row& row : rows) {
        MathRectangle rect;
        ASSERT_EQ(FitRectangle(Projection(Projection::kXY), rect, makeList(planeHits(row.hv))), 0) << row.name;
        double hw;
        rect.getHalfWidth(hw);
        EXPECT_NEAR(hw, row.hw, 1e-12) << row.name;
        expectPos(rect.getStartPos(), row.sx, row.sy);
        expectPos(rect.getEndPos(), row.ex, row.ey);
    }
    MathRectangle rect;
    // The end point at x = 9 lies short of the first side's second point at x = 10, and the set is
    // refused.
    EXPECT_EQ(FitRectangle(Projection(Projection::kXY), rect,
                           makeList(planeHits({{0, 0}, {10, 0}, {9, 3}, {5, 8}, {-5, 4}}))),
              3);
    // One millionth beyond that point is already enough, so the limit carries no margin.
    EXPECT_EQ(FitRectangle(Projection(Projection::kXY), rect,
                           makeList(planeHits({{0, 0}, {10, 0}, {10.000001, 3}, {5, 8}, {-5, 4}}))),
              0);
}

// ---- arcs --------------------------------------------------------------------------------

TEST_F(FitFormTest, arcSpanAndEndsFollowTheLargestGapAcrossZero)
{
    // Nine points 15 degrees apart leave a gap of 240 degrees opposite. Angles counted from 0 to
    // 360 would split this arc at zero, so its start has to be found behind the largest gap and
    // not at the smallest angle.
    std::vector<TestHit> hits;
    for (int i = 0; i <= 8; ++i) {
        double t = -kPi / 3 + i * (2 * kPi / 3) / 8;  // -60 to +60 degrees, across 0
        hits.push_back({5 + 10 * std::cos(t), 2 + 10 * std::sin(t), 4, std::cos(t), std::sin(t), 0, 0});
    }
    MathArc arc;
    ASSERT_EQ(FitArc(Projection(Projection::kXY), arc, makeList(hits)), 0);
    EXPECT_NEAR(arc.getCenterPos().x(), 5, 1e-9);
    EXPECT_NEAR(arc.getCenterPos().y(), 2, 1e-9);
    EXPECT_NEAR(arc.GetDisplayedRadius(), 10, 1e-9);
    expectPos(arc.getStartPos(), hits.front().x, hits.front().y);
    expectPos(arc.getEndPos(), hits.back().x, hits.back().y);
    EXPECT_NEAR(arc.getSweepAngle(), 2 * kPi / 3, 1e-9);
}

TEST_F(FitFormTest, threePointArcInSpaceRunsFromTheFirstToTheThirdPoint)
{
    std::vector<TestHit> hits = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}};
    MathArc arc;
    ASSERT_EQ(FitArc(Projection(Projection::k3D), arc, makeList(hits)), 0);
    EXPECT_NEAR(arc.GetDisplayedRadius(), 10, 1e-9);
    expectPos(arc.getEndPos(), -10, 0);
    // The fourth point lies on the same circle, yet the fit in space refuses it with status 1,
    // because it takes its ends from the order of exactly three points.
    hits.push_back({0, -10, 0});
    EXPECT_EQ(FitArc(Projection(Projection::k3D), arc, makeList(hits)), 1);
}

// ---- minimum zone ------------------------------------------------------------------------

TEST_F(FitFormTest, bestFormLineReachesTheExactZone)
{
    // The seed is fixed, but the standard leaves the distribution's algorithm to the library, so
    // the points may differ between platforms. The optimum is therefore computed from the points
    // at hand instead of being stored.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.02, 0.02);
    for (int n : {10, 25, 60}) {
        std::vector<TestHit> hits;
        for (int i = 0; i < n; ++i) {
            double s = 100.0 * i / (n - 1);
            hits.push_back({s, 0.3 * s + u(rng) + 0.01 * std::sin(s), 0.0, -0.3, 1.0, 0.0, 0.0});
        }
        MathLine lsq, best;
        auto list = makeList(hits);
        ASSERT_EQ(FitLine(Projection(Projection::kXY), lsq, list), 0);
        // Created after the least-squares fit, so the lines counted below come from the best-form
        // fit alone.
        LogCapture log;
        ASSERT_EQ(FitBestFormLine(Projection(Projection::kXY), best, list), 0);
        double exact = exactBand(coords(hits));
        // The two bounds catch different errors. No band can be narrower than the exact one, so a
        // smaller form would be wrongly measured, while a larger one means the search stopped
        // early.
        EXPECT_GE(best.getForm(), exact - 1e-9) << n;
        EXPECT_LE(best.getForm(), exact + 1e-6) << n;
        EXPECT_LE(best.getForm(), lsq.getForm() + 1e-12);
        int lines = 0;
        // A match at position 0 means the line starts with the prefix. At least four such lines
        // show that the solver ran through several steps.
        for (auto& l : log.lines())
            lines += l.rfind("MinFormSolver = ", 0) == 0;
        EXPECT_GE(lines, 4);
    }
}

TEST_F(FitFormTest, bestFormLineEdgeCases)
{
    MathLine line;
    LogCapture log;
    // A projection onto a plane is required. The refusal has to come before anything is logged.
    EXPECT_EQ(FitBestFormLine(Projection(Projection::k3D), line, makeList({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}})), 7);
    EXPECT_TRUE(log.lines().empty());
    MathLine lsq;
    // Two points lie exactly on their line, so nothing is left to improve, and the end must equal
    // the least-squares one exactly, without tolerance.
    auto two = makeList({{0, 0, 0, 0, 1, 0}, {10, 1, 0, 0, 1, 0}});
    ASSERT_EQ(FitLine(Projection(Projection::kXY), lsq, two), 0);
    ASSERT_EQ(FitBestFormLine(Projection(Projection::kXY), line, two), 0);
    PosVec a, b;
    lsq.getEnd(a);
    line.getEnd(b);
    EXPECT_TRUE(a == b);
}

TEST_F(FitFormTest, bestFormPlaneReachesTheExactSlab)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-0.03, 0.03), span(-40, 40);
    // The counts stay small because exactSlab tries every pair of edges.
    for (int n : {10, 14}) {
        std::vector<TestHit> hits;
        for (int i = 0; i < n; ++i) {
            double x = span(rng), y = span(rng);
            hits.push_back({x, y, 5 + 0.01 * x - 0.02 * y + u(rng), 0, 0, -1, 0});
        }
        MathPlane plane;
        Projection projection(Projection::k3D);
        ASSERT_EQ(FitBestFormPlane(projection, plane, makeList(hits)), 0);
        double exact = exactSlab(coords(hits));
        EXPECT_GE(plane.getForm(), exact - 1e-9) << n;
        EXPECT_LE(plane.getForm(), exact + 1e-6) << n;
        // The projection is a named variable here so that its code can be read after the fit,
        // which must not leave it changed.
        EXPECT_EQ(projection.getCode(), Projection::k3D);
    }
    MathPlane flat;
    Projection projection(Projection::k3D);
    // Five points in the plane z = 1 have a slab of zero thickness, so the fit must cope with
    // residuals that all vanish.
    ASSERT_EQ(FitBestFormPlane(projection, flat, makeList({{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {10, 10, 1}, {5, 3, 1}})),
              0);
    EXPECT_NEAR(flat.getForm(), 0.0, 1e-12);
    EXPECT_NEAR(flat.getCenterPos().z(), 1.0, 1e-12);
}

TEST_F(FitFormTest, extremeCirclesReachTheExactCircles)
{
    std::mt19937 rng(3);
    for (int n : {12, 30}) {
        auto hits = noisyRing(rng, n, 15.0, 0.05);
        auto p = coords(hits);
        MathCircle inscribed, enclosing;
        ASSERT_EQ(FitMaxInscribedCircle(Projection(Projection::kXY), inscribed, makeList(hits)), 0);
        ASSERT_EQ(FitMinSuperscribedCircle(Projection(Projection::kXY), enclosing, makeList(hits)), 0);
        double ri, re;
        inscribed.getRadius(ri);
        enclosing.getRadius(re);
        double exactIn = exactInscribed(p), exactOut = exactEnclosing(p);
        // The bounds mirror each other: an empty circle cannot be larger than the exact inscribed
        // one, nor an enclosing circle smaller than the exact enclosing one. On the other side
        // 1e-6 is left for convergence.
        EXPECT_LE(ri, exactIn + 1e-9) << n;
        EXPECT_GE(ri, exactIn - 1e-6) << n;
        EXPECT_GE(re, exactOut - 1e-9) << n;
        EXPECT_LE(re, exactOut + 1e-6) << n;
    }
}

TEST_F(FitFormTest, extremeCircleGatesAndShortcuts)
{
    std::mt19937 rng(5);
    // These points cover 171 degrees, too little for the inscribed and enclosing fits, which
    // answer 8. The least-radial fit has no such gate.
    auto half = noisyRing(rng, 20, 10.0, 0.01, kPi);
    MathCircle c;
    EXPECT_EQ(FitMaxInscribedCircle(Projection(Projection::kXY), c, makeList(half)), 8);
    EXPECT_EQ(FitMinSuperscribedCircle(Projection(Projection::kXY), c, makeList(half)), 8);
    EXPECT_EQ(FitLeastRadialCircle(Projection(Projection::kXY), c, makeList(half)), 0);
    // Forty points over 190 degrees cover 190 * 39 / 40 = 185.25 degrees, just over half a circle,
    // and pass the gate.
    auto wide = noisyRing(rng, 40, 10.0, 0.01, 190.0 * kPi / 180.0);
    EXPECT_EQ(FitMaxInscribedCircle(Projection(Projection::kXY), c, makeList(wide)), 0);
    EXPECT_EQ(FitMaxInscribedCircle(Projection(Projection::k3D), c, makeList(wide)), 7);

    std::vector<TestHit> three = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}};
    // The three fits share one signature and can be run from a list. With three points each must
    // return the circle through them, although they span no more than 180 degrees.
    for (auto fit : {FitMaxInscribedCircle, FitMinSuperscribedCircle, FitLeastRadialCircle}) {
        MathCircle r;
        ASSERT_EQ(fit(Projection(Projection::kXY), r, makeList(three)), 0);
        double radius;
        r.getRadius(radius);
        EXPECT_NEAR(radius, 10.0, 1e-9);
    }
    // With every point on one circle all triples give the same solution, so the fit must settle
    // among ties and still return radius 7.
    std::vector<TestHit> exact;
    for (int i = 0; i < 16; ++i)
        exact.push_back({3 + 7 * std::cos(i * kPi / 8), 7 * std::sin(i * kPi / 8), 0});
    MathCircle r;
    ASSERT_EQ(FitMaxInscribedCircle(Projection(Projection::kXY), r, makeList(exact)), 0);
    double radius;
    r.getRadius(radius);
    EXPECT_NEAR(radius, 7.0, 1e-9);
}

TEST_F(FitFormTest, leastRadialNarrowsTheRadialZone)
{
    std::mt19937 rng(9);
    auto hits = noisyRing(rng, 40, 12.0, 0.05);
    MathCircle lsq, zone;
    ASSERT_EQ(FitCircle(Projection(Projection::kXY), lsq, makeList(hits)), 0);
    ASSERT_EQ(FitLeastRadialCircle(Projection(Projection::kXY), zone, makeList(hits)), 0);
    // The least-squares circle is itself a candidate for the narrowest zone, so the result may not
    // be wider than its form, apart from rounding.
    EXPECT_LE(zone.getForm(), lsq.getForm() + 1e-12);
}

// Full circles whose minimum zone is certified by four alternating contacts: the least-radial
// circle reaches the exact zone, never more than 1e-9 above it, and never below it.
TEST_F(FitFormTest, leastRadialReachesTheExactMinimumZone)
{
    for (const char* name : {"zone_circle_10.txt", "zone_circle_100.txt", "zone_circle_1000.txt"}) {
        SCOPED_TRACE(name);
        Fixture f = loadFixture(name);
        MathCircle zone;
        ASSERT_EQ(FitLeastRadialCircle(Projection(Projection::kXY), zone, makeList(f.hits)), 0);
        // These fixtures hold the centre in ref[0] and ref[1] and the zone width in ref[2], unlike
        // the cone and cylinder sets. The brute-force helpers above do not cover this zone, so the
        // optimum comes from the file.
        EXPECT_GE(zone.getForm(), f.ref[2] - 1e-12);
        EXPECT_LE(zone.getForm(), f.ref[2] + 1e-9);
        EXPECT_NEAR(zone.getCenterPos().x(), f.ref[0], 1e-6);
        EXPECT_NEAR(zone.getCenterPos().y(), f.ref[1], 1e-6);
    }
}
