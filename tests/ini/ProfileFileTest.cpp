#include "platform/ini/ProfileFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<std::string> gReaderLines;

void recordReaderLine(const char* line) { gReaderLines.push_back(line); }

class ProfileFileTest : public ::testing::Test {
protected:
    void write(const std::string& text) { std::ofstream(mPath, std::ios::binary) << text; }
    int32_t readInt(const char* section, const char* key, int32_t def = -7)
    {
        return platform::profileReadInt(mPath.c_str(), section, key, def);
    }
    std::string readString(const char* section, const char* key, const char* def = "dflt", std::size_t size = 64)
    {
        char buf[256];
        platform::profileReadString(mPath.c_str(), section, key, def, buf, size);
        return buf;
    }

    // The reader's own lines, recorded from here to the end of the test.
    const std::vector<std::string>& readerLines()
    {
        gReaderLines.clear();
        platform::setProfileLogHook(recordReaderLine);
        return gReaderLines;
    }
    void TearDown() override { platform::setProfileLogHook(nullptr); }

    TempDir mDir;
    std::string mPath = mDir.file("tarvo.ini");
};

TEST_F(ProfileFileTest, namesMatchWithoutCaseAndASectionNamedTwiceIsOne)
{
    const std::vector<std::string>& lines = readerLines();
    write(
        "; comment\n[video]\ndx9_on = 1\nDX9_ON=5\n[AxisBd]\r\n  UseAxisBoard =  1 \r\nusb_on=0\n[AXISBD]\nusb_on=1\n");
    EXPECT_EQ(readInt("Video", "dx9_on"), 5);  // The later line of a key given twice.
    EXPECT_EQ(readInt("axisbd", "useaxisboard"), 1);
    EXPECT_EQ(readInt("AxisBd", "usb_on"), 1);  // The second section of that name is the same one.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         mPath + ": [video] DX9_ON given again on line 4 (first on line 3): the later taken",
                         mPath + ": [AXISBD] usb_on given again on line 9 (first on line 7): the later taken",
                     }));
    gReaderLines.clear();
    EXPECT_EQ(readInt("AxisBd", "usb_on"), 1);
    EXPECT_EQ(lines, std::vector<std::string>()) << "said once, at the file's read";
}

// The README's block appended to a unit whose file holds that section already: each key of the
// later block is in force, the rest of the earlier one stands, and each key given twice is named.
TEST_F(ProfileFileTest, aRepeatedSectionsLaterKeysWinAndEachRepeatIsLogged)
{
    const std::vector<std::string>& lines = readerLines();
    std::string text = "[CameraSim]\nScene=0\nFocusZ=5000\n[SimulatedBoard]\nDspStage=1\n[CameraSim]\nScene=2\n"
                       "EdgeX=500.3 ; a comment\n";
    for (int i = 0; i < 20; ++i)
        text += "K" + std::to_string(i) + "=1\nk" + std::to_string(i) + "=2\nK" + std::to_string(i) + "=3\n";
    write(text);
    EXPECT_EQ(readInt("CameraSim", "Scene"), 2);
    EXPECT_EQ(readInt("CameraSim", "FocusZ"), 5000);
    EXPECT_EQ(readString("CameraSim", "EdgeX"), "500.3");
    EXPECT_EQ(readInt("SimulatedBoard", "DspStage"), 1);
    EXPECT_EQ(readInt("CameraSim", "K7"), 3);
    // Named in the order the file repeats them, as one reads it from the top: Scene, then K0 to K14.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], mPath + ": [CameraSim] Scene given again on line 7 (first on line 2): the later taken");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(lines[1 + i], mPath + ": [CameraSim] K" + std::to_string(i) + " given again, 3 times on lines " +
                                    std::to_string(9 + 3 * i) + " to " + std::to_string(11 + 3 * i) +
                                    ": the last taken");
    // K15 to K19: a file of many repeats costs the log a bounded count of lines.
    EXPECT_EQ(lines[16], mPath + ": 5 more keys given again: the last line of each taken");
}

// What editors write: a byte-order mark before the first section, and CR LF or CR alone ending
// the lines; the first section is read, each line on its own.
TEST_F(ProfileFileTest, aByteOrderMarkAndEveryEditorsLineEndAreTaken)
{
    const std::vector<std::string>& lines = readerLines();
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (const char* end : ends) {
        SCOPED_TRACE(testing::PrintToString(end));
        const std::string e = end;
        write("\xEF\xBB\xBF[SimulatedBoard]" + e + "HuxAxisPci=1" + e + "[Video]" + e + "dx9_on=1 ; on" + e +
              "Name='a ; b'");
        EXPECT_EQ(readInt("SimulatedBoard", "HuxAxisPci"), 1);
        EXPECT_EQ(readInt("Video", "dx9_on"), 1);
        EXPECT_EQ(readString("Video", "Name"), "a ; b");
        EXPECT_EQ(readInt("Video", "HuxAxisPci"), -7);
    }
    EXPECT_EQ(lines, std::vector<std::string>());
}

// A mark past the file's first bytes is what joining two saved files leaves: no line's text. Its
// line is refused as a damaged one, with a line that names it; taking the keys after a marked
// section line for the section above would give them another section's values.
TEST_F(ProfileFileTest, aByteOrderMarkPastTheFirstLineRefusesItsLine)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string refused = " holds a byte-order mark, refused";
    const std::string withKeys = refused + ", and the keys after a damaged '[' up to the next section with it";
    struct Case {
        const char* name;
        std::string text;
        int32_t a, b, c;  // [A] x, [B] x, [C] x
        std::vector<std::string> said;
    } cases[] = {
        {"before a key", "[A]\nx=1\n" + mark + "x=2\n[B]\nx=3\n[C]\nx=4\n", 1, 3, 4, {": line 3" + refused}},
        {"inside a value", "[A]\nx=1\n[B]\nx=" + mark + "3\n[C]\nx=4\n", 1, -7, 4, {": line 4" + refused}},
        {"before a section, a second file joined on",
         mark + "[A]\r\nx=1\r\n" + mark + "[B]\r\nx=3\r\n[C]\r\nx=4\r\n",
         1,
         -7,
         4,
         {": line 3" + withKeys}},
        {"after a section's name", "[A]\nx=1\n[B]" + mark + "\nx=3\n[C]\nx=4\n", 1, -7, 4, {": line 3" + withKeys}},
        {"two lines",
         "[A]\nx=1" + mark + "\n[B]\nx=3\n[C]\n" + mark + "\nx=4\n",
         -7,
         3,
         4,
         {": 2 lines holding a byte-order mark refused, the first line 2"}},
    };
    const std::vector<std::string>& lines = readerLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gReaderLines.clear();
        write(c.text);
        EXPECT_EQ(readInt("A", "x"), c.a);
        EXPECT_EQ(readInt("B", "x"), c.b);
        EXPECT_EQ(readInt("C", "x"), c.c);
        ASSERT_EQ(lines.size(), c.said.size()) << "said once, not at every key";
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].ends_with(c.said[i])) << lines[i];
    }
    // Both kinds of damage in one file: a line for each.
    gReaderLines.clear();
    write("[A]\nx=1\ny=" + std::string(1, '\0') + "\n" + mark + "z=2\n");
    EXPECT_EQ(readInt("A", "x"), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{mPath + ": line 3 holds a NUL byte, refused",
                                               mPath + ": line 4 holds a byte-order mark, refused"}));
}

TEST_F(ProfileFileTest, missingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(readInt("AxisBd", "usb_on", 3), 3);
    EXPECT_EQ(readString("Video", "dx9_camera"), "dflt");
    write("[AxisBd]\nusb_on=1\n");
    EXPECT_EQ(readInt("Video", "usb_on", 4), 4);
    EXPECT_EQ(readInt("AxisBd", "UseAxisBoard", 5), 5);
    EXPECT_EQ(readInt("AxisBd", "usb", 6), 6);  // Not a prefix match.
}

TEST_F(ProfileFileTest, integersTakeTheLeadingNumber)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42}, {"-17", -17}, {"+8", 8}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"0x10", 0}, {"4294967297", 1},
    };
    for (const Case& c : cases) {
        write(std::string("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(readInt("S", "k"), c.value) << c.text;
    }
}

TEST_F(ProfileFileTest, stringsLoseEnclosingQuotes)
{
    write("[Video]\ndx9_camera=\"ImCam 1394 Digital Camera\"\n");
    EXPECT_EQ(readString("Video", "dx9_camera"), "ImCam 1394 Digital Camera");
    EXPECT_EQ(readString("Video", "none", "fallback text", 5), "fall");
}

// A value cut to the caller's room would be another value (another file, another device): one
// longer than the room is refused, the default stands, and a line names it. A line longer than
// any value loses none of the lines after it.
TEST_F(ProfileFileTest, aValueLongerThanItsRoomIsRefusedNeverCut)
{
    write("[S]\nname=\"/dev/ttyUSB0\"\nlong=" + std::string(5000, 'x') + "\nk=9\n");
    const std::vector<std::string>& lines = readerLines();
    struct Case {
        const char* key;
        std::size_t size;
        const char* read;
        bool refused;
    } cases[] = {
        {"name", 13, "/dev/ttyUSB0", false},
        {"name", 12, "dflt", true},
        {"long", 64, "dflt", true},
        {"k", 2, "9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.size));
        gReaderLines.clear();
        EXPECT_EQ(readString("S", c.key, "dflt", c.size), c.read);
        ASSERT_EQ(lines.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(lines[0], mPath + ": [S] " + c.key + " holds " + (c.size == 12 ? "12" : "5000") +
                                    " characters, more than " + std::to_string(c.size - 1) + ": refused");
        }
    }
    EXPECT_EQ(readInt("S", "k"), 9);
}

TEST_F(ProfileFileTest, unitFilesAreFoundInTheUnitFolderByPlainNameOnly)
{
    std::string old = std::getenv("TARVO_HOME") ? std::getenv("TARVO_HOME") : "";
    setenv("TARVO_HOME", mDir.path().c_str(), 1);
    write("[AxisBd]\nusb_on=1\n");
    EXPECT_EQ(platform::unitProfileReadInt("tarvo.ini", "AxisBd", "usb_on", 0), 1);
    EXPECT_EQ(platform::unitProfileReadInt("../tarvo.ini", "AxisBd", "usb_on", 0), 0);
    setenv("TARVO_HOME", old.c_str(), 1);
}

// Settings that are numbers take one finite decimal number and nothing else: what strtod would
// also take (hexadecimal, infinity, a number with words after it) is refused, value untouched.
TEST_F(ProfileFileTest, aNumberIsOneFiniteDecimalOrNothing)
{
    struct Case {
        const char* text;
        bool taken;
        double value;
    } cases[] = {
        {"12.5", true, 12.5}, {" -3e2 ", true, -300}, {"+0", true, 0},   {"1e-999", true, 0}, {"", false, 0},
        {"1e999", false, 0},  {"nan", false, 0},      {"inf", false, 0}, {"0x10", false, 0},  {"12abc", false, 0},
        {"1 2", false, 0},    {"-", false, 0},        {"1e", false, 0},  {"64;x", false, 0},  {"; 5", false, 0},
    };
    for (const Case& c : cases) {
        double value = 77;
        EXPECT_EQ(platform::profileParseNumber(c.text, value), c.taken) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : 77) << c.text;
    }
    double tiny = 77;
    EXPECT_FALSE(platform::profileParseNumber(("0." + std::string(80, '0') + "1").c_str(), tiny));
    EXPECT_EQ(tiny, 77);
}

// A value read in part is another value: a line longer than a line, or a value longer than the
// caller's room, reads as Cut, and a number from it as Bad, never as what was left.
TEST_F(ProfileFileTest, aValueCutByItsLineOrItsRoomIsNotTakenForAShorterOne)
{
    std::string old = std::getenv("TARVO_HOME") ? std::getenv("TARVO_HOME") : "";
    setenv("TARVO_HOME", mDir.path().c_str(), 1);
    write("[S]\nshort=\"12.5\"\nlong=1" + std::string(2000, '0') + "\nwide=abcdefgh\nword=abc\n");
    char text[8];
    EXPECT_EQ(platform::unitProfileReadWhole("tarvo.ini", "S", "short", text, sizeof text),
              platform::ProfileValue::Read);
    EXPECT_STREQ(text, "12.5");
    EXPECT_EQ(platform::unitProfileReadWhole("tarvo.ini", "S", "wide", text, sizeof text), platform::ProfileValue::Cut);
    EXPECT_EQ(platform::unitProfileReadWhole("tarvo.ini", "S", "none", text, sizeof text),
              platform::ProfileValue::Absent);
    struct Case {
        const char* key;
        platform::ProfileValue read;
        double value;
    } cases[] = {
        {"short", platform::ProfileValue::Read, 12.5},
        {"long", platform::ProfileValue::Bad, -1},
        {"word", platform::ProfileValue::Bad, -1},
        {"none", platform::ProfileValue::Absent, -1},
    };
    for (const Case& c : cases) {
        double value = -1;
        char shown[16];
        EXPECT_EQ(platform::unitProfileReadNumber("tarvo.ini", "S", c.key, value, shown, sizeof shown), c.read)
            << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    setenv("TARVO_HOME", old.c_str(), 1);
}

// A FIFO or a device in place of the file would block the reader: it reads as a missing file.
TEST_F(ProfileFileTest, aFileThatIsNotARegularFileGivesTheDefaultWithoutBlocking)
{
    ASSERT_EQ(mkfifo(mPath.c_str(), 0600), 0);
    EXPECT_EQ(readInt("AxisBd", "usb_on"), -7);
    EXPECT_EQ(readString("Video", "dx9_camera"), "dflt");
    EXPECT_EQ(platform::profileReadInt("/dev/zero", "AxisBd", "usb_on", -7), -7);
}

// A line holding a NUL byte, as a power cut's block of zeros leaves one, is refused whole with one
// log line, and the line after it keeps its own value.
TEST_F(ProfileFileTest, aLineHoldingANulByteIsRefusedAndTheNextLineStands)
{
    const std::string zeros(40, '\0');
    struct Case {
        const char* name;
        std::string text;
        int32_t xMin, xMax;
    } cases[] = {
        {"a NUL ending a line", std::string("[S]\nXMin=-1000") + '\0' + "\nXMax=1000\n", -7, 1000},
        {"zeros in place of a line", "[S]\nXMin=-1000\n" + zeros + "\nXMax=1000\n", -1000, 1000},
        {"zeros over a line's start", "[S]\n" + zeros + "in=-1000\nXMax=1000\n", -7, 1000},
        {"zeros over a line's end", "[S]\nXMin=-10" + zeros + "\nXMax=1000\n", -7, 1000},
    };
    const std::vector<std::string>& lines = readerLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gReaderLines.clear();
        write(c.text);
        EXPECT_EQ(readInt("S", "XMax"), c.xMax);
        EXPECT_EQ(readInt("S", "XMin"), c.xMin);
        EXPECT_EQ(readString("S", "XMax"), "1000");
        ASSERT_EQ(lines.size(), 1u) << "said once, not at every key";
        EXPECT_EQ(lines[0], mPath + ": line " + (c.xMin == -7 ? "2" : "3") + " holds a NUL byte, refused");
    }
}

// A damaged line may be what is left of a section's name: the keys below it are of a section no
// one knows, so they are refused, never taken for the section above; the sections around stand.
TEST_F(ProfileFileTest, theKeysBelowADamagedSectionLineAreNotTheSectionAbove)
{
    const std::string zeros(16, '\0');
    const std::string below = "Device=/dev/ttyUSB9\n[Uart2]\nDevice=/dev/ttyS1\n";
    const std::vector<std::string> damages = {
        zeros + "[Uart1]\n",                 // zeros ending the line before it
        "[Uart1]" + zeros + "\n",            // zeros after the name
        "[Ua" + zeros + "\n",                // a name cut short
        "Emulated=1" + zeros + "[Uart1]\n",  // one zeroed run over a key's end and a name
    };
    const std::vector<std::string>& lines = readerLines();
    for (const std::string& damage : damages) {
        SCOPED_TRACE(std::string(damage.c_str()) + "..." + damage.substr(damage.find_last_of('\0') + 1));
        gReaderLines.clear();
        write("[Uart0]\nEmulated=0\n" + damage + below);
        EXPECT_EQ(readString("Uart0", "Device"), "dflt");
        EXPECT_EQ(readInt("Uart0", "Emulated"), 0);
        EXPECT_EQ(readString("Uart1", "Device"), "dflt");
        EXPECT_EQ(readString("Uart2", "Device"), "/dev/ttyS1");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], mPath + ": line 3 holds a NUL byte, refused, and the keys after a damaged '[' up to the " +
                                "next section with it");
    }
}

// One comment rule for every value, text and paths as much as numbers: a ';' that opens the value
// or follows a blank starts a comment; one inside a word or inside quotes is the value's.
TEST_F(ProfileFileTest, everyValueEndsBeforeItsCommentAndQuotesKeepTheirText)
{
    std::string old = std::getenv("TARVO_HOME") ? std::getenv("TARVO_HOME") : "";
    setenv("TARVO_HOME", mDir.path().c_str(), 1);
    struct Case {
        const char* line;
        const char* value;
    } cases[] = {
        {"k=/dev/pts/3   ; or any terminal under /dev/", "/dev/pts/3"},
        {"k=desk       ; lp -d desk -- <pdf>, no shell", "desk"},
        {"k=          ; empty: an HP Deskjet 6540's", ""},
        {"k=5000 ; the mark, 2.5 mm on, and more", "5000"},
        {"k=ISAPNP\\Ostra\\3\t; the path", "ISAPNP\\Ostra\\3"},
        {"k=1,2;3", "1,2;3"},
        {"k=\"a ; b\"   ; what it is", "a ; b"},
        {"k='quoted'", "quoted"},
        {"k=\"open ; quote", "\"open"},
    };
    for (const Case& c : cases) {
        write(std::string("[S]\n") + c.line + "\n");
        EXPECT_EQ(readString("S", "k"), c.value) << c.line;
        char whole[64];
        EXPECT_EQ(platform::unitProfileReadWhole("tarvo.ini", "S", "k", whole, sizeof whole),
                  platform::ProfileValue::Read)
            << c.line;
        EXPECT_STREQ(whole, c.value) << c.line;
    }
    write("[S]\nk=5000 ; the mark\nx=0.25\t; mm\n");
    EXPECT_EQ(readInt("S", "k"), 5000);
    double value = 0;
    char text[16];
    EXPECT_EQ(platform::unitProfileReadNumber("tarvo.ini", "S", "x", value, text, sizeof text),
              platform::ProfileValue::Read);
    EXPECT_EQ(value, 0.25);
    setenv("TARVO_HOME", old.c_str(), 1);
}

// A file is outside input: one larger than any profile needs reads as missing, named once; a file
// changed the moment after it was read is read again.
TEST_F(ProfileFileTest, aFileTooLargeReadsAsMissingAndAChangedOneIsReadAgain)
{
    const std::vector<std::string>& lines = readerLines();
    write("[S]\nk=9\n;" + std::string(platform::kProfileFileMax, 'x') + "\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readInt("S", "k"), -7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], mPath + " is larger than 1024 KiB, refused");
    for (int i = 0; i < 20; ++i) {
        write("[S]\nk=" + std::to_string(i % 10) + "\n");
        EXPECT_EQ(readInt("S", "k"), i % 10);
    }
    // A file whose times are an hour old: its next change is seen all the same.
    write("[S]\nk=1\n");
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, mPath.c_str(), hourAgo, 0), 0);
    EXPECT_EQ(readInt("S", "k"), 1);
    write("[S]\nk=2\n");
    EXPECT_EQ(readInt("S", "k"), 2);
}

}  // namespace
