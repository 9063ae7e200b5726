/*
 * Checks the in-memory history that gathers logged characters into numbered lines. Text enters
 * through gOtLog or the logHistoryPut functions, passes a gate, and is stored when a line ends or
 * fills up. The tests read the stored lines back as "number: text" and take the two halves apart.
 * The gate reads one shared flag, which the fixture opens before each test and closes afterwards.
 */
#include "module/LogHistory.h"
#include "module/OtLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool gDebugOn = false;

bool debugGate() { return gDebugOn; }

// Reads from index 0, the oldest line, until logHistoryLine reports that there is none at that
// index.
std::vector<std::string> historyLines()
{
    std::vector<std::string> lines;
    char line[128];
    for (std::uint32_t i = 0; logHistoryLine(i, line, sizeof line); ++i)
        lines.push_back(line);
    return lines;
}

// Conversion stops at the colon, so "12: abc" gives 12.
unsigned long numberOf(const std::string& line) { return std::strtoul(line.c_str(), nullptr, 10); }

// Cuts after the first ": ", which is the one behind the number, so a later one in the text
// survives. The line must contain that separator.
std::string textOf(const std::string& line) { return line.substr(line.find(": ") + 2); }

// Numbering runs on across tests in one process, so each test starts from an empty history with
// no partial line and compares numbers relative to its first line.
class LogHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogHistoryGate(debugGate);
        gDebugOn = true;
        // The gate must already be open, or this line feed would be ignored. It may store a
        // leftover partial line, which is why clearing comes last; clearing alone would leave that
        // partial line in place.
        logHistoryPutChar('\n');
        clearLogHistory();
    }
    void TearDown() override
    {
        gDebugOn = false;
        setLogHistoryGate(nullptr);
    }
};

}  // namespace

TEST_F(LogHistoryTest, longTextIsSplitAt55CharactersIntoConsecutivelyNumberedLines)
{
    std::string text;
    for (int i = 0; i < 70; ++i)
        text += static_cast<char>('A' + i % 26);
    gOtLog.Log(text.c_str());
    std::vector<std::string> lines = historyLines();
    // The 55th character completes a line without any line feed. The other 15 of the 70 stay
    // gathered and become visible only after the line feed below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(textOf(lines[0]), text.substr(0, 55));
    gOtLog << '\n';
    lines = historyLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(textOf(lines[1]), text.substr(55));
    EXPECT_EQ(numberOf(lines[1]), numberOf(lines[0]) + 1);
    EXPECT_EQ(lines[0], std::to_string(numberOf(lines[0])) + ": " + text.substr(0, 55));
}

TEST_F(LogHistoryTest, controlCharactersAndHighBytesEndTheLine)
{
    struct Case {
        const char* name;
        char c;
        bool endsLine;
    };
    // The rows sit on both sides of each limit: 29 ends a line and 30 does not, 127 is kept and
    // 128 is not. Bytes from 128 up are negative where char is signed, so a plain signed
    // comparison has to allow for that.
    const Case cases[] = {
        {"line feed", '\n', true},     {"carriage return", '\r', true},
        {"tab", '\t', true},           {"29", '\x1d', true},
        {"byte 128", '\x80', true},    {"byte 255", '\xff', true},
        {"30 is kept", '\x1e', false}, {"blank", ' ', false},
        {"tilde", '~', false},         {"delete is kept", '\x7f', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLogHistory();
        logHistoryPutString("ab");
        logHistoryPutChar(c.c);
        logHistoryPutString("cd\n");
        std::vector<std::string> lines = historyLines();
        if (c.endsLine) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(textOf(lines[0]), "ab");
            EXPECT_EQ(textOf(lines[1]), "cd");
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(textOf(lines[0]), std::string("ab") + c.c + "cd");
        }
    }
}

TEST_F(LogHistoryTest, emptyLinesTakeNoNumber)
{
    logHistoryPutString("a\n\n\r\nb\n");
    std::vector<std::string> lines = historyLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(numberOf(lines[1]), numberOf(lines[0]) + 1);
}

TEST_F(LogHistoryTest, keepsTheNewest2047Lines)
{
    const unsigned total = logHistory::kMaxLines + 5;
    for (unsigned i = 0; i < total; ++i)
        logHistoryPutString(("line " + std::to_string(i) + "\n").c_str());
    std::vector<std::string> lines = historyLines();
    ASSERT_EQ(lines.size(), logHistory::kMaxLines);
    EXPECT_EQ(textOf(lines.front()), "line 5");
    EXPECT_EQ(textOf(lines.back()), "line " + std::to_string(total - 1));
    EXPECT_EQ(numberOf(lines.back()) - numberOf(lines.front()), logHistory::kMaxLines - 1);
}

TEST_F(LogHistoryTest, clearingKeepsTheCounterAndTheGatheredLine)
{
    // "first" is stored, while "par" is still being gathered when the history is cleared. It is
    // later completed to "partial" and takes the next number, as if nothing had been cleared.
    logHistoryPutString("first\npar");
    unsigned long first = numberOf(historyLines().at(0));
    clearLogHistory();
    EXPECT_EQ(logHistoryCount(), 0u);
    logHistoryPutString("tial\n");
    std::vector<std::string> lines = historyLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::to_string(first + 1) + ": partial");
}

TEST_F(LogHistoryTest, closedGateStopsGrowthButKeepsLines)
{
    logHistoryPutString("kept\n");
    gDebugOn = false;
    gOtLog << "not kept" << '\n';
    // With the gate closed this character must not even be gathered; otherwise the line feed after
    // reopening would store "x" as a second line.
    logHistoryPutChar('x');
    gDebugOn = true;
    logHistoryPutChar('\n');
    std::vector<std::string> lines = historyLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(textOf(lines[0]), "kept");
}
