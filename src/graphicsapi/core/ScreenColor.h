#pragma once
// The screen colour: 16-bit RGB565 with its two bytes swapped. Read as a little-endian word, the
// low byte holds red (bits 7-3) and the three high green bits (2-0), the high byte the three low
// green bits (7-5) and blue (4-0): black 0x0000, white 0xFFFF, red 0x00F8, green 0xE007,
// blue 0x1F00. Conversions go through a blue-green-red byte triple, the pixel order of a 24-bit
// bitmap. Green keeps five significant bits on the way: bit 13 of the stored word is dropped.

#include <cstdint>

// A frame-layer pixel of this value inside the video window shows the live camera pixel.
constexpr uint16_t kVideoKey = 512;
// An alpha-layer pixel of this value lets the frame pixel show unchanged.
constexpr uint16_t kAlphaTransparent = 0;

struct RgbTriple {
    uint8_t blue;
    uint8_t green;
    uint8_t red;

    bool operator==(const RgbTriple&) const = default;
};

// Each component that is not 0 gets its three low bits set, so that white stays 255.
inline RgbTriple colorToRgb(uint16_t c)
{
    auto fill = [](int v) { return static_cast<uint8_t>(v != 0 ? (v | 7) : 0); };
    return {fill((c >> 8 & 0x1F) << 3), fill((c & 7) << 5 | (c >> 14 & 3) << 3), fill(c & 0xF8)};
}
uint16_t rgbToColor(uint8_t blue, uint8_t green, uint8_t red);
inline uint16_t rgbToColor(const RgbTriple& t) { return rgbToColor(t.blue, t.green, t.red); }
// Per channel a + trunc((b - a) * t / 255); t = 0 gives a, t = 255 gives b.
uint16_t blendColor(uint16_t a, uint16_t b, int t);

// The pixel form of the host's screen bitmap: 0x00RRGGBB.
inline uint32_t hostPixel(const RgbTriple& t)
{
    return static_cast<uint32_t>(t.red) << 16 | static_cast<uint32_t>(t.green) << 8 | t.blue;
}

struct ColorScheme {
    uint16_t foreground;
    uint16_t background;
};

constexpr int kColorSchemeCount = 27;
// Schemes up to this one are pre-coloured: their glyphs are cached as finished bitmaps. From it
// on (23 and 24 have the video key as background, for text over the live picture) glyphs are
// drawn as masks in the context's colour.
constexpr int kFirstMaskScheme = 23;

extern const ColorScheme kColorSchemes[kColorSchemeCount];
