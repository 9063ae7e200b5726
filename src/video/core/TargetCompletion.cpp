// The completion of a multi-edge line, circle or arc from its first measured points: the places of
// the feature's remaining edges, of which those a measured point already covers are dropped; the
// rest is grouped into targets and played back.
#include "video/core/MultiEdge.h"

#include "features/core/FeatureList.h"
#include "features/core/MeasuredFeature.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "services/Measure.h"
#include "video/core/MeasuredPoints.h"
#include "video/core/VideoSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kCompletionFitTolerance = 1e-10;
// A target size below these leaves no step between its edges.
constexpr int32_t kMinLinePoints = 2;
constexpr int32_t kMinRoundPoints = 3;

// Brings atan2's range of -pi to pi into one turn from 0: -pi/2 becomes 3pi/2.
double wrapAngle(double a) { return a < 0.0 ? a + kTwoPi : a; }

double pointAngle(const ProbedPt& p, const double (&c)[2])
{
    return wrapAngle(std::atan2(p.getPosition().y() - c[1], p.getPosition().x() - c[0]));
}

double spaceDistance(const PosVec& a, const PosVec& b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void gradientOf(const ProbedPt& p, EdgeGradient& out)
{
    for (int32_t i = 0; i < 5; ++i)
        out.g[i] = p.getGrad(i);
}

bool pointAt(int32_t index, ProbedPt& out)
{
    const CountPtr<ProbedPointList> points = measuredPoints();
    // The false past the last point is what ends the loops that count an index up until pointAt
    // fails.
    return points.isValid() && points->getAt(index, out);
}

// An iterator over the measurement's points.
struct MeasuredPoints {
    MeasuredPoints()
    {
        // Without a point list the iterator stays unbound.
        if (const CountPtr<ProbedPointList> points = measuredPoints(); points.isValid())
            points->bindIterator(it);
    }
    ProbedPtIterator it;
};

void finishUnlessRunning()
{
    // While a program runs, the measurement is not finished here, although completeTarget still
    // reports success.
    if (!gProgramManager.isRunning())
        measure().finishMeasurement(false);
}

void appendRadialEdge(DeQueue<TargetEdge>& edges, const double (&c)[2], double r, double angle, int32_t sense, double z)
{
    // Sense 1 points the direction away from the centre and -1 towards it. Centre (0, 0), radius
    // 10, angle 0 and sense -1 give the position (10, 0) and the direction (-1, 0).
    TargetEdge e;
    e.position = PosVec(c[0] + r * std::cos(angle), c[1] + r * std::sin(angle), z);
    e.direction[0] = sense * std::cos(angle);
    e.direction[1] = sense * std::sin(angle);
    e.direction[2] = 0.0;
    edges.append(e);
}

// The common frame: m points measured of the target size n; generate fills the edges and the used
// indices.
template <class Generate>
bool completeTarget(int32_t minimum, int32_t size, Generate generate)
{
    // False means that nothing was finished or played back. True means that the feature is
    // complete or that the playback of its remaining edges was started.
    if (!isMeasuring() || !measuredPoints().isValid() || gPointsEntered < minimum)
        return false;
    const int32_t n = std::max(size, minimum);
    // This path returns before generate runs, so the caller's z and gradient keep their old
    // values.
    if (gPointsEntered == n) {
        finishUnlessRunning();
        return true;
    }
    DeQueue<TargetEdge> edges;
    Array<int32_t> used;
    if (!generate(n, edges, used))
        return false;
    // generate already leaves out the places of the points it lists in used. Other measured points
    // may cover further places, and those are dropped here.
    RemoveMatchedEdges(edges, MeasuredPoints().it, used);
    if (edges.count() > 0) {
        BuildTargetGroups(edges);
        // Playback gets the full target size n, not the number of edges left.
        StartTargetPlayback(n, true);
    } else {
        finishUnlessRunning();
    }
    return true;
}

// The end angle of the arc from the start angle s over the measured points after the first: the
// point that lies farthest round in the arc's sense (the earlier on a tie).
double arcExtent(double s, const double (&c)[2], bool counterClockwise, int32_t& endIndex)
{
    ProbedPt p;
    double end = 0.0, best = 0.0;
    for (int32_t i = 1; pointAt(i, p); ++i) {
        // The angle is moved by a full turn where needed, so that it lies on the arc's side of s
        // and the extent is not negative. Counter-clockwise from s = 3pi/2, a point at pi/2
        // becomes 5pi/2 with an extent of pi.
        double a = pointAngle(p, c);
        if (counterClockwise && s > a)
            a += kTwoPi;
        if (!counterClockwise && a > s)
            a -= kTwoPi;
        const double extent = counterClockwise ? a - s : s - a;
        // The first candidate is taken even with an extent of 0, so end and endIndex then belong
        // to a measured point.
        if (i == 1 || extent > best) {
            best = extent;
            end = a;
            endIndex = i;
        }
    }
    // The end must stay on the arc's side of s, because completeArcTarget takes its signed step
    // from the difference. Clockwise from s = pi/2, an end of -pi/2 is raised to 3pi/2 here and
    // lowered to -pi/2 again below.
    if (end < 0.0)
        end += kTwoPi;
    if (counterClockwise && end < s)
        end += kTwoPi;
    if (!counterClockwise && end > s)
        end -= kTwoPi;
    return end;
}

}  // namespace

// The circle comes from all the points, but the start angle, sense, gradient and z come from the
// first one alone. These four are written only on success, while fit may change on failure too.
bool GetCircleOrArcPoints(double& z, const ProbedPtIterator& points, CircleFitData& fit, double& startAngle,
                          EdgeGradient& gradient, int32_t& sense)
{
    FitEngineTix_Target engine(points);
    fit.pointCount = engine.pointCount();
    const int32_t status = engine.fit(fit, true, kCompletionFitTolerance);
    if (status != 0) {
        gOtLog << "GetCircleOrArcPoints failed: " << status << '\n';
        return false;
    }
    ProbedPtIterator it;
    if (DeQueue<ProbedPt>* list = points.container())
        it.attach(*list);
    ProbedPt first;
    it.first();
    if (!it.get(first))
        return false;
    const double c[2] = {fit.center[0], fit.center[1]};
    startAngle = pointAngle(first, c);
    const PosVec p = first.getPosition();
    const UnitVec d = first.getDirection();
    // The dot product of the first point's direction and its offset from the centre tells outward
    // from inward. With centre (0, 0), point (10, 0) and direction (-1, 0) it is -10, so the sense
    // is -1; 0 counts as outward.
    sense = d.x() * (p.x() - c[0]) + d.y() * (p.y() - c[1]) >= 0.0 ? 1 : -1;
    gradientOf(first, gradient);
    z = p.z();
    return true;
}

bool GetCircleOrArcPoints(double& z, const ProbedPtIterator& points, CircleFitData& fit, double& startAngle,
                          double& endAngle, EdgeGradient& gradient, int32_t& sense, int32_t& endIndex)
{
    if (!GetCircleOrArcPoints(z, points, fit, startAngle, gradient, sense))
        return false;
    ProbedPt first, second;
    // These points come from the current measurement and not from the iterator, so the iterator
    // must run over the same list.
    if (!pointAt(0, first) || !pointAt(1, second))
        return false;
    const double c[2] = {fit.center[0], fit.center[1]};
    const PosVec p = first.getPosition(), q = second.getPosition();
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    endIndex = 1;
    // The cross product is positive when the centre lies to the left of the way from the first
    // point to the second, which means counter-clockwise. Centre (0, 0), first (10, 0) and second
    // (0, 10) give 100. This holds while the second point is less than half a turn on from the
    // first.
    endAngle = arcExtent(startAngle, c, (c[1] - p.y()) * dx - (c[0] - p.x()) * dy > 0.0, endIndex);
    return true;
}

bool completeCircleTarget(double& z, EdgeGradient& gradient)
{
    return completeTarget(kMinRoundPoints, getCirclePoints(),
                          [&](int32_t n, DeQueue<TargetEdge>& edges, Array<int32_t>& used) {
                              CircleFitData fit;
                              double start = 0.0;
                              int32_t sense = 1;
                              if (!GetCircleOrArcPoints(z, MeasuredPoints().it, fit, start, gradient, sense))
                                  return false;
                              used.append(0);
                              const double c[2] = {fit.center[0], fit.center[1]};
                              // The circle closes, so n points have n gaps, and i = 0 is the first
                              // measured point itself. With n = 4 and start 0 the edges lie at
                              // pi/2, pi and 3pi/2.
                              for (int32_t i = 1; i <= n - 1; ++i)
                                  appendRadialEdge(edges, c, fit.radius, start + i * kTwoPi / n, sense, z);
                              return true;
                          });
}

bool completeArcTarget(double& z, EdgeGradient& gradient)
{
    return completeTarget(
        kMinRoundPoints, getArcPoints(), [&](int32_t n, DeQueue<TargetEdge>& edges, Array<int32_t>& used) {
            CircleFitData fit;
            double start = 0.0, end = 0.0;
            int32_t sense = 1, endIndex = 1;
            if (!GetCircleOrArcPoints(z, MeasuredPoints().it, fit, start, end, gradient, sense, endIndex))
                return false;
            used.append(endIndex);
            used.append(0);
            const double c[2] = {fit.center[0], fit.center[1]};
            // An arc is open, so n points have n - 1 gaps and both ends are already measured. From
            // 0 to pi with n = 5 the step is pi/4 and three edges are added. A clockwise arc gives
            // a negative step.
            const double step = (end - start) / (n - 1);
            for (int32_t i = 1; i <= n - 2; ++i)
                appendRadialEdge(edges, c, fit.radius, start + i * step, sense, z);
            return true;
        });
}

bool completeLineTarget(double& z, EdgeGradient& gradient)
{
    return completeTarget(kMinLinePoints, getLinePoints(),
                          [&](int32_t n, DeQueue<TargetEdge>& edges, Array<int32_t>& used) {
                              // The farthest pair: B the farthest from the first point, then A the farthest from B.
                              ProbedPt a, b, p;
                              if (!pointAt(0, a) || !pointAt(1, b))
                                  return false;
                              int32_t aIndex = 0, bIndex = 1;
                              double largest = spaceDistance(a.getPosition(), b.getPosition());
                              for (int32_t i = 2; pointAt(i, p); ++i) {
                                  const double d = spaceDistance(p.getPosition(), a.getPosition());
                                  if (d > largest)
                                      largest = d, b = p, bIndex = i;
                              }
                              // largest carries over, so A changes only for a point farther from B
                              // than the first point is. For points at 3, 0 and 10 along a line, B
                              // becomes 10 at distance 7, then A becomes 0 at distance 10.
                              for (int32_t i = 1; pointAt(i, p); ++i) {
                                  if (i == bIndex)
                                      continue;
                                  const double d = spaceDistance(p.getPosition(), b.getPosition());
                                  if (d > largest)
                                      largest = d, a = p, aIndex = i;
                              }
                              used.prepend(aIndex);
                              used.prepend(bIndex);
                              const PosVec pa = a.getPosition(), pb = b.getPosition();
                              z = (pa.z() + pb.z()) / 2;
                              // A perpendicular to the line, turned to the side of A's measured
                              // direction. A (0, 0) and B (10, 0) give (0, 10); a measured
                              // direction of (0, -1) flips it to (0, -10).
                              double normal[2] = {pa.y() - pb.y(), pb.x() - pa.x()};
                              const UnitVec r = a.getDirection();
                              if (!(normal[0] * r.x() + normal[1] * r.y() >= 0.0))
                                  normal[0] = -normal[0], normal[1] = -normal[1];
                              normalizeDirection2D(normal);
                              // The ends are measured, so only the places between them are filled:
                              // from 0 to 10 with n = 5 the step is 2.5 and the edges lie at 2.5,
                              // 5 and 7.5. They all take the mean z of the two ends.
                              const double step[2] = {(pb.x() - pa.x()) / (n - 1), (pb.y() - pa.y()) / (n - 1)};
                              for (int32_t i = 1; i <= n - 2; ++i) {
                                  TargetEdge e;
                                  e.position = PosVec(pa.x() + i * step[0], pa.y() + i * step[1], z);
                                  e.direction[0] = normal[0];
                                  e.direction[1] = normal[1];
                                  e.direction[2] = 0.0;
                                  edges.append(e);
                              }
                              // With n = 2 there is no place between the ends, and gradient keeps
                              // its old value.
                              if (edges.count() > 0)
                                  gradientOf(a, gradient);
                              return true;
                          });
}
