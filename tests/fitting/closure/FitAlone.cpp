// A program that only fits a circle: it links the fitting and the geometry and nothing of the
// unit's devices, host, sound or graphics. Prints the centre and radius of eight hits on a bore.
#include <cmath>
#include <cstdio>

#include "fitting/FitCircle.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbedPointList.h"

int main()
{
    CountPtr<ProbedPointList> hits(new ProbedPointList);
    CountPtr<ProbeTip> tip(new ProbeTip);
    for (int i = 0; i < 8; ++i) {
        const double t = i * M_PI / 4, c = std::cos(t), s = std::sin(t);
        hits->addPoint(ProbedPt(PosVec(350 + 12.5 * c, -220 + 12.5 * s, 80), UnitVec(c, s, 0), tip));
    }
    MathCircle circle;
    double radius = 0;
    const int32_t status = FitCircle(Projection(Projection::kXY), circle, hits);
    circle.getRadius(radius);
    std::printf("circle %d %.6f %.6f %.6f\n", status, circle.getCenterPos().x(), circle.getCenterPos().y(), radius);
    return status == 0 ? 0 : 1;
}
