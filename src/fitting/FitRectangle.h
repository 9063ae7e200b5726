#pragma once
// Rectangles built in closed form from five points probed in the slot's pattern: P0 and P1 on one
// side, P2 on the end side beyond P1, P3 on the opposite side, P4 on the end side behind P0. The
// centre line always runs along the longer extent, from the middle of one short side to the
// middle of the other, even when the first side probed is the short one.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitSlot.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

template <class T>
class FitRectangleBase2D : public FivePointSource<T> {
public:
    virtual int32_t fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps) = 0;
    bool construct(ShapeConstruction<T>& shape) override;
};

template <class T>
class FitRectangle2D_ZRP : public FitRectangleBase2D<T> {
public:
    int32_t fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps) override;
};

template <class T>
class FitRectangle2D_SRP : public FitRectangleBase2D<T> {
public:
    int32_t fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps) override;
};

int32_t FitRectangle(const Projection& projection, MathRectangle& result, const CountPtr<ProbedPointList>& points);
