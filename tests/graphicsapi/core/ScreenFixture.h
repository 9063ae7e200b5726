#pragma once
// The 800 x 600 screen of gFrameBuffer, started once per process and switched between the two
// orientations by the test parameter (true: InvertedDisplay on). Pixels are read straight from
// the layers' storage and from the LCD, never through the context under test.

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace screentest {

inline bool gArchiveShows = false;

inline std::vector<uint32_t>& lcdBits()
{
    // Sized on first use: as the static's initializer, clang tries the 480,000 elements in its
    // constant evaluator, a second and a half in every unit that includes this.
    static std::vector<uint32_t> bits;
    if (bits.empty())
        bits.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    return bits;
}

inline void startScreen(bool inverted)
{
    static bool started = false;
    GraphicsSetup setup;
    setup.invertedDisplay = inverted;
    setup.archiveShowsStoredImage = [] { return gArchiveShows; };
    gFrameBuffer.setSetup(setup);
    gArchiveShows = false;
    gFrameBuffer.setPictureBuffer(nullptr);
    if (!started) {
        gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, lcdBits().data());
        ASSERT_TRUE(gFrameBuffer.initializeGraphics());
        started = true;
    } else {
        ASSERT_TRUE(gFrameBuffer.allocateLayerBuffers());
    }
}

inline uint16_t frame(int x, int y) { return gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)]; }
inline uint16_t alpha(int x, int y) { return gFrameBuffer.alphaLayer()[gFrameBuffer.alphaIndex(x, y)]; }
inline uint16_t& virt(int x, int y) { return gFrameBuffer.virtualLayer()[FrameBuffer::virtualIndex(x, y)]; }
inline uint32_t lcd(int x, int y) { return lcdBits()[static_cast<std::size_t>(y) * kScreenWidth + x]; }
// What the LCD shows for a frame colour with no alpha over it.
inline uint32_t shown(uint16_t c) { return hostPixel(colorToRgb(c)); }

// A fingerprint of the three layers and the LCD, to prove that a refused call changed nothing.
inline uint64_t screenHash()
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        mix(gFrameBuffer.frameLayer()[i]);
        mix(gFrameBuffer.virtualLayer()[i]);
        mix(lcdBits()[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < kAlphaWidth * kScreenHeight; ++i)
        mix(gFrameBuffer.alphaLayer()[i]);
    return h;
}

class ScreenTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        startScreen(GetParam());
        ScrContext dc;
        dc.clearScreen(0xFFFF);
        dc.clearVirtualLayer();
    }
    void TearDown() override { gArchiveShows = false; }

    bool inverted() const { return GetParam(); }
};

inline std::string orientationName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "InvertedOn" : "InvertedOff";
}

}  // namespace screentest
