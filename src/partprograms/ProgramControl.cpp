/*
 * Turns the operator's requests to record, edit, append, insert and copy into state changes of
 * gProgramManager, loads and saves through gProgramStore and a cleared part. A request checks the
 * program lock first and asks its questions before it touches what they are about. mEdit links
 * separate requests: edit() sets the frames and datum ids aside before clearing the part, and
 * appendInsert() puts them back if the program and frame still match. appendInsert() also notes
 * the first new feature id, from which finishRecording() works out how far later steps must be
 * renumbered.
 */
#include "partprograms/ProgramControl.h"
#include "devices/BusNames.h"
#include "programs/core/BusNames.h"

#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "module/CommandBus.h"
#include "partprograms/RunMotion.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"

ProgramControl gProgramControl;

namespace {

int32_t featureCount() { return gFeatureList.isValid() ? gFeatureList->getCount() : 0; }

int32_t nextFeatureId() { return gFeatureList.isValid() ? gFeatureList->getNext() : 1; }

// Step 0 of a program, when it is the settings step; a program read from outside may lack it.
ProgramStepProgramSettings* settingsStepOf(const CountPtr<ProgramSteps>& program)
{
    CountPtr<ProgramStep> first;
    if (!program.isValid() || !program->get(0, first) || !first.isValid())
        return nullptr;
    // Null when step 0 is of another type, so callers test the result. The pointer is borrowed:
    // the program has to go on holding the step while it is used.
    return dynamic_cast<ProgramStepProgramSettings*>(&*first);
}

}  // namespace

// Puts the part back to its start-up state. The start-up frames go in after both frame maps are
// emptied, since the other way round they would be removed again, and runMotion() is told once the
// new frames stand.
void ProgramControl::clearPart()
{
    clearPartFeatures();
    gRefFrames.removeAll();
    gPalletRefFrames.removeAll();
    if (gDatum.isValid()) {
        gDatum->setQOffset(0.0);
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
    }
    installStartupRefFrames();
    runMotion().partFramesReplaced();
    clearUndo();
}

bool ProgramControl::clearPartAfterQuestion(const char* question)
{
    if (showProgramMessage(question, MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue) !=
        MessageBoxWindow::kAnswerOk)
        return false;
    clearPart();
    return true;
}

void ProgramControl::record()
{
    ProgramManager& m = gProgramManager;
    if (m.isLocked()) {
        showProgramMessage("ProgLockedWarn", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow);
        return;
    }
    // Features are not the sole sign of a part in use: with an empty list, a Q offset of 12.5 or a
    // current frame 2 still brings up the question.
    const bool partInUse =
        featureCount() > 0 || (gDatum.isValid() && gDatum->getQOffset() != 0.0) || gCurrentRefFrame != 1;
    if (partInUse && !clearPartAfterQuestion("ProgramRecordWarning"))
        return;
    String name;
    if (!gProgramStore.askProgramName(name))
        return;
    // Recording begins before the settings step is looked up, because the name goes into step 0 of
    // the program that m.steps() holds from here on.
    m.beginRecording();
    m.setProgramName("");
    if (ProgramStepProgramSettings* settings = settingsStepOf(m.steps()))
        settings->setName(name);
    gProgramStore.appendSelectedName(name);
    EVT_SetEventName(evt::kShowDroEvent);
}

// Saves a recording, or an edit when alsoEndEditing is set. The manager goes idle in all cases,
// also when there was nothing to save or the save failed.
void ProgramControl::finishRecording(bool alsoEndEditing)
{
    ProgramManager& m = gProgramManager;
    if (m.steps().isValid() && (m.isRecording() || (m.isEditing() && alsoEndEditing))) {
        if (m.isEditing()) {
            CountPtr<ProgramStep> page;
            if (gProgramCursor.getCurrentStep(page))
                page->save();
        } else if (m.getRecordMode() == kRecordInsert || m.getRecordMode() == kRecordAppend) {
            const ProgramRecordMode mode = m.getRecordMode();
            m.setRecordMode(kRecordRebuild);
            // The ids used since appendInsert() noted its base: with base 12 and next id 15 the
            // shift is 3, and the steps from the current one on are rebuilt with it. It is held at
            // zero should the next id lie below the base.
            int32_t shift = nextFeatureId() - mEdit.featureIdBase;
            if (shift < 0)
                shift = 0;
            const int32_t current = m.getCurrentStepIndex();
            for (uint32_t i = current < 0 ? 0 : static_cast<uint32_t>(current); i < m.steps()->count(); ++i) {
                CountPtr<ProgramStep> step;
                if (m.steps()->get(i, step) && step.isValid())
                    step->rebuild(true, mEdit.featureIdBase, shift);
            }
            // The recording's own mode is back before the save; kRecordRebuild holds just for the
            // loop above.
            m.setRecordMode(mode);
        }
        if (!gProgramStore.saveProgram())
            gProgramStore.saveFailure();
    }
    m.becomeIdle();
    EVT_SetEventName(evt::kShowProgEvent);
}

bool ProgramControl::endRecordingSaved()
{
    ProgramManager& m = gProgramManager;
    if (!m.isRecording() || !m.steps().isValid())
        return true;
    // Idle comes before the save, so the recording is over even when false is returned.
    m.becomeIdle();
    if (gProgramStore.saveProgram() && gProgramStore.getProgramCount() > 0) {
        gProgramStore.selectLastName();
        return true;
    }
    gProgramStore.saveFailure();
    return false;
}

void ProgramControl::edit()
{
    ProgramManager& m = gProgramManager;
    if (m.isLocked()) {
        showProgramMessage("ProgLockedWarn", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow);
        return;
    }
    if (!endRecordingSaved())
        return;
    if (gProgramStore.getProgramCount() == 0)
        return;
    if (featureCount() > 0) {
        if (showProgramMessage("ProgramEditWarning", MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue) !=
            MessageBoxWindow::kAnswerOk)
            return;
        // These copies have to be taken before clearPart(), which empties both maps and zeroes the
        // datum ids.
        mEdit.refFrames = gRefFrames;
        mEdit.palletRefFrames = gPalletRefFrames;
        mEdit.currentFrame = gCurrentRefFrame;
        if (gDatum.isValid())
            gDatum->getDatumFeatureIds(mEdit.datumIds[0], mEdit.datumIds[1], mEdit.datumIds[2], mEdit.datumIds[3],
                                       mEdit.datumIds[4]);
        clearPart();
    }
    if (!gProgramStore.loadSelected())
        return;
    ProgramStepProgramSettings* settings = settingsStepOf(m.steps());
    if (settings != nullptr && settings->getFixturingMode() == 0) {
        ModalWindow::repaintDesktop();
        if (showProgramMessage("ProgramTempEditWarning", MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue, 450,
                               200) != MessageBoxWindow::kAnswerOk)
            return;
    }
    gProgramCursor.selectRow(m.getCurrentStepIndex());
    m.startEditing();
    m.setProgramName("");
    m.releaseFixtureFrame(true);
    ParamList arguments;
    arguments.setLong(0, 1);
    EVT_SetEventName(evt::kShowFlEvent, arguments);
}

void ProgramControl::appendInsert()
{
    ProgramManager& m = gProgramManager;
    if (m.isLocked() || !m.steps().isValid())
        return;
    // Append when the cursor is on the last step or beyond: of 5 steps, index 4 appends and index
    // 3 inserts.
    const bool append = gProgramCursor.getCurrentIndex() + 1 >= static_cast<int32_t>(m.steps()->count());
    if (showProgramMessage(append ? "ProgramAppend" : "ProgramInsert", MessageBoxWindow::kYesNo,
                           MessageBoxWindow::kKindBlue) != MessageBoxWindow::kAnswerYes)
        return;
    if (m.isRunning())
        stop();
    // What edit() set aside fits just the same program in the same frame. The stored frame starts
    // at -1 and returns to it in resetRun().
    if (gProgramStore.getSelectedName() == m.getLastRunName() && gCurrentRefFrame == mEdit.currentFrame) {
        gRefFrames = mEdit.refFrames;
        if (gDatum.isValid())
            gDatum->setDatumFeatureIds(mEdit.datumIds[0], mEdit.datumIds[1], mEdit.datumIds[2], mEdit.datumIds[3],
                                       mEdit.datumIds[4]);
        gPalletRefFrames = mEdit.palletRefFrames;
    }
    if (m.isEditing()) {
        CountPtr<ProgramStep> page;
        if (gProgramCursor.getCurrentStep(page))
            page->save();
        m.setCurrentStepIndex(gProgramCursor.getCurrentIndex());
        if (!gProgramStore.saveProgram()) {
            gProgramStore.saveFailure();
            return;
        }
    }
    m.resumeRecording();
    gProgramRun.beginRounds(1);
    // With true, start() prepares the steps but leaves the step index alone, which the rebuild
    // below needs as its upper end.
    start(true);
    m.clearSettingsSteps();
    m.setRecordMode(kRecordRebuild);
    for (int32_t i = 0; i <= m.getCurrentStepIndex(); ++i) {
        CountPtr<ProgramStep> step;
        if (!m.steps()->get(static_cast<uint32_t>(i), step) || !step.isValid()) {
            // A missing step ends the rebuild, and the index falls back to the last one rebuilt:
            // if step 3 is missing it becomes 2.
            m.setCurrentStepIndex(i > 0 ? i - 1 : 0);
            break;
        }
        step->rebuild(true, 0, 0);
    }
    CountPtr<ProgramStep> settings;
    while (m.takeSettingsStep(settings)) {
        if (settings.isValid())
            settings->rebuild(false, 0, 0);
    }
    m.setRecordMode(append ? kRecordAppend : kRecordInsert);
    // Read after the rebuild, so that ids taken by the rebuilt features are not counted as newly
    // recorded ones.
    mEdit.featureIdBase = nextFeatureId();
    m.nextStep();
    // start() left the run tick at 1; zero keeps runTick() from executing steps while the operator
    // records.
    gProgramRun.setRunTick(0);
    m.releaseFixtureFrame(false);
    EVT_SetEventName(evt::kShowDroEvent);
}

void ProgramControl::copy()
{
    ProgramManager& m = gProgramManager;
    if (m.isLocked()) {
        showProgramMessage("ProgLockedWarn", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow);
        return;
    }
    if (featureCount() > 0 && !clearPartAfterQuestion("ProgramCopyWarning"))
        return;
    String name;
    if (!gProgramStore.askProgramName(name))
        return;
    // The name is asked for first, so a cancelled question leaves the loaded program as it was.
    if (gProgramStore.loadSelected()) {
        gProgramStore.saveAs(name);
        markDesktopWindowDirty(1005);
        EVT_SetEventName(evt::kShowProgEvent);
    }
}
