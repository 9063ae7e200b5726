// Time and accuracy of the form fits on 1,000 points. Each set is built around a known optimum:
// the points lie inside a zone (or outside / inside a circle) whose contacts certify it, so the
// counter "excess" is how much the fit's answer is worse than the exact one (negative would be
// a zone thinner than possible, a wrong result).
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "containers/CountPtr.h"
#include "containers/MemoryAllocator.h"
#include "fitting/FitBestFormLine.h"
#include "fitting/FitBestFormPlane.h"
#include "fitting/FitExtremeCircle.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kZone = 0.05;

void add(ProbedPointList& list, double x, double y, double z, double i, double j, double k)
{
    static CountPtr<ProbeTip> tip(new ProbeTip);
    list.addPoint(ProbedPt(PosVec(x, y, z), UnitVec(i, j, k), tip));
}

// A straight edge 100 long in a band of kZone: two contacts on the upper side near the ends,
// one on the lower side in the middle.
CountPtr<ProbedPointList> edge(int n)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-0.45 * kZone, 0.45 * kZone);
    const double c = std::cos(0.3), s = std::sin(0.3);
    for (int i = 0; i < n; ++i) {
        double a = 100.0 * i / (n - 1);
        double b = u(rng);
        if (i == 1 || i == n - 2)
            b = kZone / 2;
        if (i == n / 2)
            b = -kZone / 2;
        add(*list, 5 + a * c - b * s, 2 + a * s + b * c, 0, -s, c, 0);
    }
    return list;
}

// A face 80 x 80 in a slab of kZone: three contacts on top spanning the face, one below its middle.
CountPtr<ProbedPointList> face(int n)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(-0.45 * kZone, 0.45 * kZone), w(-40, 40);
    const double top[3][2] = {{-38, -38}, {38, -38}, {0, 38}};
    for (int i = 0; i < n; ++i) {
        double x = w(rng), y = w(rng), h = u(rng);
        if (i < 3)
            x = top[i][0], y = top[i][1], h = kZone / 2;
        if (i == 3)
            x = 0, y = -12.67, h = -kZone / 2;
        add(*list, x, y, 10 + 0.01 * x + 0.02 * y + h, 0, 0, -1);
    }
    return list;
}

// A ring of radius 15 whose points lie outside (inscribed) or inside (enclosing) it, with three
// contacts 120 degrees apart.
CountPtr<ProbedPointList> ring(int n, bool outside)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0.0, kZone);
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        double r = 15.0 + (outside ? u(rng) : -u(rng));
        if (i % (n / 3) == 0 && i / (n / 3) < 3)
            r = 15.0;
        add(*list, 20 + r * std::cos(t), -4 + r * std::sin(t), 1, std::cos(t), std::sin(t), 0);
    }
    return list;
}

void BM_BestFormLine(benchmark::State& state)
{
    installStartupRefFrames();
    auto points = edge(static_cast<int>(state.range(0)));
    MathLine line;
    for (auto _ : state)
        benchmark::DoNotOptimize(FitBestFormLine(Projection(Projection::kXY), line, points));
    state.counters["excess"] = line.getForm() - kZone;
}

void BM_BestFormPlane(benchmark::State& state)
{
    installStartupRefFrames();
    auto points = face(static_cast<int>(state.range(0)));
    MathPlane plane;
    for (auto _ : state) {
        Projection projection(Projection::k3D);
        benchmark::DoNotOptimize(FitBestFormPlane(projection, plane, points));
    }
    // The tilt of the face widens its slab by the cosine of the tilt.
    double exact = kZone / std::sqrt(1 + 0.01 * 0.01 + 0.02 * 0.02);
    state.counters["excess"] = plane.getForm() - exact;
}

void BM_MaxInscribedCircle(benchmark::State& state)
{
    installStartupRefFrames();
    auto points = ring(static_cast<int>(state.range(0)), true);
    MathCircle circle;
    for (auto _ : state)
        benchmark::DoNotOptimize(FitMaxInscribedCircle(Projection(Projection::kXY), circle, points));
    double r;
    circle.getRadius(r);
    state.counters["excess"] = 15.0 - r;
}

void BM_MinSuperscribedCircle(benchmark::State& state)
{
    installStartupRefFrames();
    auto points = ring(static_cast<int>(state.range(0)), false);
    MathCircle circle;
    for (auto _ : state)
        benchmark::DoNotOptimize(FitMinSuperscribedCircle(Projection(Projection::kXY), circle, points));
    double r;
    circle.getRadius(r);
    state.counters["excess"] = r - 15.0;
}

}  // namespace

BENCHMARK(BM_BestFormLine)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFormPlane)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxInscribedCircle)->Arg(12)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinSuperscribedCircle)->Arg(12)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);

// The fits run on the block heap, as in the program; without it every allocation would be cut
// from the reserve and never reused.
int main(int argc, char** argv)
{
    createHeap();
    return benchMain::run(argc, argv);
}
