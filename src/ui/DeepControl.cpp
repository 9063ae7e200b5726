/*
 * Draws the rounded panels that frame panes, in a closed form and one with an open side. Both
 * paint methods shift the stored rectangle by the offset they are given, draw the panel or, when
 * hidden, a plain box over the same area, and then clear the dirty flag. The three-sided class
 * takes its construction and copying from the closed one.
 */
#include "ui/DeepControl.h"

#include "graphicsapi/core/DrawPrimitives.h"

namespace {

// A hidden panel leaves a plain area, so that what was under it does not show through.
void eraseBox(DeviceContext& context, const ScrRect& box)
{
    fillRect(context, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), context.getBackgroundColor());
}

}  // namespace

// DeepControl

DeepControl::DeepControl() = default;

DeepControl::DeepControl(const ScrRect& rect, int16_t id) : Control(rect, id) {}

DeepControl::DeepControl(const DeepControl& other) : Control(other) {}

DeepControl& DeepControl::operator=(const DeepControl& other)
{
    // Assigning a panel to itself skips the copy, so copyFrom does not get one object as both
    // source and target.
    if (&other != this)
        Control::copyFrom(const_cast<DeepControl&>(other));
    return *this;
}

DeepControl::~DeepControl() = default;

void DeepControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    // Shifts a copy, so mRect stays as it was: a left edge of 10 painted with x = 100 lands on 110
    // at each paint instead of drifting.
    ScrRect box(mRect);
    box.offset(x, y);
    if (isHidden())
        eraseBox(context, box);
    else
        drawDeepPanel(context, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), kScheme, kDepth, kRadius);
    Control::setDirty(false);
}

// ThreeSidedDeepControl

ThreeSidedDeepControl::ThreeSidedDeepControl() = default;

ThreeSidedDeepControl::ThreeSidedDeepControl(const ScrRect& rect) : DeepControl(rect, 0) {}

ThreeSidedDeepControl::ThreeSidedDeepControl(const ThreeSidedDeepControl& other) : DeepControl(other) {}

ThreeSidedDeepControl& ThreeSidedDeepControl::operator=(const ThreeSidedDeepControl& other)
{
    // The base operator has the self-assignment test, and this class adds no fields of its own to
    // copy.
    DeepControl::operator=(other);
    return *this;
}

ThreeSidedDeepControl::~ThreeSidedDeepControl() = default;

void ThreeSidedDeepControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect box(mRect);
    box.offset(x, y);
    if (isHidden())
        eraseBox(context, box);
    else
        drawThreeSidedDeepPanel(context, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), kScheme, kDepth,
                                kRadius);
    Control::setDirty(false);
}
