// A screen of text (60 lines of 80 characters at 12 points) drawn through the font stack with a
// warm glyph cache, against the same glyph bitmaps copied straight to the screen, and the cold
// start of the font stack (FreeType, the interface face and the glyphs of one line, Latin or
// Chinese).

#include "BenchMain.h"

#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/FontSize.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "string/String.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kLines = 60;
constexpr int kColumns = 80;

std::vector<uint32_t> gLcd(static_cast<size_t>(kScreenWidth) * kScreenHeight);

// The screen and the font stack, once; false (the benchmark not run) when either does not start.
bool startScreen(benchmark::State& state)
{
    static bool started = false;
    if (!started) {
        gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, gLcd.data());
        started = gFrameBuffer.initializeGraphics();
    }
    if (!started || !createFontManager()) {
        state.SkipWithError("the screen or its font stack did not start");
        return false;
    }
    return true;
}

String lineText(int line)
{
    static const char kSample[] = "The quick brown fox jumps over the lazy dog 0123456789 X=12.345 Y=-6.789 mm ";
    String text;
    for (int c = 0; c < kColumns; ++c)
        text += static_cast<String::Char>(kSample[(line * 7 + c) % (sizeof(kSample) - 1)]);
    return text;
}

std::vector<String> screenTexts()
{
    std::vector<String> texts;
    for (int line = 0; line < kLines; ++line)
        texts.push_back(lineText(line));
    return texts;
}

// 60 lines of 12-point text need a line pitch of 10 pixels to fit 600 rows; they overlap,
// which costs the same as separate lines.
constexpr int kPitch = 10;

void drawScreenThroughFontStack(benchmark::State& state)
{
    if (!startScreen(state))
        return;
    ScrContext dc;
    std::vector<String> texts = screenTexts();
    for (const String& t : texts) {
        int32_t x = 0, y = 20;
        gFontManager->drawString(dc, t, x, y, 0);
    }
    for (auto _ : state) {
        for (int line = 0; line < kLines; ++line) {
            int32_t x = 0;
            int32_t y = 12 + line * kPitch;
            gFontManager->drawString(dc, texts[static_cast<size_t>(line)], x, y, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * kColumns);
}

// The reference: the same finished bitmaps at the same places, without lookups or layout.
void copyScreenOfGlyphBitmaps(benchmark::State& state)
{
    if (!startScreen(state))
        return;
    ScrContext dc;
    FontSize* size = gFontManager->getSize(dc);
    std::vector<String> texts = screenTexts();
    struct Placed {
        const FontGlyph* glyph;
        int32_t x;
        int32_t y;
    };
    std::vector<Placed> placed;
    for (int line = 0; line < kLines; ++line) {
        int32_t x = 0;
        int32_t y = 12 + line * kPitch;
        const String& t = texts[static_cast<size_t>(line)];
        for (uint32_t i = 0; i < t.length(); ++i) {
            const FontGlyph* g = size->getGlyph(dc, t[i]);
            placed.push_back({g, x + g->left(), y - g->getMetrics().ascent});
            x += g->getMetrics().advance;
        }
    }
    for (auto _ : state) {
        for (const Placed& p : placed)
            if (p.glyph->bitmap() != nullptr)
                dc.drawGlyphBitmap(p.glyph->bitmap(), p.glyph->preColoured(), p.glyph->rows(), p.glyph->width(),
                                   static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
    }
    state.SetItemsProcessed(state.iterations() * kLines * kColumns);
}

void coldStartOfTheFontStack(benchmark::State& state)
{
    if (!startScreen(state))
        return;
    String line = lineText(0);
    for (auto _ : state) {
        deleteFontManager();
        createFontManager();
        ScrContext dc;
        int32_t x = 0, y = 300;
        gFontManager->drawString(dc, line, x, y, 0);
        benchmark::DoNotOptimize(x);
    }
}

// The same with a line of 44 different ideographs and kana, each a glyph rendered the first time.
void coldStartOfTheFontStackInChinese(benchmark::State& state)
{
    if (!startScreen(state))
        return;
    static const char16_t kSample[] =
        u"测量圆直线平面元素公差设置程序校准确定取消距离角度基准偏差轴点数据文件保存加载请稍候重试";
    String line;
    for (size_t c = 0; c + 1 < sizeof(kSample) / sizeof(kSample[0]); ++c)
        line += static_cast<String::Char>(kSample[c]);
    for (auto _ : state) {
        deleteFontManager();
        createFontManager();
        ScrContext dc;
        int32_t x = 0, y = 300;
        gFontManager->drawString(dc, line, x, y, 0);
        benchmark::DoNotOptimize(x);
    }
}

}  // namespace

BENCHMARK(drawScreenThroughFontStack)->Unit(benchmark::kMillisecond);
BENCHMARK(copyScreenOfGlyphBitmaps)->Unit(benchmark::kMillisecond);
BENCHMARK(coldStartOfTheFontStack)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(coldStartOfTheFontStackInChinese)->Unit(benchmark::kMillisecond)->Iterations(20);
TARVO_BENCHMARK_MAIN()
