/*
 * Basic arithmetic on three doubles, with the Data3 forms built on normalizeVec3 so that both
 * share one length threshold.
 */
#include "graphicsapi/partview/ViewVectors.h"

#include <cmath>

void normalizeVec3(double v[3])
{
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 1e-12) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
}

// The output may be one of the inputs, since each component is read before it is written.
void addVec3(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + b[i];
}

void negateVec3(double v[3])
{
    for (int i = 0; i < 3; ++i)
        v[i] = -v[i];
}

void addScaledVec3(const double a[3], double t, const double b[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + t * b[i];
}

void copyVec3(const double a[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i];
}

Vec3 unitOrAsIs(const Data3& v)
{
    double xyz[3];
    v.get(xyz[0], xyz[1], xyz[2]);
    normalizeVec3(xyz);
    return Vec3(xyz[0], xyz[1], xyz[2]);
}

Vec3 flattenToProjection(const Data3& v, int32_t code)
{
    Vec3 r(v);
    // Cleared before normalising, so the flattened result has unit length unless nothing is left.
    r.clearNormalComponent(code);
    return unitOrAsIs(r);
}
