// The CNC road through the whole program on the fake host: a unit folder of a video machine on the
// PCI CNC board with the moving DSP stage (its firmware stand-ins beside it), X, Y and Z under CNC
// and automatic homing on one reference mark. A first start makes it that machine; the second start
// homes X and Y on the stage's marks and homes the zoom, then the operator types a go-to while
// recording, runs the recorded program, jogs Z and types a go-to past the software fence. Nothing
// steps the stage but the program's own main loop.
#include "ShellRoad.h"

#include "axisbd/windows/RefMarkWindow.h"
#include "cnc/CncSettings.h"
#include "cnc/GotoWindows.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "geometry/Datum.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "platform/boarddrv/DspModel.h"
#include "programs/ProgramManager.h"
#include "services/PartPrograms.h"
#include "support/TestSupport.h"
#include "ui/DesktopWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace bd = platform::boarddrv;

constexpr double kRoadVelocity = 20.0;       // mm/s, every CNC axis
constexpr double kRoadAcceleration = 100.0;  // mm/s^2
constexpr double kRoadResolution = 0.0005;   // mm a count, the unit's default
constexpr int32_t kRoadMark = 5000;          // the stage's mark on each axis, by default
constexpr double kRoadGotoX = 12.0;          // mm, relative
constexpr double kRoadFenceMax = 20.0;       // mm of X's machine fence

void cncWriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A rest-to-rest move's time at the road's velocity and acceleration.
double cncTravelSeconds(double mm)
{
    const double ramp = kRoadVelocity * kRoadVelocity / kRoadAcceleration;
    if (ramp >= mm)
        return 2.0 * std::sqrt(mm / kRoadAcceleration);
    return 2.0 * kRoadVelocity / kRoadAcceleration + (mm - ramp) / kRoadVelocity;
}

int32_t cncStageCount(int axis)
{
    int32_t counts[3] = {};
    return bd::dspStageCounts(counts) ? counts[axis] : INT32_MIN;
}

bool gCncMachineMade = false;

// The first start: the new unit's questions answered No, then the machine set up as its
// installer does on the configuration and CNC pages.
void makeVideoCncMachine(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || gCncMachineMade)
        return;
    gSystemConfig.setFull3D(false);
    gSystemConfig.setVedEnabled(true);
    gSystemConfig.setOeEnabled(false);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setXyCncEnabled(true);
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setZCncEnabled(true);
    for (int32_t axis = 0; axis < 2; ++axis)
        gSetupSettings->setRefMarkType(axis, RefMarkWindow::kOneMark);
    gCncSettings.setEnableAutoHome(true);
    for (int32_t axis = 0; axis < 3; ++axis) {
        gCncSettings.setVelocity(axis, kRoadVelocity);
        gCncSettings.setAcceleration(axis, kRoadAcceleration);
    }
    gCncSettings.setEnableSoftFence(false, 0, true);
    gCncSettings.setSoftFenceMax(false, 0, kRoadFenceMax);
    gCncSettings.setSoftFenceMin(false, 0, -kRoadFenceMax);
    gCncMachineMade = true;
}

struct CncRoad {
    int step = 0;
    uint32_t since = 0;
    int32_t from = 0;
    std::string stoppedAt;
    std::vector<std::string> boxes;
    double gotoSeconds = -1.0;
    double runSeconds = -1.0;
    int32_t jogged = 0;
    int32_t fenceStop = 0;
    bool homed[2] = {};
    bool done = false;
} gCncRoad;

bool cncRoadStop(const std::string& why)
{
    gCncRoad.stoppedAt = why;
    gCncRoad.done = true;
    return false;
}

// The open go-to window, when it is the top window.
GotoPositionWindow* cncGotoWindow()
{
    if (!gDesktop.isValid())
        return nullptr;
    CountPtr<Control> top;
    ControlList* children = gDesktop->getChildren();
    if (children == nullptr || children->lastPos() == nullptr)
        return nullptr;
    children->getPos(children->lastPos(), top);
    return top.isValid() ? dynamic_cast<GotoPositionWindow*>(&*top) : nullptr;
}

// The operator types X's relative go-to in the window; ENTER moves.
void cncTypeGoto(double x)
{
    gCncSettings.setGotoRelative(true);
    gCncSettings.setGotoValue(0, x);
    gCncSettings.setGotoValue(1, 0.0);
    gCncSettings.setGotoValue(2, 0.0);
    CMD_Execute("Goto Position Dialog");
}

bool cncAtRest(int32_t& last)
{
    const int32_t now = cncStageCount(0);
    const bool still = now == last;
    last = now;
    return still;
}

bool cncRoadStep()
{
    CncRoad& road = gCncRoad;
    const uint32_t now = deviceTickCount();
    const double elapsed = double(now - road.since) / 1000.0;
    switch (road.step) {
    case 0:
        // Start-up: homing X then Y on their marks, the zoom homed.
        if (gRefMarkWindow != nullptr || !gDatum.isValid())
            return elapsed > 60.0 ? cncRoadStop("homing never ended") : false;
        road.homed[0] = gDatum->isAxisReferenced(0);
        road.homed[1] = gDatum->isAxisReferenced(1);
        if (!road.homed[0] || !road.homed[1])
            return cncRoadStop("X and Y are not referenced after the reference-mark window");
        return true;
    case 1:
        // A go-to typed while recording: the window's ENTER records the step too.
        partPrograms().recordProgram();
        if (!gProgramManager.isRecording())
            return cncRoadStop("recording did not start");
        road.from = cncStageCount(0);
        road.since = now;
        road.step = 2;
        cncTypeGoto(kRoadGotoX);
        return false;
    case 2:
        // Inside the go-to window's loop.
        if (GotoPositionWindow* window = cncGotoWindow()) {
            window->keyPress(kKeyEnter);
            return false;
        }
        if (cncStageCount(0) == road.from + int32_t(std::lround(kRoadGotoX / kRoadResolution))) {
            road.gotoSeconds = elapsed;
            return true;
        }
        return elapsed > 30.0 ? cncRoadStop("the typed go-to did not arrive") : false;
    case 3:
        partPrograms().finishRecording(true);
        if (!gProgramManager.isIdle())
            return cncRoadStop("recording did not finish");
        // Back where the recording began, then the program's go-to again.
        road.since = now;
        cncTypeGoto(-kRoadGotoX);
        road.step = 4;
        return false;
    case 4:
        if (GotoPositionWindow* window = cncGotoWindow()) {
            window->keyPress(kKeyEnter);
            return false;
        }
        if (cncStageCount(0) != road.from || elapsed < cncTravelSeconds(kRoadGotoX) + 1.0)
            return elapsed > 30.0 ? cncRoadStop("the way back did not arrive") : false;
        road.since = now;
        partPrograms().runProgram();
        if (!gProgramManager.isRunning())
            return cncRoadStop("the program does not run");
        return true;
    case 5:
        if (gProgramManager.isRunning())
            return elapsed > 30.0 ? cncRoadStop("the program's go-to step never ended") : false;
        road.runSeconds = elapsed;
        if (cncStageCount(0) != road.from + int32_t(std::lround(kRoadGotoX / kRoadResolution)))
            return cncRoadStop("the program ended elsewhere");
        return true;
    case 6: {
        // Jog up, the touch held for three seconds.
        TouchSample sample;
        sample.x = 790;
        sample.y = 590;
        sample.z = 500;
        sample.screen = true;
        sample.down = true;
        postTouchEvent(sample);
        road.from = cncStageCount(2);
        road.since = now;
        CMD_Execute("Jog Up");
        return true;
    }
    case 7: {
        if (elapsed < 3.0)
            return false;
        TouchSample sample;
        sample.x = 790;
        sample.y = 590;
        sample.down = false;
        sample.screen = true;
        postTouchEvent(sample);
        road.jogged = cncStageCount(2) - road.from;
        road.since = now;
        return true;
    }
    case 8:
        // Past the fence at 20 mm (machine): the board stops X on it.
        road.since = now;
        road.from = cncStageCount(0);
        road.step = 9;
        cncTypeGoto(60.0);
        return false;
    case 9: {
        if (GotoPositionWindow* window = cncGotoWindow()) {
            window->keyPress(kKeyEnter);
            return false;
        }
        static int32_t last = 0;
        if (elapsed < 1.0 || !cncAtRest(last))
            return elapsed > 30.0 ? cncRoadStop("X never came to rest at the fence") : false;
        road.fenceStop = cncStageCount(0);
        road.done = true;
        return true;
    }
    default:
        road.done = true;
        return false;
    }
}

void cncRoadTick(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        char buffer[512] = {};
        box->getMessageText().getChars(buffer, sizeof buffer);
        const std::string text = buffer;
        gCncRoad.boxes.push_back(text);
        box->setAnswer(text.find("automatic homing") != std::string::npos ? MessageBoxWindow::kAnswerYes
                                                                          : MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (!gMainStarted || gCncRoad.done)
        return;
    if (cncRoadStep()) {
        ++gCncRoad.step;
        gCncRoad.since = deviceTickCount();
    }
}

bool cncLogged(const LogCapture& log, const std::string& text) { return log.contains(text); }

}  // namespace

TEST(CncRoad, aVideoCncUnitHomesMovesRecordsRunsJogsAndStopsAtItsFence)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    cncWriteFile(home.file("tarvo.ini"), "[SimulatedBoard]\nHuxAxisPci=1\nPciRevision=201326608\nDspStage=1\n"
                                         "[AxisBd]\nUseAxisBoard=1\n");
    cncWriteFile(home.file("dsp15.bin"), std::string("\x0A\x00\x01\x02", 4));
    cncWriteFile(home.file("sptn10.bin"), std::string("\x0A\x00\x03\x04", 4));

    gCncMachineMade = false;
    shellRoad::run(makeVideoCncMachine, 40);
    ASSERT_TRUE(gCncMachineMade);
    gMainStarted = false;

    gCncRoad = CncRoad{};
    LogCapture log;
    shellRoad::run(cncRoadTick, 2000);
    gMainStarted = false;

    EXPECT_TRUE(gCncRoad.done);
    EXPECT_EQ(gCncRoad.stoppedAt, "") << "at step " << gCncRoad.step;
    std::string boxes;
    for (const std::string& b : gCncRoad.boxes)
        boxes += "[" + b + "] ";
    SCOPED_TRACE("boxes: " + boxes);

    // Start-up: X and Y homed on their marks, the zoom homed; nothing the machine does not ask for.
    EXPECT_TRUE(gCncRoad.homed[0] && gCncRoad.homed[1]);
    EXPECT_TRUE(cncLogged(log, "FTO occurred on axis 0 count = " + std::to_string(kRoadMark)));
    EXPECT_TRUE(cncLogged(log, "FTO occurred on axis 1 count = " + std::to_string(kRoadMark)));
    EXPECT_FALSE(cncLogged(log, "Continuation zone timeout"));
    EXPECT_TRUE(cncLogged(log, "Zoom homing completed"));
    EXPECT_FALSE(cncLogged(log, "not connected"));
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    EXPECT_EQ(gCncRoad.boxes.size(), 1u) << "only the homing question";

    // The typed go-to and the program's go-to end within a second of the travel.
    const double travel = cncTravelSeconds(kRoadGotoX);
    EXPECT_GE(gCncRoad.gotoSeconds, travel - 0.05);
    EXPECT_LE(gCncRoad.gotoSeconds, travel + 1.0);
    EXPECT_GE(gCncRoad.runSeconds, travel - 0.05);
    EXPECT_LE(gCncRoad.runSeconds, travel + 1.0);

    // Jogging up for three seconds moves Z up.
    EXPECT_GT(gCncRoad.jogged, 1000);

    // Past the fence: X stops on it, and the program says so.
    EXPECT_TRUE(cncLogged(log, "The software fence has been hit"));
    EXPECT_LT(gCncRoad.fenceStop, int32_t(std::lround(60.0 / kRoadResolution)));
}
