#pragma once
// Vector helpers of the part view and of the feature views that feed it. The plain-array forms
// serve the feature classes, which keep some of their geometry as three doubles; the Data3 forms
// serve the builders. "Distance in a projection" ignores the coordinate along the projection's
// axis: code 1 (YZ) ignores x, 2 (ZX) y, 3 (XY) z; 0 and every other code measure in space.

#include "posvec/Vec3.h"

#include <cstdint>

// Divides by the length when it is greater than 1e-12; a shorter vector is left as it is.
void normalizeVec3(double v[3]);
void addVec3(const double a[3], const double b[3], double out[3]);
// out = a + t b.
void addScaledVec3(const double a[3], double t, const double b[3], double out[3]);
void copyVec3(const double a[3], double out[3]);

double projectedDistance(int32_t code, const Data3& a, const Data3& b);
// out = base + t direction.
void pointAlong(const Data3& base, const Data3& direction, double t, Data3& out);
// The foot of the perpendicular from p onto the line through c along the unit direction e.
void projectPointOnLine(const Data3& e, const Data3& c, const Data3& p, Data3& out);
// The foot of p on the plane through c with the unit normal e.
void footOnPlane(const Data3& e, const Data3& c, const Data3& p, Data3& out);
double distanceToLine(int32_t code, const Data3& e, const Data3& c, const Data3& p);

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
