/*
 * Moves, levels and turns the part coordinate system, from a machine position or from a measured
 * feature. A frame operation changes a copy of the current frame in world coordinates and makes it
 * current through installNewFrame; the rotary axis only gets a new offset. While recording, a
 * program step is added, and an undo action follows success. The undo needs the old frame number
 * and feature ids, so they are read before anything changes, while the new frame number is read
 * after the installation. The frames, the ids and the program being recorded are shared globals,
 * which makes that order matter.
 */
#include "geometry/windows/DatumOperations.h"

#include <cmath>

#include "containers/CountPtr.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumClient.h"
#include "geometry/windows/DatumSteps.h"
#include "geometry/windows/DatumUndo.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "services/UnitState.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

// A change of the saved coordinate systems recorded as its steps outside a run; an automatic save
// only when the datum series has a feature for its step to go before.
void recordUcsChange(const Datum::UcsChange& change, bool automatic)
{
    // A running program carries out steps it already holds, so its changes are not recorded again.
    if (gUnitState.programRunning())
        return;
    // A negative slot means that part of the change did not happen. One change can carry both
    // parts, and the save step then goes in ahead of the selection. An automatic save with
    // saveBefore 0 records nothing.
    if (change.savedUcs >= 0 && !automatic)
        gProgramManager.addStep(new ProgramStepSaveUcs(change.savedUcs));
    else if (change.savedUcs >= 0 && change.saveBefore != 0)
        gProgramManager.addStepBeforeFeature(new ProgramStepSaveUcs(change.savedUcs), change.saveBefore);
    if (change.selectedUcs >= 0)
        gProgramManager.addStep(new ProgramStepSelectUcs(change.selectedUcs));
}

void showUcsRefusal(Datum::UcsRefusal refusal)
{
    // Any other value, including no refusal, leaves the key null and shows no box.
    const char* key = refusal == Datum::UcsRefusal::AlreadySaved   ? "SaveUcsError"
                      : refusal == Datum::UcsRefusal::NoSuchSystem ? "SelectUcsError"
                                                                   : nullptr;
    if (key != nullptr)
        showMessageBox(lookupText(key), 4, 2, 10, nullptr, true, 400, 170);
}

bool reportUcsChange(const Datum::UcsChange& change)
{
    // The false marks a save that was asked for, so its step is appended instead of being placed
    // before a feature.
    recordUcsChange(change, false);
    showUcsRefusal(change.refusal);
    return change.done;
}

DatumOperations gDatumOperations;

struct DatumIds {
    int32_t prim = 0, sec = 0, zero = 0, yZero = 0, zZero = 0;
};

DatumIds readIds()
{
    DatumIds ids;
    gDatum->getDatumFeatureIds(ids.prim, ids.sec, ids.zero, ids.yZero, ids.zZero);
    return ids;
}

// Clears the zero feature ids of the axes in the set; a preset also marks them zeroed.
void clearZeroIds(int32_t code, bool markZeroed)
{
    // The datum takes its five ids in one call, so they are read, changed and written back
    // together. Ids outside the set keep their values; 0 stands for no feature, since the new zero
    // comes from a position.
    DatumIds ids = readIds();
    int32_t* zeroIds[3] = {&ids.zero, &ids.yZero, &ids.zZero};
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!axisSetHasAxis(code, axis))
            continue;
        *zeroIds[axis] = 0;
        if (markZeroed)
            gDatum->setAxisZeroed(axis, true);
    }
    gDatum->setDatumFeatureIds(ids.prim, ids.sec, ids.zero, ids.yZero, ids.zZero);
}

// Moves a copy of the current frame's origin to the point (current-frame coordinates) and
// installs it; the installed frame, or an empty pointer.
CountPtr<RefFrame> installMovedFrame(const CountPtr<RefFrame>& current, const PosVec& origin)
{
    // A coordinate of 0 in origin leaves that axis where it was, which is how a zero of one axis
    // can go through zeroAt with the full set 6. The copy is what moves, so a refusal leaves the
    // current frame in place.
    PosVec world = origin;
    current->frameToWorld(world);
    CountPtr<RefFrame> frame(new RefFrame(current));
    if (!frame->zeroAt(world, 6) || !installNewFrame(frame))
        return CountPtr<RefFrame>();
    if (frame->hasXYOrigin()) {
        frame->setSaved(true);
        gProgramManager.noteRunValue(frame);
    }
    return frame;
}

void pushAndClose(UndoAction* action)
{
    pushUndo(action);
    endGroupUndo();
}

// The Q operations: the offset that makes Q read the value.
void setQ(int32_t code, double value, bool isPreset)
{
    UndoDroDatum* undo = UndoDroDatum::rotary();
    // partQ is the reading before the change and worldQ is that reading without its offset, the
    // raw angle. With raw 0.5 and value 0.2 the new offset is -0.3, and raw plus offset then reads
    // 0.2. Both are taken before setQOffset because the step records the old reading.
    const double partQ = gDatum->getRawQ() + gDatum->getQOffset();
    const double worldQ = partQ - gDatum->getQOffset();
    gDatum->setQOffset(value - worldQ);
    if (gProgramManager.isRecording()) {
        if (isPreset)
            gProgramManager.addStep(new ProgramStepDroPreset(code, value, partQ, worldQ));
        else
            gProgramManager.addStep(new ProgramStepDroZero(code, partQ, worldQ));
        undo->noteQStep();
    }
    pushAndClose(undo);
}

// Geometry of a result is in its measure frame; a result without one is taken as world.
void pointToWorld(const MathFeat& result, PosVec& point)
{
    CountPtr<RefFrame> frame = result.getMeasureFrame();
    if (frame.isValid())
        frame->frameToWorld(point);
}

void directionToWorld(const MathFeat& result, UnitVec& direction)
{
    CountPtr<RefFrame> frame = result.getMeasureFrame();
    if (frame.isValid())
        frame->dirFrameToWorld(direction);
}

// The result types that are read as an axis, through axisOf, from their start and end points.
bool hasAxis(int32_t type) { return type == 2 || type == 3 || type == 5; }

// The unit vector from start to end and their midpoint; false without both ends or when they
// coincide (a result read from a file may hold anything).
bool axisOf(const MathFeat& result, UnitVec& direction, PosVec& middle)
{
    PosVec start, end;
    if (!result.getStart(start) || !result.getEnd(end))
        return false;
    const Vec3 along = end - start;
    // The finite test is needed beside the length test: a NaN length compares false with 1e-8 and
    // would pass as a valid direction.
    if (!std::isfinite(along.length()) || along.length() < 1e-8)
        return false;
    direction = UnitVec(along);
    middle.midpoint(start, end);
    return true;
}

// The three zero ids and flags of an axis set (code 7 records none).
void recordZeroIds(int32_t id, int32_t code)
{
    // Axes outside the set keep the feature that zeroed them earlier, so X can rest on one feature
    // and Y on another.
    DatumIds ids = readIds();
    int32_t* zeroIds[3] = {&ids.zero, &ids.yZero, &ids.zZero};
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!axisSetHasAxis(code, axis))
            continue;
        *zeroIds[axis] = id;
        gDatum->setAxisZeroed(axis, true);
    }
    gDatum->setDatumFeatureIds(ids.prim, ids.sec, ids.zero, ids.yZero, ids.zZero);
}

// Axis-set code 7 chosen from the result; 7 stays for a result without projection.
bool chooseAxisSet(const MathFeat& result, int32_t& code)
{
    // A projected result fixes the two axes of its plane. Only a 3D result goes on to the choice
    // by shape below; other codes return with 7 unchanged, which zeroOnFeature takes as all three
    // coordinates.
    switch (result.getProjectionCode()) {
    case Projection::kZX:
        code = 5;
        return true;
    case Projection::kYZ:
        code = 4;
        return true;
    case Projection::kXY:
        code = 3;
        return true;
    case Projection::k3D:
        break;
    default:
        return true;
    }
    const int32_t type = result.getType();
    const MathPlane* plane = type == 6 ? dynamic_cast<const MathPlane*>(&result) : nullptr;
    if (plane != nullptr) {
        // A plane fixes position only along its normal: a normal of (0.1, 0.2, 0.97) gives 2, so Z
        // alone is zeroed.
        code = plane->getNormal().largestComponent();
        return true;
    }
    if (hasAxis(type)) {
        UnitVec direction;
        PosVec middle;
        if (!axisOf(result, direction, middle))
            return false;
        // An axis fixes position only across itself. One running mostly along Z gives set 3 (X/Y),
        // along X set 4 (Y/Z) and along Y set 5 (Z/X).
        const int32_t kAcross[3] = {4, 5, 3};
        code = kAcross[direction.largestComponent()];
        return true;
    }
    code = 6;
    return true;
}

// The ids of the frame change, taken before it: the undo puts them back.
struct FrameChange {
    int32_t oldId = 0;
    DatumIds ids;
    CountPtr<RefFrame> current;
    CountPtr<RefFrame> working;

    // False when the current frame is missing.
    bool begin()
    {
        // This must run before the first id or frame changes, or the undo would put back values
        // already altered. The operations change working only; current stays as it was for
        // conversions out of the frame still in use.
        oldId = gCurrentRefFrame;
        ids = readIds();
        if (!findCurrentRefFrame(current))
            return false;
        working = new RefFrame(current);
        return true;
    }
    // The id the installation gave, not oldId + 1: after a saved system was selected that is taken.
    void pushUndo()
    {
        pushAndClose(new UndoDatum(oldId, gCurrentRefFrame, ids.prim, ids.sec, ids.zero, ids.yZero, ids.zZero));
    }
};

void setPrimaryId(int32_t id)
{
    DatumIds ids = readIds();
    gDatum->setDatumFeatureIds(id, ids.sec, ids.zero, ids.yZero, ids.zZero);
}

void setSecondaryId(int32_t id)
{
    DatumIds ids = readIds();
    gDatum->setDatumFeatureIds(ids.prim, id, ids.zero, ids.yZero, ids.zZero);
}

}  // namespace

void featureReferencePoint(const CountPtr<MathFeat>& result, PosVec& out)
{
    // The cases below fill the point in the result's measure frame. A failed cast or a type
    // without a case keeps the default point, which still goes through the conversion at the end;
    // only a missing result returns before it.
    out = PosVec();
    if (!result.isValid())
        return;
    const MathFeat& feature = *result;
    switch (feature.getType()) {
    case featureType::kAngle:
        if (const MathAngle* angle = dynamic_cast<const MathAngle*>(&feature))
            out = angle->getCenterPos();
        break;
    case featureType::kCircle:
    case featureType::kPoint:
    case featureType::kSlot:
    case featureType::kSphere:
    case featureType::kArc:
    case featureType::kRectangle:
    case featureType::kImage:
        if (!feature.getCenter(out))
            out = PosVec();
        break;
    case featureType::kCone:
        if (const MathCone* cone = dynamic_cast<const MathCone*>(&feature))
            out = cone->getApex();
        break;
    case featureType::kCylinder:
    case featureType::kLine: {
        PosVec start, end;
        if (feature.getStart(start) && feature.getEnd(end))
            out.midpoint(start, end);
        break;
    }
    case 6:
        if (const MathPlane* plane = dynamic_cast<const MathPlane*>(&feature))
            out = plane->getCenterPos();
        break;
    default:
        break;
    }
    // The caller builds the new origin in current coordinates, so a point measured in an earlier
    // frame has to be converted first. If either frame is missing, the coordinates stay as they
    // are.
    CountPtr<RefFrame> current;
    CountPtr<RefFrame> measure = feature.getMeasureFrame();
    if (findCurrentRefFrame(current) && measure.isValid())
        measure->convertPos(out, current);
}

bool refuseWhileInserting()
{
    // The datum operations test this ahead of their other checks, so the box appears even when the
    // arguments would be refused too.
    if (!gProgramManager.isRecordingFirstPass())
        return false;
    showMessageBox(lookupText("PrgOpNotAllowed"), 0, 1, 10, nullptr, true, 400, 170);
    return true;
}

void DatumOperations::zeroAxes(int32_t code)
{
    if (refuseWhileInserting() || !gDatum.isValid())
        return;
    // Code 8 is the rotary axis, which has an offset and no frame. Codes 0 to 6 are axis sets; 7,
    // the automatic choice, needs a feature and is refused here.
    if (code == 8) {
        setQ(code, 0.0, false);
        return;
    }
    if (code < 0 || code > 6)
        return;
    const int32_t oldId = gCurrentRefFrame;
    const DatumIds ids = readIds();
    CountPtr<RefFrame> current;
    if (!findCurrentRefFrame(current))
        return;
    PosVec part;
    // The probed position is asked for only on a full 3D system. Elsewhere, or when no qualified
    // tip answers, the cursor gives the point.
    if (!gSystemConfig.isFull3D() || !datumClient().probedPartPosition(part))
        gCoordinateConverter.getCursorPartPosition(part);
    PosVec world = part;
    current->frameToWorld(world);
    // Axes outside the set get 0, the old origin. At part position (10, 20, 5) code 3 gives (10,
    // 20, 0): X and Y read zero there and Z reads as before.
    const PosVec origin(axisSetHasAxis(code, 0) ? part.x() : 0.0, axisSetHasAxis(code, 1) ? part.y() : 0.0,
                        axisSetHasAxis(code, 2) ? part.z() : 0.0);
    clearZeroIds(code, false);
    if (!installMovedFrame(current, origin).isValid())
        return;
    // The id the installation gave: after a saved system was selected it is not oldId + 1.
    UndoDroDatum* undo = new UndoDroDatum(oldId, gCurrentRefFrame, ids.prim, ids.sec, ids.zero, ids.yZero, ids.zZero);
    if (gProgramManager.isRecording()) {
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        // Zeroing X and then Y at the same world point becomes one step for both. noteMerged takes
        // the step's axis set before addAxis widens it, so the undo has the earlier set. The cast
        // relies on the type name compared just before it.
        if (last.isValid() && last->getTypeName() == String(datumStepNames::kDroZero) &&
            static_cast<ProgramStepDroZero&>(*last).hasWorldZero(world)) {
            ProgramStepDroZero& step = static_cast<ProgramStepDroZero&>(*last);
            undo->noteMerged(step.mWatz);
            step.addAxis(code);
        } else {
            gProgramManager.addStep(new ProgramStepDroZero(code, part, world));
        }
    }
    pushAndClose(undo);
}

void DatumOperations::preset(int32_t code, const double values[3])
{
    if (refuseWhileInserting() || !gDatum.isValid() || code < 0 || code > 6)
        return;
    const int32_t oldId = gCurrentRefFrame;
    const DatumIds ids = readIds();
    CountPtr<RefFrame> current;
    if (!findCurrentRefFrame(current))
        return;
    PosVec part;
    gCoordinateConverter.getCursorPartPosition(part);
    PosVec world = part;
    current->frameToWorld(world);
    // The origin goes where the present position will read the preset: at X 10 with a preset of 4
    // it moves to X 6, and 10 - 6 reads 4.
    const PosVec origin(axisSetHasAxis(code, 0) ? part.x() - values[0] : 0.0,
                        axisSetHasAxis(code, 1) ? part.y() - values[1] : 0.0,
                        axisSetHasAxis(code, 2) ? part.z() - values[2] : 0.0);
    clearZeroIds(code, true);
    if (!installMovedFrame(current, origin).isValid())
        return;
    if (gProgramManager.isRecording())
        gProgramManager.addStep(new ProgramStepDroPreset(code, values, part, world));
    pushAndClose(new UndoDatum(oldId, gCurrentRefFrame, ids.prim, ids.sec, ids.zero, ids.yZero, ids.zZero));
}

void DatumOperations::presetQ(int32_t code, const double* value)
{
    if (refuseWhileInserting() || !gDatum.isValid() || code != 8 || value == nullptr)
        return;
    setQ(code, *value, true);
}

bool DatumOperations::zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code)
{
    if (refuseWhileInserting() || !gDatum.isValid() || !result.isValid() || code < 0 || code > 7)
        return false;
    FrameChange change;
    if (!change.begin())
        return false;
    PosVec p;
    // The point arrives in current-frame coordinates, so an axis left out can be filled with 0 and
    // keep its zero. Only the finished origin is taken to world, as zeroAt expects.
    featureReferencePoint(result, p);
    if (code == 7 && !chooseAxisSet(*result, code))
        return false;
    // A 7 that remains after chooseAxisSet means the result gave no projection to go by, so the
    // whole point is used.
    const bool all = code == 7;
    PosVec origin(all || axisSetHasAxis(code, 0) ? p.x() : 0.0, all || axisSetHasAxis(code, 1) ? p.y() : 0.0,
                  all || axisSetHasAxis(code, 2) ? p.z() : 0.0);
    change.current->frameToWorld(origin);
    if (!change.working->zeroAt(origin, 6))
        return false;
    recordZeroIds(id, code);
    datumClient().featureDefinedFrame(id);
    if (!installNewFrame(change.working))
        return false;
    if (gProgramManager.isRecording())
        gProgramManager.addStep(new ProgramStepZero(id, code));
    change.pushUndo();
    if (change.working->hasXYOrigin()) {
        change.working->setSaved(true);
        gProgramManager.noteRunValue(change.working);
    }
    return true;
}

// Makes the feature's direction the primary axis of the frame. Here code is a signed axis and not
// an axis set: 0 to 2 are X, Y and Z, 3 to 5 their negatives, and 6 lets the direction choose.
bool DatumOperations::primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code)
{
    logLine("primaryOnFeat starting");
    if (refuseWhileInserting() || !gDatum.isValid() || !result.isValid() || code < 0 || code > 6)
        return false;
    FrameChange change;
    if (!change.begin())
        return false;
    // A feature with neither an axis nor a plane keeps this default and levels to +Z.
    UnitVec direction(0.0, 0.0, 1.0);
    PosVec point;
    const int32_t type = result->getType();
    if (hasAxis(type)) {
        if (!axisOf(*result, direction, point))
            return false;
        direction = direction.flippedToPositive();
    } else if (const MathPlane* plane = type == 6 ? dynamic_cast<const MathPlane*>(&*result) : nullptr) {
        direction = plane->getNormal().flippedToPositive();
        point = plane->getCenterPos();
    }
    if (code == 6) {
        // The axis nearest the direction wins: (0.1, 0, 0.99) gives 2, while (0, 0, -1) would give
        // 5. The components compared are those of the measure frame, before the direction is
        // turned to world.
        const int32_t largest = direction.largestComponent();
        code = direction.getComponent(largest) < 0.0 ? 3 + largest : largest;
    }
    UnitVec world = direction;
    directionToWorld(*result, world);
    if (!change.working->alignPrimary(world, code))
        return false;
    setPrimaryId(id);
    // Outside full 3D a level also sets the origin, at the feature's point. The ids are read again
    // because setPrimaryId has just changed them, and an older copy would write the previous
    // primary back.
    if (!gSystemConfig.isFull3D()) {
        pointToWorld(*result, point);
        const DatumIds ids = readIds();
        gDatum->setDatumFeatureIds(ids.prim, ids.sec, id, id, id);
        gDatum->setAxisZeroed(2, true);
        if (!change.working->zeroAt(point, 6))
            return false;
    }
    datumClient().featureDefinedFrame(id);
    if (!installNewFrame(change.working))
        return false;
    datumClient().frameChanged();
    if (gProgramManager.isRecording())
        gProgramManager.addStep(new ProgramStepLevel(id));
    change.pushUndo();
    logLine("primaryOnFeat ending");
    return true;
}

// Turns the frame by a line. With rotated set, the line's direction and code go to the frame's
// rotate; otherwise the line becomes the secondary axis. Code is a signed axis as in
// primaryOnFeat, and its automatic choice 6 is refused in the rotated form.
bool DatumOperations::skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largestAxis)
{
    if (refuseWhileInserting() || !gDatum.isValid() || !line.isValid() || code < 0 || code > 6)
        return false;
    const int32_t projection = line->getProjectionCode();
    if (projection < Projection::kYZ || projection > Projection::kNone)
        return false;
    FrameChange change;
    if (!change.begin())
        return false;
    // Levelled already: only a line in the plane across the primary axis can turn the frame.
    if (!rotated && change.ids.prim != 0 && projection != change.working->getPrime() + 1)
        return false;
    if (rotated && code == 6)
        return false;
    UnitVec v;
    PosVec middle;
    if (!axisOf(*line, v, middle))
        return false;
    if (rotated) {
        directionToWorld(*line, v);
        if (!change.working->rotate(v, code))
            return false;
        setSecondaryId(id);
    } else {
        constexpr double kQuarter = 1.5707963267948966;
        v = v.flippedToPositive();
        int32_t axis = code;
        bool flag = true;
        // The line goes onto the first axis of its plane: Y in YZ, Z in ZX, X in XY. A line mostly
        // along the second axis is turned back a quarter first, so in XY (0, 1, 0) becomes (1, 0,
        // 0) and is aligned with X. A false flag remembers that the line ran along Y.
        if (axis == 6) {
            // An axis from 0 to 2 given by the caller beats the measured one. The value settled
            // here is stored in the step, so replaying a line near 45 degrees takes the same
            // branch even if it now leans the other way.
            if (largestAxis < 0 || largestAxis > 2)
                largestAxis = v.largestComponent();
            if (largestAxis == 0) {
                axis = 0;
                if (projection == Projection::kZX) {
                    v.rotate(Projection::kZX, -kQuarter);
                    axis = 2;
                }
            } else if (largestAxis == 1) {
                axis = 1;
                flag = false;
                if (projection == Projection::kXY) {
                    v.rotate(Projection::kXY, -kQuarter);
                    axis = 0;
                }
            } else {
                axis = 2;
                if (projection == Projection::kYZ) {
                    v.rotate(Projection::kYZ, -kQuarter);
                    axis = 1;
                }
            }
        } else if (axis >= 3) {
            // Aligning the reversed direction with the positive axis does the work of the negative
            // codes: 4 puts -v on Y.
            v = -v;
            axis -= 3;
        }
        // Only a copy goes to world; v stays in the measure frame for the foot computed below.
        UnitVec world = v;
        directionToWorld(*line, world);
        if (!change.working->alignSecondary(world, axis))
            return false;
        setSecondaryId(id);
        if (!gSystemConfig.isFull3D()) {
            // Outside full 3D a skew also moves the origin onto the line. Dropping the component
            // across the projection plane keeps the foot within that plane.
            middle.clearNormalComponent(projection);
            // The XY branch above turned v off the line; this turns it back, so that the
            // projection below runs along the line itself.
            if (!flag && axis == 0)
                v.rotate(Projection::kXY, kQuarter);
            // The foot of the perpendicular from the origin onto the line.
            Vec3 along(v);
            // For a line along X at Y 5 with its middle at (8, 5, 0), the dot product is 8 and the
            // foot is (0, 5, 0).
            along *= middle.dot(v);
            PosVec foot = middle - along;
            pointToWorld(*line, foot);
            DatumIds ids = readIds();
            int32_t* zeroIds[3] = {&ids.zero, &ids.yZero, &ids.zZero};
            // A line along one axis of the plane fixes the zero of the other: in XY a line along X
            // sets the id for Y (1), one along Y the id for X (0). With -1 no id is stored, but
            // the origin still moves to the foot.
            int32_t zeroAxis = -1;
            if (projection == Projection::kYZ)
                zeroAxis = axis == 1 ? 2 : (axis == 2 ? 1 : -1);
            else if (projection == Projection::kZX)
                zeroAxis = axis == 2 ? 0 : (axis == 0 ? 2 : -1);
            else if (projection == Projection::kXY)
                zeroAxis = flag ? 1 : 0;
            if (zeroAxis >= 0) {
                *zeroIds[zeroAxis] = id;
                gDatum->setDatumFeatureIds(ids.prim, ids.sec, ids.zero, ids.yZero, ids.zZero);
                gDatum->setAxisZeroed(zeroAxis, true);
            }
            if (!change.working->zeroAt(foot, 6))
                return false;
        }
    }
    datumClient().featureDefinedFrame(id);
    // Recorded before the installation, as a replay would meet it.
    if (gProgramManager.isRecording())
        gProgramManager.addStep(new ProgramStepSkew(id, rotated, projection, largestAxis));
    if (!installNewFrame(change.working))
        return false;
    datumClient().frameChanged();
    change.pushUndo();
    return true;
}

bool installNewFrame(const CountPtr<RefFrame>& frame)
{
    Datum::UcsChange autoSave;
    const bool installed = gDatum->installFrame(frame, &autoSave);
    // This comes before the test of installed, so a save made by an installation that then fails
    // still gets its step.
    recordUcsChange(autoSave, true);
    if (!installed)
        return false;
    datumClient().frameInstalled();
    return true;
}

// Without a datum this and the selection answer false and show no box.
bool saveCoordinateSystem() { return gDatum.isValid() && reportUcsChange(gDatum->saveUcs()); }

bool selectCoordinateSystem(int32_t slot) { return gDatum.isValid() && reportUcsChange(gDatum->selectUcs(slot)); }

void installDatumOperations() { setCoordinateSystem(&gDatumOperations); }
void restoreDatumOperations() { setCoordinateSystem(nullptr); }
