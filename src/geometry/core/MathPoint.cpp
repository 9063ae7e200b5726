/*
 * Holds the conversion, projection and labelling helpers that line and plane results use too,
 * followed by the point result built on them. A display value starts with displayDestination
 * choosing the frame; convertPosition or convertDirection then carries the stored values there
 * from the measure frame. The polar helpers finally split a position according to the projection
 * code. Point getters do this on a scratch MathPoint filled by toDisplayFrame, so the stored
 * position is not changed.
 */
#include "geometry/core/MathPoint.h"

#include <cmath>

#include "containers/CountPtr.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "services/UnitState.h"
#include "storage/TokenFile.h"
#include "string/String.h"

// The tolerance is absolute, not scaled to the size of the operands.
bool nearlyEqual(double a, double b) { return std::fabs(a - b) < 1e-12; }

// Overshoot from rounding is clamped, so a value a hair below -1 gives pi. Anything further out is
// no cosine and gives 0: both 1.5 and -1.5 do.
double safeAcos(double x)
{
    if (std::fabs(x) > 1.0 && !nearlyEqual(std::fabs(x), 1.0))
        return 0.0;
    if (x > 1.0)
        x = 1.0;
    if (x < -1.0)
        x = -1.0;
    return std::acos(x);
}

// setRef tells the caller whether to move the reference frame as well. A locked feature uses its
// own display frame and leaves the reference alone; any other needs a current frame, and the
// answer is false without one.
bool displayDestination(const MathFeat& feature, CountPtr<RefFrame>& destination, bool& setRef)
{
    if (feature.traits().isLocked()) {
        destination = feature.getDisplayFrame();
        setRef = false;
        return true;
    }
    setRef = true;
    return findCurrentRefFrame(destination);
}

// The source frame is taken from feature, so position must still be in that feature's measure
// frame. Without a measure frame it stays unchanged.
void convertPosition(const MathFeat& feature, PosVec& position, const CountPtr<RefFrame>& destination)
{
    CountPtr<RefFrame> measure = feature.getMeasureFrame();
    if (measure.isValid())
        measure->convertPos(position, destination);
}

void convertDirection(const MathFeat& feature, UnitVec& direction, const CountPtr<RefFrame>& destination)
{
    CountPtr<RefFrame> measure = feature.getMeasureFrame();
    if (measure.isValid())
        measure->convertDir(direction, destination);
}

// Converts both positions in place; on false neither has been touched.
bool displayedPositions(const MathFeat& feature, PosVec& a, PosVec& b)
{
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(feature, destination, setRef))
        return false;
    convertPosition(feature, a, destination);
    convertPosition(feature, b, destination);
    return true;
}

// Splits a position into in-plane a and b and the height h, in cyclic axis order; 3D counts as XY.
// For (3, 4, 5), YZ gives a = 4, b = 5, h = 3 and ZX gives a = 5, b = 3, h = 4. An unknown code
// leaves the outputs unset, so callers must test the result first.
static bool planeOf(const PosVec& p, int32_t code, double& a, double& b, double& h)
{
    switch (code) {
    case Projection::k3D:
    case Projection::kXY:
        a = p.x();
        b = p.y();
        h = p.z();
        return true;
    case Projection::kYZ:
        a = p.y();
        b = p.z();
        h = p.x();
        return true;
    case Projection::kZX:
        a = p.z();
        b = p.x();
        h = p.y();
        return true;
    default:
        return false;
    }
}

// Distance within the projection plane: (3, 4, 5) gives 5 in XY and the root of 41, about 6.4, in
// YZ.
double polarR(const PosVec& p, int32_t code)
{
    double a, b, h;
    if (!planeOf(p, code, a, b, h)) {
        logLine("Bad projection in GetDisplayedR");
        return MathFeat::kNoValue;
    }
    return std::sqrt(a * a + b * b);
}

// Measured from the plane's first axis towards its second, between -pi and pi. In ZX the first
// axis is Z, so a position on X gives pi/2.
double polarA(const PosVec& p, int32_t code)
{
    double a, b, h;
    if (!planeOf(p, code, a, b, h)) {
        logLine("Bad projection in GetDisplayedA");
        return MathFeat::kNoAngle;
    }
    return std::atan2(b, a);
}

double polarH(const PosVec& p, int32_t code)
{
    double a, b, h;
    if (!planeOf(p, code, a, b, h)) {
        logLine("Bad projection in GetDisplayedH");
        return MathFeat::kNoValue;
    }
    return h;
}

// Follows the same cyclic order as planeOf: ZX gives axes 2, 0, 1 for roles 0, 1, 2. Unlike there,
// an unknown code is treated as XY.
int32_t tripleAxis(int32_t code, int32_t role)
{
    int32_t first = code == Projection::kYZ ? 1 : code == Projection::kZX ? 2 : 0;
    return (first + role) % 3;
}

const char* axisLetter(int32_t axis) { return axis == 0 ? "X" : axis == 1 ? "Y" : "Z"; }

// The value comes from the feature's virtual getters, so it is already in the display frame.
void tripleValue(const MathFeat& feature, int32_t role, String& label, double& value)
{
    int32_t axis = tripleAxis(feature.getProjectionCode(), role);
    label = axisLetter(axis);
    value = axis == 0 ? feature.GetDisplayedX() : axis == 1 ? feature.GetDisplayedY() : feature.GetDisplayedZ();
}

// Ignores the lock, since it asks for the current frame directly. Without one, out is left as it
// was.
bool cloneIntoCurrentFrame(const MathFeat& feature, CountPtr<MathFeat>& out)
{
    CountPtr<RefFrame> current;
    if (!findCurrentRefFrame(current))
        return false;
    return feature.cloneInFrame(out, current);
}

MathPoint::MathPoint() { initClass(); }

MathPoint::MathPoint(const MathPoint& other)
    : MathFeat(other), mPos(other.mPos), mGuidePos(other.mGuidePos), mHasGuidePos(other.mHasGuidePos)
{
    // Restores the point's own type and flags after the base copy, which also clears the used
    // mark.
    initClass();
}

MathPoint::~MathPoint() = default;

void MathPoint::initClass()
{
    setType(7);
    traits().setLinear(false);
    traits().setHasRadius(false);
    traits().setPositional(true);
    traits().setUsed(false);
}

// Leaves the guide position and its flag as they were in this object.
bool MathPoint::load(TokenFile& file)
{
    TokenScope scope(file, "MathPoint");
    return scope.entered() && file.readPosVec("pos", mPos) && MathFeat::load(file);
}

// The guide position is handed over by a running program and is never stored.
bool MathPoint::save(TokenFile& file) const
{
    TokenScope scope(file, "MathPoint");
    return scope.entered() && file.writePosVec("pos", mPos) && MathFeat::save(file);
}

bool MathPoint::getCenter(PosVec& out) const
{
    out = mPos;
    return true;
}

MathPoint& MathPoint::copyFrom(const MathPoint& other)
{
    MathFeat::operator=(other);
    mPos = other.mPos;
    mGuidePos = other.mGuidePos;
    mHasGuidePos = other.mHasGuidePos;
    return *this;
}

// On false, target holds the unconverted values. The position and the guide are converted together
// so that both end up in the same frame.
bool MathPoint::toDisplayFrame(MathPoint& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    convertPosition(*this, target.mPos, destination);
    // Converted even when no guide is set; mHasGuidePos decides whether the value means anything.
    convertPosition(*this, target.mGuidePos, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

double MathPoint::displayed(int32_t axis) const
{
    MathPoint target;
    if (!toDisplayFrame(target))
        return kNoValue;
    return target.mPos.getComponent(axis);
}

double MathPoint::GetDisplayedX() const { return displayed(0); }
double MathPoint::GetDisplayedY() const { return displayed(1); }
double MathPoint::GetDisplayedZ() const { return displayed(2); }

double MathPoint::GetDisplayedR() const
{
    MathPoint target;
    return toDisplayFrame(target) ? polarR(target.mPos, getProjectionCode()) : kNoValue;
}

double MathPoint::GetDisplayedA() const
{
    MathPoint target;
    return toDisplayFrame(target) ? polarA(target.mPos, getProjectionCode()) : kNoAngle;
}

double MathPoint::GetDisplayedH() const
{
    MathPoint target;
    return toDisplayFrame(target) ? polarH(target.mPos, getProjectionCode()) : kNoValue;
}

// Angle between the Z axis and the direction from the origin to the point: (0, 3, 4) has length 5
// and gives acos(0.8), about 0.64.
double MathPoint::GetDisplayedAxisAngle() const
{
    MathPoint target;
    if (!toDisplayFrame(target))
        return kNoAngle;
    double length = target.mPos.length();
    // So close to the origin the direction is undefined, and the check also avoids dividing by
    // zero.
    if (length <= 1e-6)
        return kNoAngle;
    return safeAcos(target.mPos.z() / length);
}

// Taken in the XY plane whatever the projection, whereas GetDisplayedA follows the projection
// code.
double MathPoint::GetDisplayedAzimuth() const
{
    MathPoint target;
    if (!toDisplayFrame(target))
        return kNoAngle;
    return std::atan2(target.mPos.y(), target.mPos.x());
}

void MathPoint::clone(CountPtr<MathFeat>& out) const { out = new MathPoint(*this); }

bool MathPoint::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathPoint* copy = new MathPoint(*this);
    out = copy;
    convertPosition(*this, copy->mPos, frame);
    convertPosition(*this, copy->mGuidePos, frame);
    // Comes last, after both positions have been converted out of the source's measure frame.
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathPoint::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

// On false, out is not written, so a caller must not use it.
bool MathPoint::getDisplayedGuidePos(PosVec& out) const
{
    // Only while no program is recorded, edited or run.
    if (!mHasGuidePos || !gUnitState.programIdle())
        return false;
    MathPoint target;
    if (!toDisplayFrame(target))
        return false;
    out = target.mGuidePos;
    return true;
}

// Axes follow the projection alone: YZ labels them Y, Z, X, and 3D gives X, Y, Z, as a point has
// no dominant direction to start from.
void MathPoint::getHorizontalValue(String& label, double& value) const { tripleValue(*this, 0, label, value); }
void MathPoint::getVerticalValue(String& label, double& value) const { tripleValue(*this, 1, label, value); }
void MathPoint::getDepthValue(String& label, double& value) const { tripleValue(*this, 2, label, value); }
