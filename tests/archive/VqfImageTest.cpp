// The item file of an archived image: its layout, the reading of damaged or hostile files, and
// the lookups and changes of the items.
#include "ArchiveFixture.h"

#include "features/core/VideoImageFeature.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/MathVideoImage.h"

#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {

// Sets the store's next id first, so the caller knows the id and with it the file name. The checks
// here do not stop the test: after a failed archiving the caller may get an empty pointer. The
// time is 7 January 2009, 14:05:09.
CountPtr<VqfImage> archived(uint32_t id)
{
    gVideoArchiveImageStore.setNextId(id);
    CountPtr<VqfImage> image;
    int32_t given = 0;
    EXPECT_TRUE(gVideoArchiveImageStore.archiveImage(image, given, archiveTime(7, 0, 109, 14, 5, 9)));
    EXPECT_EQ(given, static_cast<int32_t>(id));
    return image;
}

// The eight bytes before each item's data: type, then length, four bytes each. The length is not
// tied to any data, which lets the tests below claim more or less than really follows.
std::vector<uint8_t> header(int32_t type, uint32_t length)
{
    std::vector<uint8_t> out;
    appendWord(out, static_cast<uint32_t>(type));
    appendWord(out, length);
    return out;
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

using VqfFileTest = ArchiveTest;

TEST_F(VqfFileTest, aFreshImageIsWrittenItemAfterItemAndReadBackByteForByte)
{
    CountPtr<VqfImage> image = archived(17);
    ASSERT_TRUE(gVideoArchiveImageStore.writeVqfFile(image, true));
    const std::vector<uint8_t> bytes = readBytes("17.vqf");
    // The id item takes 8 + 4 bytes, the picture 8 + 522,240 and the time 8 + 36, together
    // 522,304.
    ASSERT_EQ(bytes.size(), 12u + 8u + 522240u + 8u + 36u);
    const std::vector<uint8_t> idItem = {1, 0, 0, 0, 4, 0, 0, 0, 0x11, 0, 0, 0};
    // Words are stored low byte first: 00 F8 07 00 is 0x0007F800, the picture's 522,240 bytes.
    const std::vector<uint8_t> pictureHead = {0, 0, 0, 0, 0x00, 0xF8, 0x07, 0x00};
    const std::vector<uint8_t> timeHead = {2, 0, 0, 0, 0x24, 0, 0, 0};
    EXPECT_TRUE(std::equal(idItem.begin(), idItem.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(pictureHead.begin(), pictureHead.end(), bytes.begin() + 12));
    EXPECT_TRUE(std::equal(timeHead.begin(), timeHead.end(), bytes.begin() + 12 + 8 + 522240));
    // The time's month is 0-11 and its year counts from 1900.
    EXPECT_EQ(bytes[12 + 8 + 522240 + 8 + 16], 0);
    // 109 stands for 2009, as archived() gave it.
    EXPECT_EQ(bytes[12 + 8 + 522240 + 8 + 20], 109);

    CountPtr<Feature> none;
    // An empty feature is refused, and the image remains usable for the real one below.
    EXPECT_FALSE(gVideoArchiveImageStore.addFeatureData(image, none));
    CountPtr<Feature> feature(new VideoImageFeature);
    MathVideoImage& math = static_cast<MathVideoImage&>(*feature->getMathFeat());
    math.setPos(PosVec(1.5, -2.0, 3.0));
    math.setPixelSize(0.01, 0.02);
    ASSERT_TRUE(gVideoArchiveImageStore.addFeatureData(image, feature));
    ASSERT_TRUE(gVideoArchiveImageStore.writeVqfFile(image, true));
    const std::vector<uint8_t> withData = readBytes("17.vqf");
    // The feature data adds 64 bytes to the 522,304 of the fresh image.
    EXPECT_EQ(withData.size(), 522368u);

    CountPtr<VqfImage> back;
    ASSERT_TRUE(gVideoArchiveImageStore.readVqfFile("17.vqf", back));
    EXPECT_EQ(VideoArchiveImageStore::getImageId(back), 17);
    EXPECT_TRUE(VideoArchiveImageStore::getPicture(back).isValid());
    CountPtr<Feature> shown(new VideoImageFeature);
    ASSERT_TRUE(VideoArchiveImageStore::getFeatureData(back, shown));
    const MathVideoImage& read = static_cast<const MathVideoImage&>(*shown->getMathFeat());
    EXPECT_EQ(read.getPos().y(), -2.0);
    double px = 0.0, py = 0.0;
    read.getPixelSize(px, py);
    EXPECT_EQ(py, 0.02);
    // Writing what was just read must give the same file, so reading may neither lose an item nor
    // change the order.
    ASSERT_TRUE(gVideoArchiveImageStore.writeVqfFile(back, true));
    EXPECT_EQ(readBytes("17.vqf"), withData);
}

// A file's pixel sizes that are no numbers (a damaged or foreign file) read as none, so the image
// shows no size rather than "nan"; its other values are kept.
TEST_F(VqfFileTest, pixelSizesThatAreNoNumbersReadAsNone)
{
    CountPtr<VqfImage> image = archived(18);
    CountPtr<Feature> feature(new VideoImageFeature);
    MathVideoImage& math = static_cast<MathVideoImage&>(*feature->getMathFeat());
    math.setPos(PosVec(1.5, -2.0, 3.0));
    math.setImageSize(640.0, 480.0);
    // One size is not a number and the other is infinite, so both kinds have to be caught, each on
    // its own axis.
    math.setPixelSize(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity());
    ASSERT_TRUE(gVideoArchiveImageStore.addFeatureData(image, feature));
    ASSERT_TRUE(gVideoArchiveImageStore.writeVqfFile(image, true));

    CountPtr<VqfImage> back;
    ASSERT_TRUE(gVideoArchiveImageStore.readVqfFile("18.vqf", back));
    CountPtr<Feature> shown(new VideoImageFeature);
    ASSERT_TRUE(VideoArchiveImageStore::getFeatureData(back, shown));
    const MathVideoImage& read = static_cast<const MathVideoImage&>(*shown->getMathFeat());
    double px = -1.0, py = -1.0;
    read.getPixelSize(px, py);
    EXPECT_EQ(px, kNoPixelSize);
    EXPECT_EQ(py, kNoPixelSize);
    // The image is 640 wide, but without a pixel size its displayed width is 0; multiplying by the
    // stored value would have carried the NaN on.
    EXPECT_EQ(read.GetDisplayedW(), 0.0);
    EXPECT_EQ(read.getPos().y(), -2.0);
}

namespace {

// An id item followed by an archive time item of the fields.
std::vector<uint8_t> dated(const CaptureTime& time)
{
    std::vector<uint8_t> out = header(1, 4);
    // The id matches the name 5.vqf under which the test writes these bytes.
    appendWord(out, 5);
    append(out, header(2, 36));
    uint8_t bytes[36];
    // The fields are written as they are, even month 12 or hour 24, so it is left to the reading
    // side to refuse them.
    time.toBytes(bytes);
    out.insert(out.end(), bytes, bytes + 36);
    return out;
}

}  // namespace

// Files as the drive may hold them. A file whose items do not fill it exactly, hold more items
// than an image file or whose archive time is not a date is damaged: it gives no image, the log
// names it with the check, and the file stays as it was. The item reader alone keeps the items
// before a cut; a file read whole writes back the same bytes.
TEST_F(VqfFileTest, damagedFilesAreRefusedByTheirCheckAndWholeOnesGiveTheItemsTheyHold)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* fault;  // the check the file fails; null when it holds together
        bool read;
        uint32_t items;  // as the item reader takes them
        // Looked at only for files that are read; the loop moves on before this check for a
        // refused one.
        bool rewritesSame;
    };
    // The length says 8 but only four bytes of value follow, and the next header starts at 8 + 4 =
    // 12. A reader that trusted the length would go on at 16, in the middle of that header. The
    // title holds two bytes a character: 'A', then the ending zero.
    std::vector<uint8_t> counter8 = header(3, 8);
    appendWord(counter8, 5);
    append(counter8, header(10, 4));
    append(counter8, {'A', 0, 0, 0});
    std::vector<uint8_t> overlong = header(1, 4);
    appendWord(overlong, 9);
    // Claims 100 bytes where two follow. The id item before it is whole, so the item reader still
    // returns one item.
    append(overlong, header(12, 100));
    append(overlong, {'x', 0});
    // The item is well formed, but 1,000 bytes is far short of a picture's 522,240.
    std::vector<uint8_t> smallPicture = header(0, 1000);
    smallPicture.resize(8 + 1000, 0x5A);
    std::vector<uint8_t> cutHeader = header(1, 4);
    appendWord(cutHeader, 3);
    // Three bytes of a header that needs eight.
    append(cutHeader, {9, 0, 0});
    std::vector<uint8_t> tooMany;
    // The <= makes one item more than the limit; they are empty, so the file itself stays small.
    for (uint32_t i = 0; i <= VqfImage::kMaxItems; ++i)
        append(tooMany, header(20, 0));
    // The item fills the file exactly, so fault() finds nothing wrong. The file is eight bytes
    // over the limit because of its header, and readVqfFile refuses it for its size alone.
    std::vector<uint8_t> tooLarge = header(0, VqfImage::kMaxFileBytes);
    tooLarge.resize(8 + VqfImage::kMaxFileBytes);
    // Adding the 8-byte header to 0xFFFFFFF8 gives 0 in 32 bits, so a check that adds before
    // comparing would let this length pass.
    std::vector<uint8_t> hugeLength = header(0, 0xFFFFFFF8u);
    append(hugeLength, {1, 2, 3, 4});
    // A Friday, and day 59 counted from 0: 31 days of January and 28 of February come before it.
    // All fields agree, so neither the 29th nor second 60 may be refused.
    CaptureTime leapDay = archiveTime(29, 1, 108, 23, 59, 60);
    leapDay.dayOfWeek = 5;
    leapDay.dayOfYear = 59;
    // Weekdays run from 0 to 6; the rest of this time is valid, so only the 7 can be the reason
    // for refusal.
    CaptureTime weekDay = archiveTime(7, 2, 109, 14);
    weekDay.dayOfWeek = 7;
    const char* past = VqfImage::kItemPastEnd;
    const char* noDate = VqfImage::kNoDate;
    const Case cases[] = {
        {"a counter of length 8 is a value; the next item starts 12 bytes on", counter8, nullptr, true, 2, true},
        {"a last item longer than the file", overlong, past, false, 1, false},
        {"a 1,000-byte picture item is kept", smallPicture, nullptr, true, 1, true},
        {"a header cut short", cutHeader, past, false, 1, false},
        {"an empty file gives no image", {}, nullptr, false, 0, false},
        {"more items than an image holds", tooMany, VqfImage::kTooManyItems, false, 0, false},
        {"a file larger than an image file: not read", tooLarge, nullptr, false, 1, false},
        {"a length beyond the file: nothing allocated", hugeLength, past, false, 0, false},
        {"a whole time of 29 February 2008, a leap second", dated(leapDay), nullptr, true, 2, true},
        {"an all-zero time: none known", dated(CaptureTime()), nullptr, true, 2, true},
        {"29 February 2009", dated(archiveTime(29, 1, 109, 10)), noDate, false, 2, false},
        {"month 12", dated(archiveTime(7, 12, 109, 10)), noDate, false, 2, false},
        {"day 0 of a time not all zero", dated(archiveTime(0, 2, 109, 10)), noDate, false, 2, false},
        {"24 hours", dated(archiveTime(7, 2, 109, 24)), noDate, false, 2, false},
        {"a year past 9999", dated(archiveTime(7, 2, 8100, 10)), noDate, false, 2, false},
        {"day 7 of the week", dated(weekDay), noDate, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("5.vqf", c.bytes);
        // Compares the texts and also accepts null on both sides, which is how a whole file is
        // expected.
        EXPECT_STREQ(VqfImage::fault(c.bytes.data(), uint32_t(c.bytes.size())), c.fault);
        CountPtr<VqfImage> items;
        // The item reader is not asked about the file with too many items, so that case's item
        // count is never compared.
        if (c.fault != VqfImage::kTooManyItems) {
            // Succeeds for damaged bytes too and gives the items before the damage: one for the
            // overlong item, none for the huge length.
            ASSERT_TRUE(VqfImage::fromBytes(c.bytes.data(), uint32_t(c.bytes.size()), items));
            EXPECT_EQ(items->mItems.count(), c.items);
        }
        // Made anew for each case, so a message about an earlier file cannot count for this one.
        LogCapture log;
        CountPtr<VqfImage> image;
        ASSERT_EQ(gVideoArchiveImageStore.readVqfFile("5.vqf", image), c.read);
        // Without a fault only the start of the message is searched for, and it must be absent.
        // This covers the empty and the too large file, which are refused without being called
        // damaged.
        EXPECT_EQ(log.contains(std::string("5.vqf is damaged, not read: ") + (c.fault ? c.fault : "")),
                  c.fault != nullptr);
        if (!c.read) {
            EXPECT_FALSE(image.isValid());
            EXPECT_EQ(readBytes("5.vqf"), c.bytes) << "a refused file is left as it was";
            continue;
        }
        EXPECT_EQ(image->mItems.count(), c.items);
        Array<uint8_t> again;
        ASSERT_TRUE(image->toBytes(again));
        const std::vector<uint8_t> rewritten(again.firstPos(), again.firstPos() + again.count());
        // The counter's odd length of 8 has to survive too: writing it as 4 would make the bytes
        // differ.
        EXPECT_EQ(rewritten == c.bytes, c.rewritesSame);
    }
    writeBytes("5.vqf", counter8);
    CountPtr<VqfImage> image;
    ASSERT_TRUE(gVideoArchiveImageStore.readVqfFile("5.vqf", image));
    // The value is the word right after the header, whatever the length said; the title after it
    // is found at the proper place.
    EXPECT_EQ(image->find(VqfImage::kMarkupCounter)->mValue, 5u);
    CountPtr<String> title;
    ASSERT_TRUE(VideoArchiveImageStore::getText(image, VqfImage::kTitle, title));
    EXPECT_EQ(*title, String("A"));
    writeBytes("5.vqf", smallPicture);
    ASSERT_TRUE(gVideoArchiveImageStore.readVqfFile("5.vqf", image));
    // The item was kept, yet a block of the wrong size is not handed out as a picture.
    EXPECT_FALSE(VideoArchiveImageStore::getPicture(image).isValid());
}

TEST_F(VqfFileTest, theFileIsNamedByTheSignedIdAndAFailedWriteSaysSoAndKeepsTheOldFile)
{
    CountPtr<VqfImage> image(new VqfImage);
    // 2147483648 is one more than the largest signed 32-bit value, so as a signed id it reads
    // -2147483648. The image has only this item, hence the 12 bytes.
    image->mItems.append(VqfImage::makeValue(VqfImage::kImageId, 2147483648u));
    ASSERT_TRUE(gVideoArchiveImageStore.writeVqfFile(image, true));
    EXPECT_EQ(readBytes("-2147483648.vqf").size(), 12u);

    // A folder where the file would go: it cannot be replaced, and the folder stays as it was.
    ASSERT_EQ(mkdir(imageFile("99.vqf").c_str(), 0700), 0);
    // The file keeps the folder from being empty, so it could not be removed as an empty one, and
    // it shows afterwards that nothing inside was touched.
    writeBytes("99.vqf/keep", {1});
    CountPtr<VqfImage> blocked(new VqfImage);
    blocked->mItems.append(VqfImage::makeValue(VqfImage::kImageId, 99));
    LogCapture log;
    EXPECT_FALSE(gVideoArchiveImageStore.writeVqfFile(blocked, true));
    EXPECT_TRUE(log.contains("Unable to write 99.vqf"));
    EXPECT_EQ(readBytes("99.vqf/keep").size(), 1u);
}

TEST_F(VqfFileTest, textsTakeTheFirstItemAndAChangeAddsBeforeItRemoves)
{
    CountPtr<VqfImage> image(new VqfImage);
    // An image without a counter item answers 1, not 0.
    EXPECT_EQ(VideoArchiveImageStore::getMarkupCounter(image), 1u);
    ASSERT_TRUE(gVideoArchiveImageStore.setText(image, VqfImage::kFileName, String("first")));
    // Appended directly because setText replaces a text of the same type and would never leave
    // two. The eight bytes are three characters and an ending zero, two bytes each.
    image->mItems.append(VqfImage::makeBlock(VqfImage::kFileName, "s\0e\0c\0\0\0", 8));
    CountPtr<String> text;
    ASSERT_TRUE(VideoArchiveImageStore::getText(image, VqfImage::kFileName, text));
    EXPECT_EQ(*text, String("first"));
    // The new text goes to the end and then the first of its type is removed: "first", "sec"
    // becomes "sec", "new".
    ASSERT_TRUE(gVideoArchiveImageStore.setText(image, VqfImage::kFileName, String("new")));
    uint32_t position = 0;
    int32_t type = 0;
    // The position is carried from call to call, so it must start at 0 and be left alone between
    // calls; the third call finds no more texts and returns false.
    ASSERT_TRUE(VideoArchiveImageStore::nextText(image, position, type, text));
    EXPECT_EQ(*text, String("sec"));
    ASSERT_TRUE(VideoArchiveImageStore::nextText(image, position, type, text));
    EXPECT_EQ(*text, String("new"));
    EXPECT_FALSE(VideoArchiveImageStore::nextText(image, position, type, text));
    // A crosshair is not a text item, so the type is refused.
    EXPECT_FALSE(gVideoArchiveImageStore.setText(image, VqfImage::kCrosshair, String("no")));

    ASSERT_TRUE(gVideoArchiveImageStore.setText(image, VqfImage::kTitle, String("Lid")));
    // A text no file could hold is refused, and the title it would replace stays.
    const std::string huge(VqfImage::kMaxFileBytes / 2, 'a');
    // At two bytes a character the text alone reaches the file limit, leaving no room for its
    // header. The refusal has to come before the old title is removed.
    EXPECT_FALSE(gVideoArchiveImageStore.setText(image, VqfImage::kTitle, String(huge.c_str())));
    ASSERT_TRUE(VideoArchiveImageStore::getText(image, VqfImage::kTitle, text));
    EXPECT_EQ(*text, String("Lid"));
    // Setting an empty text removes the item instead of storing an empty one.
    ASSERT_TRUE(gVideoArchiveImageStore.setText(image, VqfImage::kTitle, String()));
    EXPECT_EQ(image->findIndex(VqfImage::kTitle), -1);
    // Compares addresses: the store's current image is this very object, not an equal copy.
    EXPECT_EQ(&*gVideoArchiveImageStore.currentImage(), &*image);
    int32_t texts = 0, markups = 0;
    VideoArchiveImageStore::countItems(image, texts, markups);
    // "sec" and "new" remain; the removed title no longer counts.
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(markups, 0);
}

TEST_F(VqfFileTest, aDuplicateTakesANewIdAndCopiesEveryOtherItem)
{
    CountPtr<VqfImage> image = archived(30);
    gVideoArchiveImageStore.setText(image, VqfImage::kTitle, String("Gear"));
    CountPtr<VqfImage> copy;
    ASSERT_TRUE(gVideoArchiveImageStore.duplicateImage(image, copy));
    // Archiving used 30, so the copy takes 31 and the next id moves on to 32.
    EXPECT_EQ(VideoArchiveImageStore::getImageId(copy), 31);
    EXPECT_EQ(gVideoArchiveImageStore.getNextId(), 32u);
    // The counts agree because the new id stands in place of the old one and is not added beside
    // it.
    EXPECT_EQ(copy->mItems.count(), image->mItems.count());
    EXPECT_TRUE(VideoArchiveImageStore::getPicture(copy).isValid());
    String name;
    VideoArchiveImageStore::getDisplayName(copy, name);
    // The copied title "Gear" plays no part in the displayed name; only the file name text set
    // below goes in front of the id.
    EXPECT_EQ(name, String("I31"));
    gVideoArchiveImageStore.setText(copy, VqfImage::kFileName, String("Gear"));
    VideoArchiveImageStore::getDisplayName(copy, name);
    EXPECT_EQ(name, String("Gear_I31"));
}
