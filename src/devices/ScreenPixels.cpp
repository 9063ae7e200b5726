/*
 * Reads and writes the frame layer directly and hands each changed pixel to refreshLcdPixel. Each
 * call fetches the layer pointer afresh and gives up while it is null. Buffer positions come from
 * frameIndex, so no layout is assumed here.
 */
#include "devices/ScreenPixels.h"

bool screenGetPixel(int x, int y, uint16_t& color)
{
    uint16_t* frame = gFrameBuffer.frameLayer();
    if (frame == nullptr || !FrameBuffer::onScreen(x, y))
        return false;
    color = frame[gFrameBuffer.frameIndex(x, y)];
    return true;
}

bool screenSetPixel(int x, int y, uint16_t color)
{
    uint16_t* frame = gFrameBuffer.frameLayer();
    if (frame == nullptr || !FrameBuffer::onScreen(x, y))
        return false;
    frame[gFrameBuffer.frameIndex(x, y)] = color;
    gFrameBuffer.refreshLcdPixel(false, x, y);
    return true;
}

bool screenFillRect(int left, int top, int right, int bottom, uint16_t color)
{
    uint16_t* frame = gFrameBuffer.frameLayer();
    if (frame == nullptr)
        return false;
    // The corners are sorted before the cut, because the cut limits left and top only from below,
    // and right and bottom only from above.
    if (left > right) {
        int t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        int t = top;
        top = bottom;
        bottom = t;
    }
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right >= kScreenWidth)
        right = kScreenWidth - 1;
    if (bottom >= kScreenHeight)
        bottom = kScreenHeight - 1;
    // A box wholly off the screen is empty after the cut: on a width of 800, 900 to 950 becomes
    // 900 to 799.
    if (left > right || top > bottom)
        return false;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            frame[gFrameBuffer.frameIndex(x, y)] = color;
            gFrameBuffer.refreshLcdPixel(false, x, y);
        }
    return true;
}
