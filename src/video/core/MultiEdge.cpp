/*
 * Plays back taught points: their edges become targets, each a stage position with the edges to
 * enter there, and the operator or the motors bring the crosshair to the front target. The start
 * functions fill gPlayback; TargetPlaybackTick then drives, draws the marker and the arrow and,
 * once the target is near and still, enters the group's edges. Edges not found collect in
 * pendingEdges and can come back as one-edge targets after the last group. In guidance mode the
 * tick only leads the way, and AdvanceCrosshairTarget drops the front target.
 */
#include "video/core/MultiEdge.h"

#include "devices/Sound.h"
#include "features/core/FeatureList.h"
#include "features/core/MeasuredFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "services/Measure.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ModalWindow.h"
#include "video/core/AutoCircle.h"
#include "video/core/LiveVideo.h"
#include "video/core/MeasuredPoints.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

// The front of the target list is the one being approached. While active is set, guidanceOnly
// decides whether the tick merely guides (true) or enters the edges itself (false). The flag
// notReached holds back every entry until a tick has found the target near.
TargetPlayback gPlayback;

namespace {

using namespace videoTool;

// Also the margin of the limits test, so that a circle is drawn only where it fits as a whole.
constexpr int32_t kMarkerRadius = 20;
constexpr int32_t kAutoCircleRadius = 185;
constexpr uint32_t kFarDwellMs = 3000;

// What the tick draws, kept so that it can be erased.
struct Overlay {
    // Not drawn: the target's screen offset when the current wait for stillness began, against
    // which later offsets are compared.
    double settle[2] = {0.0, 0.0};
    int32_t marker[2] = {320, 240};
    int32_t arrowAnchor[2] = {0, 0};
    double arrowDirection[2] = {0.0, 0.0};
    double arrowLength = 0.0;
    // Guards the erasing: the other arrow fields keep their last values after an erase and alone
    // do not tell whether an arrow is on screen.
    bool arrowDrawn = false;
};
Overlay gOverlay;

int32_t toolMode() { return gVideoProbe.getToolMode(); }
bool isEdgeTool(int32_t mode) { return mode == kSingleEdge || mode == kMultiEdge; }
bool isCrosshairTool(int32_t mode) { return mode == kCrosshair || mode == kOffsetCrosshair; }
bool isRunningHeightMeasurement() { return gProgramManager.isRunning() && isMeasuringHeightPoint(); }

void showTargetMessage(const String& text) { showMessageBox(text, 0, 0, 10, nullptr, true, 400, 170); }

double planeDistanceSquared(const PosVec& a, const PosVec& b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// A NaN makes every comparison false, so one such coordinate would upset the nearest-edge search
// and the boxes that decide the grouping.
bool finitePoint(const ProbedPt& point)
{
    const PosVec p = point.getPosition();
    const UnitVec d = point.getDirection();
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()) && std::isfinite(d.x()) &&
           std::isfinite(d.y()) && std::isfinite(d.z());
}

TargetEdge edgeOf(const ProbedPt& point)
{
    TargetEdge edge;
    edge.id = point.getId();
    edge.position = point.getPosition();
    const UnitVec d = point.getDirection();
    edge.direction[0] = d.x(), edge.direction[1] = d.y(), edge.direction[2] = d.z();
    return edge;
}

// The taught points of a list in order; one not finite (a program file's) plays no part.
template <class Visit>
void forEachTaughtPoint(const CountPtr<ProbedPointList>& list, Visit visit)
{
    if (!list.isValid())
        return;
    for (int32_t i = 0; i < list->count(); ++i) {
        ProbedPt point;
        if (!list->getAt(i, point))
            continue;
        if (!finitePoint(point)) {
            gOtLog << "Target point not finite, left out: " << point.getId() << '\n';
            continue;
        }
        visit(point);
    }
}

// The target stands exactly on its only edge; guidance playback and the way back to groups rely on
// one edge per target.
Target targetOf(const TargetEdge& edge)
{
    Target t;
    t.position = edge.position;
    t.edges.append(edge);
    return t;
}

// Squared distances in X and Y suffice, as they are only compared; Z plays no part. Of two edges
// equally near, the earlier in the list wins. The edge is copied out before its node is removed.
// False, with out untouched, for an empty list.
bool takeNearestEdge(DeQueue<TargetEdge>& edges, const PosVec& from, TargetEdge& out)
{
    auto* best = edges.firstPos();
    if (best == nullptr)
        return false;
    TargetEdge e;
    edges.getPos(best, e);
    double bestDistance = planeDistanceSquared(e.position, from);
    for (auto* p = edges.nextPos(best); p != nullptr; p = edges.nextPos(p)) {
        edges.getPos(p, e);
        const double d = planeDistanceSquared(e.position, from);
        if (d < bestDistance)
            best = p, bestDistance = d;
    }
    edges.getPos(best, out);
    edges.removeNode(best);
    return true;
}

bool takeNearestTarget(DeQueue<Target>& targets, const PosVec& from, Target& out)
{
    auto* best = targets.firstPos();
    if (best == nullptr)
        return false;
    double bestDistance = planeDistanceSquared(best->mData.position, from);
    for (auto* p = targets.nextPos(best); p != nullptr; p = targets.nextPos(p)) {
        const double d = planeDistanceSquared(p->mData.position, from);
        if (d < bestDistance)
            best = p, bestDistance = d;
    }
    targets.getPos(best, out);
    targets.removeNode(best);
    return true;
}

// Greedy chain: each target taken becomes the start for the next search, which is why from is
// passed by value. From x = 0, targets at 5, -4 and 6 come out as -4, 5, 6. The result is not
// necessarily the shortest route.
void sortTargetsNearest(DeQueue<Target>& targets, PosVec from)
{
    DeQueue<Target> sorted;
    Target t;
    while (takeNearestTarget(targets, from, t)) {
        from = t.position;
        sorted.append(t);
    }
    targets = sorted;
}

PosVec crosshairPart()
{
    PosVec p;
    vedGetCrosshairPartPosition(p);
    return p;
}

struct Box {
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    // The first point must set all four limits; merged into the zeros instead, a point at (50, 60)
    // would stretch the box to the origin.
    void add(const PosVec& p, bool first)
    {
        if (first) {
            minX = maxX = p.x();
            minY = maxY = p.y();
            return;
        }
        minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
    }
};

// A target without edges gives a box of zeros, so callers test for that or make sure there is an
// edge.
Box edgeBox(const Target& t)
{
    Box box;
    bool first = true;
    for (auto* p = t.edges.firstPos(); p != nullptr; p = t.edges.nextPos(p)) {
        box.add(p->mData.position, first);
        first = false;
    }
    return box;
}

// Tests whether the box around the target's edges and this one stays strictly smaller than the
// field, and moves the target's centre along; the caller appends the edge. With a field 10 wide
// and edges at x = 0 and 6, an edge at 9 spans 9 and fits, centre 4.5; one at 10 spans 10 and is
// refused, centre 3.
bool edgeFitsTarget(Target& t, const TargetEdge& e, double w, double h)
{
    if (t.edges.count() == 0) {
        t.position = e.position;
        return true;
    }
    const Box own = edgeBox(t);
    Box both = own;
    both.add(e.position, false);
    if (both.maxX - both.minX < w && both.maxY - both.minY < h) {
        t.position = PosVec((both.minX + both.maxX) / 2, (both.minY + both.maxY) / 2, e.position.z());
        return true;
    }
    t.position = PosVec((own.minX + own.maxX) / 2, (own.minY + own.maxY) / 2, e.position.z());
    return false;
}

// Every edge that fits joins the target; stopAtMiss: only up to the first that does not.
void addFittingEdges(DeQueue<TargetEdge>& edges, Target& t, double w, double h, bool stopAtMiss)
{
    auto* p = edges.firstPos();
    while (p != nullptr) {
        // The next node is fetched first, because the current one may be removed from the list
        // below.
        auto* next = edges.nextPos(p);
        if (edgeFitsTarget(t, p->mData, w, h)) {
            t.edges.append(p->mData);
            edges.removeNode(p);
        } else if (stopAtMiss) {
            return;
        }
        p = next;
    }
}

// The field a target must fit and the crosshair offset, in part units.
void searchFieldAndOffset(double& w, double& h, double& ox, double& oy)
{
    vedGetSearchField(w, h);
    vedGetCrosshairOffset(ox, oy);
}

// A target of the edge and of those of the list that fit with it.
Target groupFrom(const TargetEdge& e, DeQueue<TargetEdge>& edges, double w, double h, bool stopAtMiss)
{
    Target t;
    t.edges.append(e);
    if (edges.count() > 0)
        addFittingEdges(edges, t, w, h, stopAtMiss);
    else
        t.position = e.position;
    return t;
}

// Moves the target when its edges, widened by the crosshair offset, reach beyond the field centred
// on c; at most one side per axis is corrected. One edge at x = 0 with field width 10 and offset 6
// reaches 6, past the limit of 5, so x becomes -1. In Y the correction has the opposite sign: the
// same numbers give +1.
void shiftTargetIntoView(Target& t, const PosVec& c, double w, double h, double ox, double oy)
{
    const Box b = edgeBox(t);
    double x = t.position.x(), y = t.position.y();
    if (b.maxX + ox > c.x() + w / 2)
        x -= (b.maxX + ox) - (c.x() + w / 2);
    else if (b.minX - ox < c.x() - w / 2)
        x -= (b.minX - ox) - (c.x() - w / 2);
    if (b.maxY + oy > c.y() + h / 2)
        y += (b.maxY + oy) - (c.y() + h / 2);
    else if (b.minY - oy < c.y() - h / 2)
        y += (b.minY - oy) - (c.y() - h / 2);
    t.position = PosVec(x, y, t.position.z());
}

// The direction is the unit vector opposite to the offset: offset (30, 40) gives distance 50 and
// direction (-0.6, -0.8). Practically on the target there is nothing to divide by, so a fixed
// direction along X is returned.
void targetScreenOffset(const Target& t, double (&offset)[2], double (&direction)[2], double& distance)
{
    const PosVec part(t.position.x(), t.position.y(), 0.0);
    Vec3 o;
    vedPartToOverlayOffset(1, &part, &o);
    offset[0] = o.x(), offset[1] = o.y();
    distance = std::hypot(offset[0], offset[1]);
    if (distance <= 1e-12) {
        direction[0] = 1.0, direction[1] = 0.0;
    } else {
        direction[0] = -offset[0] / distance, direction[1] = -offset[1] / distance;
    }
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t roundAway(double v) { return static_cast<int32_t>(std::lround(v)); }

// Erases the circle at the remembered place, then remembers and draws the new one. While a modal
// window is open nothing is touched, not even the remembered place, so the next draw still erases
// the circle really on screen. Both passes use the same limits test, so only a circle that could
// have been drawn is erased.
void drawTargetMarker(const double (&offset)[2], uint16_t colour)
{
    if (gModalRects.count() > 0)
        return;
    if (gVideoDraw.isInsideLimitsBy(gOverlay.marker[0], gOverlay.marker[1], kMarkerRadius))
        gVideoDraw.drawCircleAt(gOverlay.marker[0], gOverlay.marker[1], VideoDraw::kEraseColour, kMarkerRadius);
    gOverlay.marker[0] = roundAway(offset[0]);
    gOverlay.marker[1] = roundAway(offset[1]);
    if (gVideoDraw.isInsideLimitsBy(gOverlay.marker[0], gOverlay.marker[1], kMarkerRadius))
        gVideoDraw.drawCircleAt(gOverlay.marker[0], gOverlay.marker[1], colour, kMarkerRadius);
}

// Draws the same arrow again in the erase colour, so it must run before any of the remembered
// arrow values change.
void eraseGuideArrow()
{
    if (!gOverlay.arrowDrawn)
        return;
    gVideoDraw.drawArrow(gOverlay.arrowAnchor[0], gOverlay.arrowAnchor[1], gOverlay.arrowDirection[0],
                         gOverlay.arrowDirection[1], gOverlay.arrowLength, VideoDraw::kEraseColour);
    gOverlay.arrowDrawn = false;
}

void drawGuideArrow(const double (&direction)[2], double distance)
{
    if (gModalRects.count() > 0)
        return;
    eraseGuideArrow();
    gOverlay.arrowAnchor[0] = gVideoDraw.centreX();
    gOverlay.arrowAnchor[1] = gVideoDraw.centreY();
    gOverlay.arrowDirection[0] = direction[0];
    gOverlay.arrowDirection[1] = direction[1];
    // The length grows with the distance from 50 up to a cap of 175: distance 0 gives 50, 560
    // gives 112.5, and 1120 or more gives 175.
    gOverlay.arrowLength = std::min(50.0 + distance * 125.0 / 1120.0, 175.0);
    gVideoDraw.drawArrow(gOverlay.arrowAnchor[0], gOverlay.arrowAnchor[1], direction[0], direction[1],
                         gOverlay.arrowLength, gVideoDraw.colour(VideoDraw::kGreen));
    gOverlay.arrowDrawn = true;
}

// Runs at each tick, so a move is posted only when the goal differs from the target; the exact
// comparison works because the goal is expected to hold the very numbers posted. Nothing is sent
// without CNC or while the program run waits.
void driveToTarget(const Target& t)
{
    if (!gSystemConfig.isCncEnabled() || gProgramRun.isWaiting())
        return;
    PosVec goal;
    double q = 0.0;
    gProgramRun.getGotoTarget(goal, q);
    if (goal.x() == t.position.x() && goal.y() == t.position.y() && goal.z() == t.position.z())
        return;
    // The present Q is passed along, so that the move asks for no rotation.
    gProgramRun.postGotoPosition(t.position, gCoordinateConverter.getCurrentQ(), true, false);
}

// Enters nothing: the front target stays until AdvanceCrosshairTarget removes it, or the playback
// ends or is regrouped.
void guideToTarget()
{
    Target t;
    if (!gPlayback.targets.getPos(gPlayback.targets.firstPos(), t))
        return;
    double offset[2], direction[2], distance = 0.0;
    targetScreenOffset(t, offset, direction, distance);
    drawTargetMarker(offset, gVedCrosshairColor);
    drawGuideArrow(direction, distance);
    driveToTarget(t);
}

// Takes the present offset as the new reference and starts the dwell over, so the waiting time
// counts only from the last movement.
void restartSettle(const double (&offset)[2])
{
    gOverlay.settle[0] = offset[0];
    gOverlay.settle[1] = offset[1];
    gVideoAutoEnter.dwellEdge(kFarDwellMs, false);
}

bool settled(const double (&offset)[2])
{
    return std::hypot(offset[0] - gOverlay.settle[0], offset[1] - gOverlay.settle[1]) <= 1.0;
}

// Enters the crosshair's own position, not the taught one, with a fixed direction along Y and no
// gradient; only the id comes from the taught point.
void enterCrosshairPoint(int32_t id)
{
    const PosVec centre = crosshairPart();
    static constexpr int32_t kNoGradient[5] = {0, 0, 0, 0, 0};
    DevicePoint point;
    point.position[0] = centre.x(), point.position[1] = centre.y(), point.position[2] = centre.z();
    point.direction[0] = 0.0, point.direction[1] = 1.0, point.direction[2] = 0.0;
    point.gradient = kNoGradient;
    point.id = id;
    point.repaint = true;
    measure().enterDevicePoint(point);
}

// False when no edge is found at the place or when the edge found is not accepted; the caller
// treats both alike and keeps the edge for later.
bool findAndEnterEdge(const double (&pixel)[2], const double (&direction)[2], EdgeSearchBuffer& buffer, int32_t id)
{
    VideoEdgePoint record;
    if (!FindEdge(pixel[0], pixel[1], direction, gPlayback.signature, record, buffer))
        return false;
    record.id = id;
    return enterImageEdge(record, false);
}

void setTheThreeFlags()
{
    gPlayback.notReached = true;
    gPlayback.active = true;
    gPlayback.guidanceOnly = true;
}

// Turns each pending edge into a target of its own and goes on as guidance with the single-edge
// tool. The expected point count stays, since the points already entered still count towards it.
void pendingEdgesToTargets()
{
    gPlayback.targets.removeAll();
    TargetEdge e;
    while (gPlayback.pendingEdges.pop(e))
        gPlayback.targets.append(targetOf(e));
    sortTargetsNearest(gPlayback.targets, crosshairPart());
    setCrosshairMode(kSingleEdge, true);
    setTheThreeFlags();
    videoCoreListener().pointCountChanged();
    gVideoAutoEnter.reset();
}

// Decides what happens once the targets are used up. With all points entered there is nothing to
// do. A running program finishes the measurement as soon as the accepted number is reached.
// Otherwise, if regroup is set and edges were missed, they are played back singly and the operator
// is told.
void targetFinishCheck(bool regroup)
{
    if (!measuredPoints().isValid() || !isMeasuring())
        return;
    const int32_t entered = gPointsEntered;
    if (entered >= gPlayback.expectedPointCount)
        return;
    const int32_t needed = getAcceptedPointCount(gPlayback.expectedPointCount);
    if (gProgramManager.isRunning() && entered >= needed) {
        measure().finishMeasurement(true);
        return;
    }
    if (!regroup || gPlayback.pendingEdges.count() == 0)
        return;
    pendingEdgesToTargets();
    const int32_t missing = gPlayback.expectedPointCount - entered;
    // Fail texts mean too few points to be accepted, warn texts enough but not all; the latter
    // come only outside a program run, which would have finished above. With 10 expected, 8 needed
    // and 6 entered, "TargetFail2" gets 4 for '#' and 2 for '$'. With 9 entered it is
    // "TargetWarn1", where no number is filled in.
    String text = currentText(entered < needed ? (missing == 1 ? "TargetFail1" : "TargetFail2")
                                               : (missing == 1 ? "TargetWarn1" : "TargetWarn2"));
    if (missing > 1) {
        text.strReplace('#', String(missing));
        if (entered < needed)
            text.strReplace('$', String(needed - entered));
    }
    showTargetMessage(text);
}

// Enters every edge of the front target, of which t is the caller's copy, and then removes that
// target from the list. The target goes even if some edges failed; those wait in pendingEdges
// until the last group is done.
void processTargetGroup(const Target& t)
{
    pushTargetSnapshot();
    gOtLog << "ProcessTargetGroup stitch radius = " << gVedStitchRadius << '\n';
    // One buffer serves all searches of this group.
    EdgeSearchBuffer buffer(gVedStitchRadius);
    int32_t entered = 0;
    for (auto* p = t.edges.firstPos(); p != nullptr; p = t.edges.nextPos(p)) {
        const TargetEdge& e = p->mData;
        bool found = true;
        if (isMeasuringImageFeature()) {
            enterCrosshairPoint(e.id);
        } else if (isRunningHeightMeasurement()) {
            // A height point was taught straight down: its direction has no picture direction.
            found = videoCoreListener().enterHeightPoint();
        } else {
            // The height comes from the playback, not from the taught point; only X and Y are
            // taken from the edge.
            const PosVec part(e.position.x(), e.position.y(), gPlayback.z);
            const UnitVec dir(e.direction[0], e.direction[1], e.direction[2]);
            Vec3 offset;
            UnitVec imageDir;
            vedPartEdgesToPixel(1, &part, &dir, &offset, &imageDir);
            // The conversion gives an offset from the picture centre, while the search wants a
            // pixel: offset (12, -8) with the centre at (320, 240) is pixel (332, 232).
            const double pixel[2] = {offset.x() + gVideoGeometry.centreX, offset.y() + gVideoGeometry.centreY};
            const double direction[2] = {imageDir.x(), imageDir.y()};
            found = findAndEnterEdge(pixel, direction, buffer, e.id);
        }
        if (found)
            ++entered;
        else
            gPlayback.pendingEdges.push(e);
    }
    // Entering a point may itself end the measurement, so the state is asked again before the
    // sound.
    if (entered > 0 && isMeasuring())
        playSound(3);
    redrawPointMarkers();
    videoCoreListener().pointCountChanged();
    Target done;
    gPlayback.targets.popFront(done);
    if (gPlayback.targets.count() == 0) {
        // Must come before the finish check: the check may start a new playback of the missed
        // edges, which clearing afterwards would switch off at once.
        vedClearPendingMarks();
        targetFinishCheck(true);
    }
}

bool startEdgePlayback(const CountPtr<ProbedPointList>& list, bool nearest)
{
    DeQueue<TargetEdge> edges;
    forEachTaughtPoint(list, [&](const ProbedPt& point) {
        edges.append(edgeOf(point));
        // Each point overwrites the signature, so the searches of this playback use the gradients
        // of the last finite point.
        for (int32_t i = 0; i < 5; ++i)
            gPlayback.signature.g[i] = point.getGrad(i);
    });
    // Counted before the grouping, which empties the list.
    const int32_t count = edges.count();
    if (nearest)
        BuildTargetGroups(edges);
    else
        BuildTargetGroupsInOrder(edges);
    // The tool mode is saved in here, so the switch to the multi-edge tool has to follow; the
    // other way round, the end of the playback would restore the wrong tool.
    StartTargetPlayback(count, true);
    if (toolMode() == kSingleEdge)
        setCrosshairMode(kMultiEdge, true);
    gOtLog << "targets=" << gPlayback.targets.count() << '\n';
    return true;
}

// One target per taught point, in nearest-first order from the crosshair. Normally this is
// guidance only, without automatic entry. A height measurement in a running program that can move
// is the exception: it uses the entering playback, so that the tick takes the points itself.
bool startCrosshairPlayback(const CountPtr<ProbedPointList>& list)
{
    gPlayback.targets.removeAll();
    forEachTaughtPoint(list, [](const ProbedPt& point) { gPlayback.targets.append(targetOf(edgeOf(point))); });
    const int32_t count = gPlayback.targets.count();
    sortTargetsNearest(gPlayback.targets, crosshairPart());
    if (toolMode() == kMultiEdge)
        setCrosshairMode(kSingleEdge, true);
    if (isRunningHeightMeasurement() && gProgramRun.canMove(false)) {
        // The tick's immediate entry excludes the crosshair tools, so such a tool is exchanged for
        // the single-edge one first.
        if (isCrosshairTool(toolMode()))
            setCrosshairMode(kSingleEdge, true);
        StartTargetPlayback(count, true);
        return true;
    }
    setTheThreeFlags();
    gPlayback.expectedPointCount = count;
    gPlayback.pendingEdges.removeAll();
    return true;
}

// The edges of the groups not yet reached join those already missed, so a switch to single targets
// loses none of them.
void toCrosshairTargets()
{
    for (auto* t = gPlayback.targets.firstPos(); t != nullptr; t = gPlayback.targets.nextPos(t))
        for (auto* e = t->mData.edges.firstPos(); e != nullptr; e = t->mData.edges.nextPos(e))
            gPlayback.pendingEdges.push(e->mData);
    pendingEdgesToTargets();
}

// The reverse switch: takes the edge out of each single target and groups them all anew. Points
// already entered are added to the expected count: 3 entered and 5 targets left make 8.
void toEdgeGroups()
{
    DeQueue<TargetEdge> edges;
    Target t;
    PosVec last;
    int32_t taken = 0;
    while (gPlayback.targets.popFront(t)) {
        last = t.position;
        TargetEdge e;
        if (!t.edges.popFront(e))
            continue;
        edges.prepend(e);
        ++taken;
    }
    const int32_t entered = measuredPoints().isValid() ? gPointsEntered : 0;
    BuildTargetGroups(edges);
    // Clearing turns the playback off and restores the tool, so the restart must follow it. The
    // restart does not save the tool mode again and so keeps the one from the beginning.
    vedClearPendingMarks();
    StartTargetPlayback(entered + taken, false);
    gOtLog << "targets=" << gPlayback.targets.count() << "  first=" << last.x() << "," << last.y() << "," << last.z()
           << '\n';
}

bool anyPoints(int32_t minimum) { return gPointsEntered >= minimum; }

void autoCircleAtCrosshair()
{
    double centre[2] = {0.0, 0.0};
    double radius = 0.0;
    AutoCircle(static_cast<int32_t>(std::lround(gVideoGeometry.centreX)),
               static_cast<int32_t>(std::lround(gVideoGeometry.centreY)), getCirclePoints(), kAutoCircleRadius, centre,
               radius, true, false);
}

}  // namespace

// Plays the first firstCount points and holds back the rest for PlayRemainingTargets: of 7 points
// with firstCount 3, points 0 to 2 play now and 3 to 6 wait. Below 1 the whole list plays and
// nothing waits. False, with the playback state untouched, for a null list or an uncalibrated
// magnification.
bool StartPlaybackMode(const CountPtr<ProbedPointList>& points, int32_t firstCount, bool forceCrosshair)
{
    if (!points.isValid()) {
        std::fputs("StartPlaybackMode invalid list\n", stdout);
        return false;
    }
    if (!isMagCalibrated()) {
        std::fputs("StartPlaybackMode not calibrated\n", stdout);
        return false;
    }
    CountPtr<ProbedPointList> first;
    gPlayback.remainingPoints = new (std::nothrow) ProbedPointList;
    if (firstCount < 1) {
        first = points;
    } else {
        first = new (std::nothrow) ProbedPointList;
        for (int32_t i = 0; i < points->count(); ++i) {
            ProbedPt point;
            points->getAt(i, point);
            if (i < firstCount) {
                if (first.isValid())
                    first->addPoint(point);
            } else if (gPlayback.remainingPoints.isValid()) {
                gPlayback.remainingPoints->addPoint(point);
            }
        }
    }
    // Saved before a start function can change the tool, because the crosshair way does not always
    // save it itself.
    gPlayback.savedToolMode = toolMode();
    // Groups with an edge search need an edge tool; height points in a program run and image
    // features are entered without that search and go the crosshair way.
    const bool edge =
        isEdgeTool(gPlayback.savedToolMode) && !isRunningHeightMeasurement() && !isMeasuringImageFeature();
    if (!edge || forceCrosshair)
        return startCrosshairPlayback(first);
    return startEdgePlayback(first, isPlaybackTargetType());
}

void PlayRemainingTargets()
{
    // Nothing held back: no playback of no targets.
    if (!gPlayback.remainingPoints.isValid() || gPlayback.remainingPoints->count() == 0) {
        gPlayback.remainingPoints = CountPtr<ProbedPointList>();
        return;
    }
    if (isEdgeTool(toolMode()))
        startEdgePlayback(gPlayback.remainingPoints, isPlaybackTargetType());
    else
        startCrosshairPlayback(gPlayback.remainingPoints);
    // Released only now, as the start functions read the list through a reference to this very
    // pointer.
    gPlayback.remainingPoints = CountPtr<ProbedPointList>();
}

// Guidance to a single place, for which no taught list is needed. The edge made here only carries
// the position.
void StartPlaybackModePos(const PosVec& position)
{
    if (!isMagCalibrated()) {
        std::fputs("StartPlaybackModePos not calibrated\n", stdout);
        return;
    }
    TargetEdge edge;
    edge.position = position;
    gPlayback.targets.removeAll();
    gPlayback.targets.append(targetOf(edge));
    gPlayback.savedToolMode = toolMode();
    if (gPlayback.savedToolMode == kMultiEdge)
        setCrosshairMode(kSingleEdge, true);
    setTheThreeFlags();
}

// Expects the targets to be built already and does not touch them. The missed edges, the dwell and
// the snapshots of an earlier playback are cleared. Pass saveToolMode as false when going on with
// a playback whose saved tool must survive.
void StartTargetPlayback(int32_t expectedCount, bool saveToolMode)
{
    if (saveToolMode)
        gPlayback.savedToolMode = toolMode();
    gVideoProbe.eraseToolGraphics(toolMode());
    gPlayback.notReached = true;
    gPlayback.active = true;
    gPlayback.guidanceOnly = false;
    gPlayback.expectedPointCount = expectedCount;
    gPlayback.pendingEdges.removeAll();
    gVideoAutoEnter.reset();
    clearTargetSnapshots();
}

// Empties edges into groups: the nearest edge starts a group, every other edge that fits joins it
// wherever it stands in the list, and the next search starts from that group.
void BuildTargetGroups(DeQueue<TargetEdge>& edges)
{
    gOtLog << "BuildTargetGroups\n";
    gPlayback.targets.removeAll();
    PosVec from = crosshairPart();
    double w = 0.0, h = 0.0, ox = 0.0, oy = 0.0;
    searchFieldAndOffset(w, h, ox, oy);
    TargetEdge e;
    while (takeNearestEdge(edges, from, e)) {
        Target t = groupFrom(e, edges, w, h, false);
        // Taken before the shift, so that the next nearest edge is measured from the middle of the
        // edges and not from the displaced stage position.
        from = t.position;
        shiftTargetIntoView(t, t.position, w, h, ox, oy);
        gPlayback.targets.append(t);
    }
}

// Keeps the taught order: a group ends at the first edge that does not fit, even if later ones
// would. The crosshair offset is applied to each group in full, subtracted in X and added in Y.
void BuildTargetGroupsInOrder(DeQueue<TargetEdge>& edges)
{
    gPlayback.targets.removeAll();
    double w = 0.0, h = 0.0, ox = 0.0, oy = 0.0;
    searchFieldAndOffset(w, h, ox, oy);
    TargetEdge e;
    while (edges.popFront(e)) {
        Target t = groupFrom(e, edges, w, h, true);
        t.position = PosVec(t.position.x() - ox, t.position.y() + oy, t.position.z());
        gPlayback.targets.append(t);
    }
}

// Strikes out the edges whose points are already measured. Each round removes the closest pair of
// an edge and an unused point, and appends that point's index to used. Points at x = 0 and 10
// against edges at 1, 9 and 30 remove 1 and then 9; 30 remains.
void RemoveMatchedEdges(DeQueue<TargetEdge>& edges, const ProbedPtIterator& points, Array<int32_t>& used)
{
    Array<PosVec> positions;
    ProbedPtIterator it;
    // A separate iterator walks the list, so the caller's keeps its position.
    if (DeQueue<ProbedPt>* list = points.container())
        it.attach(*list);
    ProbedPt point;
    for (it.first(); it.get(point); it.next())
        positions.append(point.getPosition());
    const int32_t n = static_cast<int32_t>(positions.count());
    Array<bool> isUsed;
    for (int32_t i = 0; i < n; ++i)
        isUsed.append(false);
    for (uint32_t i = 0; i < used.count(); ++i) {
        int32_t index = -1;
        if (used.get(i, index) && index >= 0 && index < n)
            isUsed.setAt(static_cast<uint32_t>(index), true);
    }
    const auto score = [&](const TargetEdge& e, int32_t& pointIndex) {
        // Squared distances cannot be negative, so -1 marks that no unused point has been seen;
        // pointIndex then stays as the caller set it.
        double best = -1.0;
        for (int32_t i = 0; i < n; ++i) {
            bool taken = false;
            isUsed.get(static_cast<uint32_t>(i), taken);
            if (taken)
                continue;
            PosVec p;
            positions.get(static_cast<uint32_t>(i), p);
            const double d = planeDistanceSquared(e.position, p);
            if (best < 0.0 || d < best)
                best = d, pointIndex = i;
        }
        return best;
    };
    for (int32_t round = n - static_cast<int32_t>(used.count()); round > 0; --round) {
        // More points than edges (FINISH past the target size): stop once none is left.
        auto* candidate = edges.firstPos();
        if (candidate == nullptr)
            return;
        int32_t candidatePoint = -1;
        double candidateScore = score(candidate->mData, candidatePoint);
        // The unused points are the same for each edge: if the first edge has one, so have the
        // others, and no -1 can win the comparison below.
        if (candidatePoint < 0)
            return;
        for (auto* p = edges.nextPos(candidate); p != nullptr; p = edges.nextPos(p)) {
            int32_t pointIndex = -1;
            const double s = score(p->mData, pointIndex);
            if (s < candidateScore)
                candidate = p, candidateScore = s, candidatePoint = pointIndex;
        }
        edges.removeNode(candidate);
        isUsed.setAt(static_cast<uint32_t>(candidatePoint), true);
        used.append(candidatePoint);
    }
}

// One step of the approach, working on a copy of the front target. Entry needs the target near,
// then an offset that holds still, and then either axes under CNC in a running program or the end
// of the dwell.
void TargetPlaybackTick()
{
    if (gPlayback.guidanceOnly) {
        guideToTarget();
        return;
    }
    Target t;
    if (!gPlayback.targets.getPos(gPlayback.targets.firstPos(), t))
        return;
    driveToTarget(t);
    double offset[2], direction[2], distance = 0.0;
    targetScreenOffset(t, offset, direction, distance);
    if (distance >= kTargetNearPixels) {
        drawTargetMarker(offset, gVideoDraw.colour(VideoDraw::kRed));
        drawGuideArrow(direction, distance);
        // Leaving the near zone cancels what was reached, so coming back needs a fresh wait for
        // stillness.
        gPlayback.notReached = true;
        gVideoAutoEnter.dwellEdge(kFarDwellMs, false);
        return;
    }
    drawTargetMarker(offset, gVideoDraw.colour(VideoDraw::kGreen));
    drawGuideArrow(direction, distance);
    // The marker and arrow stay up to date while the program waits, but no point is entered.
    if (gProgramManager.isRunning() && gProgramRun.isWaiting())
        return;
    // The first near tick only sets the reference for stillness; entry is possible at a later tick
    // at the earliest.
    if (gPlayback.notReached) {
        gPlayback.notReached = false;
        restartSettle(offset);
        return;
    }
    if (!settled(offset)) {
        restartSettle(offset);
        return;
    }
    // With X and Y both driven, a still picture means the move has ended, so no dwell is needed.
    // Hand-moved axes and the crosshair tools wait for the timeout below.
    if (gProgramManager.isRunning() && !isCrosshairTool(toolMode()) && ProgramRun::isAxisCnc(0) &&
        ProgramRun::isAxisCnc(1)) {
        processTargetGroup(t);
        return;
    }
    const int32_t dwell = isEdgeTool(toolMode()) ? gVedEdgeTimeout : gVedCrosshairTimeout;
    if (gVideoAutoEnter.dwellEdge(static_cast<uint32_t>(dwell), true))
        processTargetGroup(t);
}

// ENTER replaces the dwell but not the other conditions: the target must have been reached in a
// tick, still be near and not have moved from the reference.
void TargetEntryOnEnter()
{
    if (gPlayback.guidanceOnly || gPlayback.notReached)
        return;
    Target t;
    if (!gPlayback.targets.getPos(gPlayback.targets.firstPos(), t))
        return;
    double offset[2], direction[2], distance = 0.0;
    targetScreenOffset(t, offset, direction, distance);
    if (distance < kTargetNearPixels && settled(offset))
        processTargetGroup(t);
}

// During a playback this is just an attempt to enter the front target. Otherwise the number of
// points decides: none with entered false starts the automatic circle, while two points of a line
// or three of a circle or arc, with entered true, let the feature be completed from them.
void TargeEnterPoint(bool entered)
{
    std::fputs("TargeEnterPoint\n", stdout);
    if (gPlayback.active) {
        TargetEntryOnEnter();
        return;
    }
    if (!measuredPoints().isValid()) {
        std::fputs("TargeEnterPoint invalid list\n", stdout);
        if (!entered && isMeasuringCircle()) {
            std::fputs("TargeEnterPoint circle2\n", stdout);
            autoCircleAtCrosshair();
        }
        return;
    }
    std::printf("TargeEnterPoint count: %d\n", static_cast<int>(gPointsEntered));
    switch (gPointsEntered) {
    case 0:
        if (!entered && isMeasuringCircle()) {
            std::fputs("TargeEnterPoint circle1\n", stdout);
            autoCircleAtCrosshair();
        }
        break;
    case 2:
        if (entered && isMeasuringLineOrAngle())
            completeLineTarget(gPlayback.z, gPlayback.signature);
        break;
    case 3:
        if (entered && isMeasuringCircle())
            completeCircleTarget(gPlayback.z, gPlayback.signature);
        else if (entered && isMeasuringArc())
            completeArcTarget(gPlayback.z, gPlayback.signature);
        break;
    default:
        // The later leg of an angle: with 7 points entered and getMeasuredLegCount() at 5, the
        // difference of 2 is enough for a line. A count of exactly 2 is handled above.
        if (entered && isMeasuringAngle() && gPointsEntered - getMeasuredLegCount() == 2)
            completeLineTarget(gPlayback.z, gPlayback.signature);
        break;
    }
    std::fflush(stdout);
}

// Completes the feature from the points so far: at least 2 for a line or angle, 3 for a circle or
// arc. With fewer nothing happens and no message appears; a message means that the completion
// itself failed.
void TargetAttemptFinish()
{
    std::fputs("TargetAttemptFinish\n", stdout);
    if (!measuredPoints().isValid())
        return;
    std::printf("TargetAttemptFinish count: %d\n", static_cast<int>(gPointsEntered));
    std::fflush(stdout);
    if (isMeasuringLineOrAngle() && anyPoints(2)) {
        if (!completeLineTarget(gPlayback.z, gPlayback.signature))
            showTargetMessage(currentText("MultiLineFail"));
    } else if (isMeasuringCircle() && anyPoints(3)) {
        if (!completeCircleTarget(gPlayback.z, gPlayback.signature))
            showTargetMessage(currentText("MultiCircleFail"));
    } else if (isMeasuringArc() && anyPoints(3)) {
        if (!completeArcTarget(gPlayback.z, gPlayback.signature))
            showTargetMessage(currentText("MultiArcFail"));
    }
}

// Switches a running program between single targets and edge groups, keeping the edges still open.
// Outside a program run the playback is ended instead, and the return is false as if there had
// been none.
bool ToggleTargetKind()
{
    if (!gPlayback.active)
        return false;
    if (!gProgramManager.isRunning()) {
        gPlayback.active = false;
        return false;
    }
    if (gPlayback.guidanceOnly)
        toEdgeGroups();
    else
        toCrosshairTargets();
    return true;
}

// Gives the id of the taught point that the next crosshair entry belongs to, 0 without guidance or
// without a target. It also takes a snapshot, so it is more than a query and should be called once
// per entry, before AdvanceCrosshairTarget removes the target.
int32_t FirstTargetEdgeId()
{
    if (!gPlayback.active || !gPlayback.guidanceOnly)
        return 0;
    pushTargetSnapshot();
    Target t;
    TargetEdge e;
    if (!gPlayback.targets.getPos(gPlayback.targets.firstPos(), t) || !t.edges.getPos(t.edges.firstPos(), e))
        return 0;
    return e.id;
}

// After the last target the playback is closed first and the finish check follows, without
// regrouping: it can finish a running program's measurement but starts no new targets.
void AdvanceCrosshairTarget()
{
    if (!gPlayback.active || !gPlayback.guidanceOnly)
        return;
    Target t;
    gPlayback.targets.popFront(t);
    if (gPlayback.targets.count() > 0)
        return;
    vedClearPendingMarks();
    targetFinishCheck(false);
}

// Ends the playback and gives back the saved tool; without an active playback it does nothing, so
// a second call cannot change the tool again. The target list is left as it is.
void vedClearPendingMarks()
{
    if (!gPlayback.active)
        return;
    gPlayback.active = false;
    clearTargetSnapshots();
    // As with drawing, nothing is erased while a modal window is open.
    if (gModalRects.count() == 0) {
        if (gVideoDraw.isInsideLimits(gOverlay.marker[0], gOverlay.marker[1]))
            gVideoDraw.drawCircleAt(gOverlay.marker[0], gOverlay.marker[1], VideoDraw::kEraseColour, kMarkerRadius);
        eraseGuideArrow();
    }
    gVideoAutoEnter.reset();
    setCrosshairMode(gPlayback.savedToolMode, false);
}

// With the anchor at (320, 240), direction (-0.6, -0.8) and length 100 the tip is at (260, 160),
// so x from 260 to 320 and y from 160 to 240 count as hits, edges included.
bool IsOnGuideArrow(int32_t x, int32_t y)
{
    if (!gPlayback.active)
        return false;
    // The box between the anchor and the tip, whichever way the arrow points.
    const double ax = gOverlay.arrowAnchor[0], ay = gOverlay.arrowAnchor[1];
    const double tx = ax + gOverlay.arrowDirection[0] * gOverlay.arrowLength;
    const double ty = ay + gOverlay.arrowDirection[1] * gOverlay.arrowLength;
    return std::min(ax, tx) <= x && x <= std::max(ax, tx) && std::min(ay, ty) <= y && y <= std::max(ay, ty);
}

// Gives the last arrow drawn even if it has been erased since, because erasing keeps these values.
void lastGuideArrow(int32_t& anchorX, int32_t& anchorY, double (&direction)[2], double& length)
{
    anchorX = gOverlay.arrowAnchor[0];
    anchorY = gOverlay.arrowAnchor[1];
    direction[0] = gOverlay.arrowDirection[0];
    direction[1] = gOverlay.arrowDirection[1];
    length = gOverlay.arrowLength;
}

void targetMarkerOffset(int32_t& x, int32_t& y)
{
    x = gOverlay.marker[0];
    y = gOverlay.marker[1];
}

// Sets the state back without drawing anything or restoring the tool, unlike vedClearPendingMarks;
// the remembered marker and arrow are forgotten, so they can no longer be erased afterwards.
void resetTargetPlayback()
{
    gPlayback.targets.removeAll();
    gPlayback.pendingEdges.removeAll();
    gPlayback.signature = EdgeGradient();
    gPlayback.z = 0.0;
    gPlayback.expectedPointCount = 0;
    gPlayback.savedToolMode = 0;
    gPlayback.remainingPoints = CountPtr<ProbedPointList>();
    gPlayback.active = false;
    gPlayback.guidanceOnly = false;
    gPlayback.notReached = false;
    gOverlay = Overlay();
    clearTargetSnapshots();
    resetKeptTargetSnapshots();
}
