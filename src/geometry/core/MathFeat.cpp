/*
 * Provides the state and fallback behaviour shared by the measured results: frames, projection,
 * flags and parent data. A new feature takes the current frame as its reference, previous and
 * measure frame; later the measure frame says where the coordinates are valid, while the reference
 * frame takes part in choosing the display frame. When a feature changes frame, its projection
 * plane is kept only if the plane's normal survives the change. Getters that a derived class does
 * not override end in the placeholder results here.
 */
#include "geometry/core/MathFeat.h"

#include "containers/CountPtr.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "misc/SettingsValues.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "services/UnitState.h"

MathFeat::MathFeat()
{
    CountPtr<RefFrame> current;
    // Without a current frame the constructor stops, so the frames, lock flag, projection and UCS
    // index keep their initial values.
    if (!findCurrentRefFrame(current))
        return;
    mRefFrame = current;
    mPreviousFrame = current;
    mMeasureFrame = current;
    int32_t ucs = gDatum.isValid() ? gDatum->getCurrentUcs() : 0;
    // In full 3D the lock depends on whether a non-zero UCS is active; otherwise a global setting
    // decides. A missing datum counts as UCS 0.
    mTraits.setLocked(gSystemConfig.isFull3D() ? ucs != 0 : setupValues::isLockFeatures());
    mProjection = Projection::kXY;
    mTraits.setUcsIndex(ucs);
}

MathFeat::MathFeat(const MathFeat& other) { MathFeat::copyBase(other); }

// Members release in reverse order: parent names, points, then the three frames.
MathFeat::~MathFeat() = default;

MathFeat& MathFeat::operator=(const MathFeat& other)
{
    copyBase(other);
    return *this;
}

void MathFeat::copyBase(const MathFeat& other)
{
    if (&other == this)
        return;
    mProjection = other.mProjection;
    mForm = other.mForm;
    mSigma = other.mSigma;
    mType = other.mType;
    mRefFrame = other.mRefFrame;
    mPreviousFrame = other.mPreviousFrame;
    mMeasureFrame = other.mMeasureFrame;
    mTraits = other.mTraits;
    mPoints = other.mPoints;
    mParentNames = other.mParentNames;
}

void MathFeat::setRefFrame(const CountPtr<RefFrame>& frame)
{
    // The previous frame is replaced only by a valid one, so setting the first reference frame
    // does not wipe it.
    if (mRefFrame.isValid())
        mPreviousFrame = mRefFrame;
    mRefFrame = frame;
}

CountPtr<RefFrame> MathFeat::getDisplayFrame() const
{
    // In full 3D each feature's own lock counts; otherwise the setting is read at the time of the
    // call and the stored lock is ignored. Unbound features follow the current frame, with the
    // reference frame as fallback.
    bool bound = gSystemConfig.isFull3D() ? mTraits.isLocked() : setupValues::isLockFeatures();
    if (bound || gUnitState.programEditing())
        return mRefFrame;
    CountPtr<RefFrame> current;
    if (findCurrentRefFrame(current))
        return current;
    return mRefFrame;
}

namespace {

bool noPoint(PosVec& out)
{
    // The output is overwritten even though the call fails, so callers must test the result. A
    // circle, for example, ends up here for getStart.
    out.set(999.0, 999.0, 999.0);
    return false;
}

}  // namespace

bool MathFeat::getCenter(PosVec& out) const { return noPoint(out); }
bool MathFeat::getStart(PosVec& out) const { return noPoint(out); }
bool MathFeat::getEnd(PosVec& out) const { return noPoint(out); }

double MathFeat::GetDisplayedX() const
{
    // Reached when a class does not override the getter; the call is logged and the caller still
    // receives a value.
    logLine("illegal call to GetDisplayed? in Mathfeat");
    return kNoValue;
}

double MathFeat::GetDisplayedA() const
{
    logLine("illegal call to GetDisplayed? in Mathfeat");
    return kNoValue;
}

void MathFeat::clone(CountPtr<MathFeat>& out) const { out = new MathFeat(*this); }

bool MathFeat::cloneInCurrentFrame(CountPtr<MathFeat>& out) const
{
    // out does receive a copy, but false says that it was not converted.
    clone(out);
    return false;
}

bool MathFeat::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    (void)frame;
    clone(out);
    return false;
}

void MathFeat::finishCloneInFrame(MathFeat& copy, const CountPtr<RefFrame>& frame) const
{
    // Has to come before setMeasureFrame: the check compares the new frame with the copy's old
    // measure frame. In the other order both would be equal and the projection would never be
    // changed.
    copy.adjustProjectionToFrame(frame);
    copy.setMeasureFrame(frame);
    copy.setRefFrame(frame);
}

int32_t MathFeat::getPointCount() const { return mPoints.isValid() ? mPoints->count() : 0; }

bool MathFeat::moveToFrame(const CountPtr<RefFrame>& frame, bool force)
{
    if (!force && mTraits.isLocked())
        return false;
    mPreviousFrame = mRefFrame;
    mRefFrame = frame;
    // The stored coordinates and the measure frame stay as they are; a move changes the reference
    // frame and perhaps the projection. A locked feature moves only when force is set.
    adjustProjectionToFrame(frame);
    return true;
}

void MathFeat::adjustProjectionToFrame(const CountPtr<RefFrame>& frame)
{
    int32_t code = mProjection;
    if (code == Projection::k3D || code == Projection::kNone)
        return;
    CountPtr<RefFrame> measure = getMeasureFrame();
    if (!measure.isValid() || !frame.isValid() || frame->equals(*measure))
        return;
    if (code < Projection::kYZ || code > Projection::kXY)
        return;
    // The frame axis normal to the plane (X, Y or Z) and the vector that holds it for this prime:
    // 0 primary, 1 secondary, 2 tertiary.
    int32_t normalAxis = code == Projection::kYZ ? 0 : code == Projection::kZX ? 1 : 2;
    // Adding 3 keeps the remainder from going negative. For YZ, normal axis 0, with prime 2 this
    // gives (0-2+3)%3 = 1, the secondary; without it, -2 would fall through to the tertiary
    // comparison.
    int32_t role = (normalAxis - measure->getPrime() + 3) % 3;
    bool same = role == 0   ? frame->samePrimary(*measure)
                : role == 1 ? frame->sameSecondary(*measure)
                            : frame->sameTertiary(*measure);
    // The old plane is not a coordinate plane with the same normal in the new frame, so the
    // feature falls back to 3D.
    if (!same)
        setProjection(Projection::k3D);
}

void MathFeat::convertPointToCurrentFrame(ProbedPt& point) const
{
    CountPtr<RefFrame> current;
    if (findCurrentRefFrame(current))
        convertPointToFrame(point, current);
}

void MathFeat::convertPointToFrame(ProbedPt& point, const CountPtr<RefFrame>& target) const
{
    // Without a measure frame there is nothing to convert from, and the point stays unchanged.
    if (!mMeasureFrame.isValid())
        return;
    PosVec position = point.getPosition();
    UnitVec direction = point.getDirection();
    mMeasureFrame->convertPos(position, target);
    mMeasureFrame->convertDir(direction, target);
    point.setPosition(position);
    point.setDirection(direction);
}

namespace {

const char* axisLabel(int32_t code, int32_t which)
{
    // Each row is a cyclic order ending in the plane's normal: ZX gives Z, X and then Y. Codes
    // other than YZ and ZX, 3D included, use the first row.
    static const char* const kLabels[3][3] = {{"X", "Y", "Z"}, {"Y", "Z", "X"}, {"Z", "X", "Y"}};
    int32_t row = code == Projection::kYZ ? 1 : code == Projection::kZX ? 2 : 0;
    return kLabels[row][which];
}

}  // namespace

void MathFeat::getFirstAxisLabel(String& out) const { out = axisLabel(mProjection, 0); }
void MathFeat::getSecondAxisLabel(String& out) const { out = axisLabel(mProjection, 1); }
void MathFeat::getNormalAxisLabel(String& out) const { out = axisLabel(mProjection, 2); }

const char* MathFeat::materialText(int32_t material)
{
    switch (material) {
    case kMaterialInside:
        return "Inside";
    case kMaterialOutside:
        return "Outside";
    default:
        return "Unknown";
    }
}

// Writes the base state as stored, with no frame conversion.
void MathFeat::dump(OtLog& log) const
{
    log << "  Projection = " << Projection::textOf(mProjection) << '\n';
    log << "  Form = " << mForm << '\n';
    log << "  Material = " << materialText(mTraits.getMaterial()) << '\n';
}
