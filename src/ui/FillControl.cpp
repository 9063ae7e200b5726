/*
 * Fills the control's rectangle, shifted by the caller's offset, frames it if the colours differ,
 * then passes the unshifted offset on to the base class.
 */
#include "ui/FillControl.h"

#include "graphicsapi/core/DeviceContext.h"
#include "ui/UiDrawing.h"

FillControl::FillControl(const ScrRect& rect, int16_t id, uint16_t fillColor, uint16_t borderColor)
    : Control(rect, id), mFillColor(fillColor), mBorderColor(borderColor)
{}

void FillControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden())
        return;
    // Shifting a copy keeps the stored rectangle from drifting with each paint.
    ScrRect r(*getRect());
    r.offset(x, y);
    context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mFillColor);
    if (mBorderColor != mFillColor)
        drawFrameOutline(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mBorderColor, 1);
    Control::paint(context, x, y, mode);
}
