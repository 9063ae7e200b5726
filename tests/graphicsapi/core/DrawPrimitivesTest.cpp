#include "TextFixture.h"
#include "support/TestSupport.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontSize.h"
#include "graphicsapi/core/ScreenColor.h"
#include "graphicsapi/core/TextPlaces.h"

#include <gtest/gtest.h>

using namespace texttest;
using screentest::frame;

namespace {

class DrawPrimitivesTest : public TextTest {
protected:
    uint16_t shade(int scheme, int t) { return gFrameBuffer.shadePalette(scheme)[t]; }
};

TEST_F(DrawPrimitivesTest, roundedPanelRingsFollowTheRingCountAndShadeRules)
{
    ScrContext dc;
    const int scheme = 4;  // black on a light background
    uint16_t fg = kColorSchemes[scheme].foreground;
    uint16_t bg = kColorSchemes[scheme].background;
    // Width 1 with radius 10 takes four rings: 0 and 1 shaded, the added ones in the foreground.
    drawRoundedPanel(dc, 100, 200, 100, 160, scheme, 1, 10);
    EXPECT_EQ(frame(150, 100), shade(scheme, 255));
    EXPECT_EQ(frame(150, 101), shade(scheme, 255 * 3 / 4));
    EXPECT_EQ(frame(150, 102), fg);
    EXPECT_EQ(frame(150, 103), fg);
    EXPECT_EQ(frame(150, 104), bg);
    EXPECT_EQ(frame(100, 130), shade(scheme, 255));
    EXPECT_EQ(frame(100, 100), 0xFFFF) << "the corner is rounded off";

    // Width 0: a background panel, rounded by background rings from radius 8 on.
    clear();
    drawRoundedPanel(dc, 100, 200, 100, 160, scheme, 0, 8);
    EXPECT_EQ(frame(150, 100), bg);
    EXPECT_EQ(frame(100, 130), bg);
    EXPECT_EQ(frame(100, 100), 0xFFFF);
    clear();
    drawRoundedPanel(dc, 100, 200, 100, 160, scheme, 0, 5);
    EXPECT_EQ(frame(100, 100), bg) << "radius 5 with width 0 is just the filled rectangle";
    EXPECT_EQ(frame(200, 160), bg);
    EXPECT_EQ(frame(201, 160), 0xFFFF);
}

TEST_F(DrawPrimitivesTest, framesAndBoxes)
{
    ScrContext dc;
    // An untabbed frame of count 2 is the rectangle and one outline outside it.
    drawFrame(dc, 100, 200, 100, 150, 0x0000, false, 0, 0, 2, 0);
    for (auto [x, y] : {std::pair{150, 100}, {150, 99}, {200, 120}, {201, 120}, {150, 151}, {99, 120}})
        EXPECT_EQ(frame(x, y), 0x0000) << x << "," << y;
    EXPECT_EQ(frame(150, 98), 0xFFFF);
    EXPECT_EQ(frame(150, 101), 0xFFFF);

    // A shaded box of count 0 is a plain fill.
    clear();
    drawShadedBox(dc, 300, 320, 300, 320, 0x0000, 0x00F8, 0, 0);
    EXPECT_EQ(frame(300, 300), 0x00F8);
    EXPECT_EQ(frame(320, 320), 0x00F8);
    EXPECT_EQ(frame(321, 320), 0xFFFF);
    // With a count its outermost ring has the edge colour and the rings lighten towards the fill.
    drawShadedBox(dc, 300, 340, 300, 340, 0x0000, 0xFFFF, 4, 0);
    EXPECT_EQ(frame(320, 300), 0x0000);
    EXPECT_EQ(frame(300, 320), 0x0000);
    EXPECT_EQ(frame(320, 303), blendColor(0x0000, 0xFFFF, 3 * 255 / 4));
    EXPECT_EQ(frame(320, 304), 0xFFFF);
    // One ring is a one-pixel outline in the edge colour, even one that the blend would change.
    clear();
    drawShadedBox(dc, 300, 340, 300, 340, 0x2000, 0x00F8, 1, 0);
    for (auto [x, y] : {std::pair{300, 300}, {340, 320}, {320, 340}, {300, 330}})
        EXPECT_EQ(frame(x, y), 0x2000) << x << "," << y;
    EXPECT_EQ(frame(301, 301), 0x00F8);
    EXPECT_EQ(frame(341, 320), 0xFFFF);
}

TEST_F(DrawPrimitivesTest, tabSidesSlantInwardsThreePixelsEveryFiveRows)
{
    ScrContext dc;
    drawTabShape(dc, 100, 200, 100, 130, 0x00F8, true, 0x0000);
    EXPECT_EQ(frame(150, 130), 0x0000) << "a selected tab has its bottom edge";
    EXPECT_EQ(frame(100, 129), 0x0000);
    EXPECT_EQ(frame(101, 129), 0x00F8);
    EXPECT_EQ(frame(103, 124), 0x0000);
    EXPECT_EQ(frame(197, 124), 0x0000);
    EXPECT_EQ(frame(102, 124), 0xFFFF);
    clear();
    drawTabShape(dc, 100, 200, 100, 130, 0x00F8, false, 0x0000);
    EXPECT_EQ(frame(150, 130), 0x00F8);
}

TEST_F(DrawPrimitivesTest, dimplePointsDownUnderItsRightPart)
{
    ScrContext dc;
    drawDimpleFrame(dc, 100, 200, 100, 130, 0x0000);
    EXPECT_EQ(frame(200 - 27, 130), 0x0000);
    EXPECT_EQ(frame(200 - 13, 130), 0x0000);
    EXPECT_EQ(frame(200 - 20, 137), 0x0000);
    EXPECT_EQ(frame(200 - 21, 137), 0xFFFF);
    EXPECT_EQ(frame(200 - 19, 137), 0xFFFF);
    EXPECT_EQ(frame(200 - 20, 138), 0xFFFF);
}

TEST_F(DrawPrimitivesTest, deepPanelIsShadedTopLeftAndDarkBottomRight)
{
    ScrContext dc;
    const int scheme = 4;
    drawDeepPanel(dc, 100, 200, 100, 160, scheme, 3, 4);
    uint16_t fg = kColorSchemes[scheme].foreground;
    EXPECT_EQ(frame(150, 100), shade(scheme, 255));
    EXPECT_EQ(frame(150, 101), shade(scheme, 255 * 2 / 3));
    EXPECT_EQ(frame(150, 160), fg);
    EXPECT_EQ(frame(200, 130), fg);
    EXPECT_EQ(frame(150, 159), kColorSchemes[scheme].background);
}

TEST_F(DrawPrimitivesTest, gradientButtonFillsTopToBottomAndWrapsTheTextScheme)
{
    ScrContext dc;
    drawGradientButton(dc, text("Go"), 100, 300, 100, 160, 26, true, true, 26, 10);
    // Scheme 26 text in scheme 26 is drawn in scheme 0, transparent over the gradient: kept as
    // its coverage, under scheme 0's transparent key.
    FontSize* size = gFontManager->getSize(dc);
    ASSERT_NE(size->findGlyph(glyphKey('G', kColorSchemeCount)), nullptr);
    EXPECT_FALSE(size->findGlyph(glyphKey('G', kColorSchemeCount))->preColoured());
    EXPECT_EQ(size->findGlyph(glyphKey('G', 0)), nullptr);
    EXPECT_EQ(size->findGlyph(glyphKey('G', 26)), nullptr);
    EXPECT_EQ(dc.getSavedStateCount(), 0);

    clear();
    drawGradientButton(dc, text(""), 100, 300, 100, 160, 4, true, true, 0, 10);
    EXPECT_EQ(frame(150, 100), 0x0000) << "black border";
    EXPECT_EQ(frame(150, 105), shade(4, 5 * 255 / 60));
    EXPECT_EQ(frame(150, 150), shade(4, 50 * 255 / 60));
    EXPECT_EQ(frame(250, 130), shade(4, 30 * 255 / 60));
}

// A label in transparent mode on a coloured face (a tool box button's, a list's gradient): in
// a pre-coloured scheme (black on white) its strokes blend into the face, and no box of the
// scheme's white is left round a glyph, in any script; drawn opaque, the same text brings it.
TEST_F(DrawPrimitivesTest, transparentTextLeavesTheFaceBetweenItsStrokes)
{
    constexpr uint16_t kFace = 0x5995;
    const RgbTriple face = colorToRgb(kFace);
    for (const char* label : {"\u30AA\u30D5\u30BB\u30C3\u30C8", "\u5358\u4E00", "Versatz"}) {
        SCOPED_TRACE(label);
        for (bool transparent : {true, false}) {
            ScrContext dc;
            dc.clearScreen(kFace);
            dc.setFont(0);
            dc.setFontSize(16);
            dc.setColor(0);
            dc.setTransparent(transparent);
            ASSERT_GT(gFontManager->drawBoundedText(dc, text(label), 100, 300, 100, 130, true, false, false, false, 0),
                      0);
            int ink = 0, lighter = 0;
            for (int y = 95; y <= 135; ++y)
                for (int x = 95; x <= 305; ++x) {
                    const RgbTriple p = colorToRgb(frame(x, y));
                    ink += frame(x, y) != kFace;
                    lighter += p.red > face.red || p.green > face.green || p.blue > face.blue;
                }
            EXPECT_GT(ink, 30);
            if (transparent)
                EXPECT_EQ(lighter, 0) << "pixels lighter than the face round the glyphs";
            else
                EXPECT_GT(lighter, 30) << "an opaque glyph carries its scheme's white";
        }
    }
}

TEST_F(DrawPrimitivesTest, fittedTextShrinksUntilItFitsAndLeavesTheSize)
{
    ScrContext dc;
    String sample = text("Calibration");
    auto widthAt = [&](int size) {
        ScrContext probe;
        probe.setFontSize(size);
        return gFontManager->measureText(probe, sample).width;
    };
    // A box in which size 9 fits and size 10 does not.
    int32_t boxWidth = widthAt(9) + 2 * dc.getMargin();
    ASSERT_GT(widthAt(10) + 2 * dc.getMargin(), boxWidth);
    EXPECT_EQ(drawText(dc, sample, 100, 100 + boxWidth, 100, 200, true, true, 0), 11);
    EXPECT_EQ(dc.getFontSize(), 12);
    std::vector<uint16_t> fitted = grab(90, 100 + boxWidth + 10, 100, 200);
    clear();
    ScrContext at9;
    at9.setFontSize(9);
    drawText(at9, sample, 100, 100 + boxWidth, 100, 200, true, false, 0);
    EXPECT_EQ(fitted, grab(90, 100 + boxWidth + 10, 100, 200));
}

// A Chinese or Japanese character that reaches the box's last pixel would go to a next line the
// box does not show: the fitted text is drawn a size smaller, whole. A text cut even at the
// smallest size is told to the watch, as any cut text is.
TEST_F(DrawPrimitivesTest, fittedTextIsDrawnWholeAsTheLayoutPlacesItAndACutIsTold)
{
    static std::vector<int32_t> cut;
    cut.clear();
    setTextPlaceWatch([](const TextPlace& place) {
        if (place.text != nullptr && place.drawn < static_cast<int32_t>(place.text->length()))
            cut.push_back(place.drawn);
    });
    ScrContext dc;
    const String sample = text("\u4F4D\u7F6E\u5408\u305B");
    const int32_t boxWidth = gFontManager->measureText(dc, sample).width + 2 * dc.getMargin();
    EXPECT_EQ(drawText(dc, sample, 100, 100 + boxWidth, 100, 200, true, true, 0), 4);
    EXPECT_TRUE(cut.empty());
    EXPECT_LT(drawText(dc, sample, 100, 101 + 2 * dc.getMargin(), 100, 200, true, true, 0), 4);
    EXPECT_EQ(cut.size(), 1u);
    setTextPlaceWatch(nullptr);
}

TEST_F(DrawPrimitivesTest, multilineTextPlacesLinesAtTheLineSpacing)
{
    ScrContext dc;
    dc.setJustification(DeviceContext::kLeft);
    FontMetrics m;
    getFontMetrics(dc, m);
    String two = text("first second");
    int32_t right = 100 + width(dc, "first seco");
    // The lines keep the margin twice: once here, once in the wrapping.
    right += 4 * dc.getMargin();
    int32_t bottom = 100 + 2 * dc.getMargin() + 2 * m.lineSpacing + 1;
    LogCapture log;
    EXPECT_EQ(drawMultilineText(dc, two, 100, right, 100, bottom, true, 0), 12);
    EXPECT_TRUE(inkBox().empty());
    EXPECT_EQ(drawMultilineText(dc, two, 100, right, 100, bottom, false, 0), 12);
    EXPECT_TRUE(log.lines().empty());
    Box first = inkBox(0, kScreenWidth - 1, 100, 100 + dc.getMargin() + m.lineSpacing - 1);
    Box second = inkBox(0, kScreenWidth - 1, 100 + dc.getMargin() + m.lineSpacing, bottom);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_LT(first.right - first.left, width(dc, "first "));
}

TEST_F(DrawPrimitivesTest, multilineTextInTooLowABoxDrawsNothingAndWarns)
{
    ScrContext dc;
    FontMetrics m;
    getFontMetrics(dc, m);
    LogCapture log;
    EXPECT_EQ(
        drawMultilineText(dc, text("Probe"), 100, 400, 100, 100 + m.lineSpacing + 2 * dc.getMargin() - 1, false, 0), 0);
    EXPECT_TRUE(inkBox().empty());
    EXPECT_TRUE(log.contains("drawMultilineText Warning: String:"));
    EXPECT_TRUE(log.contains("too large for font size 12"));
}

TEST_F(DrawPrimitivesTest, scaledMultilineTextFindsTheLargestSizeThatFits)
{
    ScrContext dc;
    int32_t size = 0;
    LogCapture log;
    String sample = text("Measure the circle");
    EXPECT_EQ(drawScaledMultilineText(dc, sample, 100, 300, 100, 200, size), 18);
    EXPECT_EQ(size, 12);
    EXPECT_TRUE(log.lines().empty());

    clear();
    // Far too long for the box: size 1, what fits is drawn and both warnings name size 1.
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "overlong words ";
    int32_t drawn = drawScaledMultilineText(dc, text(longText.c_str()), 100, 140, 100, 112, size);
    EXPECT_EQ(size, 1);
    EXPECT_LT(drawn, static_cast<int32_t>(longText.size()));
    EXPECT_EQ(dc.getFontSize(), 12);
    EXPECT_TRUE(log.contains("drawMultilineText Warning: String:"));
    EXPECT_TRUE(log.contains("drawScaledMultilineText Warning: String:"));
    EXPECT_TRUE(log.contains("too large for font size 1"));
}

TEST_F(DrawPrimitivesTest, textFunctionsDoNothingWithoutAFontManager)
{
    deleteFontManager();
    ScrContext dc;
    int32_t x = 10, y = 10;
    EXPECT_EQ(drawString(dc, text("abc"), x, y), 0);
    EXPECT_EQ(drawText(dc, text("abc"), 0, 100, 0, 100, true, true, 0), 0);
    TextExtent extent;
    getTextExtent(dc, text("abc"), extent);
    EXPECT_EQ(extent.width, 0);
    EXPECT_TRUE(inkBox().empty());
}

}  // namespace
