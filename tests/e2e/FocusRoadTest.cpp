// Auto focus through the whole program on the fake host, in the unit folder that scripts/machine
// makes for the video CNC machine: after homing, the stage goes over the plate's right edge (the
// plate's dark on the back light under the crosshair) and, from Z typed at each start within the
// scan's range off the camera's focus and at the range's ends, the extra menu's auto focus runs
// five times, and each scan ends on the simulated camera's focus; then over the focus star; then
// with the camera's frames handed over late, as a loaded grabber hands them over. Nothing steps
// the stage but the program's own main loop; the board of a unit folder starts once in a
// process, so the road is a program of its own.
#include "ShellRoad.h"

#include "axisbd/core/CncBd.h"
#include "axisbd/windows/RefMarkWindow.h"
#include "clientex/DemoStage.h"
#include "cnc/CncSettings.h"
#include "cnc/Zoom.h"
#include "devices/DeviceHost.h"
#include "geometry/core/Datum.h"
#include "module/CommandBus.h"
#include "platform/boarddrv/DspModel.h"
#include "services/Machine.h"
#include "support/TestSupport.h"
#include "video/core/AutoFocus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace bd = platform::boarddrv;

constexpr double kResolution = 0.0005;  // mm a count
// The camera's focus: "[CameraSim] FocusZ" of the machine, in counts.
constexpr int32_t kFocusZ = 5000;
// Where the stage looks, inside the software fence (machine zero on the marks): the plate's right
// edge (scene pixel x 800 at its height 350, the plate's scene point 500, 400 on the marks at
// 5000, 5000, 10 counts a scene pixel), and the focus star's centre (scene pixel 890, 140).
constexpr int32_t kEdge[2] = {8000, 5500};
constexpr int32_t kStar[2] = {8900, 7600};
// The scans: where, Z's start against the focus (counts), how late the camera's frames are handed
// over, and how many runs. From the range's upper end the focus lies on the coarse pass's first
// samples, which its check refuses ("at search limit") in every run: the one answer there.
struct Group {
    const int32_t* place;
    int32_t start;
    uint32_t delayMs;
    int runs;
    bool fits = true;
};
constexpr Group kGroups[] = {
    {kEdge, -1000, 0, 5},   {kEdge, 1000, 0, 5},        {kEdge, -1600, 0, 5},   {kEdge, 1600, 0, 5},
    {kEdge, -2000, 0, 5},   {kEdge, 2000, 0, 5, false}, {kStar, -2000, 0, 5},   {kStar, 1600, 0, 5},
    {kEdge, -2000, 100, 2}, {kEdge, 1600, 150, 2},      {kStar, -1000, 100, 2},
};
constexpr std::size_t kGroupCount = sizeof kGroups / sizeof kGroups[0];

int32_t stageCount(int axis)
{
    int32_t counts[3] = {};
    return bd::dspStageCounts(counts) ? counts[axis] : INT32_MIN;
}

struct Scan {
    const Group* group = nullptr;
    int32_t off = INT32_MAX;
    // What the scan logged beside its samples: its failure, if any.
    std::string said;
};

struct Road {
    int step = 0;
    uint32_t since = 0;
    std::string stoppedAt;
    std::size_t group = 0;
    int run = 0;
    std::vector<Scan> scans;
    bool done = false;
    LogCapture* log = nullptr;
} gRoad;

bool stop(const std::string& why)
{
    gRoad.stoppedAt = why;
    gRoad.done = true;
    return false;
}

// The stage to the counts on the CNC board, each axis at the machine's velocity.
void moveTo(int32_t x, int32_t y, int32_t z)
{
    const int32_t target[3] = {x, y, z};
    for (int32_t axis = 0; axis < 3; ++axis) {
        gCncBd->motion().setVelocity(axis, machine().getVelocity(axis) / kResolution);
        gCncBd->motion().absoluteGotoAxis(axis, target[axis]);
    }
}

const Group& scanGroup() { return kGroups[gRoad.group]; }

// A line the scan logs beside its settings, its samples ("z,metric,tick", "index,z,metric") and
// their heading: a failure's text.
bool isSaid(const std::string& line)
{
    return line.find_first_not_of("-0123456789.,") != std::string::npos && line.rfind("focus ", 0) != 0 &&
           line != "Scan Data:";
}

bool roadStep()
{
    Road& road = gRoad;
    const double elapsed = double(deviceTickCount() - road.since) / 1000.0;
    switch (road.step) {
    case 0:
        // Homed, the reference-mark window closed.
        if (gRefMarkWindow != nullptr || !gDatum.isValid() || !gDatum->isAxisReferenced(0) ||
            !gDatum->isAxisReferenced(1) || gZoom.getState() != Zoom::kIdle)
            return elapsed > 60.0 ? stop("homing never ended") : false;
        return true;
    case 1: {
        // Over the scan's place, Z at its start; a run's phase against the frames is its own.
        const Group& group = scanGroup();
        road.step = 2;
        road.since = deviceTickCount();
        moveTo(group.place[0], group.place[1], kFocusZ + group.start);
        return false;
    }
    case 2: {
        const Group& group = scanGroup();
        if (stageCount(0) != group.place[0] || stageCount(1) != group.place[1] ||
            stageCount(2) != kFocusZ + group.start)
            return elapsed > 30.0 ? stop("the go-to did not arrive") : false;
        return elapsed > 0.1 * (road.run + 1);
    }
    case 3: {
        // The focus: the scan runs the main loop itself until it ends.
        const Group& group = scanGroup();
        gDemoStage.frames().setDeliveryDelay(group.delayMs);
        const std::size_t before = road.log->lines().size();
        CMD_Execute("AutoFocus");
        gDemoStage.frames().setDeliveryDelay(0);
        Scan scan;
        scan.group = &group;
        scan.off = stageCount(2) - kFocusZ;
        for (std::size_t i = before; i < road.log->lines().size(); ++i)
            if (isSaid(road.log->lines()[i]))
                scan.said += road.log->lines()[i] + "; ";
        road.scans.push_back(scan);
        std::fprintf(stderr, "scan %zu.%d from %+d counts%s, frames %u ms late: %+d %s\n", road.group, road.run,
                     group.start, group.place == kStar ? " (star)" : "", group.delayMs, scan.off, scan.said.c_str());
        road.step = 1;
        if (++road.run == group.runs) {
            road.run = 0;
            if (++road.group == kGroupCount)
                road.done = true;
        }
        return false;
    }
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
        box->setAnswer(text.find("automatic homing") != std::string::npos ? MessageBoxWindow::kAnswerYes
                                                                          : MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (!gMainStarted || gRoad.done)
        return;
    if (roadStep()) {
        ++gRoad.step;
        gRoad.since = deviceTickCount();
    }
}

}  // namespace

TEST(FocusRoad, theAutoFocusEndsOnTheCamerasFocusOverThePlatesEdgeFromEveryStart)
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
    gRoad.log = &log;
    shellRoad::run(roadTick, 20000, 20000000);
    gRoad.log = nullptr;
    gMainStarted = false;
    setenv("TARVO_HOME", keptHome.c_str(), 1);

    EXPECT_TRUE(gRoad.done) << "at step " << gRoad.step << ", group " << gRoad.group << ", run " << gRoad.run
                            << ", the stage at " << stageCount(0) << ", " << stageCount(1) << ", " << stageCount(2)
                            << " after " << deviceTickCount() << " ms";
    EXPECT_EQ(gRoad.stoppedAt, "") << "at step " << gRoad.step << ", group " << gRoad.group;
    gAutoFocus.reset();
    gFocusPattern.clear();
    std::size_t scans = 0;
    for (const Group& group : kGroups)
        scans += std::size_t(group.runs);
    ASSERT_EQ(gRoad.scans.size(), scans);
    // From the range's ends too every run gives its start's one answer.
    for (const Scan& scan : gRoad.scans) {
        const std::string what = "from " + std::to_string(scan.group->start) +
                                 (scan.group->place == kStar ? " over the star" : " over the edge") + ", frames " +
                                 std::to_string(scan.group->delayMs) + " ms late: " + scan.said;
        if (scan.group->fits)
            EXPECT_LE(std::abs(scan.off), 10) << what;
        else
            EXPECT_EQ(scan.said, "at search limit; ") << what;
    }
}
