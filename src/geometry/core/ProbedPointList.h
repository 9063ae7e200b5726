#pragma once
// The points of one measurement, shared by the measurement and the feature built from it. The
// point filtration of a fit moves outliers to the saved points; every fit first puts them back
// at the end of the points in use. Whether all tip radii are zero or equal is asked by every
// fit, so the answer is cached until the points in use change.

#include <cstdint>

#include "containers/DeQueue.h"
#include "containers/ForwardIterator.h"
#include "geometry/core/ProbedPt.h"

class TokenFile;

using ProbedPtQueue = DeQueue<ProbedPt>;
using ProbedPtIterator = ForwardIterator<ProbedPtQueue, ProbedPt, ProbedPtQueue::Node>;

class ProbedPointList {
public:
    ProbedPointList() = default;
    ProbedPointList(const ProbedPointList& other);
    ProbedPointList& operator=(const ProbedPointList& other);

    void addPoint(const ProbedPt& point);
    void addSavedPoint(const ProbedPt& point);
    bool takeFirstPoint(ProbedPt& out);
    bool takeLastPoint(ProbedPt& out);
    int32_t count() const { return mPoints.count(); }
    int32_t savedCount() const { return mSavedPoints.count(); }
    void removeAll();

    // Takes the point at the index out of use; the radius cache is left as it is, since
    // restoreSavedPoints brings the point back before the next fit.
    bool moveToSaved(int32_t index);
    void restoreSavedPoints();

    void bindIterator(ProbedPtIterator& iterator) { iterator.attach(mPoints); }
    void bindSavedIterator(ProbedPtIterator& iterator) { iterator.attach(mSavedPoints); }
    // The point in use at the index; false past the end.
    bool getAt(int32_t index, ProbedPt& out) const;

    bool allRadiiZero();
    bool hasMixedRadii();

    // Two "ProbedPointList" records: the points in use, then the saved points.
    bool load(TokenFile& file);
    bool save(TokenFile& file) const;

private:
    void updateRadiusFlags();
    static bool loadSequence(TokenFile& file, ProbedPtQueue& sequence, const CountPtr<ProbeTip>& tip);
    static bool saveSequence(TokenFile& file, const ProbedPtQueue& sequence);

    ProbedPtQueue mPoints;
    ProbedPtQueue mSavedPoints;
    bool mAllSameRadius = true;
    bool mAllZeroRadius = true;
    bool mChanged = true;
};
