// Fits in space over plain arrays of points, to hold their cost: a plane of 1,000 points under
// 50 microseconds, a cylinder or a cone of 1,000 points under 1 ms, and linear in n.
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "containers/MemoryAllocator.h"
#include "fitting/FitCone.h"
#include "fitting/FitCylinder.h"
#include "fitting/FitEngine.h"
#include "fitting/FitPlane.h"
#include "fitting/FitSphere.h"

namespace {

// Rings of 20 about a tilted axis far from the origin; radiusAt gives the radius at a height.
template <class RadiusAt>
std::vector<FitSample> rings(int n, RadiusAt radiusAt)
{
    const double u[3] = {0.2, -0.1, 0.9747};
    const double e1[3] = {0.9798, 0.0, -0.2010};
    const double e2[3] = {u[1] * e1[2] - u[2] * e1[1], u[2] * e1[0] - u[0] * e1[2], u[0] * e1[1] - u[1] * e1[0]};
    std::vector<FitSample> out(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double h = 12.0 + 18.0 * (k / 20) / (n / 20 > 1 ? n / 20 - 1 : 1);
        double t = 0.3 + 2.0 * M_PI * (k % 20) / 20 + 0.001 * k;
        double r = radiusAt(h) + 0.002 * std::sin(7.3 * k);
        for (int i = 0; i < 3; ++i)
            out[k].p[i] = (i == 0   ? 350.0
                           : i == 1 ? -220.0
                                    : 80.0) +
                          h * u[i] + r * (std::cos(t) * e1[i] + std::sin(t) * e2[i]);
    }
    return out;
}

void BM_Plane(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<FitSample> s(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double x = (k % 37) * 1.3, y = (k / 37) * 0.9;
        s[k].p[0] = 350 + x;
        s[k].p[1] = -220 + y;
        s[k].p[2] = 80 + 0.05 * x - 0.02 * y + 0.002 * std::sin(3.1 * k);
    }
    for (auto _ : state) {
        FitEngineArray<FitPlane3D_ZRP> engine(s.data(), n);
        PlaneFitInfo info;
        benchmark::DoNotOptimize(engine.fit(info));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Plane)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_Sphere(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<FitSample> s(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double z = 0.95 - 0.9 * k / n, t = 2.399963 * k, rho = std::sqrt(1 - z * z);
        double r = 12.5 + 0.002 * std::sin(5.7 * k);
        s[k].p[0] = 350 + r * rho * std::cos(t);
        s[k].p[1] = -220 + r * rho * std::sin(t);
        s[k].p[2] = 80 + r * z;
    }
    for (auto _ : state) {
        FitEngineArray<FitSphere3D_ZRP> engine(s.data(), n);
        SphereFitInfo info;
        benchmark::DoNotOptimize(engine.fit(info));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Sphere)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_Cylinder(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<FitSample> s = rings(n, [](double) { return 9.0; });
    for (auto _ : state) {
        FitEngineArray<FitCylinder3D_ZRP> engine(s.data(), n);
        CylinderFitInfo info;
        benchmark::DoNotOptimize(engine.fit(info));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Cylinder)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_Cone(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<FitSample> s = rings(n, [](double h) { return h * std::tan(0.2618); });
    for (auto _ : state) {
        FitEngineArray<FitCone3D_ZRP> engine(s.data(), n);
        ConeFitInfo info;
        benchmark::DoNotOptimize(engine.fit(info));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Cone)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

// The fits run on the block heap, as in the program; without it every allocation would be cut
// from the reserve and never reused.
int main(int argc, char** argv)
{
    createHeap();
    return benchMain::run(argc, argv);
}
