#pragma once
// The few shapes the toolkit draws that the drawing contexts do not offer as one call: plain
// rectangle outlines and rounded outlines (rounded boxes come from the drawing primitives). Coordinates are absolute screen pixels
// with both corners inclusive; a box whose right is left of its left (or bottom above top)
// draws nothing.

#include <cstdint>

class DeviceContext;

// count one-pixel outlines, the first on the box edge, each further one a pixel outside.
void drawFrameOutline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
                      int32_t count);
// count one-pixel outlines, the first on the box edge, each further one a pixel inside.
void drawRectOutline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
                     int32_t count);
// Four quarter circles around the centre pulled apart by the gaps; both 0 give a circle.
void drawRoundedOutline(DeviceContext& context, int32_t radius, int32_t cx, int32_t cy, uint16_t color, int32_t gapX,
                        int32_t gapY);
