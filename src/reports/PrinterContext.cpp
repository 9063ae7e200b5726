#include "reports/PrinterContext.h"

void PrinterContext::clear(uint16_t color)
{
    // Any other colour covers the whole page.
    mUsedRight = color == kWhite ? 0 : kPageWidth;
    mUsedBottom = color == kWhite ? 0 : kPageHeight;
}

bool PrinterContext::copyScreenPixels(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t rowLength,
                                      const uint16_t* pixels)
{
    if (pixels == nullptr || left < 0 || top < 0 || right <= left || bottom <= top || right > kPageWidth ||
        bottom > kPageHeight || rowLength < right)
        return false;
    if (right > mUsedRight)
        mUsedRight = right;
    if (bottom > mUsedBottom)
        mUsedBottom = bottom;
    return true;
}

bool PrinterContext::print() { return false; }
