/*
 * Stores the drawing rectangle and derives v, the cross products and both triple products from d
 * and u.
 */
#include "graphicsapi/partview/Draw.h"

void Draw::setRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    mLeft = left;
    mTop = top;
    mWidth = width;
    mHeight = height;
}

void Draw::setBasis(const Data3& d, const Data3& u)
{
    mD = d;
    mU = u;
    // The products below read mV, so it is computed first.
    mV.cross(d, u);
    mVxD.cross(mV, mD);
    mUxD.cross(mU, mD);
    mUxV.cross(mU, mV);
    mVxU.cross(mV, mU);
    mS1 = mD.dot(mUxV);
    mS2 = mD.dot(mVxU);
}
