// The axis board's part of the start-up, over the board's interface: the choice by the unit's
// "tarvo.ini", the start, the fallback board of the settings, the probe input and the service step.
#include "BoardFixture.h"

#include "axisbd/core/BoardBringUp.h"
#include "module/NotConnected.h"
#include "services/AxisBoard.h"
#include "support/fakes/AxisBoardFake.h"

#include <algorithm>
#include <cstdio>

namespace {

class BoardBringUpTest : public BoardTest {};

TEST_F(BoardBringUpTest, theBoardIsChosenByTheIniSwitchesAndStarted)
{
    struct Case {
        const char* name;
        const char* ini;
        bool installed;
        bool usb;
        bool startsWell;
        bool ok;
        int32_t type;
        int detects;
        const char* line;
    } cases[] = {
        {"no file", nullptr, false, false, true, true, 13, 0, nullptr},
        {"both off", "[AxisBd]\nUseAxisBoard=0\nusb_on=0\n", true, true, true, true, 13, 0, nullptr},
        {"installed found", "[AxisBd]\nUseAxisBoard=1\n", true, false, true, true, 3, 1, nullptr},
        {"installed missing", "[AxisBd]\nUseAxisBoard=1\n", false, false, true, true, 13, 1, nullptr},
        {"usb found", "[axisbd]\nusb_on=1\n", false, true, true, true, 10, 0, nullptr},
        {"usb missing", "[AxisBd]\nusb_on=1\n", false, false, true, false, -1, 0, "Unable to locate USB Axis Board"},
        // A board whose start failed stays in use; its failure is in the log.
        {"start fails", nullptr, false, false, false, true, 13, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ini != nullptr)
            writeUnitFile("tarvo.ini", c.ini);
        else
            std::remove(mHome.file("tarvo.ini").c_str());
        AxisBoardFake board;
        board.installed = c.installed;
        board.usb = c.usb;
        board.startsWell = c.startsWell;
        LogCapture log;
        EXPECT_EQ(startAxisBoard(board), c.ok);
        EXPECT_EQ(board.detects, c.detects);
        EXPECT_EQ(board.type, c.type);
        if (c.ok) {
            EXPECT_EQ(board.initMode, 0);
            EXPECT_EQ(board.resets, 1);
            EXPECT_EQ(board.searchStarts, 1);
            EXPECT_FALSE(board.searchOn);
        } else {
            EXPECT_EQ(board.resets, 0) << "a board that could not be had is not started";
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

// The settings' step starts the fallback board only when the gauge setting changed it, and a
// full 3D machine's probe takes its touches from the board's probe input.
TEST_F(BoardBringUpTest, theSettingsStepStartsAChangedFallbackBoardAndTheProbeInput)
{
    struct FallbackBoard : AxisBoardFake {
        bool useFallbackBoard(bool gauge) override
        {
            const bool changed = gauge != onGauge;
            onGauge = gauge;
            return changed;
        }
        bool onGauge = false;
    };
    FallbackBoard board;
    startFallbackBoard(board, false);
    EXPECT_EQ(board.resets, 0);
    startFallbackBoard(board, true);
    EXPECT_TRUE(board.onGauge);
    EXPECT_EQ(board.resets, 1);
    EXPECT_EQ(board.searchStarts, 1);
    startTouchProbeInput(board);
    EXPECT_EQ(board.probeSource, 2);
    EXPECT_EQ(board.probeInput, 1);
}

TEST_F(BoardBringUpTest, theServiceStepRunsOnlyForACncBoard)
{
    AxisBoardFake board;
    serviceBoard(board);
    EXPECT_EQ(board.serviceCount, 0);
    board.cnc = true;
    serviceBoard(board);
    EXPECT_EQ(board.serviceCount, 1);
}

// Without a board nothing is read: no counts, no board type, no latched point; each gap is
// logged once however often it is reached.
TEST_F(BoardBringUpTest, withoutABoardNothingIsReadAndEachGapIsLoggedOnce)
{
    struct Case {
        const char* function;
        bool (*read)();  // true when the default claims something
    };
    const Case cases[] = {
        {"AxisBoard::getCounts",
         [] {
             int32_t counts[4] = {1, 1, 1, 1};
             int32_t second[4] = {1, 1, 1, 1};
             bool errors[4] = {true, true, true, true};
             return axisBoard().getCounts(counts, second, errors) || counts[0] != 0 || second[3] != 0 || errors[2];
         }},
        {"AxisBoard::getBoardType", [] { return axisBoard().getBoardType() != 0; }},
        {"AxisBoard::isBoardPresent", [] { return axisBoard().isBoardPresent(); }},
        {"AxisBoard::getOpticalEdgeHold",
         [] {
             int32_t counts[4] = {};
             int32_t status[4] = {};
             return axisBoard().getOpticalEdgeHold(counts, status);
         }},
    };
    ScopedService<AxisBoard> noBoard{nullptr, axisBoard, setAxisBoard};
    const bool notices = notConnectedNotices();
    setNotConnectedNotices(true);
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.read()) << c.function;
        EXPECT_FALSE(c.read()) << c.function;
        const std::string line = std::string(c.function) + " not connected";
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1)
            << c.function;
    }
    setNotConnectedNotices(notices);
}

}  // namespace
