/*
 * Pulls hits one at a time through calls that return false at the end of the list, for a point fit
 * and for a choice of projection. Both concrete readers keep the iterator and the current hit as
 * members, so the methods of one object share a single read position and walks on it must not be
 * interleaved. FitPointTix rewinds in count(), AutoProjectTix in reset().
 */
#pragma once
// The point fit (mean of the probe-compensated hits, their spread as form, the side they were
// probed from as material) and the automatic projection of a feature measured in "**".

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/Forward.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/Projection.h"
#include "posvec/Vec3.h"

template <class T>
class FitPointBase {
public:
    virtual int32_t count() = 0;  // also puts the iterator on the first point
    virtual bool nextCompensated(T (&p)[3], T (&u)[3]) = 0;
    virtual bool nextPosition(T (&p)[3]) = 0;
    virtual ~FitPointBase() = default;
};

// Holds the state of one fit; fit() binds the list and has to run before the other methods can
// read hits.
template <class T>
class FitPointTix : public FitPointBase<T> {
public:
    int32_t fit(const Projection& projection, MathPoint& result, const CountPtr<ProbedPointList>& points);
    int32_t count() override;
    bool nextCompensated(T (&p)[3], T (&u)[3]) override;
    bool nextPosition(T (&p)[3]) override;
    void meanAndFarthest(T (&mean)[3], int32_t& farthest);
    void formAndMaterial(const T (&mean)[3], T& form, int32_t& material);

private:
    MathPoint* mResult = nullptr;
    ProbedPointList* mPoints = nullptr;
    ProbedPtIterator mIterator;
    ProbedPt mCurrent;
    bool mCompensate = false;
    // Compared by address to notice a tip change, and cleared before a walk that must start
    // afresh.
    const ProbeTip* mLastTip = nullptr;
    T mTipRadius = 0;
    // Axis and sign of the shift used when the polar one does not apply.
    int32_t mCompAxis = 0;
    bool mCompPositive = true;
    int32_t mProjectionCode = Projection::kXY;
    T mCompComponent = 0;
};

int32_t FitPoint(const Projection& projection, MathPoint& result, const CountPtr<ProbedPointList>& points);

// +1 when a - b along the projection's deciding axis is >= 0, else -1.
int32_t sideOf(const double (&a)[3], const double (&b)[3], int32_t code);

// Separates the decision in ChooseProjection from where the hits, the default plane and the frame
// plane come from.
class AutoProjectData {
public:
    virtual void reset() = 0;
    // Leaves the read position alone in AutoProjectTix; callers use reset() before a walk.
    virtual int32_t count() = 0;
    virtual bool nextPosition(Vec3& position) = 0;
    virtual bool nextDirection(Vec3& direction) = 0;
    virtual bool nextPositionAndDirection(Vec3& position, Vec3& direction) = 0;
    virtual int32_t defaultProjection() = 0;
    virtual int32_t framePlane() = 0;
    virtual ~AutoProjectData() = default;
};

class AutoProjectTix : public AutoProjectData {
public:
    explicit AutoProjectTix(const CountPtr<ProbedPointList>& points);
    void reset() override;
    int32_t count() override;
    bool nextPosition(Vec3& position) override;
    bool nextDirection(Vec3& direction) override;
    bool nextPositionAndDirection(Vec3& position, Vec3& direction) override;
    int32_t defaultProjection() override;
    int32_t framePlane() override;

private:
    // The shared pointer keeps the list alive while the iterator is bound to it.
    CountPtr<ProbedPointList> mPoints;
    ProbedPtIterator mIterator;
    ProbedPt mCurrent;
};

void ChooseProjection(AutoProjectData& data, Projection& projection, Vec3& directionSum, double (&extents)[3]);
void AutoProject(Projection& projection, const CountPtr<ProbedPointList>& points);
void AutoProject(Projection& projection, const CountPtr<ProbedPointList>& points, Vec3& directionSum,
                 double (&extents)[3]);
