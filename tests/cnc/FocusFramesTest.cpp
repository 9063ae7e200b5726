// The auto focus on the simulated machine as one world: the scan drives Z on the simulated PCI
// CNC board's stage, the camera's frames come at its frame rate on the program's clock and show
// that stage, and the program's own main-loop steps carry both. A loaded machine makes steps late;
// the camera's frames are on time all the same, and the scan must still end at the focus.
#include "CncMeasureFixture.h"
#include "axisbd/core/BusNames.h"

#include "axisbd/core/BoardEventQueue.h"
#include "clientex/CameraModule.h"
#include "clientex/DemoStage.h"
#include "clientex/MainLoop.h"
#include "cnc/CncEvents.h"
#include "module/CommandBus.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/camera/SimCamera.h"
#include "video/core/AutoFocus.h"
#include "video/core/Magnification.h"
#include "video/core/VideoGeometry.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFocusZ = 400;         // stage counts where the camera is sharp
constexpr double kZResolution = 0.0005;  // mm a count
constexpr double kZVelocity = 20.0;      // mm a second

// How the loop hears the board's ends of the Z moves: as they come; Late, the step after each
// move's start hears the end of a move before it, as a loop that hears them late does; Never,
// each end is lost.
enum class Ends { OnTime, Late, Never };

// The program's own main loop, each step made late by the next of the given delays (ms), as a
// loaded machine makes it, hearing the ends as told. Everything else is the program's.
class LateSteps final : public FocusMachine {
public:
    LateSteps(FakeHost& host, std::vector<uint32_t> lateMs, Ends ends = Ends::OnTime)
        : mHost(host), mLateMs(std::move(lateMs)), mEnds(ends)
    {}
    bool stepUntil(uint32_t tick, bool idle) override
    {
        const bool going = FocusMachine::stepUntil(tick, idle);
        mHost.advanceClock(mLateMs[mSteps++ % mLateMs.size()]);
        if (mStaleEndDue) {
            mStaleEndDue = false;
            cncMotionEnded(false, false);
        }
        if (mEnds == Ends::Never && gAutoFocus.getMotionState() == 0)
            gAutoFocus.setMotionState(1);
        return going;
    }
    void gotoZ(double counts) override
    {
        FocusMachine::gotoZ(counts);
        mStaleEndDue = mEnds == Ends::Late;
    }
    // The machine's CNC velocity setting of Z.
    double zVelocity() override { return kZVelocity; }

private:
    FakeHost& mHost;
    std::vector<uint32_t> mLateMs;
    std::size_t mSteps = 0;
    Ends mEnds;
    bool mStaleEndDue = false;
};

class FocusFrames : public CncMeasureTest {
protected:
    void SetUp() override
    {
        CncMeasureTest::SetUp();
        if (HasFatalFailure())
            return;
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setZCncEnabled(true);
        gSystemConfig.setVideoPresent(true);
        gSystemConfig.setVedEnabled(true);
        gSetupSettings->setEncoderResolution(2, kZResolution);
        gMagnificationList.load();
        mHost.setStepLimit(200000);
        gCncBd->motion().enableCnc(false, true, true, true, false, false);
        // What the CNC start-up sends from the settings.
        gCncBd->motion().setVelocity(2, kZVelocity / kZResolution);
        gAxisBd->registerReturnFunction(6, 0, cncBoardReturnFunction);
        mDispatchId = EVT_Register(evt::kCncEventCallback, 128, true, cncEventDispatcher);
        sSim = &mSim;
        setBoardServiceHook(deliverBoardMessages);
        std::ofstream(mHome.file("tarvo.ini")) << "[Video]\ndx9_on=1\n[CameraSim]\nScene=0\nFocusZ=" << kFocusZ << "\n";
        mGeometry = gVideoGeometry;
        gVideoGeometry.centreX = gFrameBuffer.videoWindow().width() / 2;
        gVideoGeometry.centreY = gFrameBuffer.videoWindow().height() / 2;
        ASSERT_TRUE(createDemoStageWindow(&mHost));
    }
    void TearDown() override
    {
        setFocusMachine(nullptr);
        gAutoFocus.reset();
        gFocusPattern.clear();
        gMagnificationList.reset();
        gVideoGeometry = mGeometry;
        gDemoStage.reset();
        if (const camera::CameraSimulation* sim = cameraSimulation())
            sim->reset();
        VIDEO_Unload();
        setBoardServiceHook(nullptr);
        sSim = nullptr;
        EVT_Unregister(mDispatchId);
        CncMeasureTest::TearDown();
    }
    // What the board sent has reached the bus before the step handles the events.
    static void deliverBoardMessages()
    {
        if (sSim != nullptr && !sSim->deliverSent())
            ADD_FAILURE() << "the board's messages came through the link";
    }
    // The zoom homed, as the unit's start does: the lens at its first magnification.
    void homeZoom()
    {
        ASSERT_TRUE(gCncBd->zoom().zoomHome(0));
        for (int k = 0; k < 1000 && platform::boarddrv::dspZoomPosition() != 0; ++k) {
            mHost.advanceClock(20);
            mainLoopStep(true, true);
        }
        ASSERT_EQ(platform::boarddrv::dspZoomPosition(), 0);
    }
    // The focus from the stage at x, y, z over the scene, the loop's steps late by lateMs by
    // turns, the moves' ends heard as told; the scan's result, Z where it ended in z.
    int32_t focusFrom(double scene, int32_t x, int32_t y, int32_t& z, const std::vector<uint32_t>& lateMs,
                      Ends ends = Ends::OnTime)
    {
        // Up to the camera's first frames, then the focus from where the stage stands.
        for (int k = 0; k < 4; ++k)
            mainLoopStep(true, true);
        const camera::CameraSimulation* sim = cameraSimulation();
        if (sim == nullptr || sim->setValue("Scene", scene) != 1) {
            ADD_FAILURE() << "no camera to set the scene of";
            return 0;
        }
        mSim.dsp->setCount(0, x);
        mSim.dsp->setCount(1, y);
        mSim.dsp->setCount(2, z);
        LateSteps machine(mHost, lateMs, ends);
        setFocusMachine(&machine);
        LogCapture log;
        gAutoFocus.initialize();
        EXPECT_TRUE(gAutoFocus.isAvailable());
        PosVec position;
        const int32_t result = gAutoFocus.scan(position);
        setFocusMachine(nullptr);
        if (result != 1)
            for (const std::string& line : log.lines())
                std::printf("%s\n", line.c_str());
        int32_t counts[3] = {};
        EXPECT_TRUE(platform::boarddrv::dspStageCounts(counts));
        EXPECT_FALSE(log.contains("cannot sample at frame rate"));
        EXPECT_EQ(counts[0], x);
        z = counts[2];
        return result;
    }
    static inline SimulatedCnc* sSim = nullptr;
    uint32_t mDispatchId = 0;
    VideoGeometry mGeometry;
};

TEST_F(FocusFrames, theScanEndsAtTheCamerasFocusThoughTheLoopStepsLate)
{
    // The plate's focus star, and the checkerboard with its squares' sides on the pixels' borders:
    // its focus curve is the narrowest of the scenes, flat on top in the panel's greys. The start
    // heights put the fine pass's samples at other places about the focus, as a late step does.
    const struct {
        const char* machine;
        double scene;
        int32_t x, y, z;
        std::vector<uint32_t> lateMs;
    } cases[] = {
        {"star, idle", simcamera::kDemoFlat, 3900, 2600, 0, {0}},
        {"star, every step a frame late", simcamera::kDemoFlat, 3900, 2600, 0, {45}},
        {"star, steps late by turns", simcamera::kDemoFlat, 3900, 2600, 0, {10, 70, 0, 40, 5}},
        {"checkerboard, idle", simcamera::kChecker, 0, 0, 0, {0}},
        {"checkerboard from 9 counts higher", simcamera::kChecker, 0, 0, 9, {0}},
        {"checkerboard from 18 counts higher", simcamera::kChecker, 0, 0, 18, {0}},
        {"checkerboard, steps late by turns", simcamera::kChecker, 0, 0, 0, {10, 70, 0, 40, 5}},
    };
    homeZoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        int32_t z = c.z;
        EXPECT_EQ(focusFrom(c.scene, c.x, c.y, z, c.lateMs), 1);
        EXPECT_LE(std::abs(z - kFocusZ), 30) << "Z ended at " << z;
    }
}

// A loaded grabber hands each frame over well after the camera exposed it: the frames are the
// camera's own, each latched at its ticks, so the focus judges each by where it was exposed and
// the scan's end waits for the frames that show the stage arriving. Over the plate's edge (the
// flat top of its focus curve) and the star, from within the range and from its end, where the
// focus lies at the coarse pass's last place.
TEST_F(FocusFrames, aFrameHandedOverLateCountsWhereItWasExposed)
{
    // The plate's right edge: scene pixel x 800 at its height 350; the star's centre.
    constexpr int32_t kEdge[2] = {3000, 500}, kStar[2] = {3900, 2600};
    const struct {
        const char* machine;
        const int32_t* place;
        int32_t off;
        uint32_t delayMs;
        std::vector<uint32_t> lateMs;
    } cases[] = {
        {"edge from 1000 below, frames on time", kEdge, -1000, 0, {0}},
        {"edge from 1000 below, frames 100 ms late", kEdge, -1000, 100, {0}},
        {"edge from 1600 above, frames 150 ms late, steps late by turns", kEdge, 1600, 150, {10, 70, 0, 40, 5}},
        {"edge from the range's end, frames on time", kEdge, -2000, 0, {0}},
        {"edge from the range's end, frames 100 ms late", kEdge, -2000, 100, {0}},
        {"edge from the range's end, frames 70 ms late, steps late by turns", kEdge, -2000, 70, {10, 70, 0, 40, 5}},
        {"star from the range's end, frames 100 ms late", kStar, -2000, 100, {0}},
    };
    homeZoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        gDemoStage.frames().setDeliveryDelay(c.delayMs);
        int32_t z = kFocusZ + c.off;
        EXPECT_EQ(focusFrom(simcamera::kDemoFlat, c.place[0], c.place[1], z, c.lateMs), 1);
        gDemoStage.frames().setDeliveryDelay(0);
        EXPECT_LE(std::abs(z - kFocusZ), 10) << "Z ended at " << z;
    }
}

// The board's end names no move: an end heard late, after the next move has started, ends no
// move before the frames show the stage at rest on that move's target, and no pass before its
// frames reach it; an end never heard holds no move for ever once the frames have long shown it
// at rest there.
TEST_F(FocusFrames, anEndHeardLateOrNeverEndsNoOtherMove)
{
    constexpr int32_t kEdge[2] = {3000, 500};
    homeZoom();
    const struct {
        Ends ends;
        int32_t off;
    } cases[] = {{Ends::Late, -1000}, {Ends::Late, 1600}, {Ends::Late, -2000}, {Ends::Never, -1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ends == Ends::Late ? "ends heard late" : "ends lost") + " from " +
                     std::to_string(c.off));
        int32_t z = kFocusZ + c.off;
        EXPECT_EQ(focusFrom(simcamera::kDemoFlat, kEdge[0], kEdge[1], z, {0}, c.ends), 1);
        EXPECT_LE(std::abs(z - kFocusZ), 10) << "Z ended at " << z;
    }
    gAutoFocus.setMotionState(0);
}

}  // namespace
