#pragma once
// Point sources of the fits. A shape base (FitLineBase2D, FitCircleBase2D, ...) owns the
// mathematics and reads its points through the abstract FitPointSource; its variant classes
// decide which form of a point each step reads (raw, or offset by the probe radius); an engine
// template derived from the variant supplies the points:
//   FitEngine3<T>      the points in use of a ProbedPointList, in the fit's projection;
//   FitEngineArray<T>  a plain array of samples (benchmarks, and fits of computed points).
// Coordinates of a sample are in projection order (h, v, d): "XY" (x, y, z), "YZ" (y, z, x),
// "ZX" (z, x, y); a three-dimensional shape reads them with the code "3D", i.e. (x, y, z).

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "geometry/ProbedPointList.h"
#include "posvec/Projection.h"

struct FitSample {
    double p[3] = {0.0, 0.0, 0.0};  // position
    double u[3] = {1.0, 0.0, 0.0};  // probe direction, unit
    double radius = 0.0;            // major radius of the tip
    const void* tip = nullptr;      // identifies the tip, for fits that cache per-tip values
};

class FitPointSource {
public:
    virtual ~FitPointSource() = default;
    virtual void reset() = 0;
    virtual int32_t count() = 0;
    // False when no point is left; else the next point and its index among the points in use.
    virtual bool nextSample(FitSample& out, int32_t& index) = 0;
    // The last point read, without advancing.
    virtual void currentSample(FitSample& out) = 0;
    // Takes the point at the index out of use (filtration).
    virtual void removePoint(int32_t index) = 0;
    // The point at the index; false when there is none. The read position is not changed.
    virtual bool sampleAt(int32_t index, FitSample& out) = 0;

    bool nextSample(FitSample& out)
    {
        int32_t index;
        return nextSample(out, index);
    }
    // Advances n points.
    void skip(int32_t n)
    {
        FitSample s;
        for (int32_t i = 0; i < n && nextSample(s); ++i) {
        }
    }
};

template <class T>
class FitEngine3 : public T {
public:
    FitEngine3(const CountPtr<ProbedPointList>& points, const Projection& projection)
        : mPoints(points), mCode(projection.getCode())
    {
        mPoints->bindIterator(mIterator);
    }
    explicit FitEngine3(const CountPtr<ProbedPointList>& points)
        : FitEngine3(points, Projection(Projection::k3D))
    {
    }

    void reset() override
    {
        mIterator.first();
        mIndex = 0;
    }
    int32_t count() override { return mPoints->count(); }
    bool nextSample(FitSample& out, int32_t& index) override
    {
        if (!mIterator.get(mCurrent))
            return false;
        mIterator.next();
        index = mIndex++;
        toSample(mCurrent, out);
        return true;
    }
    void currentSample(FitSample& out) override { toSample(mCurrent, out); }
    void removePoint(int32_t index) override { mPoints->moveToSaved(index); }
    bool sampleAt(int32_t index, FitSample& out) override
    {
        ProbedPt point;
        if (!mPoints->getAt(index, point))
            return false;
        toSample(point, out);
        return true;
    }

private:
    void toSample(const ProbedPt& point, FitSample& out) const
    {
        // "**" raises the vector Error here; the entry points refuse it before.
        point.getPosition().getComponents(mCode, out.p[0], out.p[1], out.p[2]);
        point.getDirection().getComponents(mCode, out.u[0], out.u[1], out.u[2]);
        CountPtr<ProbeTip> tip = point.getTip();
        out.radius = tip.isValid() ? tip->getMajorRadius() : 0.0;
        out.tip = tip.isValid() ? &*tip : nullptr;
    }

    CountPtr<ProbedPointList> mPoints;
    ProbedPtIterator mIterator;
    ProbedPt mCurrent;
    int32_t mCode;
    int32_t mIndex = 0;
};

// The samples are not copied; the array must outlive the engine.
template <class T>
class FitEngineArray : public T {
public:
    FitEngineArray(const FitSample* samples, int32_t n) : mSamples(samples)
    {
        mUsed.reserve(static_cast<uint32_t>(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; ++i)
            mUsed.append(i);
    }

    void reset() override { mNext = 0; }
    int32_t count() override { return static_cast<int32_t>(mUsed.count()); }
    bool nextSample(FitSample& out, int32_t& index) override
    {
        int32_t at;
        if (!mUsed.get(static_cast<uint32_t>(mNext), at))
            return false;
        out = mSamples[at];
        mCurrent = at;
        index = mNext++;
        return true;
    }
    void currentSample(FitSample& out) override
    {
        if (mCurrent >= 0)
            out = mSamples[mCurrent];
    }
    void removePoint(int32_t index) override { mUsed.removeAt(static_cast<uint32_t>(index)); }
    bool sampleAt(int32_t index, FitSample& out) override
    {
        int32_t at;
        if (index < 0 || !mUsed.get(static_cast<uint32_t>(index), at))
            return false;
        out = mSamples[at];
        return true;
    }
    // Position in the caller's array of the point in use at the index; -1 when there is none.
    int32_t originalIndex(int32_t index) const
    {
        int32_t at;
        return index >= 0 && mUsed.get(static_cast<uint32_t>(index), at) ? at : -1;
    }

private:
    const FitSample* mSamples;
    Array<int32_t> mUsed;
    int32_t mNext = 0;
    int32_t mCurrent = -1;
};
