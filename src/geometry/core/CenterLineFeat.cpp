/*
 * Stores a centre line with its half width and plane normal, reads and writes its record, and
 * works out its displayed values. The stored geometry stays in the measure frame; getters convert
 * copies of the end points and then apply the feature's projection code. The kind given at
 * construction supplies the type code and the record names, so one implementation serves several
 * shapes. Derived shapes clone themselves first and then have the clone converted by the frame
 * helpers.
 */
#include "geometry/core/CenterLineFeat.h"

#include <cmath>

#include "geometry/core/CenterLineValues.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

double centerLineAngle(const PosVec& s, const PosVec& e, int32_t code)
{
    Vec3 v = e - s;
    // A zero vector has no direction to normalize, so it is answered before that step.
    if (v.isZero())
        return 0.0;
    v.normalize();
    switch (code) {
    case Projection::k3D:
    // Without a plane of its own, "3D" uses the XY angle; a line running straight along Z
    // therefore gives atan2(0, 0), which is 0.
    case Projection::kXY:
        return std::atan2(v.y(), v.x());
    case Projection::kYZ:
        return std::atan2(v.z(), v.y());
    case Projection::kZX:
        // In this plane Z is the horizontal axis and X the vertical one, so a line along +X gives
        // pi/2 and one along +Z gives 0.
        return std::atan2(v.x(), v.z());
    default:
        logLine("Bad projection in GetDisplayedAngle");
        return MathFeat::kNoValue;
    }
}

double centerLineLength(const PosVec& s, const PosVec& e, int32_t code)
{
    Vec3 d = e - s;
    // For a difference of (3, 4, 12) the length is 13 in "3D" but 5 in XY, where Z is left out.
    double dx = d.x(), dy = d.y(), dz = d.z();
    switch (code) {
    case Projection::k3D:
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    case Projection::kYZ:
        return std::sqrt(dy * dy + dz * dz);
    case Projection::kZX:
        return std::sqrt(dz * dz + dx * dx);
    case Projection::kXY:
        return std::sqrt(dx * dx + dy * dy);
    default:
        logLine("Bad projection in GetDisplayedL");
        return MathFeat::kNoValue;
    }
}

// Only the address of kind is kept, and copies share it, so the kind must outlive every feature
// built from it.
CenterLineFeat::CenterLineFeat(const CenterLineKind& kind, const PosVec& end) : m_endPos(end), mKind(&kind)
{
    MathFeat::setProjection(Projection::kXY);
    initClass();
}

CenterLineFeat::CenterLineFeat(const CenterLineFeat& other)
    : MathFeat(other), m_startPos(other.m_startPos), m_endPos(other.m_endPos), m_halfWidth(other.m_halfWidth),
      m_projectionVec(other.m_projectionVec), mKind(other.mKind)
{
    // Type and traits are set afresh after the base copy, so a copy starts with the used trait off
    // whatever the source had.
    initClass();
}

CenterLineFeat::~CenterLineFeat() = default;

void CenterLineFeat::initClass()
{
    setType(mKind->type);
    traits().setLinear(false);
    traits().setHasRadius(false);
    traits().setPositional(true);
    traits().setUsed(false);
}

bool CenterLineFeat::load(TokenFile& file)
{
    TokenScope scope(file, mKind->recordName);
    // Reading stops at the first value that fails; the members read before it keep their new
    // values, so a feature whose load failed is partly changed.
    return scope.entered() && file.readPosVec("m_startPos", m_startPos) && file.readPosVec("m_endPos", m_endPos) &&
           records::readDouble(file, mKind->halfWidthKey, m_halfWidth) && MathFeat::load(file);
}

bool CenterLineFeat::save(TokenFile& file) const
{
    TokenScope scope(file, mKind->recordName);
    return scope.entered() && file.writePosVec("m_startPos", m_startPos) && file.writePosVec("m_endPos", m_endPos) &&
           file.writeInt(mKind->halfWidthKey, m_halfWidth) && MathFeat::save(file);
}

bool CenterLineFeat::getCenter(PosVec& out) const
{
    out.midpoint(m_startPos, m_endPos);
    return true;
}

bool CenterLineFeat::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool CenterLineFeat::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

void CenterLineFeat::copyLine(const CenterLineFeat& other)
{
    MathFeat::operator=(other);
    // mKind is not taken over: the target keeps the record name and half width key it was built
    // with.
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
    m_halfWidth = other.m_halfWidth;
    m_projectionVec = other.m_projectionVec;
}

bool CenterLineFeat::getProjectionVec(UnitVec& out) const
{
    out = m_projectionVec;
    return true;
}

bool CenterLineFeat::lineToDisplayFrame(CenterLineFeat& target) const
{
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    // The source frame comes from this feature while the values in target are converted in place,
    // so target must be an unconverted copy. The half width is left as it is.
    convertPosition(*this, target.m_startPos, destination);
    convertPosition(*this, target.m_endPos, destination);
    convertDirection(*this, target.m_projectionVec, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

void CenterLineFeat::lineToFrame(CenterLineFeat& copy, const CountPtr<RefFrame>& frame) const
{
    convertPosition(*this, copy.m_startPos, frame);
    convertPosition(*this, copy.m_endPos, frame);
    // The normal is converted as a direction, not as a position, so that a shift of the origin
    // cannot alter it.
    convertDirection(*this, copy.m_projectionVec, frame);
    finishCloneInFrame(copy, frame);
}

bool CenterLineFeat::displayedMidpoint(PosVec& out) const
{
    // displayedPositions overwrites its arguments, so it gets copies and the stored points stay in
    // the measure frame.
    PosVec s = m_startPos, e = m_endPos;
    if (!displayedPositions(*this, s, e))
        return false;
    out.midpoint(s, e);
    return true;
}

double CenterLineFeat::displayed(int32_t axis) const
{
    PosVec m;
    return displayedMidpoint(m) ? m.getComponent(axis) : kNoValue;
}

double CenterLineFeat::GetDisplayedX() const { return displayed(0); }
double CenterLineFeat::GetDisplayedY() const { return displayed(1); }
double CenterLineFeat::GetDisplayedZ() const { return displayed(2); }

double CenterLineFeat::GetDisplayedR() const
{
    PosVec m;
    // The midpoint is split into polar values by the feature's own projection, so the same point
    // can give another radius after the projection changes.
    return displayedMidpoint(m) ? polarR(m, getProjectionCode()) : kNoValue;
}

double CenterLineFeat::GetDisplayedA() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarA(m, getProjectionCode()) : kNoAngle;
}

double CenterLineFeat::GetDisplayedH() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarH(m, getProjectionCode()) : kNoValue;
}

double CenterLineFeat::GetDisplayedAngle() const
{
    PosVec s = m_startPos, e = m_endPos;
    if (!displayedPositions(*this, s, e))
        return kNoValue;
    // The end points are already in the display frame here, so the angle refers to the axes the
    // user sees.
    return centerLineAngle(s, e, getProjectionCode());
}

double CenterLineFeat::GetDisplayedL() const
{
    PosVec s = m_startPos, e = m_endPos;
    if (!displayedPositions(*this, s, e))
        return kNoValue;
    return centerLineLength(s, e, getProjectionCode());
}

bool CenterLineFeat::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

void CenterLineFeat::getHorizontalValue(String& label, double& value) const { tripleValue(*this, 0, label, value); }
void CenterLineFeat::getVerticalValue(String& label, double& value) const { tripleValue(*this, 1, label, value); }
void CenterLineFeat::getDepthValue(String& label, double& value) const { tripleValue(*this, 2, label, value); }
