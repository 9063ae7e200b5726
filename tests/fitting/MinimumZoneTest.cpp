// The minimum-zone circle on full circles of lobed form with noise, of every size a measurement
// brings, held against references that do not share the exchange: a brute force over the four
// contact configurations of the points that can touch the zone, and for small sets over every
// configuration of all points. Each reference is checked to be a zone holding all the points
// whose four contacts alternate between the circles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "FitTestPoints.h"
#include "fitting/FitExtremeCircle.h"
#include "fitting/MinimumZone.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/RefFrame.h"

namespace {

constexpr double kZoneTurn = 6.283185307179586;

struct LobedRing {
    std::vector<double> xy;  // (x, y) pairs
    double centre[2];
};

// Radius 50 about (120.3, -45.7): two to four lobe harmonics of random order and phase plus
// uniform noise of a fifth of the form, scaled to a form between 2 and 20 um, over span radians.
LobedRing lobedRing(uint32_t seed, int n, double span = kZoneTurn)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> order(2, 15), count(2, 4);
    int lobes = count(rng);
    std::vector<int> k(lobes);
    std::vector<double> amplitude(lobes), phase(lobes);
    for (int j = 0; j < lobes; ++j) {
        k[j] = order(rng);
        amplitude[j] = 0.3 + unit(rng);
        phase[j] = kZoneTurn * unit(rng);
    }
    std::vector<double> t(n), dev(n);
    for (int i = 0; i < n; ++i) {
        t[i] = 0.2 + span * (i + 0.3 * unit(rng)) / n;
        double d = 0.4 * (unit(rng) - 0.5);
        for (int j = 0; j < lobes; ++j)
            d += amplitude[j] * std::cos(k[j] * t[i] + phase[j]);
        dev[i] = d;
    }
    auto [lo, hi] = std::minmax_element(dev.begin(), dev.end());
    double form = 2e-3 + 18e-3 * unit(rng);
    double scale = form / (*hi - *lo);
    LobedRing ring{{}, {120.3, -45.7}};
    ring.xy.resize(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double r = 50.0 + scale * dev[i];
        ring.xy[2 * i] = ring.centre[0] + r * std::cos(t[i]);
        ring.xy[2 * i + 1] = ring.centre[1] + r * std::sin(t[i]);
    }
    return ring;
}

double zoneDistance(const double* p, const double (&c)[2]) { return std::hypot(p[0] - c[0], p[1] - c[1]); }

// Equidistant from a1, a2 and from b1, b2, solved in long double here.
bool zoneCrossing(const double* a1, const double* a2, const double* b1, const double* b2, double (&c)[2])
{
    long double p0 = a2[0] - a1[0], p1 = a2[1] - a1[1], q0 = b2[0] - b1[0], q1 = b2[1] - b1[1];
    long double rp = (p0 * ((long double)a2[0] + a1[0]) + p1 * ((long double)a2[1] + a1[1])) / 2;
    long double rq = (q0 * ((long double)b2[0] + b1[0]) + q1 * ((long double)b2[1] + b1[1])) / 2;
    long double det = p0 * q1 - p1 * q0;
    if (std::fabs((double)det) < 1e-12)
        return false;
    c[0] = (double)((rp * q1 - rq * p1) / det);
    c[1] = (double)((p0 * rq - q0 * rp) / det);
    return true;
}

bool zoneCircumcentre(const double* a, const double* b, const double* e, double (&c)[2])
{
    double bx = b[0] - a[0], by = b[1] - a[1], cx = e[0] - a[0], cy = e[1] - a[1];
    double d = 2 * (bx * cy - by * cx);
    if (std::fabs(d) < 1e-12)
        return false;
    double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    c[0] = a[0] + (cy * b2 - by * c2) / d;
    c[1] = a[1] + (bx * c2 - cx * b2) / d;
    return true;
}

struct ZoneAnswer {
    double zone = 1e300;
    double centre[2] = {0.0, 0.0};
    int outer[2] = {-1, -1}, inner[2] = {-1, -1};
};

double spreadOver(const std::vector<double>& xy, const double (&c)[2])
{
    double lo = 1e300, hi = 0.0;
    for (size_t i = 0; i < xy.size(); i += 2) {
        double d = zoneDistance(&xy[i], c);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return hi - lo;
}

// The least zone over the centres of every configuration of two outer and two inner contacts
// (and of three and one) drawn from the candidates; lowest tells whether the least of all
// configurations holds every point, which makes it the minimum of the whole set.
ZoneAnswer bruteForceZone(const std::vector<double>& xy, const std::vector<int>& outer, const std::vector<int>& inner,
                          bool* lowest = nullptr)
{
    struct Config {
        double zone, c[2];
        int o[2], i[2];
    };
    std::vector<Config> configs;
    auto valueAt = [&](const double(&c)[2]) {
        double hi = 0.0, lo = 1e300;
        for (int o : outer)
            hi = std::max(hi, zoneDistance(&xy[2 * o], c));
        for (int i : inner)
            lo = std::min(lo, zoneDistance(&xy[2 * i], c));
        return hi - lo;
    };
    auto p = [&](int i) { return &xy[2 * i]; };
    double c[2];
    for (size_t a = 0; a < outer.size(); ++a)
        for (size_t b = a + 1; b < outer.size(); ++b) {
            for (size_t e = 0; e < inner.size(); ++e)
                for (size_t f = e + 1; f < inner.size(); ++f)
                    if (inner[e] != outer[a] && inner[e] != outer[b] && inner[f] != outer[a] && inner[f] != outer[b] &&
                        zoneCrossing(p(outer[a]), p(outer[b]), p(inner[e]), p(inner[f]), c))
                        configs.push_back({valueAt(c), {c[0], c[1]}, {outer[a], outer[b]}, {inner[e], inner[f]}});
            for (size_t g = b + 1; g < outer.size(); ++g)
                if (zoneCircumcentre(p(outer[a]), p(outer[b]), p(outer[g]), c))
                    configs.push_back({valueAt(c), {c[0], c[1]}, {-1, -1}, {-1, -1}});
        }
    for (size_t e = 0; e < inner.size(); ++e)
        for (size_t f = e + 1; f < inner.size(); ++f)
            for (size_t g = f + 1; g < inner.size(); ++g)
                if (zoneCircumcentre(p(inner[e]), p(inner[f]), p(inner[g]), c))
                    configs.push_back({valueAt(c), {c[0], c[1]}, {-1, -1}, {-1, -1}});
    std::sort(configs.begin(), configs.end(), [](const Config& x, const Config& y) { return x.zone < y.zone; });
    ZoneAnswer best;
    for (size_t k = 0; k < configs.size(); ++k) {
        const Config& g = configs[k];
        double full = spreadOver(xy, g.c);
        if (full <= g.zone + 1e-12) {
            if (lowest != nullptr)
                *lowest = k == 0;
            best.zone = full;
            best.centre[0] = g.c[0];
            best.centre[1] = g.c[1];
            best.outer[0] = g.o[0];
            best.outer[1] = g.o[1];
            best.inner[0] = g.i[0];
            best.inner[1] = g.i[1];
            // Over one list of candidates either pair may be the outer one.
            if (best.outer[0] >= 0 &&
                zoneDistance(p(best.outer[0]), best.centre) < zoneDistance(p(best.inner[0]), best.centre))
                for (int j = 0; j < 2; ++j)
                    std::swap(best.outer[j], best.inner[j]);
            break;
        }
    }
    return best;
}

// The candidates about a centre: the farthest and the nearest point of each of sectors equal
// angles about it, and the few farthest and nearest of all. First about the generator's centre,
// then about each answer in turn, until the least configuration of the candidates holds every
// point: no centre can do better, since the candidates' zone is never wider than the whole set's.
ZoneAnswer candidateZone(const LobedRing& ring, int sectors)
{
    size_t n = ring.xy.size() / 2;
    double c[2] = {ring.centre[0], ring.centre[1]};
    ZoneAnswer best;
    for (int round = 0; round < 6; ++round) {
        std::vector<int> far(sectors, -1), near(sectors, -1);
        std::vector<double> d(n);
        std::vector<int> byDistance(n);
        for (size_t i = 0; i < n; ++i) {
            const double* p = &ring.xy[2 * i];
            d[i] = zoneDistance(p, c);
            byDistance[i] = static_cast<int>(i);
            double a = std::atan2(p[1] - c[1], p[0] - c[0]) + kZoneTurn / 2;
            int s = std::min(sectors - 1, static_cast<int>(a / kZoneTurn * sectors));
            if (far[s] < 0 || d[i] > d[far[s]])
                far[s] = static_cast<int>(i);
            if (near[s] < 0 || d[i] < d[near[s]])
                near[s] = static_cast<int>(i);
        }
        std::vector<int> outer, inner;
        auto add = [](std::vector<int>& list, int i) {
            if (i >= 0 && std::find(list.begin(), list.end(), i) == list.end())
                list.push_back(i);
        };
        for (int s = 0; s < sectors; ++s) {
            add(outer, far[s]);
            add(inner, near[s]);
        }
        std::sort(byDistance.begin(), byDistance.end(), [&](int x, int y) { return d[x] < d[y]; });
        for (int k = 0; k < 4; ++k) {
            add(inner, byDistance[k]);
            add(outer, byDistance[n - 1 - k]);
        }
        bool lowest = false;
        best = bruteForceZone(ring.xy, outer, inner, &lowest);
        if (lowest)
            return best;
        c[0] = best.centre[0];
        c[1] = best.centre[1];
    }
    ADD_FAILURE() << "the candidates did not settle";
    return best;
}

// Two contacts on each circle, alternating with the other two about the centre, all points
// between the circles: the condition of the minimum zone.
void expectMinimumZoneCondition(const std::vector<double>& xy, const ZoneAnswer& z)
{
    ASSERT_GE(z.outer[0], 0) << "the optimum is not a configuration of two and two";
    double ro = zoneDistance(&xy[2 * z.outer[0]], z.centre), ri = zoneDistance(&xy[2 * z.inner[0]], z.centre);
    EXPECT_NEAR(zoneDistance(&xy[2 * z.outer[1]], z.centre), ro, 1e-12);
    EXPECT_NEAR(zoneDistance(&xy[2 * z.inner[1]], z.centre), ri, 1e-12);
    EXPECT_NEAR(ro - ri, z.zone, 1e-12);
    auto angle = [&](int i) { return std::atan2(xy[2 * i + 1] - z.centre[1], xy[2 * i] - z.centre[0]); };
    auto within = [&](double from, double to, double a) {
        auto turn = [](double x) { return x < 0 ? x + kZoneTurn : x; };
        return turn(a - from) < turn(to - from);
    };
    // The inner contacts lie on either side of the outer pair's chord seen from the centre.
    double o0 = angle(z.outer[0]), o1 = angle(z.outer[1]);
    EXPECT_NE(within(o0, o1, angle(z.inner[0])), within(o0, o1, angle(z.inner[1])));
}

class MinimumZoneTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
};

}  // namespace

// The exchange from the generator's centre moved by a few hundredths, on every set size alike.
TEST_F(MinimumZoneTest, exchangeMeetsTheBruteForceOnEverySetSize)
{
    struct Case {
        uint32_t seed;
        int n;
    };
    for (const Case& k :
         {Case{1, 1000}, Case{2, 1000}, Case{3, 1000}, Case{4, 10000}, Case{5, 10000}, Case{6, 100000}}) {
        SCOPED_TRACE(testing::Message() << "seed " << k.seed << ", " << k.n << " points");
        LobedRing ring = lobedRing(k.seed, k.n);
        ZoneAnswer reference = candidateZone(ring, 16);
        expectMinimumZoneCondition(ring.xy, reference);
        double c[2] = {ring.centre[0] + 0.03, ring.centre[1] - 0.02};
        double zone = 0.0, mid = 0.0;
        ASSERT_TRUE(minimumZoneCircleFrom(ring.xy.data(), k.n, c, zone, mid));
        EXPECT_NEAR(zone, reference.zone, 1e-9);
        EXPECT_GE(zone, reference.zone - 1e-12);
        EXPECT_NEAR(spreadOver(ring.xy, c), zone, 1e-12);
        EXPECT_NEAR(c[0], reference.centre[0], 1e-7);
        EXPECT_NEAR(c[1], reference.centre[1], 1e-7);
    }
}

// Small sets, partial arcs too: every configuration of all points is tried.
TEST_F(MinimumZoneTest, exchangeMeetsTheExhaustiveSearchOnSmallSets)
{
    struct Case {
        uint32_t seed;
        int n;
        double span;
    };
    for (const Case& k : {Case{11, 8, kZoneTurn}, Case{12, 20, kZoneTurn}, Case{13, 20, kZoneTurn}, Case{14, 20, 4.0},
                          Case{15, 20, 2.5}, Case{16, 5, kZoneTurn}}) {
        SCOPED_TRACE(testing::Message() << "seed " << k.seed << ", " << k.n << " points");
        LobedRing ring = lobedRing(k.seed, k.n, k.span);
        std::vector<int> all(k.n);
        for (int i = 0; i < k.n; ++i)
            all[i] = i;
        ZoneAnswer reference = bruteForceZone(ring.xy, all, all);
        expectMinimumZoneCondition(ring.xy, reference);
        double c[2] = {ring.centre[0] - 0.01, ring.centre[1] + 0.02};
        double zone = 0.0, mid = 0.0;
        ASSERT_TRUE(minimumZoneCircleFrom(ring.xy.data(), k.n, c, zone, mid));
        EXPECT_NEAR(zone, reference.zone, 1e-9);
        EXPECT_GE(zone, reference.zone - 1e-12);
    }
}

// The fit of the feature, from its probed points: the same zone on 1,000 and 10,000 points, in
// any order of the points.
TEST_F(MinimumZoneTest, leastRadialCircleIsTheMinimumZone)
{
    for (int n : {1000, 10000}) {
        SCOPED_TRACE(n);
        LobedRing ring = lobedRing(20 + n, n);
        ZoneAnswer reference = candidateZone(ring, 16);
        std::vector<TestHit> hits;
        for (int i = 0; i < n; ++i)
            hits.push_back({ring.xy[2 * i], ring.xy[2 * i + 1], 4.0});
        for (bool shuffled : {false, true}) {
            if (shuffled)
                std::shuffle(hits.begin(), hits.end(), std::mt19937(5));
            MathCircle zone;
            ASSERT_EQ(FitLeastRadialCircle(Projection(Projection::kXY), zone, makeList(hits)), 0);
            EXPECT_NEAR(zone.getForm(), reference.zone, 1e-9);
            EXPECT_NEAR(zone.getCenterPos().x(), reference.centre[0], 1e-7);
            EXPECT_NEAR(zone.getCenterPos().y(), reference.centre[1], 1e-7);
            double radius;
            zone.getRadius(radius);
            EXPECT_NEAR(radius, zoneDistance(&ring.xy[2 * reference.outer[0]], reference.centre) - reference.zone / 2,
                        1e-9);
        }
    }
}

// Four points and a perfect circle settle at once; fewer points or a reference that collapses
// onto one point are refused, and the caller keeps its own answer.
TEST_F(MinimumZoneTest, degenerateSets)
{
    std::vector<double> perfect;
    for (int i = 0; i < 12; ++i)
        perfect.insert(perfect.end(), {3 + 7 * std::cos(i * kZoneTurn / 12), 7 * std::sin(i * kZoneTurn / 12)});
    double c[2] = {3.001, 0.002}, zone = 1, mid = 0;
    ASSERT_TRUE(minimumZoneCircleFrom(perfect.data(), 12, c, zone, mid));
    EXPECT_NEAR(zone, 0.0, 1e-12);
    EXPECT_NEAR(mid, 7.0, 1e-12);
    EXPECT_NEAR(c[0], 3.0, 1e-12);
    double three[6] = {0, 0, 1, 0, 0, 1};
    EXPECT_FALSE(minimumZoneCircleFrom(three, 3, c, zone, mid));
    double same[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    double s[2] = {0, 0};
    EXPECT_FALSE(minimumZoneCircleFrom(same, 4, s, zone, mid));
}
