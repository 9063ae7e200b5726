#pragma once
// Screen rectangles. Both corners belong to the rectangle (left = right is one column), and the
// corners are always kept in order. Fields are 16-bit; arithmetic on them is done in 32 bits and
// stored back, so a result outside the 16-bit range wraps as it did on the unit.

#include "graphicsapi/core/ScrPoint.h"

#include <cstdint>

class ScrRect {
public:
    enum ParamType {
        kCorners = 0,     // (left, top, right, bottom)
        kOriginSize = 1,  // (left, top, width, height)
        kCentred = 2,     // (width, height) centred on the 800 x 600 screen
    };

    ScrRect() = default;
    ScrRect(int a, int b, int c, int d, int paramType = kCorners) { set(a, b, c, d, paramType); }
    ScrRect(const ScrRect& other) { set(other.mLeft, other.mTop, other.mRight, other.mBottom, kCorners); }
    ScrRect& operator=(const ScrRect& other);
    ~ScrRect() = default;

    // An unknown paramType is logged and leaves the fields as they were.
    void set(int a, int b, int c, int d, int paramType = kCorners);

    int getLeft() const { return mLeft; }
    int getTop() const { return mTop; }
    int getRight() const { return mRight; }
    int getBottom() const { return mBottom; }
    int getWidth() const { return mRight - mLeft + 1; }
    int getHeight() const { return mBottom - mTop + 1; }

    // Hit test grown on every side by the touch zone, so that a finger just beside a control
    // still reaches it.
    bool containsTouch(const ScrPoint& p) const { return contains(p, touchZone()); }
    bool contains(const ScrPoint& p, int margin = 0) const;

    void offset(int dx, int dy);
    void unionWith(const ScrRect& other);
    bool intersects(const ScrRect& other) const;
    // Truncated Euclidean distance; 0 inside or on the border. Routes a touch that hits no
    // control to the nearest one.
    unsigned distanceTo(const ScrPoint& p) const;

    void dump() const;

    bool operator==(const ScrRect& other) const
    {
        return mLeft == other.mLeft && mTop == other.mTop && mRight == other.mRight && mBottom == other.mBottom;
    }

    // The touch zone in pixels. It is the "TouchZone" setup setting; the settings object hands
    // its value on through setTouchZoneSource, and until then the default of 5 holds.
    static int touchZone();
    static void setTouchZoneSource(int (*source)());

private:
    int16_t mLeft = -1;
    int16_t mTop = -1;
    int16_t mRight = -1;
    int16_t mBottom = -1;
};
