/*
 * Checks the BMP encoder and decoder against each other and against hand-built files. Well-formed
 * 24-bit files come from encodeBmp24, and one test damages them a field at a time; other depths,
 * colour tables and bit masks come from makeFile, which lays out the bytes itself, so the decoder
 * is also measured against something other than its own encoder. put16 and put32 serve both
 * makeFile and the tests that patch a finished file. Tests share only the constant kPixels, so
 * their order doesn't matter.
 */
#include "platform/host/BmpFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// Stores the low 16 bits of x with the low byte first, as BMP fields require, and drops the rest.
// There is no bounds check: at + 1 must already lie inside v.
void put16(std::vector<uint8_t>& v, std::size_t at, uint32_t x)
{
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

void put32(std::vector<uint8_t>& v, std::size_t at, uint32_t x)
{
    put16(v, at, x & 0xFFFF);
    put16(v, at + 2, x >> 16);
}

// Rows run top-down, each pixel as 0xRRGGBB. A width of 3 takes 9 bytes a row and so forces 3
// bytes of padding, and 0x123456 has three different channels, so a swapped order shows.
const std::vector<uint32_t> kPixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};  // 3 x 2

// A file of any depth: headers, then the table, then rows bottom-up as given.
std::vector<uint8_t> makeFile(int width, int height, int bpp, const std::vector<uint32_t>& table,
                              const std::vector<std::vector<uint8_t>>& rowsBottomUp, uint32_t compression = 0,
                              const std::vector<uint32_t>& masks = {})
{
    // 54 is the 14-byte file header plus the 40-byte info header; masks and table entries take 4
    // bytes each.
    std::size_t headers = 54 + masks.size() * 4 + table.size() * 4;
    // Rounds the row up to whole 32-bit words: 3 pixels of 1 bit give (3 + 31) / 32 * 4 = 4 bytes,
    // 3 pixels of 24 bits give 103 / 32 * 4 = 12.
    std::size_t rowBytes = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
    // The size follows the rows given, not height, and the zero fill supplies the padding. A row
    // longer than rowBytes would spill into the next one or past the end.
    std::vector<uint8_t> v(headers + rowBytes * rowsBottomUp.size(), 0);
    v[0] = 'B';
    v[1] = 'M';
    put32(v, 2, static_cast<uint32_t>(v.size()));
    put32(v, 10, static_cast<uint32_t>(headers));
    put32(v, 14, 40);
    put32(v, 18, static_cast<uint32_t>(width));
    put32(v, 22, static_cast<uint32_t>(height));
    put16(v, 26, 1);
    put16(v, 28, static_cast<uint32_t>(bpp));
    put32(v, 30, compression);
    put32(v, 46, static_cast<uint32_t>(table.size()));
    std::size_t at = 54;
    for (uint32_t m : masks) {
        put32(v, at, m);
        at += 4;
    }
    for (uint32_t c : table) {
        put32(v, at, c);
        at += 4;
    }
    // Stepping by rowBytes rather than row.size() lets callers leave out the padding.
    for (const std::vector<uint8_t>& row : rowsBottomUp) {
        for (std::size_t i = 0; i < row.size(); ++i)
            v[at + i] = row[i];
        at += rowBytes;
    }
    return v;
}

}  // namespace

TEST(BmpFile, writtenFileReadsBackPixelForPixel)
{
    std::vector<uint8_t> file = encodeBmp24(kPixels.data(), 3, 2);
    EXPECT_EQ(file.size(), 54u + 2 * 12);  // rows padded to 4 bytes
    BmpImage img;
    std::string why;
    ASSERT_TRUE(decodeBmp(file.data(), file.size(), img, &why)) << why;
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.bitsPerPixel, 24);
    EXPECT_EQ(img.pixels, kPixels);

    TempDir dir;
    std::string path = dir.file("picture.bmp");
    ASSERT_TRUE(writeBmpFile(path.c_str(), kPixels.data(), 3, 2));
    BmpImage fromDisk;
    ASSERT_TRUE(readBmpFile(path.c_str(), fromDisk, &why)) << why;
    EXPECT_EQ(fromDisk.pixels, kPixels);
    EXPECT_FALSE(readBmpFile(dir.file("missing.bmp").c_str(), fromDisk, &why));
}

TEST(BmpFile, everyHeaderFieldIsCheckedAgainstTheFile)
{
    // One overwrite in an otherwise good file, so a refusal can be put down to that field.
    struct Case {
        const char* name;
        std::size_t offset;
        int bytes;  // 1, 2 or 4; 0 cuts the file to offset bytes
        uint32_t value;
    };
    // Values are chosen against the good file's 78 bytes: 54 of headers and two rows of 12. A
    // pixel offset of 60 would end the rows at 84. Width 5 needs 16 bytes a row, 32 in all where
    // 24 exist, while width 4 would still fit in 12.
    const Case cases[] = {
        {"signature", 0, 1, 'X'},
        {"fileSizeBeyondFile", 2, 4, 79},
        {"fileSizeBelowHeaders", 2, 4, 20},
        {"pixelOffsetIntoHeaders", 10, 4, 40},
        {"pixelOffsetBeyondFile", 10, 4, 0xFFFFFFF0u},
        {"rowsPastTheEnd", 10, 4, 60},
        {"unknownHeaderSize", 14, 4, 41},
        {"hugeHeaderSize", 14, 4, 0xFFFFFFFFu},
        {"zeroWidth", 18, 4, 0},
        {"negativeWidth", 18, 4, 0xFFFFFFFDu},
        {"widthBeyondRows", 18, 4, 5},
        {"zeroHeight", 22, 4, 0},
        {"heightBeyondRows", 22, 4, 3},
        {"giantHeight", 22, 4, 0x7FFFFFFFu},
        {"mostNegativeHeight", 22, 4, 0x80000000u},
        {"twoPlanes", 26, 2, 2},
        {"oddDepth", 28, 2, 15},
        {"runLengthCompression", 30, 4, 1},
        {"bitFieldsOn24Bits", 30, 4, 3},
        {"imageSizeBelowRows", 34, 4, 10},
        {"adviceTableTooLarge", 46, 4, 257},
        {"cutInHeader", 30, 0, 0},
        {"cutInRows", 70, 0, 0},
    };
    const std::vector<uint8_t> good = encodeBmp24(kPixels.data(), 3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> f = good;
        if (c.bytes == 0)
            f.resize(c.offset);
        else if (c.bytes == 1)
            f[c.offset] = static_cast<uint8_t>(c.value);
        else if (c.bytes == 2)
            put16(f, c.offset, c.value);
        else
            put32(f, c.offset, c.value);
        BmpImage img;
        // A mark that matches no width used in the cases, so a decoder that fills in the image
        // before it has finished checking is caught.
        img.width = 77;
        std::string why;
        EXPECT_FALSE(decodeBmp(f.data(), f.size(), img, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(img.width, 77);  // untouched on refusal
    }
}

TEST(BmpFile, fileSizeFieldOfZeroIsAccepted)
{
    std::vector<uint8_t> f = encodeBmp24(kPixels.data(), 3, 2);
    // Zero counts as "not stated", unlike the 20 in the table above, which is refused as too
    // small.
    put32(f, 2, 0);
    BmpImage img;
    EXPECT_TRUE(decodeBmp(f.data(), f.size(), img));
}

TEST(BmpFile, palettedDepthsReadThroughTheirTables)
{
    const std::vector<uint32_t> table = {0x000000, 0xFFFFFF, 0x00FF00, 0x0000FF};
    struct Case {
        const char* name;
        int bpp;
        std::vector<uint32_t> table;
        std::vector<std::vector<uint8_t>> rows;  // bottom-up
        std::vector<uint32_t> expected;          // top-down, 3 x 2
    };
    // Indices are packed from the high bits down. 0xA0 is 1010 0000, so the bottom row reads 1, 0,
    // 1; 0x40 gives 0, 1, 0 for the top row, which comes first in expected. Likewise 0x12, 0x30
    // reads 1, 2, 3, and the last four bits are padding.
    const Case cases[] = {
        {"oneBit",
         1,
         {0x000000, 0xFFFFFF},
         {{0xA0}, {0x40}},
         {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
        {"fourBits",
         4,
         table,
         {{0x12, 0x30}, {0x01, 0x20}},
         {0x000000, 0xFFFFFF, 0x00FF00, 0xFFFFFF, 0x00FF00, 0x0000FF}},
        {"eightBits", 8, table, {{3, 2, 1}, {0, 1, 2}}, {0x000000, 0xFFFFFF, 0x00FF00, 0x0000FF, 0x00FF00, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> f = makeFile(3, 2, c.bpp, c.table, c.rows);
        BmpImage img;
        std::string why;
        ASSERT_TRUE(decodeBmp(f.data(), f.size(), img, &why)) << why;
        EXPECT_EQ(img.pixels, c.expected);
    }
    // An index past a short table is refused rather than read beyond it.
    std::vector<uint8_t> f = makeFile(3, 2, 8, {0x000000, 0xFFFFFF}, {{0, 1, 2}, {0, 0, 0}});
    BmpImage img;
    EXPECT_FALSE(decodeBmp(f.data(), f.size(), img));
    // A table larger than the depth allows.
    f = makeFile(3, 2, 1, {1, 2, 3}, {{0}, {0}});
    EXPECT_FALSE(decodeBmp(f.data(), f.size(), img));
}

TEST(BmpFile, directDepthsAndBitFields)
{
    BmpImage img;
    std::string why;
    // 16 bits 5-5-5: pure red, then white.
    std::vector<uint8_t> f = makeFile(2, 1, 16, {}, {{0x00, 0x7C, 0xFF, 0x7F}});
    ASSERT_TRUE(decodeBmp(f.data(), f.size(), img, &why)) << why;
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xFF0000, 0xFFFFFF}));
    // 16 bits 5-6-5 by bit fields: pure green.
    f = makeFile(1, 1, 16, {}, {{0xE0, 0x07}}, 3, {0xF800, 0x07E0, 0x001F});
    ASSERT_TRUE(decodeBmp(f.data(), f.size(), img, &why)) << why;
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0x00FF00}));
    // 32 bits plain: blue, green, red, unused.
    f = makeFile(1, 1, 32, {}, {{0x11, 0x22, 0x33, 0x44}});
    ASSERT_TRUE(decodeBmp(f.data(), f.size(), img, &why)) << why;
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0x332211}));
    // Overlapping and broken masks are refused.
    f = makeFile(1, 1, 16, {}, {{0, 0}}, 3, {0xF800, 0x0FE0, 0x001F});
    EXPECT_FALSE(decodeBmp(f.data(), f.size(), img));
    // Red becomes 0xF100, whose bit 8 stands apart from bits 12 to 15 and also lies within green.
    f = makeFile(1, 1, 16, {}, {{0, 0}}, 3, {0xF000 | 0x0100, 0x07E0, 0x001F});
    EXPECT_FALSE(decodeBmp(f.data(), f.size(), img));
    // 0xF8000 reaches up to bit 19, beyond a 16-bit pixel.
    f = makeFile(1, 1, 16, {}, {{0, 0}}, 3, {0xF8000, 0x07E0, 0x001F});
    EXPECT_FALSE(decodeBmp(f.data(), f.size(), img));
}

TEST(BmpFile, negativeHeightMeansRowsTopDown)
{
    // Bytes go blue, green, red, so the first stored row is blue and the second red. With a
    // positive height the first stored row is the bottom one, hence red comes first in the result.
    std::vector<uint8_t> f = makeFile(1, 2, 24, {}, {{0xFF, 0, 0}, {0, 0, 0xFF}});
    BmpImage img;
    ASSERT_TRUE(decodeBmp(f.data(), f.size(), img));
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
    // Only the sign of the height changes; the same pixel bytes must now come out in stored order.
    put32(f, 22, static_cast<uint32_t>(-2));
    ASSERT_TRUE(decodeBmp(f.data(), f.size(), img));
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0x0000FF, 0xFF0000}));
}

TEST(BmpFile, picturesLargerThanTheProgramDrawsAreRefusedBeforeTheirPixelsAreAllocated)
{
    struct Case {
        int width;
        int height;
        bool read;
    };
    // Pairs on either side of the limits: 2048 x 2048 is 4,194,304 pixels and must decode, while
    // one more column must not. The files are complete, so size alone is the reason to refuse.
    const Case cases[] = {
        {kBmpMaxSide, 1, true},
        {2048, 2048, true},
        {2049, 2048, false},
        {kBmpMaxSide + 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::vector<uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height, 0x00102030u);
        std::vector<uint8_t> file = encodeBmp24(pixels.data(), c.width, c.height);
        BmpImage img;
        std::string why;
        EXPECT_EQ(decodeBmp(file.data(), file.size(), img, &why), c.read) << why;
    }
}
