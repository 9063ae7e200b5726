#pragma once
// The drawer of the part view: where the rasterised primitives go, and the view it draws in (the
// drawing rectangle and the view basis). d is the view direction, u the horizontal axis of the
// view plane and v = d x u its vertical axis; the cross and triple products that the projection
// divides by are kept with them, so that a projection costs two dot products.

#include "posvec/Data3.h"

#include <cstdint>

class Draw {
public:
    Draw() = default;
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    // The slot order is fixed: plot, erase, eraseAll, destructor.
    virtual void plot(int32_t x, int32_t y, uint16_t color) = 0;
    // Restores one pixel to the view's background.
    virtual void erase(int32_t x, int32_t y) = 0;
    // Restores every pixel set since the last eraseAll.
    virtual void eraseAll() = 0;
    virtual ~Draw() = default;

    void setRect(int32_t left, int32_t top, int32_t width, int32_t height);
    // d and u must be unit vectors and perpendicular.
    void setBasis(const Data3& d, const Data3& u);

    int32_t getLeft() const { return mLeft; }
    int32_t getTop() const { return mTop; }
    int32_t getWidth() const { return mWidth; }
    int32_t getHeight() const { return mHeight; }

    const Data3& getDirection() const { return mD; }
    const Data3& getHorizontal() const { return mU; }
    const Data3& getVertical() const { return mV; }
    const Data3& getVxD() const { return mVxD; }
    const Data3& getUxD() const { return mUxD; }
    const Data3& getUxV() const { return mUxV; }
    const Data3& getVxU() const { return mVxU; }
    // d . (u x v) and d . (v x u).
    double getS1() const { return mS1; }
    double getS2() const { return mS2; }

private:
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mWidth = 800;
    int32_t mHeight = 600;
    Data3 mD{0.0, 0.0, 1.0};
    Data3 mU{1.0, 0.0, 0.0};
    Data3 mV{0.0, 1.0, 0.0};
    Data3 mVxD{1.0, 0.0, 0.0};
    Data3 mUxD{0.0, -1.0, 0.0};
    Data3 mUxV{0.0, 0.0, 1.0};
    Data3 mVxU{0.0, 0.0, -1.0};
    double mS1 = 1.0;
    double mS2 = -1.0;
};
