#pragma once
// Vector helpers of the part view and of the feature views that feed it. The plain-array forms
// serve the feature classes, which keep some of their geometry as three doubles; the Data3 forms
// serve the builders. Distances in a projection, feet and points along a line are the
// construction geometry's.

#include "geometry/core/ConstructionGeometry.h"
#include "posvec/Vec3.h"

#include <cstdint>

// Divides by the length when it is greater than 1e-12; a shorter vector is left as it is.
void normalizeVec3(double v[3]);
void addVec3(const double a[3], const double b[3], double out[3]);
void negateVec3(double v[3]);
// out = a + t b.
void addScaledVec3(const double a[3], double t, const double b[3], double out[3]);
void copyVec3(const double a[3], double out[3]);

// The Data3 form of normalizeVec3: never throws, a vector of 1e-12 or shorter comes back as it is.
Vec3 unitOrAsIs(const Data3& v);
// Drops the component along the projection's axis, then unitOrAsIs; codes 0 and 4 only normalise.
Vec3 flattenToProjection(const Data3& v, int32_t code);

inline Vec3 scaledVec(const Data3& v, double k)
{
    Vec3 r(v);
    r *= k;
    return r;
}
inline Vec3 sumVec(const Data3& a, const Data3& b)
{
    Vec3 r(a);
    r += b;
    return r;
}
inline Vec3 diffVec(const Data3& a, const Data3& b)
{
    Vec3 r(a);
    r -= b;
    return r;
}
inline Vec3 crossVec(const Data3& a, const Data3& b)
{
    Vec3 r;
    r.cross(a, b);
    return r;
}
