/*
 * Keeps a camera image as a feature and carries its metadata texts and markup through saving,
 * loading and copying. The image is reached in two ways: held directly in mImageData, or looked up
 * by mImageId through featureClient(). A record read from a file sets the held image, and write
 * takes that one first and falls back on the id. readItems and writeItems must agree on key names
 * and counts, since each item is stored under a prefix and its index.
 */
#include "features/core/VideoImageFeature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureClient.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/FeatureImage.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathVideoImage.h"
#include "geometry/core/ResultRecordValues.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"

#include <cstdio>

namespace {

// Names a numbered entry: prefix "ExifType" with index 3 gives "ExifType3". The longest prefix
// used here has 10 characters and an int32_t prints as at most 11, so 32 bytes are enough. With a
// temporary Key, text is valid only within the full expression.
struct Key {
    char text[32];
    Key(const char* prefix, int32_t index) { std::snprintf(text, sizeof text, "%s%d", prefix, int(index)); }
};

// The image's metadata texts and markup objects, read into a new image. Sizes come from the file:
// a count or a size past the bounds fails before anything is allocated for it.
bool readItems(TokenFile& file, FeatureImage& image)
{
    int32_t exifCount = 0;
    int32_t markupCount = 0;
    file.readInt("nExifObjects", exifCount, 0);
    file.readInt("nMarkupObjects", markupCount, 0);
    if (exifCount < 0 || exifCount > FeatureImage::kMaxItems || markupCount < 0 ||
        markupCount > FeatureImage::kMaxItems) {
        gOtLog << "**** ERROR **** ImageFeature: item count out of range" << '\n';
        return false;
    }
    for (int32_t i = 0; i < exifCount; ++i) {
        int32_t type = 10;
        String text;
        file.readInt(Key("ExifType", i).text, type, 10);
        if (!file.readString(Key("ExifText", i).text, text) || !image.addExifItem(type, text))
            return false;
    }
    Array<uint8_t> buffer;
    for (int32_t j = 0; j < markupCount; ++j) {
        int32_t type = FeatureImage::kTextBoxItem;
        int32_t size = 0;
        file.readInt(Key("MarkupType", j).text, type, FeatureImage::kTextBoxItem);
        file.readInt(Key("MarkupSize", j).text, size, 0);
        // An empty object is skipped, so the image can end up with fewer markup objects than the
        // count named.
        if (size == 0)
            continue;
        if (size < 0 || size > FeatureImage::kMaxItemSize) {
            gOtLog << "**** ERROR **** ImageFeature: markup size out of range" << '\n';
            return false;
        }
        // The read below fills raw memory through firstPos, so the buffer needs size elements and
        // not just the room for them. Comparing the count afterwards keeps the read from running
        // past a buffer that came out short.
        buffer.removeAll();
        buffer.reserve(uint32_t(size));
        for (int32_t k = 0; k < size; ++k)
            buffer.append(0);
        if (buffer.count() != uint32_t(size))
            return false;
        // The read fails when the token holds another number of bytes than the size named.
        if (!file.read(Key("MarkupData", j).text, buffer.firstPos(), uint32_t(size)) ||
            !image.addMarkupItem(type, buffer.firstPos(), uint32_t(size)))
            return false;
    }
    return true;
}

// Writes both counts, then the items. The counts must match what the two walks deliver, because
// readItems loops by them. A null image gives two zero counts and no items.
bool writeItems(TokenFile& file, const FeatureImage* image)
{
    int32_t exifCount = 0;
    int32_t markupCount = 0;
    if (image != nullptr)
        image->countImageItems(exifCount, markupCount);
    if (!file.writeInt("nExifObjects", exifCount) || !file.writeInt("nMarkupObjects", markupCount))
        return false;
    if (image == nullptr)
        return true;
    uint32_t position = 0;
    int32_t type = 0;
    String text;
    for (int32_t i = 0; image->nextExifItem(position, type, text); ++i) {
        if (!file.writeInt(Key("ExifType", i).text, type) || !file.writeString(Key("ExifText", i).text, text))
            return false;
    }
    // The cursor was moved on by the metadata walk; the markup walk has to start from 0 again.
    position = 0;
    Array<uint8_t> data;
    for (int32_t j = 0; image->nextMarkupItem(position, type, data); ++j) {
        // The record knows two kinds only: whatever is not a text box is stored as a shape.
        const int32_t stored =
            type == FeatureImage::kTextBoxItem ? FeatureImage::kTextBoxItem : FeatureImage::kShapeItem;
        if (!file.writeInt(Key("MarkupType", j).text, stored) ||
            !file.writeInt(Key("MarkupSize", j).text, int32_t(data.count())) ||
            !file.write(Key("MarkupData", j).text, data.firstPos(), data.count()))
            return false;
    }
    return true;
}

}  // namespace

VideoImageFeature::VideoImageFeature() { setMathFeat(CountPtr<MathFeat>(new MathVideoImage)); }

// Skips the MathVideoImage of the default constructor and leaves the copying to operator=. The new
// feature holds no image in mImageData and knows it by id alone.
VideoImageFeature::VideoImageFeature(const VideoImageFeature& other) : Feature() { *this = other; }

VideoImageFeature& VideoImageFeature::operator=(const VideoImageFeature& other)
{
    if (this != &other) {
        Feature::operator=(other);
        mImageId = other.mImageId;
    }
    return *this;
}

VideoImageFeature::~VideoImageFeature() { mImageData = CountPtr<FeatureImage>(); }

void VideoImageFeature::getImageData(CountPtr<FeatureImage>& out) const { out = mImageData; }

String VideoImageFeature::getTypeText() { return featureClass::text("TypeImage"); }

String VideoImageFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeImage"); }

ScrBitmap* VideoImageFeature::getIcon()
{
    return featureConstruction::isInCurrentDatum(*this) ? &gImageDatumBitmap : &gImageBitmap;
}

bool VideoImageFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                     QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    if (row == 0 || row == 1)
        return Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    if (row == 2) {
        label = featureClass::text("WidthAxisLabel");
        value = featureClass::length(values().getWidth());
        return true;
    }
    if (row == 3) {
        label = featureClass::text("HAxisLabel");
        value = featureClass::length(values().getLength());
        return true;
    }
    return false;
}

bool VideoImageFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    if (gSystemConfig.isZAxisEnabled()) {
        if (row == 0) {
            label = getAxisLabel(2, secondLabel, valueKind);
            value = values().formatAxisValue(2);
            return true;
        }
        // With Z shown, rows 1 and 2 become 0 and 1, so the code below serves both layouts: the
        // time is row 2 with Z and row 1 without.
        --row;
    }
    if (row != 0 && row != 1)
        return false;
    label = featureClass::text(row == 0 ? "DateAxisLabel" : "TimeAxisLabel");
    CountPtr<MathFeat> result = getMathFeat();
    // The static_cast checks nothing, so the type is tested first. Without an image result, value
    // stays as the caller passed it.
    if (result.isValid() && result->getType() == featureType::kImage) {
        const MathVideoImage& image = static_cast<const MathVideoImage&>(*result);
        if (row == 0)
            image.getDateText(value);
        else
            image.getTimeText(value);
    }
    return true;
}

FeatureFit VideoImageFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    featureClient().keepFeatureImage(self);
    return self;
}

bool VideoImageFeature::hasZ() { return gSystemConfig.isZAxisEnabled(); }

void VideoImageFeature::duplicate()
{
    featureDuplication::duplicateInto(*this, CountPtr<Feature>(new VideoImageFeature), true);
}

// Gives the target the id of a copy of the archived image, not the id of this feature's image. A
// missing target, another feature type, or a failed lookup or copy returns before the target is
// changed.
void VideoImageFeature::copyImageTo(const CountPtr<Feature>& target)
{
    if (!target.isValid() || target->getType() != featureType::kImage)
        return;
    CountPtr<FeatureImage> image;
    CountPtr<FeatureImage> copy;
    if (!featureClient().findImage(mImageId, image) || !image.isValid() || !featureClient().copyImage(image, copy) ||
        !copy.isValid())
        return;
    static_cast<VideoImageFeature&>(*target).setImageId(copy->getImageId());
    featureClient().attachFeatureData(copy, target);
    featureClient().saveImage(copy);
}

// The items go into a new image that replaces mImageData only after all of them were read. A
// failure there leaves the held image as it was, though the base part has already been read.
bool VideoImageFeature::read(TokenFile& file)
{
    TokenScope scope(file, "ImageFeature");
    if (!scope.entered() || !Feature::read(file))
        return false;
    CountPtr<FeatureImage> image(new FeatureImage);
    if (!image.isValid() || !readItems(file, *image))
        return false;
    mImageData = image;
    return true;
}

bool VideoImageFeature::write(TokenFile& file)
{
    // The archive is asked only when no image is held. A failed lookup empties the pointer, so
    // nothing the call left in it is used.
    CountPtr<FeatureImage> image = mImageData;
    if (!image.isValid() && !featureClient().findImage(mImageId, image))
        image = CountPtr<FeatureImage>();
    // Failing here would fail the whole list and so the program's save: the feature goes out
    // without its annotations instead.
    if (!image.isValid())
        gOtLog << "ImageFeature: image " << mImageId << " not found, written without annotations" << '\n';
    TokenScope scope(file, "ImageFeature");
    if (!scope.entered() || !Feature::write(file))
        return false;
    return writeItems(file, image.isValid() ? &*image : nullptr);
}

// The held image comes along with the result; a source that holds none clears this feature's too.
// mImageId is not changed here.
void VideoImageFeature::copyResultFrom(const CountPtr<Feature>& source)
{
    Feature::copyResultFrom(source);
    if (source.isValid() && source->getType() == featureType::kImage)
        static_cast<VideoImageFeature&>(*source).getImageData(mImageData);
}
