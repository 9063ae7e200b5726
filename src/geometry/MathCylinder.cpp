/*
 * Implements the cylinder result and the helper that picks the principal plane across a segment,
 * which the cone uses too. Displayed values are read from a scratch cylinder that toDisplayFrame
 * fills and converts: the midpoint gives the coordinates and polar values, the direction gives the
 * orientation. The labelled horizontal, vertical and depth values choose their axes from the
 * displayed direction, not from the projection. Cloning into a frame converts the same two points,
 * but in a new object that the caller keeps.
 */
#include "geometry/MathCylinder.h"

#include <cmath>
#include <cstdio>

#include "geometry/MathPlane.h"
#include "geometry/MathPoint.h"
#include "geometry/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

int32_t planeAcrossAxis(const PosVec& start, const PosVec& end)
{
    // The default end points (1, 2, -1) and (1, 2, 4) differ by (0, 0, 5), which normalizes to (0,
    // 0, 1); a is then 2 and the plane is kXY.
    Vec3 u = end - start;
    u.normalize();
    int32_t a = u.largestComponent();
    return a == 0 ? Projection::kYZ : a == 1 ? Projection::kZX : Projection::kXY;
}

MathCylinder::MathCylinder()
{
    initClass();
}

MathCylinder::MathCylinder(const MathCylinder& other)
    : MathFeat(other), m_startPos(other.m_startPos), m_endPos(other.m_endPos), m_radius(other.m_radius)
{
    // Must follow the base copy: it sets type 3 again and clears the used flag, so a copy of a
    // used cylinder counts as unused.
    initClass();
}

MathCylinder::~MathCylinder() = default;

void MathCylinder::initClass()
{
    setType(3);
    setLinear(true);
    setHasRadius(true);
    setPositional(false);
    setUsed(false);
}

bool MathCylinder::load(TokenFile& file)
{
    TokenScope scope(file, "MathCylinder");
    // Nothing is read unless the scope is entered. The left-to-right chain keeps the order of
    // save, own fields before the base part.
    return scope.entered() && file.readPosVec("m_startPos", m_startPos) && file.readPosVec("m_endPos", m_endPos) &&
           records::readDouble(file, "m_radius", m_radius) && MathFeat::load(file);
}

bool MathCylinder::save(TokenFile& file) const
{
    TokenScope scope(file, "MathCylinder");
    return scope.entered() && file.writePosVec("m_startPos", m_startPos) && file.writePosVec("m_endPos", m_endPos) &&
           file.writeInt("m_radius", m_radius) && MathFeat::save(file);
}

bool MathCylinder::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool MathCylinder::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

MathCylinder& MathCylinder::copyFrom(const MathCylinder& other)
{
    // The base assignment brings the source's base state into the target; toDisplayFrame builds on
    // that before it replaces the frames.
    MathFeat::operator=(other);
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
    m_radius = other.m_radius;
    return *this;
}

// Converts the two end points alone; the radius is carried over as it is. If no destination is
// found, the target is left as a plain copy and the result is false.
bool MathCylinder::toDisplayFrame(MathCylinder& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    convertPosition(*this, target.m_startPos, destination);
    convertPosition(*this, target.m_endPos, destination);
    target.setMeasureFrame(destination);
    // When setRef is false, the target keeps the reference frame state it got from the copy.
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

bool MathCylinder::displayedMidpoint(PosVec& out) const
{
    MathCylinder target;
    if (!toDisplayFrame(target))
        return false;
    // For end points displayed at (1, 2, -1) and (1, 2, 4), this gives (1, 2, 1.5).
    out.midpoint(target.m_startPos, target.m_endPos);
    return true;
}

double MathCylinder::displayed(int32_t axis) const
{
    PosVec m;
    return displayedMidpoint(m) ? m.getComponent(axis) : kNoValue;
}

double MathCylinder::GetDisplayedX() const { return displayed(0); }
double MathCylinder::GetDisplayedY() const { return displayed(1); }
double MathCylinder::GetDisplayedZ() const { return displayed(2); }
// Height is plain Z, because R and A are measured in the XY plane.
double MathCylinder::GetDisplayedH() const { return displayed(2); }

double MathCylinder::GetDisplayedR() const
{
    PosVec m;
    return displayedMidpoint(m) ? std::hypot(m.x(), m.y()) : kNoValue;
}

double MathCylinder::GetDisplayedA() const
{
    PosVec m;
    // The midpoint (1, 2, 1.5) gives atan2(2, 1), about 1.107 radians; with the same point R is
    // the square root of 5, about 2.236. atan2 keeps the quadrant, so the result lies between
    // minus pi and pi.
    return displayedMidpoint(m) ? std::atan2(m.y(), m.x()) : kNoAngle;
}

double MathCylinder::GetDisplayedAxisAngle() const
{
    MathCylinder target;
    if (!toDisplayFrame(target))
        return kNoAngle;
    // The direction is taken after the conversion, so the angle refers to the display frame and
    // not to the stored one.
    Vec3 u = target.m_endPos - target.m_startPos;
    u.normalize();
    return dominantAxisAngle(u);
}

double MathCylinder::GetDisplayedAzimuth() const
{
    MathCylinder target;
    if (!toDisplayFrame(target))
        return kNoAngle;
    Vec3 u = target.m_endPos - target.m_startPos;
    u.normalize();
    return dominantAxisAzimuth(u);
}

void MathCylinder::clone(CountPtr<MathFeat>& out) const
{
    out = new MathCylinder(*this);
}

bool MathCylinder::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathCylinder* copy = new MathCylinder(*this);
    out = copy;
    // The source frame is read from this cylinder, not from the copy, and the copy's frames are
    // replaced once its points are already in the new one.
    convertPosition(*this, copy->m_startPos, frame);
    convertPosition(*this, copy->m_endPos, frame);
    copy->setMeasureFrame(frame);
    copy->setRefFrame(frame);
    return true;
}

bool MathCylinder::cloneInCurrentFrame(CountPtr<MathFeat>& out) const
{
    CountPtr<RefFrame> current;
    if (!findCurrentRefFrame(current))
        return false;
    return cloneInFrame(out, current);
}

bool MathCylinder::getAxisProjection(int32_t& code) const
{
    code = planeAcrossAxis(m_startPos, m_endPos);
    return true;
}

// The axis comes last, as the normal axis of the plane across it.
void MathCylinder::axisValue(int32_t role, String& label, double& value) const
{
    MathCylinder target;
    // An axis along Z gives a = 2, so roles 0, 1 and 2 yield X, Y and Z; along X, a = 0 and they
    // yield Y, Z and X. The fallback of 2 keeps the label valid when the conversion fails, while
    // displayed then returns kNoValue.
    int32_t a = toDisplayFrame(target) ? (target.m_endPos - target.m_startPos).largestComponent() : 2;
    int32_t axis = (a + 1 + role) % 3;
    label = axisLetter(axis);
    value = displayed(axis);
}

void MathCylinder::getHorizontalValue(String& label, double& value) const { axisValue(0, label, value); }
void MathCylinder::getVerticalValue(String& label, double& value) const { axisValue(1, label, value); }
void MathCylinder::getDepthValue(String& label, double& value) const { axisValue(2, label, value); }

OtLog& operator<<(OtLog& log, const MathCylinder& cylinder)
{
    char text[160];
    const PosVec& s = cylinder.getStartPos();
    const PosVec& e = cylinder.getEndPos();
    std::snprintf(text, sizeof text, "Start Position = %15.12lf  %15.12lf  %15.12lf", s.x(), s.y(), s.z());
    log << text << '\n';
    std::snprintf(text, sizeof text, "End Position = %15.12lf  %15.12lf  %15.12lf", e.x(), e.y(), e.z());
    log << text << '\n';
    double r;
    cylinder.getRadius(r);
    // The stored radius is doubled for the log: the default 2.0 appears as 4.000000000000.
    std::snprintf(text, sizeof text, "Diameter = %15.12lf", 2.0 * r);
    log << text << '\n';
    return log;
}
