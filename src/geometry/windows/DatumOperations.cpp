#include "geometry/windows/DatumOperations.h"

#include "containers/CountPtr.h"
#include "devices/DeviceLinks.h"
#include "geometry/CoordinateConverter.h"
#include "geometry/Datum.h"
#include "geometry/NeighbourServices.h"
#include "geometry/RefFrame.h"
#include "geometry/windows/DatumSteps.h"
#include "geometry/windows/DatumUndo.h"
#include "misc/SystemConfig.h"
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "ui/MessageBoxWindow.h"

namespace {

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

// The probe position moved by the tip radius along the motion direction.
void compensatedProbePosition(const CountPtr<RefFrame>& frame, PosVec& out)
{
    gCoordinateConverter.getCursorPartPosition(out);
    CountPtr<ProbeTip> tip = ProbeHolderManager::getCurrentTip();
    if (!tip.isValid())
        return;
    UnitVec direction;
    gDatum->getMotionDirection(direction);
    frame->dirWorldToFrame(direction);
    const double radius = tip->getMajorRadius();
    out = PosVec(out.x() + direction.x() * radius, out.y() + direction.y() * radius, out.z() + direction.z() * radius);
}

// Clears the zero feature ids of the axes in the set; a preset also marks them zeroed.
void clearZeroIds(int32_t code, bool markZeroed)
{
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
    PosVec world = origin;
    current->frameToWorld(world);
    CountPtr<RefFrame> frame(new RefFrame(current));
    if (!frame->zeroAt(world, 6) || !gDatum->installFrame(frame))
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

}  // namespace

bool refuseWhileInserting()
{
    if (!gProgramManager.isRecordingFirstPass())
        return false;
    showMessageBox(deviceText("PrgOpNotAllowed"), 0, 1, 10, nullptr, true, 400, 170);
    return true;
}

void DatumOperations::zeroAxes(int32_t code)
{
    if (refuseWhileInserting() || !gDatum.isValid())
        return;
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
    if (gSystemConfig.isFull3D() && ProbeHolderManager::hasActiveTip())
        compensatedProbePosition(current, part);
    else
        gCoordinateConverter.getCursorPartPosition(part);
    PosVec world = part;
    current->frameToWorld(world);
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

void DatumOperations::showUcsMessage(const char* key)
{
    showMessageBox(deviceText(key), 4, 2, 10, nullptr, true, 400, 170);
}

void DatumOperations::recordSaveUcs(int32_t ucsId, int32_t beforeFeatureId)
{
    if (beforeFeatureId == 0)
        gProgramManager.addStep(new ProgramStepSaveUcs(ucsId));
    else
        gProgramManager.addStepBeforeFeature(new ProgramStepSaveUcs(ucsId), beforeFeatureId);
}

void DatumOperations::recordSelectUcs(int32_t ucsId) { gProgramManager.addStep(new ProgramStepSelectUcs(ucsId)); }

void installDatumOperations() { setDatumLinks(&gDatumOperations); }
void restoreDatumOperations() { setDatumLinks(nullptr); }
