/*
 * Checks the conversions between the screen's 16-bit colours, blue-green-red triples and host
 * pixels, and the colour schemes and blending built on them. The 16-bit form is RGB565 with its
 * two bytes swapped, and unpacking keeps only five of the six green bits. A colour that has been
 * unpacked and packed again therefore comes back without bit 13, and the expected values allow for
 * that.
 */
#include "graphicsapi/core/ScreenColor.h"

#include <gtest/gtest.h>

TEST(ScreenColor, colorToRgbUnpacksSwappedRgb565AndFillsLowBits)
{
    struct Case {
        const char* name;
        uint16_t color;
        RgbTriple rgb;  // blue, green, red
    };
    // A channel that is not zero gets its low three bits set, while zero stays zero. For 0x8C01
    // the swapped word is 0x018C: blue is 12, giving 12 * 8 + 7 = 103, and green is 12, halved to
    // 6, giving 6 * 8 + 7 = 55.
    const Case cases[] = {
        {"black", 0x0000, {0, 0, 0}},        {"white", 0xFFFF, {255, 255, 255}},
        {"red", 0x00F8, {0, 0, 255}},        {"green", 0xE007, {0, 255, 0}},
        {"blue", 0x1F00, {255, 0, 0}},       {"darkBlue", 0x8C01, {103, 55, 0}},
        {"videoKey", kVideoKey, {23, 0, 0}}, {"lowestGreenBitIsDropped", 0x2000, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colorToRgb(c.color), c.rgb);
    }
}

TEST(ScreenColor, roundTripLosesOnlyBitThirteen)
{
    EXPECT_EQ(rgbToColor(colorToRgb(0xFFFF)), 0xDFFF);
    // The counter is wider than 16 bits because a uint16_t would wrap at 0xFFFF and the loop would
    // not end.
    for (uint32_t c = 0; c <= 0xFFFF; ++c)
        ASSERT_EQ(rgbToColor(colorToRgb(static_cast<uint16_t>(c))), c & ~0x2000u) << std::hex << c;
}

TEST(ScreenColor, schemeTableGivesTheDocumentedColours)
{
    // red, green, blue of foreground then background
    const int expected[kColorSchemeCount][6] = {
        {0, 0, 0, 255, 255, 255},       {255, 255, 255, 0, 0, 0},       {0, 0, 15, 255, 255, 255},
        {159, 159, 159, 255, 255, 255}, {0, 0, 0, 255, 255, 143},       {0, 0, 0, 151, 175, 207},
        {0, 0, 0, 199, 199, 199},       {0, 0, 0, 231, 231, 231},       {0, 55, 103, 255, 255, 255},
        {0, 0, 0, 0, 55, 103},          {103, 103, 103, 199, 199, 199}, {199, 199, 0, 255, 255, 143},
        {0, 103, 159, 255, 255, 255},   {0, 0, 0, 191, 255, 191},       {0, 0, 0, 255, 207, 207},
        {0, 55, 103, 191, 255, 191},    {0, 55, 103, 255, 207, 207},    {255, 0, 0, 255, 255, 255},
        {0, 0, 0, 255, 0, 0},           {0, 255, 0, 151, 175, 207},     {255, 0, 0, 151, 175, 207},
        {255, 0, 0, 199, 199, 199},     {255, 255, 0, 151, 175, 207},   {255, 255, 255, 0, 0, 23},
        {255, 0, 0, 0, 0, 23},          {0, 0, 0, 255, 255, 255},       {255, 255, 255, 255, 255, 255},
    };
    for (int s = 0; s < kColorSchemeCount; ++s) {
        SCOPED_TRACE(s);
        RgbTriple fg = colorToRgb(kColorSchemes[s].foreground);
        RgbTriple bg = colorToRgb(kColorSchemes[s].background);
        // The table is written red first but RgbTriple starts with blue, hence the reversed
        // indices.
        EXPECT_EQ(fg, (RgbTriple{static_cast<uint8_t>(expected[s][2]), static_cast<uint8_t>(expected[s][1]),
                                 static_cast<uint8_t>(expected[s][0])}));
        EXPECT_EQ(bg, (RgbTriple{static_cast<uint8_t>(expected[s][5]), static_cast<uint8_t>(expected[s][4]),
                                 static_cast<uint8_t>(expected[s][3])}));
    }
    // Compared as raw values, since triples cannot tell apart two colours that differ only in bit
    // 13.
    EXPECT_EQ(kColorSchemes[23].background, kVideoKey);
    EXPECT_EQ(kColorSchemes[24].background, kVideoKey);
}

TEST(ScreenColor, blendRunsFromFirstToSecondColour)
{
    EXPECT_EQ(blendColor(0x8C01, 0x00F8, 0), 0x8C01);
    // Full weight gives the second colour after repacking, so white loses its lowest green bit.
    EXPECT_EQ(blendColor(0x8C01, 0xFFFF, 255), 0xDFFF);
    // (0 - 255) * 128 / 255 is exactly -128, so each channel lands on 127.
    EXPECT_EQ(colorToRgb(blendColor(0xFFFF, 0x0000, 128)), colorToRgb(rgbToColor(127, 127, 127)));
    EXPECT_EQ(colorToRgb(blendColor(0x0000, 0xFFFF, 128)).red, 135);  // 128 packed, low bits set
}

TEST(ScreenColor, hostPixelIsRedGreenBlueWord) { EXPECT_EQ(hostPixel(RgbTriple{1, 2, 3}), 0x030201u); }
