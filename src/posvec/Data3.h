#pragma once
// Points, directions and displacements of the whole system are three doubles x, y, z in one of
// three kinds: PosVec (a position), UnitVec (a direction, kept at length 1) and Vec3 (a free
// vector). Data3 is their common core and holds every operation on the components.
//
// Component index: 0 x, 1 y, 2 z. Plane index: a projection code; in a plane the components are
// taken as (h, v, d), the two in-plane ones horizontal first, then the depth along the normal:
//   0 3D (x, y, z), 1 YZ (y, z, x), 2 ZX (z, x, y), 3 XY (x, y, z).
// Comparisons use an absolute tolerance of 1e-8 per component, strictly.
//
// Every operation that throws (Error) checks before it writes, so a refused call leaves the
// object and the out-arguments as they were.

#include "posvec/Error.h"
#include "posvec/Projection.h"

#include <cmath>
#include <cstdint>

class Data3 {
public:
    static constexpr double kTolerance = 1e-8;

    Data3() = default;
    Data3(double x, double y, double z) : mX(x), mY(y), mZ(z) {}

    double x() const { return mX; }
    double y() const { return mY; }
    double z() const { return mZ; }

    void get(double& x, double& y, double& z) const
    {
        x = mX;
        y = mY;
        z = mZ;
    }
    Data3& set(double x, double y, double z)
    {
        mX = x;
        mY = y;
        mZ = z;
        return *this;
    }
    Data3& zero() { return set(0.0, 0.0, 0.0); }

    double getComponent(int32_t index) const
    {
        switch (index) {
        case 0:
            return mX;
        case 1:
            return mY;
        case 2:
            return mZ;
        default:
            TARVO_THROW_ERROR(Error::kBadIndex, "getComponent");
        }
    }
    Data3& setComponent(int32_t index, double value)
    {
        switch (index) {
        case 0:
            mX = value;
            break;
        case 1:
            mY = value;
            break;
        case 2:
            mZ = value;
            break;
        default:
            TARVO_THROW_ERROR(Error::kBadIndex, "setComponent");
        }
        return *this;
    }

    void getComponents(int32_t plane, double& h, double& v, double& d) const
    {
        if (static_cast<uint32_t>(plane) > 3)
            TARVO_THROW_ERROR(Error::kBadPlane, "getComponents");
        switch (plane) {
        case Projection::kYZ:
            h = mY;
            v = mZ;
            d = mX;
            break;
        case Projection::kZX:
            h = mZ;
            v = mX;
            d = mY;
            break;
        default:
            h = mX;
            v = mY;
            d = mZ;
            break;
        }
    }
    void getComponents(int32_t plane, double& h, double& v) const
    {
        double d;
        getComponents(plane, h, v, d);
    }
    void getComponents(const Projection& projection, double& h, double& v, double& d) const
    {
        getComponents(projection.getCode(), h, v, d);
    }
    void getComponents(const Projection& projection, double& h, double& v) const
    {
        getComponents(projection.getCode(), h, v);
    }
    Data3& setComponents(double h, double v, double d, int32_t plane)
    {
        if (static_cast<uint32_t>(plane) > 3)
            TARVO_THROW_ERROR(Error::kBadIndex, "setComponents");
        switch (plane) {
        case Projection::kYZ:
            return set(d, h, v);
        case Projection::kZX:
            return set(v, d, h);
        default:
            return set(h, v, d);
        }
    }

    double dot(const Data3& b) const { return mX * b.mX + mY * b.mY + mZ * b.mZ; }

    // a or b may be this object.
    Data3& cross(const Data3& a, const Data3& b)
    {
        double x = a.mY * b.mZ - a.mZ * b.mY;
        double y = a.mZ * b.mX - a.mX * b.mZ;
        double z = a.mX * b.mY - a.mY * b.mX;
        return set(x, y, z);
    }
    Data3& midpoint(const Data3& a, const Data3& b)
    {
        mX = (a.mX + b.mX) * 0.5;
        mY = (a.mY + b.mY) * 0.5;
        mZ = (a.mZ + b.mZ) * 0.5;
        return *this;
    }

    Data3& operator+=(const Data3& b)
    {
        mX += b.mX;
        mY += b.mY;
        mZ += b.mZ;
        return *this;
    }
    Data3& operator-=(const Data3& b)
    {
        mX -= b.mX;
        mY -= b.mY;
        mZ -= b.mZ;
        return *this;
    }
    Data3& operator*=(double k)
    {
        mX *= k;
        mY *= k;
        mZ *= k;
        return *this;
    }
    Data3& negate() { return set(-mX, -mY, -mZ); }

    double length() const { return std::sqrt(mX * mX + mY * mY + mZ * mZ); }

    // Divides each component by the length; a length of exactly 1e-8 is still accepted.
    Data3& normalize()
    {
        double len = length();
        if (len < kTolerance)
            TARVO_THROW_ERROR(Error::kTooShort, "normalize");
        mX /= len;
        mY /= len;
        mZ /= len;
        return *this;
    }

    // Ties go to the lower index, so the zero vector gives 0.
    int32_t largestComponent() const
    {
        double ax = std::fabs(mX), ay = std::fabs(mY), az = std::fabs(mZ);
        if (ax >= ay)
            return ax >= az ? 0 : 2;
        return ay >= az ? 1 : 2;
    }

    bool isZero() const
    {
        return std::fabs(mX) < kTolerance && std::fabs(mY) < kTolerance && std::fabs(mZ) < kTolerance;
    }
    bool equals(const Data3& b) const
    {
        return std::fabs(mX - b.mX) < kTolerance && std::fabs(mY - b.mY) < kTolerance &&
               std::fabs(mZ - b.mZ) < kTolerance;
    }

    Data3& flipToPositive()
    {
        if (getComponent(largestComponent()) < 0.0)
            negate();
        return *this;
    }
    // The zero vector snaps to +x.
    Data3& snapToAxis()
    {
        int32_t i = largestComponent();
        double s = getComponent(i);
        zero();
        return setComponent(i, s < 0.0 ? -1.0 : 1.0);
    }

    // Turns (h, v) of the plane counter-clockwise, from h towards v; d stays.
    Data3& rotate(int32_t plane, double angle);

    // Drops the component along the normal of plane 1, 2 or 3; other codes change nothing.
    Data3& clearNormalComponent(int32_t code)
    {
        switch (code) {
        case Projection::kYZ:
            mX = 0.0;
            break;
        case Projection::kZX:
            mY = 0.0;
            break;
        case Projection::kXY:
            mZ = 0.0;
            break;
        default:
            break;
        }
        return *this;
    }

private:
    double mX = 0.0;
    double mY = 0.0;
    double mZ = 0.0;
};

// For code that keeps vectors as plain arrays of three doubles; source first.
void copy3(const double* source, double* destination);
