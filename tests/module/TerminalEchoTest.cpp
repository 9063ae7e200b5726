/*
 * Checks which log lines the terminal gets to show and how repeated lines are folded. shows()
 * judges one line by its text; sink() has the shape of a log sink, with the echo object passed as
 * its context, and the count of a run is held back until a different shown line or flush() ends
 * it.
 */
#include "module/TerminalEcho.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string printed(std::FILE* f)
{
    // A stream that was just written has to be flushed or repositioned before it is read;
    // rewinding also brings the text back from its start.
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

}  // namespace

TEST(TerminalEcho, showsStepsAndFailuresButNotTheDiagnosticLog)
{
    struct Case {
        const char* line;
        bool shown;
    };
    const Case cases[] = {
        {"Main begin: tarvo/tarvo", true},
        {"Shutdown... tarvo/tarvo", true},
        {"Tarvo_Main: clientex/client1", true},
        {"initializeGraphics - OK", true},
        {"**** ERROR **** token find=pos", true},
        {"Unable to open the camera", true},
        {"Heap out of memory", true},
        {"Sound: no audio device, tones are off", true},
        {"SimulatedProbe: bad value for Mounted: yes (0 or 1), ignored", true},
        {"/u/tarvo.ini: [CameraSim] Scene given again on line 20 (first on line 4): the later taken", true},
        {"COM1: the peer hung up, the port waits for it to come back", true},
        {"COM1: the peer that hung up is back on /dev/pts/3", true},
        {"MemoryAllocator:: Attempting to delete null pointer", false},
        {"MemoryManager constructor: memAddr = 268435456", false},
        {"Debugging is off", false},
        {"PROGRAM WARNING TokenUp skipping: x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalEcho::shows(c.line, std::strlen(c.line)), c.shown) << c.line;
}

TEST(TerminalEcho, aRunOfIdenticalLinesShowsOnceWithItsCount)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    TerminalEcho echo(f);
    auto line = [&](const char* text) { TerminalEcho::sink(text, std::strlen(text), &echo); };
    line("Main begin: tarvo/tarvo");
    // The hidden MemoryAllocator line between the repeats does not break the run: 1080 encoder
    // lines give one shown line and a count of 1079.
    for (int i = 0; i < 1080; ++i) {
        line("Unable to read the encoder");
        line("MemoryAllocator:: Attempting to delete null pointer");
    }
    line("Main end: tarvo/tarvo");
    line("Main end: tarvo/tarvo");
    // No further line comes to end the last run, so its count is written here.
    echo.flush();
    EXPECT_EQ(printed(f), "Main begin: tarvo/tarvo\n"
                          "Unable to read the encoder\n"
                          "    (repeated 1079 more times)\n"
                          "Main end: tarvo/tarvo\n"
                          "    (repeated 1 more time)\n");
    std::fclose(f);
}
