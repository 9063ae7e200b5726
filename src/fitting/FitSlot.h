#pragma once
// Slots built in closed form from five points probed in a fixed pattern (h, v in the projection):
//   P0, P1  on one straight side, P1 further along the slot (P1 - P0 is the slot axis);
//   P2      on the curved end beyond P1;
//   P3      on the opposite straight side, between the ends;
//   P4      on the curved end behind P0.
// Points after the fifth are ignored. The single-radius variant builds on the tip centres and
// then corrects the radius towards the material, which the first point's approach tells.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"

// The outcome of a five-point construction, in projection order (h, v, d).
template <class T>
struct ShapeConstruction {
    T start[3] = {0, 0, 0};
    T end[3] = {0, 0, 0};
    T direction[3] = {1, 0, 0};
    T halfWidth = 0;
    int32_t material = 0;
    // Nothing is fitted, so nothing deviates.
    T form = 0;
    int32_t extremeIn = 0;
    int32_t extremeOut = 0;
};

// 0 beyond [-1, 1] unless within 1e-12 of it.
double safeAsin(double x);

// The shared reading of the five pattern points with their depths made equal.
template <class T>
class FivePointSource : public FitPointSource {
public:
    virtual bool nextShapePoint3(T (&p)[3])
    {
        FitSample s;
        if (!nextSample(s))
            return false;
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<T>(s.p[i]);
        return true;
    }
    // The refinement step of the pattern fits: the construction is final.
    virtual int32_t refine(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps)
    {
        (void)shape;
        (void)tolerance;
        (void)maxSteps;
        return kFitOk;
    }
    virtual bool accepts() { return true; }
    virtual bool construct(ShapeConstruction<T>& shape) = 0;
    // The construction, refined; kFitNoEstimate when the points allow none.
    int32_t constructAndRefine(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps)
    {
        if (!construct(shape))
            return kFitNoEstimate;
        return refine(shape, tolerance, maxSteps);
    }
    bool readFive(T (&p)[5][3]);
    // The five points and the unit direction a from the first to the second; false when there
    // are too few or the two coincide.
    bool readFiveAlong(T (&p)[5][3], T (&a)[2]);
    // The first point's (h, v), approach (h, v) and tip radius.
    bool nextPointWithProbe(T (&p)[2], T (&u)[2], T& radius);
    // The same from the start, with the middle m of the construction's centre line.
    bool firstProbeAndMiddle(const ShapeConstruction<T>& shape, T (&p)[2], T (&u)[2], T& radius, T (&m)[2]);
};

template <class T>
class FitSlotBase2D : public FivePointSource<T> {
public:
    virtual int32_t fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps) = 0;
    bool construct(ShapeConstruction<T>& shape) override;
};

template <class T>
class FitSlot2D_ZRP : public FitSlotBase2D<T> {
public:
    int32_t fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps) override;
};

template <class T>
class FitSlot2D_SRP : public FitSlotBase2D<T> {
public:
    int32_t fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps) override;
};

// What the entry points of the five-point fits share; texts are the log lines of the shape's fit.
struct FivePointLogTexts {
    const char* badProjection;  // followed by the projection code
    const char* fitted;
    const char* stored;  // followed by the result's dump
};
// kFitOk and whether the points need the single-radius variant, or why they cannot be fitted:
// too few, a projection that is not resolved (logged), or mixed tip radii.
int32_t chooseFivePointVariant(const FivePointLogTexts& texts, const Projection& projection, ProbedPointList& points,
                               bool& singleRadius);
// The fit of the points by the variant they need, after chooseFivePointVariant.
template <class Zrp, class Srp>
int32_t fitFivePointShape(const FivePointLogTexts& texts, const Projection& projection,
                          const CountPtr<ProbedPointList>& points, ShapeConstruction<double>& shape)
{
    bool singleRadius;
    int32_t status = chooseFivePointVariant(texts, projection, *points, singleRadius);
    if (status != kFitOk)
        return status;
    if (singleRadius) {
        FitEngine3<Srp> engine(points, projection);
        return engine.fit(shape, 1e-5, 50);
    }
    FitEngine3<Zrp> engine(points, projection);
    return engine.fit(shape, 1e-5, 50);
}
// The axis of the projection across its plane: x for "YZ", y for "ZX", z otherwise.
UnitVec projectionPlaneNormal(int32_t code);
// Stores the construction's ends, material, form and extreme points with the projection and the
// points; the half width and the normal are the caller's to store.
void storeFivePointResult(const FivePointLogTexts& texts, const ShapeConstruction<double>& shape,
                          const Projection& projection, const CountPtr<ProbedPointList>& points,
                          CenterLineFeat& result);

int32_t FitSlot(const Projection& projection, MathSlot& result, const CountPtr<ProbedPointList>& points);
