#pragma once
// A BMP picture read into one plain pixel buffer, for code that keeps no standard containers:
// 0x00RRGGBB words, rows top-down. Every depth that the BMP reader takes is accepted.

#include <cstdint>

namespace platform {

struct PictureFile {
    int width = 0;
    int height = 0;
    uint32_t* pixels = nullptr;  // owned; give back with releasePictureFile
};

// False when the file cannot be read as a picture or its pixels cannot be had; out is then empty.
bool readPictureFile(const char* path, PictureFile& out);
void releasePictureFile(PictureFile& picture);

}  // namespace platform
