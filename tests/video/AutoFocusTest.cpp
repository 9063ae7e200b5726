// The auto focus: its contrast metric on made frames, the checks of its passes, the parabola fit,
// and whole scans and teaches over the simulated camera's checkerboard on a stage of the test's
// own whose Z moves on a test clock and which reports each move's end as the CNC layer does.
#include "VideoFixture.h"

#include "geometry/core/Datum.h"
#include "measure/MainKeys.h"
#include "misc/SetupSettings.h"
#include "module/ParamList.h"
#include "platform/camera/SimCamera.h"
#include "storage/SramApi.h"
#include "video/core/AutoFocus.h"
#include "video/core/EdgeFrame.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <deque>
#include <functional>
#include <vector>

namespace {

// Z in counts at 0.0005 mm a count: focus 600 counts (0.3 mm) above 0.
class FocusStage final : public FocusMachine {
public:
    // The frame buffer, the renderer call and the fixture's EdgeFrame share this size, so it must
    // change for them together.
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 480;
    // The camera's picture is this old when the position is read (the thirty-frame camera).
    static constexpr uint32_t kCameraLagMs = 25;

    // The buffer gets its full size here and is never resized, so the pointer that frame() hands
    // to the fixture's EdgeFrameScope stays valid for the life of the stage.
    FocusStage() : mFrame(static_cast<std::size_t>(kWidth) * kHeight)
    {
        mSettings.scene = simcamera::kChecker;
        mSettings.focusZ = 600;
        // A little noise, as every camera has: the flat top of a perfect picture's contrast
        // would otherwise hold many equal maxima.
        mSettings.noise = 2;
    }

    // Renders the picture for the height Z had 25 ms earlier, not for where it stands now. Each
    // call overwrites the same buffer, so a sampler has to call this before it measures the
    // contrast.
    void serviceAxisMotion() override
    {
        const double seen = zAt(mNow - kCameraLagMs);
        mRenderer.render(mSettings, 0, 0, static_cast<int32_t>(std::lround(seen)), mFrames++, mFrame.data(), kWidth,
                         kHeight);
    }
    double rawCounts(int32_t axis) override { return axis == 2 ? mZ : 0.0; }
    void setZVelocity(double countsPerSecond) override
    {
        mVelocity = countsPerSecond;
        velocities.push_back(countsPerSecond);
    }
    // Only records the target and marks the move as running. Z changes later, in advance(), as the
    // clock is driven by step() or waitUntil().
    void gotoZ(double counts) override
    {
        mTarget = counts;
        mMoving = true;
        targets.push_back(counts);
    }
    // Lets mStepMs of clock time pass and then runs the test's hook, so the hook sees Z and the
    // motion state after the movement of this step.
    bool step(bool) override
    {
        advance(mStepMs);
        if (onStep)
            onStep(*this);
        return true;
    }
    uint32_t tickCount() override { return mNow; }
    void waitUntil(uint32_t tick) override
    {
        // The signed difference keeps the comparison right when the tick counter wraps. At 1000, a
        // tick of 1010 advances 10 ms, while a tick of 990 gives -10 and leaves the clock alone.
        if (static_cast<int32_t>(tick - mNow) > 0)
            advance(tick - mNow);
    }
    double zVelocity() override { return zVelocityMm; }
    // Its camera delivers no frames of its own: the scan paces itself on the clock.
    bool newestFrame(FocusFrame&) override { return false; }

    // Until the move has ended.
    void finishMove()
    {
        // Needs a non-zero velocity while a move is pending, since only arrival in advance()
        // clears mMoving.
        while (mMoving)
            advance(10);
    }
    double z() const { return mZ; }
    uint32_t now() const { return mNow; }
    // Puts Z somewhere without a move. The history is dropped so that the delayed picture does not
    // show the old height: zAt() falls back to mZ until new ticks are recorded.
    void setZ(double z)
    {
        mZ = z;
        mHistory.clear();
    }

    std::vector<double> velocities;
    std::vector<double> targets;
    // The speed in mm per second that the scan asks for. At 0.0005 mm a count, 10 mm is 20000
    // counts per second; a test sets 0 to make the scan refuse.
    double zVelocityMm = 10.0;
    uint32_t mStepMs = 5;
    // Called at the end of each step(); tests use it to press keys, raise an abort, report an
    // error or move Z by hand at a chosen moment.
    std::function<void(FocusStage&)> onStep;

    const uint8_t* frame() const { return mFrame.data(); }

private:
    // Runs the clock one millisecond at a time, so that arrival falls in its own tick and the
    // history gains exactly one height per tick.
    void advance(uint32_t ms)
    {
        for (uint32_t i = 0; i < ms; ++i) {
            ++mNow;
            if (mMoving) {
                const double stepZ = mVelocity / 1000.0;
                // Within one step of the target Z is set to it exactly. Otherwise it could swing
                // around the target without arriving, and tests that compare Z with 0.0 exactly
                // would fail. At 20000 counts per second a step is 20 counts, at 800 it is 0.8.
                if (std::fabs(mTarget - mZ) <= stepZ) {
                    mZ = mTarget;
                    mMoving = false;
                    // Reports the end of the move to the auto focus, from inside the clock loop;
                    // without it the motion state would not return to 0 on arrival.
                    gAutoFocus.setMotionState(0);
                } else {
                    mZ += mTarget > mZ ? stepZ : -stepZ;
                }
            }
            // Recorded while Z stands still too, because zAt() takes the distance from the newest
            // entry as the age in milliseconds. The 100 entries kept are well above the camera's
            // lag of 25.
            mHistory.push_back(mZ);
            if (mHistory.size() > 100)
                mHistory.pop_front();
        }
    }
    // Looks up the height at an earlier tick. With 100 entries and a tick 25 ms back, it reads
    // index 74. A tick older than the history gives the oldest entry, and an empty history gives
    // the present Z.
    double zAt(uint32_t tick) const
    {
        const uint32_t back = mNow - tick;
        if (back >= mHistory.size())
            return mHistory.empty() ? mZ : mHistory.front();
        return mHistory[mHistory.size() - 1 - back];
    }

    simcamera::Settings mSettings;
    simcamera::Renderer mRenderer;
    std::vector<uint8_t> mFrame;
    uint64_t mFrames = 0;
    double mZ = 0.0;
    double mTarget = 0.0;
    double mVelocity = 20000.0;
    bool mMoving = false;
    // Starts above the camera lag so that the first subtraction of 25 ms does not wrap below zero.
    uint32_t mNow = 1000;
    std::deque<double> mHistory;
};

// Installs the simulated stage as the focus machine and its buffer as the edge frame, with a Z
// axis that is present, enabled and under CNC control. Tests that need a missing condition switch
// it off and call initialize() again.
class AutoFocusTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setZCncEnabled(true);
        // Axis 2 is Z. This resolution turns the millimetre widths and speeds of the auto focus
        // into the counts the tests expect.
        gSetupSettings->setEncoderResolution(2, 0.0005);
        gMagnificationList.load();
        mGeometry = gVideoGeometry;
        gVideoGeometry.centreX = FocusStage::kWidth / 2;
        gVideoGeometry.centreY = FocusStage::kHeight / 2;
        setFocusMachine(&mStage);
        mFrameScope = std::make_unique<EdgeFrameScope>(
            EdgeFrame::greyFrame(mStage.frame(), FocusStage::kWidth, FocusStage::kHeight));
    }
    void TearDown() override
    {
        // The frame scope and the machine pointer both refer to mStage, which dies with the
        // fixture, so they are released before anything else.
        mFrameScope.reset();
        setFocusMachine(nullptr);
        gVideoGeometry = mGeometry;
        // The quit test raises this global flag; left set, it would carry over into later tests.
        gAbortRequest = false;
        gAutoFocus.reset();
        gFocusPattern.clear();
        VideoTest::TearDown();
    }

    // Samples 0..n-1 at z = 100 i with these metrics.
    static void samples(const std::vector<double>& m)
    {
        std::vector<double> z(m.size());
        for (std::size_t i = 0; i < z.size(); ++i)
            z[i] = 100.0 * static_cast<double>(i);
        gAutoFocus.setSamples(z.data(), m.data(), static_cast<int32_t>(m.size()));
    }
    // The checks return null on success and a message on failure. Turning both into a string lets
    // EXPECT_EQ compare the text instead of pointers.
    static std::string text(const char* failure) { return failure != nullptr ? failure : "passes"; }

    FocusStage mStage;
    VideoGeometry mGeometry;
    std::unique_ptr<EdgeFrameScope> mFrameScope;
};

TEST_F(AutoFocusTest, theMetricSumsRowsWholeAndColumnsAtEverySecondPixel)
{
    // A line of grey 10 k: term A sees 100, term B (20 k summed over j = 3..10) / 8 = 130.
    std::vector<uint8_t> line(41);
    // The grey rises by 5 a pixel, so the line ends at 200 and fits a byte. Pixels 10 apart differ
    // by 50, and the differences of 10 j for j = 3..10 sum to 520, which over 8 is 65.
    for (int k = 0; k < 41; ++k)
        line[k] = static_cast<uint8_t>(5 * k);
    // A difference over 10 pixels fits 41 - 10 = 31 times into the line, and the wider term,
    // reaching 10 pixels to both sides, fits 41 - 20 = 21 times. With 21 pixels this leaves 11 and
    // 1; a line of 20 counts nothing at all, not even the narrower term.
    EXPECT_EQ(focusLineContrast(line.data(), 41, 5), 31 * 50 * 50 + 21 * 65 * 65);
    EXPECT_EQ(focusLineContrast(line.data(), 21, 5), 11 * 50 * 50 + 1 * 65 * 65);
    EXPECT_EQ(focusLineContrast(line.data(), 20, 5), 0);
    // Differences at the threshold count nothing, above it they do.
    EXPECT_EQ(focusLineContrast(line.data(), 41, 50), 21 * 65 * 65);
    EXPECT_EQ(focusLineContrast(line.data(), 41, 65), 0);

    setFocusPattern(50, 50, 20);
    // A half size of 20 gives 41 rows and 41 columns.
    EXPECT_EQ(gFocusPattern.count(), 82);
    gAutoFocus.initialize();
    ASSERT_EQ(gAutoFocus.getThreshold(), 5);
    const struct {
        bool alongX;
        // With a slope of 2, a row of 41 pixels gives 20 and 26. A column is read at every second
        // pixel: 21 samples with a slope of 4, hence 40 and 52 at 11 and 1 positions. The lines
        // running across the slope are flat and add nothing.
        int32_t expected;
    } cases[] = {{true, 41 * (31 * 20 * 20 + 21 * 26 * 26)}, {false, 41 * (11 * 40 * 40 + 1 * 52 * 52)}};
    for (const auto& c : cases) {
        std::vector<uint8_t> ramp(100 * 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ramp[y * 100 + x] = static_cast<uint8_t>(2 * (c.alongX ? x : y));
        EdgeFrameScope scope(EdgeFrame::greyFrame(ramp.data(), 100, 100));
        EXPECT_EQ(focusContrast(), c.expected) << c.alongX;
    }
}

// A fresh image holds no threshold: the scans use the one the setup page shows for it, and a
// stored one once there is.
TEST_F(AutoFocusTest, theThresholdComesFromTheVideoSettingsWithThePagesDefault)
{
    gAutoFocus.initialize();
    EXPECT_TRUE(gAutoFocus.isAvailable());
    EXPECT_EQ(gAutoFocus.getFocusWidth(), 1.0);
    VedSetupRecord shown;
    ParamList input, output, extra;
    input.setLong(0, 0);
    input.setPointer(1, &shown);
    vedSetupDataCommand(input, output, extra);
    EXPECT_EQ(gAutoFocus.getThreshold(), shown.mFocusThreshold);
    EXPECT_EQ(gAutoFocus.contrastFloor(), 100000.0);
    sramWrite(vedKeys::kSection, "focusThreshold", int32_t(15));
    gAutoFocus.initialize();
    // The floor grows with the square of the threshold: three times the threshold, 15 against 5,
    // gives nine times the floor. The stored value is picked up by the second initialize().
    EXPECT_EQ(gAutoFocus.contrastFloor(), 900000.0);
}

TEST_F(AutoFocusTest, withoutAZResolutionOrAFocusWidthNoFocusIsAvailable)
{
    gSetupSettings->setEncoderResolution(2, 0.0);
    gAutoFocus.initialize();
    EXPECT_FALSE(gAutoFocus.isAvailable());
    gSetupSettings->setEncoderResolution(2, 0.0005);
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    mag->mAutoFocusMaxDist = 0.0;
    gAutoFocus.initialize();
    EXPECT_FALSE(gAutoFocus.isAvailable());
    PosVec position;
    EXPECT_EQ(gAutoFocus.scan(position), -1);
    // The refusal comes before any motion, so Z has not been sent anywhere.
    EXPECT_TRUE(mStage.targets.empty());
    // The teach needs only the resolution: it is what gives a magnification its focus width.
    gSetupSettings->setEncoderResolution(2, 0.0);
    EXPECT_EQ(gAutoFocus.teachHeight(1000), -1);
    EXPECT_FALSE(gAutoFocus.isTeachWaiting());
}

TEST_F(AutoFocusTest, withoutZOnTheBoardOrAZVelocityTheScanMovesNothing)
{
    gSystemConfig.setZCncEnabled(false);
    gAutoFocus.initialize();
    // Availability depends on the resolution and the focus width only; control of Z is a separate
    // condition that scan() checks on top of it.
    EXPECT_TRUE(gAutoFocus.isAvailable());
    EXPECT_FALSE(gAutoFocus.isZCnc());
    PosVec position;
    EXPECT_EQ(gAutoFocus.scan(position), -1);
    gSystemConfig.setZCncEnabled(true);
    gAutoFocus.initialize();
    // Set after initialize(), so the scan has to ask for the velocity itself.
    mStage.zVelocityMm = 0.0;
    EXPECT_EQ(gAutoFocus.scan(position), -1);
    EXPECT_TRUE(mStage.targets.empty());
}

TEST_F(AutoFocusTest, theCoarsePassNeedsContrastAPeakInsideAndNeighboursOfHalfIt)
{
    gAutoFocus.initialize();
    // The peak must exceed 210000 at the default threshold, and of ten samples only indices 3 to 7
    // count as inside. The other samples are put at 0.6 of the peak so that the width check does
    // not interfere.
    const struct {
        double peak;
        int32_t index;
        const char* expected;
    } cases[] = {
        {210000, 3, "low contrast or missed peak"},
        {210001, 3, "passes"},
        {300000, 2, "at search limit"},
        {300000, 8, "at search limit"},
        {300000, 7, "passes"},
    };
    for (const auto& c : cases) {
        std::vector<double> m(10, c.peak * 0.6);
        m[c.index] = c.peak;
        samples(m);
        EXPECT_EQ(text(gAutoFocus.checkCoarsePass(c.peak, c.index)), c.expected) << c.peak << " at " << c.index;
    }
    // Half the peak is 150000. The right neighbour with 160000 is enough, the left one with 100000
    // is not, and one weak neighbour already rejects the peak.
    std::vector<double> narrow(10, 100000);
    narrow[4] = 300000;
    narrow[5] = 160000;
    samples(narrow);
    EXPECT_EQ(text(gAutoFocus.checkCoarsePass(300000, 4)), "too narrow");
}

TEST_F(AutoFocusTest, theFinePassNeedsSevenStrongSamplesAndAPeakWithinThem)
{
    gAutoFocus.initialize();
    // A parabola over 2..8 peaking at 5; index 7 dropped leaves six strong samples.
    std::vector<double> m(12, 0.0);
    for (int i = 2; i <= 8; ++i)
        m[i] = 1e6 - (i - 5) * (i - 5) * 1e4;
    samples(m);
    double zStar = 0.0;
    EXPECT_EQ(text(gAutoFocus.evaluateFinePass(1e6, 5, zStar)), "passes");
    // Samples lie 100 counts apart, so a vertex at index 5 means z = 500.
    EXPECT_NEAR(zStar, 500.0, 1e-6);
    m[7] = 0.0;
    samples(m);
    EXPECT_EQ(text(gAutoFocus.evaluateFinePass(1e6, 5, zStar)), "insufficient data");

    // Rising towards a vertex beyond the samples, the sample at 5 the best.
    const double rising[] = {9.2e5, 9.3e5, 9.4e5, 1e6, 9.6e5, 9.7e5, 9.9e5};
    for (int i = 2; i <= 8; ++i)
        m[i] = rising[i - 2];
    double u[7], mm[7], peak = 0.0;
    for (int i = 0; i < 7; ++i)
        u[i] = i + 2, mm[i] = m[i + 2];
    // Guards the test data itself: the fitted vertex lies at about 8.1, just past the last strong
    // sample at 8, although the largest single sample is at 5.
    ASSERT_TRUE(fitParabolaPeak(u, mm, 7, peak));
    ASSERT_GT(peak, 8.0);
    samples(m);
    LogCapture log;
    EXPECT_EQ(text(gAutoFocus.evaluateFinePass(1e6, 5, zStar)), "Out of range 2nd pass");

    m.assign(12, 1e6 * 0.9);
    m[1] = 1e6;
    samples(m);
    EXPECT_EQ(text(gAutoFocus.evaluateFinePass(1e6, 1, zStar)), "at search limit 2nd pass");
    EXPECT_EQ(text(gAutoFocus.evaluateFinePass(210000, 5, zStar)), "low contrast 2nd pass");
}

TEST_F(AutoFocusTest, theParabolaFitFindsAMaximumOnly)
{
    // These are points of 5 - (u - 2)^2, so the vertex is at 2. A straight line has no vertex, a
    // valley has a minimum instead, and two points cannot determine a parabola.
    const double u[] = {1, 2, 3, 4}, m[] = {4, 5, 4, 1};
    double peak = 0.0;
    ASSERT_TRUE(fitParabolaPeak(u, m, 4, peak));
    EXPECT_NEAR(peak, 2.0, 1e-9);
    const double line[] = {1, 2, 3};
    EXPECT_FALSE(fitParabolaPeak(u, line, 3, peak));
    const double valley[] = {4, 1, 4};
    EXPECT_FALSE(fitParabolaPeak(u, valley, 3, peak));
    EXPECT_FALSE(fitParabolaPeak(u, m, 2, peak));
}

TEST_F(AutoFocusTest, theTeachNeedsSixtySamplesAndWidensSharpFociLess)
{
    gAutoFocus.initialize();
    auto teachSamples = [](int count) {
        std::vector<double> z(count), m(count, 1.8e7);
        for (int i = 0; i < count; ++i)
            z[i] = 100.0 * (i % 20);  // 1900 counts: 0.95 mm
        gAutoFocus.setSamples(z.data(), m.data(), count);
    };
    double width = 0.0, spread = 0.0;
    teachSamples(59);
    EXPECT_EQ(text(gAutoFocus.evaluateTeach(1.8e7, width, spread)), "too few samples: ");
    teachSamples(60);
    EXPECT_EQ(text(gAutoFocus.evaluateTeach(1.8e7, width, spread)), "passes");
    EXPECT_NEAR(spread, 0.95, 1e-9);
    // Up to a peak of 1.8e7 the width is twice the spread, 2 x 0.95 = 1.9 mm. One above that it is
    // 1.5 times, 1.425 mm.
    EXPECT_NEAR(width, 1.9, 1e-9);
    EXPECT_EQ(text(gAutoFocus.evaluateTeach(1.8e7 + 1, width, spread)), "passes");
    EXPECT_NEAR(width, 1.425, 1e-9);
    // Only the samples above half the peak measure the spread.
    EXPECT_EQ(text(gAutoFocus.evaluateTeach(3.6e7 + 2, width, spread)), "too few samples: ");
}

TEST_F(AutoFocusTest, aScanFromZeroEndsAtTheCheckerboardsFocus)
{
    LogCapture log;
    gAutoFocus.initialize();
    ASSERT_TRUE(gAutoFocus.isAvailable());
    PosVec position;
    const int32_t result = gAutoFocus.scan(position);
    // The scan's log is printed only on failure, to show which check ended it.
    for (const std::string& line : log.lines())
        if (result != 1)
            std::printf("%s\n", line.c_str());
    ASSERT_EQ(result, 1);
    EXPECT_EQ(gAutoFocus.getMotionState(), 0);
    EXPECT_NEAR(mStage.z() * 0.0005, 0.3, 0.015);
    double x = 0, y = 0, z = 0;
    gDatum->positionToCounts(position, x, y, z);
    // The position handed back must be the place where Z really stopped, not merely one near the
    // focus.
    EXPECT_NEAR(z, mStage.z(), 1e-6);
    // Down 2000 counts first, the coarse pass at 1.5 F, the fine pass at 2 h.
    ASSERT_GE(mStage.targets.size(), 4u);
    EXPECT_EQ(mStage.targets[0], -2000.0);
    EXPECT_EQ(mStage.targets[1], 2000.0);
    // The focus width of 1.0 mm is 2000 counts, so 1.5 widths a second are 3000. The 20000 that
    // follows is the stage's own 10 mm per second.
    EXPECT_EQ(mStage.velocities[0], 3000.0);
    EXPECT_EQ(mStage.velocities[1], 20000.0);
    EXPECT_EQ(mStage.velocities[2], 800.0);
    EXPECT_TRUE(log.contains("Scan Data:"));
}

TEST_F(AutoFocusTest, quitInTheCoarsePassAbortsAndSendsZBackToTheStart)
{
    mStage.onStep = [](FocusStage& stage) {
        // Holds only while a single velocity has been commanded, which places the abort in the
        // first pass.
        if (stage.velocities.size() == 1 && stage.z() > -1000)
            gAbortRequest = true;
    };
    LogCapture log;
    gAutoFocus.initialize();
    PosVec position;
    EXPECT_EQ(gAutoFocus.scan(position), -1);
    EXPECT_TRUE(log.contains("user abort"));
    EXPECT_EQ(mStage.targets.back(), 0.0);
    EXPECT_EQ(mStage.velocities.back(), 20000.0);
    // Lets a return move that is still under way finish before Z is compared.
    mStage.finishMove();
    EXPECT_EQ(mStage.z(), 0.0);
}

TEST_F(AutoFocusTest, aCncErrorEndsTheScanWhereZStands)
{
    mStage.onStep = [](FocusStage& stage) {
        if (stage.targets.size() == 1)
            gAutoFocus.setMotionState(2);
    };
    gAutoFocus.initialize();
    PosVec position;
    EXPECT_EQ(gAutoFocus.scan(position), -1);
    // The one target is the first move: after an error no return to the start is commanded, unlike
    // after an abort.
    EXPECT_EQ(mStage.targets.size(), 1u);
}

TEST_F(AutoFocusTest, aSlowSamplerGivesUpRatherThanSampleIrregularly)
{
    // Ten times the usual step, so samples come too far apart for the camera's frame rate.
    mStage.mStepMs = 50;
    LogCapture log;
    gAutoFocus.initialize();
    PosVec position;
    EXPECT_EQ(gAutoFocus.scan(position), -1);
    EXPECT_TRUE(log.contains("cannot sample at frame rate"));
    EXPECT_EQ(mStage.targets.back(), 0.0);
}

TEST_F(AutoFocusTest, theTeachMeasuresTheFocusWidthWhileZIsMovedByHand)
{
    // The operator presses ENTER in focus, then moves Z 0.125 mm either side of it at 0.5 mm a
    // second.
    mStage.setZ(600);
    mStage.zVelocityMm = 0.1;
    mStage.onStep = [](FocusStage& stage) {
        // Z stays at the focus until the key has been accepted; the swing begins only afterwards.
        if (gAutoFocus.isTeachWaiting()) {
            gAutoFocus.setTeachKey(16);
            return;
        }
        const double phase = (stage.now() % 1000) / 1000.0;
        // A triangle wave with a period of one second: -250 counts at phase 0, 0 at 0.25, +250 at
        // 0.5 and back again. That is 1000 counts, or 0.5 mm, per second.
        const double offset = phase < 0.5 ? -250 + 1000 * phase : 750 - 1000 * phase;
        stage.setZ(600 + offset);
    };
    LogCapture log;
    EXPECT_EQ(gAutoFocus.teachHeight(5000), 1);
    EXPECT_FALSE(gAutoFocus.isTeachWaiting());
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    EXPECT_GT(mag->mAutoFocusMaxDist, 0.1);
    EXPECT_LE(mag->mAutoFocusMaxDist, 0.8);
    EXPECT_TRUE(log.contains("maxc "));
    // Twice the spread is above 0.1 mm a second: the operator is told the focus will be slow.
    const std::vector<std::string> boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
}

}  // namespace
