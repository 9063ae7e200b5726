#pragma once
// A direction. Whatever builds or sets one from anything but another UnitVec normalises it, so
// its length stays 1. When that normalisation throws (a vector shorter than 1e-8), the object
// keeps the changed, unnormalised components. Plain copies, negation and the flipped copy keep
// the length of their source.

#include "posvec/Vec3.h"

class UnitVec : public Data3 {
public:
    UnitVec() : Data3(0.0, 0.0, 1.0) {}
    UnitVec(double x, double y, double z) : Data3(x, y, z) { normalize(); }
    explicit UnitVec(const Data3& other) : Data3(other) { normalize(); }
    UnitVec(const UnitVec&) = default;
    UnitVec& operator=(const UnitVec&) = default;
    // The direction of a x b.
    UnitVec(const Data3& a, const Data3& b)
    {
        Data3::cross(a, b);
        normalize();
    }

    // A direction as it was stored: kept bit for bit when of unit length within 1e-12, so that a
    // record reads back as it was written; normalised otherwise.
    static UnitVec stored(double x, double y, double z)
    {
        const Data3 v(x, y, z);
        const double length = v.length();
        return length >= 1.0 - 1e-12 && length <= 1.0 + 1e-12 ? UnitVec(v, kAsIs) : UnitVec(v);
    }

    UnitVec& set(double x, double y, double z)
    {
        Data3::set(x, y, z);
        normalize();
        return *this;
    }
    UnitVec& assignNormalized(const Data3& v)
    {
        Data3::operator=(v);
        normalize();
        return *this;
    }
    UnitVec& setComponents(double h, double v, double d, int32_t plane)
    {
        Data3::setComponents(h, v, d, plane);
        normalize();
        return *this;
    }
    UnitVec& rotate(int32_t plane, double angle)
    {
        Data3::rotate(plane, angle);
        normalize();
        return *this;
    }
    UnitVec& snapToAxis()
    {
        Data3::snapToAxis();
        normalize();
        return *this;
    }
    // Into the plane of the code; 0 (3D) and 4 (none) only normalise.
    UnitVec& projectToPlane(int32_t code)
    {
        clearNormalComponent(code);
        normalize();
        return *this;
    }

    UnitVec operator-() const
    {
        Data3 r(*this);
        return UnitVec(r.negate(), kAsIs);
    }
    UnitVec flippedToPositive() const
    {
        Data3 r(*this);
        return UnitVec(r.flipToPositive(), kAsIs);
    }

private:
    // Changes that would break the length are not offered on a direction.
    using Data3::cross;
    using Data3::midpoint;
    using Data3::setComponent;
    using Data3::zero;
    using Data3::operator+=;
    using Data3::operator-=;
    using Data3::operator*=;

    enum AsIs { kAsIs };
    UnitVec(const Data3& other, AsIs) : Data3(other) {}
};

inline Vec3 operator*(const UnitVec& direction, double factor)
{
    Data3 r(direction);
    return Vec3(r *= factor);
}
