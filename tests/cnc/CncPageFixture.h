#pragma once
// A CNC setup page on the real setup frame over the fake host: the setup centre's own pages and
// the page under test in the item list, the CNC settings loaded from the fresh settings image,
// and a 2D PCI CNC board on the simulated driver whose signal processor model logs what it
// receives. CncStagePageTest adds the moving stage whose move ends reach the CNC dispatch.
// Every global touched is put back.

#include "AnsweredBoxes.h"
#include "CncFixture.h"
#include "SetupCentreFixture.h"
#include "SimulatedCnc.h"
#include "axisbd/core/BusNames.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/BoardEventQueue.h"
#include "axisbd/core/CncBd.h"
#include "clientex/HostShell.h"
#include "cnc/CncEvents.h"
#include "cnc/CncPidSetupPage.h"
#include "cnc/CncSettings.h"
#include "cnc/CncTestMotion.h"
#include "cnc/CncTestSetupPage.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/RefFrame.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "storage/SramManager.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/MainLoopSteps.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"

#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CncPageTest : public SetupCentreTest {
protected:
    using Command = bd::DspModel::Command;

    void SetUp() override
    {
        SetupCentreTest::SetUp();
        mOldAxisBd = gAxisBd;
        mOldCncBd = gCncBd;
        mOldWarn = gProgramManager.isWarnOnFirstMove();
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(true);
        for (int32_t axis = 0; axis < 3; ++axis)
            gSetupSettings->setEncoderResolution(axis, 0.001);
        gCncSettings = CncSettings();
        gCncSettings.load();
        // Only the setup centre's own pages and the page under test are listed.
        for (const char* key : kItemKeys)
            registerSetupPage(key, nullptr);
        sActive = this;
        addIdleCallback(scriptStep, nullptr);
        mSteps.emplace();
        installBoard();
    }
    void TearDown() override
    {
        removeIdleCallback(scriptStep);
        mSteps.reset();
        sActive = nullptr;
        if (gDesktop.isValid())
            gDesktop->removeAllChildren();
        forgetSetupCentre();
        testUnit().setSetupActive(false);
        gCncSettings.unsubscribe();
        gCncSettings = CncSettings();
        gProgramManager.setWarnOnFirstMove(mOldWarn);
        gAxisBd = mOldAxisBd;
        gCncBd = mOldCncBd;
        mSim.remove();
        SetupCentreTest::TearDown();
    }

    // The machine's CNC axes besides X and Y, each on or off.
    static void cncAxes(bool xy, bool z, bool q)
    {
        gSystemConfig.setXyCncEnabled(xy);
        gSystemConfig.setZAxisEnabled(z);
        gSystemConfig.setZCncEnabled(z);
        gSystemConfig.setQAxisEnabled(q);
        gSystemConfig.setQCncActive(q);
    }

    // The setup centre opened on the page of the item key, at the access level.
    template <class Page>
    Page* open(const char* key, SetupPageMaker maker, int level = 1)
    {
        registerSetupPage(key, maker);
        return openListed<Page>(level);
    }
    // Setup open on the listed page of the kind, at the level; the list built for the machine as
    // it is now.
    template <class Page>
    Page* openListed(int level = 1)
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
    // Another item selected: the page saves.
    static void selectOtherItem() { command("Select Setup Item", 100); }
    // The page's control at its rectangle's centre, on the screen.
    static void touchControl(Control* control)
    {
        ASSERT_NE(control, nullptr);
        const ScrRect& r = *control->getRect();
        touch(165 + (r.getLeft() + r.getRight()) / 2, 95 + (r.getTop() + r.getBottom()) / 2);
    }
    static void typeText(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
    }
    // Touches the box, clears what it holds, types the text and takes the entry.
    static void typeInto(Control* box, const char* text)
    {
        touchControl(box);
        for (int i = 0; i < 20; ++i)
            key(kKeyCancel);
        typeText(text);
        key(kKeyEnter);
    }
    static std::string textOf(Control* control) { return control != nullptr ? control->getValueText().c_str() : ""; }

    virtual void installBoard() { mSim.install(0xC00003u << 4); }
    std::vector<Command> sent(uint16_t code) const { return mSim.sent(code); }

    // The idle ticks of the main loop while a message box runs: each step sets the joystick
    // voltages (when given) and then answers the box (when it has an answer); a step of
    // kQuit asks the host to quit. A step of kWindow runs its action on the next tick while no
    // message box runs (another modal window does).
    static constexpr int32_t kQuit = -1;
    static constexpr int32_t kNoAnswer = -2;
    static constexpr int32_t kWindow = -3;
    struct Step {
        int32_t answer;
        std::vector<double> volts;
        std::function<void()> during;
    };
    std::deque<Step> mScript;
    std::vector<std::string> mBoxTexts;

    SimulatedCnc mSim;
    bool mStarted = false;
    std::optional<MainLoopSteps> mSteps;

private:
    static void scriptStep(void*)
    {
        MessageBoxWindow* box = MessageBoxWindow::innermost();
        if (sActive == nullptr || sActive->mScript.empty())
            return;
        const bool boxRuns = box != nullptr && box->isRunning();
        if (sActive->mScript.front().answer == kWindow) {
            if (boxRuns)
                return;
            Step step = sActive->mScript.front();
            sActive->mScript.pop_front();
            step.during();
            return;
        }
        if (!boxRuns)
            return;
        Step step = sActive->mScript.front();
        sActive->mScript.pop_front();
        if (!step.volts.empty())
            sActive->mSim.dsp->setJoystickVoltages(step.volts.data());
        if (step.during)
            step.during();
        if (step.answer == kNoAnswer)
            return;
        std::string text;
        const String& shown = box->getMessageText();
        for (uint32_t i = 0; i < shown.length(); ++i)
            text += static_cast<char>(shown[i]);
        sActive->mBoxTexts.push_back(text);
        if (step.answer == kQuit) {
            sActive->mHost.quit();
            return;
        }
        box->setAnswer(step.answer);
        box->close(false);
    }

    static inline CncPageTest* sActive = nullptr;
    AxisBd* mOldAxisBd = nullptr;
    CncBd* mOldCncBd = nullptr;
    bool mOldWarn = true;
};

// The pages that move the stage: the board's moves run on the DSP model's clock, their ends come
// back through the CNC dispatch, a current coordinate system converts the targets, and message
// boxes are answered and recorded.
class CncStagePageTest : public CncPageTest {
protected:
    void SetUp() override
    {
        CncPageTest::SetUp();
        if (HasFatalFailure())
            return;
        publishShellClock();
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
        for (int32_t index : {5, 6, 13})
            hookDispatch(index);
        mDispatchId = EVT_Register(evt::kCncEventCallback, 128, true, cncEventDispatcher);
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
        CncPageTest::TearDown();
    }
    void installBoard() override { mSim.install(SimulatedCnc::kPci2DCncRevision); }

    // Z (with its axis) under CNC as well, or alone; every CNC axis on.
    static void cncOnZ(bool xy = true)
    {
        gSystemConfig.setXyCncEnabled(xy);
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setZCncEnabled(true);
        for (int32_t axis = 0; axis < 4; ++axis)
            gCncSettings.setCncEnable(axis, true);
    }
    // The stage pages are registered by the fixture: setup opens on the one of the kind.
    template <class Page>
    Page* open(int level = 1)
    {
        return openListed<Page>(level);
    }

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
    // The program's clock runs for the time and the main loop's step hands it to the stage; every
    // move end the stage reports then reaches the CNC dispatch.
    void runStage(uint32_t ms)
    {
        mHost.advanceClock(ms);
        publishShellClock();
        EXPECT_TRUE(mSim.deliverSent()) << "the stage's messages came through the link";
        EVT_ProcessEvents();
    }
    // The board's reports of the index reach the CNC dispatch.
    static void hookDispatch(int32_t index) { gAxisBd->registerReturnFunction(index, 0, cncBoardReturnFunction); }
    // The button of the page by its id, as the page's command runs it.
    static void press(const char* commandName, int16_t id) { command(commandName, id); }
    static void idle() { runIdleCallbacks(); }

    AnsweredBoxes mBoxes;

private:
    double mOldHome[4] = {};
    MovingAverage mOldAverage[4];
    RandomMoveTest mOldRandom;
    int32_t mKeptFrame = gCurrentRefFrame;
    uint32_t mDispatchId = 0;
};
