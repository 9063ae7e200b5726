#pragma once
// What of the host's 800 x 600 screen was written since the host last showed it: per row the
// span of changed columns. The graphics layer widens it as it writes pixels; the host shows only
// those rows and columns and then empties it. Coordinates must lie on the screen.

#include <cstdint>

class ScreenDamage {
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    ScreenDamage() { clearRows(0, kHeight - 1); }

    bool empty() const { return mBottom < mTop; }
    int32_t top() const { return mTop; }
    int32_t bottom() const { return mBottom; }
    // The changed columns of a row; right < left for an unchanged row.
    int32_t rowLeft(int32_t y) const { return mLeft[y]; }
    int32_t rowRight(int32_t y) const { return mRight[y]; }

    void addPixel(int32_t x, int32_t y)
    {
        if (x < mLeft[y])
            mLeft[y] = static_cast<int16_t>(x);
        if (x > mRight[y])
            mRight[y] = static_cast<int16_t>(x);
        if (y < mTop)
            mTop = y;
        if (y > mBottom)
            mBottom = y;
    }

    void addRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        for (int32_t y = top; y <= bottom; ++y) {
            addPixel(left, y);
            addPixel(right, y);
        }
    }

    void addAll() { addRect(0, 0, kWidth - 1, kHeight - 1); }

    void clear()
    {
        if (!empty())
            clearRows(mTop, mBottom);
        mTop = kHeight;
        mBottom = -1;
    }

private:
    void clearRows(int32_t top, int32_t bottom)
    {
        for (int32_t y = top; y <= bottom; ++y) {
            mLeft[y] = kWidth;
            mRight[y] = -1;
        }
    }

    int16_t mLeft[kHeight];
    int16_t mRight[kHeight];
    int32_t mTop = kHeight;
    int32_t mBottom = -1;
};
