#include "partprograms/ProgramControl.h"

#include "features/FeatureList.h"
#include "geometry/Datum.h"
#include "module/CommandBus.h"
#include "programs/ProgramCursor.h"
#include "programs/ProgramManager.h"
#include "programs/ProgramStepProgramSettings.h"
#include "programs/UndoStack.h"
#include "services/Machine.h"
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
    return dynamic_cast<ProgramStepProgramSettings*>(&*first);
}

}  // namespace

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
    machine().setPartFollow(machine().isPartFollow());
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
    if (m.mLocked) {
        showProgramMessage("ProgLockedWarn", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow);
        return;
    }
    const bool partInUse =
        featureCount() > 0 || (gDatum.isValid() && gDatum->getQOffset() != 0.0) || gCurrentRefFrame != 1;
    if (partInUse && !clearPartAfterQuestion("ProgramRecordWarning"))
        return;
    String name;
    if (!m.askProgramName(name))
        return;
    m.beginRecording();
    m.mLastRunName = "";
    if (ProgramStepProgramSettings* settings = settingsStepOf(m.mProgram))
        settings->setName(name);
    m.mProgramNames.append(CountPtr<String>(new String(name)));
    m.selectLastName();
    EVT_SetEventName("Show DRO Event");
}

void ProgramControl::finishRecording(bool alsoEndEditing)
{
    ProgramManager& m = gProgramManager;
    if (m.mProgram.isValid() && (m.isRecording() || (m.isEditing() && alsoEndEditing))) {
        if (m.isEditing()) {
            CountPtr<ProgramStep> page;
            if (gProgramCursor.getCurrentStep(page))
                page->save();
        } else if (m.mRecordMode == kRecordInsert || m.mRecordMode == kRecordAppend) {
            const ProgramRecordMode mode = m.mRecordMode;
            m.mRecordMode = kRecordRebuild;
            int32_t shift = nextFeatureId() - m.mFeatureIdBase;
            if (shift < 0)
                shift = 0;
            for (uint32_t i = m.mCurrentStepIndex < 0 ? 0 : static_cast<uint32_t>(m.mCurrentStepIndex);
                 i < m.mProgram->count(); ++i) {
                CountPtr<ProgramStep> step;
                if (m.mProgram->get(i, step) && step.isValid())
                    step->rebuild(true, m.mFeatureIdBase, shift);
            }
            m.mRecordMode = mode;
        }
        if (!m.saveProgram())
            m.saveFailure();
    }
    m.mState = kProgramIdle;
    EVT_SetEventName("Show Prog Event");
}

bool ProgramControl::endRecordingSaved()
{
    ProgramManager& m = gProgramManager;
    if (!m.isRecording() || !m.mProgram.isValid())
        return true;
    m.mState = kProgramIdle;
    if (m.saveProgram() && m.mProgramNames.count() > 0) {
        m.selectLastName();
        return true;
    }
    m.saveFailure();
    return false;
}

void ProgramControl::edit()
{
    ProgramManager& m = gProgramManager;
    if (m.mLocked) {
        showProgramMessage("ProgLockedWarn", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow);
        return;
    }
    if (!endRecordingSaved())
        return;
    if (m.mProgramNames.count() == 0)
        return;
    if (featureCount() > 0) {
        if (showProgramMessage("ProgramEditWarning", MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue) !=
            MessageBoxWindow::kAnswerOk)
            return;
        m.mSavedRefFrames = gRefFrames;
        m.mSavedPalletRefFrames = gPalletRefFrames;
        m.mSavedCurrentFrame = gCurrentRefFrame;
        if (gDatum.isValid())
            gDatum->getDatumFeatureIds(m.mSavedDatumIds[0], m.mSavedDatumIds[1], m.mSavedDatumIds[2],
                                       m.mSavedDatumIds[3], m.mSavedDatumIds[4]);
        clearPart();
    }
    if (!m.loadSelected())
        return;
    ProgramStepProgramSettings* settings = settingsStepOf(m.mProgram);
    if (settings != nullptr && settings->getFixturingMode() == 0) {
        ModalWindow::repaintDesktop();
        if (showProgramMessage("ProgramTempEditWarning", MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue, 450,
                               200) != MessageBoxWindow::kAnswerOk)
            return;
    }
    gProgramCursor.selectRow(m.mCurrentStepIndex);
    m.mState = kProgramEditing;
    m.mLastRunName = "";
    m.mFixtureFrame = nullptr;
    m.mFixtureFrameHeld = false;
    ParamList arguments;
    arguments.setLong(0, 1);
    EVT_SetEventName("Show FL Event", arguments);
}

void ProgramControl::appendInsert()
{
    ProgramManager& m = gProgramManager;
    if (m.mLocked || !m.mProgram.isValid())
        return;
    const bool append = gProgramCursor.getCurrentIndex() + 1 >= static_cast<int32_t>(m.mProgram->count());
    if (showProgramMessage(append ? "ProgramAppend" : "ProgramInsert", MessageBoxWindow::kYesNo,
                           MessageBoxWindow::kKindBlue) != MessageBoxWindow::kAnswerYes)
        return;
    if (m.isRunning())
        stop();
    if (m.getSelectedName() == m.mLastRunName && gCurrentRefFrame == m.mSavedCurrentFrame) {
        gRefFrames = m.mSavedRefFrames;
        if (gDatum.isValid())
            gDatum->setDatumFeatureIds(m.mSavedDatumIds[0], m.mSavedDatumIds[1], m.mSavedDatumIds[2],
                                       m.mSavedDatumIds[3], m.mSavedDatumIds[4]);
        gPalletRefFrames = m.mSavedPalletRefFrames;
    }
    if (m.isEditing()) {
        CountPtr<ProgramStep> page;
        if (gProgramCursor.getCurrentStep(page))
            page->save();
        m.mCurrentStepIndex = gProgramCursor.getCurrentIndex();
        if (!m.saveProgram()) {
            m.saveFailure();
            return;
        }
    }
    m.mState = kProgramRecording;
    m.mLoopCount = 1;
    m.mLoopCounter = 0;
    start(true);
    m.mLatestSettingsSteps.removeAll();
    m.mRecordMode = kRecordRebuild;
    for (int32_t i = 0; i <= m.mCurrentStepIndex; ++i) {
        CountPtr<ProgramStep> step;
        if (!m.mProgram->get(static_cast<uint32_t>(i), step) || !step.isValid()) {
            m.mCurrentStepIndex = i > 0 ? i - 1 : 0;
            break;
        }
        step->rebuild(true, 0, 0);
    }
    CountPtr<ProgramStep> settings;
    while (m.mLatestSettingsSteps.count() > 0) {
        m.mLatestSettingsSteps.get(0, settings);
        m.mLatestSettingsSteps.removeAt(0);
        if (settings.isValid())
            settings->rebuild(false, 0, 0);
    }
    m.mRecordMode = append ? kRecordAppend : kRecordInsert;
    m.mFeatureIdBase = nextFeatureId();
    ++m.mCurrentStepIndex;
    m.mRunTick = 0;
    m.mFixtureFrameHeld = false;
    EVT_SetEventName("Show DRO Event");
}

void ProgramControl::copy()
{
    ProgramManager& m = gProgramManager;
    if (m.mLocked) {
        showProgramMessage("ProgLockedWarn", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow);
        return;
    }
    if (featureCount() > 0 && !clearPartAfterQuestion("ProgramCopyWarning"))
        return;
    String name;
    if (!m.askProgramName(name))
        return;
    if (m.loadSelected()) {
        m.saveAs(name);
        markDesktopWindowDirty(1005);
        EVT_SetEventName("Show Prog Event");
    }
}
