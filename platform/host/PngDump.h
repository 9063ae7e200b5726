#pragma once
// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG file, for pictures of the screen that a failed
// test leaves behind.

#include <cstdint>

bool writePngFile(const char* path, const uint32_t* pixels, int width, int height);
