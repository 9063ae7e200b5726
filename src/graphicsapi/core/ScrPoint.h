#pragma once
// A screen position: x to the right, y downwards, (0, 0) at the top left of the 800 x 600 screen.
// Touch events carry one; point lists hold them by value.

#include <cstdint>

class ScrPoint {
public:
    ScrPoint() = default;
    ScrPoint(int x, int y) : mX(static_cast<int16_t>(x)), mY(static_cast<int16_t>(y)) {}
    ~ScrPoint() = default;

    int16_t getX() const { return mX; }
    int16_t getY() const { return mY; }

    bool operator==(const ScrPoint&) const = default;

private:
    int16_t mX = 0;
    int16_t mY = 0;
};
