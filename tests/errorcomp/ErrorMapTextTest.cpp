/*
 * Drives the text import and export of gErrorMap3d, which holds three squareness values and a
 * table of six columns for each of X, Y and Z. Tests compose a map file, or let the map export
 * one, pass it through the fixture's USB helpers and compare the map before and after. The file
 * holds micrometres and micrometres per metre, the map millimetres and radians. An import either
 * replaces the map or leaves it as it was, so the refusal tests plant marker values first. The
 * last two tests go through the command bus, where links supplies the answers and records the
 * boxes shown.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "CorrectionFixture.h"
#include "errorcomp/ErrorMap3d.h"
#include "module/CommandBus.h"
#include "support/TestSupport.h"

namespace {

// The map under test is a global, so a fresh one is put in before and after each test; a range or
// row changed here would otherwise reach later tests.
class ErrorMapTextTest : public CorrectionTest {
protected:
    void SetUp() override
    {
        CorrectionTest::SetUp();
        gErrorMap3d = ErrorMap3d();
    }
    void TearDown() override
    {
        gErrorMap3d = ErrorMap3d();
        CorrectionTest::TearDown();
    }
    // A file of three blocks; the X block has the given range and rows, Y and Z one step each.
    static std::string file(const std::string& xRange, const std::string& xRows, bool title = false)
    {
        // A title ahead of the squareness header must not disturb the import. ZX is written as
        // +.5, without a leading zero, and has to come out as 0.5e-6.
        std::string text = title ? "Machine 12\r\n" : "";
        text += "*** Squareness ***\r\nXY = -12.5 \xB5m/M\r\nYZ = +0 \xB5m/M\r\nZX = +.5 \xB5m/M\r\nPos (mm) ...\r\n";
        text += "X\r\n" + xRange + xRows;
        // A range of 0 to 10 by 10 asks for the two rows that follow it. The 3 in the third column
        // of the second Z row is what the import test looks for as 0.003 mm.
        text += "Y\r\n+0\r\n+10\r\n+10\r\nY+0\t+1\t+0\t+0\t+0\t+0\t+0\r\nY+10\t+2\t+0\t+0\t+0\t+0\t+0\r\n";
        text += "Z\r\n+0\r\n+10\r\n+10\r\nZ+0\t+0\t+0\t+0\t+0\t+0\t+0\r\nZ+10\t+0\t+0\t+3\t+0\t+0\t+0\r\n";
        return text;
    }
    // Fits a range of 0 to 5 by 5. After the position come three lengths and three angles, so -1.5
    // becomes -0.0015 mm and +0.25 becomes 2.5e-7 rad.
    static std::string twoRows() { return "X+0\t-1.5\t+2\t+0\t+0.25\t-3\t+0\r\nX+5\t+1\t+0\t+0\t+0\t+0\t-.5\r\n"; }
};

// takeNumber uses up what it reads, so a second call on the same buffer gives the next number: the
// line with X+0 and -1.5 yields 0, then -1.5. With no digits left the result is 0, which a caller
// cannot tell from a written 0.
TEST_F(ErrorMapTextTest, numbersAreTakenFromTheirFirstDigit)
{
    struct Case {
        const char* line;
        double first;
        double second;
    };
    const Case cases[] = {
        {"XY = -12.5 \xB5m/M", -12.5, 0.0}, {"X+0\t-1.5", 0.0, -1.5}, {".5 -.5", 0.5, -0.5}, {"no digits", 0.0, 0.0}};
    for (const Case& c : cases) {
        char line[64];
        // Copied because takeNumber needs a buffer it may change, which a string literal is not.
        std::strcpy(line, c.line);
        EXPECT_EQ(ErrorMap3d::takeNumber(line), c.first) << c.line;
        EXPECT_EQ(ErrorMap3d::takeNumber(line), c.second) << c.line;
    }
}

TEST_F(ErrorMapTextTest, importStoresMillimetresAndRadians)
{
    for (bool title : {false, true}) {
        writeUsb("kvlemap.txt", file("+0\r\n+5\r\n+5\r\n", twoRows(), title));
        LogCapture log;
        ASSERT_TRUE(gErrorMap3d.importText()) << title;
        // The logged number of steps counts rows, not intervals: 5 / 5 + 1 = 2.
        EXPECT_TRUE(log.contains("Step Size = 5, Origin = 0, Number of Steps = 2"));
        const ErrorMap3d::Table& x = gErrorMap3d.table(0);
        const double row0[6] = {-0.0015, 0.002, 0.0, 2.5e-7, -3e-6, 0.0};
        for (int32_t c = 0; c < 6; ++c)
            EXPECT_DOUBLE_EQ(x.data[0][c], row0[c]) << c;
        EXPECT_DOUBLE_EQ(x.data[1][5], -0.5e-6) << "a fraction without its leading zero";
        EXPECT_DOUBLE_EQ(gErrorMap3d.getSquareness(0), -1.25e-5);
        EXPECT_DOUBLE_EQ(gErrorMap3d.getSquareness(2), 0.5e-6);
        EXPECT_DOUBLE_EQ(gErrorMap3d.table(2).data[1][2], 0.003);
    }
}

TEST_F(ErrorMapTextTest, aRefusedFileChangesNothing)
{
    // Markers in a squareness and in the X table. The squareness lines are read long before the X
    // rows fail, so neither may be stored until the whole file has passed.
    gErrorMap3d.setSquareness(0, 7e-6);
    gErrorMap3d.table(0).data[0][0] = 0.125;
    std::string hundredOne;
    // 101 rows, the most a table takes. Their labels all say X+0, yet the import at the end of
    // this test accepts them, so a row's place comes from its order and not from its label.
    for (int k = 0; k <= 100; ++k)
        hundredOne += "X+0\t+0\t+0\t+0\t+0\t+0\t+0\r\n";
    std::string full = file("+0\r\n+5\r\n+5\r\n", twoRows());
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // 1000 / 30 is no whole number of steps, and 1010 / 10 + 1 asks for 102 rows. Dropping 30
    // bytes takes the 24 of the last Z row and 6 of the row before, so the file ends inside a row.
    // 1e999 is beyond a double. The short row gives two numbers where six are needed, and the next
    // line must not be used to fill it.
    const Case cases[] = {
        {"an ambiguous X range", file("+0\r\n+1000\r\n+30\r\n", hundredOne), "X data ambiguous"},
        {"an increment of 0", file("+0\r\n+10\r\n+0\r\n", ""), "X data out of range"},
        {"more than 101 rows", file("+0\r\n+1010\r\n+10\r\n", hundredOne), "X data has more than 101 rows"},
        {"a file that ends in the Z block", full.substr(0, full.size() - 30), "ends early"},
        {"a number that overflows", file("+0\r\n+5\r\n+5\r\n", "X+0\t1e999\t+0\t+0\t+0\t+0\t+0\r\n"), "out of range"},
        {"a row short of its numbers", file("+0\r\n+5\r\n+5\r\n", "X+0\t+1\t+2\r\nX+5\t+0\t+0\t+0\t+0\t+0\t+0\r\n"),
         "a row short of its numbers"},
    };
    for (const Case& c : cases) {
        writeUsb("kvlemap.txt", c.text);
        LogCapture log;
        EXPECT_FALSE(gErrorMap3d.importText()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        EXPECT_EQ(gErrorMap3d.getSquareness(0), 7e-6) << c.name;
        EXPECT_EQ(gErrorMap3d.table(0).data[0][0], 0.125) << c.name;
        // The X range of a fresh map ends at 1000, so an end of 5, 10 or 1010 would betray a range
        // taken from the refused file.
        EXPECT_EQ(gErrorMap3d.table(0).end, 1000.0) << c.name;
    }
    // The largest table that fits: 1000 / 10 + 1 = 101 rows.
    writeUsb("kvlemap.txt", file("+0\r\n+1000\r\n+10\r\n", hundredOne));
    LogCapture log;
    EXPECT_TRUE(gErrorMap3d.importText());
    EXPECT_TRUE(log.contains("Step Size = 10, Origin = 0, Number of Steps = 101"));
}

TEST_F(ErrorMapTextTest, exportHasItsGoldenBytesAndReadsBack)
{
    ErrorMap3d& map = gErrorMap3d;
    map.setSquareness(0, -1.25e-5);
    for (int32_t a = 0; a < 3; ++a) {
        map.table(a).start = 0.0;
        map.table(a).end = 10.0;
        map.table(a).increment = 10.0;
    }
    map.table(0).data[1][0] = -0.0015;
    map.table(1).data[0][4] = 2.5e-7;
    // Written with six significant digits as +1.23457, hence the tolerance of 1e-11 after reading
    // back. The -0.0015 above is written as -1.5 and has to return exactly.
    map.table(2).data[1][5] = 1.23456789e-6;
    ASSERT_TRUE(map.exportText());
    const std::string golden =
        "*** Squareness ***\r\nXY = -12.5 \xB5m/M\r\nYZ = +0 \xB5m/M\r\nZX = +0 \xB5m/M\r\n"
        "Pos (mm) TX (\xB5m)   TY (\xB5m)   TZ (\xB5m)   RX (\xB5m/M) RY (\xB5m/M) RZ (\xB5m/M)\r\n"
        "X\r\n+0\r\n+10\r\n+10\r\nX+0\t+0\t+0\t+0\t+0\t+0\t+0\r\nX+10\t-1.5\t+0\t+0\t+0\t+0\t+0\r\n"
        "Y\r\n+0\r\n+10\r\n+10\r\nY+0\t+0\t+0\t+0\t+0\t+0.25\t+0\r\nY+10\t+0\t+0\t+0\t+0\t+0\t+0\r\n"
        "Z\r\n+0\r\n+10\r\n+10\r\nZ+0\t+0\t+0\t+0\t+0\t+0\t+0\r\nZ+10\t+0\t+0\t+0\t+0\t+0\t+1.23457\r\n";
    EXPECT_EQ(readUsb("kvlemap.txt"), golden);
    keepInTestOutput("kvlemap.txt");

    const ErrorMap3d before = map;
    // Cleared, so that the values compared below can have come from the file alone.
    map = ErrorMap3d();
    ASSERT_TRUE(map.importText());
    EXPECT_NEAR(map.table(2).data[1][5], before.table(2).data[1][5], 1e-11) << "six digits";
    EXPECT_EQ(map.table(0).data[1][0], -0.0015);
    EXPECT_EQ(map.table(1).end, 10.0);

    // An existing file is replaced only on Yes.
    links.answers = {1};
    EXPECT_FALSE(map.exportText());
    EXPECT_EQ(links.keys.back(), "OverwritePrmecQuery");
    map.table(1).increment = 0.0;
    EXPECT_FALSE(map.exportText()) << "a Y increment of 0";
    EXPECT_EQ(readUsb("kvlemap.txt"), golden);
}

// In six digits 1000 / 30 would be 33.3333, and 30 such steps end at 999.999 instead of 1000. The
// range therefore needs enough digits to return as the same double, and the checks below compare
// it without a tolerance.
TEST_F(ErrorMapTextTest, anExportedRangeReadsBackAsItWas)
{
    struct Case {
        const char* name;
        double start, end, increment;
        int32_t steps;
    };
    // Ranges that six digits would spoil: a step that no longer divides the range, or a start and end
    // moved by their rounding.
    const Case cases[] = {
        {"1000 mm in 30 steps", 0.0, 1000.0, 1000.0 / 30.0, 30},
        {"steps of 0.1 from an odd start", 12.3456789, 22.3456789, 0.1, 100},
        {"a seventh of the range", -250.0, 250.0, 500.0 / 7.0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gErrorMap3d = ErrorMap3d();
        ErrorMap3d::Table& x = gErrorMap3d.table(0);
        x.start = c.start;
        x.end = c.end;
        x.increment = c.increment;
        // The steps are intervals, so there is one row more than steps and this index is the last
        // row, 100 at the most.
        x.data[c.steps][0] = -0.0015;
        // Without an existing file the export has nothing to ask about overwriting.
        std::remove(usbPath("kvlemap.txt").c_str());
        ASSERT_TRUE(gErrorMap3d.exportText());
        gErrorMap3d = ErrorMap3d();
        LogCapture log;
        if (!gErrorMap3d.importText()) {
            ADD_FAILURE() << "the export did not import again:\n" << readUsb("kvlemap.txt").substr(0, 200);
            // The checks below would compare a map that was never loaded; the next range still
            // gets its turn.
            continue;
        }
        const ErrorMap3d::Table& back = gErrorMap3d.table(0);
        EXPECT_EQ(back.start, c.start);
        EXPECT_EQ(back.end, c.end);
        EXPECT_EQ(back.increment, c.increment);
        EXPECT_EQ(back.data[c.steps][0], -0.0015) << "the last row";
        EXPECT_TRUE(log.contains("Number of Steps = " + std::to_string(c.steps + 1)));
    }
}

// The command returns 0 for a refused file too, so the failure shows in the second box. The event
// log has to finish with "ended" here as well, or the loading notice would stay up.
TEST_F(ErrorMapTextTest, importCommandReportsARefusedFile)
{
    registerErrorMapCommands();
    const bool wasRunning = G_moduleState.load();
    G_moduleState = true;
    gErrorMap3d.table(0).data[3][3] = 0.5;
    writeUsb("kvlemap.txt", file("+0\r\n+1000\r\n+30\r\n", ""));
    links.answers = {2};
    ParamList input, output;
    EXPECT_EQ(CMD_Execute("Import 3D Error Comp", input, output), 0);
    // Put back before the first ASSERT, which leaves the test at once when it fails.
    G_moduleState = wasRunning;
    ASSERT_EQ(links.keys.size(), 2u);
    EXPECT_EQ(links.keys[0], "LoadPrmecQuery");
    EXPECT_EQ(links.texts[1],
              "Unable to load the 3D Error compensation file from the USB thumb drive.  Please try again.");
    EXPECT_EQ(events.log, (std::vector<std::string>{"LoadingPrmec", "ended"}));
    EXPECT_EQ(gErrorMap3d.table(0).data[3][3], 0.5);
}

// The unit's own export of a four-row Z table, cut at each byte of its last row (the CR of its line
// end among them) and loaded through the import command: each is refused with the box that says
// the file is cut, and the map in use stays; the whole file loads.
TEST_F(ErrorMapTextTest, aCutFileIsRefusedAtEveryByteOfItsLastRow)
{
    registerErrorMapCommands();
    const bool wasRunning = G_moduleState.load();
    G_moduleState = true;
    ErrorMap3d::Table& z = gErrorMap3d.table(2);
    z.start = 0.0;
    z.end = 300.0;
    z.increment = 100.0;
    const double lastRow[6] = {0.00475, 0.00575, 0.00675, 7.75e-6, 8.75e-6, 9.75e-6};
    for (int32_t c = 0; c < 6; ++c)
        z.data[3][c] = lastRow[c];
    gErrorMap3d.setSquareness(1, 2e-6);
    ParamList input, output;
    std::remove(usbPath("kvlemap.txt").c_str());
    ASSERT_EQ(CMD_Execute("Export 3D Error Comp", input, output), 0);
    const ErrorMap3d exported = gErrorMap3d;
    const std::string whole = readUsb("kvlemap.txt");
    const std::string row = "Z+300\t+4.75\t+5.75\t+6.75\t+7.75\t+8.75\t+9.75\r\n";
    ASSERT_EQ(whole.substr(whole.size() - row.size()), row);

    // The map in use differs from the file's, so that a taken row would show.
    gErrorMap3d = ErrorMap3d();
    gErrorMap3d.table(2).data[3][0] = 0.5;
    const double inUseEnd = gErrorMap3d.table(2).end;
    int32_t refused = 0;
    // The row is 43 bytes long; the first cut drops all of it and the last one just its LF. Three
    // bytes short, the row ends in +9.7, a readable number but not the +9.75 that was exported, so
    // the missing line end has to give the cut away.
    for (std::size_t cut = whole.size() - row.size(); cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        writeUsb("kvlemap.txt", whole.substr(0, cut));
        links.keys.clear();
        links.answers = {MessageBoxWindow::kAnswerYes};
        EXPECT_EQ(CMD_Execute("Import 3D Error Comp", input, output), 0);
        EXPECT_EQ(links.keys, (std::vector<std::string>{"LoadPrmecQuery", "PrmecFileCut"}));
        EXPECT_EQ(gErrorMap3d.table(2).data[3][0], 0.5);
        EXPECT_EQ(gErrorMap3d.table(2).end, inUseEnd);
        EXPECT_EQ(gErrorMap3d.getSquareness(1), 0.0);
        refused += gErrorMap3d.table(2).data[3][0] == 0.5 ? 1 : 0;
    }
    // One refusal for each of the 43 bytes, which also shows that the loop ran over the whole row.
    EXPECT_EQ(refused, int32_t(row.size()));
    writeUsb("kvlemap.txt", whole);
    links.keys.clear();
    links.answers = {MessageBoxWindow::kAnswerYes};
    EXPECT_EQ(CMD_Execute("Import 3D Error Comp", input, output), 0);
    G_moduleState = wasRunning;
    EXPECT_EQ(links.keys, (std::vector<std::string>{"LoadPrmecQuery", "LoadPrmecSuccess"}));
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_NEAR(gErrorMap3d.table(2).data[3][c], exported.table(2).data[3][c], 1e-12) << c;
    EXPECT_EQ(gErrorMap3d.getSquareness(1), 2e-6);
}

}  // namespace
