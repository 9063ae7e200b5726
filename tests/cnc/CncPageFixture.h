#pragma once
// A CNC setup page on the real setup frame over the fake host: the setup centre's own pages and
// the page under test in the item list, the CNC settings loaded from the fresh settings image,
// and a 2D PCI CNC board on the simulated driver whose signal processor model logs what it
// receives. Every global touched is put back.

#include "CncFixture.h"
#include "SetupCentreFixture.h"
#include "SimulatedCnc.h"

#include "axisbd/AxisBd.h"
#include "axisbd/CncBd.h"
#include "clientex/HostShell.h"
#include "cnc/CncSettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/OtLog.h"
#include "programs/ProgramManager.h"
#include "storage/SramManager.h"
#include "support/TestSupport.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"

#include <deque>
#include <functional>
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
        shellParts().statusStep = nullptr;
        shellParts().idleTick = [] { runIdleCallbacks(); };
        installBoard();
    }
    void TearDown() override
    {
        removeIdleCallback(scriptStep);
        sActive = nullptr;
        if (gDesktop.isValid())
            gDesktop->removeAllChildren();
        forgetSetupCentre();
        gSetupActive = false;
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
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(level));
        registerSetupPage(key, maker);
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

    void installBoard() { mSim.install(0xC00003u << 4); }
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
