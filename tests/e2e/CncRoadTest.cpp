// The CNC road through the whole program on the fake host, in the unit folder that scripts/machine
// makes for the video CNC machine (the PCI CNC board with the moving DSP stage, X, Y and Z under
// CNC, automatic homing on reference marks, a zoom, fences). The start homes the axes on the
// stage's marks and homes the zoom; then the operator picks each magnification, types a go-to
// while recording, runs the recorded program, jogs Z, goes to the focus star and focuses, and types
// a go-to past the software fence. Nothing steps the stage but the program's own main loop; the
// board of a unit folder starts once in a process, so the road is a program of its own. The
// recording's name is typed by the test's typist; a keyboard that still opens on the panel stops
// the road, since the idle callback runs inside its modal loop and would step the road again there.
#include "ShellRoad.h"

#include "axisbd/windows/RefMarkWindow.h"
#include "cnc/CncSettings.h"
#include "cnc/GotoWindows.h"
#include "cnc/Zoom.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "geometry/core/Datum.h"
#include "module/CommandBus.h"
#include "platform/boarddrv/DspModel.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "services/PartPrograms.h"
#include "support/TestSupport.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "ui/DesktopWindow.h"
#include "ui/MainKeybdWindow.h"
#include "video/core/AutoFocus.h"
#include "video/core/Magnification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace bd = platform::boarddrv;

// The machine's CNC settings and the stage's defaults.
constexpr double kVelocity = 20.0;       // mm/s, every CNC axis
constexpr double kAcceleration = 200.0;  // mm/s^2
constexpr double kResolution = 0.0005;   // mm a count
constexpr int32_t kMark = 5000;          // counts, the stage's mark on each axis
constexpr double kFenceX = 190.0;        // mm from machine zero
constexpr int32_t kZoomCounts[] = {0, 100, 200};
// The focus star of the flat scene in stage counts (its centre at scene pixel 890, 140), the
// camera's focus (the unit's "[CameraSim] FocusZ", on Z's mark) and the height above it where the
// operator starts the focus.
constexpr int32_t kStarX = 3900;
constexpr int32_t kStarY = 2600;
constexpr int32_t kFocusZ = 5000;
constexpr int32_t kNearFocus = 400;

constexpr double kGotoX = 12.0;         // mm, relative
constexpr int kGotoOk[2] = {277, 375};  // the go-to window's Ok on the panel
constexpr const char* kProgramName = "CNC ROAD";

// A rest-to-rest move's time at the machine's velocity and acceleration.
double travelSeconds(double mm)
{
    const double ramp = kVelocity * kVelocity / kAcceleration;
    if (ramp >= mm)
        return 2.0 * std::sqrt(mm / kAcceleration);
    return 2.0 * kVelocity / kAcceleration + (mm - ramp) / kVelocity;
}

int32_t stageCount(int axis)
{
    int32_t counts[3] = {};
    return bd::dspStageCounts(counts) ? counts[axis] : INT32_MIN;
}

struct Road {
    int step = 0;
    uint32_t since = 0;
    int32_t from = 0;
    int32_t last = INT32_MIN;
    std::string stoppedAt;
    std::vector<std::string> boxes;
    double homingSeconds = -1.0;
    double gotoSeconds = -1.0;
    double runSeconds = -1.0;
    int zoomMag = 0;
    std::vector<int32_t> zoomPositions;
    int32_t jogged = 0;
    int32_t focusError = INT32_MAX;
    int32_t fenceStop = 0;
    bool done = false;
} gRoad;

bool stop(const std::string& why)
{
    gRoad.stoppedAt = why;
    gRoad.done = true;
    return false;
}

// The open go-to window, when it is the top window.
GotoPositionWindow* gotoWindow()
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

// The operator opens the go-to window on a relative move; its ENTER moves.
void typeGoto(double x, double y, double z = 0.0)
{
    gCncSettings.setGotoRelative(true);
    gCncSettings.setGotoValue(0, x);
    gCncSettings.setGotoValue(1, y);
    gCncSettings.setGotoValue(2, z);
    CMD_Execute("Goto Position Dialog");
}

// True while the go-to window is up (its Ok touched, as the operator does: an ENTER goes to the
// box that has the focus first).
bool inGotoWindow()
{
    if (gotoWindow() == nullptr)
        return false;
    shellRoad::touch(kGotoOk[0], kGotoOk[1]);
    return true;
}

// X at rest since the last look.
bool atRest(int axis)
{
    const int32_t now = stageCount(axis);
    const bool still = now == gRoad.last;
    gRoad.last = now;
    return still;
}

void touchJog(bool down)
{
    TouchSample sample;
    sample.x = 790;
    sample.y = 590;
    sample.z = 500;
    sample.screen = true;
    sample.down = down;
    postTouchEvent(sample);
}

bool roadStep()
{
    Road& road = gRoad;
    const uint32_t now = deviceTickCount();
    const double elapsed = double(now - road.since) / 1000.0;
    switch (road.step) {
    case 0:
        // Start-up: the axes homed on their marks, the reference-mark window closed.
        if (gRefMarkWindow != nullptr || !gDatum.isValid() || !gDatum->isAxisReferenced(0) ||
            !gDatum->isAxisReferenced(1) || gZoom.getState() != Zoom::kIdle)
            return elapsed > 60.0 ? stop("homing never ended") : false;
        road.homingSeconds = elapsed;
        return true;
    case 1:
        // Each magnification moves the zoom to its position; the first last.
        if (road.zoomMag > 0 && (elapsed < 0.2 || gZoom.getState() != Zoom::kIdle))
            return elapsed > 30.0 ? stop("the zoom never ended its move") : false;
        if (road.zoomMag > 0)
            road.zoomPositions.push_back(bd::dspZoomPosition());
        if (road.zoomMag == 3)
            return true;
        road.since = now;
        gMagnificationList.setCurrentMag(static_cast<uint32_t>((road.zoomMag + 1) % 3));
        ++road.zoomMag;
        return false;
    case 2:
        // A go-to typed while recording: the window's ENTER records the step too. The recording
        // asks for the program's name, which the typist gives.
        partPrograms().recordProgram();
        if (!gProgramManager.isRecording())
            return stop("recording did not start");
        if (!(gProgramStore.getSelectedName() == kProgramName))
            return stop("the recording is not under the typed name");
        road.from = stageCount(0);
        road.since = now;
        road.step = 3;
        typeGoto(kGotoX, 0.0);
        return false;
    case 3:
        if (inGotoWindow())
            return false;
        if (stageCount(0) == road.from + int32_t(std::lround(kGotoX / kResolution))) {
            road.gotoSeconds = elapsed;
            return true;
        }
        return elapsed > 30.0 ? stop("the typed go-to did not arrive") : false;
    case 4:
        partPrograms().finishRecording(true);
        if (!gProgramManager.isIdle())
            return stop("recording did not finish");
        // Back where the recording began, then the program's go-to again. The go-to window runs
        // the main loop modally, this tick with it: the road is at its next step before it opens.
        road.since = now;
        road.step = 5;
        typeGoto(-kGotoX, 0.0);
        return false;
    case 5:
        if (inGotoWindow())
            return false;
        if (stageCount(0) != road.from || elapsed < travelSeconds(kGotoX) + 1.0)
            return elapsed > 30.0 ? stop("the way back did not arrive") : false;
        road.since = now;
        partPrograms().runProgram();
        if (!gProgramManager.isRunning())
            return stop("the program does not run");
        return true;
    case 6:
        if (gProgramManager.isRunning())
            return elapsed > 30.0 ? stop("the program's go-to step never ended") : false;
        road.runSeconds = elapsed;
        if (stageCount(0) != road.from + int32_t(std::lround(kGotoX / kResolution)))
            return stop("the program ended elsewhere");
        return true;
    case 7:
        // Jog Z up, the touch held for three seconds.
        touchJog(true);
        road.from = stageCount(2);
        CMD_Execute("Jog Up");
        return true;
    case 8:
        if (elapsed < 3.0)
            return false;
        touchJog(false);
        road.jogged = stageCount(2) - road.from;
        return true;
    case 9:
        // Over the focus star, a little above the camera's focus.
        road.step = 10;
        road.since = now;
        typeGoto(double(kStarX - stageCount(0)) * kResolution, double(kStarY - stageCount(1)) * kResolution,
                 double(kFocusZ + kNearFocus - stageCount(2)) * kResolution);
        return false;
    case 10:
        if (inGotoWindow())
            return false;
        if (stageCount(0) != kStarX || stageCount(1) != kStarY || stageCount(2) != kFocusZ + kNearFocus)
            return elapsed > 30.0 ? stop("the go-to over the star did not arrive") : false;
        return true;
    case 11:
        // The focus: the scan runs the main loop itself until it ends.
        CMD_Execute("AutoFocus");
        road.focusError = std::abs(stageCount(2) - kFocusZ);
        return true;
    case 12:
        // Past X's fence: the board stops X on it.
        road.step = 13;
        road.since = now;
        road.last = INT32_MIN;
        typeGoto(kFenceX * 2.0, 0.0);
        return false;
    case 13:
        if (inGotoWindow())
            return false;
        if (elapsed < 1.0 || !atRest(0))
            return elapsed > 40.0 ? stop("X never came to rest at the fence") : false;
        road.fenceStop = stageCount(0);
        road.done = true;
        return true;
    default:
        road.done = true;
        return false;
    }
}

void roadTick(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        char buffer[512] = {};
        box->getMessageText().getChars(buffer, sizeof buffer);
        const std::string text = buffer;
        gRoad.boxes.push_back(text);
        // Yes to the homing, Ok to the program's first move, No to the rest.
        int32_t answer = MessageBoxWindow::kAnswerNo;
        if (text.find("automatic homing") != std::string::npos)
            answer = MessageBoxWindow::kAnswerYes;
        else if (text.find("Keep clear of the stage") != std::string::npos)
            answer = MessageBoxWindow::kAnswerOk;
        box->setAnswer(answer);
        box->close(false);
        return;
    }
    if (!gMainStarted || gRoad.done)
        return;
    if (MainKeybdWindow* keyboard = openKeyboard(); keyboard != nullptr && keyboard->isRunning()) {
        stop("a keyboard opened on the panel at step " + std::to_string(gRoad.step));
        return;
    }
    if (roadStep()) {
        std::fprintf(stderr, "road step %d done at %u ms\n", gRoad.step, unsigned(deviceTickCount()));
        ++gRoad.step;
        gRoad.since = deviceTickCount();
    }
}

}  // namespace

TEST(CncRoad, theVideoCncMachineHomesZoomsMovesRecordsRunsJogsFocusesAndStopsAtItsFence)
{
    TempDir home;
    const std::string dir = home.file("unit");
    std::string printed;
    ASSERT_TRUE(shellRoad::makeMachine("video-cnc", dir, printed)) << printed;
    const char* previousHome = std::getenv("TARVO_HOME");
    const std::string keptHome = previousHome != nullptr ? previousHome : "";
    setenv("TARVO_HOME", dir.c_str(), 1);

    gRoad = Road{};
    LogCapture log;
    {
        KeybdNameScope typist(kProgramName);
        shellRoad::run(roadTick, 6000, 20000000);
    }
    gMainStarted = false;
    gAutoFocus.reset();
    gFocusPattern.clear();
    setenv("TARVO_HOME", keptHome.c_str(), 1);

    EXPECT_TRUE(gRoad.done) << "at step " << gRoad.step << ", the stage at " << stageCount(0) << ", " << stageCount(1);
    EXPECT_EQ(gRoad.stoppedAt, "") << "at step " << gRoad.step;
    if (!gRoad.done || !gRoad.stoppedAt.empty()) {
        const std::vector<std::string> lines = log.lines();
        for (std::size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
            std::printf("log: %s\n", lines[i].c_str());
    }
    std::string boxes;
    for (const std::string& b : gRoad.boxes)
        boxes += "[" + b + "] ";
    SCOPED_TRACE("boxes: " + boxes);
    std::printf("homing %.3f s, go-to %.3f s and program %.3f s against %.3f s of travel, focus %d counts off\n",
                gRoad.homingSeconds, gRoad.gotoSeconds, gRoad.runSeconds, travelSeconds(kGotoX), gRoad.focusError);

    // Start-up: X and Y homed on their marks (each search stops a little past its mark), the zoom
    // homed; nothing the machine does not ask for.
    EXPECT_TRUE(log.contains("FTO occurred on axis 0 count = " + std::to_string(kMark)));
    EXPECT_TRUE(log.contains("FTO occurred on axis 1 count = " + std::to_string(kMark)));
    EXPECT_FALSE(log.contains("Continuation zone timeout"));
    EXPECT_TRUE(log.contains("Zoom homing completed"));
    EXPECT_FALSE(log.contains("not connected"));
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;

    // Each magnification's zoom position, then the first's again.
    EXPECT_EQ(gRoad.zoomPositions, (std::vector<int32_t>{kZoomCounts[1], kZoomCounts[2], kZoomCounts[0]}));

    // The typed go-to and the program's go-to end within a second of the travel.
    const double travel = travelSeconds(kGotoX);
    EXPECT_GE(gRoad.gotoSeconds, travel - 0.05);
    EXPECT_LE(gRoad.gotoSeconds, travel + 1.0);
    EXPECT_GE(gRoad.runSeconds, travel - 0.05);
    EXPECT_LE(gRoad.runSeconds, travel + 1.0);

    // Jogging up for three seconds moves Z up; the focus finds the camera's focus again.
    EXPECT_GT(gRoad.jogged, 1000);
    EXPECT_LE(gRoad.focusError, 30);

    // Past the fence: X stops on it, and the program says so.
    EXPECT_TRUE(log.contains("The software fence has been hit"));
    EXPECT_NEAR(gRoad.fenceStop, kMark + int32_t(std::lround(kFenceX / kResolution)), 200);
}
