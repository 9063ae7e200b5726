/*
 * Stores, copies and displays a sphere whose centre is held in its measure frame. The displayed
 * coordinates and polar values go through displayedCenter, which converts a temporary copy with
 * toDisplayFrame, so the stored centre never changes on reading. Cloning into a frame uses the
 * same conversion but writes to a new object. When the destination frame cannot be found, the
 * getters return kNoValue or kNoAngle.
 */
#include "geometry/core/MathSphere.h"

#include <cmath>
#include <cstdio>

#include "geometry/core/MathPoint.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathSphere::MathSphere() { initClass(); }

// A copied sphere keeps the flags of its source, the used flag included.
MathSphere::MathSphere(const MathSphere& other)
    : MathFeat(other), m_centerPos(other.m_centerPos), m_radius(other.m_radius)
{}

MathSphere::~MathSphere() = default;

void MathSphere::initClass()
{
    setType(9);
    traits().setLinear(false);
    traits().setHasRadius(true);
    traits().setPositional(true);
    traits().setUsed(false);
}

bool MathSphere::load(TokenFile& file)
{
    TokenScope scope(file, "MathSphere");
    // The sphere's own fields come before the base part, as in save, and the first failure ends
    // the chain. A false result can therefore leave a new centre beside the old radius.
    return scope.entered() && file.readPosVec("m_centerPos", m_centerPos) &&
           records::readDouble(file, "m_radius", m_radius) && MathFeat::load(file);
}

bool MathSphere::save(TokenFile& file) const
{
    TokenScope scope(file, "MathSphere");
    return scope.entered() && file.writePosVec("m_centerPos", m_centerPos) && file.writeInt("m_radius", m_radius) &&
           MathFeat::save(file);
}

bool MathSphere::getCenter(PosVec& out) const
{
    out = m_centerPos;
    return true;
}

MathSphere& MathSphere::copyFrom(const MathSphere& other)
{
    MathFeat::operator=(other);
    m_centerPos = other.m_centerPos;
    m_radius = other.m_radius;
    return *this;
}

bool MathSphere::toDisplayFrame(MathSphere& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    // The source frame is taken from this sphere and not from the target. The target's measure
    // frame is set afterwards so that it matches the converted coordinates; without that a later
    // conversion would start from the wrong frame.
    convertPosition(*this, target.m_centerPos, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

bool MathSphere::displayedCenter(PosVec& out) const
{
    MathSphere target;
    // The default values of the temporary do not matter, since toDisplayFrame first overwrites it
    // with a full copy.
    if (!toDisplayFrame(target))
        return false;
    out = target.m_centerPos;
    return true;
}

double MathSphere::displayed(int32_t axis) const
{
    PosVec c;
    return displayedCenter(c) ? c.getComponent(axis) : kNoValue;
}

double MathSphere::GetDisplayedX() const { return displayed(0); }
double MathSphere::GetDisplayedY() const { return displayed(1); }
double MathSphere::GetDisplayedZ() const { return displayed(2); }
double MathSphere::GetDisplayedH() const { return displayed(2); }

double MathSphere::GetDisplayedR() const
{
    PosVec c;
    // A displayed centre of (3, 4, 7) gives R = 5 here, A = atan2(4, 3), about 0.927 radians, and
    // H = 7, whatever the projection is.
    return displayedCenter(c) ? std::hypot(c.x(), c.y()) : kNoValue;
}

double MathSphere::GetDisplayedA() const
{
    PosVec c;
    return displayedCenter(c) ? std::atan2(c.y(), c.x()) : kNoAngle;
}

void MathSphere::clone(CountPtr<MathFeat>& out) const { out = new MathSphere(*this); }

bool MathSphere::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathSphere* copy = new MathSphere(*this);
    out = copy;
    convertPosition(*this, copy->m_centerPos, frame);
    copy->setMeasureFrame(frame);
    // Unlike toDisplayFrame, which asks displayDestination, a clone takes the given frame as its
    // reference frame in each case.
    copy->setRefFrame(frame);
    return true;
}

bool MathSphere::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

void MathSphere::getHorizontalValue(String& label, double& value) const { tripleValue(*this, 0, label, value); }
void MathSphere::getVerticalValue(String& label, double& value) const { tripleValue(*this, 1, label, value); }
void MathSphere::getDepthValue(String& label, double& value) const { tripleValue(*this, 2, label, value); }

OtLog& operator<<(OtLog& log, const MathSphere& sphere)
{
    char text[160];
    const PosVec& c = sphere.getCenterPos();
    std::snprintf(text, sizeof text, "Center = %15.12lf  %15.12lf  %15.12lf", c.x(), c.y(), c.z());
    log << text << '\n';
    double r;
    sphere.getRadius(r);
    // The member is a radius, so 2.5 is logged as 5.000000000000.
    std::snprintf(text, sizeof text, "Diameter = %15.12lf", 2.0 * r);
    log << text << '\n';
    return log;
}
