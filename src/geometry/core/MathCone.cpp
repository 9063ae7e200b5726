/*
 * Handles a cone as an axis segment, moved between frames by helpers of the base class, plus an
 * apex and a taper. The methods here must bring the apex to the same frame as the segment,
 * otherwise the two would no longer describe one cone. Displayed X, Y and Z are read from a
 * converted temporary, while the taper is used as stored.
 */
#include "geometry/core/MathCone.h"

#include <cstdio>

#include "geometry/core/MathPoint.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

// With the default apex at (1, 2, 3), this segment runs along Z from 2 to 5 units beyond the apex.
MathCone::MathCone() : AxisSegmentFeat(PosVec(1.0, 2.0, 5.0), PosVec(1.0, 2.0, 8.0)) { initClass(); }

MathCone::MathCone(const MathCone& other) : AxisSegmentFeat(other), m_apex(other.m_apex), m_taper(other.m_taper)
{
    // Runs after the base copy, so the copy has the cone's type and flags and starts as not used,
    // whatever the source held.
    initClass();
}

MathCone::~MathCone() = default;

void MathCone::initClass()
{
    setType(2);
    traits().setLinear(true);
    traits().setHasRadius(false);
    traits().setPositional(false);
    traits().setUsed(false);
}

// The segment ends are read here and the base call goes directly to MathFeat, so a change to the
// stored segment has to be made in this load and save pair.
bool MathCone::load(TokenFile& file)
{
    TokenScope scope(file, "MathCone");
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

MathCone& MathCone::copyFrom(const MathCone& other)
{
    copySegment(other);
    m_apex = other.m_apex;
    m_taper = other.m_taper;
    return *this;
}

bool MathCone::toDisplayFrame(MathCone& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    // This call also supplies the destination that the apex needs below. If it fails, the apex in
    // target is still in the stored frame and target must not be used.
    if (!segmentToDisplayFrame(target, destination))
        return false;
    convertPosition(*this, target.m_apex, destination);
    return true;
}

double MathCone::displayedApex(int32_t axis) const
{
    MathCone target;
    return toDisplayFrame(target) ? target.m_apex.getComponent(axis) : kNoValue;
}

double MathCone::GetDisplayedX() const { return displayedApex(0); }
double MathCone::GetDisplayedY() const { return displayedApex(1); }
double MathCone::GetDisplayedZ() const { return displayedApex(2); }

void MathCone::clone(CountPtr<MathFeat>& out) const { out = new MathCone(*this); }

// The taper is an angle of the shape itself and does not change with the frame.
bool MathCone::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathCone* copy = new MathCone(*this);
    out = copy;
    // Only the segment is handled by the helper; without the next step the apex would keep its old
    // coordinates beside a converted axis.
    segmentToFrame(*copy, frame);
    convertPosition(*this, copy->m_apex, frame);
    return true;
}

void MathCone::getHorizontalValue(String& label, double& value) const { tripleValue(*this, 0, label, value); }
void MathCone::getVerticalValue(String& label, double& value) const { tripleValue(*this, 1, label, value); }
void MathCone::getDepthValue(String& label, double& value) const { tripleValue(*this, 2, label, value); }

OtLog& operator<<(OtLog& log, const MathCone& cone)
{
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
    // The logged taper is the stored half angle in radians: the default prints about 0.5236, which
    // is 30 degrees.
    double t;
    cone.getTaper(t);
    std::snprintf(text, sizeof text, "Taper = %15.12lf", t);
    log << text << '\n';
    return log;
}
