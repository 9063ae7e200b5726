// The image list: its sort modes, the keyword search and the texts of its columns.
#include "ArchiveFixture.h"

#include "clientex/DemoPicture.h"
#include "geometry/core/MathVideoImage.h"
#include "misc/DisplaySettings.h"

namespace {

// Fills the internal memory with small sets of images and compares what the list shows with orders
// and texts worked out by hand. fill archives one image per Shot and then rebuilds the list;
// shownIds reads the ids back in shown order. A test loads the store before it calls fill, and the
// tests of dates and of the USB drive build their images or files themselves.
struct Shot {
    int32_t id;
    const char* name;   // null: no file name text
    const char* title;  // null: no title
    int32_t hours;
    const char* keywords;
};

// Images in the internal memory, in this folder order.
void fill(std::initializer_list<Shot> shots)
{
    for (const Shot& s : shots) {
        // The day is the same for each image, so only the hour separates them when sorting by
        // time.
        const CaptureTime time = archiveTime(7, 2, 109, s.hours);
        // Setting the next id before archiving gives the image the id the Shot asks for, so ids
        // need not rise with the folder order.
        gVideoArchiveImageStore.setNextId(static_cast<uint32_t>(s.id));
        CountPtr<VqfImage> image;
        int32_t id = 0;
        // A failed ASSERT leaves only fill, not the test that called it.
        ASSERT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, time));
        if (s.name != nullptr)
            gVideoArchiveImageStore.setText(image, VqfImage::kFileName, String(s.name));
        if (s.title != nullptr)
            gVideoArchiveImageStore.setText(image, VqfImage::kTitle, String(s.title));
        if (s.keywords != nullptr)
            gVideoArchiveImageStore.setText(image, VqfImage::kKeywords, String(s.keywords));
    }
    // The texts are set after archiving, so the list is rebuilt once they are all in place.
    gVideoArchiveImageStore.rebuildList();
}

std::vector<int32_t> shownIds()
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < gVideoArchiveImageList.count(); ++i) {
        CountPtr<VqfImage> image;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with
        // a result cannot do.
        EXPECT_TRUE(gVideoArchiveImageList.getImageAt(i, image));
        ids.push_back(VideoArchiveImageStore::getImageId(image));
    }
    return ids;
}

}  // namespace

using ImageListTest = ArchiveTest;

TEST_F(ImageListTest, eachSortModeOrdersTheEntriesByItsKey)
{
    gVideoArchiveImageStore.load();
    fill({{3, nullptr, "beta", 9, nullptr},
          {12, nullptr, nullptr, 10, nullptr},
          {5, "Gear", "alpha", 8, nullptr},
          {7, nullptr, "gamma", 11, nullptr}});
    struct Case {
        int32_t mode;
        std::vector<int32_t> ids;
    };
    // The names are I3, I12, I7 and, for image 5, one starting with Gear. Mode 1 sorts them
    // downwards (I7, I3, I12, Gear) and mode 2 upwards. Mode 4 puts the oldest first: hours 8, 9,
    // 10, 11 give 5, 3, 12, 7. Modes 0 and 9 show the folder order.
    const Case cases[] = {
        {0, {3, 12, 5, 7}}, {1, {7, 3, 12, 5}},  // "I3" > "I12": texts compare, not numbers
        {2, {5, 12, 3, 7}}, {3, {7, 12, 3, 5}},  // newest first
        {4, {5, 3, 12, 7}}, {5, {7, 3, 12, 5}},  // the untitled one behind those before it
        {6, {5, 3, 12, 7}},                      // titles in order around it
        {9, {3, 12, 5, 7}},
    };
    // The cases run one after another on the same list, so mode 9 has to bring back the folder
    // order from the title order that mode 6 left.
    for (const Case& c : cases) {
        gVideoArchiveImageList.setSortMode(c.mode);
        EXPECT_EQ(shownIds(), c.ids) << "mode " << c.mode;
    }
    // The same mode again leaves the shown order alone, even when the order is stale.
    gVideoArchiveImageList.setSortMode(6);
    // Mode 6 shows 5, 3, 12, 7 and this drops the 5; setting mode 6 again does not bring it back.
    gVideoArchiveImageList.removeAt(0);
    gVideoArchiveImageList.setSortMode(6);
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{3, 12, 7}));
}

TEST_F(ImageListTest, checkMarksAndColumnsFollowTheShownOrder)
{
    gVideoArchiveImageStore.load();
    fill({{3, nullptr, nullptr, 9, nullptr}, {12, "Gear", "lid", 10, nullptr}});
    // Newest first turns the folder order round: image 12 (10:00) is at position 0 and image 3
    // (9:00) at position 1. A mix-up of folder and shown positions would fail below.
    gVideoArchiveImageList.setSortMode(3);
    gVideoArchiveImageList.setChecked(0, true);
    EXPECT_TRUE(gVideoArchiveImageList.isChecked(0));
    EXPECT_FALSE(gVideoArchiveImageList.isChecked(1));
    EXPECT_FALSE(gVideoArchiveImageList.isChecked(7));
    EXPECT_EQ(gVideoArchiveImageList.countChecked(), 1);
    int32_t position = -1;
    ASSERT_TRUE(gVideoArchiveImageList.indexOfId(3, position));
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(gVideoArchiveImageList.indexOfId(0, position));
    String text("kept");
    // Column 2 is the title. Image 3 has none, so the caller's text is left as it was.
    gVideoArchiveImageList.getColumnText(1, 2, text, false);
    EXPECT_EQ(text, String("kept"));
    gVideoArchiveImageList.getColumnText(0, 0, text, true);
    EXPECT_EQ(text, String("Gear_I12"));
    gVideoArchiveImageList.getColumnText(1, 0, text, true);
    EXPECT_EQ(text, String("I3"));
    gVideoArchiveImageList.setAllChecked(true);
    EXPECT_EQ(gVideoArchiveImageList.countChecked(), 2);
    // A rebuild makes the entries anew, and the check marks do not survive it.
    gVideoArchiveImageStore.rebuildList();
    EXPECT_EQ(gVideoArchiveImageList.countChecked(), 0);
}

TEST_F(ImageListTest, theKeywordSearchMatchesWordsInsideTheKeywordsCaseSensitively)
{
    gVideoArchiveImageStore.load();
    fill({{1, nullptr, nullptr, 9, "cylinder lid, steel"},
          {2, nullptr, nullptr, 9, "Lid"},
          {3, nullptr, nullptr, 9, nullptr}});
    Array<String> words;
    // An empty word must be passed over: as a piece of text it is inside every keyword text, and
    // image 2 would be found as well.
    words.append(String());
    words.append(String("lid"));
    gVideoArchiveImageStore.searchKeywords(words);
    EXPECT_EQ(shownIds(), std::vector<int32_t>{1});
    // The filter is switched on by hand here, to see that a rebuild switches it off and lists all
    // three images again.
    gVideoArchive.setKeywordFilter(true);
    gVideoArchiveImageStore.rebuildList();
    EXPECT_FALSE(gVideoArchive.isKeywordFilterOn());
    EXPECT_EQ(gVideoArchiveImageList.count(), 3);
}

TEST_F(ImageListTest, theDateTextFollowsTheDateFormat)
{
    KeepGlobal<CountPtr<DisplaySettings>> keep(gDisplaySettings);
    gDisplaySettings = new DisplaySettings();
    // Month 2 counts from 0 and is March; year 109 counts from 1900 and shows as 09.
    const CaptureTime time = archiveTime(7, 2, 109, 14, 5, 9);
    uint8_t bytes[36];
    time.toBytes(bytes);
    CountPtr<VqfImage> image(new VqfImage);
    String text;
    // An image without a time item has no date text, and the call says so by returning false.
    EXPECT_FALSE(VideoArchiveImageStore::getDateText(image, text));
    image->mItems.append(VqfImage::makeBlock(VqfImage::kArchiveTime, bytes, sizeof bytes));
    for (const bool euro : {true, false}) {
        gDisplaySettings->setEuroDate(euro);
        ASSERT_TRUE(VideoArchiveImageStore::getDateText(image, text));
        EXPECT_EQ(text, String(euro ? "07/03/09 14:05:09" : "03/07/09 14:05:09"));
    }
}

// A file whose time item is all zero (no time known) is listed with no date, not one of the year
// -100; the list's column of a dated one shows its date.
TEST_F(ImageListTest, anAllZeroTimeListsNoDate)
{
    KeepGlobal<CountPtr<DisplaySettings>> keep(gDisplaySettings);
    gDisplaySettings = new DisplaySettings();
    writeImageFile("3.vqf", 3);
    // An item is a type word, a length word and then its bytes: here type 2 with 36 bytes, all
    // zero.
    std::vector<uint8_t> zero;
    appendWord(zero, 2);
    appendWord(zero, 36);
    zero.resize(zero.size() + 36, 0);
    std::vector<uint8_t> head;
    for (uint32_t word : {1u, 4u, 4u, 0u, VqfImage::kPictureBytes})
        appendWord(head, word);
    head.resize(head.size() + VqfImage::kPictureBytes, 0);
    head.insert(head.end(), zero.begin(), zero.end());
    writeBytes("4.vqf", head);
    gVideoArchive.selectUsbDrive();
    ASSERT_EQ(gVideoArchiveImageList.count(), 2);
    for (int32_t position = 0; position < 2; ++position) {
        // The starting text shows that the undated entry's column is really emptied and not just
        // left alone.
        String text("unchanged");
        gVideoArchiveImageList.getColumnText(position, 1, text, false);
        // The expected text goes by id, so the test does not depend on the order in which the
        // drive lists its files.
        EXPECT_EQ(text, String(gVideoArchiveImageList.idAt(position) == 3 ? "03/07/09 14:00:00" : ""));
    }
    gVideoArchive.selectInternalDrive();
    gVideoArchiveImageStore.readDirectory(false);
}

TEST_F(ImageListTest, showingAnEntryPutsItsPictureIntoTheStoredFrame)
{
    gVideoArchiveImageStore.load();
    fill({{4, nullptr, nullptr, 9, nullptr}});
    CountPtr<VqfImage> image;
    ASSERT_TRUE(gVideoArchiveImageList.getImageAt(0, image));
    CountPtr<VqfData> picture = VideoArchiveImageStore::getPicture(image);
    ASSERT_TRUE(picture.isValid());
    // Pixels are 16 bits, low byte first: bytes 1282 and 1283 hold 0x34 and 0x12, which is 0x1234
    // at pixel 641.
    picture->mData[2 * 641] = 0x34;
    picture->mData[2 * 641 + 1] = 0x12;
    ASSERT_TRUE(gVideoArchiveImageList.showEntry(0));
    ASSERT_NE(gVideoFrame, nullptr);
    EXPECT_EQ(gVideoFrame[641], 0x1234);
    EXPECT_FALSE(gVideoArchiveImageList.showEntry(1));
    EXPECT_TRUE(gVideoArchiveImageList.showIfListed(image));

    // A picture item of another size is no picture.
    CountPtr<VqfImage> odd(new VqfImage);
    // It carries the listed image's id, so that the 1000-byte picture is what gets it refused.
    odd->mItems.append(VqfImage::makeValue(VqfImage::kImageId, 4));
    odd->mItems.append(VqfImage::makeBlock(VqfImage::kPicture, nullptr, 1000));
    EXPECT_FALSE(gVideoArchiveImageList.showIfListed(odd));
    // The fixture's keepers do not cover the frame's pixels, so the test clears the one it set.
    gVideoFrame[641] = 0;
}
