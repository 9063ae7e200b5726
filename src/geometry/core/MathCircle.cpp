/*
 * Keeps a centre, plane normal and radius, and hands them out for storage, logging and display.
 * The display getters for coordinates share one path: toDisplayFrame fills a temporary circle with
 * converted values and the getter reads its number from there. The stored circle is not touched by
 * this, so repeated reads do not pile up conversions. The clone methods apply the same conversions
 * to a new object.
 */
#include "geometry/core/MathCircle.h"

#include <cstdio>

#include "geometry/core/MathPoint.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathCircle::MathCircle() { initClass(); }

// A copied circle keeps the flags of its source.
MathCircle::MathCircle(const MathCircle& other)
    : MathFeat(other), mCenterPos(other.mCenterPos), mProjectionVec(other.mProjectionVec), mRadius(other.mRadius)
{}

MathCircle::~MathCircle() = default;

// Runs after the base constructor and leaves alone the lock flag and UCS index set there.
void MathCircle::initClass()
{
    setType(1);
    traits().setLinear(false);
    traits().setHasRadius(true);
    traits().setPositional(true);
    traits().setUsed(false);
}

// The && chain stops at the first field that fails, so a false return can leave earlier fields
// already replaced. The base part comes last, as in save.
bool MathCircle::load(TokenFile& file)
{
    TokenScope scope(file, "MathCircle");
    return scope.entered() && file.readPosVec("m_centerPos", mCenterPos) &&
           file.readUnitVec("m_projectionVec", mProjectionVec) && records::readDouble(file, "m_radius", mRadius) &&
           MathFeat::load(file);
}

bool MathCircle::save(TokenFile& file) const
{
    TokenScope scope(file, "MathCircle");
    return scope.entered() && file.writePosVec("m_centerPos", mCenterPos) &&
           file.writeUnitVec("m_projectionVec", mProjectionVec) && file.writeInt("m_radius", mRadius) &&
           MathFeat::save(file);
}

bool MathCircle::getCenter(PosVec& out) const
{
    out = mCenterPos;
    return true;
}

MathCircle& MathCircle::copyFrom(const MathCircle& other)
{
    MathFeat::operator=(other);
    mCenterPos = other.mCenterPos;
    mProjectionVec = other.mProjectionVec;
    mRadius = other.mRadius;
    return *this;
}

// On false, target is an unconverted copy of this circle, so callers must check the result before
// reading it.
bool MathCircle::toDisplayFrame(MathCircle& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    convertPosition(*this, target.mCenterPos, destination);
    convertDirection(*this, target.mProjectionVec, destination);
    // The coordinates now belong to destination, so the measure frame has to follow, or a later
    // conversion of target would start from the wrong frame. The reference frame moves only when
    // displayDestination asks for it through setRef.
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

double MathCircle::displayed(int32_t axis) const
{
    MathCircle target;
    if (!toDisplayFrame(target))
        return kNoValue;
    return target.mCenterPos.getComponent(axis);
}

double MathCircle::GetDisplayedX() const { return displayed(0); }
double MathCircle::GetDisplayedY() const { return displayed(1); }
double MathCircle::GetDisplayedZ() const { return displayed(2); }

double MathCircle::GetDisplayedR() const
{
    MathCircle target;
    return toDisplayFrame(target) ? polarR(target.mCenterPos, getProjectionCode()) : kNoValue;
}

double MathCircle::GetDisplayedA() const
{
    MathCircle target;
    // A failed conversion gives kNoAngle here, while the length getters give kNoValue.
    return toDisplayFrame(target) ? polarA(target.mCenterPos, getProjectionCode()) : kNoAngle;
}

double MathCircle::GetDisplayedH() const
{
    MathCircle target;
    return toDisplayFrame(target) ? polarH(target.mCenterPos, getProjectionCode()) : kNoValue;
}

void MathCircle::clone(CountPtr<MathFeat>& out) const { out = new MathCircle(*this); }

bool MathCircle::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathCircle* copy = new MathCircle(*this);
    // out takes the new object before the conversions; copy stays as the typed pointer to the
    // circle's own fields.
    out = copy;
    convertPosition(*this, copy->mCenterPos, frame);
    convertDirection(*this, copy->mProjectionVec, frame);
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathCircle::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

void MathCircle::getHorizontalValue(String& label, double& value) const { tripleValue(*this, 0, label, value); }
void MathCircle::getVerticalValue(String& label, double& value) const { tripleValue(*this, 1, label, value); }
void MathCircle::getDepthValue(String& label, double& value) const { tripleValue(*this, 2, label, value); }

OtLog& operator<<(OtLog& log, const MathCircle& circle)
{
    char text[160];
    const PosVec& c = circle.getCenterPos();
    std::snprintf(text, sizeof text, "Center = %15.12lf  %15.12lf  %15.12lf", c.x(), c.y(), c.z());
    // Prints stored values, not displayed ones. snprintf cuts a line at 159 characters, so huge
    // coordinates cannot overrun the buffer.
    log << text << '\n';
    double r;
    circle.getRadius(r);
    std::snprintf(text, sizeof text, "Diameter = %15.12lf", 2.0 * r);
    log << text << '\n';
    return log;
}
