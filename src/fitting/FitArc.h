#pragma once
// Least-squares arcs: the circle fit with a closing arc pass that finds where the points begin
// and end around the centre and the angle they cover. The arc begins at the point after the
// largest angular gap between neighbouring points and ends at the point before it. In "3D" an arc
// passes through exactly three points.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitCircle.h"
#include "fitting/FitInfo.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

// The full turn of the arc pass; short of 2 pi in its last digits, as the reference data are.
constexpr double kArcFullTurn = 6.28318530717958;

// A plane circle engine whose fit finishes with the arc pass.
template <class V>
class ArcFitEngine : public FitEngine3<V> {
public:
    ArcFitEngine(const CountPtr<ProbedPointList>& points, const Projection& projection)
        : FitEngine3<V>(points, projection)
    {}
    int32_t fitArc(CircleFitInfo& info)
    {
        int32_t status = V::fit(info);
        if (status != kFitOk)
            return status;
        if (!arcPass(*this, info))
            return kFitNoConvergence;
        // The ends were the measured tip centres; the variant's circle is the final one.
        this->moveEndsOntoCircle(info);
        return kFitOk;
    }
};

// Start, end and span from the points in use around info.center (h, v); center d := mean d.
// False when the angle table cannot be allocated.
bool arcPass(FitPointSource& source, CircleFitInfo& info);

int32_t FitArc(const Projection& projection, MathArc& result, const CountPtr<ProbedPointList>& points);
