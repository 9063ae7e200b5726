#pragma once
// Plane results (type code 6): a centre, the unit normal and the four corners that outline the
// measured patch. The displayed values are the centre's and the lean of the normal from its
// nearest coordinate axis, whatever the projection; a plane is always "3D".
//
// The orientation rules below are shared by the plane's normal and the axes of cylinders and
// cones: the dominant axis a is that of the largest absolute component (ties to the lower index),
// the axis angle is acos(u_a) and the azimuth atan2(u_j, u_i) with i = a + 1, j = a + 2 (mod 3).

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class String;

// For a unit vector; 0 when both other components are below 1e-12.
double dominantAxisAngle(const Data3& unit);
double dominantAxisAzimuth(const Data3& unit);

class MathPlane : public MathFeat {
public:
    MathPlane();
    MathPlane(const MathPlane& other);
    ~MathPlane() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    double GetDisplayedAxisAngle() const override;
    double GetDisplayedAzimuth() const override;
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;
    // False when there is no current frame.
    bool getAxisProjection(int32_t& code) const override;

    virtual MathPlane& copyFrom(const MathPlane& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getCenterPos() const { return m_centerPos; }
    void setCenterPos(const PosVec& center) { m_centerPos = center; }
    const UnitVec& getNormal() const { return m_normal; }
    void setNormal(const UnitVec& normal) { m_normal = normal; }
    bool toDisplayFrame(MathPlane& target) const;

    // Lower left, lower right, upper left, upper right; the plane fit writes them directly.
    PosVec m_ll{-10.0, -10.0, 0.0};
    PosVec m_lr{10.0, -10.0, 0.0};
    PosVec m_ul{-10.0, 10.0, 0.0};
    PosVec m_ur{10.0, 10.0, 0.0};

private:
    void initClass();
    double displayed(int32_t axis) const;
    void axisValue(int32_t role, String& label, double& value) const;

    PosVec m_centerPos{0.0, 0.0, 0.0};
    UnitVec m_normal{0.0, 0.0, 1.0};
};
