// The crosshair's edge chain on a simulated camera frame: the coarse edge at radius 20, its
// direction and the refined edge, against a naive reference that takes every gradient of the
// square around the crosshair and interpolates the half-contrast crossing along the row. The
// goal is a chain well under 1 ms. Then the camera's frames: each must render within its frame
// period (33 ms), sharp, defocused and with noise.
#include "BenchMain.h"

#include "containers/MemoryAllocator.h"
#include "platform/camera/SimCamera.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// An edge at 20 degrees crossing the image near the crosshair (320, 240).
struct EdgeScene {
    simcamera::Settings settings;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 480);
    EdgeScene()
    {
        settings.scene = simcamera::kStraightEdge;
        settings.edgeX = 503.37;
        settings.edgeY = 400.0;
        settings.edgeAngle = 200;
        simcamera::Renderer renderer;
        renderer.render(settings, 0, 0, 300, 0, pixels.data(), 640, 480);
    }
};

const EdgeScene& scene()
{
    static EdgeScene s;
    return s;
}

// How far an image point lies from the scene's edge, in pixels.
double offEdge(double i, double j)
{
    const simcamera::Settings& s = scene().settings;
    double sx = 0, sy = 0;
    simcamera::imageToScene(s, 0, 0, i, j, sx, sy);
    double a = s.edgeAngle * M_PI / 180;
    return std::fabs((sx - s.edgeX) * std::cos(a) + (sy - s.edgeY) * std::sin(a));
}

void BM_EdgeChain(benchmark::State& state)
{
    EdgeFrameScope frame(EdgeFrame::greyFrame(scene().pixels.data(), 640, 480));
    setActiveCrosshairRadius(20);
    VideoEdgePoint found;
    for (auto _ : state) {
        int32_t ex = 0, ey = 0, quality = 0;
        double d[2] = {1, 0};
        VideoEdgePoint record;
        if (findCoarseEdge(320, 240, 20, ex, ey, quality, 1400) && edgeDirection(ex, ey, d))
            refineEdge(ex, ey, d, record);
        benchmark::DoNotOptimize(record);
        found = record;
    }
    state.counters["offEdgePx"] = offEdge(found.position[0], found.position[1]);
}
BENCHMARK(BM_EdgeChain)->Unit(benchmark::kMicrosecond);

void BM_NaiveEdgeReference(benchmark::State& state)
{
    const uint8_t* p = scene().pixels.data();
    auto at = [p](int x, int y) { return static_cast<int>(p[y * 640 + x]); };
    double x = 0;
    int row = 240;
    for (auto _ : state) {
        // Every gradient of the square, the largest kept.
        int best = -1, bx = 320, by = 240;
        for (int y = 220; y <= 260; ++y)
            for (int xx = 300; xx <= 340; ++xx) {
                int g = 0;
                for (int k = 2; k <= 5; ++k)
                    g += std::abs(at(xx - k, y) - at(xx + k, y)) + std::abs(at(xx, y - k) - at(xx, y + k));
                if (g > best) {
                    best = g;
                    bx = xx;
                    by = y;
                }
            }
        // The half-contrast crossing along the row.
        int lo = at(bx - 6, by), hi = at(bx + 6, by);
        double half = (lo + hi) / 2.0;
        x = bx;
        for (int xx = bx - 6; xx < bx + 6; ++xx)
            if ((at(xx, by) - half) * (at(xx + 1, by) - half) <= 0 && at(xx, by) != at(xx + 1, by)) {
                x = xx + (half - at(xx, by)) / (at(xx + 1, by) - at(xx, by));
                break;
            }
        row = by;
        benchmark::DoNotOptimize(x);
    }
    state.counters["offEdgePx"] = offEdge(x, row);
}
BENCHMARK(BM_NaiveEdgeReference)->Unit(benchmark::kMicrosecond);

// Scene, Z (stage units from focus) and noise.
void BM_CameraFrame(benchmark::State& state)
{
    simcamera::Settings s;
    s.scene = static_cast<int32_t>(state.range(0));
    s.noise = static_cast<double>(state.range(2));
    std::vector<uint8_t> out(640 * 480);
    simcamera::Renderer renderer;
    uint64_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            renderer.render(s, 0, 0, static_cast<int32_t>(state.range(1)), n++, out.data(), 640, 480));
}
BENCHMARK(BM_CameraFrame)
    ->Args({simcamera::kDemoFlat, 0, 0})
    ->Args({simcamera::kDemoFlat, 600, 0})
    ->Args({simcamera::kDisc, 0, 2})
    ->Args({simcamera::kChecker, 0, 0})
    ->Args({simcamera::kChecker, 300, 0})
    ->Args({simcamera::kStraightEdge, 1500, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// On the block heap, as in the program.
int main(int argc, char** argv)
{
    createHeap();
    return benchMain::run(argc, argv);
}
