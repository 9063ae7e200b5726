#include "platform/boarddrv/ProbeScene.h"

#include "platform/ini/ProfileSection.h"

#include <algorithm>
#include <cmath>

namespace platform::boarddrv {
namespace {

constexpr const char* kIniFile = "tarvo.ini";
constexpr const char* kSection = "SimulatedProbe";
// Positions and sizes a scene may name, in counts: the counters' range.
constexpr double kPositionBound = 2.0e9;
// A ball of at most 50 mm and a sphere of at most 200 mm at 0.5 um a count.
constexpr double kTipBound = 1.0e5;
constexpr double kSphereBound = 4.0e5;
// Enough halvings to pin a contact well below a count on the longest path the counters allow.
constexpr int kSearchSteps = 200;

double distanceToSphere(const ProbeSphere& sphere, const double p[3])
{
    const double* c = sphere.centre;
    return std::hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]) - sphere.diameter / 2.0;
}

double distanceToQualificationSphere(const ProbeScene& s, const double p[3]) { return distanceToSphere(s.sphere, p); }

double distanceToBall(const ProbeScene& s, const double p[3]) { return distanceToSphere(s.ball, p); }

double distanceToBlock(const ProbeScene& s, const double p[3])
{
    double outside[3];
    for (int i = 0; i < 3; ++i)
        outside[i] = std::fmax(0.0, std::fmax(s.blockLow[i] - p[i], p[i] - s.blockHigh[i]));
    return std::hypot(outside[0], outside[1], outside[2]);
}

using Distance = double (*)(const ProbeScene&, const double[3]);

// The first share of the path at which the ball touches the solid: its distance along a straight
// line is convex, so it is smallest at one place, and it falls to the ball's radius at most once
// before that place.
double firstContactWith(const ProbeScene& s, Distance distance, const double from[3], const double to[3])
{
    const double radius = s.tipDiameter / 2.0;
    const auto at = [&](double t) {
        double p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = from[i] + t * (to[i] - from[i]);
        return distance(s, p);
    };
    if (at(0.0) <= radius)
        return -1.0;
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < kSearchSteps && high - low > 1e-15; ++i) {
        const double a = low + (high - low) / 3.0;
        const double b = high - (high - low) / 3.0;
        if (at(a) <= at(b))
            high = b;
        else
            low = a;
    }
    double nearest = (low + high) / 2.0;
    if (at(1.0) <= at(nearest))
        nearest = 1.0;
    if (at(nearest) > radius)
        return -1.0;
    double outside = 0.0;
    double inside = nearest;
    for (int i = 0; i < kSearchSteps && inside - outside > 1e-15; ++i) {
        const double mid = (outside + inside) / 2.0;
        (at(mid) <= radius ? inside : outside) = mid;
    }
    return inside;
}

// The section's readers: one number within its range, three counts X, Y, Z, or the default.
struct Reader {
    ProfileSection section;

    void number(const char* key, double low, double high, double& out) const
    {
        section.number(key, low, high, false, out, "not a number in range");
    }
    void point(const char* key, double out[3]) const
    {
        std::vector<double> read;
        if (section.numbers(key, 3, 3, -kPositionBound, kPositionBound, false, read, "three counts X, Y, Z"))
            std::copy(read.begin(), read.end(), out);
    }
};

constexpr Distance kSolids[] = {distanceToQualificationSphere, distanceToBall, distanceToBlock};

}  // namespace

bool ProbeScene::touches(const double at[3]) const
{
    for (Distance distance : kSolids)
        if (distance(*this, at) <= tipDiameter / 2.0)
            return true;
    return false;
}

double ProbeScene::firstContact(const double from[3], const double to[3]) const
{
    if (touches(from))
        return -1.0;
    double first = -1.0;
    for (Distance distance : kSolids) {
        const double t = firstContactWith(*this, distance, from, to);
        if (t >= 0.0 && (first < 0.0 || t < first))
            first = t;
    }
    return first;
}

ProbeScene defaultProbeScene()
{
    // At 0.5 um a count: a 2 mm ball on the stylus at 0, 0, 0 at power-on; the 20 mm sphere with
    // its centre 15 mm below; the 25 mm ball 45 mm behind it, its centre 35 mm down; a block of
    // 30 x 40 x 50 mm right of them, its left face at X 20 mm, its top 20 mm down.
    ProbeScene s;
    s.tipDiameter = 4000.0;
    s.sphere.diameter = 40000.0;
    s.sphere.centre[2] = -30000.0;
    s.ball.diameter = 50000.0;
    s.ball.centre[1] = 90000.0;
    s.ball.centre[2] = -70000.0;
    const double low[3] = {40000.0, -40000.0, -140000.0};
    const double high[3] = {100000.0, 40000.0, -40000.0};
    std::copy(low, low + 3, s.blockLow);
    std::copy(high, high + 3, s.blockHigh);
    return s;
}

ProbeScene readProbeScene(const double powerOn[3], std::vector<std::string>& problems)
{
    const ProbeScene defaults = defaultProbeScene();
    ProbeScene s = defaults;
    const Reader r{ProfileSection(kSection, problems, kIniFile)};
    r.section.flag("Mounted", s.mounted);
    r.number("TipDiameter", 1.0, kTipBound, s.tipDiameter);
    r.number("SphereDiameter", 1.0, kSphereBound, s.sphere.diameter);
    r.point("SphereCentre", s.sphere.centre);
    r.number("BallDiameter", 1.0, kSphereBound, s.ball.diameter);
    r.point("BallCentre", s.ball.centre);
    r.point("BlockLow", s.blockLow);
    r.point("BlockHigh", s.blockHigh);
    for (int i = 0; i < 3; ++i) {
        if (!(s.blockLow[i] < s.blockHigh[i])) {
            problems.push_back(std::string(kSection) + ": BlockLow not below BlockHigh, ignored");
            std::copy(defaults.blockLow, defaults.blockLow + 3, s.blockLow);
            std::copy(defaults.blockHigh, defaults.blockHigh + 3, s.blockHigh);
            break;
        }
    }
    // A probe that stands in material at power-on could never be moved out without a crash.
    if (s.touches(powerOn)) {
        problems.push_back(std::string(kSection) + ": the stylus stands in material at power-on, no probe mounted");
        s.mounted = false;
    }
    return s;
}

}  // namespace platform::boarddrv
