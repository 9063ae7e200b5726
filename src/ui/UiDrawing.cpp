/*
 * Builds rectangle outlines from one-pixel lines, growing or shrinking the box by a pixel per pass
 * through a shared helper; rounded outlines go straight to the rasteriser.
 */
#include "ui/UiDrawing.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/RasterPrimitives.h"

namespace {

void outline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color)
{
    // Inward outlines rely on this once the box is used up: from left 10 and right 13, the third
    // pass would run from 12 to 11 and draws nothing.
    if (right < left || bottom < top)
        return;
    context.drawHLine(static_cast<uint32_t>(top), left, right, color, 1, 0);
    context.drawHLine(static_cast<uint32_t>(bottom), left, right, color, 1, 0);
    context.drawVLine(static_cast<uint32_t>(left), top, bottom, color, 1, 0);
    context.drawVLine(static_cast<uint32_t>(right), top, bottom, color, 1, 0);
}

}  // namespace

void drawFrameOutline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
                      int32_t count)
{
    // A box from 10 to 20 with a count of 3 ends up covering 8 to 22.
    for (int32_t i = 0; i < count; ++i)
        outline(context, left - i, right + i, top - i, bottom + i, color);
}

void drawRectOutline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
                     int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        outline(context, left + i, right - i, top + i, bottom - i, color);
}

void drawRoundedOutline(DeviceContext& context, int32_t radius, int32_t cx, int32_t cy, uint16_t color, int32_t gapX,
                        int32_t gapY)
{
    rasterRoundedOutline(radius, cx, cy, color, context, gapX, gapY, false);
}
