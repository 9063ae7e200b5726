#pragma once
// Slot results (type code 8): the centre line between the centres of the two semicircular ends,
// the radius of the ends (half the width) and the unit normal of the slot's plane, held in the
// measure frame. The overall length is the distance of the end centres plus twice the radius.
// The normal is not part of the record.

#include <cstdint>

#include "geometry/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class String;

class MathSlot : public MathFeat {
public:
    MathSlot();
    MathSlot(const MathSlot& other);
    ~MathSlot() override;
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
    double GetDisplayedAngle() const override;
    double GetDisplayedL() const override;
    double GetDisplayedW() const override { return 2.0 * m_radius; }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathSlot& copyFrom(const MathSlot& other);
    virtual bool getProjectionVec(UnitVec& out) const;
    virtual bool setProjectionVec(const UnitVec& normal);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    void getRadius(double& out) const { out = m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    const PosVec& getStartPos() const { return m_startPos; }
    void setStartPos(const PosVec& start) { m_startPos = start; }
    const PosVec& getEndPos() const { return m_endPos; }
    void setEndPos(const PosVec& end) { m_endPos = end; }
    bool toDisplayFrame(MathSlot& target) const;

private:
    void initClass();
    bool displayedMidpoint(PosVec& out) const;
    double displayed(int32_t axis) const;
    void axisValue(int32_t role, String& label, double& value) const;

    PosVec m_startPos{1.0, 2.0, 2.0};
    PosVec m_endPos{1.0, 7.0, 2.0};
    double m_radius = 1.0;
    UnitVec m_projectionVec{0.0, 0.0, 1.0};
};
