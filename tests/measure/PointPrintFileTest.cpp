/*
 * Checks how a measured point becomes a text record and how records are appended to otprint.txt.
 * The record tests call formatPrintRecord directly, while the file tests choose a format in the
 * setup settings and go through writePointToPrintFile. Axis switches, the inch setting and
 * gPrintPointCounter are globals that shape the text, so the fixture sets them and removes the
 * file before a test and cleans up afterwards.
 */
#include "UiFixture.h"

#include "geometry/core/ProbedPt.h"
#include "measure/PointPrintFile.h"
#include "misc/DisplaySettings.h"
#include "posvec/PosVec.h"
#include "storage/FileIoUsb.h"
#include "string/QuickString.h"
#include "support/TestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace {

std::string otprintPath()
{
    char path[4096];
    return FileIoUsb::completeName("otprint.txt", path, sizeof path) ? std::string(path) : std::string();
}

// Reads in binary so that the "\r\n" endings are compared as written; a file that cannot be opened
// gives an empty string.
std::string printFileText()
{
    std::ifstream in(otprintPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PointPrintFile : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gDisplaySettings = new DisplaySettings();
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setQAxisEnabled(false);
        gPrintPointCounter = 0;
        std::filesystem::remove(otprintPath());
    }
    void TearDown() override
    {
        std::filesystem::remove(otprintPath());
        gPrintPointCounter = 0;
        gDisplaySettings = nullptr;
        UiTest::TearDown();
    }
    // Turns a refused record into "(none)", so refusals fit into the same table as texts.
    static std::string record(int32_t format, double x, double y, double z)
    {
        char out[1400];
        if (!formatPrintRecord(format, PosVec(x, y, z), out, sizeof out))
            return "(none)";
        return out;
    }
    // The setting is stored as text, so the format number is converted before the point is
    // written.
    static void enter(int32_t format, double x, double y, double z)
    {
        gSetupSettings->setSendOnEdge(QuickString(std::to_string(format).c_str()));
        writePointToPrintFile(ProbedPt(PosVec(x, y, z), UnitVec(), CountPtr<ProbeTip>()));
    }
};

TEST_F(PointPrintFile, eachFormatWritesItsRecord)
{
    // The vesk formats write thousandths, so 12.345 becomes +0012345. The tolvar formats write
    // steps of 0.0005 as 32-bit hex: 1.0 is 2000 steps or 7d0, -0.0005 is -1 or ffffffff, and
    // values beyond the range stop at 7fffffff and 80000000. Brannholt fields keep ten characters:
    // a tiny negative value loses its minus, too large a number is cut to its leading digits, and
    // a disabled Z is filled with unsigned zeros.
    struct Case {
        const char* name;
        int32_t format;
        bool z, q, inch;
        double x, y, zValue;
        const char* expected;
    } cases[] = {
        {"none", 0, true, false, false, 1, 2, 3, "(none)"},
        {"beyond the list", 12, true, false, false, 1, 2, 3, "(none)"},
        {"standard without Z", 1, false, false, false, 12.345, 0, 0, "X 12.3450\r\nY  0.0000\r\n"},
        {"standard with Z", 1, true, false, false, -1.5, 2, 3, "X -1.5000\r\nY  2.0000\r\nZ  3.0000\r\n"},
        {"brannholt 2", 2, true, false, false, 12.345, -0.004, 3.0, "N 0017+000012.35+000000.00+000003.00\r\n"},
        {"brannholt 2 in inch", 2, true, false, true, 12.345, -0.004, 3.0, "N 0017+000000.49+000000.00+000000.12\r\n"},
        {"brannholt 2 without Z", 2, false, false, false, -0.07, 0.57, 9, "N 0017-000000.07+000000.570000000.00\r\n"},
        {"brannholt 3", 3, true, false, false, 12.3456, -1.0, 0, "N 0017+00012.346-00001.000+00000.000\r\n"},
        {"brannholt 3 without Z", 3, false, false, false, 1, 2, 3, "N 0017+00001.000+00002.000000000.000\r\n"},
        {"brannholt keeps its width", 2, true, false, false, 123456789.0, -1e300, 0,
         "N 0017+123456.78-100000.00+000000.00\r\n"},
        {"vesk with Z and Q", 4, true, true, false, 12.345, 0, 0, "+0012345+0000000+0000000+0000000+0000013\r\n"},
        {"vesk C is vesk", 7, true, true, false, -0.5, 0.5, 0, "-0000500+0000500+0000000+0000000+0000013\r\n"},
        {"P-T has no Q field", 8, true, true, false, 12.345, 0, 0, "+0012345+0000000+0000000+0000013\r\n"},
        {"P-T without Z", 9, false, false, false, 1, 2, 3, "+0001000+0002000+0000013\r\n"},
        {"tolvar with Z", 10, true, false, false, 1.0, -0.0005, 0, "N9X7d0YffffffffZ0I\r\n"},
        {"tolvar without Z", 11, false, false, false, 0.0005, -1.0, 5, "N9X1Yfffff830\r\n"},
        {"tolvar saturates", 10, true, false, false, 1e12, -1e12, 1073741.8235, "N9X7fffffffY80000000Z7fffffffI\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemConfig.setZAxisEnabled(c.z);
        gSystemConfig.setQAxisEnabled(c.q);
        gDisplaySettings->setInch(c.inch);
        // Set anew for each row, since the brannholt records print it as 0017. The inch row
        // divides by 25.4: 12.345 becomes 0.49.
        gPrintPointCounter = 17;
        EXPECT_EQ(record(c.format, c.x, c.y, c.zValue), c.expected);
    }
    EXPECT_EQ(record(2, std::numeric_limits<double>::quiet_NaN(), 0, 0), "(none)");
    EXPECT_EQ(record(10, 0, std::numeric_limits<double>::infinity(), 0), "(none)");
}

TEST_F(PointPrintFile, recordsAreAppendedAndOnlyBrannholtCountsItsPoints)
{
    enter(0, 1, 2, 3);
    EXPECT_FALSE(std::filesystem::exists(otprintPath()));
    enter(1, 1, 2, 3);
    enter(10, 1, 2, 3);
    EXPECT_EQ(gPrintPointCounter, 0);
    // The record shows the counter before it is raised, and 9999 is followed by 0. Three records
    // from 9998 therefore print 9998, 9999 and 0000 and leave 1, with formats 2 and 3 sharing the
    // counter.
    gPrintPointCounter = 9998;
    enter(2, 0, 0, 0);
    enter(2, 0, 0, 0);
    enter(3, 0, 0, 0);
    EXPECT_EQ(gPrintPointCounter, 1);
    EXPECT_EQ(printFileText(), "X  1.0000\r\nY  2.0000\r\nZ  3.0000\r\n"
                               "N9X7d0Yfa0Z1770I\r\n"
                               "N 9998+000000.00+000000.00+000000.00\r\n"
                               "N 9999+000000.00+000000.00+000000.00\r\n"
                               "N 0000+00000.000+00000.000+00000.000\r\n");
}

TEST_F(PointPrintFile, aFileThatCannotBeOpenedDropsTheRecordWithALogLine)
{
    // A directory under the file's name makes opening fail for certain. It must still be there at
    // the end, so the writer may not replace it.
    std::filesystem::create_directory(otprintPath());
    for (int32_t format : {10, 1, 2}) {
        SCOPED_TRACE(format);
        LogCapture log;
        enter(format, 1, 2, 3);
        int failures = 0;
        // Counts exact matches, because one lost point must give one log line, neither none nor
        // several.
        for (const std::string& line : log.lines())
            failures += line == "Unable to open otprint.txt for a printed point" ? 1 : 0;
        EXPECT_EQ(failures, 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(otprintPath()));
    std::filesystem::remove(otprintPath());
}

// A FIFO on the drive would hang the measurement at its first printed point: it is refused.
TEST_F(PointPrintFile, aFifoInPlaceOfTheFileIsRefusedWithoutBlocking)
{
    // Opening a FIFO for writing normally waits until a reader appears. None exists here, so a
    // plain open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(otprintPath().c_str(), 0600), 0);
    LogCapture log;
    enter(10, 1, 2, 3);
    EXPECT_TRUE(log.contains("otprint.txt is not a regular file, refused"));
    EXPECT_TRUE(log.contains("Unable to open otprint.txt for a printed point"));
    std::filesystem::remove(otprintPath());
}

}  // namespace
