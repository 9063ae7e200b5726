#pragma once
// The screen with a fresh gFontManager per test, and ways to find the ink that text left on it.
// The screen is cleared to white and drawn on in colour scheme 0 (black on white), so ink is
// every frame pixel that is not white.

#include "ScreenFixture.h"
#include "graphicsapi/core/FontManager.h"
#include "string/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace texttest {

struct Box {
    int left = 0;
    int right = -1;
    int top = 0;
    int bottom = -1;
    bool empty() const { return right < left; }
};

inline Box inkBox(int left = 0, int right = kScreenWidth - 1, int top = 0, int bottom = kScreenHeight - 1)
{
    Box box{kScreenWidth, -1, kScreenHeight, -1};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (screentest::frame(x, y) != 0xFFFF) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    if (box.right < 0)
        return Box{};
    return box;
}

inline std::vector<uint16_t> grab(int left, int right, int top, int bottom)
{
    std::vector<uint16_t> pixels;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            pixels.push_back(screentest::frame(x, y));
    return pixels;
}

// UTF-8 in, 16-bit characters out (the Basic Multilingual Plane is all the screen shows).
inline String text(const char* utf8)
{
    String out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        uint32_t c = *p++;
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : 2;
        if (extra > 0)
            c &= 0x3F >> extra;
        for (int k = 0; k < extra && *p; ++k)
            c = (c << 6) | (*p++ & 0x3F);
        out += static_cast<String::Char>(c);
    }
    return out;
}

class TextTest : public testing::Test {
protected:
    void SetUp() override
    {
        screentest::startScreen(false);
        ASSERT_TRUE(createFontManager());
        clear();
    }
    void TearDown() override { deleteFontManager(); }

    void clear()
    {
        ScrContext dc;
        dc.clearScreen(0xFFFF);
    }
    // The width of a text in the context's font and size.
    int width(DeviceContext& dc, const char* utf8) { return gFontManager->measureText(dc, text(utf8)).width; }
};

}  // namespace texttest
