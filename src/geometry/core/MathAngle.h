#pragma once
// Angle results (type code 0): the angle between two lines, made by the angle constructions.
// They store both line segments, the apex where the lines meet, a point on each leg for drawing,
// and which of the four angles around the apex the operator chose (0 to 3: the angle itself,
// its supplement, it plus pi, and its explement). Parallel lines keep the angle the construction
// worked out, since their segments no longer tell it.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class MathAngle : public MathFeat {
public:
    MathAngle();
    MathAngle(const MathAngle& other);
    ~MathAngle() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    bool getStart(PosVec& out) const override;
    bool getEnd(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedAngle() const override;
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;
    // Only the choice of angle carries over to another angle result.
    void copyOptions(const MathFeat& other) override;

    virtual MathAngle& copyFrom(const MathAngle& other);

    const PosVec& getCenterPos() const { return m_centerPos; }
    void setCenterPos(const PosVec& center) { m_centerPos = center; }
    void setStartPos(const PosVec& start) { m_startPos = start; }
    void setEndPos(const PosVec& end) { m_endPos = end; }
    bool isParallel() const { return m_parallel; }
    void setParallel(bool parallel) { m_parallel = parallel; }
    void setAngle(double angle) { m_angle = angle; }
    int32_t getAngleType() const { return m_angleType; }
    void setAngleType(int32_t type) { m_angleType = type; }
    void setLineSegments(const PosVec& firstStart, const PosVec& firstEnd, const PosVec& lastStart,
                         const PosVec& lastEnd);
    void getLineSegments(PosVec& firstStart, PosVec& firstEnd, PosVec& lastStart, PosVec& lastEnd) const;
    void setFirstSegment(const UnitVec& direction) { m_firstSegment = direction; }
    const UnitVec& getFirstSegment() const { return m_firstSegment; }
    bool toDisplayFrame(MathAngle& target) const;

private:
    void initClass();
    double displayed(int32_t axis) const;
    // The angle between the segments in the display frame; 0 when it cannot be worked out.
    double segmentAngle() const;

    PosVec m_centerPos{0.0, 0.0, 0.0};
    PosVec m_startPos{5.0, 0.0, 0.0};
    PosVec m_endPos{0.0, 5.0, 0.0};
    bool m_parallel = false;
    double m_angle = 1.570796326794897;
    int32_t m_angleType = 0;
    PosVec m_fstart{4.0, 0.0, 0.0};
    PosVec m_fend{6.0, 0.0, 0.0};
    PosVec m_lstart{0.0, 4.0, 0.0};
    PosVec m_lend{0.0, 6.0, 0.0};
    UnitVec m_firstSegment{1.0, 0.0, 0.0};
};
