/*
 * Exercises VideoImageFeature: writing it to a record and reading it back, refusing damaged
 * records, its display rows and copying its image to a duplicate. An in-memory picture archive
 * acts as the feature client during each test, so lookups by image id and the copy, attach and
 * save calls end in lists the tests can inspect. Records are written and read in memory, either
 * from a whole feature or from hand-written keys placed after the base part. Image id 0 finds
 * nothing in the archive, so a feature read back depends on the image it holds itself.
 */
#include "FeatureFixture.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureClient.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureImage.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SystemConfig.h"
#include "storage/TokenFile.h"
#include "support/RecordBytes.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = RecordBytes;

// A null c_str() becomes the empty string, because building a std::string from a null pointer is
// undefined.
std::string imageStr(const String& s)
{
    QuickString q(s);
    return q.c_str() != nullptr ? q.c_str() : "";
}

// An image with two metadata texts, a drawn shape and a text box, in that order.
CountPtr<FeatureImage> annotatedImage(int32_t id)
{
    CountPtr<FeatureImage> image(new FeatureImage);
    image->setImageId(id);
    const uint8_t shape[] = {1, 2, 3};
    const uint8_t box[] = {9, 8, 7, 6, 5};
    // Metadata and markup alternate here, while a record numbers each kind by itself: the text of
    // type 12 is the third item added but is expected as ExifType1, and the 5-byte box, added
    // fourth, as MarkupSize1.
    image->addExifItem(9, String("camera"));
    image->addMarkupItem(FeatureImage::kShapeItem, shape, sizeof shape);
    image->addExifItem(12, String("2026:12:15"));
    image->addMarkupItem(FeatureImage::kTextBoxItem, box, sizeof box);
    return image;
}

// The feature classes' client with pictures kept by id: a copy takes the next id, saving files it
// under that id. The rest goes on to the client it found.
class ArchivedImages final : public FeatureClient {
public:
    // The initializer reads the current client before the body installs this one; the other way
    // round mOuter would be this object and the forwarding calls would recurse without end.
    ArchivedImages() : mOuter(&featureClient()) { setFeatureClient(this); }
    ~ArchivedImages() override { setFeatureClient(mOuter); }
    // A copy would put the outer client back when destroyed, while the first object is still in
    // use.
    ArchivedImages(const ArchivedImages&) = delete;
    ArchivedImages& operator=(const ArchivedImages&) = delete;

    bool findImage(int32_t imageId, CountPtr<FeatureImage>& out) override
    {
        // Id 0 matches nothing, even if an entry were stored under it, and a miss leaves out
        // untouched. With two entries of the same id the earlier one wins.
        for (auto& entry : images)
            if (imageId != 0 && entry.first == imageId) {
                out = entry.second;
                return true;
            }
        return false;
    }
    bool copyImage(const CountPtr<FeatureImage>& source, CountPtr<FeatureImage>& copy) override
    {
        // A refused copy leaves both copy and nextId as they were, so no id is used up.
        if (failCopy)
            return false;
        copy = CountPtr<FeatureImage>(new FeatureImage(*source));
        // Ids start at 100, clear of the 3, 7, 8 and 55 the tests set themselves: the first copy
        // gets 100, the next 101.
        copy->setImageId(nextId++);
        return true;
    }
    bool attachFeatureData(const CountPtr<FeatureImage>& image, const CountPtr<Feature>&) override
    {
        attached.push_back(image->getImageId());
        return true;
    }
    bool saveImage(const CountPtr<FeatureImage>& image) override
    {
        saved.push_back(image->getImageId());
        // Appended without looking for an existing entry, so saving again under a used id leaves
        // findImage returning the earlier picture.
        images.emplace_back(image->getImageId(), image);
        return true;
    }

    bool isLocatingReferenceSphere() override { return mOuter->isLocatingReferenceSphere(); }
    bool isQualifyingTip() override { return mOuter->isQualifyingTip(); }
    void keepFeatureImage(const CountPtr<Feature>& feature) override { mOuter->keepFeatureImage(feature); }
    void duplicateMeasured(const CountPtr<Feature>& feature) override { mOuter->duplicateMeasured(feature); }

    std::vector<std::pair<int32_t, CountPtr<FeatureImage>>> images;
    int32_t nextId = 100;
    bool failCopy = false;
    std::vector<int32_t> attached;
    std::vector<int32_t> saved;

private:
    // Borrowed, not owned: the client found must outlive this object, since the destructor
    // installs it again.
    FeatureClient* mOuter;
};

class VideoImageFeatureTest : public FeatureTest {
protected:
    // Built after the FeatureTest base and destroyed before it, so the base is torn down with its
    // own client back in place.
    ArchivedImages mArchive;
};

int32_t readInt32Key(TokenFile& f, const char* key)
{
    // A missing key shows up as -99, which no test expects, so an absent count cannot pass for a
    // written 0.
    int32_t v = -99;
    f.readInt(key, v, -99);
    return v;
}

TEST_F(VideoImageFeatureTest, RecordCarriesTheAnnotationsAndRoundTripsByteForByte)
{
    mArchive.images.emplace_back(7, annotatedImage(7));
    VideoImageFeature feature;
    feature.setId(3);
    feature.setName(String("Image 3"));
    // The feature is given only the id; the annotations reach the record through the archive's
    // findImage.
    feature.setImageId(7);
    // A result read back always has a point list; give it one so that the bytes can match.
    feature.getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
    const Bytes first = writeRecord([&](TokenFile& f) { return feature.write(f); });

    EXPECT_TRUE(readRecord(first, [](TokenFile& f) {
        TokenScope scope(f, "ImageFeature");
        EXPECT_EQ(readInt32Key(f, "nExifObjects"), 2);
        EXPECT_EQ(readInt32Key(f, "nMarkupObjects"), 2);
        EXPECT_EQ(readInt32Key(f, "ExifType0"), 9);
        EXPECT_EQ(readInt32Key(f, "ExifType1"), 12);
        EXPECT_EQ(readInt32Key(f, "MarkupType0"), 4);
        EXPECT_EQ(readInt32Key(f, "MarkupType1"), 5);
        EXPECT_EQ(readInt32Key(f, "MarkupSize1"), 5);
        // Returning this lets the outer expectation notice a record without the ImageFeature
        // scope.
        return scope.entered();
    }));

    // Read back, the feature holds the image itself and needs no archive to write it again.
    mArchive.images.clear();
    VideoImageFeature back;
    ASSERT_TRUE(readRecord(first, [&](TokenFile& f) { return back.read(f); }));
    EXPECT_EQ(back.getId(), 3);
    // Reading does not restore the id. As findImage refuses 0, the second write has to take its
    // items from the held image.
    EXPECT_EQ(back.getImageId(), 0);
    CountPtr<FeatureImage> held;
    back.getImageData(held);
    ASSERT_TRUE(held.isValid());
    int32_t exif = 0, markup = 0;
    held->countImageItems(exif, markup);
    EXPECT_EQ(exif, 2);
    EXPECT_EQ(markup, 2);
    // Comparing whole records also covers what the checks above do not look at, such as the texts
    // and the markup bytes.
    EXPECT_EQ(writeRecord([&](TokenFile& f) { return back.write(f); }), first);

    // The list record takes it by its type code.
    CountPtr<Feature> made;
    ASSERT_TRUE(createFeatureByType(14, made));
    EXPECT_NE(dynamic_cast<VideoImageFeature*>(&*made), nullptr);
    EXPECT_EQ(made->getTypeCode(), 14);
}

// The base record and then whatever keys the case writes.
Bytes handImage(const std::function<bool(TokenFile&)>& keys)
{
    VideoImageFeature base;
    return writeRecord([&](TokenFile& f) {
        TokenScope scope(f, "ImageFeature");
        // The qualified call writes only the base class's part, bypassing the override that would
        // add image keys of its own; keys then writes into the same open scope. If the base part
        // fails, keys is not run.
        return base.Feature::write(f) && keys(f);
    });
}

TEST_F(VideoImageFeatureTest, OptionalKeysTakeTheirDefaults)
{
    VideoImageFeature feature;
    // With no image keys both counts are taken as 0, and reading still succeeds, giving an image
    // that is valid but empty.
    ASSERT_TRUE(readRecord(handImage([](TokenFile&) { return true; }), [&](TokenFile& f) { return feature.read(f); }));
    CountPtr<FeatureImage> held;
    feature.getImageData(held);
    ASSERT_TRUE(held.isValid());
    EXPECT_EQ(held->itemCount(), 0u);

    // A markup entry of size 0 has no data to read; an Exif type left out is 10.
    const Bytes sparse = handImage([](TokenFile& f) {
        // ExifType0 and MarkupData0 are left out. The size of 0 is what makes the missing data
        // acceptable; the same gap with size 3 is refused among the damaged records.
        return f.writeInt("nExifObjects", int32_t(1)) && f.writeInt("nMarkupObjects", int32_t(1)) &&
               f.writeString("ExifText0", String("lens")) && f.writeInt("MarkupType0", int32_t(4)) &&
               f.writeInt("MarkupSize0", int32_t(0));
    });
    // The same feature is read a second time, so the item found below also shows that the new
    // image replaces the empty one.
    ASSERT_TRUE(readRecord(sparse, [&](TokenFile& f) { return feature.read(f); }));
    feature.getImageData(held);
    uint32_t position = 0;
    int32_t type = 0;
    String text;
    ASSERT_TRUE(held->nextExifItem(position, type, text));
    EXPECT_EQ(type, 10);
    EXPECT_EQ(imageStr(text), "lens");
    // Two entries were declared but one item is held: the empty markup entry adds none.
    EXPECT_EQ(held->itemCount(), 1u);
}

TEST_F(VideoImageFeatureTest, DamagedRecordsFailAndKeepTheImageHeld)
{
    // The case lambdas capture this by reference, so it has to outlive the cases vector.
    const uint8_t three[] = {1, 2, 3};
    struct Case {
        const char* what;
        std::function<bool(TokenFile&)> keys;
    };
    const std::vector<Case> cases = {
        {"size past the bytes held",
         [&](TokenFile& f) {
             return f.writeInt("nMarkupObjects", int32_t(1)) && f.writeInt("MarkupSize0", int32_t(64)) &&
                    f.write("MarkupData0", three, 3);
         }},
        {"size below the bytes held",
         [&](TokenFile& f) {
             // Data longer than its declared size is refused too: the size has to match the 3
             // bytes exactly, not merely fit within them.
             return f.writeInt("nMarkupObjects", int32_t(1)) && f.writeInt("MarkupSize0", int32_t(2)) &&
                    f.write("MarkupData0", three, 3);
         }},
        {"huge size",
         [&](TokenFile& f) {
             // The largest int32_t value; adding even 1 to it in 32 bits would overflow.
             return f.writeInt("nMarkupObjects", int32_t(1)) && f.writeInt("MarkupSize0", int32_t(0x7FFFFFFF)) &&
                    f.write("MarkupData0", three, 3);
         }},
        {"negative size",
         [&](TokenFile& f) {
             return f.writeInt("nMarkupObjects", int32_t(1)) && f.writeInt("MarkupSize0", int32_t(-3)) &&
                    f.write("MarkupData0", three, 3);
         }},
        {"data missing",
         [&](TokenFile& f) {
             return f.writeInt("nMarkupObjects", int32_t(1)) && f.writeInt("MarkupSize0", int32_t(3));
         }},
        {"unknown markup type",
         [&](TokenFile& f) {
             // Size and data agree here, which leaves type 7 as the reason to refuse the entry.
             return f.writeInt("nMarkupObjects", int32_t(1)) && f.writeInt("MarkupType0", int32_t(7)) &&
                    f.writeInt("MarkupSize0", int32_t(3)) && f.write("MarkupData0", three, 3);
         }},
        {"text missing", [&](TokenFile& f) { return f.writeInt("nExifObjects", int32_t(1)); }},
        {"metadata type below 9",
         [&](TokenFile& f) {
             // 4 is accepted as a markup type but not as a metadata type, so the two ranges must
             // not be mixed.
             return f.writeInt("nExifObjects", int32_t(1)) && f.writeInt("ExifType0", int32_t(4)) &&
                    f.writeString("ExifText0", String("x"));
         }},
        {"negative count", [&](TokenFile& f) { return f.writeInt("nExifObjects", int32_t(-1)); }},
        {"count past the bound", [&](TokenFile& f) { return f.writeInt("nMarkupObjects", int32_t(5000000)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoImageFeature feature;
        // A good record comes first and gives the feature an image that the damaged one could
        // overwrite.
        const Bytes held = handImage([&](TokenFile& f) {
            return f.writeInt("nExifObjects", int32_t(1)) && f.writeString("ExifText0", String("kept"));
        });
        ASSERT_TRUE(readRecord(held, [&](TokenFile& f) { return feature.read(f); }));
        CountPtr<FeatureImage> before;
        feature.getImageData(before);
        EXPECT_FALSE(readRecord(handImage(c.keys), [&](TokenFile& f) { return feature.read(f); }));
        CountPtr<FeatureImage> after;
        feature.getImageData(after);
        // Compares addresses, not contents: after a refused read the feature must still hold the
        // same object, not an equal or half-filled new one.
        EXPECT_EQ(&*after, &*before);
    }
}

TEST_F(VideoImageFeatureTest, AnImageNeitherHeldNorArchivedIsWrittenWithoutAnnotations)
{
    VideoImageFeature feature;
    // The archive is empty, so 55 finds nothing. The write still goes through and stores both
    // counts as explicit zeros, which readInt32Key tells apart from missing keys.
    feature.setImageId(55);
    const Bytes bytes = writeRecord([&](TokenFile& f) { return feature.write(f); });
    EXPECT_TRUE(readRecord(bytes, [](TokenFile& f) {
        TokenScope scope(f, "ImageFeature");
        EXPECT_EQ(readInt32Key(f, "nExifObjects"), 0);
        EXPECT_EQ(readInt32Key(f, "nMarkupObjects"), 0);
        return scope.entered();
    }));
    VideoImageFeature back;
    EXPECT_TRUE(readRecord(bytes, [&](TokenFile& f) { return back.read(f); }));
}

TEST_F(VideoImageFeatureTest, InfoRowsAreDateAndTimeBelowTheZRow)
{
    VideoImageFeature feature;
    String label, second, value;
    int32_t kind = 0;
    // With the Z axis off, date is row 0, time is row 1, and row 2 does not exist.
    gSystemConfig.setZAxisEnabled(false);
    ASSERT_TRUE(feature.getInfoRow(0, label, second, value, kind));
    EXPECT_EQ(imageStr(label), imageStr(featureClass::text("DateAxisLabel")));
    ASSERT_TRUE(feature.getInfoRow(1, label, second, value, kind));
    EXPECT_EQ(imageStr(label), imageStr(featureClass::text("TimeAxisLabel")));
    EXPECT_FALSE(feature.getInfoRow(2, label, second, value, kind));
    // Turning the Z axis on pushes time from row 1 to row 2 and the first refused row from 2 to 3.
    gSystemConfig.setZAxisEnabled(true);
    ASSERT_TRUE(feature.getInfoRow(2, label, second, value, kind));
    EXPECT_EQ(imageStr(label), imageStr(featureClass::text("TimeAxisLabel")));
    EXPECT_FALSE(feature.getInfoRow(3, label, second, value, kind));

    QuickString action;
    LabelToggle labelToggle = LabelToggle::kNone;
    // The Z axis is still enabled from above, and the row numbers 2 and 3 are checked for that
    // setting.
    ASSERT_TRUE(feature.getResultRow(2, label, second, value, action, kind, labelToggle));
    EXPECT_EQ(imageStr(label), imageStr(featureClass::text("WidthAxisLabel")));
    ASSERT_TRUE(feature.getResultRow(3, label, second, value, action, kind, labelToggle));
    EXPECT_EQ(imageStr(label), imageStr(featureClass::text("HAxisLabel")));
    EXPECT_EQ(labelToggle, LabelToggle::kPositionDisplay);
    EXPECT_FALSE(feature.getResultRow(4, label, second, value, action, kind, labelToggle));
}

TEST_F(VideoImageFeatureTest, ADuplicateGetsACopyOfTheImageUnderANewId)
{
    mArchive.images.emplace_back(7, annotatedImage(7));
    VideoImageFeature source;
    source.setImageId(7);
    CountPtr<Feature> target(new VideoImageFeature);
    // Picture 7 is found, copied as 100, attached and saved; the target then takes the id of the
    // copy, not 7.
    source.copyImageTo(target);
    EXPECT_EQ(static_cast<VideoImageFeature&>(*target).getImageId(), 100);
    EXPECT_EQ(mArchive.attached, std::vector<int32_t>{100});
    EXPECT_EQ(mArchive.saved, std::vector<int32_t>{100});

    // Nothing archived under the id, or the copy fails: the target keeps its id.
    static_cast<VideoImageFeature&>(*target).setImageId(3);
    // 8 is not in the archive, while failCopy below refuses a picture that is. The target was put
    // back to 3 so that an untouched id can be told from the 100 of the first copy.
    source.setImageId(8);
    source.copyImageTo(target);
    source.setImageId(7);
    mArchive.failCopy = true;
    source.copyImageTo(target);
    EXPECT_EQ(static_cast<VideoImageFeature&>(*target).getImageId(), 3);
    // Still the single save from the first copy: neither failed attempt filed anything.
    EXPECT_EQ(mArchive.saved.size(), 1u);
}

}  // namespace
