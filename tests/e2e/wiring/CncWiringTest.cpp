// The machine's links: the CNC settings, homing, the start-up and the setup pages. The checks run
// inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/LatchedPoint.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "cnc/AutoHome.h"
#include "cnc/CncAutoHomePage.h"
#include "cnc/CncButtonsPage.h"
#include "cnc/CncCommands.h"
#include "cnc/CncDigPosPage.h"
#include "cnc/CncEvents.h"
#include "cnc/CncFencePage.h"
#include "cnc/CncGeneralPage.h"
#include "cnc/CncJoystickPage.h"
#include "cnc/CncJoystickPidPage.h"
#include "cnc/CncLimitSwitchPage.h"
#include "cnc/CncPidSetupPage.h"
#include "cnc/CncProbePathPage.h"
#include "cnc/CncSettings.h"
#include "cnc/CncTestSetupPage.h"
#include "cnc/MachineService.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathPoint.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "partprograms/RunMotion.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/ProgramStepGoto.h"
#include "screens/core/ExtraMenuClient.h"
#include "screens/core/MotionClient.h"
#include "screens/core/SetupPage.h"
#include "serial/DataOutput.h"
#include "services/AxisBoard.h"
#include "services/Machine.h"
#include "services/Serial.h"
#include "support/TestSupport.h"
#include "ui/Control.h"

#include <gtest/gtest.h>

#include <string>

namespace wiring {
namespace {

// The main screens' moves (the extra menu's icons, the recording tool bar) are the CNC's commands:
// a jog either way ramps the CNC's jog that way until the next idle tick; while recording, going here and
// going to the selected feature each record a go-to.
void screensMovesAreTheCncCommands()
{
    MotionClient& motion = motionClient();
    for (bool up : {true, false}) {
        up ? motion.jogUp() : motion.jogDown();
        EXPECT_TRUE(gCncJog.isActive()) << (up ? "up" : "down");
        EXPECT_EQ(gCncJog.isUp(), up);
        gCncJog.tick();
        EXPECT_FALSE(gCncJog.isActive());
    }

    // While recording, going here and going to the selected feature (a point where the stage
    // is) each record a go-to.
    PosVec here;
    gCoordinateConverter.getPartPosition(here);
    auto* math = new MathPoint;
    math->setPos(here);
    CountPtr<Feature> point(new PointFeature);
    point->setMathFeat(CountPtr<MathFeat>(math));
    const CountPtr<Feature> keptLast = gLastFeature;
    gLastFeature = point;
    gProgramManager.beginRecording();
    for (const char* move : {"here", "selected feature"}) {
        CountPtr<ProgramStep> before;
        gProgramManager.lastStep(before);
        if (move == std::string("here"))
            motion.gotoHere();
        else
            motion.gotoSelectedFeature();
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        ASSERT_TRUE(last.isValid()) << move;
        EXPECT_NE(&*last, before.isValid() ? &*before : nullptr) << move;
        EXPECT_NE(dynamic_cast<ProgramStepGoto*>(&*last), nullptr) << move;
    }
    gLastFeature = keptLast;
    gProgramControl.stop();
}

// What the part programs ask of the CNC settings and the board: the settings as stored, part
// following as the settings keep it (the emulated board follows), and the board's kind. The
// geometry and the screens ask the same part following.
void cncSettingsAndBoardAnswerThePrograms()
{
    const double delay = gCncSettings.getVedMoveDelay();
    const int32_t probing = gCncSettings.getProbingSpeed();
    gCncSettings.setVedMoveDelay(1.5);
    gCncSettings.setProbingSpeed(40);
    gCncSettings.setConZone(1, 0.25);
    EXPECT_EQ(runMotion().settleDelay(), 1.5);
    EXPECT_EQ(runMotion().inPositionZone(1), 0.25);
    EXPECT_EQ(runMotion().axisVelocity(1), gCncSettings.getVelocity(1));
    EXPECT_EQ(machine().getVelocity(1), gCncSettings.getVelocity(1));
    // A new program's defaults are the CNC settings' own.
    ProbePathData path;
    programClient().defaultProbePath(path);
    EXPECT_EQ(path.probingVelocity, 40);
    EXPECT_EQ(path.searchDistance, gCncSettings.getSearchDistance());
    EXPECT_EQ(programClient().defaultFixturingMode(), gCncSettings.getDefaultFixturingMode());
    gCncSettings.setVedMoveDelay(delay);
    gCncSettings.setProbingSpeed(probing);
    gCncSettings.setConZone(1, 0.0);
    const bool following = gCncSettings.isPartFollow();
    machine().setPartFollow(!following);
    EXPECT_EQ(machine().isPartFollow(), gAxisBd != nullptr && gAxisBd->isCncBoard() ? !following : following);
    machine().setPartFollow(following);
    EXPECT_EQ(machine().isPartFollow(), following);
    runMotion().partFramesReplaced();
    EXPECT_EQ(gCncSettings.isPartFollow(), following) << "handed back as it was";
    EXPECT_EQ(axisBoard().isEmulatedBoard(), gAxisBd != nullptr && gAxisBd->isEmulatedBoard());
    axisBoard().stopCnc();

    // The extra menu's CNC switches are the run-time modes.
    using Switch = ExtraMenuClient::CncSwitch;
    ExtraMenuClient& menu = extraMenuClient();
    const bool fine = gCncSettings.isFineSpeedMode();
    const bool lock = gCncSettings.isAxisLockMode();
    const bool motors = gCncSettings.isCncEnabled();
    menu.toggleCncSwitch(Switch::FineSpeed);
    menu.toggleCncSwitch(Switch::AxisLock);
    menu.toggleCncSwitch(Switch::Motors);
    EXPECT_EQ(gCncSettings.isFineSpeedMode(), !fine);
    EXPECT_EQ(gCncSettings.isAxisLockMode(), !lock);
    EXPECT_EQ(gCncSettings.isCncEnabled(), !motors);
    EXPECT_EQ(menu.isCncSwitchOn(Switch::AxisLock), !lock);
    EXPECT_EQ(menu.isCncSwitchOn(Switch::Motors), !motors);
    EXPECT_EQ(menu.isCncSwitchOn(Switch::PartFollow), gCncSettings.isPartFollow());
    gCncSettings.setFineSpeedMode(fine);
    gCncSettings.setAxisLockMode(lock);
    gCncSettings.enableCnc(motors);
}

// The reference-mark window homes through the CNC layer: the homing settings are the CNC
// settings, the machine is gAutoHome.
void homingIsTheCncLayers()
{
    const int32_t velocity = gCncSettings.getAutoHomeVel(1);
    const bool safeMoves = gCncSettings.getEnableSafeMoves();
    gCncSettings.setAutoHomeVel(1, 35);
    gCncSettings.setEnableSafeMoves(!safeMoves);
    AxisWindowClient& homing = axisWindowClient();
    EXPECT_EQ(homing.isAutoHomeEnabled(), gCncSettings.getEnableAutoHome());
    EXPECT_EQ(homing.getAutoHomeUseLimits(1), gCncSettings.getAutoHomeUseLimits(1));
    EXPECT_EQ(homing.getVelocity(1), gCncSettings.getVelocity(1));
    const AutoHome kept = gAutoHome;
    homing.startAutoHome(1, 0, 1000.0);
    EXPECT_EQ(gAutoHome.getState(), AutoHome::HAS_DONE) << "goal 0 searches nothing";
    EXPECT_EQ(gAutoHome.getAxis(), 1);
    EXPECT_FALSE(homing.isAutoHomeActive());
    homing.setAutoHomeState(AutoHome::HAS_SEARCH_FIRST_REF_MARK);
    EXPECT_TRUE(homing.isAutoHomeActive());
    EXPECT_FALSE(homing.isSearchingRefMark()) << "goal 0 looks for no mark";
    gAutoHome = kept;
    EVT_ProcessEvents();  // "AutoHomeNext" with no reference-mark window open
    homing.sendSoftFences();
    gCncSettings.setAutoHomeVel(1, velocity);
    gCncSettings.setEnableSafeMoves(safeMoves);
}

// The CNC start-up of a new unit on the emulated embedded board (a CNC machine): its settings are
// loaded and CNC is on; a board report reaches the dispatch through the queue; the serial ports
// carry the edge output; the data output reads the latched point; the shell's shut-down makes the
// board safe.
// The CNC module's setup pages are the item list's makers of their items.
void cncSetupPagesJoinTheItemList()
{
    const struct {
        const char* key;
        bool (*isPage)(Control*);
    } pages[] = {
        {"CncGeneral", [](Control* c) { return dynamic_cast<CncGeneralSetupWindow*>(c) != nullptr; }},
        {"Buttons", [](Control* c) { return dynamic_cast<CncButtonsSetupWindow*>(c) != nullptr; }},
        {"Joystick", [](Control* c) { return dynamic_cast<CncJoystickSetupWindow*>(c) != nullptr; }},
        {"DigPos", [](Control* c) { return dynamic_cast<CncDigitalPositionerSetupWindow*>(c) != nullptr; }},
        {"SoftwareFence", [](Control* c) { return dynamic_cast<CncSoftwareFenceSetupWindow*>(c) != nullptr; }},
        {"AutoHome", [](Control* c) { return dynamic_cast<CncAutoHomeSetupWindow*>(c) != nullptr; }},
    };
    for (const auto& page : pages) {
        SetupPageMaker maker = setupPageMaker(page.key);
        ASSERT_NE(maker, nullptr) << page.key;
        CountPtr<Control> made = maker();
        EXPECT_TRUE(made.isValid() && page.isPage(&*made)) << page.key;
    }
}

void cncStartUpHooksTheBoardUp()
{
    EXPECT_TRUE(gSystemConfig.isCncBoardPresent());
    EXPECT_EQ(gCncSettings.isCncEnabled(), gSystemConfig.isCncEnabled());
    {
        LogCapture log;
        cncBoardReturnFunction(kEventNull, 0, nullptr, 0);
        EVT_ProcessEvents();
        EXPECT_TRUE(log.contains("Warning: Received a Null Return Event from Cnc Board"));
    }
    const int32_t kept[2] = {gLatchedCounts[1], gLatchedDirection[1]};
    gLatchedCounts[1] = 1234;
    gLatchedDirection[1] = -1;
    // The datum's zero takes the last probe hit as the data output compensates it.
    PosVec zeroHit;
    PosVec outputHit;
    EXPECT_TRUE(serial().compensatedProbePosition(zeroHit));
    getProbeHitPosition(outputHit);
    EXPECT_EQ(zeroHit, outputHit);
    // The latched point holds the position the devices show.
    const bool seen = gLatchedPointSeen;
    gLatchedPointSeen = true;
    int32_t held[4] = {};
    int32_t status[4] = {};
    EXPECT_TRUE(axisBoard().getOpticalEdgeHold(held, status));
    EXPECT_EQ(held[1], 1234);
    gLatchedPointSeen = false;
    EXPECT_FALSE(axisBoard().getOpticalEdgeHold(held, status));
    gLatchedPointSeen = seen;
    // The CNC commands are the CNC layer's own, and its jog ramp runs on the idle tick: a jog
    // without a touch on the screen ends at the next tick.
    EXPECT_EQ(CMD_Execute("Jog Up"), 0);
    EXPECT_TRUE(gCncJog.isActive());
    bool rampOnIdle = false;
    for (const TimerCmdNode* node = getFirstIdleCallback(); node != nullptr; node = node->next)
        rampOnIdle = rampOnIdle || (node->function == cncJogIdleCallback && !node->removed);
    EXPECT_TRUE(rampOnIdle);
    gCncJog.tick();
    EXPECT_FALSE(gCncJog.isActive());
    gLatchedCounts[1] = kept[0];
    gLatchedDirection[1] = kept[1];
    EXPECT_EQ(&machine(), &machineService());
    // The setup centre lists the CNC module's pages.
    EXPECT_EQ(setupPageMaker("CncSetup"), &makeCncPidSetupPage);
    EXPECT_EQ(setupPageMaker("CncTest"), &makeCncTestSetupPage);
    EXPECT_EQ(setupPageMaker("JoystickPid"), &makeCncJoystickPidPage);
    EXPECT_EQ(setupPageMaker("ProbePath"), &makeCncProbePathPage);
    EXPECT_EQ(setupPageMaker("LimitSwitch"), &makeCncLimitSwitchPage);
}

const Links kCncLinks{
    {"CNC settings and board", cncSettingsAndBoardAnswerThePrograms},
    {"homing", homingIsTheCncLayers},
    {"CNC setup pages", cncSetupPagesJoinTheItemList},
    {"CNC start-up", cncStartUpHooksTheBoardUp},
    {"screens' moves", screensMovesAreTheCncCommands},
};

}  // namespace
}  // namespace wiring
