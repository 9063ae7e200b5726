#pragma once
// Single pixels and filled boxes on the frame layer, each shown on the panel at once. The touch
// cursor and the screen saver paint straight into the screen through these, outside the paint
// scheduler. Every call answers false and changes nothing for a point off the screen or before
// the graphics layer has its buffers.

#include "graphicsapi/core/FrameBuffer.h"

#include <cstdint>

bool screenGetPixel(int x, int y, uint16_t& color);
bool screenSetPixel(int x, int y, uint16_t color);
// Inclusive corners, in either order; the box is cut to the screen.
bool screenFillRect(int left, int top, int right, int bottom, uint16_t color);
