// Circle and line fits on shapes placed far from the machine zero (350, -220, 80 mm), with
// 1 um noise and 3 um lobing, over full and partial arcs. Each case runs our engine and a plain
// Gauss-Newton written here (long double, started at the centroid), and reports the time per
// fit, the point passes (ours) or iterations (plain), and the largest deviation between the two.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "containers/MemoryAllocator.h"
#include "fitting/FitCircle.h"
#include "fitting/FitEngine.h"
#include "fitting/FitLine.h"

namespace {

const double kCx = 350.0, kCy = -220.0, kCz = 80.0;

std::vector<FitSample> circleSamples(int n, double spanDeg)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 1e-3);
    std::vector<FitSample> s(n);
    double span = spanDeg * M_PI / 180.0;
    for (int i = 0; i < n; ++i) {
        double t = 0.3 + span * i / (spanDeg >= 360.0 ? n : n - 1);
        double r = 12.5 + 3e-3 * std::cos(3 * t) + noise(rng);
        s[i].p[0] = kCx + r * std::cos(t);
        s[i].p[1] = kCy + r * std::sin(t);
        s[i].p[2] = kCz;
        s[i].u[0] = std::cos(t);
        s[i].u[1] = std::sin(t);
        s[i].u[2] = 0.0;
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

}  // namespace

BENCHMARK(BM_Circle)->Apply(circleArgs);
BENCHMARK(BM_CirclePlainGaussNewton)->Apply(circleArgs);
BENCHMARK(BM_Line)->Arg(2)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
// The fits run on the block heap, as in the program; without it every allocation would be cut
// from the reserve and never reused.
int main(int argc, char** argv)
{
    createHeap();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
