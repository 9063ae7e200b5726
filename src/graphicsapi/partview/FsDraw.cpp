/*
 * Sets pixels through the screen context and records each one, so that eraseAll can later put just
 * those back to the background colour.
 */
#include "graphicsapi/partview/FsDraw.h"

#include "graphicsapi/partview/PartView.h"

FsDraw gFsDraw;

bool FsDraw::insidePane(int32_t x, int32_t y) const
{
    // Widened to 64 bits before adding, so the sums cannot overflow. With left 10 and width 100,
    // columns 0 to 119 pass and 120 is refused.
    int64_t left = static_cast<int64_t>(getLeft()) - kViewMargin;
    int64_t top = static_cast<int64_t>(getTop()) - kViewMargin;
    int64_t right = static_cast<int64_t>(getLeft()) + getWidth() + kViewMargin;
    int64_t bottom = static_cast<int64_t>(getTop()) + getHeight() + kViewMargin;
    return x >= left && x < right && y >= top && y < bottom;
}

void FsDraw::plot(int32_t x, int32_t y, uint16_t color)
{
    if (!insidePane(x, y))
        return;
    mContext.setPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), color);
    mTouched.append(ViewPixel{x, y});
}

void FsDraw::erase(int32_t x, int32_t y)
{
    if (mContext.getVirtualLayer())
        return;
    mContext.setPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), kViewBackground);
}

void FsDraw::eraseAll()
{
    if (mContext.getVirtualLayer())
        return;
    ViewPixel p;
    while (mTouched.popFront(p))
        mContext.setPixel(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y), kViewBackground);
}
