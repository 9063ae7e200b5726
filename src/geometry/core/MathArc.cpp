/*
 * Holds an arc as a centre, a direction and two end points; the radius is not stored but taken as
 * the distance from centre to start. The position getters build a temporary arc through
 * toDisplayFrame and read its centre, while radius and sweep work on the stored fields.
 * getSweepAngle gives the turn from start to end, between 0 and a full circle. The cloning methods
 * hand out a new arc and leave this one as it is, and load and save put the arc's fields before
 * the base record.
 */
#include "geometry/core/MathArc.h"

#include <cmath>

#include "geometry/core/MathCircle.h"
#include "geometry/core/MathPoint.h"
#include "module/OtLog.h"
#include "posvec/Error.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathArc::MathArc() { initClass(); }

MathArc::MathArc(const MathArc& other)
    : MathFeat(other), m_centerPos(other.m_centerPos), m_projectionVec(other.m_projectionVec),
      m_startPos(other.m_startPos), m_endPos(other.m_endPos)
{}

// The circle gives the centre, the direction and its base part. The two ends are not taken from
// it, so set them before asking for radius or sweep.
MathArc::MathArc(const MathCircle& circle)
    : MathFeat(circle), m_centerPos(circle.getCenterPos()), m_projectionVec(circle.getProjectionVec())
{}

MathArc::~MathArc() = default;

void MathArc::initClass()
{
    setType(10);
    traits().setLinear(false);
    traits().setHasRadius(true);
    traits().setPositional(true);
    traits().setUsed(false);
}

bool MathArc::load(TokenFile& file)
{
    TokenScope scope(file, "MathArc");
    if (!scope.entered() || !file.readPosVec("m_centerPos", m_centerPos))
        return false;
    // A direction that cannot be normalised throws; caught here, it becomes a failed load like a
    // missing field.
    try {
        if (!file.readUnitVec("m_projectionVec", m_projectionVec))
            return false;
    } catch (const Error&) {
        logLine("bad direction in record: m_projectionVec");
        return false;
    }
    return file.readPosVec("m_startPos", m_startPos) && file.readPosVec("m_endPos", m_endPos) && MathFeat::load(file);
}

bool MathArc::save(TokenFile& file) const
{
    TokenScope scope(file, "MathArc");
    return scope.entered() && file.writePosVec("m_centerPos", m_centerPos) &&
           file.writeUnitVec("m_projectionVec", m_projectionVec) && file.writePosVec("m_startPos", m_startPos) &&
           file.writePosVec("m_endPos", m_endPos) && MathFeat::save(file);
}

bool MathArc::getCenter(PosVec& out) const
{
    out = m_centerPos;
    return true;
}

bool MathArc::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool MathArc::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

MathArc& MathArc::copyFrom(const MathArc& other)
{
    MathFeat::operator=(other);
    m_centerPos = other.m_centerPos;
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
    m_projectionVec = other.m_projectionVec;
    return *this;
}

bool MathArc::toDisplayFrame(MathArc& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    // setRef has no starting value and is read only after this call has succeeded. On false the
    // target is left as a plain copy in its old frame.
    if (!displayDestination(*this, destination, setRef))
        return false;
    convertPosition(*this, target.m_centerPos, destination);
    convertPosition(*this, target.m_startPos, destination);
    convertPosition(*this, target.m_endPos, destination);
    convertDirection(*this, target.m_projectionVec, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

double MathArc::displayed(int32_t axis) const
{
    MathArc target;
    if (!toDisplayFrame(target))
        return kNoValue;
    return target.m_centerPos.getComponent(axis);
}

double MathArc::GetDisplayedX() const { return displayed(0); }
double MathArc::GetDisplayedY() const { return displayed(1); }
double MathArc::GetDisplayedZ() const { return displayed(2); }

double MathArc::GetDisplayedR() const
{
    MathArc target;
    return toDisplayFrame(target) ? polarR(target.m_centerPos, getProjectionCode()) : kNoValue;
}

double MathArc::GetDisplayedA() const
{
    MathArc target;
    // A failed conversion gives kNoAngle here, where the lengths give kNoValue.
    return toDisplayFrame(target) ? polarA(target.m_centerPos, getProjectionCode()) : kNoAngle;
}

double MathArc::GetDisplayedH() const
{
    MathArc target;
    return toDisplayFrame(target) ? polarH(target.m_centerPos, getProjectionCode()) : kNoValue;
}

// A distance does not depend on the frame, so the stored fields serve.
double MathArc::GetDisplayedRadius() const { return (m_centerPos - m_startPos).length(); }

double MathArc::getSweepAngle() const
{
    Vec3 us = m_startPos - m_centerPos;
    Vec3 ue = m_endPos - m_centerPos;
    // An end on the centre has no direction; such an arc sweeps nothing.
    if (us.length() < Data3::kTolerance || ue.length() < Data3::kTolerance) {
        logLine("arc end on its centre");
        return 0.0;
    }
    us.normalize();
    ue.normalize();
    gOtLog << "usv: " << us.x() << ' ' << us.y() << '\n';
    gOtLog << "uev: " << ue.x() << ' ' << ue.y() << '\n';
    double d = us.dot(ue);
    // Start and end in the same direction count as no sweep, not a full turn. This case and the
    // opposite one return early because their cross product has no direction to give a turning
    // sense.
    if (nearlyEqual(d, 1.0))
        return 0.0;
    if (nearlyEqual(d, -1.0))
        return 3.141592653589793;
    // The arc cosine gives the smaller angle, between 0 and pi, and loses the turning sense; the
    // cross product supplies it below.
    double angle = safeAcos(d);
    Vec3 c;
    c.cross(us, ue);
    // us and ue are neither parallel nor opposite here, so the cross vector has a length.
    c.normalize();
    // The sign of the cross product's main component decides between the smaller angle and the
    // rest of the turn. Start (1, 0, 0) and end (0, -1, 0) about the origin give a cross product
    // of (0, 0, -1), so g = -1 and pi/2 becomes 3pi/2. m_projectionVec plays no part.
    double g = c.getComponent(c.largestComponent());
    gOtLog << "largest component of crossvector" << g << '\n';
    if (g < 0.0)
        angle = 2.0 * 3.141592653589793 - angle;
    // Divided by the radians in one degree, so the log shows degrees: pi/2 appears as 90.
    gOtLog << "arc length: " << angle / 0.0174532925199433 << '\n';
    return angle;
}

void MathArc::clone(CountPtr<MathFeat>& out) const { out = new MathArc(*this); }

bool MathArc::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathArc* copy = new MathArc(*this);
    out = copy;
    convertPosition(*this, copy->m_centerPos, frame);
    convertPosition(*this, copy->m_startPos, frame);
    convertPosition(*this, copy->m_endPos, frame);
    convertDirection(*this, copy->m_projectionVec, frame);
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathArc::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

void MathArc::getHorizontalValue(String& label, double& value) const { tripleValue(*this, 0, label, value); }
void MathArc::getVerticalValue(String& label, double& value) const { tripleValue(*this, 1, label, value); }
void MathArc::getDepthValue(String& label, double& value) const { tripleValue(*this, 2, label, value); }

OtLog& operator<<(OtLog& log, const MathArc& arc)
{
    // The log shows stored coordinates, not displayed ones. The radius is the same in either
    // frame: centre (0, 0, 0) and start (3, 4, 0) print radius 5 and diameter 10.
    const PosVec& c = arc.getCenterPos();
    const PosVec& s = arc.getStartPos();
    const PosVec& e = arc.getEndPos();
    const UnitVec& n = arc.getProjectionVec();
    double r = arc.GetDisplayedRadius();
    log << "**** MathArc: ****" << '\n';
    log << "  Center = " << c.x() << "," << c.y() << "," << c.z() << '\n';
    log << "  Start = " << s.x() << "," << s.y() << "," << s.z() << '\n';
    log << "  End = " << e.x() << "," << e.y() << "," << e.z() << '\n';
    log << "  Direction = " << n.x() << "," << n.y() << "," << n.z() << '\n';
    log << "  Radius = " << r << '\n';
    log << "  Diameter = " << 2.0 * r << '\n';
    arc.dump(log);
    return log;
}
