#pragma once
// Small helpers on plain double[3] vectors for the fits in space.

#include <cmath>

namespace v3 {

inline double dot(const double (&a)[3], const double (&b)[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void copy(double (&out)[3], const double (&a)[3])
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}

inline void sub(double (&out)[3], const double (&a)[3], const double (&b)[3])
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline void cross(double (&out)[3], const double (&a)[3], const double (&b)[3])
{
    double x = a[1] * b[2] - a[2] * b[1];
    double y = a[2] * b[0] - a[0] * b[2];
    double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

inline double length(const double (&a)[3]) { return std::sqrt(dot(a, a)); }

// out = a + k b
inline void addScaled(double (&out)[3], const double (&a)[3], double k, const double (&b)[3])
{
    out[0] = a[0] + k * b[0];
    out[1] = a[1] + k * b[1];
    out[2] = a[2] + k * b[2];
}

// The foot of p on the line through point along the unit direction.
inline void foot(double (&out)[3], const double (&p)[3], const double (&point)[3], const double (&unit)[3])
{
    double d[3];
    sub(d, p, point);
    addScaled(out, point, dot(d, unit), unit);
}

// The three-point circle in space: centre, radius and the (not normalised) normal a x b.
// False when the points are collinear.
inline bool circleThroughThreePoints(const double (&p1)[3], const double (&p2)[3], const double (&p3)[3],
                                     double (&center)[3], double& radius, double (&normal)[3])
{
    double a[3], b[3];
    sub(a, p1, p3);
    sub(b, p2, p3);
    cross(normal, a, b);
    double den = 2.0 * dot(normal, normal);
    if (std::fabs(den) < 1e-12)
        return false;
    double f = dot(a, a), g = dot(a, b), q = dot(b, b);
    double alpha = (f - g) * q / den;
    double beta = f * (q - g) / den;
    double o[3];
    for (int i = 0; i < 3; ++i)
        o[i] = alpha * a[i] + beta * b[i];
    for (int i = 0; i < 3; ++i)
        center[i] = p3[i] + o[i];
    radius = length(o);
    return true;
}

}  // namespace v3
