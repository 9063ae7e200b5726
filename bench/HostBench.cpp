// A full 800 x 600 screen update: every frame pixel shown through the graphics layer into the
// host's screen and presented, on the fake host and on SDL's offscreen video driver, against a
// plain copy of the screen's bytes; and the presentation alone of the whole screen and of one
// button.
#include "BenchMain.h"

#include "graphicsapi/core/FrameBuffer.h"
#include "platform/host/FakeHost.h"
#include "platform/host/PanelLayout.h"
#include "platform/host/SdlHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void fillFrame(FrameBuffer& fb, uint16_t seed)
{
    uint16_t* frame = fb.frameLayer();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        frame[i] = static_cast<uint16_t>(seed + i);
}

void showWholeFrame(FrameBuffer& fb)
{
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            fb.refreshLcdPixel(false, x, y);
}

bool attach(FrameBuffer& fb, HostBase& host)
{
    fb.attachLcdWindow(&host, nullptr, panel::kScreenLeft, panel::kScreenTop, panel::kScreenRight, panel::kScreenBottom,
                       host.screenPixels());
    fb.setRefreshHook(HostBase::screenDrawnHook, &host);
    fb.setLcdDamage(host.screenDamage());
    return fb.initializeGraphics();
}

void BM_MemcpyScreen(benchmark::State& state)
{
    std::vector<uint32_t> src(kScreenWidth * kScreenHeight, 0x123456), dst(kScreenWidth * kScreenHeight);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMicrosecond);

void BM_FullUpdateFakeHost(benchmark::State& state)
{
    FakeHost host;
    host.setStepLimit(~0ull);
    host.openPanel();
    FrameBuffer fb;
    if (!attach(fb, host)) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    fillFrame(fb, 1);
    for (auto _ : state) {
        showWholeFrame(fb);
        host.present();
        benchmark::DoNotOptimize(host.screenPixels());
    }
}
BENCHMARK(BM_FullUpdateFakeHost)->Unit(benchmark::kMicrosecond);

void BM_FullUpdateSdlOffscreen(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlHost host("");
    if (!host.openPanel()) {
        state.SkipWithError("no SDL offscreen video");
        return;
    }
    FrameBuffer fb;
    if (!attach(fb, host)) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    fillFrame(fb, 2);
    for (auto _ : state) {
        showWholeFrame(fb);
        host.present();
    }
    host.closePanel();
}
BENCHMARK(BM_FullUpdateSdlOffscreen)->Unit(benchmark::kMicrosecond);

// Presenting alone, as after each main-loop step: the whole screen changed (goal under 2 ms),
// and one button of 90 x 49 pixels changed (goal under 0.2 ms).
void presentSdl(benchmark::State& state, int left, int top, int right, int bottom)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlHost host("");
    if (!host.openPanel()) {
        state.SkipWithError("no SDL offscreen video");
        return;
    }
    for (auto _ : state) {
        host.screenDamage()->addRect(left, top, right, bottom);
        host.present();
    }
    host.closePanel();
}

void BM_PresentSdlOffscreen(benchmark::State& state) { presentSdl(state, 0, 0, kScreenWidth - 1, kScreenHeight - 1); }
BENCHMARK(BM_PresentSdlOffscreen)->Unit(benchmark::kMicrosecond);

void BM_PresentOneButtonSdlOffscreen(benchmark::State& state) { presentSdl(state, 300, 400, 389, 448); }
BENCHMARK(BM_PresentOneButtonSdlOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace

TARVO_BENCHMARK_MAIN()
