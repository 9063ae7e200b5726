// Snapshots of the target playback, taken before each group or crosshair point is entered, and
// their restoring by CANCEL, by Undo and by the undo of a finished measurement.
#include "video/core/MultiEdge.h"

#include "programs/core/UndoStack.h"
#include "services/Measure.h"
#include "video/core/LiveVideo.h"
#include "video/core/MeasuredPoints.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoSettings.h"

#include <new>

namespace {

// The finished measurement's copy and the token that names it.
Stack<UndoGroup> gKeptSnapshots;
int32_t gKeptToken = 0;

void takeNewestBack()
{
    UndoGroup newest;
    if (!gPlayback.snapshots.pop(newest))
        return;
    pushUndo(new (std::nothrow) UndoGroup(UndoGroup::current()));
    newest.undo();
}

}  // namespace

UndoGroup UndoGroup::current()
{
    UndoGroup group;
    group.mTargets = gPlayback.targets;
    group.mPendingEdges = gPlayback.pendingEdges;
    if (const CountPtr<ProbedPointList> points = measuredPoints(); points.isValid())
        group.mPoints = *points;
    group.mGuidanceOnly = gPlayback.guidanceOnly;
    return group;
}

void UndoGroup::undo()
{
    gPlayback.targets = mTargets;
    gPlayback.pendingEdges = mPendingEdges;
    measure().restorePoints(mPoints);
    gPlayback.guidanceOnly = mGuidanceOnly;
    videoCoreListener().pointCountChanged();
    gVideoProbe.eraseToolGraphics(gVideoProbe.getToolMode());
    setCrosshairMode(mGuidanceOnly ? videoTool::kSingleEdge : videoTool::kMultiEdge, true);
    gPlayback.guidanceOnly = mGuidanceOnly;
    gPlayback.notReached = true;
    gPlayback.active = true;
    gVideoAutoEnter.reset();
}

void pushTargetSnapshot()
{
    UndoGroup group = UndoGroup::current();
    gPlayback.snapshots.push(group);
    pushUndo(new (std::nothrow) UndoGroup(group));
}

void clearTargetSnapshots() { gPlayback.snapshots.removeAll(); }

void saveTargetSnapshots(Stack<UndoGroup>& out) { out = gPlayback.snapshots; }

bool undoTargetStep()
{
    if (!gPlayback.active)
        return false;
    if (gPlayback.snapshots.count() == 0) {
        vedClearPendingMarks();
        return false;
    }
    takeNewestBack();
    return true;
}

void restoreTargetSnapshots(const Stack<UndoGroup>& snapshots)
{
    gPlayback.snapshots = snapshots;
    if (gPlayback.snapshots.count() > 0)
        takeNewestBack();
}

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

void resetKeptTargetSnapshots()
{
    gKeptSnapshots.removeAll();
    gKeptToken = 0;
}
