#pragma once
// Arc results (type code 10): a centre, the unit normal of the arc's plane, and the start and
// end positions, all in the measure frame. The radius is not stored: it is the distance of the
// start from the centre. The arc runs counter-clockwise from start to end seen from the positive
// side of the dominant axis of (start - centre) x (end - centre).

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class MathCircle;
class OtLog;
class String;

class MathArc : public MathFeat {
public:
    MathArc();
    MathArc(const MathArc& other);
    // The circle's geometry and flags; the ends are placeholders the caller replaces.
    explicit MathArc(const MathCircle& circle);
    ~MathArc() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    bool getStart(PosVec& out) const override;
    bool getEnd(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    double GetDisplayedRadius() const override;
    double GetDisplayedDiameter() const override { return 2.0 * GetDisplayedRadius(); }
    // The swept angle in radians, 0 to 2 pi.
    double GetDisplayedArcLength() const override { return getSweepAngle(); }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathArc& copyFrom(const MathArc& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getCenterPos() const { return m_centerPos; }
    void setCenterPos(const PosVec& center) { m_centerPos = center; }
    const UnitVec& getProjectionVec() const { return m_projectionVec; }
    void setProjectionVec(const UnitVec& normal) { m_projectionVec = normal; }
    const PosVec& getStartPos() const { return m_startPos; }
    void setStartPos(const PosVec& start) { m_startPos = start; }
    const PosVec& getEndPos() const { return m_endPos; }
    void setEndPos(const PosVec& end) { m_endPos = end; }
    void getRadius(double& out) const { out = GetDisplayedRadius(); }
    // Logs its working; 0 when start or end coincides with the centre.
    double getSweepAngle() const;
    bool toDisplayFrame(MathArc& target) const;

private:
    void initClass();
    double displayed(int32_t axis) const;

    PosVec m_centerPos{0.0, 0.0, 0.0};
    UnitVec m_projectionVec{0.0, 0.0, 1.0};
    PosVec m_startPos{1.0, 0.0, 0.0};
    PosVec m_endPos{0.0, 1.0, 0.0};
};

OtLog& operator<<(OtLog& log, const MathArc& arc);
