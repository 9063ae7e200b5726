/*
 * Declares a circle result whose position depends on the frame it is shown in, while its size does
 * not. Coordinates and polar values are computed on request through a converted copy; radius and
 * diameter come straight from the stored field.
 */
#pragma once
// Circle results (type code 1): centre, the unit normal of the circle's plane and the radius.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class OtLog;
class String;

class MathCircle : public MathFeat {
public:
    MathCircle();
    MathCircle(const MathCircle& other);
    ~MathCircle() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    // Needs no conversion: toDisplayFrame changes the centre and normal but copies the radius as
    // it is.
    double GetDisplayedRadius() const override { return mRadius; }
    double GetDisplayedDiameter() const override { return 2.0 * mRadius; }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    // Replaces the base part as well, including type, frames and flags.
    virtual MathCircle& copyFrom(const MathCircle& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getCenterPos() const { return mCenterPos; }
    void setCenterPos(const PosVec& center) { mCenterPos = center; }
    const UnitVec& getProjectionVec() const { return mProjectionVec; }
    void setProjectionVec(const UnitVec& normal) { mProjectionVec = normal; }
    void getRadius(double& out) const { out = mRadius; }
    // Takes a radius, not a diameter: 1.5 is displayed as a diameter of 3.0.
    void setRadius(double radius) { mRadius = radius; }
    bool toDisplayFrame(MathCircle& target) const;

private:
    void initClass();
    // axis is 0 for X, 1 for Y and 2 for Z.
    double displayed(int32_t axis) const;

    // These defaults stand until load, a setter or a copy replaces them.
    PosVec mCenterPos{1.0, 2.0, 3.0};
    UnitVec mProjectionVec{0.0, 0.0, 1.0};
    double mRadius = 1.0;
};

// "Center = " and "Diameter = " lines.
OtLog& operator<<(OtLog& log, const MathCircle& circle);
