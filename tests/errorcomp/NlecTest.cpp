/*
 * Exercises T_nlec, a grid of X and Y corrections, in three roles: correcting positions, being
 * written and read as a text file, and being kept as a block of bytes in the settings memory. The
 * globals gNlec and gNlec3d are emptied around each test. A file leaves through beginFileSend and
 * writeFile and comes back through readFile, one line at a time, and the tests change lines by
 * their index in the generated text. nlecFileForMagnification is the call that loads nlec.txt into
 * gNlec, and nlecFileForZoom is the one that writes the files.
 */
#include "errorcomp/Nlec.h"

#include <cstring>
#include <sstream>

#include "CorrectionFixture.h"
#include "errorcomp/StoredBlock.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

namespace {

class NlecTest : public CorrectionTest {
protected:
    void SetUp() override
    {
        CorrectionTest::SetUp();
        gNlec = T_nlec();
        gNlec3d = T_nlec();
    }
    void TearDown() override
    {
        gNlec = T_nlec();
        gNlec3d = T_nlec();
        CorrectionTest::TearDown();
    }
    // A loaded, enabled grid from the origin with block sizes 10.
    static void grid(T_nlec& t, uint32_t rows, uint32_t columns)
    {
        t.reset();
        t.setLoaded();
        t.setEnabled(true);
        t.setGridSize(rows, columns);
        // Station (r, c) thus lies at X = 10 * c and Y = 10 * r from the origin.
        t.setBlockSize(10, 10);
    }
    // The data file of the table as the line generator writes it.
    static std::vector<std::string> lines(T_nlec& t)
    {
        std::vector<std::string> out;
        if (t.beginFileSend() == 0)
            return out;
        char line[1024];
        // writeFile returns 1 while more lines follow. On 0 it has failed and the buffer is not
        // kept; another result marks the last line, which is still added before the loop ends.
        for (int32_t result = 1; result == 1;) {
            const char* error = nullptr;
            result = t.writeFile(line, sizeof line, error);
            if (result == 0)
                break;
            out.emplace_back(line);
        }
        return out;
    }
    // Feeds lines; the result of the last one.
    static int32_t read(T_nlec& t, const std::vector<std::string>& text, String& status)
    {
        // readFile returns 1 while the file may go on, 2 when the last station is complete and 0
        // for a refused line. Feeding stops at a refusal, so status keeps the text for that line.
        t.reset();
        int32_t result = 0;
        for (const std::string& line : text)
            if ((result = t.readFile(line.c_str(), status)) == 0)
                break;
        return result;
    }
    static std::string narrow(const String& text)
    {
        std::string out;
        // Cuts each character to one char, which is enough for the ASCII status texts compared
        // here.
        for (uint32_t i = 0; i < text.length(); ++i)
            out += char(text[i]);
        return out;
    }
};

TEST_F(NlecTest, bilinearCorrectionClampedToTheGrid)
{
    T_nlec t;
    grid(t, 2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            t.setStation(r, c, 0.01, 0);
    // With the same 0.01 at all four stations the result cannot depend on the weights. The
    // position (-40, 300) lies far outside and gets the values of the edge; Z passes through
    // unchanged.
    for (const PosVec& p : {PosVec(5, 5, 1), PosVec(-40, 300, 2)}) {
        const PosVec q = t.correct(p);
        EXPECT_NEAR(q.x(), p.x() - 0.01, 1e-9);
        EXPECT_EQ(q.z(), p.z());
    }
    T_nlec g;
    grid(g, 2, 3);
    g.setStation(1, 2, 0.3, -0.2);
    g.setStation(0, 2, 0.1, 0.0);
    PosVec q = g.correct(PosVec(20, 10, 0));
    EXPECT_NEAR(q.x(), 20 - 0.3, 1e-6) << "on station (1, 2)";
    EXPECT_NEAR(q.y(), 10 + 0.2, 1e-6);
    // X 35 is held at the last column, X 20, and Y 5 lies midway between the two rows, so the
    // correction is (0.1 + 0.3) / 2 = 0.2.
    q = g.correct(PosVec(35, 5, 0));
    EXPECT_NEAR(q.x(), 35 - 0.2, 1e-6) << "past the last column: its values";
    // correctVec works the other way round: it adds the 0.3 that correct takes off.
    EXPECT_NEAR(g.correctVec(PosVec(20, 10, 0)).x(), 20.3, 1e-6);

    gDatum = new Datum;
    // X alone gets a reference offset. One axis without it is enough to switch the correction off,
    // and correct then returns the position as it came.
    gDatum->setReferenceOffset(0, 0.0);
    EXPECT_EQ(g.correct(PosVec(20, 10, 0)), PosVec(20, 10, 0)) << "Y not referenced";
    EXPECT_FALSE(g.canCorrect());
}

TEST_F(NlecTest, aSingleRowOrColumnLeavesTheRawPosition)
{
    // Gives grids of 1 by 3 and 3 by 1. Bilinear interpolation needs two rows and two columns to
    // form a cell, so the 0.5 at station (0, 0) must have no effect.
    for (uint32_t rows : {1u, 3u}) {
        T_nlec t;
        grid(t, rows, 4 - rows);
        t.setStation(0, 0, 0.5, 0.5);
        EXPECT_EQ(t.correct(PosVec(1, 1, 0)), PosVec(1, 1, 0)) << rows;
    }
}

TEST_F(NlecTest, settersKeepTheirLimits)
{
    T_nlec t;
    t.setBlockSize(5, 5);
    // The limit is a tenth of the block, 0.5 here. 0.6 is not stored and X stays 0, while the 0.4
    // for Y is kept, so the two axes are judged separately.
    t.setStation(0, 0, 0.6, 0.4);
    double dx = 1, dy = 1;
    t.getStation(0, 0, dx, dy);
    EXPECT_EQ(dx, 0.0);
    EXPECT_NEAR(dy, 0.4, 1e-7);
    // The setter turns down 30 rows and the row count reads 0, although the file reader further
    // down accepts a grid of 30 by 30.
    t.setGridSize(30, 10);
    uint32_t rows = 9, columns = 9;
    t.getGridSize(rows, columns);
    EXPECT_EQ(rows, 0u);
    const std::string longText(300, 'c');
    t.setComment(longText.c_str());
    EXPECT_EQ(std::strlen(t.getComment()), 255u) << "cut to its field";
}

TEST_F(NlecTest, dataFileOfATwoByThreeGridReadsBack)
{
    T_nlec t;
    grid(t, 2, 3);
    t.setOrigin(PosVec(12.5, 3, 0));
    t.setSerialNumber("SN-4");
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            t.setStation(r, c, 0.0123 * (c + 1), -0.0071 * (r + 1));
    const std::vector<std::string> text = lines(t);
    // 35 lines come before the first station, and each of the 6 stations takes two, a heading and
    // its values: 35 + 12 = 47.
    ASSERT_EQ(text.size(), 47u);
    EXPECT_EQ(text[0], "NLEC Data File");
    EXPECT_EQ(text[2], "// Created On 12-15-2026 13:30:00 ");
    EXPECT_EQ(text[3], "// Serial Number = SN-4");
    EXPECT_EQ(text[6], "// X Encoder Resolution = 0.0005");
    // The file gives the columns before the rows, the reverse of setGridSize, and it numbers its
    // stations from 1.
    EXPECT_EQ(text[30], "3 2");
    EXPECT_EQ(text[35], "Station (1, 1)");
    // The last line is station (2, 3) in the file's count: 0.0123 * 3 = 0.0369 and -0.0071 * 2 =
    // -0.0142.
    EXPECT_EQ(text[46], "\t0.0369\t-0.0142");
    writeUsb("nlec.txt", [&] {
        std::string all;
        for (const std::string& line : text)
            all += line + "\n";
        return all;
    }());
    keepInTestOutput("nlec.txt");

    ASSERT_TRUE(nlecFileForMagnification());
    EXPECT_TRUE(gNlec.isLoaded());
    EXPECT_TRUE(gNlec.isEnabled());
    EXPECT_STREQ(gNlec.getSerialNumber(), "SN-4");
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            double dx = 0, dy = 0;
            gNlec.getStation(r, c, dx, dy);
            // Corrections are written with four decimals, so a value may return off by up to half
            // of 0.0001.
            EXPECT_NEAR(dx, 0.0123 * (c + 1), 5e-5);
            EXPECT_NEAR(dy, -0.0071 * (r + 1), 5e-5);
        }
    T_nlec stored;
    // Loading a file has to reach the settings image as well; otherwise the next load from there
    // would bring the former table back.
    ASSERT_TRUE(stored.loadFromSram());
    EXPECT_EQ(stored.getOrigin(), PosVec(12.5, 3, 0));
}

TEST_F(NlecTest, readerRefusesEachBadLineWithItsText)
{
    T_nlec t;
    grid(t, 2, 2);
    t.setBlockSize(5, 5);
    const std::vector<std::string> good = lines(t);
    struct Case {
        const char* name;
        std::size_t line;
        const char* text;
        const char* status;
    };
    // Index 30 holds the columns and rows, 32 the width and height of a block, 34 the origin and
    // 36 the values of the first station. A count of 31 is the first one past the limit. The nan
    // case shows that a word which number parsers may accept is still refused as a correction.
    const Case cases[] = {
        {"31 columns", 30, "31 2", "NLEC ERROR - too many columns = 31"},
        {"31 rows", 30, "2 31", "NLEC ERROR - too many rows = 31"},
        {"row width 0.4", 32, "0.4 10", "NLEC ERROR - invalid row width =   0.400000"},
        {"column height 251", 32, "10 251", "NLEC ERROR - invalid column height = 251.000000"},
        {"one offset", 34, "12.5", "NLEC ERROR - invalid or missing X/Y offset"},
        {"a station that is not a number", 36, "nan 0.1", "NLEC ERROR - invalid or missing X/Y correction data"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> text = good;
        text[c.line] = c.text;
        String status;
        EXPECT_EQ(read(t, text, status), 0) << c.name;
        EXPECT_EQ(narrow(status), c.status) << c.name;
    }
    std::vector<std::string> text = good;
    text[34] = "12.5 3";
    // A comment after the last station is accepted with result 1, whereas a further station finds
    // the reader past the end of its data.
    text.push_back("// a comment");
    String status;
    EXPECT_EQ(read(t, text, status), 1);
    EXPECT_EQ(t.getOrigin(), PosVec(12.5, 3, 0));
    text.push_back("Station (9, 9)");
    EXPECT_EQ(read(t, text, status), 0);
    EXPECT_EQ(narrow(status), "NLEC ERROR - Illegal FileReadState");
    text[30] = "30 30";
    // Cuts the file after the origin line. The size has been accepted and stations are still due,
    // hence 1 and not 2.
    text.resize(35);
    EXPECT_EQ(read(t, text, status), 1) << "30 by 30 is allowed";
}

TEST_F(NlecTest, inchFilesAreMillimetresInMemory)
{
    T_nlec t;
    grid(t, 2, 2);
    std::vector<std::string> text = lines(t);
    // The unit line stands ahead of the lengths it governs: 0.5 inch becomes 12.7 mm and 0.001
    // inch becomes 0.0254 mm.
    text[27] = "INCH";
    text[32] = "0.5 0.5";
    text[36] = "\t0.001\t0.002";
    String status;
    ASSERT_EQ(read(t, text, status), 2);
    double x = 0, y = 0;
    t.getBlockSize(x, y);
    EXPECT_NEAR(x, 12.7, 1e-12);
    t.getStation(0, 0, x, y);
    EXPECT_NEAR(x, 0.0254, 1e-7);
    EXPECT_EQ(t.getUnits(), 1);
}

TEST_F(NlecTest, refusedFilesKeepTheTableAndTheAxisSettings)
{
    T_nlec t;
    grid(t, 2, 2);
    std::vector<std::string> text = lines(t);
    // The reader takes axis settings from lines that start like comments. This one comes long
    // before the line that fails, so it has to be held back until the whole file is accepted.
    text[6] = "// X Encoder Resolution = 0.5";
    gNlec = t;
    gNlec.setOrigin(PosVec(1, 2, 3));
    const double resolution = gSetupSettings->getEncoderResolution(0);
    struct Case {
        const char* name;
        std::vector<std::string> text;
    };
    // Without its last two lines the file ends while one station, heading and values, is still
    // due.
    std::vector<std::string> early(text.begin(), text.end() - 2);
    std::vector<std::string> bad = text;
    bad[32] = "0.1 0.1";
    for (const Case& c : {Case{"ends before its last station", early}, Case{"a refused line", bad}}) {
        std::string all;
        for (const std::string& line : c.text)
            all += line + "\r\n";
        writeUsb("nlec.txt", all);
        EXPECT_FALSE(nlecFileForMagnification()) << c.name;
        EXPECT_EQ(gNlec.getOrigin(), PosVec(1, 2, 3)) << c.name;
        EXPECT_EQ(gSetupSettings->getEncoderResolution(0), resolution) << c.name;
    }
    std::string all;
    for (const std::string& line : text)
        all += line + "\r\n";
    writeUsb("nlec.txt", all);
    EXPECT_TRUE(nlecFileForMagnification());
    EXPECT_EQ(gSetupSettings->getEncoderResolution(0), 0.5);
}

TEST_F(NlecTest, transferFlagHoldsForOneFileOnly)
{
    T_nlec t;
    grid(t, 2, 2);
    std::vector<std::string> text = lines(t);
    text[9] = "// X Reference Offset = 1234";
    std::vector<std::string> varda = text;
    // With this line the reference offset is negated, 1234 to -1234. This file is read first, so
    // that a flag outliving it would show in the second one, which lacks the line.
    varda.insert(varda.begin() + 2, "// From Varda = 1");
    String status;
    ASSERT_EQ(read(t, varda, status), 2);
    EXPECT_EQ(gSetupSettings->getMZCounts(0), -1234);
    ASSERT_EQ(read(t, text, status), 2);
    EXPECT_EQ(gSetupSettings->getMZCounts(0), 1234) << "the next file is not negated";
}

TEST_F(NlecTest, saveWritesTheFilesOfTheSetting)
{
    grid(gNlec, 2, 2);
    // Both tables have rows, so nleclow.txt is absent at first because of the setting and not for
    // want of data.
    grid(gNlec3d, 2, 2);
    EXPECT_TRUE(nlecFileForZoom());
    EXPECT_FALSE(readUsb("nlec.txt").empty());
    EXPECT_TRUE(readUsb("nleclow.txt").empty());
    gSetupSettings->setInterpolatedNlec(true);
    EXPECT_TRUE(nlecFileForZoom());
    EXPECT_FALSE(readUsb("nleclow.txt").empty());
    EXPECT_FALSE(readUsb("nlechigh.txt").empty());
    gNlec3d = T_nlec();
    EXPECT_FALSE(nlecFileForZoom()) << "a second table without rows";
}

TEST_F(NlecTest, storedBlockIsCheckedBeforeItIsTaken)
{
    grid(gNlec, 3, 4);
    gNlec.setStation(2, 3, 0.25, -0.5);
    gNlec.setComment("plate 7");
    ASSERT_TRUE(gNlec.saveToSram());
    uint8_t block[T_nlec::kBlockBytes];
    ASSERT_TRUE(sramRead(16, "nlec", block, sizeof block));
    EXPECT_EQ(storedBlock::getU32(block + 10912), 3u);
    // A row takes 360 bytes, 30 stations of 12, however small the grid is, so station (2, 3)
    // starts at 112 + 720 + 36 = 868. Thirty rows end at 112 + 10800 = 10912, where the row count
    // stands.
    EXPECT_EQ(storedBlock::getFloat(block + 112 + 360 * 2 + 12 * 3), 0.25f);
    EXPECT_EQ(storedBlock::getDouble(block + 104), 10.0) << "row_width";
    EXPECT_EQ(block[10936], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 11212), "plate 7");

    struct Case {
        const char* name;
        uint32_t at;
        uint32_t value;
    };
    // Each value goes into an otherwise good block. 112 + 4 is the second float of the first
    // station, and the bits written there form a NaN, which would spread into positions
    // interpolated from that station.
    const Case cases[] = {{"31 rows", 10912, 31}, {"a station not finite", 112 + 4, 0x7FC00000u}};
    for (const Case& c : cases) {
        uint8_t bad[T_nlec::kBlockBytes];
        std::memcpy(bad, block, sizeof bad);
        storedBlock::putU32(bad + c.at, c.value);
        ASSERT_TRUE(sramWrite(16, "nlec", bad, sizeof bad));
        T_nlec t;
        LogCapture log;
        EXPECT_FALSE(t.loadFromSram()) << c.name;
        EXPECT_TRUE(log.contains("Refused the stored nlec table")) << c.name;
    }
    uint8_t unterminated[T_nlec::kBlockBytes];
    std::memcpy(unterminated, block, sizeof unterminated);
    // Fills the 256 bytes that end where the comment begins, at 11212, so the text in front of it
    // has no terminator.
    std::memset(unterminated + 10956, 'x', 256);
    ASSERT_TRUE(sramWrite(16, "nlec", unterminated, sizeof unterminated));
    gNlec.setComment("in use");
    // An unreadable table is replaced by an empty one that is saved in its place, so the comment
    // in use has to vanish and the load at the end has to succeed. Both tables count as loaded
    // afterwards.
    loadNlecTables();
    EXPECT_STREQ(gNlec.getComment(), "") << "unreadable: cleared and saved";
    EXPECT_TRUE(gNlec.isLoaded());
    EXPECT_TRUE(gNlec3d.isLoaded());
    T_nlec t;
    EXPECT_TRUE(t.loadFromSram());
}

}  // namespace
