#pragma once
// The demonstration picture of the simulated stage and the 640 x 408 picture buffer.
//
// Both hold pixels in the screen colour of the graphics layer (graphicsapi/core/ScreenColor.h), taken
// from the 24-bit pixels of a BMP file, rows top-down. The picture's key colour is its first
// pixel: it fills whatever a view of the picture shows beyond the picture's border.

#include <cstdint>

struct DemoPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t keyColor = 0;
    uint16_t* pixels = nullptr;      // width x height screen colours
    uint32_t* windowCopy = nullptr;  // the same picture as host pixels (0x00RRGGBB), for windows

    bool loaded() const { return pixels != nullptr; }
    uint16_t at(int x, int y) const { return pixels[static_cast<uint32_t>(y) * width + static_cast<uint32_t>(x)]; }
    bool contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && static_cast<uint32_t>(x) < width && static_cast<uint32_t>(y) < height;
    }
    // Frees the pixels; the picture is empty afterwards.
    void release();
};

extern DemoPicture gDemoPicture;

constexpr int kVideoFrameWidth = 640;
constexpr int kVideoFrameHeight = 408;
// The picture buffer shared with the graphics layer and the video archive: null until its first
// use, then kept until the process ends.
extern uint16_t* gVideoFrame;
// Allocates gVideoFrame when it does not exist yet and hands it to the graphics layer; null when
// the memory cannot be had.
uint16_t* allocateVideoFrame();

// Reads a BMP file into the picture, freeing what it held. False, with the picture empty, when
// the file is missing or unreadable, or when its pixels cannot be had (which is logged).
bool loadDemoPicture(const char* path, DemoPicture& picture);
