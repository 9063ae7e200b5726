#pragma once
// Hand-made parent results for the point and distance algorithms, and a fixture that sets the
// machine class and the system projection for a test and puts both back after it.

#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/RefFrame.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace handMade {

constexpr int32_t k3D = 0, kYZ = 1, kZX = 2, kXY = 3;

inline CountPtr<MathFeat> share(MathFeat* result, int32_t code)
{
    result->setProjection(code);
    return CountPtr<MathFeat>(result);
}

inline CountPtr<MathFeat> point(const PosVec& p, int32_t code = kXY)
{
    MathPoint* r = new MathPoint;
    r->setPos(p);
    return share(r, code);
}

inline CountPtr<MathFeat> line(const PosVec& s, const PosVec& e, int32_t code = kXY)
{
    MathLine* r = new MathLine;
    r->setStartPos(s);
    r->setEndPos(e);
    return share(r, code);
}

inline CountPtr<MathFeat> distance(const PosVec& s, const PosVec& e, int32_t code = kXY)
{
    MathDistance* r = new MathDistance;
    r->setStartPos(s);
    r->setEndPos(e);
    return share(r, code);
}

inline CountPtr<MathFeat> circle(const PosVec& c, double radius, int32_t code = kXY)
{
    MathCircle* r = new MathCircle;
    r->setCenterPos(c);
    r->setRadius(radius);
    return share(r, code);
}

// An arc from the centre's +x side to its +y side.
inline CountPtr<MathFeat> arc(const PosVec& c, double radius, int32_t code = kXY)
{
    MathArc* r = new MathArc;
    r->setCenterPos(c);
    r->setStartPos(PosVec(c.x() + radius, c.y(), c.z()));
    r->setEndPos(PosVec(c.x(), c.y() + radius, c.z()));
    return share(r, code);
}

inline CountPtr<MathFeat> sphere(const PosVec& c, double radius)
{
    MathSphere* r = new MathSphere;
    r->setCenterPos(c);
    r->setRadius(radius);
    return share(r, k3D);
}

inline CountPtr<MathFeat> cylinder(const PosVec& s, const PosVec& e, double radius)
{
    MathCylinder* r = new MathCylinder;
    r->setStartPos(s);
    r->setEndPos(e);
    r->setRadius(radius);
    return share(r, k3D);
}

// A plane whose corners span a square of twice the half size about its centre at the centre's z:
// in the plane for a normal along z; elsewhere they only give the size.
inline CountPtr<MathFeat> plane(const PosVec& c, const UnitVec& n, double half = 10.0)
{
    MathPlane* r = new MathPlane;
    r->setCenterPos(c);
    r->setNormal(n);
    r->m_ll = PosVec(c.x() - half, c.y() - half, c.z());
    r->m_lr = PosVec(c.x() + half, c.y() - half, c.z());
    r->m_ul = PosVec(c.x() - half, c.y() + half, c.z());
    r->m_ur = PosVec(c.x() + half, c.y() + half, c.z());
    return share(r, k3D);
}

inline ParentResults parents(std::initializer_list<CountPtr<MathFeat>> list)
{
    ParentResults q;
    for (const CountPtr<MathFeat>& p : list)
        q.append(p);
    return q;
}

inline ::testing::AssertionResult samePlace(const PosVec& actual, const PosVec& expected)
{
    const double eps = 1e-9;
    if (std::fabs(actual.x() - expected.x()) < eps && std::fabs(actual.y() - expected.y()) < eps &&
        std::fabs(actual.z() - expected.z()) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << ") instead of (" << expected.x() << ", " << expected.y() << ", "
                                         << expected.z() << ")";
}

// The machine class, the Z axis and the system projection of one test; the current frame is the
// part frame of a fresh start.
class MachineClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFull3D = gSystemConfig.isFull3D();
        mZAxis = gSystemConfig.isZAxisEnabled();
        mSystemCode = gSystemProjection.Projection::getCode();
        installStartupRefFrames();
        set2D();
    }
    void TearDown() override
    {
        gSystemConfig.setFull3D(mFull3D);
        gSystemConfig.setZAxisEnabled(mZAxis);
        gSystemProjection.setCode(mSystemCode);
        gRefFrames.removeAll();
    }
    static void set2D() { gSystemConfig.setFull3D(false); }
    static void set3D(int32_t systemCode)
    {
        gSystemConfig.setFull3D(true);
        gSystemProjection.setCode(systemCode);
    }

private:
    bool mFull3D = false;
    bool mZAxis = false;
    int32_t mSystemCode = 0;
};

}  // namespace handMade
