/*
 * Builds a slot from five probed points by plain geometry, without iteration. FitSlot has the
 * points and projection checked, lets the engine run the variant that suits the tip radii, and
 * copies the finished shape into the result. Both variants share construct, which works on the
 * points as probed; the single-radius one then reads the first point again to correct the half
 * width. The reading, checking and storing helpers take no slot-specific types, so other
 * five-point shapes can use them.
 */
#include "fitting/FitSlot.h"

#include <cmath>

#include "geometry/core/MathSlot.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

double safeAsin(double x)
{
    double a = std::fabs(x);
    if (a > 1.0 && std::fabs(a - 1.0) >= 1e-12)
        return 0.0;
    return std::asin(x < -1.0 ? -1.0 : x > 1.0 ? 1.0 : x);
}

template <class T>
bool FivePointSource<T>::readFive(T (&p)[5][3])
{
    // Starts at the first point again, so the reading does not depend on what was consumed before.
    this->reset();
    T sum = 0;
    for (int i = 0; i < 5; ++i) {
        if (!nextShapePoint3(p[i]))
            return false;
        sum += p[i][2];
    }
    // The shape is flat, so the five depths are replaced by their mean.
    for (int i = 0; i < 5; ++i)
        p[i][2] = sum / 5;
    return true;
}

template <class T>
bool FivePointSource<T>::readFiveAlong(T (&p)[5][3], T (&a)[2])
{
    if (!readFive(p))
        return false;
    T s[2] = {p[1][0] - p[0][0], p[1][1] - p[0][1]};
    // Keeps the division by len below away from zero.
    if (std::fabs(s[0]) < 1e-8 && std::fabs(s[1]) < 1e-8)
        return false;
    T len = std::sqrt(s[0] * s[0] + s[1] * s[1]);
    a[0] = s[0] / len;
    a[1] = s[1] / len;
    return true;
}

template <class T>
bool FivePointSource<T>::firstProbeAndMiddle(const ShapeConstruction<T>& shape, T (&p)[2], T (&u)[2], T& radius,
                                             T (&m)[2])
{
    // construct has already consumed the points, so the source must be rewound to reach P0.
    this->reset();
    if (!nextPointWithProbe(p, u, radius))
        return false;
    m[0] = (shape.start[0] + shape.end[0]) / 2;
    m[1] = (shape.start[1] + shape.end[1]) / 2;
    return true;
}

template <class T>
bool FivePointSource<T>::nextPointWithProbe(T (&p)[2], T (&u)[2], T& radius)
{
    FitSample s;
    if (!this->nextSample(s))
        return false;
    p[0] = s.p[0];
    p[1] = s.p[1];
    u[0] = s.u[0];
    u[1] = s.u[1];
    radius = s.radius;
    return true;
}

template <class T>
bool FitSlotBase2D<T>::construct(ShapeConstruction<T>& shape)
{
    T p[5][3], a[2];
    if (!this->readFiveAlong(p, a))
        return false;
    // P0 and P3 lie on opposite sides, so their midpoint is on the centre line wherever each sits
    // along the slot. With P0 (0, 0), P1 (10, 0) and P3 (5, 8), m is (2.5, 4) and r below is 4.
    const T m[2] = {(p[0][0] + p[3][0]) / 2, (p[0][1] + p[3][1]) / 2};
    // Signed distance from the centre line through m along a.
    auto across = [&](const T(&q)[3]) { return a[0] * (q[1] - m[1]) - a[1] * (q[0] - m[0]); };
    T r = std::fabs(across(p[3]));
    // A slot of no width has no ends to build.
    if (r <= 1e-12)
        return false;
    // Positions along the axis, used only to check the order of the points.
    T t[5];
    for (int i = 0; i < 5; ++i)
        t[i] = a[0] * p[i][0] + a[1] * p[i][1];
    // P2 must lie at least r / 2 beyond P1, P4 at least r / 2 behind P0, and P3 between P4 and P2.
    // The negated form also rejects NaN.
    if (!(t[2] - t[1] >= r / 2 && t[2] >= t[1] && t[0] - t[4] >= r / 2 && t[4] <= t[0] && t[4] <= t[3] && t[3] <= t[2]))
        return false;
    auto foot = [&](const T(&q)[3], T(&out)[3]) {
        T along = a[0] * (q[0] - m[0]) + a[1] * (q[1] - m[1]);
        out[0] = m[0] + along * a[0];
        out[1] = m[1] + along * a[1];
        out[2] = q[2];
    };
    T f2[3], f4[3];
    foot(p[2], f2);
    foot(p[4], f4);
    // A point on an end arc at offset s from the centre line lies sqrt(r^2 - s^2) beyond the arc's
    // centre, which is r * cos(asin(s / r)). In the example above P2 (14, 4) has s = 0, so c2 is 4
    // and the end centre is (10, 4).
    T c2 = r * std::cos(safeAsin(std::fabs(across(p[2])) / r));
    T c4 = r * std::cos(safeAsin(std::fabs(across(p[4])) / r));
    for (int i = 0; i < 2; ++i) {
        shape.end[i] = f2[i] - a[i] * c2;
        shape.start[i] = f4[i] + a[i] * c4;
    }
    shape.start[2] = shape.end[2] = p[0][2];
    shape.direction[0] = a[0];
    shape.direction[1] = a[1];
    shape.direction[2] = 0;
    shape.halfWidth = r;
    shape.material = 0;
    T dh = shape.end[0] - shape.start[0], dv = shape.end[1] - shape.start[1];
    // End centres closer than a quarter of the half width are refused as a slot.
    return std::sqrt(dh * dh + dv * dv) >= r / 4;
}

template <class T>
int32_t FitSlot2D_ZRP<T>::fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps)
{
    return this->constructAndRefine(shape, tolerance, maxSteps);
}

template <class T>
int32_t FitSlot2D_SRP<T>::fit(ShapeConstruction<T>& shape, T tolerance, int32_t maxSteps)
{
    if (!this->construct(shape))
        return kFitNoEstimate;
    int32_t status = this->refine(shape, tolerance, maxSteps);
    T p[2], u[2], r, m[2];
    if (!this->firstProbeAndMiddle(shape, p, u, r, m))
        return status;
    // The probe travelling away from the middle means it probed the walls of a pocket.
    if (u[0] * (m[0] - p[0]) + u[1] * (m[1] - p[1]) < 0) {
        // Inside a pocket the tip centres stay one tip radius short of the wall, so a half width
        // of 4 with a tip of 1 becomes 5; around a solid it becomes 3.
        shape.halfWidth += r;
        shape.material = 2;
    } else {
        shape.halfWidth -= r;
        shape.material = 1;
    }
    return status;
}

// The member definitions live in this source file, so users of the header link against these
// double versions.
template class FivePointSource<double>;
template class FitSlotBase2D<double>;
template class FitSlot2D_ZRP<double>;
template class FitSlot2D_SRP<double>;

// singleRadius is written only when kFitOk is returned.
int32_t chooseFivePointVariant(const FivePointLogTexts& texts, const Projection& projection, ProbedPointList& points,
                               bool& singleRadius)
{
    if (points.count() < 5)
        return kFitTooFew;
    int32_t code = projection.getCode();
    if (code < Projection::k3D || code > Projection::kXY) {
        gOtLog << texts.badProjection << static_cast<int>(code) << '\n';
        return kFitNoEstimate;
    }
    // Tested before the mixed radii, because points without any tip radius need no correction.
    if (points.allRadiiZero()) {
        singleRadius = false;
        return kFitOk;
    }
    if (points.hasMixedRadii())
        return kFitMixedRadii;
    singleRadius = true;
    return kFitOk;
}

UnitVec projectionPlaneNormal(int32_t code)
{
    return code == Projection::kYZ   ? UnitVec(1.0, 0.0, 0.0)
           : code == Projection::kZX ? UnitVec(0.0, 1.0, 0.0)
                                     : UnitVec(0.0, 0.0, 1.0);
}

void storeFivePointResult(const FivePointLogTexts& texts, const ShapeConstruction<double>& shape,
                          const Projection& projection, const CountPtr<ProbedPointList>& points, CenterLineFeat& result)
{
    logLine(texts.fitted);
    int32_t code = projection.getCode();
    PosVec start, end;
    start.setComponents(shape.start[0], shape.start[1], shape.start[2], code);
    end.setComponents(shape.end[0], shape.end[1], shape.end[2], code);
    result.setStartPos(start);
    result.setEndPos(end);
    result.traits().setMaterial(shape.material);
    result.setProjection(projection);
    result.setProbedPoints(points);
    result.setForm(shape.form);
    result.traits().setExtremePoints(shape.extremeIn, shape.extremeOut);
    gOtLog << texts.stored;
    result.dump(gOtLog);
    gOtLog << '\n';
}

static const FivePointLogTexts kSlotTexts = {"FitSlot needs a resolved projection, got code ", "FitSlot 4",
                                             "FitSlot 5: "};

int32_t FitSlot(const Projection& projection, MathSlot& result, const CountPtr<ProbedPointList>& points)
{
    ShapeConstruction<double> shape;
    int32_t status =
        fitFivePointShape<FitSlot2D_ZRP<double>, FitSlot2D_SRP<double>>(kSlotTexts, projection, points, shape);
    // A failed fit leaves result untouched.
    if (status != kFitOk)
        return status;
    result.setRadius(shape.halfWidth);
    result.setProjectionVec(projectionPlaneNormal(projection.getCode()));
    storeFivePointResult(kSlotTexts, shape, projection, points, result);
    logLine("FitSlot 6");
    return kFitOk;
}
