/*
 * Toggles features as parents of a construction and builds the undo steps for it.
 * selectForConstruction flips a feature's mark, keeps gParentCount in step and pushes an undo
 * object, while the undo classes run the same changes backwards and tell the measurement listener.
 * Taking up a quit construction goes through events: UndoQuitForConstruction restores the measured
 * feature first, and undoConstructionEvent then rebuilds marks and count from its parent names.
 */
#include "measure/ConstructionSelect.h"
#include "measure/BusNames.h"
#include "programs/core/BusNames.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "measure/MeasureState.h"
#include "measure/MeasurementListener.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/UndoStack.h"
#include "string/String.h"

#include <new>

namespace {

constexpr int32_t kRowUp = 0;
constexpr int32_t kRowDown = 1;

void startSelecting()
{
    gMeasurement.startParentSelection();
    measurementListener().promptChanged();
}

// The feature that moveCur hands back is not needed here; only the change of the current row
// counts.
void moveRow(int32_t move)
{
    CountPtr<Feature> moved;
    if (gFeatureList.isValid())
        gFeatureList->moveCur(move, moved);
}

}  // namespace

UndoSelectForConstruction::UndoSelectForConstruction(bool movedRow) : mMovedRow(movedRow) {}

UndoSelectForConstruction::~UndoSelectForConstruction() = default;

void UndoSelectForConstruction::undo()
{
    if (!gFeatureList.isValid() || !gFeatureList->getDisp() || !gMeasurement.constructionSelect() || gParentCount <= 0)
        return;
    CountPtr<Feature> unmarked;
    // This step holds no feature of its own: it relies on the list keeping the latest mark first,
    // so undo steps must run in reverse order of the selections.
    gFeatureList->unmarkFirstMarked(unmarked);
    --gParentCount;
    if (mMovedRow)
        moveRow(kRowDown);
    measurementListener().parentMarksChanged();
    measurementListener().pointCountChanged();
}

UndoCancelForConstruction::UndoCancelForConstruction(const CountPtr<Feature>& feature, bool movedRow)
    : mFeature(feature), mMovedRow(movedRow)
{}

UndoCancelForConstruction::~UndoCancelForConstruction() = default;

void UndoCancelForConstruction::undo()
{
    // Unmarking the last parent ended the selection, so it is started again before the mark
    // returns: count 1 was unmarked to 0, and this undo brings it back to 1.
    if (!gMeasurement.constructionSelect())
        startSelecting();
    if (mFeature.isValid())
        mFeature->setMarked(true);
    if (mMovedRow)
        moveRow(kRowUp);
    ++gParentCount;
    measurementListener().parentMarksChanged();
    measurementListener().pointCountChanged();
    measurementListener().paintChangesNow();
}

UndoQuitForConstruction::UndoQuitForConstruction(const CountPtr<Feature>& feature) : mFeature(feature) {}

UndoQuitForConstruction::~UndoQuitForConstruction() = default;

void UndoQuitForConstruction::undo()
{
    if (!mFeature.isValid())
        return;
    gMeasurement.startParentSelection();
    // Set before the events below are sent, because undoConstructionEvent reads the parent names
    // from gMeasuredFeature.
    gMeasuredFeature = mFeature;
    gLastFeature = mFeature;
    ParamList keep;
    keep.setLong(0, 1);
    EVT_SetEventName(evt::kBeginMeasurementEvent, keep);
    EVT_SetEventName(evt::kUndoConstructionEvent, ParamList());
    ParamList stay;
    stay.setLong(0, 0);
    EVT_SetEventName(evt::kShowFlEvent, stay);
}

void selectForConstruction(const CountPtr<Feature>& feature)
{
    if (!feature.isValid())
        return;
    if (feature->isMarked()) {
        feature->setMarked(false);
        if (gParentCount > 0) {
            --gParentCount;
            pushUndo(new (std::nothrow) UndoCancelForConstruction(feature, false));
        }
        // With no parent left the selection mode ends; the next mark starts it again through
        // startSelecting.
        if (gParentCount == 0) {
            gMeasurement.setConstructionSelect(false);
            measurementListener().promptChanged();
        }
    } else {
        if (!gMeasurement.constructionSelect())
            startSelecting();
        feature->setMarked(true);
        ++gParentCount;
        pushUndo(new (std::nothrow) UndoSelectForConstruction(false));
    }
    measurementListener().pointCountChanged();
}

int32_t undoConstructionEvent(ParamList&, ParamList&)
{
    gMeasurement.beginConstruction();
    // The count is rebuilt from zero and grows only for names still found in the list: of three
    // parent names with one feature since removed, it ends at 2.
    gParentCount = 0;
    if (gMeasuredFeature.isValid() && gMeasuredFeature->getMathFeat().isValid() && gFeatureList.isValid()) {
        const CountPtr<ParentNameList> names = gMeasuredFeature->getParentNames();
        if (names.isValid()) {
            for (auto* node = names->firstPos(); names->validPos(node); node = names->nextPos(node)) {
                CountPtr<String> name;
                CountPtr<Feature> parent;
                if (names->getPos(node, name) && name.isValid() && gFeatureList->findByName(*name, parent) &&
                    parent.isValid()) {
                    parent->setMarked(true);
                    ++gParentCount;
                }
            }
        }
    }
    measurementListener().pointCountChanged();
    return 1;
}
