/*
 * Works with the vector between two stored points. Displayed values first convert both points to
 * the display frame and then subtract, so components and lengths refer to the axes the user sees.
 * The components may lose their sign through a setting, and the projection decides which
 * components count towards the length. Cloning converts the two points in a new object and leaves
 * this one alone.
 */
#include "geometry/core/MathDistance.h"

#include <cmath>

#include "containers/CountPtr.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "misc/SettingsValues.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathDistance::MathDistance() { initClass(); }

MathDistance::MathDistance(const MathDistance& other)
    : MathFeat(other), mStartPos(other.mStartPos), mEndPos(other.mEndPos)
{
    // Sets the type and flags again after the base copy, which would otherwise carry over the
    // source's used flag.
    initClass();
}

MathDistance::~MathDistance() = default;

void MathDistance::initClass()
{
    setType(4);
    traits().setLinear(false);
    traits().setHasRadius(false);
    traits().setPositional(false);
    traits().setUsed(false);
}

bool MathDistance::load(TokenFile& file)
{
    TokenScope scope(file, "MathDistance");
    return scope.entered() && file.readPosVec("m_startPos", mStartPos) && file.readPosVec("m_endPos", mEndPos) &&
           MathFeat::load(file);
}

bool MathDistance::save(TokenFile& file) const
{
    TokenScope scope(file, "MathDistance");
    return scope.entered() && file.writePosVec("m_startPos", mStartPos) && file.writePosVec("m_endPos", mEndPos) &&
           MathFeat::save(file);
}

// The centre is the midpoint of the stored ends, not converted to the display frame; getStart and
// getEnd likewise return stored positions.
bool MathDistance::getCenter(PosVec& out) const
{
    out.midpoint(mStartPos, mEndPos);
    return true;
}

bool MathDistance::getStart(PosVec& out) const
{
    out = mStartPos;
    return true;
}

bool MathDistance::getEnd(PosVec& out) const
{
    out = mEndPos;
    return true;
}

MathDistance& MathDistance::copyFrom(const MathDistance& other)
{
    MathFeat::operator=(other);
    mStartPos = other.mStartPos;
    mEndPos = other.mEndPos;
    return *this;
}

bool MathDistance::toDisplayFrame(MathDistance& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    // Both ends must go to the same destination before they are subtracted, because a difference
    // between points in two frames has no meaning.
    convertPosition(*this, target.mStartPos, destination);
    convertPosition(*this, target.mEndPos, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

// Shared by the component and length getters. On false, out is not written.
bool MathDistance::displayedVector(Vec3& out) const
{
    MathDistance target;
    if (!toDisplayFrame(target))
        return false;
    out = target.mEndPos - target.mStartPos;
    return true;
}

double MathDistance::displayed(int32_t axis) const
{
    Vec3 d;
    if (!displayedVector(d))
        return kNoValue;
    double value = d.getComponent(axis);
    // The sign is dropped after conversion, for display only. With start (1, 2, 3) and end (6, 5,
    // 4), X is 5; with the ends swapped it is -5, or 5 when the setting is on.
    return setupValues::distancesSinAbs() ? std::fabs(value) : value;
}

double MathDistance::GetDisplayedX() const { return displayed(0); }
double MathDistance::GetDisplayedY() const { return displayed(1); }
double MathDistance::GetDisplayedZ() const { return displayed(2); }

double MathDistance::GetDisplayedL() const
{
    Vec3 d;
    if (!displayedVector(d))
        return kNoValue;
    double x = d.x(), y = d.y(), z = d.z();
    // For a displayed vector (5, 3, 1) the results are about 5.92 in 3D, 3.16 in YZ, 5.10 in ZX
    // and 5.83 in XY. Other codes are logged and give kNoValue.
    switch (getProjectionCode()) {
    case Projection::k3D:
        return std::sqrt(x * x + y * y + z * z);
    case Projection::kYZ:
        return std::sqrt(y * y + z * z);
    case Projection::kZX:
        return std::sqrt(z * z + x * x);
    case Projection::kXY:
        return std::sqrt(x * x + y * y);
    default:
        logLine("Bad projection in GetDisplayedL");
        return kNoValue;
    }
}

double MathDistance::getDisplayedXYLength() const
{
    Vec3 d;
    // Failure gives 0 here rather than kNoValue, so a caller cannot tell it from a pair of points
    // with the same X and Y.
    if (!displayedVector(d))
        return 0.0;
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

void MathDistance::clone(CountPtr<MathFeat>& out) const { out = new MathDistance(*this); }

bool MathDistance::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathDistance* copy = new MathDistance(*this);
    out = copy;
    convertPosition(*this, copy->mStartPos, frame);
    convertPosition(*this, copy->mEndPos, frame);
    // Passes the frame to the copy last, after both ends have been converted.
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathDistance::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

void MathDistance::getHorizontalValue(String& label, double& value) const { tripleValue(*this, 0, label, value); }
void MathDistance::getVerticalValue(String& label, double& value) const { tripleValue(*this, 1, label, value); }
void MathDistance::getDepthValue(String& label, double& value) const { tripleValue(*this, 2, label, value); }
