// Archiving the camera picture as a video image feature.
#include "ArchiveFixture.h"

#include "archive/VAMarkupObject.h"
#include "containers/MemoryAllocator.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "screens/core/MainState.h"
#include "support/ScopedUnitState.h"

#include <algorithm>
#include <string>

namespace {

class ArchivingTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        gFeatureList = new FeatureList;
    }

    KeepGlobal<CountPtr<FeatureList>> mKeepList{gFeatureList};
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
    KeepGlobal<CountPtr<Feature>> mKeepMeasured{gMeasuredFeature};
    ScopedUnitState mKeepMeasuring;
};

}  // namespace

TEST_F(ArchivingTest, theFeatureTakesOnePointAndItsImageCarriesTheFeatureData)
{
    gVideoArchive.setKeywordFilter(true);
    testUnit().setMeasuring(true);
    // The feature's finish reaches the archive through the links the running program installs.
    gVideoArchive.archiveFeatureImage(CountPtr<Feature>(new VideoImageFeature));
    ASSERT_EQ(gFeatureList->getCount(), 1);
    CountPtr<Feature> feature;
    ASSERT_TRUE(gFeatureList->getAt(0, feature));
    EXPECT_EQ(&*gLastFeature, &*feature);
    EXPECT_FALSE(gMeasuring);
    EXPECT_FALSE(gVideoArchive.isKeywordFilterOn());
    EXPECT_TRUE(gVideoArchive.isShowingStoredImage());
    EXPECT_EQ(feature->counts().getPointCount(), 1);
    const CountPtr<ProbedPointList> points = feature->getMathFeat()->getProbedPoints();
    ASSERT_TRUE(points.isValid());
    ASSERT_EQ(points->count(), 1);
    ProbedPt point;
    ASSERT_TRUE(points->getAt(0, point));
    EXPECT_EQ(point.getDirection().x(), 1.0);
    EXPECT_EQ(point.getDirection().z(), 0.0);

    const int32_t id = static_cast<VideoImageFeature&>(*feature).getImageId();
    EXPECT_EQ(id, 1);
    CountPtr<VqfImage> image;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(id, image));
    EXPECT_TRUE(VideoArchiveImageStore::getPicture(image).isValid());
    EXPECT_TRUE(image->find(VqfImage::kFeatureData).isValid());
    // A key releases the frame that archiving froze.
    EXPECT_TRUE(gVideoArchive.handleKey(16));
    EXPECT_FALSE(gVideoArchive.isShowingStoredImage());
}

TEST_F(ArchivingTest, aProgramImageLendsItsTimeTextsAndMarkupAndItsTextBoxesAreRebuilt)
{
    const CountPtr<VqfImage> program(new VqfImage);
    const int32_t props[7] = {0, 1, 1, 0, 1, 0, 0};
    VAMarkupTextObject box(props, ScrRect(5, 5, 644, 413), 1, "Note", 100, {}, 0);
    box.setId(4);
    uint32_t length = 0;
    uint8_t* record = box.toRecord(length);
    program->mItems.append(VqfImage::makeBlock(VqfImage::kTextMarkup, record, length));
    delete[] record;
    program->mItems.append(VqfImage::makeValue(VqfImage::kMarkupCounter, 5));
    program->mItems.append(VqfImage::makeBlock(VqfImage::kPicture, nullptr, VqfImage::kPictureBytes));
    ASSERT_TRUE(gVideoArchiveImageStore.setText(program, VqfImage::kTitle, String("T")));

    const CountPtr<VqfImage> fresh(new VqfImage);
    ASSERT_TRUE(gVideoArchiveImageStore.copyProgramItems(fresh, program));
    EXPECT_FALSE(VideoArchiveImageStore::getPicture(fresh).isValid());
    EXPECT_EQ(VideoArchiveImageStore::getMarkupCounter(fresh), 5u);
    uint32_t position = 0;
    CountPtr<VAMarkupObject> copied;
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(fresh, position, copied));
    EXPECT_EQ(copied->getId(), 4);
    EXPECT_TRUE(copied->getText() == String("Note"));
    CountPtr<String> title;
    ASSERT_TRUE(VideoArchiveImageStore::getText(fresh, VqfImage::kTitle, title));
    EXPECT_TRUE(*title == String("T"));
}

// Archiving on and on, as a soak's hands press the camera button: thousands of image features,
// each with its picture. The internal memory keeps its 48 booked images and the latest temporary
// ones, every further one tells that the memory is full, and the heap holds no picture more:
// past the 64th archive each costs its feature alone (the feature list's own bound).
TEST_F(ArchivingTest, thousandsOfArchivedImagesHoldNoMorePicturesThanTheInternalMemoryKeeps)
{
    gVideoArchiveImageStore.load();
    constexpr uint32_t kHeld = 48 + kTemporaryImagesHeld;
    constexpr uint32_t kArchives = 3000;
    constexpr int64_t kFeatureBytes = 2048;  // an image feature in the list, with its point
    auto used = [] { return gHeap != nullptr ? int64_t(gHeap->getTotalSize()) - int64_t(gHeap->getFreeSize()) : 0; };
    int64_t usedAtHeld = 0;
    for (uint32_t i = 1; i <= kArchives; ++i) {
        gVideoArchive.archiveFeatureImage(CountPtr<Feature>(new VideoImageFeature));
        if (i == kHeld)
            usedAtHeld = used();
    }
    EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), kHeld);
    EXPECT_EQ(gVideoArchiveImageList.count(), int32_t(kHeld));
    EXPECT_EQ(gFeatureList->getCount(), int32_t(kArchives));
    EXPECT_EQ(std::count(messages().begin(), messages().end(), "ImageArchiveFull"), int32_t(kArchives - 48));
    const int64_t grown = used() - usedAtHeld;
    RecordProperty("heap grown past the 64th archive", std::to_string(grown));
    if (gHeap != nullptr) {
        EXPECT_LT(grown, 2 * int64_t(VqfImage::kPictureBytes) + (kArchives - kHeld) * kFeatureBytes)
            << "a dropped temporary image's picture is held";
    }
}
