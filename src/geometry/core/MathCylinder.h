#pragma once
// Cylinder results (type code 3): an axis segment from a start to an end point and a radius.
// The sense of the segment is that of the axis. Displayed coordinates are the segment's midpoint,
// polar values always in XY, and the orientation follows the rule of the plane's normal.

#include <cstdint>

#include "geometry/core/AxisSegmentFeat.h"
#include "posvec/PosVec.h"

class OtLog;
class String;

class MathCylinder : public AxisSegmentFeat {
public:
    MathCylinder();
    MathCylinder(const MathCylinder& other);
    ~MathCylinder() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedRadius() const override { return m_radius; }
    double GetDisplayedDiameter() const override { return 2.0 * m_radius; }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathCylinder& copyFrom(const MathCylinder& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    void getRadius(double& out) const { out = m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    bool toDisplayFrame(MathCylinder& target) const;

private:
    void initClass();
    double displayed(int32_t axis) const;
    void axisValue(int32_t role, String& label, double& value) const;

    double m_radius = 2.0;
};

// "Start Position = ", "End Position = " and "Diameter = " lines, as stored.
OtLog& operator<<(OtLog& log, const MathCylinder& cylinder);
