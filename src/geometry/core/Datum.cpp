/*
 * Turns raw encoder counts into axis values and back, and keeps track of which coordinate frame is
 * current and which frames are saved. Counts and directions are pushed in by setters, and each
 * read computes its value from them and the two offsets, so a changed offset shows at the next
 * read. A new frame enters through installFrame, which gives it an id, moves features of the datum
 * series onto it, points slot 0 at it and may then run the automatic save. The current frame is
 * the global gCurrentRefFrame, shared with gRefFrames, while the slots hold only frame ids.
 * Feature tags and locks live in the features' traits and are changed here along with the slots.
 */
#include "geometry/core/Datum.h"

#include <algorithm>
#include <cmath>

#include "containers/CountPtr.h"
#include "geometry/core/DatumFeatureList.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "misc/SettingsValues.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "services/UnitState.h"

CountPtr<Datum> gDatum;

// The four appends give mAxisCounts its elements, so that setAxisCount and getAxisCounts have an
// entry for each axis. Zero offsets start from the stored settings, reference offsets from 0.
Datum::Datum()
{
    for (int32_t i = 0; i < kAxisCount; ++i) {
        mAxisCounts.append(0.0);
        mZeroOffset[i] = setupValues::zeroOffsetCounts(i);
    }
    resetUcs();
}

void Datum::setStatusValues(const int32_t status[kAxisCount])
{
    for (int32_t axis = 0; axis < kAxisCount; ++axis)
        mStatusValues[axis] = status[axis];
}

void Datum::setAxisCount(int32_t axis, double count)
{
    if (isAxis(axis))
        mAxisCounts.setAt(static_cast<uint32_t>(axis), count);
}

void Datum::setAxisDirections(int32_t x, int32_t y, int32_t z, int32_t q)
{
    mAxisDirections[0] = x;
    mAxisDirections[1] = y;
    mAxisDirections[2] = z;
    mAxisDirections[3] = q;
}

// An axis out of range or without an entry reads as 0 counts, which the caller cannot tell from a
// real 0.
double Datum::getAxisCounts(int32_t axis) const
{
    double count = 0.0;
    if (!isAxis(axis) || !mAxisCounts.get(static_cast<uint32_t>(axis), count))
        return 0.0;
    return count;
}

int32_t Datum::getAxisDirection(int32_t axis) const { return isAxis(axis) ? mAxisDirections[axis] : 0; }

// Example: 1500 counts with reference offset 200, zero offset 300 and resolution 0.01 give 1000 *
// 0.01 = 10.0, or -10.0 on a reversed axis. The axis is not range-checked here, so callers must
// pass 0 to 3.
double Datum::axisValue(int32_t axis, double counts) const
{
    double value = (counts - mRefOffset[axis] - mZeroOffset[axis]) * setupValues::encoderResolution(axis);
    return setupValues::isAxisReversed(axis) ? -value : value;
}

void Datum::getAxisPosition(PosVec& out) const
{
    out.set(axisValue(0, getAxisCounts(0)), axisValue(1, getAxisCounts(1)), axisValue(2, getAxisCounts(2)));
}

// Leaves out mQOffset, which getQ adds on top.
double Datum::getRawQ() const { return axisValue(3, getAxisCounts(3)); }

void Datum::countsToPosition(PosVec& out, double x, double y, double z) const
{
    out.set(axisValue(0, x), axisValue(1, y), axisValue(2, z));
}

// Inverse of countsToPosition: the sign is undone first, then the resolution, then both offsets
// are added back. With the offsets 200 and 300 and resolution 0.01, a position of 10.0 gives 1000
// + 200 + 300 = 1500 counts.
bool Datum::positionToCounts(const PosVec& position, double& x, double& y, double& z) const
{
    x = position.x();
    y = position.y();
    z = position.z();
    if (!gSetupSettings.isValid()) {
        logLine("gScreenPtr is not valid");
        return false;
    }
    double* out[3] = {&x, &y, &z};
    // All three resolutions are checked before any axis is converted, so a failure never leaves a
    // mix of counts and positions in the outputs.
    for (int32_t i = 0; i < 3; ++i) {
        if (setupValues::encoderResolution(i) == 0.0) {
            gOtLog << "Axis " << static_cast<int>(i) << " resolution = 0" << '\n';
            x = position.x();
            y = position.y();
            z = position.z();
            return false;
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        double value = position.getComponent(i);
        if (setupValues::isAxisReversed(i))
            value = -value;
        *out[i] = value / setupValues::encoderResolution(i) + mRefOffset[i] + mZeroOffset[i];
    }
    return true;
}

// Expects the raw angle, without mQOffset. Example: angle 10 at resolution 0.5 with offsets 100
// and 50 gives 170 counts, or 130 when Q is reversed. A resolution of 0 hands the angle back
// unchanged.
double Datum::qToCounts(double angle) const
{
    double resolution = setupValues::encoderResolution(3);
    if (resolution == 0.0)
        return angle;
    double value = setupValues::isAxisReversed(3) ? -angle : angle;
    return mRefOffset[3] + mZeroOffset[3] + value / resolution;
}

// Only the reversal signs are applied, not the resolutions, so the inputs must already be in
// proportion to each other. With Y reversed, (0, -1, 0) becomes (0, 1, 0). No movement at all
// yields +Z, since a zero vector has no direction.
void Datum::toAxisDirection(UnitVec& out, double dx, double dy, double dz) const
{
    if (std::fabs(dx) < 1e-12 && std::fabs(dy) < 1e-12 && std::fabs(dz) < 1e-12) {
        out.set(0.0, 0.0, 1.0);
        return;
    }
    double d[3] = {dx, dy, dz};
    for (int32_t i = 0; i < 3; ++i)
        if (setupValues::isAxisReversed(i))
            d[i] = -d[i];
    // Tiny but not negligible components cannot be normalised; keep the default then.
    try {
        out.set(d[0], d[1], d[2]);
    } catch (const Error&) {
        out.set(0.0, 0.0, 1.0);
    }
}

void Datum::getMotionDirection(UnitVec& out) const
{
    toAxisDirection(out, mAxisDirections[0], mAxisDirections[1], mAxisDirections[2]);
}

// The zero offset is left alone, so the displayed value shifts by the change in the reference
// offset. Nothing in this class clears the referenced flag again.
void Datum::setReferenceOffset(int32_t axis, double counts)
{
    if (!isAxis(axis))
        return;
    mRefOffset[axis] = counts;
    mReferenced[axis] = true;
}

bool Datum::isAxisReferenced(int32_t axis) const { return isAxis(axis) && mReferenced[axis]; }

void Datum::zeroAxisCounts(int32_t axis)
{
    double count = 0.0;
    if (!isAxis(axis) || !mAxisCounts.get(static_cast<uint32_t>(axis), count))
        return;
    // The count is truncated, so the axis may read a fraction of a count afterwards: 1234.7 counts
    // with reference offset 200 give a zero offset of 1034 and leave 0.7 counts.
    mZeroOffset[axis] = std::trunc(count) - mRefOffset[axis];
    setupValues::storeZeroOffsetCounts(axis, static_cast<int32_t>(mZeroOffset[axis]));
}

// Takes the offset as an axis value and replaces the old one; the current count and the reference
// offset play no part. Example: 5.0 at resolution 0.002 becomes 2500 counts, or -2500 on a
// reversed axis. getZeroOffset undoes the same steps.
void Datum::setZeroOffset(int32_t axis, double value)
{
    if (!isAxis(axis))
        return;
    double resolution = setupValues::encoderResolution(axis);
    // A zero resolution has no count for the value; the offset stays.
    if (resolution == 0.0)
        return;
    if (setupValues::isAxisReversed(axis))
        value = -value;
    mZeroOffset[axis] = value / resolution;
    // The setting holds whole counts, while mZeroOffset keeps the fraction until the offset is
    // next loaded.
    setupValues::storeZeroOffsetCounts(axis, static_cast<int32_t>(mZeroOffset[axis]));
}

// Changes the offset in memory only; unlike setZeroOffset and zeroAxisCounts it does not write the
// setting.
void Datum::setZeroOffsetCounts(int32_t axis, int32_t counts)
{
    if (isAxis(axis))
        mZeroOffset[axis] = counts;
}

double Datum::getZeroOffset(int32_t axis) const
{
    if (!isAxis(axis))
        return 0.0;
    double value = mZeroOffset[axis] * setupValues::encoderResolution(axis);
    return setupValues::isAxisReversed(axis) ? -value : value;
}

// Not a plain read: an id whose feature is gone is set to 0 in the member itself, which also
// changes what isAxisAligned answers afterwards.
void Datum::getDatumFeatureIds(int32_t& prim, int32_t& sec, int32_t& zero, int32_t& yZero, int32_t& zZero)
{
    int32_t* ids[5] = {&mPrimId, &mSecId, &mZeroId, &mYZeroId, &mZZeroId};
    for (int32_t* id : ids) {
        if (*id != 0 && !datumFeatureList().hasFeature(*id))
            *id = 0;
    }
    prim = mPrimId;
    sec = mSecId;
    zero = mZeroId;
    yZero = mYZeroId;
    zZero = mZZeroId;
}

void Datum::setDatumFeatureIds(int32_t prim, int32_t sec, int32_t zero, int32_t yZero, int32_t zZero)
{
    mPrimId = prim;
    mSecId = sec;
    mZeroId = zero;
    mYZeroId = yZero;
    mZZeroId = zZero;
}

// Z is required only when the system has its Z axis enabled; otherwise X and Y are enough.
bool Datum::allAxesZeroed() const
{
    return mAxisZeroed[0] && mAxisZeroed[1] && (mAxisZeroed[2] || !gSystemConfig.isZAxisEnabled());
}

// Sets the flags only; counts and zero offsets stay as they are.
void Datum::setAxesZeroed(bool zeroed)
{
    for (bool& flag : mAxisZeroed)
        flag = zeroed;
}

void Datum::setAxisZeroed(int32_t axis, bool zeroed)
{
    if (axis >= 0 && axis < 3)
        mAxisZeroed[axis] = zeroed;
}

bool Datum::isAxisZeroed(int32_t axis) const { return axis >= 0 && axis < 3 && mAxisZeroed[axis]; }

bool Datum::isAxisAligned(int32_t axis) const
{
    CountPtr<RefFrame> current;
    if (!findCurrentRefFrame(current))
        return false;
    // Any axis other than the frame's prime one is judged by the secondary feature's id.
    bool byFeature = axis == current->getPrime() ? mPrimId != 0 : mSecId != 0;
    return byFeature || current->isAxisTilted(axis);
}

bool Datum::installFrame(const CountPtr<RefFrame>& frame, UcsChange* autoSave)
{
    if (!frame.isValid())
        return false;
    // After a saved coordinate system was selected the current id + 1 may already be taken, and
    // the map would keep finding the older frame under it: take the next id after the largest.
    long largest = largestRefFrameId(gRefFrames);
    // Example: with largest id 7 and current id 3 the new frame gets 8, where current + 1 would
    // give 4.
    long id = (largest > gCurrentRefFrame ? largest : static_cast<long>(gCurrentRefFrame)) + 1;
    // Inserted before anything else changes, so a failed insert leaves the old frame current and
    // the slots untouched.
    if (!gRefFrames.insert(id, frame))
        return false;
    frame->setId(static_cast<int32_t>(id));
    // Must precede restartTemporaryUcs and autoSaveUcs, which both copy gCurrentRefFrame into a
    // slot.
    gCurrentRefFrame = static_cast<int32_t>(id);
    updateDatumSeries(frame);
    restartTemporaryUcs();
    if (!gSystemConfig.isFull3D() || !setupValues::isAutoSaveRF() || gUnitState.programRunning())
        return true;
    const UcsChange change = autoSaveUcs();
    if (autoSave != nullptr)
        *autoSave = change;
    // A false here comes from the save alone: the new frame is already installed and stays
    // current.
    return change.done;
}

// Steps to the frame whose id is exactly one higher; a gap in the ids ends the advance. Slots and
// features are not touched.
bool Datum::advanceFrame()
{
    CountPtr<RefFrame> next;
    if (!gRefFrames.find(static_cast<long>(gCurrentRefFrame) + 1, next) || !next.isValid())
        return false;
    ++gCurrentRefFrame;
    return true;
}

// Walks from the newest feature to the oldest and stops at the first one that may not or cannot
// move. When locked, only the run of series features at the end of the list is moved, so older
// measurements keep their frame.
void Datum::updateDatumSeries(const CountPtr<RefFrame>& frame)
{
    bool locked = gSystemConfig.isFull3D() ? setupValues::isAutoSaveRF() : setupValues::isLockFeatures();
    DatumFeatureList& features = datumFeatureList();
    for (int32_t index = features.featureCount() - 1; index >= 0; --index) {
        gOtLog << "Feature Index on update call: " << static_cast<int>(index) << '\n';
        int32_t id = 0;
        CountPtr<MathFeat> result;
        if (!features.featureAt(index, id, result))
            continue;
        if (locked) {
            gOtLog << "Locked system: " << static_cast<int>(index) << '\n';
            if (!features.isInDatumSeries(id)) {
                gOtLog << "no update as feature is not part of series: exit update:  " << static_cast<int>(index)
                       << '\n';
                return;
            }
            gOtLog << "Is part of curreent datum series: " << static_cast<int>(index) << '\n';
            if (!features.setReferenceFrame(index, frame, true)) {
                gOtLog << "problem in updating feature with lock override: " << static_cast<int>(index) << '\n';
                logLine("exit update");
                return;
            }
            gOtLog << "Feature updated: " << static_cast<int>(index) << '\n';
        } else {
            gOtLog << "Unlocked by default system: update: " << static_cast<int>(index) << '\n';
            if (!features.setReferenceFrame(index, frame, false)) {
                gOtLog << "Didn't update feature: exit update on feature" << static_cast<int>(index) << '\n';
                return;
            }
            gOtLog << "Updated feature in locked system: " << static_cast<int>(index) << '\n';
        }
    }
}

namespace {

// The id and result of the feature at the index; false for an index that holds no feature.
bool featureAt(int32_t index, int32_t& id, CountPtr<MathFeat>& result)
{
    return datumFeatureList().featureAt(index, id, result);
}

int32_t featureCount() { return datumFeatureList().featureCount(); }

bool isInDatumSeries(int32_t id) { return datumFeatureList().isInDatumSeries(id); }

// Index 0 means the temporary system and unlocks the feature; any other index locks it. The result
// must be valid.
void tieToUcs(const CountPtr<MathFeat>& result, int32_t ucs)
{
    result->traits().setUcsIndex(ucs);
    result->traits().setLocked(ucs != 0);
}

}  // namespace

Datum::UcsChange Datum::saveUcs()
{
    UcsChange change;
    // mUcsCount includes slot 0, so it starts at 1, the first save fills slot 1, and the sixth
    // save is refused.
    if (mUcsCount >= kUcsSlots) {
        logLine("error... no more ref frames");
        change.refusal = UcsRefusal::TableFull;
        return change;
    }
    // A current slot other than 0 means this system already has a saved slot.
    if (mCurrentUcs != 0) {
        logLine("no duplicate ref frame...");
        change.refusal = UcsRefusal::AlreadySaved;
        return change;
    }
    mUcsFrames[mUcsCount] = gCurrentRefFrame;
    mCurrentUcs = mUcsCount;
    ++mUcsCount;
    // Must follow the increment, because the tagging uses mUcsCount - 1 as the slot just filled.
    tagFeaturesWithUcs();
    change.done = true;
    change.savedUcs = mCurrentUcs;
    return change;
}

void Datum::tagFeaturesWithUcs()
{
    for (int32_t index = featureCount() - 1; index >= 0; --index) {
        int32_t featureId = 0;
        CountPtr<MathFeat> result;
        if (!featureAt(index, featureId, result))
            continue;
        if (!result.isValid())
            return;
        // An older feature outside the series that already belongs to a saved system ends the
        // walk, so it and everything before it keep their tags. Series features are retagged
        // whatever tag they had.
        if (!isInDatumSeries(featureId) && result->traits().getUcsIndex() != 0)
            return;
        tieToUcs(result, mUcsCount - 1);
    }
}

Datum::UcsChange Datum::selectUcs(int32_t index)
{
    UcsChange change;
    // The refusal stays None here, so the caller has to look at done.
    if (index < 0)
        return change;
    const int32_t remembered = gCurrentRefFrame;
    // Saving first keeps the temporary system reachable after the switch; if the table is full,
    // the selection is refused too. The save also raises mUcsCount: with only slot 0 in use,
    // selectUcs(1) fills slot 1 and then selects it.
    if (mCurrentUcs == 0) {
        change = saveUcs();
        if (!change.done) {
            gCurrentRefFrame = remembered;
            return change;
        }
    }
    // A slot not in use holds 0, the machine frame, which is no saved system to select.
    CountPtr<RefFrame> frame;
    if (index < mUcsCount && gRefFrames.find(mUcsFrames[index], frame)) {
        gCurrentRefFrame = mUcsFrames[index];
        mCurrentUcs = index;
        change.done = true;
        change.selectedUcs = index;
        return change;
    }
    // A save made above is not undone, so savedUcs can name a slot although done is false.
    gCurrentRefFrame = remembered;
    change.done = false;
    change.refusal = UcsRefusal::NoSuchSystem;
    return change;
}

// Saved slots and mUcsCount stay as they are. The newest feature, if it belongs to the datum
// series, is untagged and unlocked to go with the temporary system.
void Datum::restartTemporaryUcs()
{
    mUcsFrames[0] = gCurrentRefFrame;
    mCurrentUcs = 0;
    int32_t lastId = 0;
    CountPtr<MathFeat> result;
    const int32_t count = featureCount();
    if (count > 0 && featureAt(count - 1, lastId, result) && isInDatumSeries(lastId) && result.isValid())
        tieToUcs(result, 0);
}

Datum::UcsChange Datum::autoSaveUcs()
{
    UcsChange change;
    int32_t seriesId = 0;
    bool saveNeeded = false;
    // Looks for a feature outside the series that has no saved system yet. seriesId ends as the
    // oldest series feature passed on the way: with ids 6, 7, 8, 9, where 8 and 9 are the series
    // and 7 is untagged, it is 8.
    for (int32_t index = featureCount() - 1; index >= 0 && !saveNeeded; --index) {
        int32_t featureId = 0;
        CountPtr<MathFeat> result;
        if (!featureAt(index, featureId, result))
            continue;
        if (isInDatumSeries(featureId)) {
            seriesId = featureId;
            continue;
        }
        if (!result.isValid())
            return change;
        if (result->traits().getUcsIndex() == 0) {
            logLine("features to convert, so new ref frame");
            saveNeeded = true;
        }
    }
    if (!saveNeeded) {
        // Nothing needs saving, so only the unbroken run of series features at the end of the list
        // is returned to the temporary system.
        for (int32_t index = featureCount() - 1; index >= 0; --index) {
            int32_t featureId = 0;
            CountPtr<MathFeat> result;
            if (!featureAt(index, featureId, result))
                continue;
            if (!isInDatumSeries(featureId))
                break;
            if (!result.isValid())
                return change;
            tieToUcs(result, 0);
        }
        change.done = true;
        return change;
    }
    if (mUcsCount >= kUcsSlots) {
        logLine("error... no more ref frames");
        change.refusal = UcsRefusal::TableFull;
        return change;
    }
    mUcsFrames[mUcsCount] = gCurrentRefFrame;
    mCurrentUcs = mUcsCount;
    ++mUcsCount;
    // Series features are skipped and keep their tags. The walk ends at the first other feature
    // already tied to a saved system.
    for (int32_t index = featureCount() - 1; index >= 0; --index) {
        int32_t featureId = 0;
        CountPtr<MathFeat> result;
        if (!featureAt(index, featureId, result) || isInDatumSeries(featureId))
            continue;
        if (!result.isValid())
            return change;
        if (result->traits().getUcsIndex() != 0)
            break;
        tieToUcs(result, mCurrentUcs);
    }
    change.done = true;
    change.savedUcs = mCurrentUcs;
    change.saveBefore = seriesId;
    return change;
}

// Forgets the saved slots but leaves the features' tags and locks unchanged.
void Datum::resetUcs()
{
    for (int32_t& slot : mUcsFrames)
        slot = 0;
    mUcsFrames[0] = gCurrentRefFrame;
    mCurrentUcs = 0;
    mUcsCount = 1;
}

// Copies the ids as they stand, without the clearing that getDatumFeatureIds does.
Datum::PartState Datum::getPartState() const
{
    PartState state;
    state.qOffset = mQOffset;
    const int32_t ids[5] = {mPrimId, mSecId, mZeroId, mYZeroId, mZZeroId};
    std::copy(ids, ids + 5, state.featureIds);
    std::copy(mUcsFrames, mUcsFrames + kUcsSlots, state.ucsFrames);
    state.currentUcs = mCurrentUcs;
    state.ucsCount = mUcsCount;
    return state;
}

// Leaves gCurrentRefFrame, axis counts and zero offsets alone, so the frames the slots name must
// be put back separately.
void Datum::setPartState(const PartState& state)
{
    mQOffset = state.qOffset;
    const int32_t* ids = state.featureIds;
    setDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
    std::copy(state.ucsFrames, state.ucsFrames + kUcsSlots, mUcsFrames);
    mCurrentUcs = state.currentUcs;
    mUcsCount = state.ucsCount;
}

int32_t Datum::getUcsFrameId(int32_t slot) const { return slot >= 0 && slot < kUcsSlots ? mUcsFrames[slot] : 0; }
