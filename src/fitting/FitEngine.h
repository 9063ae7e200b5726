#pragma once
// Point sources of the fits. A shape base (FitLineBase2D, FitCircleBase2D, ...) owns the
// mathematics and reads its points through the abstract FitPointSource; its variant classes
// decide which form of a point each step reads (raw, or offset by the probe radius); an engine
// template derived from the variant supplies the points:
//   FitEngine3<T>      the points in use of a ProbedPointList, in the fit's projection;
//   FitEngineArray<T>  a plain array of samples (benchmarks, and fits of computed points).
// Coordinates of a sample are in projection order (h, v, d): "XY" (x, y, z), "YZ" (y, z, x),
// "ZX" (z, x, y); a three-dimensional shape reads them with the code "3D", i.e. (x, y, z).

#include <cstddef>
#include <cstdint>
#include <new>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "geometry/core/ProbedPointList.h"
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
    // The next point's position: x and y, or all three; with compensated, x and y where the
    // tip met the surface (its centre moved by its radius along the approach). False when no
    // point is left.
    bool nextPlanePosition(double (&x)[2], bool compensated = false)
    {
        double u[2];
        return nextPlanePosition(x, u, compensated);
    }
    // The same with the approach in the plane.
    bool nextPlanePosition(double (&x)[2], double (&u)[2], bool compensated)
    {
        FitSample s;
        if (!nextSample(s))
            return false;
        if (compensated) {
            x[0] = s.p[0] + s.radius * s.u[0];
            x[1] = s.p[1] + s.radius * s.u[1];
        } else {
            x[0] = s.p[0];
            x[1] = s.p[1];
        }
        u[0] = s.u[0];
        u[1] = s.u[1];
        return true;
    }
    bool nextSpacePosition(double (&p)[3], bool compensated = false)
    {
        FitSample s;
        if (!nextSample(s))
            return false;
        if (compensated) {
            p[0] = s.p[0] + s.radius * s.u[0];
            p[1] = s.p[1] + s.radius * s.u[1];
            p[2] = s.p[2];
        } else {
            for (int i = 0; i < 3; ++i)
                p[i] = s.p[i];
        }
        return true;
    }
    // Advances n points.
    void skip(int32_t n)
    {
        FitSample s;
        for (int32_t i = 0; i < n && nextSample(s); ++i) {
        }
    }
    // The positions of the points in use as triples into xyz (room for 3 count() values), in
    // list order; how many were written. The read position is left at the end. The passes of a
    // fit over raw positions run over such a copy instead of one call per point.
    virtual int32_t gatherPositions(double* xyz, int32_t capacity)
    {
        FitSample s;
        int32_t n = 0;
        reset();
        while (n < capacity && nextSample(s)) {
            xyz[3 * n] = s.p[0];
            xyz[3 * n + 1] = s.p[1];
            xyz[3 * n + 2] = s.p[2];
            ++n;
        }
        return n;
    }
};

// The positions of the points in use, read once and again after invalidate (a point removed).
class PositionBuffer {
public:
    PositionBuffer() = default;
    PositionBuffer(const PositionBuffer&) = delete;
    PositionBuffer& operator=(const PositionBuffer&) = delete;
    ~PositionBuffer() { delete[] mXyz; }

    bool gather(FitPointSource& source)
    {
        if (mValid)
            return true;
        int32_t n = source.count();
        if (n <= 0) {
            mCount = 0;
            return false;
        }
        if (n > mCapacity) {
            delete[] mXyz;
            mXyz = new (std::nothrow) double[3 * static_cast<size_t>(n)];
            mCapacity = mXyz != nullptr ? n : 0;
            if (mXyz == nullptr) {
                mCount = 0;
                return false;
            }
        }
        mCount = source.gatherPositions(mXyz, n);
        mValid = true;
        return true;
    }
    void invalidate() { mValid = false; }
    int32_t count() const { return mCount; }
    const double* data() const { return mXyz; }

private:
    double* mXyz = nullptr;
    int32_t mCount = 0;
    int32_t mCapacity = 0;
    bool mValid = false;
};

template <class T>
class FitEngine3 : public T {
public:
    FitEngine3(const CountPtr<ProbedPointList>& points, const Projection& projection)
        : mPoints(points), mCode(projection.getCode())
    {
        mPoints->bindIterator(mIterator);
    }
    explicit FitEngine3(const CountPtr<ProbedPointList>& points) : FitEngine3(points, Projection(Projection::k3D)) {}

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
    int32_t gatherPositions(double* xyz, int32_t capacity) override
    {
        int32_t n = 0;
        reset();
        while (n < capacity && mIterator.get(mCurrent)) {
            mIterator.next();
            mCurrent.getPosition().getComponents(mCode, xyz[3 * n], xyz[3 * n + 1], xyz[3 * n + 2]);
            ++n;
        }
        mIndex = n;
        return n;
    }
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

// The samples are not copied; the array must outlive the engine. Until a point is removed the
// points in use are all of them, and no index list is built.
template <class T>
class FitEngineArray : public T {
public:
    FitEngineArray(const FitSample* samples, int32_t n) : mSamples(samples), mTotal(n > 0 ? n : 0) {}

    void reset() override { mNext = 0; }
    int32_t count() override { return mIdentity ? mTotal : static_cast<int32_t>(mUsed.count()); }
    bool nextSample(FitSample& out, int32_t& index) override
    {
        int32_t at = originalIndex(mNext);
        if (at < 0)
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
    int32_t gatherPositions(double* xyz, int32_t capacity) override
    {
        int32_t total = count();
        int32_t n = 0;
        for (; n < capacity && n < total; ++n) {
            const double* p = mSamples[mIdentity ? n : mUsed.firstPos()[n]].p;
            xyz[3 * n] = p[0];
            xyz[3 * n + 1] = p[1];
            xyz[3 * n + 2] = p[2];
        }
        mNext = n;
        if (n > 0)
            mCurrent = originalIndex(n - 1);
        return n;
    }
    void removePoint(int32_t index) override
    {
        if (index < 0 || index >= count())
            return;
        if (mIdentity) {
            mUsed.reserve(static_cast<uint32_t>(mTotal));
            for (int32_t i = 0; i < mTotal; ++i)
                mUsed.append(i);
            mIdentity = false;
        }
        mUsed.removeAt(static_cast<uint32_t>(index));
    }
    bool sampleAt(int32_t index, FitSample& out) override
    {
        int32_t at = originalIndex(index);
        if (at < 0)
            return false;
        out = mSamples[at];
        return true;
    }
    // Position in the caller's array of the point in use at the index; -1 when there is none.
    int32_t originalIndex(int32_t index) const
    {
        if (mIdentity)
            return index >= 0 && index < mTotal ? index : -1;
        int32_t at;
        return index >= 0 && mUsed.get(static_cast<uint32_t>(index), at) ? at : -1;
    }

private:
    const FitSample* mSamples;
    int32_t mTotal;
    bool mIdentity = true;
    Array<int32_t> mUsed;
    int32_t mNext = 0;
    int32_t mCurrent = -1;
};
