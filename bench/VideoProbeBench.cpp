// The video probe's tick in the single-edge tool on a simulated camera frame with an edge near the
// crosshair: the coarse search, direction, sub-pixel refinement, the conversion into the part and
// the quality sample. The goal is a tick well under 1 ms.
#include "BenchMain.h"

#include "containers/MemoryAllocator.h"
#include "devices/DeviceHost.h"
#include "platform/camera/SimCamera.h"
#include "platform/host/FakeHost.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"
#include "video/core/LiveVideo.h"
#include "video/core/VideoGeometry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> edgePicture()
{
    std::vector<uint8_t> pixels(640 * 480);
    simcamera::Settings settings;
    settings.scene = simcamera::kStraightEdge;
    settings.edgeX = 503.37;
    settings.edgeY = 400.0;
    settings.edgeAngle = 200;
    simcamera::Renderer renderer;
    renderer.render(settings, 0, 0, 300, 0, pixels.data(), 640, 480);
    return pixels;
}

void BM_SingleEdgeTick(benchmark::State& state)
{
    static const std::vector<uint8_t> pixels = edgePicture();
    EdgeFrameScope frame(EdgeFrame::greyFrame(pixels.data(), 640, 480));
    setActiveCrosshairRadius(20);
    gVideoGeometry.centreX = 320.0;
    gVideoGeometry.centreY = 240.0;
    FakeHost host(1000);
    host.setStepLimit(UINT64_MAX);
    setDeviceHost(&host);
    gVideoProbe.setToolMode(videoTool::kSingleEdge, false);
    int64_t found = 0;
    for (auto _ : state) {
        host.advanceClock(videoTool::kTickPeriodMs + 1);
        vedTick(true);
        double edge[3];
        found += vedGetLastEdgePoint(edge) ? 1 : 0;
    }
    state.counters["edgeFound"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    gVideoProbe.resetAll();
    setDeviceHost(nullptr);
}
BENCHMARK(BM_SingleEdgeTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    createHeap();
    return benchMain::run(argc, argv);
}
