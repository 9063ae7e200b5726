/*
 * Holds a cone result as an apex, two axis end points and a taper, and works out its displayed
 * values on demand. A displayed getter has toDisplayFrame copy the cone into a scratch target and
 * convert the points there, so the stored points stay unchanged. X, Y and Z come from the apex,
 * while R, A and H come from the midpoint of the axis segment. When no display frame can be
 * determined, the getters return kNoValue or kNoAngle.
 */
#include "geometry/MathCone.h"

#include <cmath>
#include <cstdio>

#include "geometry/MathCylinder.h"
#include "geometry/MathPlane.h"
#include "geometry/MathPoint.h"
#include "geometry/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathCone::MathCone()
{
    initClass();
}

// initClass runs after the base copy, so the new cone starts as not used, whatever the source's
// flag was.
MathCone::MathCone(const MathCone& other)
    : MathFeat(other), m_apex(other.m_apex), m_startPos(other.m_startPos), m_endPos(other.m_endPos),
      m_taper(other.m_taper)
{
    initClass();
}

MathCone::~MathCone() = default;

void MathCone::initClass()
{
    setType(2);
    setLinear(true);
    setHasRadius(false);
    setPositional(false);
    setUsed(false);
}

bool MathCone::load(TokenFile& file)
{
    TokenScope scope(file, "MathCone");
    // The fields follow the order in which save writes them, with the base record last. The chain
    // stops at the first failure, so a failed load can leave earlier fields already replaced.
    return scope.entered() && file.readPosVec("m_apex", m_apex) && file.readPosVec("m_startPos", m_startPos) &&
           file.readPosVec("m_endPos", m_endPos) && records::readDouble(file, "m_taper", m_taper) &&
           MathFeat::load(file);
}

bool MathCone::save(TokenFile& file) const
{
    TokenScope scope(file, "MathCone");
    return scope.entered() && file.writePosVec("m_apex", m_apex) && file.writePosVec("m_startPos", m_startPos) &&
           file.writePosVec("m_endPos", m_endPos) && file.writeInt("m_taper", m_taper) && MathFeat::save(file);
}

bool MathCone::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool MathCone::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

MathCone& MathCone::copyFrom(const MathCone& other)
{
    // Unlike the copy constructor, this does not run initClass, so the flags are whatever the base
    // assignment leaves.
    MathFeat::operator=(other);
    m_apex = other.m_apex;
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
    m_taper = other.m_taper;
    return *this;
}

// On false the target is still overwritten, with an unconverted copy of this cone.
bool MathCone::toDisplayFrame(MathCone& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    // Each conversion names this cone as the source, because it still describes the frame the
    // points come from. The target's measure frame is changed after all three points have moved.
    convertPosition(*this, target.m_startPos, destination);
    convertPosition(*this, target.m_endPos, destination);
    convertPosition(*this, target.m_apex, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

double MathCone::displayedApex(int32_t axis) const
{
    MathCone target;
    return toDisplayFrame(target) ? target.m_apex.getComponent(axis) : kNoValue;
}

bool MathCone::displayedMidpoint(PosVec& out) const
{
    MathCone target;
    if (!toDisplayFrame(target))
        return false;
    out.midpoint(target.m_startPos, target.m_endPos);
    return true;
}

bool MathCone::displayedAxis(Vec3& out) const
{
    // The direction runs from start to end, so swapping the two points reverses it. The points
    // must differ, since a zero-length vector cannot be normalized.
    MathCone target;
    if (!toDisplayFrame(target))
        return false;
    out = target.m_endPos - target.m_startPos;
    out.normalize();
    return true;
}

double MathCone::GetDisplayedX() const { return displayedApex(0); }
double MathCone::GetDisplayedY() const { return displayedApex(1); }
double MathCone::GetDisplayedZ() const { return displayedApex(2); }

// Polar values are taken in XY, whatever the projection: a midpoint of (3, 4, 7) gives R 5, A
// atan2(4, 3), about 0.927 radians, and H 7.
double MathCone::GetDisplayedR() const
{
    PosVec m;
    return displayedMidpoint(m) ? std::hypot(m.x(), m.y()) : kNoValue;
}

double MathCone::GetDisplayedA() const
{
    PosVec m;
    return displayedMidpoint(m) ? std::atan2(m.y(), m.x()) : kNoAngle;
}

double MathCone::GetDisplayedH() const
{
    PosVec m;
    return displayedMidpoint(m) ? m.z() : kNoValue;
}

double MathCone::GetDisplayedAxisAngle() const
{
    Vec3 u;
    return displayedAxis(u) ? dominantAxisAngle(u) : kNoAngle;
}

double MathCone::GetDisplayedAzimuth() const
{
    Vec3 u;
    return displayedAxis(u) ? dominantAxisAzimuth(u) : kNoAngle;
}

void MathCone::clone(CountPtr<MathFeat>& out) const
{
    out = new MathCone(*this);
}

// The taper is an angle of the shape itself and does not change with the frame.
bool MathCone::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathCone* copy = new MathCone(*this);
    // The counted pointer holds the new cone before the conversions start; copy is just a typed
    // way to reach it. Both frames are then set, whereas toDisplayFrame changes the reference
    // frame on request.
    out = copy;
    convertPosition(*this, copy->m_startPos, frame);
    convertPosition(*this, copy->m_endPos, frame);
    convertPosition(*this, copy->m_apex, frame);
    copy->setMeasureFrame(frame);
    copy->setRefFrame(frame);
    return true;
}

bool MathCone::cloneInCurrentFrame(CountPtr<MathFeat>& out) const
{
    CountPtr<RefFrame> current;
    // Without a current frame, out keeps what it held.
    if (!findCurrentRefFrame(current))
        return false;
    return cloneInFrame(out, current);
}

bool MathCone::getAxisProjection(int32_t& code) const
{
    // Works on the stored points, so the plane refers to the axes of the measure frame and not to
    // those on display.
    code = planeAcrossAxis(m_startPos, m_endPos);
    return true;
}

void MathCone::axisValue(int32_t role, String& label, double& value) const
{
    // Roles 0, 1 and 2 are horizontal, vertical and depth. Label and value use the same axis
    // index, so they belong together.
    int32_t axis = tripleAxis(getProjectionCode(), role);
    label = axisLetter(axis);
    value = displayedApex(axis);
}

void MathCone::getHorizontalValue(String& label, double& value) const { axisValue(0, label, value); }
void MathCone::getVerticalValue(String& label, double& value) const { axisValue(1, label, value); }
void MathCone::getDepthValue(String& label, double& value) const { axisValue(2, label, value); }

OtLog& operator<<(OtLog& log, const MathCone& cone)
{
    // A position line takes 66 characters while each number fits its 15-character field. Wider
    // numbers, such as -12.5 with its 12 decimals, lengthen it, and snprintf cuts the text at the
    // buffer's end.
    char text[160];
    const PosVec& s = cone.getStartPos();
    const PosVec& e = cone.getEndPos();
    const PosVec& a = cone.getApex();
    std::snprintf(text, sizeof text, "Start Position = %15.12lf  %15.12lf  %15.12lf", s.x(), s.y(), s.z());
    log << text << '\n';
    std::snprintf(text, sizeof text, "End Position = %15.12lf  %15.12lf  %15.12lf", e.x(), e.y(), e.z());
    log << text << '\n';
    std::snprintf(text, sizeof text, "Apex = %15.12lf  %15.12lf  %15.12lf", a.x(), a.y(), a.z());
    log << text << '\n';
    double t;
    cone.getTaper(t);
    std::snprintf(text, sizeof text, "Taper = %15.12lf", t);
    log << text << '\n';
    return log;
}
