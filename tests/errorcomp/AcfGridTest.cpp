/*
 * Checks how a grid of stations is read from nlec.acf in the USB folder, put in raster order,
 * stored in the settings, and refused when its text is wrong or cut short. Files are loaded into
 * the global gAcfGrid, and a second AcfGrid filled by loadFromSram shows what the store holds, so
 * a refusal can be seen to spare both. The last test reads no file: it works on grids built by
 * makePerfect, shifted or turned by hand and then brought back.
 */
#include "errorcomp/AcfGrid.h"

#include "CorrectionFixture.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

namespace {

class AcfGridTest : public CorrectionTest {
protected:
    void SetUp() override
    {
        // The base goes first because it makes the fresh settings. gAcfGrid is global and outlives
        // a test, so a grid left by an earlier one is dropped here.
        CorrectionTest::SetUp();
        gAcfGrid = AcfGrid();
    }
    static std::string file(const std::string& size, const std::string& stations)
    {
        // Title, nominal spacing 10 by 20, size, an empty line, then one station a line. The
        // title's second word has 20 letters, so the cut to 15 shows.
        return "Plate ABCDEFGHIJKLMNOPQRST\r\n10 20\r\n" + size + "\r\n\r\n" + stations;
    }
    // 3 columns by 2 rows; the second row listed from the last column to the first.
    static std::string serpentine() { return "0 0\n10 0\n20 0.02\n20.1 20\n10.1 20\n0.1 20\n"; }
};

TEST_F(AcfGridTest, serpentineFileIsPutInRasterOrderAndStored)
{
    writeUsb("nlec.acf", file("3 2", serpentine()));
    ASSERT_TRUE(gAcfGrid.load());
    // The load reports the order it found in a message box, whose key the fixture records; exactly
    // one box is expected.
    EXPECT_EQ(links.keys, std::vector<std::string>{"serpentinedata"});
    EXPECT_EQ(gAcfGrid.getPosition(0, 1), PosVec(0.1, 20, 0)) << "the last line";
    EXPECT_EQ(gAcfGrid.getPosition(2, 1), PosVec(20.1, 20, 0)) << "the fourth station line";
    EXPECT_STREQ(gAcfGrid.getWord(1), "ABCDEFGHIJKLMNO") << "cut at 15";
    AcfGrid stored;
    ASSERT_TRUE(stored.loadFromSram());
    EXPECT_EQ(stored.getPosition(0, 1), PosVec(0.1, 20, 0));
    EXPECT_EQ(stored.getNominalY(1), 20.0);

    // With one row there is no second row to run backwards, so the file counts as raster order.
    writeUsb("nlec.acf", file("3 1", "0 0\n10 0\n20 0\n"));
    ASSERT_TRUE(gAcfGrid.load());
    EXPECT_EQ(links.keys.back(), "rasterdata") << "a single row";
}

TEST_F(AcfGridTest, refusedFilesLeaveTheGridAndTheStore)
{
    writeUsb("nlec.acf", file("3 2", serpentine()));
    ASSERT_TRUE(gAcfGrid.load());
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {{"30 columns", file("30 2", serpentine())},
                          {"ends before its last station", file("3 2", "0 0\n10 0\n20 0\n")},
                          {"a station that is not a number", file("3 2", "0 0\n10 0\nnan 0\n1 1\n2 2\n3 3\n")}};
    // The good grid is loaded once, before the loop: each refusal must leave it for the next case,
    // both in gAcfGrid and in the store.
    for (const Case& c : cases) {
        writeUsb("nlec.acf", c.text);
        EXPECT_FALSE(gAcfGrid.load()) << c.name;
        int32_t columns = 0, rows = 0;
        gAcfGrid.getSize(columns, rows);
        EXPECT_EQ(columns, 3) << c.name;
        AcfGrid stored;
        ASSERT_TRUE(stored.loadFromSram());
        EXPECT_EQ(stored.getPosition(0, 1), PosVec(0.1, 20, 0)) << c.name;
    }
    // 29 columns in one row are still taken.
    std::string wide;
    for (int i = 0; i < 29; ++i)
        wide += std::to_string(10 * i) + " 0\n";
    writeUsb("nlec.acf", file("29 1", wide));
    EXPECT_TRUE(gAcfGrid.load());
}

// A file of two grids (1 x 1, then 3 x 1) cut at every byte. The file holds no count of its grids
// and no mark of its end, so a cut at the line end between them is byte for byte a whole file of
// the first grid: it is taken, and the log names the grid in force and how many the file held.
// Every other cut is refused as cut, the grid in use and the stored one unchanged.
TEST_F(AcfGridTest, aFileOfTwoGridsCutAtEveryByteIsTakenOnlyWhereAGridEnds)
{
    // Bytes 1 to 15 are the first grid: title "T", spacing, size "1 1" and its station (0, 2). The
    // second grid is titled "0" and has three stations. The lines end in CR LF, LF or CR alone,
    // and all three must be read as line ends.
    const std::string twoGrids = "T\r\n0 0\n1 1\r0 2\n0\n2 0\n3 1\r\n0 2\n0 0\n2 0\n";
    ASSERT_EQ(twoGrids.size(), 38u);
    struct Taken {
        std::size_t cut;
        int32_t columns;
        double lastX;  // x of the grid's last station
        const char* said;
    };
    const Taken taken[] = {{15, 1, 0, "Loaded nlec.acf: one grid of 1 x 1 stations"},
                           {38, 3, 2, "Loaded nlec.acf: 2 grids, the last in force, 3 x 1 stations"}};
    for (std::size_t cut = 1; cut <= twoGrids.size(); ++cut) {
        SCOPED_TRACE(cut);
        // Loaded anew for every cut: cut 15 is taken and replaces both grids, so the refusal at
        // cut 16 would otherwise find 1 x 1 instead of 3 x 2.
        writeUsb("nlec.acf", file("3 2", serpentine()));
        ASSERT_TRUE(gAcfGrid.load());
        writeUsb("nlec.acf", twoGrids.substr(0, cut));
        LogCapture log;
        bool isCut = false;
        const bool ok = gAcfGrid.load(isCut);
        int32_t columns = 0, rows = 0;
        gAcfGrid.getSize(columns, rows);
        AcfGrid stored;
        ASSERT_TRUE(stored.loadFromSram());
        const Taken* t = nullptr;
        for (const Taken& each : taken)
            if (each.cut == cut)
                t = &each;
        if (t != nullptr) {
            EXPECT_TRUE(ok);
            EXPECT_FALSE(isCut);
            EXPECT_EQ(columns, t->columns);
            EXPECT_EQ(rows, 1);
            // The last station's Y is 2 in the 1 x 1 grid and 0 in the 3 x 1 grid.
            EXPECT_EQ(stored.getPosition(t->columns - 1, 0), PosVec(t->lastX, t->columns == 1 ? 2 : 0, 0));
            EXPECT_TRUE(log.contains(t->said)) << testing::PrintToString(log.lines());
        } else {
            // Even cut 14, which lacks just the line end after "0 2", is refused: the number might
            // have gone on.
            EXPECT_FALSE(ok);
            EXPECT_TRUE(isCut);
            EXPECT_EQ(columns, 3);
            EXPECT_EQ(rows, 2);
            EXPECT_EQ(stored.getPosition(0, 1), PosVec(0.1, 20, 0));
            EXPECT_TRUE(log.contains("Refused nlec.acf")) << testing::PrintToString(log.lines());
        }
    }
}

TEST_F(AcfGridTest, perfectGridTranslationAndRotation)
{
    AcfGrid g;
    g.makePerfect(3, 2, 10, 20);
    EXPECT_EQ(g.getPosition(2, 1), PosVec(20, 20, 0));
    g.setPosition(2, 0, PosVec(20, 0.02, 0));
    // The angle is Y over nominal X at column 2 of the first row: 0.02 / 20 = 0.001. Column 0
    // gives no angle, as its nominal X would be the divisor.
    ASSERT_TRUE(g.removeRotation(2));
    EXPECT_NEAR(g.getPosition(2, 0).y(), 0.0, 1e-15);
    EXPECT_NEAR(g.getPosition(0, 1).x(), 0.02, 1e-15) << "t = 0.001 times nominal Y 20";
    EXPECT_FALSE(g.removeRotation(0)) << "nominal X 0";

    AcfGrid moved;
    moved.makePerfect(3, 2, 10, 20);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            moved.setPosition(c, r, moved.getPosition(c, r) + Vec3(5, -1, 0));
    // The first station stands at (5, -1), so taking that off every station brings (25, 19) back
    // to (20, 20).
    moved.translateToFirstStation();
    EXPECT_EQ(moved.getPosition(2, 1), PosVec(20, 20, 0));

    AcfGrid d;
    d.makePerfect(3, 2, 10, 20);
    AcfGrid a = d;
    a.setPosition(1, 1, PosVec(10.3, 20.1, 4));
    d.setDeviation(a, moved);
    // The nominal 10 plus the difference 10.3 - 10 between the two grids; the bare difference
    // would be 0.3.
    EXPECT_NEAR(d.getPosition(1, 1).x(), 10.3, 1e-12);
    EXPECT_EQ(d.getPosition(1, 1).z(), 4.0);
}

}  // namespace
