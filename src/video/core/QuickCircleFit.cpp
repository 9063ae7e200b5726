/*
 * Fits a least-squares circle to points streamed from a source, either edge records or measured
 * points. fit can take a start circle from estimateStart; iterate then walks the points once per
 * pass, sums the normal equations and corrects centre and radius until the corrections are small.
 * The base class holds the algorithm and the engines supply the points. Each walk has to begin
 * with reset, because an engine has a single read position.
 */
#include "video/core/QuickCircleFit.h"

#include <cmath>
#include <new>

namespace {

double planeGap(const double (&a)[2], const double (&b)[2]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

}  // namespace

EdgeRecordArray::EdgeRecordArray(int32_t capacity)
    : mCapacity(capacity < 0 ? 0 : capacity), mRecords(new (std::nothrow) VideoEdgePoint[mCapacity])
{
    // The allocation reports failure as null instead of throwing; a capacity of 0 then makes
    // append refuse each record.
    if (mRecords == nullptr)
        mCapacity = 0;
}

EdgeRecordArray::~EdgeRecordArray() { delete[] mRecords; }

bool EdgeRecordArray::append(const VideoEdgePoint& record)
{
    if (mCount >= mCapacity)
        return false;
    mRecords[mCount++] = record;
    return true;
}

bool FitCircleBase2D_Simple::estimateStart(double& radius, double (&centre)[2])
{
    double p0[2], far[2], third[2];
    reset();
    // Consumes the first point, so pickStartPoints begins with the stream at the second one.
    if (!nextPoint(p0))
        return false;
    auto next = [this](double(&x)[2]) { return nextPoint(x); };
    // restart(n) makes point n, counted from 0, the next one to be read.
    auto restart = [this](int32_t n) {
        reset();
        skipPoints(n);
    };
    return pickStartPoints(p0, next, restart, far, third) && circleThroughThreePoints(p0, far, third, radius, centre);
}

bool FitCircleBase2D_Simple::iterate(double (&centre)[2], double& radius, double tolerance, int32_t maxIterations)
{
    const double n = pointCount();
    for (int32_t pass = 0; pass < maxIterations; ++pass) {
        double m[3][3] = {}, g[3] = {};
        double p[2];
        reset();
        while (nextFitPoint(centre, p))
            if (!addCircleStepPoint(m, g, centre[0], centre[1], radius, p[0], p[1]))
                return false;
        // The residual's derivative by the radius has magnitude 1 at each point, so its squares
        // sum to the point count.
        m[2][2] = n;
        bool converged = false;
        if (!applyCircleStep(m, g, centre[0], centre[1], radius, tolerance, converged))
            return false;
        if (converged)
            return true;
    }
    return false;
}

int32_t FitCircleBase2D_Simple::fit(CircleFitData& data, bool estimate, double tolerance)
{
    double centre[2] = {data.center[0], data.center[1]};
    double radius = data.radius;
    if (estimate) {
        if (!estimateStart(radius, centre))
            return kFitNoEstimate;
        data.center[0] = centre[0];
        data.center[1] = centre[1];
        data.radius = radius;
    }
    bool converged = iterate(centre, radius, tolerance, kMaxIterations);
    data.center[0] = centre[0];
    data.center[1] = centre[1];
    data.radius = radius;
    return converged ? kFitOk : kFitNoConvergence;
}

bool FitCircle2D_Simple::distanceToNextPoint(const double (&from)[2], double& distance)
{
    double p[2];
    if (!readPoint(p))
        return false;
    distance = planeGap(from, p);
    return true;
}

bool FitEngineTix_Fast::readPoint(double (&p)[2])
{
    // skipPoints may move mIndex past the last record; this check then reports the end of the
    // points.
    if (mIndex < 0 || mIndex >= mRecords.count())
        return false;
    p[0] = mRecords[mIndex].position[0];
    p[1] = mRecords[mIndex].position[1];
    ++mIndex;
    return true;
}

FitEngineTix_Target::FitEngineTix_Target(const ProbedPtIterator& points)
{
    // Without a container the iterator stays unattached and pointCount reports 0.
    if (DeQueue<ProbedPt>* list = points.container())
        mPoints.attach(*list);
}

int32_t FitEngineTix_Target::pointCount()
{
    const DeQueue<ProbedPt>* list = mPoints.container();
    return list != nullptr ? list->count() : 0;
}

void FitEngineTix_Target::skipPoints(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        mPoints.next();
}

bool FitEngineTix_Target::readPoint(double (&p)[2])
{
    if (!mPoints.get(mScratch))
        return false;
    mPoints.next();
    PosVec position = mScratch.getPosition();
    p[0] = position.x();
    p[1] = position.y();
    return true;
}
