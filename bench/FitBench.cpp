// Circle and line fits on shapes placed far from the machine zero (350, -220, 80 mm), with
// 1 um noise and 3 um lobing, over full and partial arcs. Each case runs our engine and a plain
// Gauss-Newton written here (long double, started at the centroid), and reports the time per
// fit, the point passes (ours) or iterations (plain), and the largest deviation between the two.
//
// Then every least-squares fit and the minimum-zone circle at 1,000, 10,000 and 100,000 points,
// scanned as a measuring machine scans (a helix on the cylinder and the cone, a spiral on the
// sphere, a meander on the plane), with the growth of the time per fit from 1,000 to 10,000
// points printed at the end: linear in the points is a growth of 10.

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "containers/CountPtr.h"
#include "containers/MemoryAllocator.h"
#include "fitting/FitCircle.h"
#include "fitting/FitCone.h"
#include "fitting/FitCylinder.h"
#include "fitting/FitEngine.h"
#include "fitting/FitExtremeCircle.h"
#include "fitting/FitLine.h"
#include "fitting/FitPlane.h"
#include "fitting/FitSphere.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"

namespace {

const double kCx = 350.0, kCy = -220.0, kCz = 80.0;

// The point at angle t and radius r about the centre, probed outward.
void onCircle(double t, double r, FitSample& s)
{
    s.p[0] = kCx + r * std::cos(t);
    s.p[1] = kCy + r * std::sin(t);
    s.p[2] = kCz;
    s.u[0] = std::cos(t);
    s.u[1] = std::sin(t);
    s.u[2] = 0.0;
}

std::vector<FitSample> circleSamples(int n, double spanDeg)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 1e-3);
    std::vector<FitSample> s(n);
    double span = spanDeg * M_PI / 180.0;
    for (int i = 0; i < n; ++i) {
        double t = 0.3 + span * i / (spanDeg >= 360.0 ? n : n - 1);
        onCircle(t, 12.5 + 3e-3 * std::cos(3 * t) + noise(rng), s[i]);
    }
    return s;
}

std::vector<FitSample> lineSamples(int n)
{
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 1e-3);
    std::vector<FitSample> s(n);
    double d[2] = {std::cos(0.7), std::sin(0.7)};
    for (int i = 0; i < n; ++i) {
        double t = -40.0 + 80.0 * i / (n - 1);
        double off = noise(rng) + 2e-3 * std::sin(t / 5.0);
        s[i].p[0] = kCx + t * d[0] - off * d[1];
        s[i].p[1] = kCy + t * d[1] + off * d[0];
        s[i].p[2] = kCz;
        s[i].u[0] = 0.0;
        s[i].u[1] = -1.0;
    }
    return s;
}

// The plain reference: Gauss-Newton on r - |p - c| in long double, from the centroid.
int plainCircle(const std::vector<FitSample>& s, long double (&x)[3])
{
    long double cx = 0, cy = 0;
    for (const FitSample& q : s) {
        cx += q.p[0];
        cy += q.p[1];
    }
    cx /= s.size();
    cy /= s.size();
    long double r = 0;
    for (const FitSample& q : s)
        r += std::hypot((long double)q.p[0] - cx, (long double)q.p[1] - cy);
    r /= s.size();
    x[0] = cx;
    x[1] = cy;
    x[2] = r;
    int it = 0;
    for (; it < 100; ++it) {
        long double a[3][3] = {}, b[3] = {};
        for (const FitSample& q : s) {
            long double dx = x[0] - q.p[0], dy = x[1] - q.p[1];
            long double d = std::sqrt(dx * dx + dy * dy);
            long double j[3] = {-dx / d, -dy / d, 1};
            long double e = x[2] - d;
            for (int k = 0; k < 3; ++k) {
                b[k] -= j[k] * e;
                for (int l = 0; l < 3; ++l)
                    a[k][l] += j[k] * j[l];
            }
        }
        // Gaussian elimination; the normal matrix is positive definite.
        for (int k = 0; k < 3; ++k)
            for (int i = k + 1; i < 3; ++i) {
                long double f = a[i][k] / a[k][k];
                for (int l = k; l < 3; ++l)
                    a[i][l] -= f * a[k][l];
                b[i] -= f * b[k];
            }
        long double dlt[3];
        for (int k = 2; k >= 0; --k) {
            long double sum = b[k];
            for (int l = k + 1; l < 3; ++l)
                sum -= a[k][l] * dlt[l];
            dlt[k] = sum / a[k][k];
        }
        for (int k = 0; k < 3; ++k)
            x[k] += dlt[k];
        if (std::fabs((double)dlt[0]) + std::fabs((double)dlt[1]) + std::fabs((double)dlt[2]) < 1e-13)
            break;
    }
    return it + 1;
}

template <class T>
class Counting : public FitEngineArray<T> {
public:
    using FitEngineArray<T>::FitEngineArray;
    void reset() override
    {
        ++mPasses;
        FitEngineArray<T>::reset();
    }
    int mPasses = 0;
};

void BM_Circle(benchmark::State& state)
{
    auto s = circleSamples(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
    long double ref[3];
    plainCircle(s, ref);
    int passes = 0;
    double dev = 0;
    for (auto _ : state) {
        Counting<FitCircle2D_ZRP> engine(s.data(), static_cast<int32_t>(s.size()));
        CircleFitInfo info;
        benchmark::DoNotOptimize(engine.fit(info));
        passes = engine.mPasses;
        dev = std::fmax(std::fabs(info.center[0] - (double)ref[0]),
                        std::fmax(std::fabs(info.center[1] - (double)ref[1]), std::fabs(info.radius - (double)ref[2])));
    }
    state.counters["passes"] = passes;
    state.counters["dev_mm"] = dev;
}

void BM_CirclePlainGaussNewton(benchmark::State& state)
{
    auto s = circleSamples(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
    int iterations = 0;
    for (auto _ : state) {
        long double x[3];
        iterations = plainCircle(s, x);
        benchmark::DoNotOptimize(x);
    }
    state.counters["iterations"] = iterations;
}

void BM_Line(benchmark::State& state)
{
    auto s = lineSamples(static_cast<int>(state.range(0)));
    int passes = 0;
    for (auto _ : state) {
        Counting<FitLine2D_ZRP> engine(s.data(), static_cast<int32_t>(s.size()));
        LineFitInfo info;
        benchmark::DoNotOptimize(engine.fit(info));
        passes = engine.mPasses;
    }
    state.counters["passes"] = passes;
}

void circleArgs(benchmark::internal::Benchmark* b)
{
    for (int span : {360, 190, 90, 20})
        for (int n : {3, 10, 100, 1000, 10000})
            b->Args({n, span});
}

// ---- every fit at 1k, 10k and 100k points ----------------------------------------------

// A point of a shape about the axis (0.2, -0.1, 0.9747) through (350, -220, 80): radius r at
// angle t about the axis and height h along it.
void aboutAxis(double h, double t, double r, FitSample& s)
{
    const double u[3] = {0.2, -0.1, 0.9747};
    const double e1[3] = {0.9798, 0.0, -0.2010};
    const double e2[3] = {u[1] * e1[2] - u[2] * e1[1], u[2] * e1[0] - u[0] * e1[2], u[0] * e1[1] - u[1] * e1[0]};
    const double o[3] = {350.0, -220.0, 80.0};
    for (int i = 0; i < 3; ++i) {
        double radial = std::cos(t) * e1[i] + std::sin(t) * e2[i];
        s.p[i] = o[i] + h * u[i] + r * radial;
        s.u[i] = -radial;
    }
}

// Form of 2 um lobes and 1 um noise.
double formAt(std::mt19937& rng, double t)
{
    std::uniform_real_distribution<double> noise(-5e-4, 5e-4);
    return 1e-3 * std::cos(3 * t + 0.4) + 5e-4 * std::cos(7 * t) + noise(rng);
}

// Twelve turns of a helix from height 5 to 35; cone: radius growing with the height.
std::vector<FitSample> helix(int n, bool cone)
{
    std::mt19937 rng(21);
    std::vector<FitSample> s(n);
    for (int k = 0; k < n; ++k) {
        double t = 12.0 * 2.0 * M_PI * k / n, h = 5.0 + 30.0 * k / n;
        double r = (cone ? h * std::tan(0.2618) : 20.0) + formAt(rng, t);
        aboutAxis(h, t, r, s[k]);
    }
    return s;
}

// A meander over a face of 80 x 80 mm, tilted.
std::vector<FitSample> meander(int n)
{
    std::mt19937 rng(22);
    std::vector<FitSample> s(n);
    int rows = static_cast<int>(std::sqrt(n));
    for (int k = 0; k < n; ++k) {
        double y = 80.0 * (k / rows) / rows, x = 80.0 * (k % rows) / rows;
        if ((k / rows) % 2 == 1)
            x = 80.0 - x;
        s[k].p[0] = 350 + x;
        s[k].p[1] = -220 + y;
        s[k].p[2] = 80 + 0.05 * x - 0.02 * y + formAt(rng, x / 7);
        s[k].u[0] = 0.0;
        s[k].u[2] = -1.0;
    }
    return s;
}

// A spiral from the pole of a sphere of radius 25 down to 60 degrees below it.
std::vector<FitSample> spiral(int n)
{
    std::mt19937 rng(23);
    std::vector<FitSample> s(n);
    for (int k = 0; k < n; ++k) {
        double polar = (M_PI / 3.0) * k / n, t = 20.0 * 2.0 * M_PI * k / n;
        double r = 25.0 + formAt(rng, t);
        double d[3] = {std::sin(polar) * std::cos(t), std::sin(polar) * std::sin(t), std::cos(polar)};
        for (int i = 0; i < 3; ++i) {
            s[k].p[i] = (i == 0 ? 350.0 : i == 1 ? -220.0 : 80.0) + r * d[i];
            s[k].u[i] = -d[i];
        }
    }
    return s;
}

// A full circle of radius 50 in the plane, 2 to 20 um of lobes and noise.
std::vector<FitSample> roundness(int n)
{
    std::mt19937 rng(24);
    std::vector<FitSample> s(n);
    std::uniform_real_distribution<double> noise(-1e-3, 1e-3);
    for (int k = 0; k < n; ++k) {
        double t = 2.0 * M_PI * k / n;
        onCircle(t, 50.0 + 3e-3 * std::cos(3 * t + 0.4) + 2e-3 * std::cos(8 * t + 1.1) + noise(rng), s[k]);
    }
    return s;
}

// The fits over stored positions read them without a pass of their own: no count of passes.
template <class Engine, class Info>
void fitSamples(benchmark::State& state, const std::vector<FitSample>& s)
{
    int32_t status = 0;
    for (auto _ : state) {
        FitEngineArray<Engine> engine(s.data(), static_cast<int32_t>(s.size()));
        Info info;
        status = engine.fit(info);
        benchmark::DoNotOptimize(info);
    }
    state.counters["status"] = status;
}

void BM_FitPlane(benchmark::State& state)
{
    fitSamples<FitPlane3D_ZRP, PlaneFitInfo>(state, meander(static_cast<int>(state.range(0))));
}

void BM_FitCircle(benchmark::State& state)
{
    fitSamples<FitCircle2D_ZRP, CircleFitInfo>(state, roundness(static_cast<int>(state.range(0))));
}

void BM_FitSphere(benchmark::State& state)
{
    fitSamples<FitSphere3D_ZRP, SphereFitInfo>(state, spiral(static_cast<int>(state.range(0))));
}

void BM_FitCylinder(benchmark::State& state)
{
    fitSamples<FitCylinder3D_ZRP, CylinderFitInfo>(state, helix(static_cast<int>(state.range(0)), false));
}

void BM_FitCone(benchmark::State& state)
{
    fitSamples<FitCone3D_ZRP, ConeFitInfo>(state, helix(static_cast<int>(state.range(0)), true));
}

// The minimum-zone circle of the feature, from its probed points.
void BM_MinimumZoneCircle(benchmark::State& state)
{
    installStartupRefFrames();
    std::vector<FitSample> s = roundness(static_cast<int>(state.range(0)));
    CountPtr<ProbedPointList> list(new ProbedPointList);
    CountPtr<ProbeTip> tip(new ProbeTip);
    for (const FitSample& q : s)
        list->addPoint(ProbedPt(PosVec(q.p[0], q.p[1], q.p[2]), UnitVec(q.u[0], q.u[1], q.u[2]), tip));
    MathCircle circle;
    int32_t status = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(status = FitLeastRadialCircle(Projection(Projection::kXY), circle, list));
    state.counters["form_um"] = 1e3 * circle.getForm();
    state.counters["status"] = status;
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond); }

// The console's report, and the growth from 1,000 to 10,000 points of each fit at the end.
class GrowthReporter : public benchMain::CheckedReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CheckedReporter::ReportRuns(runs);
        // With repetitions, the median stands for the case.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            std::string name = r.run_name.str();
            size_t slash = name.rfind('/');
            if (slash != std::string::npos)
                mTimes[name.substr(0, slash)][name.substr(slash + 1)] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (auto& [fit, times] : mTimes)
            if (times.count("1000") && times.count("10000"))
                std::printf("%-24s growth 1k -> 10k: %.1f\n", fit.c_str(), times["10000"] / times["1000"]);
    }

private:
    std::map<std::string, std::map<std::string, double>> mTimes;
};

}  // namespace

BENCHMARK(BM_FitPlane)->Apply(sizes);
BENCHMARK(BM_FitCircle)->Apply(sizes);
BENCHMARK(BM_FitSphere)->Apply(sizes);
BENCHMARK(BM_FitCylinder)->Apply(sizes);
BENCHMARK(BM_FitCone)->Apply(sizes);
BENCHMARK(BM_MinimumZoneCircle)->Apply(sizes);
BENCHMARK(BM_Circle)->Apply(circleArgs);
BENCHMARK(BM_CirclePlainGaussNewton)->Apply(circleArgs);
BENCHMARK(BM_Line)->Arg(2)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
// The fits run on the block heap, as in the program; without it every allocation would be cut
// from the reserve and never reused.
int main(int argc, char** argv)
{
    createHeap();
    GrowthReporter reporter;
    return benchMain::run(argc, argv, reporter);
}
