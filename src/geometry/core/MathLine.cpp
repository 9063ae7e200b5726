/*
 * Works out the displayed values of a segment by converting a scratch copy and reading the results
 * off that copy. The stored ends stay in the measure frame; toDisplayFrame fills a second MathLine
 * through the shared conversion helpers, and the display getters read from there. X, Y, Z, R, A
 * and H come from the midpoint, while the angle and axis angle come from end minus start. Nothing
 * is cached, so each display call converts again and follows a change of the current frame. The
 * clone methods use the same helpers but hand back a new result.
 */
#include "geometry/core/MathLine.h"

#include <cmath>

#include "geometry/core/MathPoint.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathLine::MathLine() { initClass(); }

MathLine::MathLine(const MathLine& other)
    : MathFeat(other), mStartPos(other.mStartPos), mEndPos(other.mEndPos), mSurfaceVec(other.mSurfaceVec)
{
    // Runs after the base is copied, so a copy of a used line starts out unused.
    initClass();
}

MathLine::~MathLine() = default;

void MathLine::initClass()
{
    setType(5);
    traits().setLinear(true);
    traits().setHasRadius(false);
    traits().setPositional(false);
    traits().setUsed(false);
}

// Reads the fields in the order save writes them and stops at the first failure; the fields read
// before it keep their new values.
bool MathLine::load(TokenFile& file)
{
    TokenScope scope(file, "MathLine");
    return scope.entered() && file.readPosVec("m_startPos", mStartPos) && file.readPosVec("m_endPos", mEndPos) &&
           file.readUnitVec("m_surfaceVec", mSurfaceVec) && MathFeat::load(file);
}

bool MathLine::save(TokenFile& file) const
{
    TokenScope scope(file, "MathLine");
    return scope.entered() && file.writePosVec("m_startPos", mStartPos) && file.writePosVec("m_endPos", mEndPos) &&
           file.writeUnitVec("m_surfaceVec", mSurfaceVec) && MathFeat::save(file);
}

bool MathLine::getCenter(PosVec& out) const
{
    out.midpoint(mStartPos, mEndPos);
    return true;
}

bool MathLine::getStart(PosVec& out) const
{
    out = mStartPos;
    return true;
}

bool MathLine::getEnd(PosVec& out) const
{
    out = mEndPos;
    return true;
}

MathLine& MathLine::copyFrom(const MathLine& other)
{
    MathFeat::operator=(other);
    mStartPos = other.mStartPos;
    mEndPos = other.mEndPos;
    mSurfaceVec = other.mSurfaceVec;
    return *this;
}

// Converts from this line's measure frame into target. On false there is no destination, and
// target is left as an unconverted copy.
bool MathLine::toDisplayFrame(MathLine& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    convertPosition(*this, target.mStartPos, destination);
    convertPosition(*this, target.mEndPos, destination);
    convertDirection(*this, target.mSurfaceVec, destination);
    target.setMeasureFrame(destination);
    // A locked line keeps its reference frame; otherwise the copy is now expressed in the current
    // one.
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

bool MathLine::displayedMidpoint(PosVec& out) const
{
    MathLine target;
    if (!toDisplayFrame(target))
        return false;
    out.midpoint(target.mStartPos, target.mEndPos);
    return true;
}

// With no change of frame, ends (1, 2, -1) and (4, 2, -1) have the midpoint (2.5, 2, -1), so axis
// 0 gives 2.5.
double MathLine::displayed(int32_t axis) const
{
    PosVec m;
    return displayedMidpoint(m) ? m.getComponent(axis) : kNoValue;
}

double MathLine::GetDisplayedX() const { return displayed(0); }
double MathLine::GetDisplayedY() const { return displayed(1); }
double MathLine::GetDisplayedZ() const { return displayed(2); }

double MathLine::GetDisplayedR() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarR(m, getProjectionCode()) : kNoValue;
}

double MathLine::GetDisplayedA() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarA(m, getProjectionCode()) : kNoAngle;
}

double MathLine::GetDisplayedH() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarH(m, getProjectionCode()) : kNoValue;
}

static int32_t planeAcross(int32_t dominant)
{
    return dominant == 0 ? Projection::kYZ : dominant == 1 ? Projection::kZX : Projection::kXY;
}

// The angle lies in the projection plane, from its first axis towards its second. A 3D line uses
// the plane across its dominant axis, so the result tells which way the line leans off that axis.
double MathLine::GetDisplayedAngle() const
{
    MathLine target;
    if (!toDisplayFrame(target))
        return kNoValue;
    Vec3 d = target.mEndPos - target.mStartPos;
    if (d.isZero())
        return 0.0;
    d.normalize();
    int32_t p = getProjectionCode();
    if (p == Projection::k3D)
        p = planeAcross(d.largestComponent());
    double u[3] = {d.x(), d.y(), d.z()};
    // Rounding noise would otherwise decide the angle of a line along an axis. This also turns
    // -0.0 into 0.0, so direction (-1, -0.0, 0) in XY gives pi and not -pi.
    for (double& c : u)
        if (std::fabs(c) < 1e-12)
            c = 0.0;
    switch (p) {
    case Projection::kYZ:
        return std::atan2(u[2], u[1]);
    case Projection::kZX:
        return std::atan2(u[0], u[2]);
    case Projection::kXY:
        return std::atan2(u[1], u[0]);
    default:
        logLine("Bad projection in GetDisplayedAngle");
        return kNoValue;
    }
}

// The dominant component keeps its sign: direction (0.6, 0.8, 0) gives acos(0.8), about 0.64, and
// (-1, 0, 0) gives pi.
double MathLine::GetDisplayedAxisAngle() const
{
    MathLine target;
    if (!toDisplayFrame(target))
        return kNoAngle;
    Vec3 d = target.mEndPos - target.mStartPos;
    d.normalize();  // a zero-length line raises the vector Error
    return safeAcos(d.getComponent(d.largestComponent()));
}

// Judged on the stored ends in the measure frame, not the displayed ones. The ends must differ, or
// normalize raises.
bool MathLine::getAxisProjection(int32_t& code) const
{
    if (getProjectionCode() != Projection::k3D)
        return false;
    Vec3 d = mEndPos - mStartPos;
    d.normalize();
    code = planeAcross(d.largestComponent());
    return true;
}

void MathLine::clone(CountPtr<MathFeat>& out) const { out = new MathLine(*this); }

bool MathLine::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathLine* copy = new MathLine(*this);
    // The caller's pointer owns the copy before the conversions start.
    out = copy;
    convertPosition(*this, copy->mStartPos, frame);
    convertPosition(*this, copy->mEndPos, frame);
    convertDirection(*this, copy->mSurfaceVec, frame);
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathLine::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

void MathLine::axisValue(int32_t role, String& label, double& value) const
{
    int32_t code = getProjectionCode();
    int32_t axis;
    if (code != Projection::k3D) {
        axis = tripleAxis(code, role);
    } else {
        MathLine target;
        int32_t a = 2;
        if (toDisplayFrame(target))
            a = (target.mEndPos - target.mStartPos).largestComponent();
        // In 3D the dominant axis takes role 0 and the others follow cyclically: a line along Y
        // gives Y, Z, X. Without a display frame the count starts at Z and the value is kNoValue.
        axis = (a + role) % 3;
    }
    label = axisLetter(axis);
    value = displayed(axis);
}

void MathLine::getHorizontalValue(String& label, double& value) const { axisValue(0, label, value); }
void MathLine::getVerticalValue(String& label, double& value) const { axisValue(1, label, value); }
void MathLine::getDepthValue(String& label, double& value) const { axisValue(2, label, value); }
