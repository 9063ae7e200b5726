#pragma once
// The archive fixture with the screen's layers and the fonts: the virtual layer starts white, and
// the painter's clip comes back as it was.

#include "ArchiveFixture.h"
#include "graphicsapi/core/ScreenFixture.h"

#include "archive/VAMarkupObject.h"
#include "graphicsapi/core/FontManager.h"

class ScreenArchiveTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        screentest::startScreen(false);
        ASSERT_TRUE(createFontManager());
        clearVirtual(0xFFFF);
    }
    void TearDown() override
    {
        deleteFontManager();
        gFrameBuffer.freeLayerBuffers();
        ArchiveTest::TearDown();
    }

    static void clearVirtual(uint16_t colour)
    {
        for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
            gFrameBuffer.virtualLayer()[i] = colour;
    }
    static uint16_t virt(int x, int y) { return screentest::virt(x, y); }
    // Pixels of the virtual layer that are not white inside the rectangle.
    static int inkIn(int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += virt(x, y) != 0xFFFF;
        return n;
    }

    KeepGlobal<MarkupPainter> mKeepPainter{gMarkupPainter};
};

// Properties: line width, end marks, shape kind, text size, fill, line colour, text colour.
struct Props {
    int32_t v[7] = {0, 1, 1, 0, 1, 0, 0};
    Props& set(int index, int32_t value)
    {
        v[index] = value;
        return *this;
    }
};

inline MarkupShape shapeOf(std::initializer_list<ScrPoint> points)
{
    Array<ScrPoint> list;
    for (const ScrPoint& p : points)
        list.append(p);
    return MarkupShape::fromPoints(list);
}
