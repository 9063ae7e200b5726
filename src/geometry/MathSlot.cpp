/*
 * Implements the slot result and the centre-line angle and length helpers that the rectangle also
 * uses. Displayed getters convert a scratch copy through toDisplayFrame and then read its midpoint
 * or pass its ends to the helpers, which expect points already in the display frame. The
 * projection code decides which components count. The overall length adds the rounded ends to the
 * centre line, and the normal is converted along with the points although load and save do not
 * carry it.
 */
#include "geometry/MathSlot.h"

#include <cmath>

#include "geometry/CenterLineValues.h"
#include "geometry/MathPoint.h"
#include "geometry/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

// Gives the angle in radians from s towards e, so swapping the points turns it by half a turn.
// From (1, 2, 2) to (1, 7, 2) the direction is (0, 1, 0): XY gives atan2(1, 0), half of pi, and YZ
// gives atan2(0, 1), which is 0.
double centerLineAngle(const PosVec& s, const PosVec& e, int32_t code)
{
    Vec3 v = e - s;
    // Coincident points have no direction to normalize, so they return 0 before that step.
    if (v.isZero())
        return 0.0;
    v.normalize();
    switch (code) {
    // 3D shares the XY case, so the Z part of the direction does not enter the angle.
    case Projection::k3D:
    case Projection::kXY: return std::atan2(v.y(), v.x());
    case Projection::kYZ: return std::atan2(v.z(), v.y());
    // Z is the first axis of this plane and X the second, continuing the cyclic order of XY and
    // YZ; hence X comes first in atan2.
    case Projection::kZX: return std::atan2(v.x(), v.z());
    default: logLine("Bad projection in GetDisplayedAngle"); return MathFeat::kNoValue;
    }
}

// Drops the component across the plane: a line from (0, 0, 0) to (3, 4, 12) measures 13 in 3D, 5
// in XY and about 12.65 in YZ.
double centerLineLength(const PosVec& s, const PosVec& e, int32_t code)
{
    Vec3 d = e - s;
    double dx = d.x(), dy = d.y(), dz = d.z();
    switch (code) {
    case Projection::k3D: return std::sqrt(dx * dx + dy * dy + dz * dz);
    case Projection::kYZ: return std::sqrt(dy * dy + dz * dz);
    case Projection::kZX: return std::sqrt(dz * dz + dx * dx);
    case Projection::kXY: return std::sqrt(dx * dx + dy * dy);
    default: logLine("Bad projection in GetDisplayedL"); return MathFeat::kNoValue;
    }
}

MathSlot::MathSlot()
{
    MathFeat::setProjection(Projection::kXY);
    initClass();
}

MathSlot::MathSlot(const MathSlot& other)
    : MathFeat(other), m_startPos(other.m_startPos), m_endPos(other.m_endPos), m_radius(other.m_radius),
      m_projectionVec(other.m_projectionVec)
{
    // Run after the base copy, this leaves the new slot marked as unused.
    initClass();
}

MathSlot::~MathSlot() = default;

void MathSlot::initClass()
{
    setType(8);
    setLinear(false);
    // False although the slot stores an end radius; that radius is displayed doubled, as the
    // width.
    setHasRadius(false);
    setPositional(true);
    setUsed(false);
}

bool MathSlot::load(TokenFile& file)
{
    TokenScope scope(file, "MathSlot");
    // Reads in the order of save. A slot that is loaded keeps the normal it already had.
    return scope.entered() && file.readPosVec("m_startPos", m_startPos) && file.readPosVec("m_endPos", m_endPos) &&
           records::readDouble(file, "m_radius", m_radius) && MathFeat::load(file);
}

bool MathSlot::save(TokenFile& file) const
{
    TokenScope scope(file, "MathSlot");
    return scope.entered() && file.writePosVec("m_startPos", m_startPos) && file.writePosVec("m_endPos", m_endPos) &&
           file.writeInt("m_radius", m_radius) && MathFeat::save(file);
}

bool MathSlot::getCenter(PosVec& out) const
{
    out.midpoint(m_startPos, m_endPos);
    return true;
}

bool MathSlot::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool MathSlot::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

MathSlot& MathSlot::copyFrom(const MathSlot& other)
{
    MathFeat::operator=(other);
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
    m_radius = other.m_radius;
    m_projectionVec = other.m_projectionVec;
    return *this;
}

bool MathSlot::getProjectionVec(UnitVec& out) const
{
    out = m_projectionVec;
    return true;
}

bool MathSlot::setProjectionVec(const UnitVec& normal)
{
    m_projectionVec = normal;
    return true;
}

bool MathSlot::toDisplayFrame(MathSlot& target) const
{
    // Copying first gives the target the radius and the base state, neither of which the
    // conversions below supply.
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    // All three conversions refer to this slot's frame, so the target's measure frame may change
    // only after them.
    convertPosition(*this, target.m_startPos, destination);
    convertPosition(*this, target.m_endPos, destination);
    convertDirection(*this, target.m_projectionVec, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

bool MathSlot::displayedMidpoint(PosVec& out) const
{
    MathSlot target;
    if (!toDisplayFrame(target))
        return false;
    out.midpoint(target.m_startPos, target.m_endPos);
    return true;
}

double MathSlot::displayed(int32_t axis) const
{
    PosVec m;
    // A missing display frame surfaces here as kNoValue, for whichever axis was asked.
    return displayedMidpoint(m) ? m.getComponent(axis) : kNoValue;
}

double MathSlot::GetDisplayedX() const { return displayed(0); }
double MathSlot::GetDisplayedY() const { return displayed(1); }
double MathSlot::GetDisplayedZ() const { return displayed(2); }

double MathSlot::GetDisplayedR() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarR(m, getProjectionCode()) : kNoValue;
}

double MathSlot::GetDisplayedA() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarA(m, getProjectionCode()) : kNoAngle;
}

double MathSlot::GetDisplayedH() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarH(m, getProjectionCode()) : kNoValue;
}

double MathSlot::GetDisplayedAngle() const
{
    MathSlot target;
    if (!toDisplayFrame(target))
        return kNoValue;
    return centerLineAngle(target.m_startPos, target.m_endPos, getProjectionCode());
}

double MathSlot::GetDisplayedL() const
{
    MathSlot target;
    if (!toDisplayFrame(target))
        return kNoValue;
    double length = centerLineLength(target.m_startPos, target.m_endPos, getProjectionCode());
    // The sentinel is passed on unchanged, because adding the ends would turn it into an
    // ordinary-looking length. Otherwise each end adds one radius: a centre line of 5 with radius
    // 1 gives 7.
    return length == kNoValue ? length : length + 2.0 * m_radius;
}

void MathSlot::clone(CountPtr<MathFeat>& out) const
{
    out = new MathSlot(*this);
}

bool MathSlot::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathSlot* copy = new MathSlot(*this);
    // From here the counted pointer keeps the new slot alive, and copy merely gives access to its
    // members.
    out = copy;
    convertPosition(*this, copy->m_startPos, frame);
    convertPosition(*this, copy->m_endPos, frame);
    convertDirection(*this, copy->m_projectionVec, frame);
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathSlot::cloneInCurrentFrame(CountPtr<MathFeat>& out) const
{
    CountPtr<RefFrame> current;
    if (!findCurrentRefFrame(current))
        return false;
    return cloneInFrame(out, current);
}

void MathSlot::axisValue(int32_t role, String& label, double& value) const
{
    // tripleAxis turns the role, 0 horizontal, 1 vertical or 2 depth, into an axis index under
    // this slot's projection.
    int32_t axis = tripleAxis(getProjectionCode(), role);
    label = axisLetter(axis);
    value = displayed(axis);
}

void MathSlot::getHorizontalValue(String& label, double& value) const { axisValue(0, label, value); }
void MathSlot::getVerticalValue(String& label, double& value) const { axisValue(1, label, value); }
void MathSlot::getDepthValue(String& label, double& value) const { axisValue(2, label, value); }
