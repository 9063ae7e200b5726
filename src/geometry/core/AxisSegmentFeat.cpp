/*
 * Derives the displayed values of an axis segment from two end points that stay in the measure
 * frame. Each displayed value converts local copies, then uses their midpoint for radius, angle
 * and height, or their normalized difference for the orientation. If the conversion fails, the
 * getters answer kNoValue or kNoAngle. The frame helpers work on a copy of the feature and leave
 * this one unchanged.
 */
#include "geometry/core/AxisSegmentFeat.h"

#include <cmath>

#include "geometry/core/MathPlane.h"
#include "geometry/core/MathPoint.h"

int32_t planeAcrossAxis(const PosVec& start, const PosVec& end)
{
    Vec3 u = end - start;
    u.normalize();
    // From (0, 0, 0) to (1, 2, 5) the Z component is largest, so the index is 2 and the result is
    // kXY.
    int32_t a = u.largestComponent();
    return a == 0 ? Projection::kYZ : a == 1 ? Projection::kZX : Projection::kXY;
}

AxisSegmentFeat::AxisSegmentFeat(const PosVec& start, const PosVec& end) : m_startPos(start), m_endPos(end) {}

AxisSegmentFeat::AxisSegmentFeat(const AxisSegmentFeat& other)
    : MathFeat(other), m_startPos(other.m_startPos), m_endPos(other.m_endPos)
{}

AxisSegmentFeat::~AxisSegmentFeat() = default;

bool AxisSegmentFeat::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool AxisSegmentFeat::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

void AxisSegmentFeat::copySegment(const AxisSegmentFeat& other)
{
    MathFeat::operator=(other);
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
}

bool AxisSegmentFeat::segmentToDisplayFrame(AxisSegmentFeat& target, CountPtr<RefFrame>& destination) const
{
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    // The points are converted in place with this feature as the source, so target must still hold
    // this feature's measure-frame values; a second call on the same target would convert them
    // twice.
    convertPosition(*this, target.m_startPos, destination);
    convertPosition(*this, target.m_endPos, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

void AxisSegmentFeat::segmentToFrame(AxisSegmentFeat& copy, const CountPtr<RefFrame>& frame) const
{
    convertPosition(*this, copy.m_startPos, frame);
    convertPosition(*this, copy.m_endPos, frame);
    copy.setMeasureFrame(frame);
    copy.setRefFrame(frame);
}

bool AxisSegmentFeat::displayedMidpoint(PosVec& out) const
{
    PosVec s = m_startPos, e = m_endPos;
    if (!displayedPositions(*this, s, e))
        return false;
    out.midpoint(s, e);
    return true;
}

bool AxisSegmentFeat::displayedAxis(Vec3& out) const
{
    PosVec s = m_startPos, e = m_endPos;
    if (!displayedPositions(*this, s, e))
        return false;
    out = e - s;
    out.normalize();
    return true;
}

double AxisSegmentFeat::GetDisplayedR() const
{
    PosVec m;
    // A displayed midpoint of (3, 4, 7) gives radius 5 here and height 7 in GetDisplayedH.
    return displayedMidpoint(m) ? std::hypot(m.x(), m.y()) : kNoValue;
}

double AxisSegmentFeat::GetDisplayedA() const
{
    PosVec m;
    return displayedMidpoint(m) ? std::atan2(m.y(), m.x()) : kNoAngle;
}

double AxisSegmentFeat::GetDisplayedH() const
{
    PosVec m;
    return displayedMidpoint(m) ? m.z() : kNoValue;
}

double AxisSegmentFeat::GetDisplayedAxisAngle() const
{
    Vec3 u;
    return displayedAxis(u) ? dominantAxisAngle(u) : kNoAngle;
}

double AxisSegmentFeat::GetDisplayedAzimuth() const
{
    Vec3 u;
    return displayedAxis(u) ? dominantAxisAzimuth(u) : kNoAngle;
}

bool AxisSegmentFeat::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

bool AxisSegmentFeat::getAxisProjection(int32_t& code) const
{
    code = planeAcrossAxis(m_startPos, m_endPos);
    return true;
}
