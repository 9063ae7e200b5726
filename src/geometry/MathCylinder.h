#pragma once
// Cylinder results (type code 3): an axis segment from a start to an end point and a radius.
// The sense of the segment is that of the axis. Displayed coordinates are the segment's midpoint,
// polar values always in XY, and the orientation follows the rule of the plane's normal.

#include <cstdint>

#include "geometry/MathFeat.h"
#include "posvec/PosVec.h"

class OtLog;
class String;

class MathCylinder : public MathFeat {
public:
    MathCylinder();
    MathCylinder(const MathCylinder& other);
    ~MathCylinder() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getStart(PosVec& out) const override;
    bool getEnd(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    // A zero-length axis raises the vector Error.
    double GetDisplayedAxisAngle() const override;
    double GetDisplayedAzimuth() const override;
    double GetDisplayedRadius() const override { return m_radius; }
    double GetDisplayedDiameter() const override { return 2.0 * m_radius; }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;
    // The plane across the stored axis, whatever the projection; raises on a zero-length axis.
    bool getAxisProjection(int32_t& code) const override;

    virtual MathCylinder& copyFrom(const MathCylinder& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getStartPos() const { return m_startPos; }
    const PosVec& getEndPos() const { return m_endPos; }
    void setStartPos(const PosVec& start) { m_startPos = start; }
    void setEndPos(const PosVec& end) { m_endPos = end; }
    void getRadius(double& out) const { out = m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    bool toDisplayFrame(MathCylinder& target) const;

private:
    void initClass();
    bool displayedMidpoint(PosVec& out) const;
    double displayed(int32_t axis) const;
    void axisValue(int32_t role, String& label, double& value) const;

    PosVec m_startPos{1.0, 2.0, -1.0};
    PosVec m_endPos{1.0, 2.0, 4.0};
    double m_radius = 2.0;
};

// "Start Position = ", "End Position = " and "Diameter = " lines, as stored.
OtLog& operator<<(OtLog& log, const MathCylinder& cylinder);

// Dominant axis X gives "YZ" (1), Y "ZX" (2), Z "XY" (3); raises on a zero-length direction.
int32_t planeAcrossAxis(const PosVec& start, const PosVec& end);
