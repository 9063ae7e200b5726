// One live update of the four DRO rows whose last digit changes ("Paint DRO Update" in every main
// loop step), against a full paint of the same rows.

#include "BenchMain.h"

#include "geometry/core/Datum.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/DroControl.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Both benchmarks paint one shared pane into this in-memory LCD. The pane is built on first use,
// then each timed pass sets new axis counts and repaints it. The two timings differ only in the
// paint mode passed down, 1 for the live update and 0 for the full paint.
std::vector<uint32_t> gLcd(static_cast<size_t>(kScreenWidth) * kScreenHeight);

Window& droPane()
{
    static Window* pane = [] {
        gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, gLcd.data());
        gFrameBuffer.initializeGraphics();
        createFontManager();
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setQAxisEnabled(true);
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum;
        auto* w = new Window(ScrRect(136, 95, 799, 508), 1005);
        for (int32_t axis = 0; axis < 4; ++axis) {
            // Rows are 75 high at a pitch of 85, leaving a gap of 10: axis 3 spans 265 to 340.
            const int16_t top = static_cast<int16_t>(10 + 85 * axis);
            w->addChild(CountPtr<Control>(
                new DroControl(ScrRect(20, top, 558, top + 75), static_cast<int16_t>(1012 + axis), axis, axis < 3)));
        }
        // A full paint here means the first live update already finds painted rows.
        ScrContext context;
        w->paint(context, 0, 0, 0);
        return w;
    }();
    return *pane;
}

void paintRows(int32_t mode, int32_t step)
{
    // Consecutive steps alternate between 12346 (odd) and 12345 (even), so each repaint has a
    // changed digit to draw.
    for (int32_t axis = 0; axis < 4; ++axis)
        gDatum->setAxisCount(axis, 12345.0 + step % 2);
    ScrContext context;
    droPane().paint(context, 0, 0, mode);
}

void liveUpdateOfFourRows(benchmark::State& state)
{
    // Called before the loop to keep the one-time setup out of the timing.
    droPane();
    int32_t step = 0;
    for (auto _ : state)
        paintRows(1, ++step);
}

void fullPaintOfFourRows(benchmark::State& state)
{
    droPane();
    int32_t step = 0;
    for (auto _ : state)
        paintRows(0, ++step);
}

}  // namespace

BENCHMARK(liveUpdateOfFourRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(fullPaintOfFourRows)->Unit(benchmark::kMicrosecond);
TARVO_BENCHMARK_MAIN()
