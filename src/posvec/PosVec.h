#pragma once
// A position: a point in machine, part or drawing coordinates.

#include "posvec/Vec3.h"

class PosVec : public Data3 {
public:
    PosVec() = default;
    PosVec(double x, double y, double z) : Data3(x, y, z) {}
    explicit PosVec(const Data3& other) : Data3(other) {}

    bool operator==(const PosVec& other) const { return equals(other); }
};

// The displacement from b to a.
inline Vec3 operator-(const PosVec& a, const PosVec& b)
{
    Data3 r(a);
    return Vec3(r -= b);
}

inline PosVec operator-(const PosVec& a, const Vec3& b)
{
    Data3 r(a);
    return PosVec(r -= b);
}

inline PosVec operator+(const PosVec& a, const Vec3& b)
{
    Data3 r(a);
    return PosVec(r += b);
}
