#pragma once
// The CNC setup pages on the real setup frame over the fake host: a machine whose X and Y are CNC
// axes at 0.001 mm a count, the CNC settings over the fresh settings image, the 2D PCI CNC board
// on the simulated driver with its DSP model's stage, a current coordinate system, and the
// board's move ends delivered through the CNC dispatch. Message boxes are answered and recorded.
// Every global touched is put back.

#include "AnsweredBoxes.h"
#include "SetupCentreFixture.h"
#include "SimulatedCnc.h"

#include "axisbd/AxisBd.h"
#include "axisbd/BoardEventQueue.h"
#include "cnc/CncEvents.h"
#include "cnc/CncPidSetupPage.h"
#include "cnc/CncSettings.h"
#include "cnc/CncTestMotion.h"
#include "cnc/CncTestSetupPage.h"
#include "geometry/CoordinateConverter.h"
#include "geometry/RefFrame.h"
#include "misc/SetupSettings.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

class CncPageTest : public SetupCentreTest {
protected:
    using Command = bd::DspModel::Command;

    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(true);
        for (int32_t axis = 0; axis < 3; ++axis)
            gSetupSettings->setEncoderResolution(axis, 0.001);
        mOldAxisBd = gAxisBd;
        mOldCncBd = gCncBd;
        mSim.install(SimulatedCnc::kPci2DCncRevision);
        if (HasFatalFailure())
            return;
        mSim.dsp->setClock(0);
        gCncSettings = CncSettings();
        gCncSettings.load();
        // As the CNC start-up leaves a machine whose axes are on.
        for (int32_t axis = 0; axis < 4; ++axis)
            gCncSettings.setCncEnable(axis, true);
        gCncSettings.enableCnc(true);
        installStartupRefFrames();
        gCoordinateConverter = CoordinateConverter();
        std::memcpy(mOldHome, gTestHomePosition, sizeof mOldHome);
        for (int32_t axis = 0; axis < 4; ++axis)
            mOldAverage[axis] = gAxisVelocityAverage[axis];
        mOldRandom = gRandomMoveTest;
        sDelivered = 0;
        for (int32_t index : {5, 6, 13})
            gAxisBd->registerReturnFunction(index, 0, fromBoard);
        mDispatchId = EVT_Register(kCncEventCallback, 128, true, cncEventDispatcher);
        mBoxes.install();
        registerSetupPage("CncSetup", makeCncPidSetupPage);
        registerSetupPage("CncTest", makeCncTestSetupPage);
    }
    void TearDown() override
    {
        mBoxes.uninstall();
        if (mSim.board != nullptr)
            mSim.board->stopDsp();
        EVT_ProcessEvents();
        EVT_Unregister(mDispatchId);
        gRandomMoveTest = mOldRandom;
        for (int32_t axis = 0; axis < 4; ++axis)
            gAxisVelocityAverage[axis] = mOldAverage[axis];
        std::memcpy(gTestHomePosition, mOldHome, sizeof mOldHome);
        gRefFrames.removeAll();
        gCurrentRefFrame = mKeptFrame;
        gCncSettings.unsubscribe();
        gCncSettings = CncSettings();
        gAxisBd = mOldAxisBd;
        gCncBd = mOldCncBd;
        mSim.remove();
        SetupCentreTest::TearDown();
    }

    // Z (with its axis) under CNC as well, or alone; every CNC axis on.
    static void cncOnZ(bool xy = true)
    {
        gSystemConfig.setXyCncEnabled(xy);
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setZCncEnabled(true);
        for (int32_t axis = 0; axis < 4; ++axis)
            gCncSettings.setCncEnable(axis, true);
    }
    // Setup open on the page of the item, at the level; the setup list built for the machine as
    // it is now.
    template <class Page>
    Page* open(int level = 1)
    {
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(level));
        if (!mStarted) {
            start();
            mStarted = true;
        } else {
            SetupWindow::buildItemList();
        }
        if (!gSetupActive)
            CMD_Execute("Setup");
        command("Select Setup Item", rowOf<Page>());
        mSim.dsp->clearCommands();
        return pageOf<Page>();
    }

    std::vector<Command> sent(uint16_t code) const { return mSim.sent(code); }
    // All datagrams of the codes, in order.
    std::vector<uint16_t> codes() const
    {
        std::vector<uint16_t> out;
        for (const Command& c : mSim.dsp->commands())
            out.push_back(c.code);
        return out;
    }
    static float floatAt(const std::vector<uint16_t>& words, size_t at)
    {
        const uint32_t v = uint32_t(words[at]) | uint32_t(words[at + 1]) << 16;
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // The stage runs for the time; every move end it reports then reaches the CNC dispatch.
    void runStage(uint32_t ms)
    {
        mClock += ms;
        mSim.dsp->setClock(mClock);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sDelivered.load() < mSim.dsp->eventsSent() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EVT_ProcessEvents();
    }
    // The button of the page by its id, as the page's command runs it.
    static void press(const char* commandName, int16_t id) { command(commandName, id); }
    static void idle() { runIdleCallbacks(); }

    SimulatedCnc mSim;
    AnsweredBoxes mBoxes;

private:
    static void fromBoard(int32_t index, BoardUserData user, const uint16_t* words, int32_t count)
    {
        cncBoardReturnFunction(index, user, words, count);
        ++sDelivered;
    }

    static inline std::atomic<std::size_t> sDelivered{0};
    AxisBd* mOldAxisBd = nullptr;
    CncBd* mOldCncBd = nullptr;
    double mOldHome[4] = {};
    MovingAverage mOldAverage[4];
    RandomMoveTest mOldRandom;
    int32_t mKeptFrame = gCurrentRefFrame;
    uint32_t mDispatchId = 0;
    uint32_t mClock = 0;
    bool mStarted = false;
};
