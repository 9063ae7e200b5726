/*
 * Feeds StopWatch a scripted list of ticks and compares the lines it logs with the expected text.
 * Each start, lap and report takes one tick, so a row needs one value for start, one per lap and
 * one for report. The tick source and the script are shared static state, so each test sets them
 * anew through script().
 */
#include "containers/StopWatch.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stepped tick: each read returns the next scripted value.
std::vector<uint32_t> gTicks;
size_t gNextTick = 0;

// Once the script is used up, the last tick repeats; the list must hold at least one value.
uint32_t scriptedTick() { return gNextTick < gTicks.size() ? gTicks[gNextTick++] : gTicks.back(); }

class StopWatchTest : public ::testing::Test {
protected:
    void script(std::vector<uint32_t> ticks)
    {
        gTicks = std::move(ticks);
        gNextTick = 0;
        StopWatch::setTickSource(&scriptedTick);
    }
    // Takes the scripted source out again, so that a later test does not read the leftover script.
    ~StopWatchTest() override { StopWatch::setTickSource(nullptr); }
};

}  // namespace

TEST_F(StopWatchTest, reportGivesTotalSecondsAndEachIntervalsShare)
{
    struct Row {
        const char* name;
        std::vector<uint32_t> ticks;
        std::vector<const char*> laps;  // between start and report
        const char* closing;
        std::vector<std::string> lines;
    };
    // In the first row the run lasts 2000 - 1000 = 1000 ticks, logged as 1 second, and A's 100
    // ticks make 10%. In the first wrap row the start lies 296 ticks before zero, so unsigned
    // subtraction gives 704 + 296 = 1000.
    const Row rows[] = {
        {"named laps",
         {1000, 1100, 1250, 2000},
         {"A", "B"},
         "C",
         {">> Total time = 1", ">> A = 10%", ">> B = 15%", ">> C = 75%"}},
        {"a load timed without names", {5000, 6250}, {}, nullptr, {">> Total time = 1.25", ">> Start = 100%"}},
        {"no measurable time", {42, 42}, {}, nullptr, {">> Total time = 0"}},
        {"the tick wraps in the middle", {0xFFFFFFFFu - 295, 704}, {}, "End", {">> Total time = 1", ">> End = 100%"}},
        {"wrap between two laps",
         {0xFFFFFFFFu - 499, 500, 1500},
         {"wrapped"},
         "rest",
         {">> Total time = 2", ">> wrapped = 50%", ">> rest = 50%"}},
        {"unnamed lap shows no line", {0, 250, 1000}, {nullptr}, "end", {">> Total time = 1", ">> end = 75%"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        script(row.ticks);
        LogCapture log;
        StopWatch::start("first");
        for (const char* lap : row.laps)
            StopWatch::lap(lap);
        StopWatch::report(row.closing);
        EXPECT_EQ(log.lines(), row.lines);
        EXPECT_EQ(StopWatch::lapCount(), 0u);
    }
}

TEST_F(StopWatchTest, startBeginsAfreshAndReportAloneLogsNothing)
{
    script({10, 20, 30, 1030});
    LogCapture log;
    StopWatch::start();
    StopWatch::lap("left over");
    // The run restarts at tick 30, so the report at 1030 gives 1 second and "left over" has no
    // line.
    StopWatch::start();  // drops the run that never reported
    StopWatch::report();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{">> Total time = 1", ">> Start = 100%"}));

    log.clear();
    StopWatch::report("alone");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(StopWatch::lapCount(), 0u);
}

TEST_F(StopWatchTest, lapNamesAreCopies)
{
    script({0, 100, 200});
    LogCapture log;
    StopWatch::start();
    char name[] = "before";
    StopWatch::lap(name);
    name[0] = 'X';
    StopWatch::report("after");
    EXPECT_TRUE(log.contains(">> before = 50%"));
}

TEST(StopWatchTick, defaultTickFollowsTheMonotonicClock)
{
    uint32_t a = StopWatch::defaultTick();
    uint32_t b = StopWatch::defaultTick();
    // The unsigned difference stays small even if the tick wraps between the two reads.
    EXPECT_LT(b - a, 1000u);
}
