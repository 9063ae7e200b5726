#pragma once
// The point stamps of the part view: the probed points of a feature, either as plain stamps (a
// small dot at each point) or as the deviation plot, where each point is joined to the nearest
// point of the fitted geometry by a short line, magnified so that the form error shows. Neither
// extends the view bounds: the points never change the scale chosen for the geometry.
//
// FStamp walks the points through its four iteration slots; FStampTix binds them to a feature's
// ProbedPointList. Marked points (indexes a and b of the points in use, -1 for none) are the
// feature's extreme points and are drawn red.

#include "containers/CountPtr.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/partview/Draw.h"
#include "posvec/Data3.h"

#include <cstdint>

class MathFeat;

class FStamp {
public:
    FStamp() = default;
    FStamp(const FStamp&) = delete;
    FStamp& operator=(const FStamp&) = delete;

    // The slot order is fixed: the two starts, the two nexts, the destructor.
    virtual void rewindPoints() = 0;
    virtual void rewindSavedPoints() = 0;
    // False at the end of the walk.
    virtual bool nextPoint(Data3& position, Data3& direction, double& tipRadius) = 0;
    virtual bool nextSavedPoint(Data3& position, Data3& direction, double& tipRadius) = 0;
    virtual ~FStamp() = default;

    // Points in use in dark grey (the first three passed over when asked), saved points in light
    // yellow.
    void drawPoints(Draw& drawer, bool skipFirstThree);
    // With skipFirstThree the first three points are passed over; the indexes count them.
    void drawPointsMarked(Draw& drawer, int32_t a, int32_t b, bool skipFirstThree = false);
    // Only circle, cone, cylinder, line, plane, point, sphere and arc results have a deviation
    // plot; skew lines and unclassified results show their points as dots; the rest draw nothing.
    // With skipFirstThree the marked indexes count the feature's points, the first three included.
    void drawDeviations(const MathFeat& result, Draw& drawer, int32_t a, int32_t b, bool skipFirstThree);
};

class FStampTix : public FStamp {
public:
    FStampTix() = default;
    explicit FStampTix(const CountPtr<ProbedPointList>& points) { bind(points); }

    // An empty holder gives empty walks.
    void bind(const CountPtr<ProbedPointList>& points);

    // A feature's drawing: binds the walks to the list, then stamps its points against the result
    // (a and b the extreme points), alone, or alone with the points at a and b marked.
    void drawPointsWithResult(const CountPtr<MathFeat>& result, const CountPtr<ProbedPointList>& points, Draw& drawer,
                              int32_t a, int32_t b, bool skipFirstThree);
    using FStamp::drawPoints;
    void drawPoints(const CountPtr<ProbedPointList>& points, Draw& drawer, bool skipFirstThree);
    void drawPointsWithExtremes(const CountPtr<ProbedPointList>& points, Draw& drawer, int32_t a, int32_t b,
                                bool skipFirstThree);

    void rewindPoints() override;
    void rewindSavedPoints() override;
    bool nextPoint(Data3& position, Data3& direction, double& tipRadius) override;
    bool nextSavedPoint(Data3& position, Data3& direction, double& tipRadius) override;

private:
    static bool take(ProbedPtIterator& iterator, Data3& position, Data3& direction, double& tipRadius);

    CountPtr<ProbedPointList> mPoints;
    ProbedPtIterator mIterator;
    ProbedPtIterator mSavedIterator;
};
