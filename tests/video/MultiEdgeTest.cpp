// Multi-edge targets on the measurement's desktop over the fake host: the completion of lines,
// circles and arcs from their first points, the grouping of edges into targets, the playback of
// taught points on a grey frame through the video probe's tick and ENTER, the guide marks, and the
// snapshots that CANCEL, Undo and the undo of a finished measurement take back.
#include "CameraFrame.h"
#include "VideoFixture.h"

#include "features/core/FeaturePoints.h"
#include "features/core/LineFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/Finish.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "measure/ProgramStepMeasure.h"
#include "misc/SetupSettings.h"
#include "misc/TimerCmdList.h"
#include "partprograms/ProgramControl.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/core/UndoStack.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/VideoFake.h"
#include "video/core/EdgeFrame.h"
#include "video/core/LiveVideo.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
// Part millimetres covered by one picture pixel, given to both axes of M1 in SetUp(). The disc of
// 60 pixels in the last test therefore has a radius of 0.3 mm.
constexpr double kPixel = 0.005;
constexpr int32_t kLine = 5, kCircle = 1, kArc = 10;
constexpr int32_t kCancel = 18, kEnter = 16;

// The camera's magnification and the target marks' ends answered by the video module,
// as the program connects them; installed while it lives.
struct TargetVideo : VideoCamera {
    // vedClearPendingMarks() also ends a running playback, so when the measurement asks for its
    // marks to be cleared, the targets in gPlayback end with them.
    void clearPendingEdgeMarks() override { vedClearPendingMarks(); }
    void startPlaybackModePos(const PosVec& position) override { StartPlaybackModePos(position); }
};

// Fixture with a calibrated M1, a 640 x 480 picture centred on the crosshair and an empty
// playback. Tests either let StartPlaybackMode() build the targets from a taught list, or fill
// gPlayback.targets by hand and call StartTargetPlayback(); in both cases tick() has to run before
// ENTER can take a target.
class MultiEdgeTargets : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        // The message boxes are compared word for word, so the texts are supplied here. In
        // TargetFail2 the # is replaced by the number of points left and the $ by the smallest
        // number still wanted.
        static const char* const kTexts[][2] = {
            {"MultiCircleFail", "The circle needs to be started with at least three points."},
            {"TargetFail2",
             "# more points are programmed...\nProbe a minimum of $ more points and then press Finish to continue."},
        };
        for (const auto& text : kTexts)
            gCurrentText->add(text[0], "", text[1]);
        // The order counts: load() makes M1, its size is set and saved, and the converter is
        // refreshed last so that it works with 0.005 and not with the size from before.
        gMagnificationList.load();
        CountPtr<Magnification> mag;
        ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
        mag->mPixelSizeX = mag->mPixelSizeY = kPixel;
        gMagnificationList.saveMag(mag);
        gCoordinateConverter.refresh();
        gVideoGeometry.centreX = 320.0;
        gVideoGeometry.centreY = 240.0;
        gVideoGeometry.mWidth = kFrameWidth;
        gVideoGeometry.mHeight = kFrameHeight;
        gVideoGeometry.mBaseX = 320.0;
        gVideoGeometry.mBaseY = 240.0;
        gVideoDraw.setArea(80, 72, 719, 528);
        testUnit().setViewMode(0);
        // Measurements stay open until a test ends them. The one test that wants them to finish at
        // the last needed point turns this on after SetUp().
        setAutoFinish(false);
        resetTargetPlayback();
    }
    void TearDown() override
    {
        // The playback and the undo stack are global and would reach into the next test, so both
        // are emptied before the base class takes the rest down.
        resetTargetPlayback();
        clearUndo();
        // Without these keys the features are completed to 16 points, which the first test relies
        // on; a linePoints of 1 or 2 left behind would break it.
        for (const char* key : {"linePoints", "circlePoints", "arcPoints"})
            sramRemove(vedKeys::kSection, key);
        VideoTest::TearDown();
    }
    // The part position that the overlay shows at offset (u, v) from the crosshair.
    static PosVec partAtOffset(double u, double v)
    {
        const PosVec origin = crosshair();
        // Two probe points, 1 mm from the crosshair along part x and part y. Their overlay offsets
        // less that of the crosshair give the columns of the linear map, whatever its scale, turn
        // or mirroring.
        const PosVec along[2] = {PosVec(origin.x() + 1.0, origin.y(), 0.0), PosVec(origin.x(), origin.y() + 1.0, 0.0)};
        Vec3 o0, o[2];
        vedPartToOverlayOffset(1, &origin, &o0);
        vedPartToOverlayOffset(2, along, o);
        // Solve the 2 x 2 map from part millimetres to overlay pixels.
        const double a = o[0].x() - o0.x(), b = o[1].x() - o0.x(), c = o[0].y() - o0.y(), d = o[1].y() - o0.y();
        // Cramer's rule for a*dx + b*dy = du and c*dx + d*dy = dv, where the crosshair's own
        // offset o0 is taken off first. If 1 mm were 200 pixels on unturned axes, du = 20 would
        // give dx = 20 / 200 = 0.1 mm. det must not be 0, which holds as long as the two steps are
        // not shown as parallel.
        const double det = a * d - b * c;
        const double du = u - o0.x(), dv = v - o0.y();
        return PosVec(origin.x() + (d * du - b * dv) / det, origin.y() + (a * dv - c * du) / det, 0.0);
    }
    static PosVec crosshair()
    {
        PosVec p;
        vedGetCrosshairPartPosition(p);
        return p;
    }
    // The part position and direction of a picture point on the frame's edge, as the probe finds it.
    static PosVec partOfPixel(double x, double y, const double (&dir)[2], UnitVec& partDir)
    {
        const double pos[2] = {x, y};
        PosVec part;
        // Uses the global geometry that SetUp() filled in, so the result is right just for the 640
        // x 480 picture centred at (320, 240).
        vedEdgeToPart(gVideoGeometry, pos, dir, part, partDir);
        return part;
    }
    // A vertical step from dark to light at column 330, down to the row (the rest dark).
    void edgeFrame(int32_t lastRow)
    {
        // The whole picture starts dark and the light part is painted over it down to lastRow.
        // Passing kFrameHeight gives an edge over the full height, as the loop also stops at the
        // last row.
        mPixels.assign(kFrameWidth * kFrameHeight, 30);
        for (int32_t y = 0; y <= lastRow && y < kFrameHeight; ++y)
            for (int32_t x = 330; x < kFrameWidth; ++x)
                mPixels[y * kFrameWidth + x] = 200;
        mFrame = EdgeFrame::greyFrame(mPixels.data(), kFrameWidth, kFrameHeight);
        // The old scope has to go before the new one is built. The assignment alone would
        // construct the new scope first and destroy the old one after it, so the two would overlap
        // in the wrong order.
        mScope.reset();
        mScope = std::make_unique<EdgeFrameScope>(mFrame);
    }
    // Taught points of the edge at column 330 in these rows, with the signature of row 240.
    static CountPtr<ProbedPointList> taughtEdge(const std::vector<double>& rows)
    {
        // The direction is +x, from dark to light. The signature is measured on the frame in use,
        // so tests that want the edges found again call edgeFrame() before this.
        const double u[2] = {1.0, 0.0};
        EdgeGradient g;
        edgeSignature(330.0, 240.0, u, g);
        CountPtr<ProbedPointList> list(new ProbedPointList);
        int32_t id = 1;
        for (double row : rows) {
            UnitVec dir;
            // Column 329 is the last dark one and 330 the first light one, so the edge lies
            // between them at 329.5. Ids count from 1 in the order of the rows, which lets a test
            // tell which taught point was entered.
            ProbedPt point(partOfPixel(329.5, row, u, dir), dir, CountPtr<ProbeTip>());
            point.setId(id++);
            for (int32_t i = 0; i < 5; ++i)
                point.setGrad(i, g.g[i]);
            list->addPoint(point);
        }
        return list;
    }
    // The measurement ended, and the list shown, before the next one begins.
    static void endMeasurement()
    {
        // The marks are cleared first so that the measurement is not finished with a playback
        // still active. runEvents() then lets the queued work of finishing run before another
        // measurement begins.
        vedClearPendingMarks();
        finishMeasurement(true);
        runEvents();
    }
    void tick()
    {
        // The clock moves before the tick, so the tick sees 200 more than the one before it.
        // Waiting in real time would make the stillness checks depend on the machine.
        mHost.advanceClock(200);
        vedTick(true);
    }
    // Summed over the targets, so the result doesn't depend on how the edges were grouped.
    static int32_t targetEdgeCount()
    {
        int32_t n = 0;
        for (auto* t = gPlayback.targets.firstPos(); t != nullptr; t = gPlayback.targets.nextPos(t))
            n += t->mData.edges.count();
        return n;
    }
    static int32_t firstTargetFirstId()
    {
        Target t;
        TargetEdge e;
        // Stands for "no target" or "a target without edges". The ids made by taughtEdge() start
        // at 1 and can't be mistaken for it.
        if (!gPlayback.targets.getPos(gPlayback.targets.firstPos(), t) || !t.edges.getPos(t.edges.firstPos(), e))
            return -1;
        return e.id;
    }
    static void enterPoint(const PosVec& at, const UnitVec& dir, int32_t id = 0)
    {
        DevicePoint point;
        point.position[0] = at.x(), point.position[1] = at.y(), point.position[2] = at.z();
        point.direction[0] = dir.x(), point.direction[1] = dir.y(), point.direction[2] = dir.z();
        point.id = id;
        // An ASSERT in a helper leaves the helper alone: the test is marked as failed but goes on
        // with the point missing.
        ASSERT_EQ(enterDevicePoint(point), 1);
    }
    // A target of edges at the crosshair, played back as an edge playback.
    static Target targetAt(const PosVec& position, const std::vector<TargetEdge>& edges)
    {
        Target t;
        t.position = position;
        for (const TargetEdge& e : edges)
            t.edges.append(e);
        return t;
    }
    // Copies id, position and direction but not the gradients, because an edge target carries
    // none. Tests that build targets this way also call useSignatureOf().
    static std::vector<TargetEdge> edgesOf(const CountPtr<ProbedPointList>& list)
    {
        std::vector<TargetEdge> out;
        for (int32_t i = 0; i < list->count(); ++i) {
            ProbedPt p;
            list->getAt(i, p);
            TargetEdge e;
            e.id = p.getId();
            e.position = p.getPosition();
            e.direction[0] = p.getDirection().x();
            e.direction[1] = p.getDirection().y();
            e.direction[2] = p.getDirection().z();
            out.push_back(e);
        }
        return out;
    }
    // Takes the signature of the first point for the whole playback, which suits lists from
    // taughtEdge(), where the points share one signature. Needed when the targets are set by hand.
    static void useSignatureOf(const CountPtr<ProbedPointList>& list)
    {
        ProbedPt p;
        list->getAt(0, p);
        for (int32_t i = 0; i < 5; ++i)
            gPlayback.signature.g[i] = p.getGrad(i);
    }

    TargetVideo mTargetVideo;
    // Copied when the fixture is constructed, which is before SetUp() changes the globals, and put
    // back when it is destroyed, after TearDown().
    KeepGlobal<VideoGeometry> mGeometry{gVideoGeometry};
    KeepGlobal<VideoDraw> mDraw{gVideoDraw};
    ScopedUnitState mViewMode;
    // The order of these three matters on destruction, which runs from the last to the first: the
    // scope ends before the frame it shows, and the frame before its pixels.
    std::vector<uint8_t> mPixels;
    EdgeFrame mFrame;
    std::unique_ptr<EdgeFrameScope> mScope;
};

// Angles run counter-clockwise from +x: for the centre (10, 20) and radius 2, 90 degrees gives
// (10, 22).
PosVec onCircle(double cx, double cy, double r, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return PosVec(cx + r * std::cos(a), cy + r * std::sin(a), 0.0);
}

// A sense of +1 points away from the centre and -1 towards it, on the same angles as onCircle().
UnitVec radial(double degrees, double sense)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return UnitVec(sense * std::cos(a), sense * std::sin(a), 0.0);
}

}  // namespace

// Points entered and edges generated add up to 16 in each case: 3 + 13 for circle and arc, 2 + 14
// for the line. Generated edges that fall on points already measured are dropped, two for the
// circle and one for the arc, so nothing is probed twice.
TEST_F(MultiEdgeTargets, theFirstPointsCompleteTheRestOfTheFeatureAsTargets)
{
    struct Case {
        const char* name;
        int32_t type;
        std::vector<double> angles;  // degrees about (10, 20), radius 2; a line: x positions
        double sense;                // the first point's direction: +1 away from the centre
        int32_t edges;               // generated less those the points cover
    };
    const Case cases[] = {
        {"circle", kCircle, {0, 100, 200}, 1, 15 - 2},
        {"circle facing its centre", kCircle, {0, 100, 200}, -1, 15 - 2},
        {"arc", kArc, {0, 40, 80}, 1, 14 - 1},
        {"arc facing its centre", kArc, {0, 40, 80}, -1, 14 - 1},
        {"line", kLine, {0, 3}, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginMeasurement(c.type, false);
        runEvents();
        for (double a : c.angles) {
            if (c.type == kLine)
                enterPoint(PosVec(a, 5.0, 0.0), UnitVec(0.0, 1.0, 0.0));
            else
                enterPoint(onCircle(10, 20, 2, a), radial(a, c.sense));
        }
        double z = 0.0;
        EdgeGradient g;
        const bool done = c.type == kLine     ? completeLineTarget(z, g)
                          : c.type == kCircle ? completeCircleTarget(z, g)
                                              : completeArcTarget(z, g);
        ASSERT_TRUE(done);
        EXPECT_EQ(targetEdgeCount(), c.edges);
        EXPECT_EQ(gPlayback.expectedPointCount, 16);
        EXPECT_TRUE(gPlayback.active && !gPlayback.guidanceOnly) << "an edge playback";
        for (auto* t = gPlayback.targets.firstPos(); t != nullptr; t = gPlayback.targets.nextPos(t))
            for (auto* e = t->mData.edges.firstPos(); e != nullptr; e = t->mData.edges.nextPos(e)) {
                const TargetEdge& edge = e->mData;
                if (c.type == kLine) {
                    EXPECT_NEAR(edge.position.y(), 5.0, 1e-9);
                    EXPECT_NEAR(edge.direction[1], 1.0, 1e-9) << "the first point's side";
                    continue;
                }
                // The dot product of the edge's direction and its offset from the centre is
                // positive when it points outward. Multiplied by the sense, it must be positive
                // for both kinds of case, so generated edges face the way the first point did.
                const double out =
                    edge.direction[0] * (edge.position.x() - 10) + edge.direction[1] * (edge.position.y() - 20);
                EXPECT_NEAR(std::hypot(edge.position.x() - 10, edge.position.y() - 20), 2.0, 1e-6);
                EXPECT_GT(out * c.sense, 0.0);
            }
        // Ends the case's measurement and playback; otherwise the next case would begin on top of
        // this one's points and targets.
        endMeasurement();
    }
}

// With a size of 2, the two entered points are already the whole line. Nothing is left to target,
// so the completion itself ends the measurement, although automatic finishing is off in this
// fixture.
TEST_F(MultiEdgeTargets, aTargetOfAllItsPointsFinishesTheMeasurement)
{
    // A stored size below the smallest a line can have counts as that size (2).
    for (const int32_t stored : {2, 1}) {
        SCOPED_TRACE(stored);
        sramWrite(vedKeys::kSection, "linePoints", stored);
        const int32_t features = gFeatureList->getCount();
        beginMeasurement(kLine, false);
        runEvents();
        enterPoint(PosVec(0, 0, 0), UnitVec(0, 1, 0));
        enterPoint(PosVec(3, 0, 0), UnitVec(0, 1, 0));
        double z = 0.0;
        EdgeGradient g;
        // True here means that the completion succeeded, not that a playback was started:
        // gPlayback stays inactive.
        EXPECT_TRUE(completeLineTarget(z, g));
        EXPECT_FALSE(gMeasuring);
        EXPECT_EQ(gFeatureList->getCount(), features + 1);
        EXPECT_FALSE(gPlayback.active);
        runEvents();
    }
}

// Three points on one line define no circle, so the fit fails and no targets are made. The direct
// call shows that in the log, and choosing the tool shows it to the operator as a box.
TEST_F(MultiEdgeTargets, collinearCirclePointsAreNoCircle)
{
    beginMeasurement(kCircle, false);
    runEvents();
    for (double x : {0.0, 1.0, 2.0})
        enterPoint(PosVec(x, 0, 0), UnitVec(0, 1, 0));
    LogCapture log;
    double z = 0.0;
    EdgeGradient g;
    EXPECT_FALSE(completeCircleTarget(z, g));
    EXPECT_TRUE(log.contains("GetCircleOrArcPoints failed: 3"));
    takeBoxes();
    // The tool is set to single-edge first, so that choosing multi-edge below is a real change of
    // tool and runs the completion on the same three points.
    gVideoProbe.setToolMode(videoTool::kSingleEdge, false);
    vedSelectToolMode(videoTool::kMultiEdge);
    const std::vector<std::string> boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The circle needs to be started with at least three points.");
}

// From 350 to 40 degrees is +50 and on to 120 is +80, so the arc covers 130 degrees
// counter-clockwise. The same points in reverse give -80 and -50, so its end lies 130 degrees
// below its start.
TEST_F(MultiEdgeTargets, anArcRunsTheWayItsFirstTwoPointsGo)
{
    struct Case {
        std::vector<double> angles;
        bool counterClockwise;
    };
    for (const Case& c : {Case{{350, 40, 120}, true}, Case{{120, 40, 350}, false}}) {
        beginMeasurement(kArc, false);
        runEvents();
        for (double a : c.angles)
            enterPoint(onCircle(10, 20, 2, a), radial(a, 1));
        ProbedPtIterator it;
        gMeasurement.points()->bindIterator(it);
        CircleFitData fit;
        double z = 0, start = 0, end = 0;
        EdgeGradient g;
        int32_t sense = 0, endIndex = -1;
        ASSERT_TRUE(GetCircleOrArcPoints(z, it, fit, start, end, g, sense, endIndex));
        EXPECT_NEAR(start, c.angles[0] * std::numbers::pi / 180, 1e-6);
        EXPECT_EQ(endIndex, 2);
        // The end angle is not folded back into one turn: the first case starts at 350 and ends at
        // 480 degrees, not 120. Code that steps from start to end can thus do so without a special
        // case at 0.
        if (c.counterClockwise) {
            EXPECT_GE(end, start);
            EXPECT_LT(end, start + 2 * std::numbers::pi);
            EXPECT_NEAR(end - start, 130 * std::numbers::pi / 180, 1e-6);
        } else {
            EXPECT_NEAR(start - end, 130 * std::numbers::pi / 180, 1e-6);
        }
        endMeasurement();
    }
}

TEST_F(MultiEdgeTargets, theLineRunsBetweenItsFarthestPointsTheEarlierOnATie)
{
    // Points 1 and 2 lie equally far from point 0: point 1 is B, and point 2, the farthest from
    // it, is A, whose direction sets the side of the generated edges.
    beginMeasurement(kLine, false);
    runEvents();
    // Points 1 and 2 are both 2 from here, which makes the tie. From (2, 0) the farthest is then
    // (0, 2), at about 2.83. Point 1 has the opposite direction, so taking the wrong end as A
    // shows in the sign.
    enterPoint(PosVec(0, 0, 0), UnitVec(1, 1, 0));
    enterPoint(PosVec(2, 0, 0), UnitVec(-1, -1, 0));
    enterPoint(PosVec(0, 2, 0), UnitVec(1, 1, 0));
    double z = 0.0;
    EdgeGradient g;
    ASSERT_TRUE(completeLineTarget(z, g));
    ASSERT_GT(targetEdgeCount(), 0);
    Target t;
    TargetEdge e;
    ASSERT_TRUE(gPlayback.targets.getPos(gPlayback.targets.firstPos(), t) && t.edges.getPos(t.edges.firstPos(), e));
    // The direction (1, 1) of point 2 scaled to length 1 is about 0.707 in x and y. If the side
    // came from point 1, both would be negative.
    EXPECT_NEAR(e.direction[0], std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(e.direction[1], std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(e.position.x() + e.position.y(), 2.0, 1e-9) << "on the segment from (0, 2) to (2, 0)";
}

// An edge is removed for the point that lies nearest to it. With one edge and three points the
// list runs empty after the first match, and the search has to end there instead of looking for
// edges for the other two.
TEST_F(MultiEdgeTargets, moreMeasuredPointsThanEdgesLeaveNoneAndStop)
{
    DeQueue<ProbedPt> points;
    for (double x : {0.0, 1.0, 2.0}) {
        ProbedPt p;
        p.setPosition(PosVec(x, 0, 0));
        points.append(p);
    }
    ProbedPtIterator it(points);
    DeQueue<TargetEdge> edges;
    TargetEdge near;
    // The distances to the points at 0, 1 and 2 are 1.1, 0.1 and 0.9, so the middle point takes
    // the edge.
    near.position = PosVec(1.1, 0, 0);
    edges.append(near);
    Array<int32_t> used;
    RemoveMatchedEdges(edges, it, used);
    EXPECT_EQ(edges.count(), 0);
    ASSERT_EQ(used.count(), 1u);
    int32_t index = -1;
    used.get(0, index);
    EXPECT_EQ(index, 1) << "the point nearest the edge";
}

TEST_F(MultiEdgeTargets, edgesGroupIntoTargetsThatFitTheField)
{
    double w = 0, h = 0;
    vedGetSearchField(w, h);
    const PosVec c = crosshair();
    struct Case {
        const char* name;
        std::vector<double> xs;
        int32_t targets;
    };
    // The extent must be strictly smaller than the field: at 0.999 of the width one target holds
    // the three edges, while at exactly the width one of them needs a target of its own.
    const Case cases[] = {
        {"an extent just inside the field", {0, w / 2, w * 0.999}, 1},
        {"an extent of exactly the field width", {0, w / 2, w}, 2},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        DeQueue<TargetEdge> edges;
        int32_t id = 1;
        for (double x : cs.xs) {
            TargetEdge e;
            e.id = id++;
            e.position = PosVec(c.x() + x, c.y(), 0);
            edges.append(e);
        }
        // Builds the list anew: the second case finds exactly 2 targets although the first left
        // one behind and nothing was removed in between.
        BuildTargetGroups(edges);
        EXPECT_EQ(gPlayback.targets.count(), cs.targets);
    }
    // Two edges equally far from the crosshair, too far apart for one target: the first leads.
    DeQueue<TargetEdge> edges;
    for (int32_t id : {7, 8}) {
        TargetEdge e;
        e.id = id;
        // The edges are 2 * w apart, so they can't share a target, and both are w from the
        // crosshair. Order in the input decides the tie, which keeps the sequence of targets
        // predictable.
        e.position = PosVec(c.x() + (id == 7 ? -w : w), c.y(), 0);
        edges.append(e);
    }
    BuildTargetGroups(edges);
    ASSERT_EQ(gPlayback.targets.count(), 2);
    EXPECT_EQ(firstTargetFirstId(), 7);
}

TEST_F(MultiEdgeTargets, aReplayedStepPlaysItsFirstPointsAndKeepsTheRest)
{
    std::vector<double> rows;
    for (int32_t i = 0; i < 8; ++i)
        rows.push_back(100.0 + 30 * i);
    const CountPtr<ProbedPointList> list = taughtEdge(rows);
    struct Case {
        int32_t first;
        int32_t now;
        int32_t later;
    };
    // A first count of 0 means the whole list at once. With 3, three of the eight points are
    // played and the other five wait in remainingPoints.
    for (const Case c : {Case{0, 8, 0}, Case{3, 3, 5}}) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(StartPlaybackMode(list, c.first, false));
        EXPECT_TRUE(gPlayback.guidanceOnly) << "the crosshair tool shows crosshair targets";
        EXPECT_EQ(gPlayback.targets.count(), c.now);
        EXPECT_EQ(gPlayback.expectedPointCount, c.now);
        // Ends the first part as the operator would see it. The waiting points must survive this,
        // since PlayRemainingTargets() starts from them.
        vedClearPendingMarks();
        PlayRemainingTargets();
        EXPECT_EQ(gPlayback.active, c.later > 0);
        EXPECT_TRUE(c.later == 0 || gPlayback.targets.count() == c.later);
        // The rest has been handed to the new playback, or there was none; either way a further
        // call has nothing to play a second time.
        EXPECT_FALSE(gPlayback.remainingPoints.isValid());
        vedClearPendingMarks();
    }
    // A taught point that is not finite (a program file's) is left out.
    CountPtr<ProbedPointList> bad(new ProbedPointList(*list));
    // A NaN would spoil the distances by which targets are ordered and grouped, so that one point
    // is dropped with a log line and the other eight are played as usual.
    ProbedPt nan;
    nan.setPosition(PosVec(std::nan(""), 0, 0));
    bad->addPoint(nan);
    LogCapture log;
    ASSERT_TRUE(StartPlaybackMode(bad, 0, false));
    EXPECT_EQ(gPlayback.targets.count(), 8);
    EXPECT_TRUE(log.contains("Target point not finite, left out"));
    vedClearPendingMarks();
    EXPECT_FALSE(StartPlaybackMode(CountPtr<ProbedPointList>(), 0, false));
}

TEST_F(MultiEdgeTargets, anEdgePlaybackEntersTheEdgesItFindsAndOffersTheRestAsCrosshairTargets)
{
    struct Case {
        const char* name;
        int32_t lastEdgeRow;  // the frame's edge ends there
        bool running;
        int32_t entered;
        std::vector<std::string> boxes;
    };
    // The taught rows are 235, 250, 260 and 270. An edge that ends at row 245 leaves one of them
    // to be found, and one that ends at 265 leaves three. The box then counts 4 - 1 = 3 points
    // left and wants 2 more, which fits the three of four that a running program accepts.
    const Case cases[] = {
        {"all found", kFrameHeight, false, 4, {}},
        {"one of four found",
         245,
         false,
         1,
         {"3 more points are programmed...\nProbe a minimum of 2 more points and then press Finish to continue."}},
        {"a running program with the accepted three of four", 265, true, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edgeFrame(c.lastEdgeRow);
        // The tool decides the kind of playback: in multi-edge, StartPlaybackMode() groups the
        // points into edge targets. It therefore has to be set before the call.
        gVideoProbe.setToolMode(videoTool::kMultiEdge, false);
        beginMeasurement(kLine, false);
        runEvents();
        takeBoxes();
        ASSERT_TRUE(StartPlaybackMode(taughtEdge({235, 250, 260, 270}), 0, false));
        ASSERT_EQ(gPlayback.targets.count(), 1) << "one target holds them";
        // ENTER acts on what the last tick found out, that the target is in reach and where the
        // settling began, so a tick has to come first.
        tick();
        EXPECT_FALSE(gPlayback.notReached) << "the target is within 20 pixels";
        if (c.running) {
            gProgramControl.start(false);
            // Called directly, as a running program enters the target without a key. Three of four
            // edges are enough here: the measurement finishes at once and no box holds up the
            // program.
            TargetEntryOnEnter();
            EXPECT_FALSE(gMeasuring) << "finished by the playback";
            ASSERT_TRUE(gLastFeature.isValid() && gLastFeature->getProbedPoints().isValid());
            EXPECT_EQ(gLastFeature->getProbedPoints()->count(), c.entered);
            EXPECT_FALSE(gPlayback.active);
            EXPECT_TRUE(takeBoxes().empty());
            gProgramControl.stop();
            runEvents();
            continue;
        }
        EXPECT_TRUE(press(kEnter));
        EXPECT_EQ(gPointsEntered, c.entered);
        if (c.entered > 0) {
            ProbedPt first;
            gMeasurement.points()->getAt(0, first);
            EXPECT_EQ(first.getId(), 1) << "the taught point's id";
        }
        EXPECT_EQ(takeBoxes(), c.boxes);
        if (c.boxes.empty()) {
            EXPECT_FALSE(gPlayback.active);
            EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kMultiEdge) << "the mode it began in";
        } else {
            // The edges that were not found become crosshair targets of one point each, and the
            // tool changes to single-edge so that the operator can probe them by hand.
            EXPECT_TRUE(gPlayback.active && gPlayback.guidanceOnly);
            EXPECT_EQ(gPlayback.targets.count(), 3);
            EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kSingleEdge);
        }
        endMeasurement();
    }
}

// Two limits are checked: a target is reached at less than 20 pixels from the crosshair, and ENTER
// takes it when it has moved by no more than one pixel since it began to settle.
TEST_F(MultiEdgeTargets, aTargetIsReachedWithinTwentyPixelsAndProcessedOnceStill)
{
    edgeFrame(kFrameHeight);
    gVideoProbe.setToolMode(videoTool::kMultiEdge, false);
    beginMeasurement(kLine, false);
    runEvents();
    const CountPtr<ProbedPointList> taught = taughtEdge({240});
    useSignatureOf(taught);
    struct Case {
        double distance;
        bool near;
    };
    for (const Case c : {Case{20.0, false}, Case{19.9, true}}) {
        gPlayback.targets.removeAll();
        // The target's position alone is shifted. Its edge stays at row 240 of the picture, where
        // it can be measured if the target counts as reached.
        gPlayback.targets.append(targetAt(partAtOffset(c.distance, 0), edgesOf(taught)));
        StartTargetPlayback(4, true);
        tick();
        EXPECT_EQ(gPlayback.notReached, !c.near) << c.distance;
        int32_t mx = 0, my = 0;
        // The marker's offset is in whole pixels, so 19.9 is shown as 20 in both cases. The reach
        // must be judged by the exact distance, or the two cases would come out alike.
        targetMarkerOffset(mx, my);
        EXPECT_EQ(mx, 20);
        EXPECT_EQ(my, 0);
    }
    // Still: moved by at most one pixel since the settle began; ENTER then takes the group.
    struct Move {
        double by;
        int32_t entered;
    };
    for (const Move m : {Move{1.5, 0}, Move{1.0, 1}}) {
        SCOPED_TRACE(m.by);
        // Both rounds belong to one measurement, so the count goes on from the first to the second
        // and the difference is what matters.
        const int32_t before = gPointsEntered;
        gPlayback.targets.removeAll();
        gPlayback.targets.append(targetAt(partAtOffset(5, 0), edgesOf(taught)));
        StartTargetPlayback(4, true);
        tick();
        // Replacing the target with one further off has the same effect as a stage that moved
        // after the tick: 1.5 pixels is too much and nothing is entered, 1.0 is just allowed.
        gPlayback.targets.removeAll();
        gPlayback.targets.append(targetAt(partAtOffset(5 + m.by, 0), edgesOf(taught)));
        press(kEnter);
        EXPECT_EQ(gPointsEntered - before, m.entered);
        if (m.entered == 0) {
            tick();  // the settle starts again from here
            press(kEnter);
            EXPECT_EQ(gPointsEntered - before, 1);
        }
        vedClearPendingMarks();
    }
}

TEST_F(MultiEdgeTargets, theGuideArrowGrowsWithTheDistanceAndIsTouchedWhereverItPoints)
{
    beginMeasurement(kLine, false);
    runEvents();
    struct Case {
        double u, v;
        double length;
        int32_t touchX, touchY;  // a point on the arrow, from its anchor
    };
    // The length is 50 plus 125 for 1120 pixels of distance, and stays at 175 beyond that. At 300
    // pixels it is 50 + 300 * 125 / 1120, about 83.5. The touched points lie on the opposite side
    // to the offset's sign, 30 or 100 from the anchor and so within the arrow.
    const Case cases[] = {
        {0, 0, 50, 30, 0},  // no distance: the arrow points along +x
        {1120, 0, 175, -100, 0},
        {2000, 0, 175, -100, 0},
        {-300, 0, 50 + 300 * 125.0 / 1120, 30, 0},
        {0, 300, 50 + 300 * 125.0 / 1120, 0, -30},
        {0, -300, 50 + 300 * 125.0 / 1120, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.u) + "," + std::to_string(c.v));
        TargetEdge e;
        e.position = partAtOffset(c.u, c.v);
        gPlayback.targets.removeAll();
        gPlayback.targets.append(targetAt(e.position, {e}));
        StartTargetPlayback(1, true);
        // The target was started as an edge playback; setting the flag by hand makes it a
        // crosshair playback, the kind whose arrow is tested here.
        gPlayback.guidanceOnly = true;
        tick();
        int32_t ax = 0, ay = 0;
        double dir[2], length = 0;
        lastGuideArrow(ax, ay, dir, length);
        EXPECT_NEAR(length, c.length, 1e-6);
        EXPECT_TRUE(IsOnGuideArrow(ax + c.touchX, ay + c.touchY));
        vedClearPendingMarks();
        // The last arrow's anchor and direction may still be known, so the hit test has to look at
        // the playback too; otherwise a press on the empty picture would count as one on the
        // arrow.
        EXPECT_FALSE(IsOnGuideArrow(ax + c.touchX, ay + c.touchY)) << "no playback";
    }
}

// While a program runs, the crosshair button switches the playback between crosshair targets and
// grouped edge targets and leaves the tool mode alone. Three edges remain after the regrouping, so
// no taught point is lost by pressing it.
TEST_F(MultiEdgeTargets, aToolButtonDuringARunningPlaybackChangesTheTargetKind)
{
    edgeFrame(kFrameHeight);
    beginMeasurement(kLine, false);
    runEvents();
    gVideoProbe.setToolMode(videoTool::kSingleEdge, false);
    ASSERT_TRUE(StartPlaybackMode(taughtEdge({100, 240, 380}), 0, true));
    ASSERT_TRUE(gPlayback.guidanceOnly);
    ASSERT_EQ(gPlayback.targets.count(), 3);
    gProgramControl.start(false);
    vedSelectToolMode(videoTool::kCrosshair);
    EXPECT_TRUE(gPlayback.active && !gPlayback.guidanceOnly) << "the crosshair targets regrouped";
    EXPECT_EQ(targetEdgeCount(), 3);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kSingleEdge) << "the tool mode stays";
    vedSelectToolMode(videoTool::kCrosshair);
    EXPECT_TRUE(gPlayback.active && gPlayback.guidanceOnly) << "every edge a crosshair target";
    EXPECT_EQ(gPlayback.targets.count(), 3);
    // From here the same button has its other meaning, which shows that the running program and
    // not the playback decides between the two.
    gProgramControl.stop();
    vedSelectToolMode(videoTool::kCrosshair);
    EXPECT_FALSE(gPlayback.active) << "outside a program the button ends the playback";
}

TEST_F(MultiEdgeTargets, cancelTakesTheGroupsBackOneByOneThenThePoint)
{
    edgeFrame(kFrameHeight);
    gVideoProbe.setToolMode(videoTool::kMultiEdge, false);
    beginMeasurement(kLine, false);
    runEvents();
    UnitVec along(1, 0, 0);
    // A point entered before the playback, outside the groups. It makes the expected total 1 + 6 =
    // 7 and is what the last CANCEL takes away.
    enterPoint(crosshair(), along, 99);
    const CountPtr<ProbedPointList> taught = taughtEdge({236, 238, 242, 244, 246, 248});
    std::vector<TargetEdge> edges = edgesOf(taught);
    useSignatureOf(taught);
    gPlayback.targets.removeAll();
    // Three targets of two edges each, placed at the crosshair so that they are reached and still
    // at once. Two ENTERs then give 1 + 2 + 2 = 5 points and leave one target.
    for (size_t i = 0; i < edges.size(); i += 2)
        gPlayback.targets.append(targetAt(crosshair(), {edges[i], edges[i + 1]}));
    StartTargetPlayback(7, true);
    for (int32_t group = 0; group < 2; ++group) {
        tick();
        press(kEnter);
    }
    ASSERT_EQ(gPointsEntered, 5);
    ASSERT_EQ(gPlayback.targets.count(), 1);
    // A group is taken back as a whole, points and target together: 5 points become 3, and the
    // target with the third and fourth edges is the first in the list again.
    press(kCancel);
    EXPECT_EQ(gPointsEntered, 3) << "before the second group";
    EXPECT_EQ(gPlayback.targets.count(), 2);
    EXPECT_EQ(firstTargetFirstId(), edges[2].id);
    // Undo returns to the state before the CANCEL.
    undoLast();
    EXPECT_EQ(gPointsEntered, 5);
    EXPECT_EQ(gPlayback.targets.count(), 1);
    EXPECT_TRUE(gPlayback.active && !gPlayback.guidanceOnly);
    // The snapshot of the first group is still the newest one left.
    press(kCancel);
    EXPECT_EQ(gPointsEntered, 1) << "before the first group";
    EXPECT_EQ(gPlayback.targets.count(), 3);
    EXPECT_TRUE(gPlayback.active);
    press(kCancel);
    EXPECT_FALSE(gPlayback.active) << "no snapshot left: the playback ends";
    EXPECT_EQ(gPointsEntered, 0) << "and the key takes the last point";
}

// One undo has to cover two things at once, the finished measurement and the group that finished
// it, so the count goes from 4 back to 2 and the second target waits again.
TEST_F(MultiEdgeTargets, undoingAMeasurementFinishedByItsPlaybackResumesItsLastGroup)
{
    edgeFrame(kFrameHeight);
    gVideoProbe.setToolMode(videoTool::kMultiEdge, false);
    setAutoFinish(true);
    beginMeasurement(kLine, false);
    runEvents();
    // Two groups of two edges reach this number exactly, so the second ENTER finishes the
    // measurement by itself.
    gMeasurement.setPointsNeeded(4);
    const CountPtr<ProbedPointList> taught = taughtEdge({236, 238, 242, 244});
    std::vector<TargetEdge> edges = edgesOf(taught);
    useSignatureOf(taught);
    gPlayback.targets.removeAll();
    gPlayback.targets.append(targetAt(crosshair(), {edges[0], edges[1]}));
    gPlayback.targets.append(targetAt(crosshair(), {edges[2], edges[3]}));
    StartTargetPlayback(4, true);
    for (int32_t group = 0; group < 2; ++group) {
        tick();
        press(kEnter);
    }
    ASSERT_FALSE(gMeasuring) << "finished by its last point";
    ASSERT_FALSE(gPlayback.active);
    undoLast();
    // Lets the queued part of the undo run before the state is checked.
    runEvents();
    EXPECT_TRUE(gMeasuring);
    EXPECT_TRUE(gPlayback.active && !gPlayback.guidanceOnly) << "an edge playback again";
    EXPECT_EQ(gPointsEntered, 2) << "before the last group";
    EXPECT_EQ(firstTargetFirstId(), edges[2].id);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kMultiEdge);
}

TEST_F(MultiEdgeTargets, aReplayedMeasureStepRestoresItsToolAndPlaysItsTaughtPoints)
{
    edgeFrame(kFrameHeight);
    registerProgramLibrary();
    CountPtr<Feature> recorded(new LineFeature);
    recorded->setId(7);
    recorded->counts().setPointCount(3);
    featurePoints::setProbedPointList(*recorded, taughtEdge({236, 240, 244}));
    // Recorded in the single-edge tool.
    gVideoProbe.setToolMode(videoTool::kSingleEdge, false);
    gProgramControl.stop();
    gProgramManager.beginRecording();
    gProgramManager.addStep(new ProgramStepMeasure(recorded));
    gProgramControl.finishRecording(true);
    gVideoProbe.setToolMode(videoTool::kCrosshair, false);
    gProgramControl.start(false);
    // The replay advances through idle callbacks and events, and may need several rounds. The
    // limit of 10 turns a replay that never begins into a failure at the ASSERT below, not an
    // endless loop.
    for (int i = 0; i < 10 && !gMeasuring; ++i) {
        // The part is zeroed: the taught points are where the part lies.
        gDatum->setAxesZeroed(true);
        runIdleCallbacks();
        runEvents();
    }
    ASSERT_TRUE(gMeasuring) << "the replay began the measurement";
    EXPECT_TRUE(gPlayback.active && !gPlayback.guidanceOnly) << "an edge playback of the taught points";
    EXPECT_EQ(targetEdgeCount(), 3);
    EXPECT_EQ(gPlayback.expectedPointCount, 3);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kMultiEdge) << "the recorded edge tool, as multi-edge";
    // The program is stopped and the axes flag cleared, as both are global and would change how
    // later tests run.
    gProgramControl.stop();
    gDatum->setAxesZeroed(false);
}

TEST_F(MultiEdgeTargets, enterInsideACircleWithoutAnEdgeFindsTheWholeCircle)
{
    // The camera looks at a dark disc of radius 60 pixels around the crosshair: no edge lies
    // within the crosshair's search radius, so the first ENTER of a circle runs the automatic circle.
    CameraFrame camera;
    camera.settings.scene = simcamera::kDisc;
    camera.settings.discRadius = 60;
    double ox, oy;
    // The disc's centre is given in scene units, so the picture's centre pixel (320, 240) is
    // converted first. This puts the disc exactly around the crosshair.
    simcamera::imageToScene(camera.settings, 0, 0, 320, 240, ox, oy);
    camera.settings.discX = ox;
    camera.settings.discY = oy;
    ASSERT_TRUE(camera.render(0, 0, 0));
    EdgeFrameScope scope(camera.view());
    gVideoProbe.setToolMode(videoTool::kMultiEdge, false);
    beginMeasurement(kCircle, false);
    runEvents();
    LogCapture log;
    const int32_t features = gFeatureList->getCount();
    press(kEnter);
    EXPECT_TRUE(log.contains("AutoCircle processed=16 post=1"));
    // The multi-edge tool finishes the circle by itself once its 16 points are in.
    EXPECT_FALSE(gMeasuring);
    ASSERT_EQ(gFeatureList->getCount(), features + 1);
    CountPtr<Feature> circle;
    // The count from before the measurement is the index of the feature added by it.
    ASSERT_TRUE(gFeatureList->getAt(features, circle));
    const CountPtr<ProbedPointList> points = circle->getProbedPoints();
    ASSERT_TRUE(points.isValid());
    ASSERT_EQ(points->count(), 16);
    const PosVec centre = crosshair();
    for (int32_t i = 0; i < points->count(); ++i) {
        ProbedPt p;
        points->getAt(i, p);
        const double dx = p.getPosition().x() - centre.x(), dy = p.getPosition().y() - centre.y();
        // 60 pixels of 0.005 mm are a radius of 0.3 mm, and the tolerance of 0.2 pixels is 0.001
        // mm.
        EXPECT_NEAR(std::hypot(dx, dy), 60 * kPixel, 0.2 * kPixel) << i;
        // The directions run from dark to light, as in edgeFrame(), so around a dark disc the
        // product with the offset from the centre is positive.
        EXPECT_GT(p.getDirection().x() * dx + p.getDirection().y() * dy, 0.0) << "a dark disc: outward";
    }
}
