#pragma once
// The printed page: 2400 x 3300 pixels of 3 bytes. Screen pixels are copied onto it one to one and
// the used part is sent to the print destination. In this form no print destination exists: the
// page keeps only which part of it is used, and printing answers false.

#include <cstdint>

class PrinterContext {
public:
    static constexpr int32_t kPageWidth = 2400;
    static constexpr int32_t kPageHeight = 3300;
    static constexpr uint16_t kWhite = 0xFFFF;

    // 65535 makes the page white and empty.
    void clear(uint16_t color);
    // Columns left to right - 1 and rows top to bottom - 1 of pixels whose rows are rowLength
    // long; false when the box is empty or lies outside the page, or the pixels are missing.
    bool copyScreenPixels(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t rowLength,
                          const uint16_t* pixels);
    // Sends the used part of the page; true when it was printed.
    bool print();

    bool isEmpty() const { return mUsedRight <= 0 || mUsedBottom <= 0; }
    int32_t usedRight() const { return mUsedRight; }
    int32_t usedBottom() const { return mUsedBottom; }

private:
    int32_t mUsedRight = 0;
    int32_t mUsedBottom = 0;
};
