/*
 * Exercises AxisBdHw against a temporary unit folder that the fixture publishes through
 * TARVO_HOME. Pure text parsing is checked first, then the in-place completion of file names, then
 * the reading of settings, once with no files present and once with Hardware.kvl, Settings.oem and
 * OTBOOT.INI written beforehand. Board file names are looked up in the section given to
 * setBoardSection, so that call comes before readBoardFileName.
 */
#include "BoardFixture.h"

#include "axisbd/core/AxisBdHw.h"

#include <cstring>

namespace {

using BoardConfigFilesTest = BoardTest;

TEST_F(BoardConfigFilesTest, long4TextsGiveTheirNumberOrTheDefault)
{
    // Once the tag has matched in either case, the leading digits count and what follows is
    // dropped: "(Long4)7x" gives 7 and "(Long4)x" gives 0, not the default. The default of 9 comes
    // back when the tag is missing or damaged, when nothing follows it, and for null.
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"(Long4)5", 5}, {"(long4)5", 5}, {"(LONG4)-12", -12}, {"(Long4)7x", 7}, {"(Long4)x", 0}, {"(Long4)", 9},
        {"1", 9},        {"", 9},         {"Long4)5", 9},      {"(Long4 5", 9},  {nullptr, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AxisBdHw::parseLong4(c.text, 9), c.expected) << (c.text != nullptr ? c.text : "null");
}

TEST_F(BoardConfigFilesTest, namesCompleteFromTheProgramsFolderAndExtension)
{
    AxisBdHw hw;
    const std::string unit = mHome.path() + "/";
    EXPECT_EQ(std::string(hw.programPath()), unit + "tarvo");
    EXPECT_EQ(std::string(hw.boardConfigPath()), unit + "Hardware.kvl");
    EXPECT_EQ(std::string(hw.oemSettingsPath()), unit + "Settings.oem");
    struct Case {
        const char* given;
        std::string expected;
    } cases[] = {
        {"sptn10.bin", unit + "sptn10.bin"},
        {"fw/dsp15.bin", "fw/dsp15.bin"},  // A folder of its own stays.
        {"fw\\dsp15.bin", "fw/dsp15.bin"},
        {"/opt/board/enc15.bin", "/opt/board/enc15.bin"},
        {"dsp15", unit + "dsp15"},  // The program's name has no extension.
        {"", unit + "tarvo"},
    };
    for (const Case& c : cases) {
        char path[AxisBdHw::kMaxPath];
        // completePath rewrites the buffer it is given, so each name is copied into one of
        // kMaxPath characters that leaves room for the folder.
        std::strcpy(path, c.given);
        hw.completePath(path);
        EXPECT_EQ(std::string(path), c.expected) << c.given;
    }
    // With its terminator this name fills the buffer exactly, leaving no room for even one
    // character of the folder.
    char tooLong[AxisBdHw::kMaxPath];
    std::memset(tooLong, 'a', sizeof tooLong - 1);
    tooLong[sizeof tooLong - 1] = '\0';
    const std::string before = tooLong;
    hw.completePath(tooLong);  // Would not fit: left as it was.
    EXPECT_EQ(std::string(tooLong), before);
    hw.completePath(nullptr);
}

TEST_F(BoardConfigFilesTest, withoutTheFilesEveryKeyTakesItsDefault)
{
    AxisBdHw hw;
    hw.setBoardSection("Board_PCI_CNC_1");
    char name[AxisBdHw::kMaxPath];
    EXPECT_TRUE(hw.readBoardFileName("FPGAFile", "sptn10.bin", name));
    EXPECT_EQ(std::string(name), mHome.path() + "/sptn10.bin");
    EXPECT_EQ(hw.readMiscSetting("DSPDebug", 0), 0u);
    EXPECT_EQ(hw.readMiscSetting(nullptr, 3), 3u);
    EXPECT_EQ(hw.readSacOption(), 0);
    EXPECT_FALSE(hw.isLogCncOn());
}

TEST_F(BoardConfigFilesTest, theFilesAreReadFromTheUnitsFolder)
{
    writeUnitFile("Hardware.kvl", "[Board_PCI_CNC_1]\nFPGAFile=fw/sptn11.bin\nDSPFile=dsp16.bin\n"
                                  "[Misc]\nDSPDebug=1\nDSPTestIO=4\n");
    writeUnitFile("Settings.oem", "[Options]\nSAC=(long4)5\n");
    writeUnitFile("OTBOOT.INI", "[CORE]\nLogCNC=2\n");
    AxisBdHw hw;
    hw.setBoardSection("Board_PCI_CNC_1");
    char name[AxisBdHw::kMaxPath];
    hw.readBoardFileName("FPGAFile", "sptn10.bin", name);
    EXPECT_EQ(std::string(name), "fw/sptn11.bin");
    hw.readBoardFileName("DSPFile", "dsp15.bin", name);
    EXPECT_EQ(std::string(name), mHome.path() + "/dsp16.bin");
    // The section has no LNCMFile and the default is empty, so the call returns false and clears
    // the dsp16.bin path still in the buffer.
    EXPECT_FALSE(hw.readBoardFileName("LNCMFile", "", name));  // Empty: the caller falls back.
    EXPECT_EQ(std::string(name), "");
    EXPECT_EQ(hw.readMiscSetting("DSPDebug", 0), 1u);
    EXPECT_EQ(hw.readMiscSetting("DSPTestIO", 0), 4u);
    EXPECT_EQ(hw.readSacOption(), 5);
    EXPECT_TRUE(hw.isLogCncOn());
}

}  // namespace
