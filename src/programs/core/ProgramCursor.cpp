/*
 * Moves the current row through the steps of the manager's program and scrolls the visible window
 * to follow it. Both indexes count from 0, and a row on the screen is turned into a step index by
 * adding mTopRow. selectRow and move save the page being left before they load the page reached,
 * so edits reach the old step first. Every operation asks the manager for the array again, because
 * the program may be replaced between calls.
 */
#include "programs/core/ProgramCursor.h"
#include "programs/core/BusNames.h"

#include "module/CommandBus.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"
#include "services/UnitState.h"

ProgramCursor gProgramCursor;

namespace {

// The negative test must precede the cast, as -1 would become a huge unsigned index. On failure
// out keeps its old value.
bool stepAt(const CountPtr<ProgramSteps>& steps, int32_t index, CountPtr<ProgramStep>& out)
{
    if (!steps.isValid() || index < 0)
        return false;
    CountPtr<ProgramStep> step;
    if (!steps->get(static_cast<uint32_t>(index), step) || !step.isValid())
        return false;
    out = step;
    return true;
}

int32_t clampTo(int32_t value, int32_t high) { return value > high ? high : value; }

}  // namespace

bool ProgramCursor::getCurrentStep(CountPtr<ProgramStep>& out) const
{
    CountPtr<ProgramSteps> steps;
    gProgramManager.getSteps(steps);
    return stepAt(steps, mCurrent, out);
}

bool ProgramCursor::getStepAtRow(int32_t row, CountPtr<ProgramStep>& out) const
{
    CountPtr<ProgramSteps> steps;
    gProgramManager.getSteps(steps);
    return stepAt(steps, mTopRow + row, out);
}

bool ProgramCursor::selectRow(int32_t row)
{
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.getSteps(steps))
        return false;
    CountPtr<ProgramStep> target;
    // The target is looked up before anything is saved, so a row without a step changes neither
    // the cursor nor a page.
    if (!stepAt(steps, mTopRow + row, target))
        return false;
    CountPtr<ProgramStep> left;
    if (stepAt(steps, mCurrent, left))
        left->save();
    mCurrent = mTopRow + row;
    target->load();
    int32_t id = 0;
    if (target->featureId(id))
        programClient().selectFeature(id);
    return true;
}

// Works out the new indexes first and touches the steps only if mCurrent changed. Unlike selectRow
// it does not select the step's feature; it raises the FL event instead.
void ProgramCursor::move(int32_t direction)
{
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.getSteps(steps)) {
        mCurrent = 0;
        return;
    }
    const int32_t n = static_cast<int32_t>(steps->count());
    const int32_t v = mRowsVisible;
    const int32_t before = mCurrent;
    switch (direction) {
    case kRowUp:
        if (mCurrent > 0) {
            --mCurrent;
            if (mCurrent < mTopRow)
                mTopRow = mCurrent;
        }
        break;
    case kRowDown:
        if (mCurrent < n - 1) {
            ++mCurrent;
            // Scrolls just enough to show the row: with 5 rows and mTopRow 0, reaching index 5
            // makes mTopRow 1.
            if (mCurrent - mTopRow + 1 > v)
                mTopRow = mCurrent - v + 1;
        }
        break;
    case kPageUp: {
        // Pages overlap by one row: with 5 rows and mTopRow 10, the new top is 6 and becomes the
        // current row. Near the start the top stops at 0.
        int32_t t = mTopRow - (v - 1);
        if (t < 0)
            t = 0;
        if (mTopRow == t && mCurrent == mTopRow)
            break;
        mTopRow = t;
        mCurrent = mTopRow;
        break;
    }
    case kPageDown: {
        // The first press only goes to the last visible row. With 20 steps, 5 rows and mTopRow 0,
        // index 1 moves to 4; the next press makes mTopRow 4 and the current index 8. If the clamp
        // leaves the index unchanged, scrolling is tried at once.
        if (mCurrent - mTopRow + 1 < v) {
            mCurrent = clampTo(mTopRow + v - 1, n - 1);
            if (mCurrent != before)
                break;
        }
        // The highest top row that still fills the window; a list shorter than the window gives 0,
        // so it does not scroll.
        int32_t largest = n - v;
        if (largest < 0)
            largest = 0;
        const int32_t t = clampTo(mTopRow + v - 1, largest);
        if (mTopRow == t)
            break;
        mTopRow = t;
        mCurrent = clampTo(mTopRow + v - 1, n - 1);
        break;
    }
    default:
        break;
    }
    if (mCurrent == before)
        return;
    CountPtr<ProgramStep> step;
    if (stepAt(steps, before, step))
        step->save();
    if (stepAt(steps, mCurrent, step))
        step->load();
    ParamList arguments;
    // The argument is 0 during a measurement and 1 otherwise.
    arguments.setLong(0, gUnitState.measuring() ? 0 : 1);
    EVT_SetEventName(evt::kShowFlEvent, arguments);
}

void ProgramCursor::deleteCurrentStep()
{
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.getSteps(steps))
        return;
    if (mCurrent >= 0)
        steps->removeAt(static_cast<uint32_t>(mCurrent));
    // Lands on the step before the removed one: deleting index 3 leaves 2 current. At index 0 the
    // following step moves up into its place.
    if (mCurrent > 0)
        --mCurrent;
}

bool ProgramCursor::canScrollUp() const
{
    CountPtr<ProgramSteps> steps;
    return gProgramManager.getSteps(steps) && mTopRow > 0;
}

bool ProgramCursor::canScrollDown() const
{
    CountPtr<ProgramSteps> steps;
    return gProgramManager.getSteps(steps) && mTopRow + mRowsVisible < static_cast<int32_t>(steps->count());
}

// Searches from the first step and looks only at the three kinds named below. A step with the
// right name but no feature to give does not end the search.
bool ProgramCursor::findRecordedFeature(const String& name, CountPtr<Feature>& out) const
{
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.getSteps(steps))
        return false;
    for (uint32_t i = 0; i < steps->count(); ++i) {
        CountPtr<ProgramStep> step;
        if (!steps->get(i, step) || !step.isValid())
            continue;
        const String tag = step->getTypeName();
        if (!(tag == "ProgramStepProbed") && !(tag == "ProgramStepConstructed") && !(tag == "ProgramStepCreateFeature"))
            continue;
        const String* featureName = step->getFeatureName();
        if (featureName != nullptr && *featureName == name && step->getFeature(out))
            return true;
    }
    return false;
}
