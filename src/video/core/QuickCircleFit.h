#pragma once
// The video code's own small least-squares circle in the image plane: a start circle through
// three well spread points, then Gauss-Newton on the centre and the radius. The fit streams its
// points from a source on every pass and allocates nothing. Status codes as the fitting
// engines: 0 success, 3 no start estimate, 5 no convergence (also a point on the centre or a
// singular normal matrix).

#include "containers/DeQueue.h"
#include "containers/ForwardIterator.h"
#include "fitting/FitCircle.h"
#include "fitting/FitInfo.h"
#include "geometry/core/ProbedPt.h"
#include "video/core/VideoEdgePoint.h"

#include <cstdint>

// The circle-fit block of the fitting engines; the quick fit reads and writes center[0..1] and
// radius.
using CircleFitData = CircleFitInfo;

// A fixed number of edge records, each default-constructed when the array is made.
class EdgeRecordArray {
public:
    // A capacity below 0 is 0; capacity() is 0 when the records cannot be had.
    explicit EdgeRecordArray(int32_t capacity);
    ~EdgeRecordArray();
    EdgeRecordArray(const EdgeRecordArray&) = delete;
    EdgeRecordArray& operator=(const EdgeRecordArray&) = delete;

    // False, and nothing stored, when the array is full.
    bool append(const VideoEdgePoint& record);
    int32_t count() const { return mCount; }
    int32_t capacity() const { return mCapacity; }
    const VideoEdgePoint& operator[](int32_t i) const { return mRecords[i]; }
    void clear() { mCount = 0; }

private:
    int32_t mCapacity;
    int32_t mCount = 0;
    VideoEdgePoint* mRecords;
};

class FitCircleBase2D_Simple {
public:
    virtual void reset() = 0;
    virtual int32_t pointCount() = 0;
    virtual bool nextPoint(double (&p)[2]) = 0;
    virtual bool nextFitPoint(const double (&centre)[2], double (&p)[2]) = 0;
    virtual void skipPoints(int32_t n) = 0;
    virtual bool distanceToNextPoint(const double (&from)[2], double& distance) = 0;
    virtual ~FitCircleBase2D_Simple() = default;
    // With estimate, a start circle first (3 when there is none); else from the block's circle.
    // Then at most 50 passes (5 without convergence). The block holds the last circle computed.
    virtual int32_t fit(CircleFitData& data, bool estimate, double tolerance);
    // True when every correction is at most the tolerance.
    virtual bool iterate(double (&centre)[2], double& radius, double tolerance, int32_t maxIterations);
    // The circle through the first point, the point farthest from it and the point with the
    // largest sum of distances from both; false for fewer than three or collinear points.
    bool estimateStart(double& radius, double (&centre)[2]);

    static constexpr int32_t kMaxIterations = 50;
};

class FitCircle2D_Simple : public FitCircleBase2D_Simple {
public:
    bool nextPoint(double (&p)[2]) override { return readPoint(p); }
    bool nextFitPoint(const double (&)[2], double (&p)[2]) override { return readPoint(p); }
    bool distanceToNextPoint(const double (&from)[2], double& distance) override;
    // The next point; false at the end.
    virtual bool readPoint(double (&p)[2]) = 0;
};

// Over the positions of edge records, in pixels.
class FitEngineTix_Fast : public FitCircle2D_Simple {
public:
    explicit FitEngineTix_Fast(const EdgeRecordArray& records) : mRecords(records) {}
    void reset() override { mIndex = 0; }
    int32_t pointCount() override { return mRecords.count(); }
    void skipPoints(int32_t n) override { mIndex += n; }
    bool readPoint(double (&p)[2]) override;

private:
    int32_t mIndex = 0;
    const EdgeRecordArray& mRecords;
};

using ProbedPtIterator = ForwardIterator<DeQueue<ProbedPt>, ProbedPt, DeQueue<ProbedPt>::Node>;

// Over the x and y of measured points, in stage units; walks an iterator of its own over the
// caller's list.
class FitEngineTix_Target : public FitCircle2D_Simple {
public:
    explicit FitEngineTix_Target(const ProbedPtIterator& points);
    void reset() override { mPoints.first(); }
    int32_t pointCount() override;
    void skipPoints(int32_t n) override;
    bool readPoint(double (&p)[2]) override;

private:
    ProbedPtIterator mPoints;
    ProbedPt mScratch;
};

// The plane circle through three points; false when they are collinear.
inline bool circleThroughThreePoints(const double (&a)[2], const double (&b)[2], const double (&c)[2], double& radius,
                                     double (&centre)[2])
{
    return FitCircleBase2D::circleThrough(a, b, c, centre, radius);
}
