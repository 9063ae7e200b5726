#pragma once
// Multi-edge targets: places on the part to which the camera is brought so that expected edges
// lie in the picture, searched and entered there in one go. A replayed measure step's taught
// points, the predicted rest of a multi-edge line, circle or arc, and a DRO step's position become
// targets; the tick guides the operator (or drives the stage) to the first, searches its edges once
// it has settled within 20 pixels of the crosshair and offers the edges not found again as
// crosshair targets. Each group or crosshair point entered leaves a snapshot that CANCEL, Undo and
// the undo of the finished measurement take back. Main thread only.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "containers/Stack.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/PosVec.h"
#include "programs/core/UndoAction.h"
#include "video/core/EdgeFinder.h"
#include "video/core/QuickCircleFit.h"

#include <cstdint>

struct TargetEdge {
    int32_t id = 0;
    PosVec position;
    double direction[3] = {1.0, 0.0, 0.0};
};

struct Target {
    PosVec position;
    DeQueue<TargetEdge> edges;
};

// The distance within which a target counts as reached, in overlay pixels.
constexpr double kTargetNearPixels = 20.0;

// A replayed measure step: the first firstCount points now (all below 1), the rest kept for
// PlayRemainingTargets. False for an empty list or an uncalibrated magnification.
bool StartPlaybackMode(const CountPtr<ProbedPointList>& points, int32_t firstCount, bool forceCrosshair);
void PlayRemainingTargets();
// A DRO step's position, shown as a crosshair target.
void StartPlaybackModePos(const PosVec& position);
void StartTargetPlayback(int32_t expectedCount, bool saveToolMode);
// Groups the edges (consumed) into targets that each fit the field of view, nearest first.
void BuildTargetGroups(DeQueue<TargetEdge>& edges);
// The same in the edges' order, for slots and rectangles.
void BuildTargetGroupsInOrder(DeQueue<TargetEdge>& edges);
// Drops the edges the points not yet used already cover, one per such point.
void RemoveMatchedEdges(DeQueue<TargetEdge>& edges, const ProbedPtIterator& points, Array<int32_t>& used);
void TargetPlaybackTick();
void TargetEntryOnEnter();
void TargeEnterPoint(bool entered);
void TargetAttemptFinish();
// A tool-mode button during a playback; true when the press was used.
bool ToggleTargetKind();
int32_t FirstTargetEdgeId();
void AdvanceCrosshairTarget();
// The end of a playback: the marks erased and the tool mode restored.
void vedClearPendingMarks();
// The screen point lies on the last guide arrow of a playback.
bool IsOnGuideArrow(int32_t x, int32_t y);
// The last guide arrow drawn and the target marker's offset.
void lastGuideArrow(int32_t& anchorX, int32_t& anchorY, double (&direction)[2], double& length);
void targetMarkerOffset(int32_t& x, int32_t& y);

// The completion of a multi-edge line, circle or arc from its first points: the rest of the
// feature's edges predicted, those measured dropped, the others played back as targets.
bool completeLineTarget(double& z, EdgeGradient& gradient);
bool completeCircleTarget(double& z, EdgeGradient& gradient);
bool completeArcTarget(double& z, EdgeGradient& gradient);
// The circle of the measured points, the first point's angle and sense (+1 facing out).
bool GetCircleOrArcPoints(double& z, const ProbedPtIterator& points, CircleFitData& fit, double& startAngle,
                          EdgeGradient& gradient, int32_t& sense);
bool GetCircleOrArcPoints(double& z, const ProbedPtIterator& points, CircleFitData& fit, double& startAngle,
                          double& endAngle, EdgeGradient& gradient, int32_t& sense, int32_t& endIndex);

// A snapshot of the target state and the measurement's points; its undo resumes the playback there.
class UndoGroup : public UndoAction {
public:
    UndoGroup() = default;
    // The state now.
    static UndoGroup current();
    void undo() override;

    DeQueue<Target> mTargets;
    Stack<TargetEdge> mPendingEdges;
    ProbedPointList mPoints;
    bool mGuidanceOnly = false;
};

// The target playback in progress, one object: the targets still to be reached and the edges
// found at the current one, the edge signature and height they were recorded with, the point
// count the measurement then expects, the tool mode to go back to, the points kept for
// PlayRemainingTargets, whether a playback runs, whether it only guides (no edge taken) and
// whether the stage has not reached its target yet; the snapshots of its undo, newest on top,
// emptied when a playback starts or ends.
struct TargetPlayback {
    DeQueue<Target> targets;
    Stack<TargetEdge> pendingEdges;
    EdgeGradient signature;
    double z = 0.0;
    int32_t expectedPointCount = 0;
    int32_t savedToolMode = 0;
    CountPtr<ProbedPointList> remainingPoints;
    bool active = false;
    bool guidanceOnly = false;
    bool notReached = false;
    Stack<UndoGroup> snapshots;
};
extern TargetPlayback gPlayback;
void pushTargetSnapshot();
void clearTargetSnapshots();
void saveTargetSnapshots(Stack<UndoGroup>& out);
// CANCEL during a playback: true when it took a snapshot back.
bool undoTargetStep();
void restoreTargetSnapshots(const Stack<UndoGroup>& snapshots);
// The finished measurement keeps one copy of the snapshots: the token names it, and only the
// newest token restores (the undo stack holds one level).
int32_t keepTargetSnapshots();
void restoreKeptTargetSnapshots(int32_t token);
void resetKeptTargetSnapshots();

// Everything back to its start-up state, for tests.
void resetTargetPlayback();
