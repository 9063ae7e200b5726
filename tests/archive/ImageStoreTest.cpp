// The image store: the internal memory's bookings, the ids it gives out, the USB drive's files
// and the settings it keeps.
#include "ScreenArchiveFixture.h"

#include "features/FeatureList.h"
#include "features/VideoImageFeature.h"
#include "geometry/MathVideoImage.h"

#include <cstdio>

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

TEST_F(ImageStoreTest, aScanReadsAtMostItsShareOfFilesAndSaysHowManyItLeft)
{
    for (uint32_t i = 1; i <= VideoArchiveImageStore::kMaxScanFiles + 3; ++i) {
        std::vector<uint8_t> bytes;
        appendWord(bytes, 1);
        appendWord(bytes, 4);
        appendWord(bytes, i);
        writeBytes(std::to_string(i) + ".vqf", bytes);
    }
    writeBytes("notes.txt", {1, 2, 3});
    LogCapture log;
    gVideoArchive.selectUsbDrive();
    EXPECT_EQ(gVideoArchiveImageStore.usbImages().count(), VideoArchiveImageStore::kMaxScanFiles);
    EXPECT_TRUE(log.contains("3 image files not read, a scan takes 200"));
    EXPECT_EQ(gVideoArchiveImageList.count(), static_cast<int32_t>(VideoArchiveImageStore::kMaxScanFiles));
    gVideoArchive.selectInternalDrive();
    EXPECT_EQ(gVideoArchiveImageList.count(), 0);
    gVideoArchiveImageStore.readDirectory(false);
}

// A drive full of the largest images: the scan reads only its share of the heap, says how many it
// left, and every file stays on the drive as it was.
TEST_F(ImageStoreTest, aScanOfLargeImagesHoldsABoundedShareAndLeavesTheRestOnTheDrive)
{
    constexpr uint32_t kFiles = 20;
    std::vector<uint8_t> bytes;
    appendWord(bytes, 1);
    appendWord(bytes, 4);
    appendWord(bytes, 0);
    appendWord(bytes, uint32_t(VqfImage::kPicture));
    appendWord(bytes, VqfImage::kMaxFileBytes - 20);
    bytes.resize(VqfImage::kMaxFileBytes, 0x5A);
    for (uint32_t i = 1; i <= kFiles; ++i) {
        bytes[8] = uint8_t(i);
        writeBytes(std::to_string(i) + ".vqf", bytes);
    }
    constexpr uint32_t kRead = VideoArchiveImageStore::kMaxScanBytes / VqfImage::kMaxFileBytes;
    static_assert(kRead < kFiles);
    LogCapture log;
    gVideoArchive.selectUsbDrive();
    EXPECT_EQ(gVideoArchiveImageStore.usbImages().count(), kRead);
    EXPECT_EQ(gVideoArchiveImageList.count(), int32_t(kRead));
    EXPECT_TRUE(
        log.contains(std::to_string(kFiles - kRead) + " image files not read, the images of a scan take 64 MiB"));
    for (uint32_t i = 1; i <= kFiles; ++i) {
        const std::vector<uint8_t> kept = readBytes(std::to_string(i) + ".vqf");
        ASSERT_EQ(kept.size(), bytes.size()) << i;
        EXPECT_EQ(kept[8], uint8_t(i));
    }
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
