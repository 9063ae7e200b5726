#pragma once
// Cone results (type code 2): the apex, an axis segment from a start to an end point, and the
// taper, the half angle between axis and surface in radians (the included angle is twice it).
// Displayed coordinates are the apex's; polar values and orientation come from the segment.

#include <cstdint>

#include "geometry/core/AxisSegmentFeat.h"
#include "posvec/PosVec.h"

class OtLog;
class String;

class MathCone : public AxisSegmentFeat {
public:
    MathCone();
    MathCone(const MathCone& other);
    ~MathCone() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedAngle() const override { return GetDisplayedTaper(); }
    double GetDisplayedTaper() const override { return m_taper; }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathCone& copyFrom(const MathCone& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getApex() const { return m_apex; }
    void setApex(const PosVec& apex) { m_apex = apex; }
    void getTaper(double& out) const { out = m_taper; }
    void setTaper(double taper) { m_taper = taper; }
    bool toDisplayFrame(MathCone& target) const;

private:
    void initClass();
    double displayedApex(int32_t axis) const;

    PosVec m_apex{1.0, 2.0, 3.0};
    double m_taper = 0.523598775598298;
};

// "Start Position = ", "End Position = ", "Apex = " and "Taper = " lines, as stored.
OtLog& operator<<(OtLog& log, const MathCone& cone);
