/*
 * Fits a rectangle to five probed points: construct() derives a start shape from them, refinement
 * improves it, and the SRP variant then moves the sides by the tip radius. The shape is held as a
 * centre line from start to end plus a half width. FitRectangle hands both variants to the shared
 * five-point driver and copies the shape into the result when that succeeds.
 */
#include "fitting/FitRectangle.h"

#include <cmath>

#include "geometry/core/MathRectangle.h"
#include "geometry/core/ProbedPointList.h"

template <class T>
bool FitRectangleBase2D<T>::construct(ShapeConstruction<T>& shape)
{
    T p[5][3], a[2];
    if (!this->readFiveAlong(p, a))
        return false;
    shape.direction[0] = a[0];
    shape.direction[1] = a[1];
    shape.direction[2] = 0;
    T t[5];
    for (int i = 0; i < 5; ++i)
        t[i] = a[0] * p[i][0] + a[1] * p[i][1];
    // Along the direction a, point 2 must lie at the far end and point 4 at the near end, since
    // they stand for the two sides across it. The negated form also rejects NaN.
    if (!(t[2] >= t[1] && t[4] <= t[0] && t[4] <= t[3] && t[3] <= t[2]))
        return false;
    // The foot of q on the line through o along the unit direction d.
    auto foot = [](const T(&q)[3], const T* o, const T* d, T(&out)[2]) {
        T along = d[0] * (q[0] - o[0]) + d[1] * (q[1] - o[1]);
        out[0] = o[0] + along * d[0];
        out[1] = o[1] + along * d[1];
    };
    T f2[2], f4[2], g2[2];
    foot(p[2], p[0], a, f2);
    foot(p[4], p[0], a, f4);
    foot(p[2], p[3], a, g2);
    // With a = (1, 0), p0 = (2, 0), p2 = (10, 1), p3 = (5, 4) and p4 = (0, 2), the feet give 10
    // along and 4 across. The half width becomes 2 and the centre line runs from (0, 2) to (10,
    // 2).
    T extentAlong = std::sqrt((f2[0] - f4[0]) * (f2[0] - f4[0]) + (f2[1] - f4[1]) * (f2[1] - f4[1]));
    T b[2] = {g2[0] - f2[0], g2[1] - f2[1]};
    T extentAcross = std::sqrt(b[0] * b[0] + b[1] * b[1]);
    T start[2], end[2];
    // The centre line follows the longer extent, so here the direction turns to b and points 0 and
    // 3 mark the ends instead of 4 and 2.
    if (extentAlong < extentAcross) {
        if (std::fabs(b[0]) < 1e-8 && std::fabs(b[1]) < 1e-8)
            return false;
        b[0] /= extentAcross;
        b[1] /= extentAcross;
        const T c[2] = {(p[2][0] + p[4][0]) / 2, (p[2][1] + p[4][1]) / 2};
        shape.halfWidth = extentAlong / 2;
        shape.direction[0] = b[0];
        shape.direction[1] = b[1];
        foot(p[0], c, b, start);
        foot(p[3], c, b, end);
    } else {
        const T c[2] = {(p[0][0] + p[3][0]) / 2, (p[0][1] + p[3][1]) / 2};
        shape.halfWidth = extentAcross / 2;
        foot(p[4], c, a, start);
        foot(p[2], c, a, end);
    }
    for (int i = 0; i < 2; ++i) {
        shape.start[i] = start[i];
        shape.end[i] = end[i];
    }
    shape.start[2] = shape.end[2] = p[0][2];
    shape.material = 0;
    return true;
}

template <class T>
int32_t FitRectangle2D_ZRP<T>::fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps)
{
    return this->constructAndRefine(shape, tolerance, maxSteps);
}

template <class T>
int32_t FitRectangle2D_SRP<T>::fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps)
{
    if (!this->construct(shape))
        return kFitNoEstimate;
    int32_t status = this->refine(shape, tolerance, maxSteps);
    T p[2], u[2], r, m[2];
    // Without probe data the refined shape is returned uncompensated.
    if (!this->firstProbeAndMiddle(shape, p, u, r, m))
        return status;
    T w[2] = {shape.end[0] - shape.start[0], shape.end[1] - shape.start[1]};
    T len = std::sqrt(w[0] * w[0] + w[1] * w[1]);
    // A centre line of almost no length is not normalized, which avoids dividing by zero.
    if (len > 1e-12) {
        w[0] /= len;
        w[1] /= len;
    }
    w[0] *= r;
    w[1] *= r;
    // The short sides move by the radius along the centre line as the long ones do across it.
    T sign = u[0] * (m[0] - p[0]) + u[1] * (m[1] - p[1]) < 0 ? 1 : -1;
    // Probing away from the middle enlarges the rectangle, probing towards it shrinks it. With r =
    // 1.5 the first case turns half width 2 into 3.5 and lengthens the centre line by 1.5 at both
    // ends.
    shape.halfWidth += sign * r;
    for (int i = 0; i < 2; ++i) {
        shape.end[i] += sign * w[i];
        shape.start[i] -= sign * w[i];
    }
    shape.material = sign > 0 ? 2 : 1;
    return status;
}

template class FitRectangleBase2D<double>;
template class FitRectangle2D_ZRP<double>;
template class FitRectangle2D_SRP<double>;

static const FivePointLogTexts kRectangleTexts = {"FitRectangle needs a resolved projection, got code ",
                                                  "FitRectangle 4", "FitRectangle 5: "};

int32_t FitRectangle(const Projection& projection, MathRectangle& result, const CountPtr<ProbedPointList>& points)
{
    ShapeConstruction<double> shape;
    int32_t status = fitFivePointShape<FitRectangle2D_ZRP<double>, FitRectangle2D_SRP<double>>(
        kRectangleTexts, projection, points, shape);
    if (status != kFitOk)
        return status;
    result.setHalfWidth(shape.halfWidth);
    result.setProjectionVec(projectionPlaneNormal(projection.getCode()));
    storeFivePointResult(kRectangleTexts, shape, projection, points, result);
    return kFitOk;
}
