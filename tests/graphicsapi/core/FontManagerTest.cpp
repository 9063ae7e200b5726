/*
 * Checks the text path from a drawing context through the font manager to faces, sizes and glyphs
 * by drawing or measuring and then inspecting what was cached. The context's font picks the face,
 * its font size the size object, and character plus colour scheme the glyph within it. Several
 * tests take a counter before the action and compare the difference, because glyph counts and
 * bytes are kept globally. Exact totals, such as one loaded face or five, hold only if the manager
 * has loaded no other face before the test.
 */
#include "TextFixture.h"
#include "support/TestSupport.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontFace.h"
#include "graphicsapi/core/FontGlyph.h"
#include "graphicsapi/core/FontSize.h"

#include <gtest/gtest.h>

#include <string>

using namespace texttest;

namespace {

class FontManagerTest : public TextTest {};

// Three schemes (0, 3 and 25) make three glyphs; going back to 0 and 3 must find the cached ones,
// so the live count stays at before + 3.
TEST_F(FontManagerTest, aCharacterHasOneGlyphPerColourSchemeAndRedrawingMakesNone)
{
    ScrContext dc;
    FontSize* size = gFontManager->getSize(dc);
    int32_t before = FontGlyph::liveCount();
    int32_t x = 100, y = 100;
    gFontManager->drawChar(dc, 'A', x, y, false);
    dc.setColor(3);
    gFontManager->drawChar(dc, 'A', x, y, false);
    dc.setColor(25);
    gFontManager->drawChar(dc, 'A', x, y, false);
    EXPECT_EQ(FontGlyph::liveCount(), before + 3);
    dc.setColor(0);
    gFontManager->drawChar(dc, 'A', x, y, false);
    dc.setColor(3);
    gFontManager->drawChar(dc, 'A', x, y, false);
    EXPECT_EQ(FontGlyph::liveCount(), before + 3);
    EXPECT_EQ(size->glyphCount(), 3u);

    // Schemes below the mask schemes are cached as finished bitmaps, the others as coverage.
    ASSERT_NE(size->findGlyph(glyphKey('A', 0)), nullptr);
    EXPECT_TRUE(size->findGlyph(glyphKey('A', 0))->preColoured());
    EXPECT_TRUE(size->findGlyph(glyphKey('A', 3))->preColoured());
    EXPECT_FALSE(size->findGlyph(glyphKey('A', 25))->preColoured());
    // The last draw used scheme 3, and the lookups above, which ended with scheme 25, must not
    // move this key.
    EXPECT_EQ(size->lastKey(), glyphKey('A', 3));
}

TEST_F(FontManagerTest, glyphBytesCountAFinishedBitmapTwice)
{
    ScrContext dc;
    uint32_t before = FontGlyph::liveBytes();
    // Measuring alone is enough to create and cache the glyph; nothing has to be drawn.
    gFontManager->measureText(dc, text("W"));
    FontGlyph* glyph = gFontManager->getSize(dc)->findGlyph(glyphKey('W', 0));
    ASSERT_NE(glyph, nullptr);
    ASSERT_TRUE(glyph->preColoured());
    // The bitmap is charged at two bytes per pixel on top of the object: 10 rows of 12 pixels
    // would add 240 bytes.
    EXPECT_EQ(FontGlyph::liveBytes() - before, sizeof(FontGlyph) + 2 * glyph->rows() * glyph->width());
}

TEST_F(FontManagerTest, alternatingSizesSetTheFaceOnEverySwitchAndReuseTheirSizeObjects)
{
    ScrContext small;
    ScrContext large;
    large.setFontSize(20);
    FontFace* face = gFontManager->getFace(small);
    FontSize* at12 = face->getSize(small);
    // 12 points at 96 dpi are 16 pixels per em.
    EXPECT_EQ(at12->face()->size->metrics.x_ppem, 16);
    // Read after the 12 point size is in force, so that first setting is not counted below.
    uint32_t sets = face->sizeSetCount();
    FontSize* at20 = face->getSize(large);
    EXPECT_EQ(face->getSize(small), at12);
    EXPECT_EQ(face->getSize(large), at20);
    EXPECT_EQ(face->getSize(large), at20);
    // The switches to 20, back to 12 and to 20 again make three; the repeated request for 20 finds
    // its size already set and adds none.
    EXPECT_EQ(face->sizeSetCount(), sets + 3);
    EXPECT_EQ(face->sizeCount(), 2u);

    FontMetrics m12 = at12->getFontMetrics();
    FontMetrics m20 = at20->getFontMetrics();
    EXPECT_GT(m12.lineSpacing, 0);
    EXPECT_GT(m20.lineSpacing, m12.lineSpacing);
    EXPECT_GT(m20.maxAscent, m12.maxAscent);
    EXPECT_GE(m12.maxDescent, 0);
    EXPECT_GE(m12.lineSpacing, m12.maxAscent);
}

TEST_F(FontManagerTest, theMonospaceFontAdvancesEveryCharacterByTheContextWidth)
{
    ScrContext dc;
    dc.setFont(4);
    dc.setFontSize(15);
    // A CJK ideograph is missing from the font and draws its missing-glyph shape.
    for (uint32_t c : {uint32_t('i'), uint32_t('W'), uint32_t(' '), uint32_t(0x4E00)}) {
        int32_t x = 10, y = 50;
        gFontManager->drawChar(dc, c, x, y, false);
        // The x argument is moved on by the call: from 10 to 25 here, whatever the character's own
        // shape.
        EXPECT_EQ(x, 10 + dc.getMonospaceWidth()) << c;
        EXPECT_EQ(dc.getMonospaceWidth(), 15);
    }
}

TEST_F(FontManagerTest, aSpaceHasNoBitmapButAdvancesAndCanBeUnderlined)
{
    ScrContext dc;
    int32_t x = 200, y = 300;
    gFontManager->drawChar(dc, ' ', x, y, true);
    FontGlyph* space = gFontManager->getSize(dc)->findGlyph(glyphKey(' ', 0));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->bitmap(), nullptr);
    int32_t advance = space->getMetrics().advance;
    EXPECT_GT(advance, 0);
    EXPECT_EQ(x, 200 + advance);
    // The space leaves no ink itself, so the ink box is that of the underline: one row, directly
    // below the baseline at 300.
    Box ink = inkBox();
    EXPECT_EQ(ink.top, 301);
    EXPECT_EQ(ink.bottom, 301);
    EXPECT_EQ(ink.left, 200);
    EXPECT_GE(ink.right, 200 + advance - 1);
}

TEST_F(FontManagerTest, statisticsDescribeTheLastFaceSizeAndGlyph)
{
    ScrContext dc;
    dc.setFont(1);
    dc.setFontSize(14);
    dc.setColor(3);
    int32_t x = 10, y = 40;
    gFontManager->drawChar(dc, 'g', x, y, false);
    FontSize* size = gFontManager->getSize(dc);
    uint32_t glyphsBefore = size->glyphCount();

    // Capturing starts after the drawing, so the 20 lines counted are those of the report alone.
    LogCapture log;
    dumpFontStatistics();
    const std::vector<std::string>& lines = log.lines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "**** FontManager Statistics: ****");
    EXPECT_EQ(lines[2], "1 Font Faces loaded for current Font Manager");
    EXPECT_EQ(lines[3], "Current Font Face Used = norsans_bold.ttf");
    EXPECT_EQ(lines[7], "1 Font Sizes loaded for current Font Face");
    EXPECT_EQ(lines[8], "Current Font Encoding Used = unic");
    EXPECT_EQ(lines[9], "Current Font Size Used = 14");
    FontMetrics m = size->getFontMetrics();
    EXPECT_EQ(lines[13],
              "LineSpacing = " + std::to_string(m.lineSpacing) + ", maxAdvance = " + std::to_string(m.maxAdvance) +
                  ", maxAscent = " + std::to_string(m.maxAscent) + ", maxDescent = " + std::to_string(m.maxDescent));
    EXPECT_EQ(lines[14], "1 Font Glyphs loaded for current Font Size");
    EXPECT_EQ(lines[15], "Current glyph character code = " + std::to_string(glyphKey('g', 3)));
    const GlyphMetrics& g = size->findGlyph(glyphKey('g', 3))->getMetrics();
    EXPECT_EQ(lines[19], "Glyph width = " + std::to_string(g.advance) +
                             ", advance_y = 0, height = " + std::to_string(g.height) +
                             ", ascent = " + std::to_string(g.ascent) + ", descent = " + std::to_string(g.descent));
    EXPECT_GT(g.descent, 0);
    // The report's scheme-0 glyph is not left in the cache, where the screen would find it.
    EXPECT_EQ(size->glyphCount(), glyphsBefore);
    EXPECT_EQ(size->lastKey(), glyphKey('g', 3));
}

TEST_F(FontManagerTest, aFaceWithoutFreeTypeLogsAndGivesEmptyGlyphs)
{
    // Must exist before the face is built, since the constructor already logs the failed opening.
    LogCapture log;
    FontFace face(nullptr, 2);
    EXPECT_FALSE(face.isOpen());
    EXPECT_TRUE(log.contains("FontFace: Could not properly open font file fontTix.ttf, error = "));
    ScrContext dc;
    // A face that failed to open still hands out a size object, so callers can measure and get
    // width 0 instead of having to test for null.
    FontSize* size = face.getSize(dc);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->measureText(dc, text("abc")).width, 0);
    EXPECT_TRUE(log.contains("FontGlyph: Unable to load glyph, error = No Face"));
}

TEST_F(FontManagerTest, everyFontIndexOpensAndMeasuresText)
{
    ScrContext dc;
    for (int font = 0; font < 5; ++font) {
        dc.setFont(font);
        EXPECT_TRUE(gFontManager->getFace(dc)->isOpen()) << font;
        EXPECT_GT(width(dc, "Tarvo"), 0) << font;
    }
    EXPECT_EQ(gFontManager->faceCount(), 5u);
}

}  // namespace
