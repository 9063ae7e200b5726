/*
 * Handles a cylinder as an axis segment plus a radius, leaving frame changes to helpers of the
 * base class. The displayed position is the midpoint of the converted segment, and the radius is
 * returned as stored. For the horizontal, vertical and depth values, the dominant direction of the
 * displayed axis decides which coordinate plays which role.
 */
#include "geometry/core/MathCylinder.h"

#include <cstdio>

#include "geometry/core/MathPoint.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathCylinder::MathCylinder() : AxisSegmentFeat(PosVec(1.0, 2.0, -1.0), PosVec(1.0, 2.0, 4.0)) { initClass(); }

MathCylinder::MathCylinder(const MathCylinder& other) : AxisSegmentFeat(other), m_radius(other.m_radius)
{
    // Resets type and flags after the base copy, so a copied or cloned cylinder starts as not
    // used.
    initClass();
}

MathCylinder::~MathCylinder() = default;

void MathCylinder::initClass()
{
    setType(3);
    traits().setLinear(true);
    traits().setHasRadius(true);
    traits().setPositional(false);
    traits().setUsed(false);
}

bool MathCylinder::load(TokenFile& file)
{
    TokenScope scope(file, "MathCylinder");
    // Evaluation stops at the first failure; fields read before it may already hold new values.
    return scope.entered() && file.readPosVec("m_startPos", m_startPos) && file.readPosVec("m_endPos", m_endPos) &&
           records::readDouble(file, "m_radius", m_radius) && MathFeat::load(file);
}

bool MathCylinder::save(TokenFile& file) const
{
    TokenScope scope(file, "MathCylinder");
    return scope.entered() && file.writePosVec("m_startPos", m_startPos) && file.writePosVec("m_endPos", m_endPos) &&
           file.writeInt("m_radius", m_radius) && MathFeat::save(file);
}

MathCylinder& MathCylinder::copyFrom(const MathCylinder& other)
{
    copySegment(other);
    m_radius = other.m_radius;
    return *this;
}

bool MathCylinder::toDisplayFrame(MathCylinder& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    // The radius was copied by copyFrom and needs no conversion, so the segment's result is the
    // final one.
    return segmentToDisplayFrame(target, destination);
}

double MathCylinder::displayed(int32_t axis) const
{
    PosVec m;
    // Without a displayed midpoint there is no position to give, hence kNoValue for whichever axis
    // was asked.
    return displayedMidpoint(m) ? m.getComponent(axis) : kNoValue;
}

double MathCylinder::GetDisplayedX() const { return displayed(0); }
double MathCylinder::GetDisplayedY() const { return displayed(1); }
double MathCylinder::GetDisplayedZ() const { return displayed(2); }

void MathCylinder::clone(CountPtr<MathFeat>& out) const { out = new MathCylinder(*this); }

bool MathCylinder::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathCylinder* copy = new MathCylinder(*this);
    out = copy;
    // Starts from a full copy, so the radius is already right and just the segment has to change
    // frame.
    segmentToFrame(*copy, frame);
    return true;
}

// The axis comes last, as the normal axis of the plane across it.
void MathCylinder::axisValue(int32_t role, String& label, double& value) const
{
    PosVec s = m_startPos, e = m_endPos;
    // If the positions cannot be converted, 2 is assumed, which gives the plain order X, Y, Z.
    int32_t a = displayedPositions(*this, s, e) ? (e - s).largestComponent() : 2;
    // Steps cyclically from the axis after the dominant one. For a cylinder along Y, a is 1: role
    // 0 gives (1+1+0)%3 = 2, Z; role 1 gives 0, X; role 2 gives 1, the Y axis itself.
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
    // The radius is doubled for the log: the default 2.0 prints as a diameter of 4.0.
    std::snprintf(text, sizeof text, "Diameter = %15.12lf", 2.0 * r);
    log << text << '\n';
    return log;
}
