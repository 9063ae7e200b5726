/*
 * Draws what lies under the icon of two kinds of bitmap button, a tailed shape and a plain box.
 * Each shifts a copy of the button's rectangle by the paint offset and uses the context's
 * background colour when the button is hidden.
 */
#include "ui/Dimple.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"

Dimple::Dimple(const ScrRect& rect, int16_t id, const char* pressCommand, const char* bitmapCommand, uint16_t faceColor)
    : DynamicButtonIcon(rect, id, pressCommand, bitmapCommand, faceColor)
{}

Dimple::~Dimple() = default;

void Dimple::drawBackground(DeviceContext& context, int16_t x, int16_t y)
{
    ScrRect r(*getRect());
    r.offset(x, y);
    // A hidden dimple is drawn in the same shape, not as a box, so that the tail outside the
    // rectangle is erased too.
    uint16_t color = isHidden() ? context.getBackgroundColor() : kDimpleColor;
    drawDimpleFrame(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), color);
}

NoDimple::NoDimple(const ScrRect& rect, int16_t id, const char* pressCommand, const char* bitmapCommand,
                   uint16_t faceColor)
    : Dimple(rect, id, pressCommand, bitmapCommand, faceColor)
{}

NoDimple::~NoDimple() = default;

void NoDimple::drawBackground(DeviceContext& context, int16_t x, int16_t y)
{
    ScrRect r(*getRect());
    r.offset(x, y);
    if (isHidden()) {
        context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), context.getBackgroundColor());
        return;
    }
    drawShadedBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mIconFaceColor, mIconFaceColor, 1, 0);
}
