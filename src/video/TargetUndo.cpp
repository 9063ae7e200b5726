// Snapshots of the target playback, taken before each group or crosshair point is entered, and
// their restoring by CANCEL, by Undo and by the undo of a finished measurement.
#include "video/MultiEdge.h"

#include "programs/UndoStack.h"
#include "screens/MainState.h"
#include "video/LiveVideo.h"
#include "video/VideoAutoEnter.h"
#include "video/VideoSettings.h"

#include <new>

Stack<UndoGroup> gTargetSnapshots;

namespace {

// The finished measurement's copy and the token that names it.
Stack<UndoGroup> gKeptSnapshots;
int32_t gKeptToken = 0;

// Steps back by one snapshot. The present state must go to the undo stack before the restore,
// because undo() overwrites the globals that current() copies.
void takeNewestBack()
{
    UndoGroup newest;
    if (!gTargetSnapshots.pop(newest))
        return;
    pushUndo(new (std::nothrow) UndoGroup(UndoGroup::current()));
    newest.undo();
}

}  // namespace

UndoGroup UndoGroup::current()
{
    UndoGroup group;
    group.mTargets = gTargets;
    group.mPendingEdges = gPendingTargetEdges;
    // Without a point list the group keeps its default points.
    if (gMeasurePoints.isValid())
        group.mPoints = *gMeasurePoints;
    group.mGuidanceOnly = gTargetGuidanceOnly;
    return group;
}

void UndoGroup::undo()
{
    gTargets = mTargets;
    gPendingTargetEdges = mPendingEdges;
    if (!gMeasurePoints.isValid())
        gMeasurePoints = new (std::nothrow) ProbedPointList;
    // If the list could not be allocated, the points and their count are skipped and the rest is
    // still restored.
    if (gMeasurePoints.isValid()) {
        *gMeasurePoints = mPoints;
        gPointsEntered = gMeasurePoints->count();
    }
    gTargetGuidanceOnly = mGuidanceOnly;
    repaintPointCount();
    gVideoProbe.eraseToolGraphics(gVideoProbe.getToolMode());
    setCrosshairMode(mGuidanceOnly ? videoTool::kSingleEdge : videoTool::kMultiEdge, true);
    // Set again after setCrosshairMode, so that the restored value stands whatever that call did
    // to it.
    gTargetGuidanceOnly = mGuidanceOnly;
    gTargetNotReached = true;
    gTargetPlaybackActive = true;
    gVideoAutoEnter.reset();
}

// The same state goes on both stacks, for the playback's own step back and for the general undo.
void pushTargetSnapshot()
{
    UndoGroup group = UndoGroup::current();
    gTargetSnapshots.push(group);
    pushUndo(new (std::nothrow) UndoGroup(group));
}

void clearTargetSnapshots() { gTargetSnapshots.removeAll(); }

void saveTargetSnapshots(Stack<UndoGroup>& out) { out = gTargetSnapshots; }

bool undoTargetStep()
{
    if (!gTargetPlaybackActive)
        return false;
    // With nothing left to step back to, only the pending marks are cleared and the answer is
    // false.
    if (gTargetSnapshots.count() == 0) {
        vedClearPendingMarks();
        return false;
    }
    takeNewestBack();
    return true;
}

// Restoring uses up the newest snapshot: of three saved, two remain afterwards.
void restoreTargetSnapshots(const Stack<UndoGroup>& snapshots)
{
    gTargetSnapshots = snapshots;
    if (gTargetSnapshots.count() > 0)
        takeNewestBack();
}

// Each keep replaces the copy and outdates the earlier token: after tokens 1 and 2, only 2
// restores.
int32_t keepTargetSnapshots()
{
    saveTargetSnapshots(gKeptSnapshots);
    return ++gKeptToken;
}

void restoreKeptTargetSnapshots(int32_t token)
{
    if (token == 0 || token != gKeptToken)
        return;
    restoreTargetSnapshots(gKeptSnapshots);
}

// Until the next keep, every token is refused.
void resetKeptTargetSnapshots()
{
    gKeptSnapshots.removeAll();
    gKeptToken = 0;
}
