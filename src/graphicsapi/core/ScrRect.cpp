/*
 * Places, moves, joins and hit-tests screen rectangles. Copies and rectangles built from four
 * numbers go through set, which turns each parameter form into corners and then orders them; the
 * tests rely on that order. One touch zone, read through a registered function, serves all
 * rectangles.
 */
#include "graphicsapi/core/ScrRect.h"

#include "module/OtLog.h"

#include <cmath>

namespace {

constexpr int kDefaultTouchZone = 5;
int (*gTouchZoneSource)() = nullptr;

int16_t narrow(int v) { return static_cast<int16_t>(v); }

}  // namespace

// The source is called at each query, so a changed setting counts from the next touch; a null
// source brings back the default.
int ScrRect::touchZone() { return gTouchZoneSource != nullptr ? gTouchZoneSource() : kDefaultTouchZone; }

void ScrRect::setTouchZoneSource(int (*source)()) { gTouchZoneSource = source; }

ScrRect& ScrRect::operator=(const ScrRect& other)
{
    if (this != &other)
        set(other.mLeft, other.mTop, other.mRight, other.mBottom, kCorners);
    return *this;
}

void ScrRect::set(int a, int b, int c, int d, int paramType)
{
    switch (paramType) {
    case kCorners:
        mLeft = narrow(a);
        mTop = narrow(b);
        mRight = narrow(c);
        mBottom = narrow(d);
        break;
    case kOriginSize:
        mLeft = narrow(a);
        mTop = narrow(b);
        // Minus one because the right corner is inside: left 10 and width 5 end at 14.
        mRight = narrow(a + c - 1);
        mBottom = narrow(b + d - 1);
        break;
    case kCentred:
        // Truncating halves: an even width gives one column more than asked, as on the unit.
        mLeft = narrow((800 - a) / 2);
        mRight = narrow((a + 800) / 2);
        mTop = narrow((600 - b) / 2);
        mBottom = narrow((b + 600) / 2);
        break;
    default:
        gOtLog << "Error in "
               << "graphicsapi/scrrect"
               << " at line " << 109 << ". Uknown paramType value." << '\n';
        break;
    }
    // Callers may give corners in either order; contains could never hit on a reversed pair.
    if (mLeft > mRight) {
        int16_t t = mLeft;
        mLeft = mRight;
        mRight = t;
    }
    if (mTop > mBottom) {
        int16_t t = mTop;
        mTop = mBottom;
        mBottom = t;
    }
}

bool ScrRect::contains(const ScrPoint& p, int margin) const
{
    int x = p.getX();
    int y = p.getY();
    // With left 10 and margin 5, x = 5 still hits and x = 4 misses.
    return x + margin >= mLeft && x - margin <= mRight && y + margin >= mTop && y - margin <= mBottom;
}

void ScrRect::offset(int dx, int dy)
{
    mLeft = narrow(mLeft + dx);
    mRight = narrow(mRight + dx);
    mTop = narrow(mTop + dy);
    mBottom = narrow(mBottom + dy);
}

void ScrRect::unionWith(const ScrRect& other)
{
    // A default rectangle, all -1, counts as a pixel here and stretches the result to -1.
    if (other.mLeft < mLeft)
        mLeft = other.mLeft;
    if (other.mTop < mTop)
        mTop = other.mTop;
    if (other.mRight > mRight)
        mRight = other.mRight;
    if (other.mBottom > mBottom)
        mBottom = other.mBottom;
}

bool ScrRect::intersects(const ScrRect& other) const
{
    return !(other.mRight < mLeft || mRight < other.mLeft || other.mBottom < mTop) && mBottom >= other.mTop;
}

unsigned ScrRect::distanceTo(const ScrPoint& p) const
{
    int x = p.getX();
    int y = p.getY();
    int dx = x < mLeft ? mLeft - x : (x > mRight ? x - mRight : 0);
    int dy = y < mTop ? mTop - y : (y > mBottom ? y - mBottom : 0);
    // Squared as double because differences of 16-bit fields can overflow an int; offsets 3 and 4
    // give 5, 1 and 1 give 1.
    double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    return static_cast<unsigned>(d);
}

void ScrRect::dump() const
{
    gOtLog.printf("left = %hd top = %hd right = %hd bottom = %hd", mLeft, mTop, mRight, mBottom);
}
