// The diagnostic snapshots of the live layer: "video.jpg", "video.bmp" and "video.vqff".
#include "ScreenArchiveFixture.h"

#include "archive/JpegSupport.h"
#include "archive/Snapshots.h"

#include <random>

namespace {

// What the last shown picture looked like; the count tells a picture that was never shown from one
// of zeros.
struct Shown {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t first = 0;
    int count = 0;
};
Shown gShown;

// Notes the size and first pixel during the call and does not keep the pointer to the picture.
void recordShown(const uint16_t* picture, uint32_t width, uint32_t height)
{
    gShown.width = width;
    gShown.height = height;
    gShown.first = picture[0];
    ++gShown.count;
}

// A JPEG of the size and components, with an Exif APP1 marker and a comment, as "video.jpg".
void writeJpeg(const std::string& path, uint32_t width, uint32_t height, int components)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress(), which can already report
    // errors through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // Set before jpeg_set_defaults(), which chooses the file's colour space from it.
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_stdio_dest(&info, file);
    jpeg_start_compress(&info, TRUE);
    const uint8_t exif[14] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    // libjpeg takes extra markers only after the start of compression and before the first row.
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
    jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const uint8_t*>("Tarvo"), 5);
    // One row serves for the whole picture, as every sample is 200.
    std::vector<uint8_t> row(std::size_t(width) * components, 200);
    for (uint32_t y = 0; y < height; ++y) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

class SnapshotTest : public ScreenArchiveTest {
protected:
    void SetUp() override
    {
        ScreenArchiveTest::SetUp();
        gShown = Shown();
        // The shower catches pictures in gShown instead of displaying them; TearDown takes it out
        // again.
        setSnapshotShower(recordShown);
        char folder[1024];
        ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
    }
    void TearDown() override
    {
        setSnapshotShower(nullptr);
        ScreenArchiveTest::TearDown();
    }
    // Fills the live layer with noise. The same seed gives the same picture in every run.
    void fillLayer(uint32_t seed)
    {
        std::mt19937 random(seed);
        for (int i = 0; i < gFrameBuffer.videoWindow().width() * gFrameBuffer.videoWindow().height(); ++i)
            gFrameBuffer.videoLayer()[i] = static_cast<uint16_t>(random());
    }
};

}  // namespace

TEST_F(SnapshotTest, theEnteredQualityIsClamped)
{
    EXPECT_EQ(snapshotQuality(250), 100);
    EXPECT_EQ(snapshotQuality(-3), 0);
    EXPECT_EQ(snapshotQuality(40), 40);
}

// The expected size is 54 bytes of header and 640 * 480 * 3 = 921600 bytes of pixels. A row has
// 1920 bytes, a multiple of four, so it needs no padding.
TEST_F(SnapshotTest, theBitmapHasItsHeaderAndEveryPixel)
{
    fillLayer(1);
    ASSERT_TRUE(writeVideoBmp());
    const std::vector<uint8_t> bmp = readBytes("video.bmp");
    ASSERT_EQ(bmp.size(), 921654u);
    // Puts four bytes together with the lowest first: 36 10 0E 00 in hex gives 921654. The top
    // byte is widened to unsigned before the shift, so it cannot run into the sign of an int.
    const auto word = [&](int at) {
        return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | uint32_t(bmp[at + 3]) << 24;
    };
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(word(2), 921654u);
    EXPECT_EQ(word(10), 54u);
    EXPECT_EQ(word(14), 40u);
    EXPECT_EQ(word(18), 640u);
    EXPECT_EQ(word(22), 480u);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(word(38), 100u);
    // File row 0 begins with the pair's second pixel of the last pair read: element W·H − 640.
    const RgbTriple first = colorToRgb(gFrameBuffer.videoLayer()[640 * 480 - 640]);
    EXPECT_EQ(bmp[54], first.blue);
    EXPECT_EQ(bmp[56], first.red);
}

TEST_F(SnapshotTest, aJpegIsWrittenAndReadBackWithItsMarkersLogged)
{
    fillLayer(2);
    ASSERT_TRUE(writeVideoJpeg(80));
    ASSERT_TRUE(loadVideoJpeg());
    EXPECT_EQ(gShown.width, 640u);
    EXPECT_EQ(gShown.height, 480u);

    // Replaces the file just written; the width of 64 below proves that the new one was read.
    writeJpeg(imageFile("video.jpg"), 64, 32, 3);
    LogCapture log;
    ASSERT_TRUE(loadVideoJpeg());
    EXPECT_TRUE(log.contains("APP Marker found: 1, filelength 14, datalength 14"));
    // Printable bytes are logged with their character after them, the others as hex alone.
    EXPECT_TRUE(log.contains("45(E) 78(x) 69(i) 66(f) 00 00 49(I) 49(I) 2A(*) 00 08 00 00 00"));
    EXPECT_TRUE(log.contains("Comment Marker found: filelength 5, datalength 5"));
    EXPECT_EQ(gShown.width, 64u);
}

TEST_F(SnapshotTest, greyTooLargeAndDamagedJpegsAreRefused)
{
    struct Case {
        uint32_t width;
        uint32_t height;
        int components;
        const char* logged;
    };
    // Each case breaks one rule only: the grey picture is small, and the large ones exceed a
    // single dimension.
    for (const Case& c : {Case{64, 32, 1, "Jpeg image stored in wrong format"},
                          Case{785, 100, 3, "Jpeg image too large"}, Case{100, 585, 3, "Jpeg image too large"}}) {
        writeJpeg(imageFile("video.jpg"), c.width, c.height, c.components);
        LogCapture log;
        EXPECT_FALSE(loadVideoJpeg()) << c.logged;
        EXPECT_TRUE(log.contains(c.logged));
    }
    // The marker announces 0x4000 = 16384 bytes, but the file ends three bytes later.
    writeBytes("video.jpg", {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 1, 2, 3});
    LogCapture log;
    EXPECT_FALSE(loadVideoJpeg());
    EXPECT_TRUE(log.contains("Jpeg error: "));
    EXPECT_EQ(gShown.count, 0);
}

// The outcome depends on whether "video.vqff" is already there, so the two calls must follow each
// other.
TEST_F(SnapshotTest, theFirstLzoRunWritesTheCompressedFileAndTheNextTurnsItIntoTheBitmap)
{
    fillLayer(3);  // noise: the compressor's output grows beyond the picture
    ASSERT_TRUE(writeVqffSnapshot());
    const std::vector<uint8_t> packed = readBytes("video.vqff");
    // The raw picture is 640 * 480 * 2 = 614400 bytes.
    EXPECT_GT(packed.size(), 614400u);
    EXPECT_LE(packed.size(), kSnapshotCompressedBound);
    EXPECT_TRUE(readBytes("video.bmp").empty());
    ASSERT_TRUE(writeVqffSnapshot());
    EXPECT_EQ(readBytes("video.bmp").size(), 921654u);

    // One byte over the bound is refused for its size; the three bytes further down pass that
    // check and fail in the decompressor.
    writeBytes("video.vqff", std::vector<uint8_t>(kSnapshotCompressedBound + 1, 0x11));
    LogCapture log;
    EXPECT_FALSE(writeVqffSnapshot());
    EXPECT_TRUE(log.contains("video.vqff is larger than a compressed picture, not read"));
    writeBytes("video.vqff", {0x11, 0x22, 0x33});
    EXPECT_FALSE(writeVqffSnapshot());
    EXPECT_TRUE(log.contains("Unable to decompress video image, error = "));
}
