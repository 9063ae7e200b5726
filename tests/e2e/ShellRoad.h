#pragma once
// What the whole-program roads share: the panel's touches and keys entering the input ring, and
// the first start of a fresh unit folder, which answers the new unit's questions and makes it a
// two-dimensional one without video edge detection or CNC before the road's own run.
#include "FirstStartAnswers.h"
#include "axisbd/core/BoardEventQueue.h"
#include "axisbd/core/LatchedPoint.h"
#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "devices/InputEvents.h"
#include "geometry/core/CoordinateConverter.h"
#include "misc/TimerCmdList.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "posvec/PosVec.h"
#include "screens/core/MainState.h"
#include "services/AxisBoard.h"
#include "support/ProbeTouchWords.h"
#include "tarvo/ProgramEntry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace shellRoad {

// Makes a machine's unit folder with the built program, as its user does (scripts/machine NAME
// DIR); what the script printed lands in printed.
inline bool makeMachine(const std::string& name, const std::string& dir, std::string& printed)
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    const char* build = std::getenv("TARVO_BUILD_DIR");
    if (source == nullptr || build == nullptr)
        return false;
    const std::string command = "TARVO_BIN='" + std::string(build) + "/bin/tarvo' '" + source + "/scripts/machine' " +
                                name + " '" + dir + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        printed += buffer;
    return pclose(pipe) == 0;
}

inline void touch(int x, int y)
{
    TouchSample sample;
    sample.x = x;
    sample.y = y;
    sample.z = 500;
    sample.screen = true;
    sample.down = true;
    postTouchEvent(sample);
    processInputEvents();
    sample.down = false;
    postTouchEvent(sample);
    processInputEvents();
}

inline void key(int32_t code)
{
    postKeyEvent(code, true);
    processInputEvents();
    postKeyEvent(code, false);
    processInputEvents();
}

// The stage's crosshair to a point of its window (10 units a pixel from the window's centre).
inline void stageTo(int x, int y)
{
    HostEvent event;
    event.window = kStageWindow;
    event.key = HostEvent::kLeftButton;
    event.x = x;
    event.y = y;
    event.kind = HostEvent::MouseDown;
    gDemoStage.handleEvent(event);
    event.kind = HostEvent::MouseUp;
    gDemoStage.handleEvent(event);
}

// The board's counts have caught up with the demonstration stage: a unit that reads the gauge box
// sees a move once the box has answered a poll after it. The box answers on the port's own thread,
// in real time, while these steps run faster than it: a step that still waits gives it 2 ms.
inline bool countsAtStage()
{
    int32_t counts[4] = {}, second[4] = {};
    bool errors[4] = {};
    if (axisBoard().getCounts(counts, second, errors) && counts[0] == gDemoStage.position(0) &&
        counts[1] == gDemoStage.position(1))
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
}

// A touch of the probe with its tip centre at the part position, moving down, as the board's
// event 0 carries it: the counts of three axes and the float direction of the last move.
inline void probeTouch(const PosVec& at)
{
    uint16_t words[17];
    double raw[3] = {0.0, 0.0, 0.0};
    gCoordinateConverter.partToCounts(at, raw[0], raw[1], raw[2]);
    int32_t counts[3] = {};
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = static_cast<int32_t>(std::lround(raw[axis]));
    probeTouchWords(words, counts, {0.0F, 0.0F, -1.0F});
    // As the board's return function does: the queued entry owns a copy of the words.
    queueBoardEvent(0, 0, words, 17);
}

// The point the board's touches latched, put back when it goes.
struct KeptLatch {
    int32_t counts[4];
    int32_t direction[4];
    bool seen = gLatchedPointSeen;
    uint32_t tick = gLastEdgeTick;
    KeptLatch()
    {
        std::memcpy(counts, gLatchedCounts, sizeof counts);
        std::memcpy(direction, gLatchedDirection, sizeof direction);
    }
    ~KeptLatch()
    {
        std::memcpy(gLatchedCounts, counts, sizeof counts);
        std::memcpy(gLatchedDirection, direction, sizeof direction);
        gLatchedPointSeen = seen;
        gLastEdgeTick = tick;
    }
    KeptLatch(const KeptLatch&) = delete;
    KeptLatch& operator=(const KeptLatch&) = delete;
};

using firstStartAnswers::answerNo;

inline bool& configured()
{
    static bool done = false;
    return done;
}

inline void configure(void*) { firstStartAnswers::answer(false, configured()); }

// The first start's answers of a two-dimensional unit with video edge detection.
inline bool& videoConfigured()
{
    static bool done = false;
    return done;
}

inline void configureVideo(void*) { firstStartAnswers::answer(true, videoConfigured()); }

// One run of the program with the idle callback taking the road's steps, for the ticks given.
inline void run(void (*idle)(void*), int32_t ticks, uint64_t stepLimit = 50000)
{
    FakeHost host;
    host.setStepLimit(stepLimit);
    host.pause(ticks * Host::kTimerPeriodMs);
    host.quit(0);
    setShellHost(&host);
    addIdleCallback(idle, nullptr);
    EXPECT_EQ(runProgram(), 0);
    removeIdleCallback(idle);
    gDemoStage.reset();
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
}

// The first start in the unit folder that TARVO_HOME names; the next run starts its screens afresh.
inline void firstStart()
{
    configured() = false;
    run(configure, 20);
    EXPECT_TRUE(configured());
    gMainStarted = false;
}

}  // namespace shellRoad
