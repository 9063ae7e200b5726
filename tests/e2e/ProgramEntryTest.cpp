#include "tarvo/ProgramEntry.h"
#include "containers/MemoryAllocator.h"
#include "module/CommandBus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::vector<std::string> kEntryLines = {
    "Main begin: tarvo/tarvo", "Loading Libraries... tarvo/tarvo", "Execute... tarvo/tarvo", "Shutdown... tarvo/tarvo",
    "Main end: tarvo/tarvo",
};

bool gRanWithBusRunning = false;

int32_t observingMain(ParamList&, ParamList&, ParamList&)
{
    gRanWithBusRunning = G_moduleState.load();
    return 1;
}

}  // namespace

TEST(ProgramEntry, runsTheMainCommandOnlyWhileTheBusRuns)
{
    gRanWithBusRunning = false;
    LogCapture log;
    // Registered first, so it wins over the stand-in that the registrations add.
    CMD_Register("Tarvo_Main", observingMain);
    EXPECT_EQ(CMD_Execute("Tarvo_Main"), 0);
    EXPECT_FALSE(gRanWithBusRunning);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "CMD_Execute error, cmd = Tarvo_Main");

    reportNullDeletes();  // what earlier tests deleted is not this run's
    log.clear();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(gRanWithBusRunning);
    // Besides them, a unit folder without a clock offset says so.
    std::vector<std::string> lines = log.lines();
    std::erase(lines, "Clock offset missing in clock.ini: 0");
    EXPECT_EQ(lines, kEntryLines);
    EXPECT_FALSE(G_moduleState.load());
}

TEST(ProgramEntry, theProgramStartsLogsItsLifeAndEndsWithStatusZero)
{
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    ASSERT_NE(buildDir, nullptr);
    TempDir home;
    // The fake host closes its window by itself, so the program ends without a display.
    const std::string command =
        "TARVO_HOST=fake TARVO_HOME='" + home.path() + "' '" + buildDir + "/bin/tarvo' 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> lines;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The entry's own lines frame the shell's.
    std::vector<std::string> entryLines;
    for (const std::string& line : lines)
        if (std::find(kEntryLines.begin(), kEntryLines.end(), line) != kEntryLines.end())
            entryLines.push_back(line);
    EXPECT_EQ(entryLines, kEntryLines);
}
