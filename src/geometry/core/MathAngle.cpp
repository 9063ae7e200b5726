/*
 * Holds an angle as two line segments, an apex and two leg points, and works out the shown value
 * when it is asked for. The displayed getters copy the angle into a temporary through
 * toDisplayFrame, which converts positions and direction to the display frame, and read from that
 * copy, so the stored fields stay in their own frame. GetDisplayedAngle measures the segments and
 * then applies the chosen angle type; parallel lines with a type from 0 to 3 use the stored angle
 * instead. The record puts these fields before the base record, and load reads them in the order
 * save writes them.
 */
#include "geometry/core/MathAngle.h"

#include <cmath>

#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "posvec/Error.h"
#include "storage/TokenFile.h"

namespace {

constexpr double kAnglePi = 3.141592653589793;
constexpr double kAngleTwoPi = 6.283185307179586;

// The four angles that two lines form around their meeting point; other types leave q as it is.
double angleOfType(double q, int32_t type)
{
    // For q = 1 the types 0 to 3 give 1, 2.1416, 4.1416 and 5.2832.
    switch (type) {
    case 0:
        return q;
    case 1:
        return kAnglePi - q;
    case 2:
        return q + kAnglePi;
    case 3:
        return kAngleTwoPi - q;
    default:
        return q;
    }
}

}  // namespace

MathAngle::MathAngle()
{
    setProjection(Projection::kXY);
    initClass();
}

MathAngle::MathAngle(const MathAngle& other)
    : MathFeat(other), m_centerPos(other.m_centerPos), m_startPos(other.m_startPos), m_endPos(other.m_endPos),
      m_parallel(other.m_parallel), m_angle(other.m_angle), m_angleType(other.m_angleType), m_fstart(other.m_fstart),
      m_fend(other.m_fend), m_lstart(other.m_lstart), m_lend(other.m_lend), m_firstSegment(other.m_firstSegment)
{
    initClass();
}

MathAngle::~MathAngle() = default;

void MathAngle::initClass()
{
    // MathFeat::load compares the record's type with getType, so the type has to be set before a
    // load.
    setType(0);
    traits().setLinear(false);
    traits().setHasRadius(false);
    traits().setPositional(false);
    traits().setUsed(false);
}

bool MathAngle::load(TokenFile& file)
{
    TokenScope scope(file, "MathAngle");
    return scope.entered() && file.readPosVec("m_centerPos", m_centerPos) &&
           file.readPosVec("m_startPos", m_startPos) && file.readPosVec("m_endPos", m_endPos) &&
           records::readFlag(file, "m_parallel", m_parallel) && records::readDouble(file, "m_angle", m_angle) &&
           records::readInt32(file, "m_angleType", m_angleType) && file.readPosVec("m_fstart", m_fstart) &&
           file.readPosVec("m_fend", m_fend) && file.readPosVec("m_lstart", m_lstart) &&
           file.readPosVec("m_lend", m_lend) && file.readUnitVec("m_firstSegment", m_firstSegment) &&
           MathFeat::load(file);
}

bool MathAngle::save(TokenFile& file) const
{
    TokenScope scope(file, "MathAngle");
    return scope.entered() && file.writePosVec("m_centerPos", m_centerPos) &&
           file.writePosVec("m_startPos", m_startPos) && file.writePosVec("m_endPos", m_endPos) &&
           file.writeInt("m_parallel", m_parallel) && file.writeInt("m_angle", m_angle) &&
           file.writeInt("m_angleType", m_angleType) && file.writePosVec("m_fstart", m_fstart) &&
           file.writePosVec("m_fend", m_fend) && file.writePosVec("m_lstart", m_lstart) &&
           file.writePosVec("m_lend", m_lend) && file.writeUnitVec("m_firstSegment", m_firstSegment) &&
           MathFeat::save(file);
}

bool MathAngle::getCenter(PosVec& out) const
{
    out = m_centerPos;
    return true;
}

bool MathAngle::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool MathAngle::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

// segmentAngle takes end minus start, so the order of the two ends sets the direction of a leg:
// swapping them turns it round by pi.
void MathAngle::setLineSegments(const PosVec& firstStart, const PosVec& firstEnd, const PosVec& lastStart,
                                const PosVec& lastEnd)
{
    m_fstart = firstStart;
    m_fend = firstEnd;
    m_lstart = lastStart;
    m_lend = lastEnd;
}

void MathAngle::getLineSegments(PosVec& firstStart, PosVec& firstEnd, PosVec& lastStart, PosVec& lastEnd) const
{
    firstStart = m_fstart;
    firstEnd = m_fend;
    lastStart = m_lstart;
    lastEnd = m_lend;
}

MathAngle& MathAngle::copyFrom(const MathAngle& other)
{
    MathFeat::operator=(other);
    m_centerPos = other.m_centerPos;
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
    m_parallel = other.m_parallel;
    m_angle = other.m_angle;
    m_angleType = other.m_angleType;
    m_fstart = other.m_fstart;
    m_fend = other.m_fend;
    m_lstart = other.m_lstart;
    m_lend = other.m_lend;
    m_firstSegment = other.m_firstSegment;
    return *this;
}

void MathAngle::copyOptions(const MathFeat& other)
{
    MathFeat::copyOptions(other);
    // Another kind of result has no angle type, so after the base options the present choice is
    // kept.
    if (const MathAngle* angle = dynamic_cast<const MathAngle*>(&other))
        m_angleType = angle->m_angleType;
}

bool MathAngle::toDisplayFrame(MathAngle& target) const
{
    // The copy is made first, so the target is a full but unconverted angle when no destination is
    // found. Check the return value before using it.
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    // A position added to the class belongs in this list and in the one in cloneInFrame, or it
    // would stay in the old frame while the rest moves. m_angle and m_angleType need no
    // conversion.
    for (PosVec* p : {&target.m_centerPos, &target.m_startPos, &target.m_endPos, &target.m_fstart, &target.m_fend,
                      &target.m_lstart, &target.m_lend})
        convertPosition(*this, *p, destination);
    convertDirection(*this, target.m_firstSegment, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

double MathAngle::displayed(int32_t axis) const
{
    MathAngle target;
    return toDisplayFrame(target) ? target.m_centerPos.getComponent(axis) : kNoValue;
}

double MathAngle::GetDisplayedX() const { return displayed(0); }
double MathAngle::GetDisplayedY() const { return displayed(1); }
double MathAngle::GetDisplayedZ() const { return displayed(2); }

double MathAngle::segmentAngle() const
{
    MathAngle target;
    if (!toDisplayFrame(target))
        return 0.0;
    Vec3 d1 = target.m_fend - target.m_fstart;
    Vec3 d2 = target.m_lend - target.m_lstart;
    int32_t code = getProjectionCode();
    if (code == Projection::k3D) {
        // A segment too short for a direction gives no angle rather than an exception.
        try {
            d1.normalize();
            d2.normalize();
        } catch (const Error&) {
            return 0.0;
        }
        // Without a plane the angle has no turning sense and lies between 0 and pi. The default
        // segments give (1, 0, 0) and (0, 1, 0), a dot product of 0 and so pi/2.
        return safeAcos(d1.dot(d2));
    }
    if (code < Projection::kYZ || code > Projection::kXY) {
        logLine("Bad projection in GetDisplayedAngle");
        return 0.0;
    }
    double h1, v1, h2, v2, a1, a2;
    d1.getComponents(code, h1, v1);
    d2.getComponents(code, h2, v2);
    vectorAngle(h1, v1, a1);
    vectorAngle(h2, v2, a2);
    // In a plane the angle is counted from the first leg on to the second, so it must not come out
    // negative. With a1 = 3 and a2 = 1, a2 becomes 7.2832 and the result is 4.2832.
    if (a1 > a2)
        a2 += kAngleTwoPi;
    return a2 - a1;
}

double MathAngle::GetDisplayedAngle() const
{
    // The stored angle needs a type from 0 to 3. Another type falls through to the segments, and
    // angleOfType hands their angle back unchanged.
    if (m_parallel && m_angleType >= 0 && m_angleType <= 3)
        return angleOfType(m_angle, m_angleType);
    return angleOfType(segmentAngle(), m_angleType);
}

void MathAngle::clone(CountPtr<MathFeat>& out) const { out = new MathAngle(*this); }

bool MathAngle::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathAngle* copy = new MathAngle(*this);
    // The result takes hold of the copy at once; the raw pointer is kept for reaching the
    // MathAngle fields, which a MathFeat pointer does not show.
    out = copy;
    for (PosVec* p : {&copy->m_centerPos, &copy->m_startPos, &copy->m_endPos, &copy->m_fstart, &copy->m_fend,
                      &copy->m_lstart, &copy->m_lend})
        convertPosition(*this, *p, frame);
    convertDirection(*this, copy->m_firstSegment, frame);
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathAngle::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }
