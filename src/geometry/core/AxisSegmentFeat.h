#pragma once
// What cylinders and cones share: an axis segment from a start to an end point, held in the
// measure frame, whose sense is that of the axis. The segment's midpoint in the display frame
// gives the polar values (always in XY) and the height; the segment's direction gives the
// orientation, which follows the rule of the plane's normal.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"

class AxisSegmentFeat : public MathFeat {
public:
    ~AxisSegmentFeat() override;
    bool getStart(PosVec& out) const override;
    bool getEnd(PosVec& out) const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    // A zero-length axis raises the vector Error.
    double GetDisplayedAxisAngle() const override;
    double GetDisplayedAzimuth() const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    // The plane across the stored axis, whatever the projection; raises on a zero-length axis.
    bool getAxisProjection(int32_t& code) const override;

    const PosVec& getStartPos() const { return m_startPos; }
    const PosVec& getEndPos() const { return m_endPos; }
    void setStartPos(const PosVec& start) { m_startPos = start; }
    void setEndPos(const PosVec& end) { m_endPos = end; }

protected:
    AxisSegmentFeat(const PosVec& start, const PosVec& end);
    AxisSegmentFeat(const AxisSegmentFeat& other);
    void copySegment(const AxisSegmentFeat& other);
    // Converts target, already a copy of this, into the display frame and tells the frame, for
    // the values a shape holds beside the segment.
    bool segmentToDisplayFrame(AxisSegmentFeat& target, CountPtr<RefFrame>& destination) const;
    // Converts copy, a fresh clone of this, into frame; the projection stays as it is.
    void segmentToFrame(AxisSegmentFeat& copy, const CountPtr<RefFrame>& frame) const;
    bool displayedMidpoint(PosVec& out) const;
    // The unit axis in the display frame; raises on a zero-length axis.
    bool displayedAxis(Vec3& out) const;

    PosVec m_startPos;
    PosVec m_endPos;
};

// Dominant axis X gives "YZ" (1), Y "ZX" (2), Z "XY" (3); raises on a zero-length direction.
int32_t planeAcrossAxis(const PosVec& start, const PosVec& end);
