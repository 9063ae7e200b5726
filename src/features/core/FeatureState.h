#pragma once
// The small parts of a feature's own state: how it came to be (probed points, parent features),
// its flags, and the offset the operator entered. Each is held by the feature and copied, or not,
// as the feature's assignment says.

#include <cstdint>

// How many probed points and parent features the feature came from; they decide its origin.
class FeatureCounts {
public:
    enum Origin : int32_t { kTypedIn = 0, kConstructed = 1, kMeasured = 2 };

    int32_t getPointCount() const { return mPoints; }
    void setPointCount(int32_t count) { mPoints = count; }
    int32_t getFeatureCount() const { return mFeats; }
    void setFeatureCount(int32_t count) { mFeats = count; }
    // Constructed wins over measured: a feature with both counts was built from parents.
    int32_t getOrigin() const { return mFeats > 0 ? kConstructed : mPoints >= 1 ? kMeasured : kTypedIn; }

private:
    int32_t mPoints = 0;
    int32_t mFeats = 0;
};

// Measured in type recognition (may still change its type), datum related (it, or a feature built
// from it, set up a coordinate system), grid corrected when measured (memory only) and a height
// point.
class FeatureFlags {
public:
    bool isMagic() const { return mMagic; }
    void setMagic(bool value) { mMagic = value; }
    bool isDrel() const { return mDrel; }
    // There is no clearing: a datum stays related once it was.
    void setDrel() { mDrel = true; }
    bool isHeightFeature() const { return mHeightFeat; }
    void setHeightFeature(bool value) { mHeightFeat = value; }
    bool wasNlecActive() const { return mNlecActive; }
    // Called when a measurement starts: whether the grid correction applies to its points.
    bool updateNlecFlag();
    // What a record stores; the grid-correction flag stays as it is.
    void restore(bool magic, bool drel, bool heightFeat)
    {
        mMagic = magic;
        mDrel = drel;
        mHeightFeat = heightFeat;
    }

private:
    bool mMagic = false;
    bool mDrel = false;
    bool mNlecActive = false;
    bool mHeightFeat = false;
};

// The offset the operator entered: kept and saved here, applied by the classes that offer one.
class FeatureOffset {
public:
    void setOffset(double first, double second, double third, int32_t type)
    {
        mIsOffset = true;
        mData[0] = first;
        mData[1] = second;
        mData[2] = third;
        mType = type;
    }
    // What a record stores: the values stay even when no offset is in force.
    void restore(bool isOffset, const double values[3], int32_t type)
    {
        mIsOffset = isOffset;
        for (int32_t i = 0; i < 3; ++i)
            mData[i] = values[i];
        mType = type;
    }
    bool hasOffset() const { return mIsOffset; }
    void getOffset(double values[3], int32_t& type) const
    {
        for (int32_t i = 0; i < 3; ++i)
            values[i] = mData[i];
        type = mType;
    }

private:
    bool mIsOffset = false;
    double mData[3] = {0.0, 0.0, 0.0};
    int32_t mType = 0;
};
