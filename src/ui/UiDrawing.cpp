#include "ui/UiDrawing.h"

#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/RasterPrimitives.h"

namespace {

void outline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color)
{
    if (right < left || bottom < top)
        return;
    context.drawHLine(static_cast<uint32_t>(top), left, right, color, 1, 0);
    context.drawHLine(static_cast<uint32_t>(bottom), left, right, color, 1, 0);
    context.drawVLine(static_cast<uint32_t>(left), top, bottom, color, 1, 0);
    context.drawVLine(static_cast<uint32_t>(right), top, bottom, color, 1, 0);
}

// Fills the span of row y inside a rounded box of corner radius r; the left and right ends are
// pulled in where the row lies within a rounded corner.
void roundedRow(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t y, int32_t r,
                bool roundLeft, bool roundRight, uint16_t color)
{
    int32_t inset = 0;
    int32_t fromEdge = y - top < bottom - y ? y - top : bottom - y;
    if (r > 0 && fromEdge < r) {
        // Distance of the row from the corner circle's centre row.
        int32_t dy = r - fromEdge;
        int32_t dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= r * r)
            ++dx;
        inset = r - dx;
    }
    int32_t x0 = left + (roundLeft ? inset : 0);
    int32_t x1 = right - (roundRight ? inset : 0);
    if (x0 <= x1)
        context.drawHLine(static_cast<uint32_t>(y), x0, x1, color, 1, 0);
}

} // namespace

void drawFrameOutline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
                      int32_t count)
{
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
