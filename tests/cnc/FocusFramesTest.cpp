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

// The program's own main loop, each step made late by the next of the given delays (ms), as a
// loaded machine makes it; everything else is the program's.
class LateSteps final : public FocusMachine {
public:
    LateSteps(FakeHost& host, std::vector<uint32_t> lateMs) : mHost(host), mLateMs(std::move(lateMs)) {}
    bool stepUntil(uint32_t tick, bool idle) override
    {
        const bool going = FocusMachine::stepUntil(tick, idle);
        mHost.advanceClock(mLateMs[mSteps++ % mLateMs.size()]);
        return going;
    }
    // The machine's CNC velocity setting of Z.
    double zVelocity() override { return kZVelocity; }

private:
    FakeHost& mHost;
    std::vector<uint32_t> mLateMs;
    std::size_t mSteps = 0;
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
    // The zoom homed, as the unit's start does: the lens at its first magnification.
    ASSERT_TRUE(gCncBd->zoom().zoomHome(0));
    for (int k = 0; k < 1000 && platform::boarddrv::dspZoomPosition() != 0; ++k) {
        mHost.advanceClock(20);
        mainLoopStep(true, true);
    }
    ASSERT_EQ(platform::boarddrv::dspZoomPosition(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        // Up to the camera's first frames, then the focus from where the stage stands.
        for (int k = 0; k < 4; ++k)
            mainLoopStep(true, true);
        const camera::CameraSimulation* sim = cameraSimulation();
        ASSERT_NE(sim, nullptr);
        ASSERT_EQ(sim->setValue("Scene", c.scene), 1);
        mSim.dsp->setCount(0, c.x);
        mSim.dsp->setCount(1, c.y);
        mSim.dsp->setCount(2, c.z);
        LateSteps machine(mHost, c.lateMs);
        setFocusMachine(&machine);
        LogCapture log;
        gAutoFocus.initialize();
        ASSERT_TRUE(gAutoFocus.isAvailable());
        PosVec position;
        const int32_t result = gAutoFocus.scan(position);
        setFocusMachine(nullptr);
        if (result != 1)
            for (const std::string& line : log.lines())
                std::printf("%s\n", line.c_str());
        int32_t counts[3] = {};
        ASSERT_TRUE(platform::boarddrv::dspStageCounts(counts));
        EXPECT_FALSE(log.contains("cannot sample at frame rate"));
        EXPECT_EQ(result, 1);
        EXPECT_LE(std::abs(counts[2] - kFocusZ), 30) << "Z ended at " << counts[2];
        EXPECT_EQ(counts[0], c.x);
    }
}

}  // namespace
