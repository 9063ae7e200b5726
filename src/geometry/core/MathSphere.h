/*
 * A sphere answers in two ways: positions are converted to the display frame on each call and can
 * fail, while radius and diameter come straight from the member. Callers that need the whole
 * sphere in display coordinates use toDisplayFrame with a target of their own.
 */
#pragma once
// Sphere results (type code 9): a centre and a radius. Polar values are always taken in XY.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"

class OtLog;
class String;

class MathSphere : public MathFeat {
public:
    MathSphere();
    MathSphere(const MathSphere& other);
    ~MathSphere() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    // No frame lookup is involved, so radius and diameter are available even when the displayed
    // coordinates are kNoValue.
    double GetDisplayedRadius() const override { return m_radius; }
    double GetDisplayedDiameter() const override { return 2.0 * m_radius; }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathSphere& copyFrom(const MathSphere& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getCenterPos() const { return m_centerPos; }
    void setCenterPos(const PosVec& center) { m_centerPos = center; }
    void getRadius(double& out) const { out = m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    bool toDisplayFrame(MathSphere& target) const;

private:
    void initClass();
    // False when the display frame is not found; out then keeps its value.
    bool displayedCenter(PosVec& out) const;
    double displayed(int32_t axis) const;

    // Start values of a new sphere, which hold until load, copyFrom or the setters replace them.
    PosVec m_centerPos{1.0, 2.0, 3.0};
    double m_radius = 1.0;
};

// "Center = " and "Diameter = " lines, as stored.
OtLog& operator<<(OtLog& log, const MathSphere& sphere);
