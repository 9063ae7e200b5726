#pragma once
// What a result records of itself beside its shape and frames: what its class says of the shape
// (linear, with a radius, a position), what the fit found (the material side and the indices of the
// extreme points) and the feature model's marks on it (used by another feature, locked to its own
// frame, the user coordinate system it was made in). A value part of the result, saved with it.

#include <cstdint>

class MathFeatTraits {
public:
    bool isLinear() const { return mLinear; }
    void setLinear(bool linear) { mLinear = linear; }
    bool hasRadius() const { return mHasRadius; }
    void setHasRadius(bool hasRadius) { mHasRadius = hasRadius; }
    bool isPositional() const { return mPositional; }
    void setPositional(bool positional) { mPositional = positional; }

    // MathFeat::Material.
    int32_t getMaterial() const { return mMaterial; }
    void setMaterial(int32_t material) { mMaterial = material; }
    void setExtremePoints(int32_t in, int32_t out)
    {
        mExtremeIn = in;
        mExtremeOut = out;
    }
    void getExtremePoints(int32_t& in, int32_t& out) const
    {
        in = mExtremeIn;
        out = mExtremeOut;
    }

    bool isUsed() const { return mUsed; }
    void setUsed(bool used) { mUsed = used; }
    bool isLocked() const { return mLocked; }
    void setLocked(bool locked) { mLocked = locked; }
    int32_t getUcsIndex() const { return mUcsIndex; }
    void setUcsIndex(int32_t index) { mUcsIndex = index; }

private:
    // The record reads and writes the fields as they stand.
    friend class MathFeat;

    bool mLinear = false;
    bool mHasRadius = false;
    bool mPositional = false;
    int32_t mMaterial = 0;
    int32_t mExtremeIn = 0;
    int32_t mExtremeOut = 0;
    bool mUsed = false;
    bool mLocked = false;
    int32_t mUcsIndex = 0;
};
