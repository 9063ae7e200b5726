#pragma once
// What slots and rectangles share: a centre line from a start to an end position, a half width
// and the unit normal of their plane, all held in the measure frame. Displayed coordinates and
// polar values are those of the centre line's midpoint in the display frame. The two shapes
// differ in their type code, their record name and the key their half width is stored under;
// the normal is not part of the record.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class String;

// Fixed per shape; records of both keep the same field order.
struct CenterLineKind {
    int32_t type;
    const char* recordName;
    const char* halfWidthKey;
};

class CenterLineFeat : public MathFeat {
public:
    ~CenterLineFeat() override;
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
    // The length of the centre line alone.
    double GetDisplayedL() const override;
    double GetDisplayedW() const override { return 2.0 * m_halfWidth; }
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;

    virtual bool getProjectionVec(UnitVec& out) const;
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getStartPos() const { return m_startPos; }
    void setStartPos(const PosVec& start) { m_startPos = start; }
    const PosVec& getEndPos() const { return m_endPos; }
    void setEndPos(const PosVec& end) { m_endPos = end; }

protected:
    // A shape in the XY projection running from (1, 2, 2) to end.
    CenterLineFeat(const CenterLineKind& kind, const PosVec& end);
    CenterLineFeat(const CenterLineFeat& other);
    void copyLine(const CenterLineFeat& other);
    // Converts target, already a copy of this, into the display frame.
    bool lineToDisplayFrame(CenterLineFeat& target) const;
    // Converts copy, a fresh clone of this, into frame.
    void lineToFrame(CenterLineFeat& copy, const CountPtr<RefFrame>& frame) const;

    PosVec m_startPos{1.0, 2.0, 2.0};
    PosVec m_endPos;
    double m_halfWidth = 1.0;
    UnitVec m_projectionVec{0.0, 0.0, 1.0};

private:
    void initClass();
    bool displayedMidpoint(PosVec& out) const;
    double displayed(int32_t axis) const;

    const CenterLineKind* mKind;
};
