/*
 * Turns row touches and scroll steps into a current feature, marks and screen changes. Each
 * command tries the special uses of the list in turn (program steps, a running measurement, the
 * archive's feature data) and returns from the first that applies, so the order of the tests
 * decides which one wins. The feature reached is kept in the shared gLastFeature, which most
 * selection calls here fill in. The display is then changed either by an event put on the bus or
 * by calling the handler at once. The last command reports what a row has to draw.
 */
#include "screens/shell/FeatureListCommands.h"
#include "measure/BusNames.h"
#include "programs/core/BusNames.h"

#include "archive/VAFolderViewWindow.h"
#include "archive/VideoArchive.h"
#include "containers/Stack.h"
#include "features/core/Feature.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureList.h"
#include "measure/ConstructionSelect.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadIcons.h"
#include "string/String.h"
#include "tolerances/core/Tol.h"
#include "ui/DesktopWindow.h"

namespace {

// While the measured feature has this type code, touches on feature rows are ignored during a
// measurement.
constexpr int32_t kMagicType = 15;
constexpr int32_t kArchiveView = 6;
constexpr int32_t kArchiveFeatureDataMode = 6;
// Row moves are 0 and 1. stepArchiveFeature takes 2 from a larger code to get the row move in the
// same direction, so it relies on the page codes being 2 for up and 3 for down.
constexpr int32_t kListRowUp = 0;
constexpr int32_t kListRowDown = 1;

void raise(EventName event, int32_t flag)
{
    ParamList arguments;
    arguments.setLong(0, flag);
    EVT_SetEventName(event, arguments);
}

// The handler run at once, not through the queue.
void runShowFl(int32_t endFlag)
{
    ParamList arguments;
    arguments.setLong(0, endFlag);
    ParamList registered;
    showFlEvent(arguments, registered);
}

void runShowDro()
{
    ParamList arguments;
    ParamList registered;
    showDroEvent(arguments, registered);
}

// The flag passed with the show-list event: 0 during a measurement, 1 otherwise.
int32_t endFlag() { return gMeasuring ? 0 : 1; }

bool selectIndex(int32_t index) { return gFeatureList->setCur(index, gLastFeature); }

// An empty list gives 0 - 1 = -1, so setCur must cope with an index outside the list; callers that
// go on to show the list test its result.
bool selectLastFeature() { return selectIndex(gFeatureList->getCount() - 1); }

bool selectFirstFeature() { return selectIndex(0); }

bool isProgramTabIdle()
{
    MainWindow* window = mainWindow();
    return window != nullptr && window->currentTabKind() == kTabProgram && gProgramManager.isIdle();
}

bool isArchiveFeatureData()
{
    return gViewMode == 0 && gVideoArchive.isShowingImageFeature() &&
           gVideoArchive.getMode() == kArchiveFeatureDataMode;
}

// The archive screen's open image list (the folder view, while it is open) scrolled.
void scrollImageList(int32_t code)
{
    if (gFolderViewWindow != nullptr)
        gFolderViewWindow->scroll(code);
}

bool sameFeature(const CountPtr<Feature>& a, const CountPtr<Feature>& b)
{
    // Compares addresses, not contents. Two empty handles do not count as the same feature.
    return a.isValid() && b.isValid() && &*a == &*b;
}

// The archive's feature-data screen takes the feature of the row the move reached. Rows without
// a position and the feature already shown are skipped, one after the other, to the list's end.
void stepArchiveFeature(int32_t move)
{
    CountPtr<Feature> reached;
    // Each pass moves the list's own position, so the loop ends when moveCur reports that it can
    // go no further.
    while (gFeatureList->moveCur(move, reached)) {
        if (reached.isValid() && !sameFeature(reached, gLastFeature) && reached->hasPosition()) {
            gLastFeature = reached;
            gFeatureList->unmarkAll();
            reached->setMarked(true);
            gVideoArchive.setDataFeature(reached);
            markWindowDirty(WID_MAIN_CENTER);
            return;
        }
        // A page move that finds nothing goes on row by row.
        if (move > kListRowDown)
            move -= 2;
    }
}

// With nothing marked, a touch on the current row marks it, a touch on another row makes that one
// current, and a blank row selects the last feature. Once something is marked, each touch on a
// feature toggles its mark. For example, with feature 5 current, touching 5 marks it, touching 7
// then marks 7 too, and touching 7 again unmarks it.
void touchListRow(int16_t row)
{
    CountPtr<Feature> touched;
    const bool hasFeature = gFeatureList->getAtRow(row, touched) && touched.isValid();
    if (getMarkedFeatureCount() == 0) {
        if (hasFeature && touched->getId() == gFeatureList->getCurrentId()) {
            if (gLastFeature.isValid())
                gLastFeature->setMarked(true);
            else {
                // The list has a current id but gLastFeature is empty, so the row is selected
                // afresh to fill it.
                gFeatureList->clearCur();
                gFeatureList->selectRow(row, gLastFeature);
            }
        } else if (hasFeature) {
            gFeatureList->selectRow(row, gLastFeature);
        } else {
            selectLastFeature();
        }
    } else if (gFeatureList->selectRow(row, gLastFeature) && gLastFeature.isValid()) {
        gLastFeature->setMarked(!gLastFeature->isMarked());
    }
    raise(evt::kShowFlEvent, endFlag());
}

}  // namespace

int32_t selectFeatureCommand(ParamList& input, ParamList&, ParamList&)
{
    const int16_t row = readShortOr(input, 0, -1);
    if (gDesktop.isValid())
        gDesktop->acceptInput();
    if (!gFeatureList.isValid())
        return 1;
    // While the list shows program steps a row belongs to the program cursor, so the feature list
    // must not be asked about it.
    if (gFeatureList->getDprog()) {
        if (row == WID_DRO_BUTTON)
            runShowDro();
        else if (gProgramCursor.selectRow(row))
            raise(evt::kShowFlEvent, endFlag());
        return 1;
    }
    if (gMeasuring) {
        if (row == WID_DRO_BUTTON) {
            selectLastFeature();
            gFeatureList->clearCur();
            gFeatureList->unmarkAll();
            // The flag is 0 if the measurement is selecting features for a construction and 1 if
            // not.
            raise(evt::kBeginMeasurementEvent, gMeasurement.constructionSelect() ? 0 : 1);
            return 1;
        }
        if (gMeasuredFeature.isValid() && gMeasuredFeature->getTypeCode() == kMagicType)
            return 1;
        CountPtr<Feature> touched;
        if (gFeatureList->getAtRow(row, touched) && touched.isValid()) {
            // selectRow comes first because it updates gLastFeature, which is handed to the
            // construction below.
            gFeatureList->selectRow(row, gLastFeature);
            raise(evt::kShowFlEvent, 0);
        }
        if (gLastFeature.isValid())
            selectForConstruction(gLastFeature);
        return 1;
    }
    if (isArchiveFeatureData()) {
        if (row == WID_DRO_BUTTON) {
            selectLastFeature();
            // The DRO button leaves the feature-data screen by putting the archive back in mode 0.
            gVideoArchive.setMode(0);
            return 1;
        }
        // All marks go before the touched row is marked, so this screen has at most one marked
        // feature.
        gFeatureList->unmarkAll();
        CountPtr<Feature> touched;
        if (gFeatureList->getAtRow(row, touched) && touched.isValid()) {
            touched->setMarked(true);
            gFeatureList->selectRow(row, gLastFeature);
            gVideoArchive.setDataFeature(touched);
        }
        markWindowDirty(WID_MAIN_CENTER);
        archiveViewClient().rebuildFeatureData();
        return 1;
    }
    if (row == WID_DRO_BUTTON) {
        selectLastFeature();
        gFeatureList->clearCur();
        runShowDro();
        return 1;
    }
    touchListRow(row);
    return 1;
}

int32_t doScrollCommand(ParamList& input, ParamList&, ParamList&)
{
    // Everything but 1 counts as up, including a missing parameter.
    const int16_t direction = readShortOr(input, 0, kListRowUp) == kListRowDown ? kListRowDown : kListRowUp;
    // Tested before the feature list, since scrolling the images does not need one.
    if (gViewMode == kArchiveView) {
        scrollImageList(direction);
        return 1;
    }
    if (isProgramTabIdle() || !gFeatureList.isValid())
        return 1;
    // A hidden list is opened instead of scrolled: up enters at the last feature, down at the
    // first. If nothing can be selected it stays hidden.
    if (!gFeatureList->getDisp()) {
        if (direction == kListRowUp ? selectLastFeature() : selectFirstFeature())
            runShowFl(0);
        return 1;
    }
    if (gFeatureList->getDprog()) {
        gProgramCursor.move(direction);
        return 1;
    }
    if (isArchiveFeatureData()) {
        stepArchiveFeature(direction);
        return 1;
    }
    if (gFeatureList->moveCur(direction, gLastFeature)) {
        runShowFl(endFlag());
        return 1;
    }
    // The move ran off the end of the list. Outside a measurement this leads to the DRO.
    if (!gMeasuring) {
        if (direction == kListRowUp)
            selectLastFeature();
        runShowDro();
    } else if (gMeasurement.constructionSelect()) {
        if (direction == kListRowUp)
            selectLastFeature();
        else
            selectFirstFeature();
        runShowFl(0);
    } else {
        // In a plain measurement, running off the end leaves the list and returns to measuring.
        gFeatureList->clearCur();
        gFeatureList->unmarkAll();
        raise(evt::kBeginMeasurementEvent, 1);
    }
    return 1;
}

int32_t doPagedScrollCommand(ParamList& input, ParamList&, ParamList&)
{
    const int16_t direction = readShortOr(input, 0, kListRowUp) == kListRowDown ? kListRowDown : kListRowUp;
    const int32_t page = direction == kListRowDown ? ProgramCursor::kPageDown : ProgramCursor::kPageUp;
    if (gViewMode == kArchiveView) {
        scrollImageList(page);
        return 1;
    }
    if (isProgramTabIdle() || !gFeatureList.isValid())
        return 1;
    if (gFeatureList->getDprog()) {
        gProgramCursor.move(page);
        return 1;
    }
    if (!gFeatureList->getDisp()) {
        if (direction == kListRowUp ? selectLastFeature() : selectFirstFeature())
            runShowFl(0);
        return 1;
    }
    if (isArchiveFeatureData()) {
        stepArchiveFeature(page);
        markWindowDirty(WID_MAIN_CENTER);
        return 1;
    }
    // Unlike the single-row command, a page move that fails changes nothing here: no wrap and no
    // switch to the DRO.
    if (gFeatureList->moveCur(page, gLastFeature))
        runShowFl(endFlag());
    return 1;
}

// Outputs: 0 the tolerance icon, 1 the feature or step icon, 2 marked, 3 in the current datum, 4
// parent of the current feature, 5 the step value. The name is written through the optional
// pointer in input 1.
int32_t getFeatureInfoCommand(ParamList& input, ParamList& output, ParamList&)
{
    const int16_t row = readShortOr(input, 0, -1);
    String* name = nullptr;
    try {
        if (input.count() > 1)
            input.getPointer(1, name);
    } catch (const ParamError&) {
        // A parameter that cannot be read as a pointer just means that no name is wanted.
        name = nullptr;
    }
    CountPtr<Feature> feature;
    ScrBitmap* stepIcon = nullptr;
    int32_t stepValue = 0;
    const bool program = gFeatureList.isValid() && gFeatureList->getDprog();
    if (program) {
        CountPtr<ProgramStep> step;
        if (gProgramCursor.getStepAtRow(row, step) && step.isValid()) {
            step->getFeature(feature);
            stepIcon = step->getIcon();
            stepValue = step->getStepValue();
        }
    } else if (gFeatureList.isValid()) {
        gFeatureList->getAtRow(row, feature);
    }
    // A blank row, or a step without a feature. All six outputs are still set, and a step keeps
    // its icon and value.
    if (!feature.isValid()) {
        output.setPointer(0, nullptr);
        output.setPointer(1, stepIcon);
        if (name != nullptr)
            *name = "";
        output.setLong(2, 0);
        output.setLong(3, 0);
        output.setLong(4, 0);
        output.setLong(5, stepValue);
        return 1;
    }
    // A failed tolerance decides, whatever the order of the groups.
    int32_t result = kTolNotEvaluated;
    Stack<ToleranceGroup> groups;
    feature->getToleranceGroups(groups);
    ToleranceGroup group;
    // Groups not evaluated leave the result alone, so an earlier pass survives them. With pass,
    // fail, pass the loop stops at the fail.
    while (result != kTolFail && groups.pop(group)) {
        const CountPtr<Tol> tolerance = feature->tolerances().getToleranceOfGroup(group);
        if (tolerance.isValid() && tolerance->getResult() != kTolNotEvaluated)
            result = tolerance->getResult();
    }
    ScrBitmap* resultIcon = nullptr;
    if (result == kTolFail)
        resultIcon = padIcon(PadIcon::ToleranceFail);
    else if (result == kTolPass)
        resultIcon = padIcon(PadIcon::TolerancePass);
    output.setPointer(0, resultIcon);
    output.setPointer(1, program ? stepIcon : feature->getIcon());
    if (name != nullptr)
        *name = feature->getName();
    output.setLong(2, feature->isMarked() ? 1 : 0);
    output.setLong(3, featureConstruction::isInCurrentDatum(*feature) ? 1 : 0);
    // gFeatureList needs no check here, because a feature is only filled in where the list was
    // found valid.
    output.setLong(4, gFeatureList->getDisp() && gFeatureList->isParentOfCurrent(feature->getId()) ? 1 : 0);
    output.setLong(5, program ? stepValue : 0);
    return 1;
}
