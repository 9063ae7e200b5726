#pragma once
// The measurement's fixture on a CNC machine: X and Y under CNC at 0.001 mm a count, a simulated
// PCI CNC board in use, the board dispatch's own subscription left to the test, and the CNC
// layer's globals put back afterwards.
#include "MeasureFixture.h"
#include "SimulatedCnc.h"

#include "cnc/CncCommands.h"
#include "cnc/CncEvents.h"
#include "cnc/CncSettings.h"
#include "misc/TimerCmdList.h"
#include "partprograms/ProgramControl.h"
#include "support/TestSupport.h"
#include "video/core/AutoFocus.h"

class CncMeasureTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        // The program subscribes the dispatch alone.
        EVT_Unregister(mCncEventId);
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(true);
        for (int32_t axis = 0; axis < 3; ++axis)
            gSetupSettings->setEncoderResolution(axis, 0.001);
        mSim.install(SimulatedCnc::kPci2DCncRevision);
    }
    void TearDown() override
    {
        // The CNC start-up's jog ramp.
        removeIdleCallback(cncJogIdleCallback);
        gProgramControl.stopIfRunning();
        // What the board still reports (the stops the test's last steps sent, say) is handled
        // here, every time, and not left to how far the link got before it stops.
        EXPECT_TRUE(mSim.deliverSent()) << "the board's last messages came through the link";
        runEvents();
        gAutoFocus.setMotionState(0);
        gAxisBd = mOldAxisBd;
        gCncBd = mOldCncBd;
        mSim.remove();
        runEvents();
        gCncSettings.unsubscribe();
        gCncSettings = CncSettings();
        gCncWarningShown = false;
        MeasureTest::TearDown();
    }
    // Every message the board sent so far, the test's own last, has reached the CNC dispatch
    // and has been handled in the order sent.
    void handleBoardMessages()
    {
        ASSERT_TRUE(mSim.deliverSent()) << "the board's messages came through the link";
        runEvents();
    }
    // English texts of the keys the test's boxes show.
    template <size_t N>
    static void addTexts(const char* const (&texts)[N][2])
    {
        for (const auto& text : texts)
            gCurrentText->add(text[0], "", text[1]);
    }

    SimulatedCnc mSim;
    AxisBd* const mOldAxisBd = gAxisBd;
    CncBd* const mOldCncBd = gCncBd;
    KeepGlobal<SystemConfig> mKeepConfig{gSystemConfig};
};
