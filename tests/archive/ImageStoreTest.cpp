// The image store: the internal memory's bookings, the ids it gives out, the USB drive's files
// and the settings it keeps.
#include "ScreenArchiveFixture.h"

#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/MathVideoImage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "archive/VAFolderViewWindow.h"
#include "clientex/UsbDrive.h"
#include "containers/MemoryAllocator.h"
#include "text/TextList.h"

namespace {

int32_t archiveOne()
{
    CountPtr<VqfImage> image;
    int32_t id = 0;
    EXPECT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, CaptureTime()));
    return id;
}

bool booked(int32_t id)
{
    for (uint32_t i = 0; i < VideoArchiveImageStore::kEntries; ++i) {
        const VideoArchiveImageStore::Entry& e = gVideoArchiveImageStore.entry(i);
        if (e.used == 1 && e.kind == 1 && e.imageId == static_cast<uint32_t>(id))
            return true;
    }
    return false;
}

}  // namespace

using ImageStoreTest = ScreenArchiveTest;

TEST_F(ImageStoreTest, theInternalMemoryHoldsFortyEightImagesAndDeletingOneFreesItsPair)
{
    gVideoArchiveImageStore.load();
    for (int i = 0; i < 48; ++i)
        archiveOne();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(gVideoArchiveImageStore.entry(95).imageId, 48u);
    const int32_t over = archiveOne();
    ASSERT_EQ(messages(), std::vector<std::string>{"ImageArchiveFull"});
    EXPECT_FALSE(booked(over));
    EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), 49u);
    EXPECT_EQ(gVideoArchiveImageList.count(), 49);

    CountPtr<VqfImage> fifth;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(5, fifth));
    gVideoArchiveImageStore.deleteInternalImage(fifth);
    EXPECT_EQ(gVideoArchiveImageStore.entry(8).used, 0u);
    EXPECT_EQ(gVideoArchiveImageStore.entry(9).used, 0u);
    EXPECT_FALSE(gVideoArchiveImageStore.imageExists(5, false));
    messages().clear();
    const int32_t next = archiveOne();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(gVideoArchiveImageStore.entry(8).imageId, static_cast<uint32_t>(next));
    EXPECT_EQ(gVideoArchiveImageStore.entry(9).imageId, static_cast<uint32_t>(next));

    uint8_t table[VideoArchiveImageStore::kTableBytes];
    ASSERT_TRUE(sramRead(VideoArchiveImageStore::kSection, "VA_StorageTable", table, sizeof table));
    EXPECT_EQ(vqfWord(table + 12 * 8 + 8), static_cast<uint32_t>(next));
    // Every start empties the table, whatever the image held.
    gVideoArchiveImageStore.load();
    EXPECT_FALSE(booked(next));
    EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), 0u);
    ASSERT_TRUE(sramRead(VideoArchiveImageStore::kSection, "VA_StorageTable", table, sizeof table));
    EXPECT_EQ(vqfWord(table + 12 * 8 + 8), 0u);
}

// Archiving on with the internal memory full keeps the latest temporary images only: the oldest
// goes with a log line, every booked image stays, and the heap stops growing by a picture each.
TEST_F(ImageStoreTest, aFullInternalMemoryKeepsOnlyTheLatestTemporaryImages)
{
    gVideoArchiveImageStore.load();
    for (int i = 0; i < 48; ++i)
        archiveOne();
    std::vector<int32_t> temporaries;
    for (uint32_t i = 0; i < kTemporaryImagesHeld; ++i)
        temporaries.push_back(archiveOne());
    const int64_t freeHeld = gHeap != nullptr ? gHeap->getFreeSize() : 0;
    LogCapture log;
    constexpr uint32_t kMore = 12;
    for (uint32_t i = 0; i < kMore; ++i)
        temporaries.push_back(archiveOne());

    EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), 48u + kTemporaryImagesHeld);
    EXPECT_EQ(gVideoArchiveImageList.count(), static_cast<int32_t>(48 + kTemporaryImagesHeld));
    for (int32_t id = 1; id <= 48; ++id)
        EXPECT_TRUE(booked(id) && gVideoArchiveImageStore.isListed(id)) << id;
    for (uint32_t i = 0; i < temporaries.size(); ++i) {
        const bool kept = i >= kMore;
        EXPECT_EQ(gVideoArchiveImageStore.isListed(temporaries[i]), kept) << temporaries[i];
        EXPECT_EQ(log.contains("Temporary image " + std::to_string(temporaries[i]) + " dropped, 16 are kept"), !kept);
    }
    if (gHeap != nullptr) {
        EXPECT_LT(freeHeld - int64_t(gHeap->getFreeSize()), int64_t(2 * VqfImage::kPictureBytes))
            << "a dropped image's picture is held";
    }
}

// Archiving on and on to a USB drive that takes no file (its image folder cannot be made: a file
// stands in its place) keeps the latest temporary images only, as the internal memory does: each
// archive says the memory is full, the oldest goes with a log line, and the heap stops growing by
// a picture each. With the drive taking files again, the next archive is saved and kept.
TEST_F(ImageStoreTest, aDriveThatTakesNoFileKeepsOnlyTheLatestTemporaryImages)
{
    KeepGlobal<uint32_t> installed(gUsbDriveInstalled);
    gUsbDriveInstalled = 1;
    gVideoArchiveImageStore.load();
    gVideoArchive.selectUsbDrive();
    ASSERT_TRUE(std::filesystem::remove_all(imageFolder()) > 0);
    std::ofstream(imageFolder()) << "not a folder";
    ASSERT_TRUE(std::filesystem::is_regular_file(imageFolder()));
    ASSERT_TRUE(gVideoArchive.isUsbDrive());
    std::vector<int32_t> temporaries;
    for (uint32_t i = 0; i < kTemporaryImagesHeld; ++i)
        temporaries.push_back(archiveOne());
    const int64_t freeHeld = gHeap != nullptr ? gHeap->getFreeSize() : 0;
    LogCapture log;
    constexpr uint32_t kMore = 500;
    for (uint32_t i = 0; i < kMore; ++i)
        temporaries.push_back(archiveOne());
    EXPECT_EQ(std::count(messages().begin(), messages().end(), "ImageArchiveFull"),
              int32_t(kTemporaryImagesHeld + kMore));
    EXPECT_EQ(gVideoArchiveImageStore.usbImages().count(), kTemporaryImagesHeld);
    EXPECT_EQ(gVideoArchiveImageList.count(), int32_t(kTemporaryImagesHeld));
    for (uint32_t i = 0; i < temporaries.size(); ++i) {
        const bool kept = i >= kMore;
        EXPECT_EQ(gVideoArchiveImageStore.isListed(temporaries[i]), kept) << temporaries[i];
        EXPECT_EQ(log.contains("Temporary image " + std::to_string(temporaries[i]) +
                               " dropped, 16 are kept while the drive takes none"),
                  !kept);
    }
    if (gHeap != nullptr) {
        EXPECT_LT(freeHeld - int64_t(gHeap->getFreeSize()), int64_t(2 * VqfImage::kPictureBytes))
            << "a dropped image's picture is held";
    }
    std::filesystem::remove(imageFolder());
    const int32_t saved = archiveOne();
    EXPECT_TRUE(std::filesystem::exists(imageFile(std::to_string(saved) + ".vqf")));
    EXPECT_TRUE(gVideoArchiveImageStore.isListed(saved));
    gVideoArchive.selectInternalDrive();
    gVideoArchiveImageStore.readDirectory(false);
}

// Many images deleted at once, as the folder view's CANCEL does, go as one by one would: on the
// drive each listed id's item file, in the internal memory each booked image's pair; the rest,
// an id given twice and an id nothing lists change nothing; the list is rebuilt without them.
TEST_F(ImageStoreTest, deletingManyAtOnceTakesEachListedImageAsOneByOne)
{
    gVideoArchiveImageStore.load();
    for (int i = 0; i < 7; ++i)
        archiveOne();
    CountPtr<VqfImage> fourth;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(4, fourth));
    gVideoArchiveImageStore.deleteInternalImage(fourth);  // its booking freed: listed no more
    Array<int32_t> ids;
    for (int32_t id : {5, 2, 2, 99, 4})
        ids.append(id);
    int32_t calls = 0;
    gVideoArchiveImageStore.deleteFromDrive(
        ids, false, [](void* n) { ++*static_cast<int32_t*>(n); }, &calls);
    EXPECT_EQ(calls, 0) << "the internal memory has no files to wait for";
    EXPECT_FALSE(booked(2));
    EXPECT_FALSE(booked(5));
    EXPECT_TRUE(booked(1));
    EXPECT_TRUE(booked(7));
    EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), 4u);
    EXPECT_EQ(gVideoArchiveImageList.count(), 4);

    gVideoArchive.selectUsbDrive();
    gVideoArchiveImageStore.setNextId(20);
    for (int i = 0; i < 5; ++i)
        archiveOne();
    writeBytes("30.vqf", readBytes("20.vqf"));  // a file whose image is not listed: its id is 20
    ids.removeAll();
    for (int32_t id : {22, 20, 24, 30})
        ids.append(id);
    gVideoArchiveImageStore.deleteFromDrive(
        ids, true, [](void* n) { ++*static_cast<int32_t*>(n); }, &calls);
    EXPECT_EQ(calls, 3) << "once after each file";
    for (int32_t id : {20, 22, 24})
        EXPECT_FALSE(std::filesystem::exists(imageFile(std::to_string(id) + ".vqf"))) << id;
    for (int32_t id : {21, 23, 30})
        EXPECT_TRUE(std::filesystem::exists(imageFile(std::to_string(id) + ".vqf"))) << id;
    EXPECT_EQ(gVideoArchiveImageStore.usbImages().count(), 2u);
    EXPECT_EQ(gVideoArchiveImageList.count(), 2);
    EXPECT_TRUE(gVideoArchiveImageStore.isListed(21));
    EXPECT_TRUE(gVideoArchiveImageStore.isListed(23));
    gVideoArchive.selectInternalDrive();
}

TEST_F(ImageStoreTest, idsRunToTheLastAndStartAgainAtOneReplacingTheOldImageOne)
{
    gVideoArchiveImageStore.load();
    EXPECT_EQ(archiveOne(), 1);
    gVideoArchiveImageStore.setNextId(4294967295u);
    EXPECT_EQ(archiveOne(), -1);
    EXPECT_EQ(gVideoArchiveImageStore.getNextId(), 1u);
    EXPECT_EQ(sramRead(VideoArchiveImageStore::kSection, "VA_NextId", int32_t(0)), 1);
    EXPECT_EQ(archiveOne(), 1);
    EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), 2u);

    struct Stored {
        int32_t value;
        uint32_t next;
    };
    for (const Stored s : {Stored{0, 1}, Stored{7, 7}, Stored{-1, 4294967295u}}) {
        ASSERT_TRUE(sramWrite(VideoArchiveImageStore::kSection, "VA_NextId", s.value));
        gVideoArchiveImageStore.load();
        EXPECT_EQ(gVideoArchiveImageStore.getNextId(), s.next) << s.value;
    }
    gVideoArchiveImageStore.setNextId(0);
    EXPECT_EQ(gVideoArchiveImageStore.getNextId(), 1u);
}

TEST_F(ImageStoreTest, loweringTheNextIdUnlinksTheFeaturesOfTheIdsToBeGivenAgain)
{
    KeepGlobal<CountPtr<FeatureList>> keepList(gFeatureList);
    gFeatureList = new FeatureList;
    const int32_t shown[] = {9, 10, 39, 40};
    for (int32_t id : shown) {
        VideoImageFeature* feature = new VideoImageFeature;
        feature->setImageId(id);
        feature->setName(String("V") += id);
        gFeatureList->add(CountPtr<Feature>(feature));
    }
    gVideoArchiveImageStore.setNextId(40);
    gVideoArchiveImageStore.setNextId(10);
    const int32_t expected[] = {9, 0, 0, 40};
    for (int32_t i = 0; i < 4; ++i) {
        CountPtr<Feature> feature;
        ASSERT_TRUE(gFeatureList->getAt(i, feature));
        EXPECT_EQ(static_cast<VideoImageFeature&>(*feature).getImageId(), expected[i]) << shown[i];
    }
    CountPtr<VqfImage> image(new VqfImage);
    image->mItems.append(VqfImage::makeValue(VqfImage::kImageId, 40));
    CountPtr<Feature> found;
    ASSERT_TRUE(VideoArchiveImageStore::findFeatureOfImage(image, found));
    EXPECT_EQ(static_cast<VideoImageFeature&>(*found).getImageId(), 40);
}

TEST_F(ImageStoreTest, theUsbDriveKeepsOneItemFilePerImage)
{
    gVideoArchiveImageStore.load();
    gVideoArchive.selectUsbDrive();
    ASSERT_TRUE(gVideoArchive.isUsbDrive());
    gVideoArchiveImageStore.setNextId(12);
    const int32_t id = archiveOne();
    EXPECT_EQ(id, 12);
    EXPECT_EQ(readBytes("12.vqf").size(), 12u + 8u + 522240u + 8u + 36u);
    EXPECT_EQ(gVideoArchiveImageStore.usbImages().count(), 1u);
    EXPECT_FALSE(booked(12));

    // Changed texts reach the drive when the view mode changes.
    CountPtr<VqfImage> image;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(12, image));
    gVideoArchiveImageStore.setText(image, VqfImage::kTitle, String("cover"));
    gVideoArchiveImageStore.saveCurrentImage();
    EXPECT_FALSE(gVideoArchiveImageStore.currentImage().isValid());
    gVideoArchiveImageStore.readDirectory(false);
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(12, image));
    CountPtr<String> title;
    ASSERT_TRUE(VideoArchiveImageStore::getText(image, VqfImage::kTitle, title));
    EXPECT_EQ(*title, String("cover"));

    writeBytes("I12.jpg", {0xFF, 0xD8});
    gVideoArchiveImageStore.deleteImage(image);
    EXPECT_TRUE(readBytes("12.vqf").empty());
    EXPECT_EQ(readBytes("I12.jpg").size(), 2u);
    EXPECT_EQ(gVideoArchiveImageStore.usbImages().count(), 0u);
    gVideoArchive.selectInternalDrive();
}

// A copy to the drive renames its JPEG, then its item file: a cut between the two leaves the JPEG
// of an image nothing lists beside the item file's whole temporary, and the next start removes
// both. A JPEG whose own temporary is still there (the cut came before the renames), whose item
// file is in place, or that a deletion left, stays.
TEST_F(ImageStoreTest, aCopyCutBetweenItsRenamesLeavesNoJpegAfterTheNextStart)
{
    gVideoArchiveImageStore.load();
    gVideoArchive.selectUsbDrive();
    gVideoArchiveImageStore.setNextId(7);
    ASSERT_EQ(archiveOne(), 7);
    const std::vector<uint8_t> item = readBytes("7.vqf");
    ASSERT_FALSE(item.empty());
    gVideoArchive.selectInternalDrive();
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    struct Case {
        const char* name;
        bool jpegTemporary;
        bool itemFile;
        bool jpegStays;
    };
    const Case cases[] = {
        {"cut between the renames", false, false, false},
        {"cut before the first rename", true, false, true},
        {"a replacing copy cut between the renames", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(imageFile("7.vqf"));
        writeBytes("7.vqf.tmp999999", item);  // no live save holds it
        writeBytes("I7.jpg", jpeg);
        writeBytes("I8.jpg", jpeg);  // a deleted image's, kept
        if (c.jpegTemporary)
            writeBytes("I7.jpg.tmp999999", jpeg);
        if (c.itemFile)
            writeBytes("7.vqf", item);
        LogCapture log;
        gVideoArchiveImageStore.load();
        EXPECT_FALSE(std::filesystem::exists(imageFile("7.vqf.tmp999999")));
        EXPECT_FALSE(std::filesystem::exists(imageFile("I7.jpg.tmp999999")));
        EXPECT_EQ(std::filesystem::exists(imageFile("I7.jpg")), c.jpegStays);
        EXPECT_EQ(log.contains("Removed I7.jpg: its copy was cut before its item file"), !c.jpegStays);
        EXPECT_EQ(readBytes("I8.jpg"), jpeg);
    }
}

// Every image of a drive is listed in name order, whatever order the folder gives; past the
// listing's bound the first names stay, the folder view and the log say how many more there are
// (no box, which would take the operator's next touch), and deleting the listed ones lists the
// next.
TEST_F(ImageStoreTest, aListingHoldsEveryImageByNameAndTellsOfThosePastItsBound)
{
    KeepGlobal<CountPtr<TextList>> kept(gCurrentText);
    gCurrentText = new TextList;
    gCurrentText->init();
    gCurrentText->insert("ImageListCut", "first ~, # more");
    struct Case {
        uint32_t files;
        uint32_t listed;
        bool told;
    } cases[] = {{1000, 1000, false},
                 {VideoArchiveImageStore::kMaxListed + 3, VideoArchiveImageStore::kMaxListed, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        std::vector<uint32_t> ids;
        for (uint32_t i = 1; i <= c.files; ++i)
            ids.push_back(i);
        // Written in a shuffled order, so the folder's order is not the names'.
        uint32_t seed = 7;
        for (uint32_t i = c.files - 1; i > 0; --i)
            std::swap(ids[i], ids[(seed = seed * 1103515245u + 12345u) % (i + 1)]);
        for (uint32_t id : ids)
            writeImageFile(std::to_string(id) + ".vqf", id);
        writeBytes("notes.txt", {1, 2, 3});
        messages().clear();
        LogCapture log;
        gVideoArchive.selectUsbDrive();
        const Array<CountPtr<VqfImage>>& usb = gVideoArchiveImageStore.usbImages();
        ASSERT_EQ(usb.count(), c.listed);
        EXPECT_EQ(gVideoArchiveImageList.count(), int32_t(c.listed));
        std::vector<std::string> names;
        for (uint32_t id = 1; id <= c.files; ++id)
            names.push_back(std::to_string(id) + ".vqf");
        std::sort(names.begin(), names.end());
        for (uint32_t i = 0; i < usb.count(); ++i) {
            CountPtr<VqfImage> image;
            ASSERT_TRUE(usb.get(i, image));
            ASSERT_EQ(std::to_string(VideoArchiveImageStore::getImageId(image)) + ".vqf", names[i]) << i;
        }
        for (int32_t id : {1, 101, 108})
            EXPECT_TRUE(gVideoArchiveImageStore.isListed(id)) << id;
        EXPECT_EQ(messages(), std::vector<std::string>{});
        EXPECT_EQ(log.contains("3 image files not listed, a listing takes 5000"), c.told);
        EXPECT_EQ(gVideoArchiveImageStore.notListed(), c.files - c.listed);
        String cut;
        listCutText(cut);
        EXPECT_EQ(cut, String(c.told ? "first 5000, 3 more" : ""));
        // An id past the listing is still on the drive: a copy asks before it replaces it.
        EXPECT_TRUE(gVideoArchiveImageStore.imageExists(int32_t(c.files), true));
        if (c.told) {
            Array<int32_t> listed;
            for (int32_t position = 0; position < gVideoArchiveImageList.count(); ++position)
                listed.append(gVideoArchiveImageList.idAt(position));
            gVideoArchiveImageStore.deleteFromDrive(listed, true, nullptr, nullptr);
            ASSERT_EQ(gVideoArchiveImageList.count(), 3);
            for (int32_t position = 0; position < 3; ++position)
                EXPECT_EQ(std::to_string(gVideoArchiveImageList.idAt(position)) + ".vqf", names[c.listed + position]);
            EXPECT_EQ(gVideoArchiveImageStore.notListed(), 0u);
            listCutText(cut);
            EXPECT_EQ(cut, String(""));
        }
        gVideoArchive.selectInternalDrive();
        listCutText(cut);
        EXPECT_EQ(cut, String("")) << "the internal memory is never cut";
        EXPECT_EQ(gVideoArchiveImageList.count(), 0);
        std::filesystem::remove_all(imageFolder());
    }
    gVideoArchiveImageStore.readDirectory(false);
}

// Files of the drive that give no image (larger than a file may be, empty, a name past the
// listing's length) are not listed, and the operator is told so and how many, not the log alone.
TEST_F(ImageStoreTest, filesLeftOutOfTheListingAreToldOnTheScreen)
{
    KeepGlobal<CountPtr<TextList>> kept(gCurrentText);
    gCurrentText = new TextList;
    gCurrentText->init();
    gCurrentText->insert("ImageFilesNotRead", "not listed: #");
    auto idFile = [this](const std::string& name, uint32_t id) { writeImageFile(name, id); };
    struct Case {
        const char* what;
        std::vector<std::string> odd;  // files besides 1.vqf and 2.vqf
        const char* logged;
        const char* told;
    } cases[] = {
        {"none", {}, nullptr, nullptr},
        {"too large, empty",
         {"3.vqf", "4.vqf"},
         "2 image files not listed, they cannot be read whole",
         "not listed: 2"},
        {"name too long",
         {std::string(70, 'x') + ".vqf"},
         "1 image files not listed, their names are too long",
         "not listed: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        idFile("1.vqf", 1);
        idFile("2.vqf", 2);
        for (const std::string& name : c.odd)
            idFile(name, 9);
        if (!c.odd.empty() && c.odd[0] == "3.vqf") {
            ASSERT_EQ(truncate(imageFile("3.vqf").c_str(), VqfImage::kMaxFileBytes + 1), 0);
            ASSERT_EQ(truncate(imageFile("4.vqf").c_str(), 0), 0);
        }
        messages().clear();
        messageTexts().clear();
        LogCapture log;
        gVideoArchive.selectUsbDrive();
        EXPECT_EQ(gVideoArchiveImageList.count(), 2);
        EXPECT_EQ(messages(), c.logged ? std::vector<std::string>{"ImageFilesNotRead"} : std::vector<std::string>{});
        EXPECT_EQ(messageTexts(), c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        gVideoArchive.selectInternalDrive();
        std::filesystem::remove_all(imageFolder());
    }
    gVideoArchiveImageStore.readDirectory(false);
}

// Files whose content does not hold together are left out of the listing as the unreadable ones
// are: each named in the log with the check it failed, all told and counted in one box, none
// changed or removed, neither by the listing nor by deleting what it lists. The first is an
// archived image as the unit writes it; the others are it cut to half, random bytes of its size,
// nothing, it under another id's name, it with a time that is no date, it with bytes after its
// last item, it cut after its id (12 bytes), it with a picture item of 1,000 bytes, and it
// without its time item: no image the unit writes lacks its picture or its time.
TEST_F(ImageStoreTest, damagedFilesAreLeftOutOfTheListingNamedAndKept)
{
    KeepGlobal<CountPtr<TextList>> kept(gCurrentText);
    gCurrentText = new TextList;
    gCurrentText->init();
    gCurrentText->insert("ImageFilesNotRead", "not listed: #");
    std::vector<uint8_t> whole;
    auto item = [&whole](uint32_t type, uint32_t length) {
        appendWord(whole, type);
        appendWord(whole, length);
    };
    item(1, 4);
    appendWord(whole, 1);
    item(0, VqfImage::kPictureBytes);
    whole.resize(whole.size() + VqfImage::kPictureBytes, 0x5A);
    item(2, 36);
    uint8_t time[36];
    CaptureTime at = archiveTime(24, 11, 126, 9, 30);
    at.dayOfWeek = 4;
    at.dayOfYear = 357;
    at.toBytes(time);
    whole.insert(whole.end(), time, time + 36);
    item(6, 56);
    whole.resize(whole.size() + 56, 0);
    ASSERT_EQ(whole.size(), 522368u);
    std::vector<uint8_t> random(whole.size());
    uint32_t seed = 157;
    for (uint8_t& b : random)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    std::vector<uint8_t> renamed = whole;
    renamed[8] = 6;
    std::vector<uint8_t> undated = whole;
    undated[12 + 8 + VqfImage::kPictureBytes + 8 + 16] = 12;  // month 12
    std::vector<uint8_t> trailing = whole;
    trailing.insert(trailing.end(), {1, 2, 3});
    auto renumbered = [](std::vector<uint8_t> bytes, uint8_t id) {
        bytes[8] = id;
        return bytes;
    };
    const std::vector<uint8_t> idOnly(whole.begin(), whole.begin() + 12);
    std::vector<uint8_t> smallPicture(whole.begin(), whole.begin() + 12);
    appendWord(smallPicture, 0);
    appendWord(smallPicture, 1000);
    smallPicture.resize(smallPicture.size() + 1000, 0x5A);
    smallPicture.insert(smallPicture.end(), whole.begin() + 12 + 8 + VqfImage::kPictureBytes, whole.end());
    std::vector<uint8_t> timeless(whole.begin(), whole.begin() + 12 + 8 + VqfImage::kPictureBytes);
    timeless.insert(timeless.end(), whole.end() - 64, whole.end());  // the feature data item
    struct File {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* fault;  // null: listed, or not read for its size
    } files[] = {
        {"1.vqf", whole, nullptr},
        {"2.vqf", std::vector<uint8_t>(whole.begin(), whole.begin() + 261184), VqfImage::kItemPastEnd},
        {"3.vqf", random, VqfImage::fault(random.data(), uint32_t(random.size()))},
        {"4.vqf", {}, nullptr},
        {"5.vqf", renamed, "its image id is not its name"},
        {"7.vqf", undated, VqfImage::kNoDate},
        {"8.vqf", trailing, VqfImage::kItemPastEnd},
        {"9.vqf", renumbered(idOnly, 9), VqfImage::kNoPicture},
        {"10.vqf", renumbered(smallPicture, 10), VqfImage::kNoPicture},
        {"11.vqf", renumbered(timeless, 11), VqfImage::kNoTime},
    };
    ASSERT_EQ(files[7].bytes.size(), 12u);
    ASSERT_EQ(VqfImage::fault(files[8].bytes.data(), uint32_t(files[8].bytes.size())), nullptr)
        << "its items hold together: the listing's own check leaves it out";
    ASSERT_NE(files[2].fault, nullptr);
    for (const File& f : files)
        writeBytes(f.name, f.bytes);
    LogCapture log;
    gVideoArchive.selectUsbDrive();
    ASSERT_EQ(gVideoArchiveImageList.count(), 1);
    EXPECT_EQ(gVideoArchiveImageList.idAt(0), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"ImageFilesNotRead"});
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"not listed: 9"}) << "8 damaged and the empty one";
    for (const File& f : files)
        if (f.fault != nullptr) {
            EXPECT_TRUE(log.contains(std::string("ReadingDir: ") + f.name + " not listed, it is damaged: " + f.fault))
                << f.name;
        }
    EXPECT_TRUE(log.contains("ReadingDir: 1 image files not listed, they cannot be read whole"));
    CountPtr<VqfImage> shown;
    ASSERT_TRUE(gVideoArchiveImageList.getImageAt(0, shown));
    EXPECT_TRUE(VideoArchiveImageStore::getPicture(shown).isValid());
    Array<int32_t> listed;
    listed.append(1);
    gVideoArchiveImageStore.deleteFromDrive(listed, true, nullptr, nullptr);
    EXPECT_FALSE(std::filesystem::exists(imageFile("1.vqf")));
    for (const File& f : files)
        if (std::string(f.name) != "1.vqf") {
            EXPECT_EQ(readBytes(f.name), f.bytes) << f.name << " changed";
        }
    gVideoArchive.selectInternalDrive();
    std::filesystem::remove_all(imageFolder());
    gVideoArchiveImageStore.readDirectory(false);
}

// 200 images of 4 MiB: all are listed, the listing holds a small summary of each, an image is
// read whole when it is handed out and only a few stay whole; a change saved from a whole image
// keeps its file whole.
TEST_F(ImageStoreTest, aDriveOfLargeImagesIsListedWholeWithMemoryForWhatIsShown)
{
    constexpr uint32_t kFiles = 200;
    const std::string title = "Gear housing";
    uint32_t big = 0;
    for (uint32_t id = 1; id <= kFiles; ++id) {
        std::vector<uint8_t> bytes;
        appendWord(bytes, 1);
        appendWord(bytes, 4);
        appendWord(bytes, id);
        appendWord(bytes, uint32_t(VqfImage::kTitle));
        appendWord(bytes, uint32_t(2 * title.size() + 2));
        for (char ch : title + '\0') {
            bytes.push_back(uint8_t(ch));
            bytes.push_back(0);
        }
        appendWord(bytes, uint32_t(VqfImage::kPicture));
        appendWord(bytes, VqfImage::kPictureBytes);
        bytes.resize(bytes.size() + VqfImage::kPictureBytes, 0x5A);
        const std::vector<uint8_t> time = timeAndMore();
        bytes.insert(bytes.end(), time.begin(), time.end());
        // Just under 4 MiB, so that a saved change still fits a file.
        appendWord(bytes, uint32_t(VqfImage::kFeatureData));
        big = VqfImage::kMaxFileBytes - 4096 - uint32_t(bytes.size()) - 4;
        appendWord(bytes, big);
        writeBytes(std::to_string(id) + ".vqf", bytes);
        // The block's bytes as a hole of the file.
        ASSERT_EQ(truncate(imageFile(std::to_string(id) + ".vqf").c_str(), VqfImage::kMaxFileBytes - 4096), 0);
    }
    const uint32_t freeBefore = gHeap != nullptr ? gHeap->getFreeSize() : 0;
    gVideoArchive.selectUsbDrive();
    ASSERT_EQ(gVideoArchiveImageStore.usbImages().count(), kFiles);
    ASSERT_EQ(gVideoArchiveImageList.count(), int32_t(kFiles));
    String text;
    gVideoArchiveImageList.getColumnText(0, 2, text, false);
    EXPECT_EQ(text, String(title.c_str()));
    if (gHeap != nullptr) {
        EXPECT_LT(freeBefore - gHeap->getFreeSize(), 4u << 20) << "the listing holds more than summaries";
    }
    for (int32_t position = 0; position < 20; ++position) {
        CountPtr<VqfImage> image;
        ASSERT_TRUE(gVideoArchiveImageList.getImageAt(position, image));
        ASSERT_FALSE(image->mSummary);
        const CountPtr<VqfData> feature = image->find(VqfImage::kFeatureData);
        ASSERT_TRUE(feature.isValid());
        EXPECT_EQ(feature->mLength, big);
    }
    if (gHeap != nullptr) {
        EXPECT_LT(freeBefore - gHeap->getFreeSize(), (VideoArchiveImageStore::kWholeHeld + 2) * (4u << 20));
    }
    uint32_t whole = 0;
    for (uint32_t i = 0; i < kFiles; ++i) {
        CountPtr<VqfImage> image;
        gVideoArchiveImageStore.usbImages().get(i, image);
        whole += !image->mSummary;
    }
    EXPECT_EQ(whole, VideoArchiveImageStore::kWholeHeld);

    CountPtr<VqfImage> image;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(150, image));
    ASSERT_TRUE(gVideoArchiveImageStore.setText(image, VqfImage::kAuthor, String("Anna")));
    gVideoArchiveImageStore.saveCurrentImage();
    const std::vector<uint8_t> saved = readBytes("150.vqf");
    EXPECT_EQ(saved.size(), size_t(VqfImage::kMaxFileBytes - 4096 + 8 + 10));
    CountPtr<VqfImage> again;
    ASSERT_TRUE(VideoArchiveImageStore::readVqfSummary("150.vqf", again));
    CountPtr<String> author;
    ASSERT_TRUE(VideoArchiveImageStore::getText(again, VqfImage::kAuthor, author));
    EXPECT_EQ(*author, String("Anna"));
    Array<uint8_t> bytes;
    EXPECT_FALSE(again->toBytes(bytes)) << "a summary is never written over its file";
    gVideoArchive.selectInternalDrive();
    gVideoArchiveImageStore.readDirectory(false);
}

TEST_F(ImageStoreTest, theArchiveCrosshairIsKeptAndMarksNewImages)
{
    ASSERT_TRUE(sramWrite(VideoArchiveImageStore::kSection, "crosshairMode", uint8_t(2)));
    ASSERT_TRUE(sramWrite(VideoArchiveImageStore::kSection, "crosshairColor", uint16_t(0x00F8)));
    gVideoArchiveImageStore.setArchiveCrosshair(true);
    gVideoArchiveImageStore.load();
    EXPECT_TRUE(gVideoArchiveImageStore.getArchiveCrosshair());
    CountPtr<VqfImage> image;
    int32_t id = 0;
    ASSERT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, CaptureTime()));
    CountPtr<VqfData> crosshair = image->find(VqfImage::kCrosshair);
    ASSERT_TRUE(crosshair.isValid());
    EXPECT_EQ(crosshair->mValue, 0x020100F8u);
    gVideoArchiveImageStore.setArchiveCrosshair(false);
}
