/*
 * Turns the ENTER, FINISH, CANCEL, QUIT and PRINT keys into steps of a measurement, with
 * measureKeyPress as the dispatcher. What a key does depends mainly on gMeasuring, then on whether
 * parents are being selected for a construction or points are taken, and outside a measurement on
 * the state of the program manager. A changed parent mark or a point taken back goes with its
 * count, a call to the listener and an undo action, so that display and Undo follow. Deletion asks
 * canDeleteFeatures before it touches the list.
 */
#include "measure/MainKeys.h"
#include "devices/BusNames.h"
#include "programs/core/BusNames.h"

#include "containers/Array.h"
#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/ProbedPointList.h"
#include "measure/ConstructionSelect.h"
#include "measure/Finish.h"
#include "measure/GuidePositions.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/MeasurementListener.h"
#include "measure/MeasurementProgramClient.h"
#include "measure/PointEntry.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "services/UnitState.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/MultiEdge.h"

#include <new>

// Set by each quitMeasurement call, even when nothing is being measured.
bool gAbortRequest = false;

namespace {

constexpr int32_t kMagicType = 15;
constexpr int32_t kFeatureView = 2;

void raiseKeyEvent(EventName name, int32_t flag)
{
    ParamList arguments;
    arguments.setLong(0, flag);
    EVT_SetEventName(name, arguments);
}

void showDro() { EVT_SetEventName(evt::kShowDroEvent, ParamList()); }

int32_t ask(const char* key, int32_t buttons, int32_t kind)
{
    return showMessageBox(currentText(key), buttons, kind, 10, nullptr, true, 400, 170);
}

// Searches the collected ids, not the marks on the features, so it also holds for the last feature
// when that is deleted unmarked.
bool isMarkedForDeletion(const Array<long>& ids, long id)
{
    long held = 0;
    for (uint32_t i = 0; ids.get(i, held); ++i)
        if (held == id)
            return true;
    return false;
}

// The ids to delete: the marked features in list order, else the last feature.
void idsToDelete(Array<long>& ids)
{
    if (getMarkedFeatureCount() > 0) {
        for (int32_t i = 0; gFeatureList.isValid() && i < gFeatureList->getCount(); ++i) {
            CountPtr<Feature> feature;
            if (gFeatureList->getAt(i, feature) && feature.isValid() && feature->isMarked())
                ids.append(feature->getId());
        }
    } else if (gLastFeature.isValid()) {
        ids.append(gLastFeature->getId());
    }
}

// Needs gLastFeature and gFeatureList valid, which enterKey checks before the call.
void selectParent()
{
    // A second ENTER on the same feature must not raise gParentCount again, as one mark stands for
    // one parent.
    if (gLastFeature->isMarked())
        return;
    gLastFeature->setMarked(true);
    CountPtr<Feature> moved;
    // The cursor goes up one row so that the next ENTER marks the next feature. If it cannot move,
    // gLastFeature stays on the marked one and the check above stops further presses.
    if (gFeatureList->moveCur(FeatureList::kRowUp, moved))
        gLastFeature = moved;
    // Only the first parent switches the measurement to parent selection; later ones find it
    // already on.
    if (!gMeasurement.constructionSelect()) {
        gMeasurement.startParentSelection();
        measurementListener().promptChanged();
    }
    ++gParentCount;
    measurementListener().parentMarksChanged();
    measurementListener().pointCountChanged();
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
    pushUndo(new (std::nothrow) UndoSelectForConstruction(true));
}

bool enterKey()
{
    if (!gMeasuring && !gProgramManager.isEditing() && gSystemConfig.isFull3D() && gProbeSettings.getHardProbe() &&
        gSetupSettings.isValid() && gSetupSettings->isAllowMagicOnTp())
        beginMeasurement(kMagicType, false);
    // Tested anew rather than as an else, so the press that started a measurement just above can
    // also enter its first point.
    if (gMeasuring) {
        if (gFeatureList.isValid() && gFeatureList->getDisp() && gLastFeature.isValid()) {
            selectParent();
        } else if (gMeasuredFeature.isValid()) {
            // The lower of the two limits counts. With a maximum of 5, ENTER at 4 points takes the
            // fifth, and at 5 it only shows the message.
            if (gPointsEntered < gMeasuredFeature->getMaxPoints() && gPointsEntered < kMaxMeasurePoints) {
                gOtLog << "handleKeyPress: enterPoint" << '\n';
                probedPointEntry(true);
            } else {
                showNoMorePoints();
            }
        }
        // Independent of the branches above: a running program that waits for an edge hears of
        // ENTER whether or not a point was entered.
        if (gProgramManager.isRunning() && measurementProgramClient().waitsForEdge() && gSystemConfig.isOeEnabled())
            measurementProgramClient().edgeFound();
    }
    return true;
}

bool cancelMeasuring()
{
    // Each CANCEL takes back one parent. At zero parents the key is still used up and the
    // selection stays on; leaving it takes QUIT.
    if (gMeasurement.constructionSelect()) {
        if (gParentCount > 0 && gFeatureList.isValid()) {
            CountPtr<Feature> unmarked;
            gFeatureList->unmarkFirstMarked(unmarked);
            --gParentCount;
            measurementListener().parentMarksChanged();
            measurementListener().pointCountChanged();
            pushUndo(new (std::nothrow) UndoCancelForConstruction(unmarked, false));
        }
        return true;
    }
    // undoTargetStep gets the first chance; when it answers true, no point is removed here. The
    // removed point is handed to the undo action.
    if (gPointsEntered > 0 && !undoTargetStep()) {
        ProbedPt last;
        --gPointsEntered;
        if (gMeasurement.points().isValid())
            gMeasurement.points()->takeLastPoint(last);
        measurementListener().pointCountChanged();
        pushUndo(new (std::nothrow) UndoCancelProbedPoint(last));
    }
    return true;
}

void deleteFeatures()
{
    // All or nothing: one feature that is still needed as a parent keeps the whole set from being
    // deleted.
    if (!canDeleteFeatures()) {
        ask("CannotDelFeatures", 0, 1);
        return;
    }
    int32_t row = 0;
    // One group: a single Undo brings every deleted feature back.
    beginGroupUndo();
    if (getMarkedFeatureCount() > 0) {
        showTimedMessage(currentText("DeletingFeatures"), 0, 0.5);
        // The ids are gathered before the first deletion, because positions in the list shift as
        // features go.
        Array<long> ids;
        idsToDelete(ids);
        bool first = true;
        long id = 0;
        for (uint32_t i = 0; ids.get(i, id); ++i) {
            CountPtr<Feature> feature;
            if (!gFeatureList->findById(static_cast<int32_t>(id), feature))
                continue;
            // The row above the first deleted feature becomes current. The ids are in list order,
            // so later deletions lie below that row and do not shift it: first index 4 gives row
            // 3, and index 0 gives -1, raised to 0 further down.
            if (first)
                row = gFeatureList->indexOfId(static_cast<int32_t>(id)) - 1;
            first = false;
            gFeatureList->deleteFeature(static_cast<int32_t>(id));
        }
    } else {
        String text = currentText("DeletingFeature");
        text += gLastFeature->getName();
        showTimedMessage(text, 0, 0.5);
        row = gFeatureList->indexOfId(gLastFeature->getId()) - 1;
        gFeatureList->deleteFeature(gLastFeature->getId());
    }
    endGroupUndo();
    if (row < 0)
        row = 0;
    gFeatureList->clearCur();
    CountPtr<Feature> current;
    if (gFeatureList->setCur(row, current))
        gLastFeature = current;
    else
        showDro();
}

// Outside a measurement the answer is false even when features were deleted.
bool cancelKey()
{
    if (gMeasuring)
        return cancelMeasuring();
    if (gLastFeature.isValid() && gFeatureList.isValid())
        deleteFeatures();
    return false;
}

bool quitKey()
{
    if (gGuidePositions.isActive()) {
        if (ask("AbortGuidePositions", 1, 0) != MessageBoxWindow::kAnswerYes)
            return true;
        // clear() and not stop(), since stop() would quit the measurement itself and the call
        // below would then run a second time with nothing measured.
        gGuidePositions.clear();
    }
    quitMeasurement();
    return true;
}

}  // namespace

// Also called by GuidePositions::stop, which turns its guidance off beforehand. While a program
// runs and nothing is measured, only the abort request and the calibration abort take effect.
void quitMeasurement()
{
    gAbortRequest = true;
    if (hasProbeManager())
        abortCalibration();
    if (gMeasuring) {
        if (gOpticalEdgeState.isAutoCircleRunning())
            gOpticalEdgeState.endAutoCircle();
        // The undo action is made while the parents still carry their marks, which unmarkAll
        // clears below.
        if (gMeasurement.constructionSelect())
            pushUndo(new (std::nothrow) UndoQuitForConstruction(gMeasuredFeature));
        gMeasurement.quitPointTaking();
        if (gFeatureList.isValid())
            gFeatureList->unmarkAll();
        if (gMeasurement.repeat()) {
            gMeasurement.stopRepeating();
            if (gFeatureList.isValid() && gFeatureList->getCount() > 0) {
                gFeatureList->selectLast();
                raiseKeyEvent(evt::kShowFlEvent, 1);
            } else {
                showDro();
            }
        } else {
            showDro();
        }
    } else if (gProgramManager.isIdle()) {
        if (gFeatureList.isValid() && gFeatureList->getDisp()) {
            gFeatureList->clearCur();
            showDro();
        }
        measurementListener().showMeasureTab();
    } else if (gProgramManager.isEditing()) {
        measurementProgramClient().editingQuit();
    }
}

// False when a feature that stays has a parent among those to go. Parent and child deleted
// together pass, because features that go themselves are skipped.
bool canDeleteFeatures()
{
    Array<long> ids;
    idsToDelete(ids);
    // A parent is named by its id in decimal, or by a name of its own: both are matched.
    Array<String> names;
    long id = 0;
    for (uint32_t i = 0; ids.get(i, id); ++i) {
        CountPtr<Feature> feature;
        if (gFeatureList.isValid() && gFeatureList->findById(static_cast<int32_t>(id), feature))
            names.append(feature->getName());
    }
    for (int32_t i = 0; gFeatureList.isValid() && i < gFeatureList->getCount(); ++i) {
        CountPtr<Feature> feature;
        if (!gFeatureList->getAt(i, feature) || !feature.isValid() || !feature->getMathFeat().isValid())
            continue;
        const CountPtr<ParentNameList> parents = feature->getParentNames();
        if (!parents.isValid() || isMarkedForDeletion(ids, feature->getId()))
            continue;
        for (auto* node = parents->firstPos(); parents->validPos(node); node = parents->nextPos(node)) {
            CountPtr<String> name;
            if (!parents->getPos(node, name) || !name.isValid())
                continue;
            // For example, with id 12 to be deleted, a staying feature whose parent name is "12"
            // blocks the deletion here; a parent with a name of its own is caught by the
            // comparison below.
            if (isMarkedForDeletion(ids, name->toLong()))
                return false;
            String deleted;
            for (uint32_t n = 0; names.get(n, deleted); ++n)
                if (deleted == *name)
                    return false;
        }
    }
    return true;
}

bool measureKeyPress(int32_t key)
{
    switch (key) {
    case kKeyPrint:
        if (gUnitState.viewMode() == kFeatureView && gLastFeature.isValid()) {
            measurementListener().printFeature(gLastFeature);
            return true;
        }
        return false;
    case kKeyEnter:
        return enterKey();
    case kKeyFinish:
        // Also true when the finish is held back for more points, as finishMeasurement answers 1
        // then.
        if (gMeasuring)
            return finishMeasurement(true) != 0;
        if (gProgramManager.isEditing())
            measurementProgramClient().editingFinished();
        return false;
    case kKeyCancel:
        return cancelKey();
    case kKeyQuit:
        return quitKey();
    default:
        return false;
    }
}
