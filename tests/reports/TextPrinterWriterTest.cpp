/*
 * Runs the text printer writer against a real dump file in the USB folder and checks the bytes
 * that end up there. Lines of text and raster pages are appended to the same file, so each test
 * starts by removing it and reads it back whole afterwards. A fixed clock is installed in the
 * global writer for the length of a test, which makes the time command inside a page job
 * predictable. Page jobs are checked in two ways: by picking the raster bands out of the stream,
 * and by comparing one small job byte for byte.
 */
#include "reports/TextPrinterWriter.h"

#include "platform/hostfiles/HostFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 1:05 p.m. on 2 March 2010 in the clock's fields.
int32_t marchClock(int32_t field)
{
    // The hour is in 12-hour form in field 2, with field 7 set to 1 for p.m., and the year is
    // counted from 2000. Fields 4 and 5 hold 1 and 2 for day 2 and month 3, so both count from
    // zero.
    const int32_t fields[8] = {0, 5, 1, 0, 1, 2, 10, 1};
    return field >= 0 && field < 8 ? fields[field] : 0;
}

class TextPrinterWriterTest : public ::testing::Test {
protected:
    // The file has to be gone before the first write because the writer appends. EXPECT is used
    // since the ASSERT macros return from the function, which a constructor does not allow.
    TextPrinterWriterTest()
    {
        char folder[4096];
        EXPECT_TRUE(platform::usbFolder(folder, sizeof folder));
        mDump = std::string(folder) + "/Dump.bin";
        std::remove(mDump.c_str());
        gTextPrinterWriter.setClockFieldReader(marchClock);
    }
    // The writer is global, so the test clock is taken out again and the dump removed before the
    // next test.
    ~TextPrinterWriterTest() override
    {
        gTextPrinterWriter.setClockFieldReader(nullptr);
        std::remove(mDump.c_str());
    }

    // Binary mode keeps carriage returns and zero bytes as written. A file that does not exist
    // reads as an empty string.
    std::string dump() const
    {
        std::ifstream in(mDump, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The raster data commands of a job: their bytes per row, row counts and the vertical
    // position just before each.
    struct Band {
        // The vertical position stays -1 when no position command comes before the band.
        int rowBytes, rows, vertical;
    };
    static std::vector<Band> bands(const std::string& job)
    {
        std::vector<Band> found;
        // The length is given because the command contains zero bytes, at which a plain C string
        // would end.
        const std::string raster("\x1B\x69\x00\x00\x01", 5);
        for (auto at = job.find(raster); at != std::string::npos; at = job.find(raster, at + 1)) {
            // Bytes are read as unsigned so that values above 0x7F do not turn negative when
            // combined. The counts have their low byte first: 0x2C 0x01 gives 44 + 256 = 300 bytes
            // per row.
            auto u = [&](std::size_t i) { return static_cast<unsigned char>(job[i]); };
            Band b{u(at + 5) | u(at + 6) << 8, u(at + 7) | u(at + 8) << 8, -1};
            const std::string v("\x1B\x28\x56\x02\x00", 5);
            // Searching backwards finds the nearest position command, which matters when several
            // come before the band.
            auto pos = job.rfind(v, at);
            if (pos != std::string::npos)
                b.vertical = u(pos + 5) | u(pos + 6) << 8;
            found.push_back(b);
            // This skips the nine header bytes and the image data, so image bytes that look like a
            // command are not taken for a band. The 1 is subtracted because the loop resumes its
            // search at at + 1.
            at += 9 + static_cast<std::size_t>(b.rowBytes) * b.rows - 1;
        }
        return found;
    }

    std::string mDump;
};

}  // namespace

TEST_F(TextPrinterWriterTest, linesAreAppendedAsTheyAre)
{
    // No line end is added and control bytes pass through unchanged. A null line is refused and
    // leaves nothing in the file.
    EXPECT_TRUE(gTextPrinterWriter.writeLine("Feature 1\x1B\x45|"));
    EXPECT_TRUE(gTextPrinterWriter.writeLine("\r\n"));
    EXPECT_FALSE(gTextPrinterWriter.writeLine(nullptr));
    EXPECT_EQ(dump(), "Feature 1\x1B\x45|\r\n");
}

TEST_F(TextPrinterWriterTest, anUnwritableDumpFileIsAFailure)
{
    // A folder where the file should be cannot be opened for appending.
    mkdir(mDump.c_str(), 0700);
    LogCapture log;
    EXPECT_FALSE(gTextPrinterWriter.writeLine("lost"));
    EXPECT_TRUE(log.contains("Unable to open Dump.bin for the USB text printer"));
    // The raster arguments are valid, one byte for a row of eight dots, so the failure comes from
    // the file alone.
    const uint8_t flags[1] = {1};
    const uint8_t bits[1] = {0};
    EXPECT_FALSE(gTextPrinterWriter.printRaster(8, 1, flags, nullptr, bits));
    rmdir(mDump.c_str());
}

TEST_F(TextPrinterWriterTest, theTimeCommandTakesTheClockIn24HourForm)
{
    uint8_t ti[12];
    TextPrinterWriter::timeCommand(marchClock, ti);
    // After the name comes the length 8, low byte first, and then eight bytes. The year has its
    // high byte first, 0x07DA = 2010, and 1 p.m. becomes 1 + 12 = 0x0D.
    const uint8_t expected[12] = {'T', 'I', 0x08, 0x00, 0x00, 0x07, 0xDA, 0x03, 0x02, 0x0D, 0x05, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(ti, ti + 12), std::vector<uint8_t>(expected, expected + 12));
    // Twelve with the p.m. field at 0 is midnight and must become hour 0, not 12. Byte 9 of the
    // command is the hour.
    auto midnight = [](int32_t field) { return field == 2 ? 12 : field == 7 ? 0 : 1; };
    TextPrinterWriter::timeCommand(midnight, ti);
    EXPECT_EQ(ti[9], 0);
}

TEST_F(TextPrinterWriterTest, aPageGoesOutInBandsOfTenRows)
{
    struct Case {
        int32_t width, rows;
        std::vector<Band> bands;
    };
    // Twenty-five rows split into 10, 10 and 5, each band starting where the last ended: 50, 60,
    // 70. No rows give no bands, yet the call succeeds. A width of 12 dots sends one whole byte
    // per row, the remaining four dots being dropped.
    const Case cases[] = {
        {2400, 25, {{300, 10, 50}, {300, 10, 60}, {300, 5, 70}}},
        {2400, 0, {}},
        {12, 3, {{1, 3, 50}}},
    };
    // The buffer fits the largest case, 2400 / 8 = 300 bytes for each of 25 rows, and serves the
    // smaller ones too.
    std::vector<uint8_t> bits(300 * 25, 0xA5);
    const uint8_t flags[25] = {};
    for (const Case& c : cases) {
        // Without this the bands of earlier cases would still be in the file and be counted again.
        std::remove(mDump.c_str());
        ASSERT_TRUE(gTextPrinterWriter.printRaster(c.width, c.rows, flags, nullptr, bits.data()));
        const std::vector<Band> found = bands(dump());
        ASSERT_EQ(found.size(), c.bands.size()) << c.width << " x " << c.rows;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].rowBytes, c.bands[i].rowBytes);
            EXPECT_EQ(found[i].rows, c.bands[i].rows);
            EXPECT_EQ(found[i].vertical, c.bands[i].vertical);
        }
    }
    // Flags and bits are both required, whereas the argument between them is null in the
    // successful calls as well.
    EXPECT_FALSE(gTextPrinterWriter.printRaster(8, 1, nullptr, nullptr, bits.data()));
    EXPECT_FALSE(gTextPrinterWriter.printRaster(8, 1, flags, nullptr, nullptr));
}

TEST_F(TextPrinterWriterTest, aSmallJobIsByteForByteTheRasterLanguage)
{
    const uint8_t flags[2] = {1, 1};
    const uint8_t bits[2] = {0x81, 0x7E};
    // Text written earlier must stay in front of the job, which shows that a page does not restart
    // the file.
    ASSERT_TRUE(gTextPrinterWriter.writeLine("x"));
    ASSERT_TRUE(gTextPrinterWriter.printRaster(8, 2, flags, nullptr, bits));
    const std::string exitPacket("\x00\x00\x00\x1B\x01@EJL 1284.4\n@EJL     \n", 27);
    const std::string init("\x1B@", 2);
    const std::string enter("\x1B(R\x08\x00\x00REMOTE1", 13);
    const std::string leave("\x1B\x00\x00\x00", 4);
    const std::string ti("TI\x08\x00\x00\x07\xDA\x03\x02\x0D\x05\x00", 12);
    // The count 0x4C is 76, the number of bytes in the second literal. The two must change
    // together.
    const std::string sn = std::string("SN\x4C\x00", 4) +
                           std::string("\x00\x09\x0B\x00\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\xB0\x04\xBA\x04"
                                       "\x1C\x01\xF4\x01\x00\x00\x00\x00\x34\x08\x68\x10\x18\x15\xC8\x19\xE0\x3D"
                                       "\xCC\x10\x8C\x0A\x14\x05\x8C\x00\x0A\x01\x2C\x01\x00\x00\xFF\xFF\xFF\xFF"
                                       "\xFF\xFF\xFF\xFF\x03\x0A\x03\x0F\x0F\x0F\x0F\x0F\x06\x01\x00\x01\x00\x00"
                                       "\x00\x00\x9A\x08",
                                       76);
    // The commands that open with an escape and a parenthesis carry a two-byte count, low byte
    // first, and then that many bytes: U has 05 00 and five bytes. Changing a command's data
    // therefore also affects its count and the total of 86.
    const std::string page("\x1B(G\x01\x00\x01"
                           "\x1B(U\x05\x00\x04\x04\x04\xA0\x05"
                           "\x1BU\x00"
                           "\x1B(i\x01\x00\x00"
                           "\x1B\x19\x31"
                           "\x1B(e\x02\x00\x00\x16"
                           "\x1B(C\x04\x00\x78\x0F\x00\x00"
                           "\x1B(c\x08\x00\xC2\xFE\xFF\xFF\x4E\x0F\x00\x00"
                           "\x1B(S\x08\x00\xF4\x0B\x00\x00\x78\x0F\x00\x00"
                           "\x1B(K\x02\x00\x00\x02"
                           "\x1B(D\x04\x00\x40\x38\x50\x28",
                           86);
    const std::string h50("\x1B($\x04\x00\x32\x00\x00\x00", 9);
    const std::string v50("\x1B(V\x02\x00\x32\x00", 7);
    const std::string ld("LD\x00\x00", 4);
    // The stream runs from the text through a first remote block with the time and a second with
    // the settings to the page setup and the positions. The single band follows: 01 00 bytes per
    // row, 02 00 rows, then 81 7E just as passed in. A carriage return and form feed end the page
    // before the closing remote blocks. The literals with zero bytes carry explicit lengths, so
    // that nothing is cut off.
    const std::string expected =
        "x" + exitPacket + init + init + enter + ti + std::string("JS\x04\x00\x00\x00\x00\x00", 8) + leave +
        exitPacket + init + init + enter + std::string("PM\x02\x00\x00\x00", 6) + ti +
        std::string("IR\x02\x00\x00\x03", 6) + sn + leave + page + std::string("\x1B(v\x04\x00\xF0\x00\x00\x00", 9) +
        h50 + v50 + v50 + h50 + std::string("\x1Bi\x00\x00\x01\x01\x00\x02\x00\x81\x7E", 11) +
        std::string("\r\x0C", 2) + init + enter + std::string("IR\x02\x00\x00\x02", 6) + ld + leave + enter + ld +
        leave;
    EXPECT_EQ(dump(), expected);
}
