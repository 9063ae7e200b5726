// The JPEG export: the file name, the Exif block and the files on the drive, read back by exiftool.
#include "ScreenArchiveFixture.h"

#include "archive/ExifWriter.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

// The image starts with its id item alone, so a test that adds no text or time exercises the
// export with those items absent.
CountPtr<VqfImage> imageOf(int32_t id)
{
    CountPtr<VqfImage> image(new VqfImage);
    image->mItems.append(VqfImage::makeValue(VqfImage::kImageId, static_cast<uint32_t>(id)));
    return image;
}

// A failed ASSERT_TRUE returns from this helper only. The test that called it is marked as failed
// but carries on, without the text in the image.
void addText(const CountPtr<VqfImage>& image, int32_t type, const char* text)
{
    ASSERT_TRUE(gVideoArchiveImageStore.setText(image, type, String(text)));
}

void addTime(const CountPtr<VqfImage>& image, const CaptureTime& time)
{
    uint8_t bytes[36];
    time.toBytes(bytes);
    image->mItems.append(VqfImage::makeBlock(VqfImage::kArchiveTime, bytes, sizeof bytes));
}

struct Block {
    std::vector<uint8_t> bytes;
    // The low byte comes first, so 5E 07 reads as 0x075E. u32 joins two such halves the same way,
    // and neither checks `at` against the size of the block.
    uint32_t u16(uint32_t at) const { return bytes[at] | bytes[at + 1] << 8; }
    uint32_t u32(uint32_t at) const { return u16(at) | u16(at + 2) << 16; }
    // Block offset of directory n (0 first), by the pointers.
    uint32_t directory(int n) const
    {
        // Offsets inside the block count from the TIFF header, which stands behind the six bytes
        // "Exif\0\0", so 6 is added to each one. The header's own pointer lies 4 bytes into it, at
        // 10. A pointer of 8 gives block offset 14.
        uint32_t at = 6 + u32(10);
        for (int k = 0; k < n; ++k) {
            const uint32_t entries = u16(at);
            // A directory is a 2-byte count followed by entries of 12 bytes: tag, type, count and
            // value, the value 8 bytes in. Tag 0x8769 in the first directory points to the second,
            // and 0xA005 in the second points to the third.
            for (uint32_t e = 0; e < entries; ++e)
                if (u16(at + 2 + 12 * e) == (k == 0 ? 0x8769 : 0xA005))
                    at = 6 + u32(at + 2 + 12 * e + 8);
        }
        return at;
    }
    // The entry of a tag in a directory: its block offset, or 0.
    uint32_t entry(int dir, uint16_t tag) const
    {
        const uint32_t at = directory(dir);
        for (uint32_t e = 0; e < u16(at); ++e)
            if (u16(at + 2 + 12 * e) == tag)
                return at + 2 + 12 * e;
        // Offset 0 lies in the "Exif" prefix, where no entry can start, so it is free to mean "not
        // found".
        return 0;
    }
    std::string text(uint32_t entryAt) const
    {
        // The count includes the closing zero, which is why count - 1 characters are returned and
        // why it must be at least 1. "Cap" has count 4 and sits in the value field itself; "Anna"
        // has count 5 and is found through an offset.
        const uint32_t count = u32(entryAt + 4);
        const uint32_t from = count <= 4 ? entryAt + 8 : 6 + u32(entryAt + 8);
        return std::string(reinterpret_cast<const char*>(&bytes[from]), count - 1);
    }
};

Block exifOf(const CountPtr<VqfImage>& image)
{
    ExifWriter writer;
    writer.build(408, 640, image);
    return Block{std::vector<uint8_t>(writer.getData(), writer.getData() + writer.getLength())};
}

// The command goes through the shell, so file names with spaces need quotes. A pipe that cannot be
// opened gives an empty string, and the exit status is dropped: callers judge by the text alone.
std::string run(const std::string& command)
{
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    pclose(pipe);
    return out;
}

}  // namespace

using JpegExportTest = ScreenArchiveTest;

TEST_F(JpegExportTest, theFileNameIsTheDisplayNameMadeSafe)
{
    struct Case {
        const char* name;
        int32_t id;
        const char* file;
    };
    // The dots of "../x" become underscores but the one inside "v1.2" stays. The control character
    // at the end of the fourth name also turns into an underscore, hence the two in front of I2.
    // Without a name the separating underscore goes too.
    for (const Case& c :
         {Case{"Part 7", 12, "Part 7_I12.jpg"}, Case{nullptr, 12, "I12.jpg"}, Case{"../x", 1, "___x_I1.jpg"},
          Case{"a<b>c:d\"e|f?g*h\\i\x01", 2, "a_b_c_d_e_f_g_h_i__I2.jpg"}, Case{"v1.2", 3, "v1.2_I3.jpg"}}) {
        const CountPtr<VqfImage> image = imageOf(c.id);
        if (c.name != nullptr)
            addText(image, VqfImage::kFileName, c.name);
        char name[256];
        jpegFileName(image, name, sizeof name);
        EXPECT_STREQ(name, c.file);
    }
    const CountPtr<VqfImage> image = imageOf(4);
    // A name too long for the buffer loses characters in the middle, not its ending: 251
    // characters, then ".jpg", then the closing zero fill all 256 bytes.
    addText(image, VqfImage::kFileName, std::string(400, 'n').c_str());
    char name[256];
    jpegFileName(image, name, sizeof name);
    EXPECT_EQ(std::strlen(name), 255u);
    EXPECT_STREQ(name + 251, ".jpg");
}

TEST_F(JpegExportTest, shortTextsStandInTheirValueFieldAndLongerOnesAtAnOffset)
{
    const CountPtr<VqfImage> image = imageOf(1);
    addText(image, VqfImage::kTitle, "Cap");
    addText(image, VqfImage::kAuthor, "Anna");
    addTime(image, archiveTime(1, 0, 110, 8, 5, 9));
    const Block exif = exifOf(image);
    const uint32_t title = exif.entry(0, 0x010E);
    ASSERT_NE(title, 0u);
    EXPECT_EQ(exif.u32(title + 4), 4u);
    // Three letters and the closing zero fill the value field exactly, so the top byte is 0.
    EXPECT_EQ(exif.u32(title + 8), uint32_t('C' | 'a' << 8 | 'p' << 16));
    const uint32_t author = exif.entry(0, 0x013B);
    EXPECT_EQ(exif.u32(author + 4), 5u);
    EXPECT_EQ(exif.text(author), "Anna");
    // The month counts from 0 and the year from 1900, so 1, 0, 110 is the first of January 2010.
    EXPECT_EQ(exif.text(exif.entry(0, 0x0132)), "2010:01:01 08:05:09");
    EXPECT_EQ(exif.text(exif.entry(0, 0x0131)), "Tarvo v2.00.01");
}

TEST_F(JpegExportTest, anImageWithoutTextsGetsFourEntriesAndTheBlockEndsWith1886)
{
    const Block exif = exifOf(imageOf(1));
    EXPECT_EQ(exif.u16(exif.directory(0)), 4u);
    const std::vector<uint8_t> tail(exif.bytes.end() - 4, exif.bytes.end());
    // 1886 is 0x075E, stored low byte first.
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x5E, 0x07, 0, 0}));
    // A null image is accepted as well and gives the same four entries. The count stands at 14, 6
    // for the prefix plus 8 for the TIFF header.
    EXPECT_EQ(exifOf(CountPtr<VqfImage>()).u16(14), 4u);
}

TEST_F(JpegExportTest, theUserCommentIsUnicodeAndTheDirectoriesFollowTheirData)
{
    const CountPtr<VqfImage> image = imageOf(1);
    addText(image, VqfImage::kTitle, "Gear");
    addText(image, VqfImage::kKeywords, "AB");
    addTime(image, archiveTime(1, 0, 110, 8, 5, 9));
    const Block exif = exifOf(image);
    EXPECT_EQ(exif.bytes.size(), 256u);
    // The first directory starts at 8 and takes 2 + 6 x 12 + 4 = 78 bytes. Its data, title 5,
    // software 15 and time 20 with their closing zeros, add 40 without padding: 8 + 78 + 40 = 126.
    EXPECT_EQ(exif.directory(1), 6u + 126u);
    EXPECT_EQ(exif.directory(2), 6u + 216u);
    const uint32_t comment = exif.entry(1, 0x9286);
    ASSERT_NE(comment, 0u);
    // Eight bytes name the character code, then each character takes two, low byte first: 8 + 2 x
    // 2 = 12, with no closing zero.
    EXPECT_EQ(exif.u32(comment + 4), 12u);
    const uint32_t at = 6 + exif.u32(comment + 8);
    const std::vector<uint8_t> data(exif.bytes.begin() + at, exif.bytes.begin() + at + 12);
    EXPECT_EQ(data, (std::vector<uint8_t>{'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 0x41, 0, 0x42, 0}));
}

TEST_F(JpegExportTest, textsTooLargeForTheMarkerAreLeftOutAndLogged)
{
    const CountPtr<VqfImage> image = imageOf(1);
    // The title takes 40001 bytes and the keywords would take 8 + 2 x 20000 = 40008, together more
    // than the 65533 a JPEG marker can carry: its 16-bit length counts its own two bytes. 37510 in
    // the log is tag 0x9286.
    addText(image, VqfImage::kTitle, std::string(40000, 't').c_str());
    addText(image, VqfImage::kKeywords, std::string(20000, 'k').c_str());
    addText(image, VqfImage::kAuthor, "Anna");
    LogCapture log;
    const Block exif = exifOf(image);
    EXPECT_LE(exif.bytes.size(), 65533u);
    EXPECT_NE(exif.entry(0, 0x010E), 0u);
    EXPECT_EQ(exif.entry(1, 0x9286), 0u);
    EXPECT_EQ(exif.text(exif.entry(0, 0x013B)), "Anna");
    EXPECT_TRUE(log.contains("Exif entry 37510 left out"));
    EXPECT_EQ(exif.u32(static_cast<uint32_t>(exif.bytes.size()) - 4), 1886u);
}

TEST_F(JpegExportTest, theUsbSaveWritesTheJpegWithItsExifAndTheItemFile)
{
    if (run("exiftool -ver 2>/dev/null").empty())
        GTEST_SKIP() << "exiftool is not installed (scripts/deps)";
    const CountPtr<VqfImage> image = imageOf(12);
    image->mItems.append(VqfImage::makeBlock(VqfImage::kPicture, nullptr, VqfImage::kPictureBytes));
    addText(image, VqfImage::kFileName, "Part 7");
    // Starts as true so that the check below proves the export clears it.
    bool cancelled = true;
    ASSERT_TRUE(gVideoArchive.exportJpeg(image, cancelled, true));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(readBytes("12.vqf").empty());
    const std::string out =
        run("exiftool -s3 -n -Orientation -Software -ExifVersion -ExifImageWidth -ExifImageHeight -InteropIndex "
            "-ImageWidth -ImageHeight '" +
            imageFile("Part 7_I12.jpg") + "'");
    // The values come in the order of the options, one to a line. The first 640 and 408 are what
    // the Exif block claims, the last two what the JPEG itself has.
    EXPECT_EQ(out, "1\nTarvo v2.00.01\n0220\n640\n408\nR98\n640\n408\n");
}

TEST_F(JpegExportTest, anItemFileThatCannotBeWrittenFailsTheExportAndLeavesNoJpeg)
{
    const CountPtr<VqfImage> image = imageOf(12);
    image->mItems.append(VqfImage::makeBlock(VqfImage::kPicture, nullptr, VqfImage::kPictureBytes));
    char folder[1024];
    ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
    // A directory holding the item file's name makes the write fail even for a user whom file
    // permissions would not stop.
    ASSERT_EQ(mkdir(imageFile("12.vqf").c_str(), 0700), 0);
    bool cancelled = false;
    EXPECT_FALSE(gVideoArchive.exportJpeg(image, cancelled, true));
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(readBytes("I12.jpg").empty()) << "a JPEG without its item file";
    rmdir(imageFile("12.vqf").c_str());
}
