#pragma once
// A free vector: a displacement, a normal before it is normalised, a scaled direction.

#include "posvec/Data3.h"

class Vec3 : public Data3 {
public:
    Vec3() = default;
    Vec3(double x, double y, double z) : Data3(x, y, z) {}
    explicit Vec3(const Data3& other) : Data3(other) {}

    Vec3 operator-() const
    {
        Data3 r(*this);
        return Vec3(r.negate());
    }
};

inline Vec3 operator+(const Vec3& a, const Vec3& b)
{
    Data3 r(a);
    return Vec3(r += b);
}

inline Vec3 operator-(const Vec3& a, const Vec3& b)
{
    Data3 r(a);
    return Vec3(r -= b);
}
