/*
 * Holds the colour scheme table and packs and blends screen colours, a blend going through 8-bit
 * channels and back.
 */
#include "graphicsapi/core/ScreenColor.h"

namespace {

// The cast truncates towards zero, so rising and falling blends both round towards a; t outside 0
// to 255 can wrap.
uint8_t blendChannel(int a, int b, int t) { return static_cast<uint8_t>(a + static_cast<int>((b - a) * t / 255.0)); }

}  // namespace

const ColorScheme kColorSchemes[kColorSchemeCount] = {
    {0x0000, 0xFFFF}, {0xFFFF, 0x0000}, {0x0100, 0xFFFF}, {0xD39C, 0xFFFF}, {0x0000, 0xF1FF}, {0x0000, 0x5995},
    {0x0000, 0x18C6}, {0x0000, 0x1CE7}, {0x8C01, 0xFFFF}, {0x0000, 0x8C01}, {0x0C63, 0x18C6}, {0x00C6, 0xF1FF},
    {0x3303, 0xFFFF}, {0x0000, 0xF7BF}, {0x0000, 0x79FE}, {0x8C01, 0xF7BF}, {0x8C01, 0x79FE}, {0x00F8, 0xFFFF},
    {0x0000, 0x00F8}, {0xE007, 0x5995}, {0x00F8, 0x5995}, {0x00F8, 0x18C6}, {0xE0FF, 0x5995}, {0xFFFF, 0x0200},
    {0x00F8, 0x0200}, {0x0000, 0xFFFF}, {0xFFFF, 0xFFFF},
};

uint16_t rgbToColor(uint8_t blue, uint8_t green, uint8_t red)
{
    // Green is split around blue: 0xFF gives 0x0007 and 0xC000. White therefore packs to 0xDFFF,
    // also after a blend with t = 0.
    return static_cast<uint16_t>((blue & 0xF8) << 5 | (green & 0xE0) >> 5 | (green & 0x18) << 11 | (red & 0xF8));
}

uint16_t blendColor(uint16_t a, uint16_t b, int t)
{
    RgbTriple x = colorToRgb(a);
    RgbTriple y = colorToRgb(b);
    return rgbToColor(blendChannel(x.blue, y.blue, t), blendChannel(x.green, y.green, t),
                      blendChannel(x.red, y.red, t));
}
