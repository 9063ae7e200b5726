/*
 * Takes back a change of the current reference frame or of the Q offset, together with the program
 * step it recorded. A frame undo looks up both frames, moves the features over, removes the newer
 * frame, restores the datum's feature ids and the current frame id, and then calls the virtual
 * removeRecordedStep, where the DRO action can narrow a merged step instead of deleting it.
 * Listeners are told afterwards, once the shared globals are consistent again.
 */
#include "geometry/windows/DatumUndo.h"
#include "programs/core/BusNames.h"

#include "containers/CountPtr.h"
#include "geometry/core/Datum.h"
#include "geometry/core/DatumFeatureList.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumClient.h"
#include "geometry/windows/DatumSteps.h"
#include "misc/SettingsValues.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"

// The lock setting is read when the action is created, so a later change of the setting does not
// affect what the undo applies to the features.
UndoDatum::UndoDatum(int32_t oldId, int32_t newId, int32_t prim, int32_t sec, int32_t zero, int32_t yZero,
                     int32_t zZero)
    : mNewId(newId), mOldId(oldId), mPrimId(prim), mSecId(sec), mZeroId(zero), mYZeroId(yZero), mZZeroId(zZero),
      mLockFeatures(setupValues::isLockFeatures())
{}

void UndoDatum::announceChange() { EVT_SetEventName(evt::kInchMmStateChanged); }

bool UndoDatum::undoFrame()
{
    // A mismatch is only logged; the undo goes on and makes mOldId current whichever frame was
    // current before.
    if (mNewId != gCurrentRefFrame)
        logLine("Suspicious UndoDatum...");
    CountPtr<RefFrame> discarded;
    if (!gRefFrames.find(mNewId, discarded)) {
        logLine("error... undo coordinate system not found");
        return false;
    }
    CountPtr<RefFrame> previous;
    if (!gRefFrames.find(mOldId, previous) || !previous.isValid()) {
        logLine("error... undo previous coordinate system not found");
        return false;
    }
    DatumFeatureList& features = datumFeatureList();
    for (int32_t index = features.featureCount() - 1; index >= 0; --index) {
        int32_t id = 0;
        CountPtr<MathFeat> result;
        if (!features.featureAt(index, id, result) || !result.isValid())
            continue;
        CountPtr<RefFrame> shown = result->getDisplayFrame();
        // Matches by the id of the display frame, so features shown in other frames keep their
        // frame and lock state.
        if (shown.isValid() && shown->getId() == mNewId) {
            result->setRefFrame(previous);
            result->traits().setLocked(mLockFeatures);
        }
    }
    // Comes after the loop, so that the matching features already refer to the previous frame when
    // this one leaves the list.
    gRefFrames.remove(mNewId);
    if (gDatum.isValid())
        gDatum->setDatumFeatureIds(mPrimId, mSecId, mZeroId, mYZeroId, mZZeroId);
    gCurrentRefFrame = mOldId;
    removeRecordedStep();
    return true;
}

// Looks at the last step alone. If that is of another type, such as a UCS save or select, nothing
// is removed and no earlier step is searched for.
void UndoDatum::removeRecordedStep()
{
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    if (!last.isValid())
        return;
    const String type = last->getTypeName();
    const char* const names[] = {datumStepNames::kDroZero, datumStepNames::kDroPreset, datumStepNames::kZero,
                                 datumStepNames::kSkew, datumStepNames::kLevel};
    for (const char* name : names) {
        if (type == String(name)) {
            gProgramManager.removeLastStepOfType(type);
            return;
        }
    }
}

void UndoDatum::undo()
{
    if (!undoFrame())
        return;
    datumClient().frameChanged();
    announceChange();
}

UndoDroDatum::UndoDroDatum(int32_t oldId, int32_t newId, int32_t prim, int32_t sec, int32_t zero, int32_t yZero,
                           int32_t zZero)
    : UndoDatum(oldId, newId, prim, sec, zero, yZero, zZero)
{}

// Must be created before the Q offset changes, since it saves the value current at that moment, or
// 0.0 without a datum. The zero ids passed to the base are never looked up, because undo()
// branches on mRotary first.
UndoDroDatum::UndoDroDatum() : UndoDatum(0, 0, 0, 0, 0, 0, 0), mRotary(true)
{
    mQOffset = gDatum.isValid() ? gDatum->getQOffset() : 0.0;
    gOtLog << "adding undo: saving Q offset = " << mQOffset << '\n';
}

UndoDroDatum* UndoDroDatum::rotary() { return new UndoDroDatum(); }

void UndoDroDatum::removeRecordedStep()
{
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    // Only the zero's own axis goes: the axes zeroed before it into the same step stay.
    if (mMerged && last.isValid() && last->getTypeName() == String(datumStepNames::kDroZero)) {
        // If Y was merged into an X zero, the code went from 0 to 3; writing 0 back leaves the X
        // zero in the program. The type name tested above justifies the cast.
        static_cast<ProgramStepDroZero&>(*last).mWatz = mPreviousCode;
        return;
    }
    UndoDatum::removeRecordedStep();
}

void UndoDroDatum::undo()
{
    // The frame variant announces the change but, unlike the base undo(), does not call
    // frameChanged on the datum client.
    if (!mRotary) {
        if (undoFrame())
            announceChange();
        return;
    }
    if (gDatum.isValid())
        gDatum->setQOffset(mQOffset);
    gOtLog << "performing undo: restoring Q offset = " << mQOffset << '\n';
    if (mQStep) {
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        if (last.isValid()) {
            const String type = last->getTypeName();
            // Code 8 marks a Q operation, so a linear DRO zero or preset that is now last stays.
            // The type test stands before each cast, and && keeps the cast from running on another
            // kind of step.
            bool qStep =
                (type == String(datumStepNames::kDroZero) && static_cast<ProgramStepDroZero&>(*last).mWatz == 8) ||
                (type == String(datumStepNames::kDroPreset) && static_cast<ProgramStepDroPreset&>(*last).mWatz == 8);
            if (qStep)
                gProgramManager.removeLastStepOfType(type);
        }
    }
    announceChange();
}
