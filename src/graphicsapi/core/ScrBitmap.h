#pragma once
// A 16-bit image as the compiled-in icons and the live picture hold it: pixels row by row in
// logical order, one of them (the key colour, low 16 bits) standing for "transparent".
//
// Drawing a bitmap of 1600 pixels or more caches it: its rows are copied once into video memory
// in screen storage order, padded to a multiple of 8 pixels, and the pixel pointer is moved to
// the copy, which lives for the rest of the run. Key pixels stay key pixels in the copy, so a
// transparent bitmap shows what lies under it at every draw.

#include <cstdint>

struct ScrBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t keyColor = 0;
    const uint16_t* pixels = nullptr;
};
