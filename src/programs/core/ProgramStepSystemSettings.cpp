/*
 * Carries units, angle format and display mode as one program step, and keeps such steps from
 * piling up while recording. The values exist twice, in the fields and in the page's check boxes:
 * save() without a file copies boxes to fields, load() without a file copies fields to boxes, and
 * the token versions work on the fields. A run and a rebuild both go through apply(), which
 * differs only in whether a change of units is announced.
 */
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/BusNames.h"

#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/StepPage.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

namespace {

// A step that produced a feature: the changes before it stay.
bool endsSupersededWalk(const String& tag)
{
    return tag == "ProgramStepProbed" || tag == "ProgramStepConstructed" || tag == "ProgramStepCreateFeature";
}

}  // namespace

ProgramStepSystemSettings::ProgramStepSystemSettings() { buildPage(); }

// The superseded steps go while this one is still being built, before addStep() can put it in the
// list, so it cannot remove itself. The boxes must exist before load() sets them.
ProgramStepSystemSettings::ProgramStepSystemSettings(bool inch, bool dms, int32_t displayMode)
    : mInch(inch ? 1 : 0), mDms(dms ? 1 : 0), mDisplayMode(displayMode)
{
    removeSuperseded();
    buildPage();
    load();
}

void ProgramStepSystemSettings::buildPage()
{
    // Ticked means millimetres, the reverse of mInch, so save() and load() both invert it.
    mUnitsBox = stepPageCheckBox(25, 27);
    addChild(mUnitsBox);
    addChild(stepPageLabel(53, 25, 100, 30, "ListMM"));
    mDmsBox = stepPageCheckBox(25, 97);
    addChild(mDmsBox);
    addChild(stepPageLabel(53, 95, 100, 30, "dms"));
    mPolarBox = stepPageCheckBox(25, 167);
    addChild(mPolarBox);
    addChild(stepPageLabel(53, 165, 100, 30, "Polar"));
}

CountPtr<Control> ProgramStepSystemSettings::getBox(int32_t index) const
{
    return index == 0 ? mUnitsBox : index == 1 ? mDmsBox : index == 2 ? mPolarBox : CountPtr<Control>();
}

// Walks back from the step before the insertion point: the steps after it (an insert's tail)
// are not the ones this change supersedes.
void ProgramStepSystemSettings::removeSuperseded()
{
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.isTakingSteps() || !gProgramManager.getSteps(steps) || steps->count() == 0)
        return;
    // With the insertion point at 5 in a list of 8, the walk starts at 4 and steps 5 to 7 stay. An
    // insertion point of 0 gives -1 and the loop does not run.
    int32_t index = gProgramManager.getCurrentStepIndex() - 1;
    if (index >= static_cast<int32_t>(steps->count()))
        index = static_cast<int32_t>(steps->count()) - 1;
    // Going downwards, a removal does not shift the steps still to be visited.
    for (; index >= 0; --index) {
        CountPtr<ProgramStep> step;
        if (!steps->get(static_cast<uint32_t>(index), step) || !step.isValid())
            continue;
        // Other kinds are passed over without ending the walk: in probed, settings, message,
        // settings, both settings steps go and the message stays.
        const String tag = step->getTypeName();
        if (tag == kTypeName)
            gProgramManager.removeRecordedStep(static_cast<uint32_t>(index));
        else if (endsSupersededWalk(tag))
            break;
    }
}

void ProgramStepSystemSettings::save()
{
    mInch = mUnitsBox->isChecked() ? 0 : 1;
    mDms = mDmsBox->isChecked() ? 1 : 0;
    mDisplayMode = mPolarBox->isChecked() ? 1 : 0;
}

void ProgramStepSystemSettings::load()
{
    mUnitsBox->setChecked(mInch == 0);
    mDmsBox->setChecked(mDms == 1);
    mPolarBox->setChecked(mDisplayMode == 1);
}

void ProgramStepSystemSettings::apply(bool quiet)
{
    if (!gDisplaySettings.isValid())
        return;
    gDisplaySettings->setDisplayMode(mDisplayMode);
    if (gDisplaySettings->isDms() != (mDms != 0))
        gDisplaySettings->setDms(mDms != 0);
    // Leaving here when the units already match means the event below is raised only for a real
    // change.
    if (gDisplaySettings->isInch() == (mInch != 0))
        return;
    gDisplaySettings->setInch(mInch != 0);
    if (!quiet)
        EVT_SetEventName(evt::kInchMmStateChanged);
}

void ProgramStepSystemSettings::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    apply(false);
    result = new ExecuteStepResultNextStep;
}

bool ProgramStepSystemSettings::rebuild(bool apply, int32_t, int32_t)
{
    // The parameter hides the method of the same name, hence this->. The shift arguments go unused
    // because the step holds no step or feature numbers.
    if (apply)
        this->apply(true);
    return true;
}

String ProgramStepSystemSettings::getDisplayName() { return lookupText("ProgStepSettings"); }

bool ProgramStepSystemSettings::save(TokenFile& file)
{
    TokenScope scope(file, "SystemSettings");
    return scope.entered() && file.write("inch", &mInch, 1) && file.write("dms", &mDms, 1) &&
           file.write("pos", &mDisplayMode, 4);
}

bool ProgramStepSystemSettings::load(TokenFile& file)
{
    TokenScope scope(file, "SystemSettings");
    uint8_t inch = 0;
    uint8_t dms = 0;
    int32_t mode = 0;
    // Read into locals, so a record that is incomplete or out of range leaves the fields as they
    // were.
    if (!scope.entered() || !file.read("inch", &inch, 1) || !file.read("dms", &dms, 1) || !file.read("pos", &mode, 4))
        return false;
    // Flags and the three display modes only: anything else is not a record of this unit.
    if (inch > 1 || dms > 1 || mode < 0 || mode > 2) {
        gOtLog << "SystemSettings: values out of range" << '\n';
        return false;
    }
    mInch = inch;
    mDms = dms;
    mDisplayMode = mode;
    scope.release();
    // Brings the boxes in line with the record; otherwise a later save() from the page would
    // overwrite the loaded values with the boxes' old state.
    load();
    return true;
}

void recordDisplaySettings()
{
    // Builds the step from the current settings, so it must be called after the change it records.
    if (gDisplaySettings.isValid() && gProgramManager.isTakingSteps())
        gProgramManager.addStep(new ProgramStepSystemSettings(gDisplaySettings->isInch(), gDisplaySettings->isDms(),
                                                              gDisplaySettings->getDisplayMode()));
}

ScrBitmap* ProgramStepSystemSettings::getIcon() { return &gSystemSettingsStepBitmap; }
