// The lamp head's registers as the simulated USB light controller receives them.
#include "video/core/RingLightDriver.h"
#include "platform/ini/ProfileFile.h"
#include "platform/lamp/SimulatedLamp.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace lamp = platform::lamp;

// These tests drive the global ring light driver against a simulated lamp that logs the 8-byte
// blocks it is sent and keeps the resulting chip registers. The fixture points TARVO_HOME at a
// fresh directory, so the ini and the trace file belong to one test. Nothing reaches the lamp
// until initialize(); powerOn() runs it and then clears the log, leaving only what the test itself
// causes. writes() turns the log into chip, register and value triples, which the tests compare in
// order. Driver and lamp are shared by the whole process and are reset after each test.
struct Write {
    int chip;
    int reg;
    int value;
    bool operator==(const Write& o) const { return chip == o.chip && reg == o.reg && value == o.value; }
};

class RingLight : public testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("TARVO_HOME");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        // The null check is needed because a std::string must not be built from a null pointer.
        mOldHome = home != nullptr ? home : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
    }
    void TearDown() override
    {
        // The driver outlives the fixture, so without this reset a later test would begin with a
        // powered driver, and the one that expects no blocks before the power-on would depend on
        // the test order.
        gRingLightDriver.reset();
        lamp::reset();
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }
    // The driver after its power-on, the log cleared.
    static void powerOn()
    {
        gRingLightDriver.initialize();
        lamp::clearLog();
    }
    // Every logged block as its one register write; a block with another form fails.
    static std::vector<Write> writes()
    {
        std::vector<Write> out;
        for (std::size_t i = 0; i < lamp::logCount(); ++i) {
            const lamp::Block b = lamp::logEntry(i);
            int pairs = 0;
            // Each chip owns two bytes of the block, register then value, so {4, 65, 0, ...} is
            // value 65 for register 4 of chip 0. A pair of two zeros means no write for that chip;
            // writing 0 to a register still counts, as its register byte is not zero.
            for (int c = 0; c < 4; ++c)
                if (b.bytes[2 * c] != 0 || b.bytes[2 * c + 1] != 0) {
                    ++pairs;
                    out.push_back({c, b.bytes[2 * c], b.bytes[2 * c + 1]});
                }
            // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a
            // value.
            EXPECT_EQ(pairs, 1) << "block " << i;
        }
        return out;
    }
    // Gives one entry for each write to registers 22 to 29, in log order: 1 where the value
    // matches, 0 where it differs. The size is therefore the number of LED writes, whatever they
    // wrote.
    static std::vector<int> ledRegisterValues(int value)
    {
        std::vector<int> out;
        for (const Write& w : writes())
            if (w.reg >= 22 && w.reg <= 29)
                out.push_back(w.value == value ? 1 : 0);
        return out;
    }

    TempDir mHome;
    std::string mOldHome;
};

TEST_F(RingLight, nothingIsWrittenBeforeThePowerOn)
{
    gRingLightDriver.setEnabled(true);
    gRingLightDriver.setLeds(0, 8);
    gRingLightDriver.setRingBrightness(255);
    gRingLightDriver.commit(true);
    gRingLightDriver.setBottomLevel(100);
    gRingLightDriver.enableTop(true);
    EXPECT_EQ(lamp::blockCount(), 0u);
}

TEST_F(RingLight, thePowerOnLightsEveryLedBrieflyAndEndsDarkWithTheLightsEnabled)
{
    gRingLightDriver.initialize();
    EXPECT_EQ(lamp::blockCount(), 104u);
    const lamp::Block first = lamp::logEntry(0);
    EXPECT_EQ(std::vector<int>(first.bytes, first.bytes + 8), (std::vector<int>{4, 65, 0, 0, 0, 0, 0, 0}));
    const std::vector<Write> w = writes();
    // The lit pass: every LED 17 and every group's enable byte 255.
    int lit = 0, enabled = 0;
    // Writes 4 to 43 are the lit pass: 4 chips with 8 LED registers and 2 enables each make 40.
    // The indices match the log's only because each block holds exactly one write, which writes()
    // checks.
    for (std::size_t i = 4; i < 44; ++i) {
        lit += w[i].reg >= 22 && w[i].reg <= 29 && w[i].value == 17;
        enabled += (w[i].reg == 76 || w[i].reg == 84) && w[i].value == 255;
    }
    EXPECT_EQ(lit, 32);
    EXPECT_EQ(enabled, 8);
    for (int chip = 0; chip < 4; ++chip) {
        EXPECT_EQ(lamp::readRegister(chip, 4), 65);
        // Chip 1 differs from the other three here; it is also the chip that setTopLevel writes
        // to, while setBottomLevel writes to chips 0, 2 and 3.
        EXPECT_EQ(lamp::readRegister(chip, 92), chip == 1 ? 1 : 15) << chip;
        EXPECT_EQ(lamp::readRegister(chip, 30), 0) << chip;
        for (int reg = 22; reg <= 29; ++reg)
            EXPECT_EQ(lamp::readRegister(chip, reg), 0) << chip << " " << reg;
        EXPECT_EQ(lamp::readRegister(chip, 76), 0);
        EXPECT_EQ(lamp::readRegister(chip, 84), 0);
    }
}

TEST_F(RingLight, aCommitWritesOnlyTheChangedLedsWithTheirGroupsEnables)
{
    powerOn();
    gRingLightDriver.setLeds(8, 8);
    gRingLightDriver.setRingBrightness(255);
    gRingLightDriver.commit(true);
    // LEDs 8 to 15 are the eight LED registers of chip 0. Each group of four is followed by its
    // own enable: 76 after 22 to 25, 84 after 26 to 29. The comparison includes this order.
    const std::vector<Write> expected = {{0, 22, 255}, {0, 23, 255}, {0, 24, 255}, {0, 25, 255}, {0, 76, 255},
                                         {0, 26, 255}, {0, 27, 255}, {0, 28, 255}, {0, 29, 255}, {0, 84, 255}};
    EXPECT_EQ(writes(), expected);
    lamp::clearLog();
    // Nothing was changed since the last commit, so not even the enables go out again.
    gRingLightDriver.commit(true);
    EXPECT_EQ(lamp::logCount(), 0u);
}

TEST_F(RingLight, theRingsBrightnessIsSharedByTheLitLeds)
{
    const struct {
        int start, count, brightness, value;
    } cases[] = {{0, 32, 255, 51}, {0, 8, 10, 17}, {0, 8, 255, 255}, {0, 16, 255, 119}, {0, 8, 0, 0}};
    for (const auto& c : cases) {
        powerOn();
        gRingLightDriver.setLeds(c.start, c.count);
        gRingLightDriver.setRingBrightness(static_cast<uint8_t>(c.brightness));
        gRingLightDriver.commit(true);
        EXPECT_EQ(gRingLightDriver.ledValue(), c.value) << c.count << " at " << c.brightness;
        // After the power-on the LED registers already hold 0, so a value of 0 changes nothing and
        // there are no writes to count.
        if (c.value != 0) {
            const std::vector<int> values = ledRegisterValues(c.value);
            EXPECT_EQ(static_cast<int>(values.size()), c.count);
        }
        // The cases go from 32 LEDs down to 8, so marks must not carry over from one to the next.
        gRingLightDriver.reset();
    }
}

TEST_F(RingLight, theBottomLevelGoesOutAsAStepOfEight)
{
    // The nonzero levels fit level / 32 + 1 in whole numbers: 31 gives 1, 32 gives 2 and 191 gives
    // 5 + 1 = 6. Level 0 stays 0.
    const std::pair<int, int> cases[] = {{191, 6}, {31, 1}, {32, 2}, {0, 0}, {70, 3}, {255, 8}};
    for (const auto& [level, step] : cases) {
        powerOn();
        gRingLightDriver.setBottomLevel(static_cast<uint8_t>(level));
        const std::vector<Write> expected = {{0, 30, step}, {2, 30, step}, {3, 30, step},
                                             {0, 31, step}, {2, 31, step}, {3, 31, step}};
        EXPECT_EQ(writes(), expected) << level;
    }
    powerOn();
    // The top level is not turned into a step: 15 goes out as 15, to chip 1 alone, with register
    // 31 set to 0.
    gRingLightDriver.setTopLevel(15);
    EXPECT_EQ(writes(), (std::vector<Write>{{1, 30, 15}, {1, 31, 0}}));
}

TEST_F(RingLight, theLedsMarkedWrapAndOutOfRangeArgumentsReadAsZero)
{
    const struct {
        int start, count;
        std::set<int> lit;
    } cases[] = {{30, 4, {30, 31, 0, 1}}, {40, 2, {0, 1}}, {-3, 2, {0, 1}}, {5, -4, {}}, {-1, -1, {}}};
    for (const auto& c : cases) {
        gRingLightDriver.clearLeds();
        gRingLightDriver.setLeds(c.start, c.count);
        std::set<int> lit;
        for (int i = 0; i < 32; ++i)
            if (gRingLightDriver.isLedOn(i))
                lit.insert(i);
        EXPECT_EQ(lit, c.lit) << c.start << " " << c.count;
    }
    gRingLightDriver.clearLeds();
    // A count above 32 is not read as zero: it marks the whole ring.
    gRingLightDriver.setLeds(0, 99);
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(gRingLightDriver.isLedOn(i)) << i;
}

TEST_F(RingLight, theDeviceTracesItsBlocksOnlyWhenTheUnitsIniAsks)
{
    gRingLightDriver.initialize();
    EXPECT_FALSE(std::ifstream(mHome.file(lamp::kTraceFile)).good());
    gRingLightDriver.reset();
    // The temporary stream closes at the end of the statement, so the ini is complete on disk
    // before initialize() runs.
    std::ofstream(mHome.file("tarvo.ini")) << "[SimulatedLamp]\nTrace=1\n";
    gRingLightDriver.initialize();
    std::ifstream trace(mHome.file(lamp::kTraceFile));
    std::string line;
    int lines = 0;
    std::string first;
    while (std::getline(trace, line))
        if (lines++ == 0)
            first = line;
    EXPECT_EQ(lines, 104);
    EXPECT_EQ(first, "4 65 0 0 0 0 0 0");
}

// Lives outside the test because the log hook is a lambda without captures and can reach only
// globals and statics.
std::vector<std::string> gProfileLines;

// The switch is 0 or 1: one the old leading-number rule took for 1 traces nothing and is named.
TEST_F(RingLight, aTraceSwitchOtherThanZeroOrOneTracesNothingAndIsNamed)
{
    gProfileLines.clear();
    platform::setProfileLogHook([](const char* line) { gProfileLines.push_back(line); });
    std::ofstream(mHome.file("tarvo.ini")) << "[SimulatedLamp]\nTrace=1.5   ; on, said the old rule\n";
    gRingLightDriver.initialize();
    platform::setProfileLogHook(nullptr);
    EXPECT_FALSE(std::ifstream(mHome.file(lamp::kTraceFile)).good());
    // Exactly one message is expected, and it quotes the value without the ini line's trailing
    // comment.
    EXPECT_EQ(gProfileLines, std::vector<std::string>{"SimulatedLamp: bad value for Trace: 1.5 (0 or 1), ignored"});
}

}  // namespace
