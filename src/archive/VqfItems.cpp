// The lookups and changes of an archived image's items.
#include "archive/VAMarkupObject.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "containers/CountPtr.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathVideoImage.h"
#include "misc/SettingsValues.h"
#include "posvec/PosVec.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// A value item read from a file keeps the length the file gave, so an id item with a length other
// than 4 is passed over.
bool isIdItem(const VqfData& item) { return item.mLength == 4; }
// The exact length matters: getArchiveTime copies kTimeBytes from the item without a further
// check.
bool isTimeItem(const VqfData& item) { return item.mLength == VqfImage::kTimeBytes && item.hasData(); }
bool hasBytes(const VqfData& item) { return item.hasData() && item.mLength != 0; }
// A counter of 0 counts as none. Numbering then starts at 1, which keeps 0 free as the number that
// replaceMarkup and removeMarkup refuse.
bool isCounter(const VqfData& item) { return item.mLength == 4 && item.mValue != 0; }
// 56 bytes are the seven doubles that addFeatureData writes and getFeatureData reads.
bool isFeatureData(const VqfData& item) { return item.hasData() && item.mLength == VqfImage::kFeatureDataBytes; }
bool isPicture(const VqfData& item) { return item.hasData() && item.mLength == VqfImage::kPictureBytes; }

// The UTF-16 text of an item, up to its first 0 character. Gathered first and made one String:
// added a character at a time, a file's long text grew the String as often, and the churn of
// ever larger blocks exhausted the unit's heap.
CountPtr<String> textOf(const VqfData& item)
{
    CountPtr<String> text(new (std::nothrow) String);
    if (!text.isValid() || item.mData == nullptr)
        return text;
    // Whole characters only: an item of 7 bytes gives at most 3, and the odd byte is dropped. The
    // limit also ends a text that has no 0 character; the buffer's extra place is for the
    // terminator.
    const uint32_t most = item.mLength / 2;
    String::Char* chars = new (std::nothrow) String::Char[most + 1];
    if (chars == nullptr)
        return text;
    uint32_t n = 0;
    for (; n < most; ++n) {
        // The low byte comes first, as setText writes it.
        const String::Char c = static_cast<String::Char>(item.mData[2 * n] | item.mData[2 * n + 1] << 8);
        if (c == 0)
            break;
        chars[n] = c;
    }
    chars[n] = 0;
    *text = chars;
    delete[] chars;
    return text;
}

// The item holding an object's current record: type 4 for a drawing, 5 for a text box.
CountPtr<VqfData> recordItem(VAMarkupObject& object)
{
    uint32_t length = 0;
    // The record is an array this function must free. makeBlock copies it, so it can go whether or
    // not an item was made.
    uint8_t* record = object.toRecord(length);
    if (record == nullptr)
        return CountPtr<VqfData>();
    CountPtr<VqfData> item =
        VqfImage::makeBlock(object.isTextBox() ? VqfImage::kTextMarkup : VqfImage::kDrawingMarkup, record, length);
    delete[] record;
    return item;
}

// Turns a stored record into an object and back into a fresh record. The handle is empty when the
// record makes no object or no memory is left.
CountPtr<VqfData> markupItem(const VqfData& item)
{
    CountPtr<VAMarkupObject> object = VAMarkupObject::fromRecord(item.mType, item.mData, item.mLength);
    return object.isValid() ? recordItem(*object) : CountPtr<VqfData>();
}

bool isMarkupItem(const VqfData& item)
{
    return (item.mType == VqfImage::kDrawingMarkup || item.mType == VqfImage::kTextMarkup) && hasBytes(item);
}

// The index of the first markup item whose rebuilt object has the number; -1 when none.
int32_t findMarkup(const VqfImage& image, int32_t id)
{
    for (uint32_t i = 0; i < image.mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!image.mItems.get(i, item) || !item.isValid() || !isMarkupItem(*item))
            continue;
        // The number is known only from the rebuilt object, so each search builds the markups in
        // turn until one matches. A record that makes no object is passed over.
        CountPtr<VAMarkupObject> object = VAMarkupObject::fromRecord(item->mType, item->mData, item->mLength);
        if (object.isValid() && object->getId() == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// This also proves that the feature has a MathFeat, so callers can use getMathFeat's result
// without testing the handle. They still check that result's own type before casting it.
bool isVideoImage(const CountPtr<Feature>& feature)
{
    return feature.isValid() && feature->getType() == kVideoImageFeatureType && feature->getMathFeat().isValid();
}

}  // namespace

// 0 stands for both no image and an image without a usable id item.
int32_t VideoArchiveImageStore::getImageId(const CountPtr<VqfImage>& image)
{
    if (!image.isValid())
        return 0;
    CountPtr<VqfData> item = image->find(VqfImage::kImageId, isIdItem);
    return item.isValid() ? static_cast<int32_t>(item->mValue) : 0;
}

// Copies the 36 bytes as the file holds them. The buffer is left untouched when the result is
// false.
bool VideoArchiveImageStore::getArchiveTime(const CountPtr<VqfImage>& image, uint8_t out[36])
{
    if (!image.isValid())
        return false;
    CountPtr<VqfData> item = image->find(VqfImage::kArchiveTime, isTimeItem);
    if (!item.isValid())
        return false;
    std::memcpy(out, item->mData, VqfImage::kTimeBytes);
    return true;
}

// Finds the first item of the type that has bytes, so an empty item does not hide a later filled
// one. A text that starts with a 0 character still succeeds, with an empty String.
bool VideoArchiveImageStore::getText(const CountPtr<VqfImage>& image, int32_t type, CountPtr<String>& out)
{
    if (!image.isValid())
        return false;
    CountPtr<VqfData> item = image->find(type, hasBytes);
    if (!item.isValid())
        return false;
    CountPtr<String> text = textOf(*item);
    if (!text.isValid())
        return false;
    out = text;
    return true;
}

// The caller starts position at 0 and passes the same variable back each time. With the items
// time, name and title, the first call returns the name and leaves 2, the second returns the title
// and leaves 3, and the third returns false. Removing items between calls shifts the ones still to
// come.
bool VideoArchiveImageStore::nextText(const CountPtr<VqfImage>& image, uint32_t& position, int32_t& type,
                                      CountPtr<String>& out)
{
    if (!image.isValid())
        return false;
    for (; position < image->mItems.count(); ++position) {
        CountPtr<VqfData> item;
        image->mItems.get(position, item);
        if (!item.isValid() || item->mType < VqfImage::kFirstText || !hasBytes(*item))
            continue;
        CountPtr<String> text = textOf(*item);
        if (!text.isValid())
            return false;
        // Moved on only after the text was made, because the return skips the loop's own step;
        // without it the next call would give the same item again.
        ++position;
        type = item->mType;
        out = text;
        return true;
    }
    return false;
}

// Markups are counted by type and bytes alone, without building objects, so the count can be
// higher than the number nextMarkup hands out.
void VideoArchiveImageStore::countItems(const CountPtr<VqfImage>& image, int32_t& texts, int32_t& markups)
{
    texts = 0;
    markups = 0;
    if (!image.isValid())
        return;
    for (uint32_t i = 0; i < image->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!image->mItems.get(i, item) || !item.isValid() || !hasBytes(*item))
            continue;
        // Each comparison adds 1 when true and 0 when false.
        texts += item->mType >= VqfImage::kFirstText;
        markups += item->mType == VqfImage::kDrawingMarkup || item->mType == VqfImage::kTextMarkup;
    }
}

// The number the next added markup takes, which is 1 for an image that has no counter yet.
uint32_t VideoArchiveImageStore::getMarkupCounter(const CountPtr<VqfImage>& image)
{
    if (!image.isValid())
        return 1;
    CountPtr<VqfData> item = image->find(VqfImage::kMarkupCounter, isCounter);
    return item.isValid() ? item->mValue : 1;
}

CountPtr<VqfData> VideoArchiveImageStore::getPicture(const CountPtr<VqfImage>& image)
{
    return image.isValid() ? image->find(VqfImage::kPicture, isPicture) : CountPtr<VqfData>();
}

bool VideoArchiveImageStore::getFeatureData(const CountPtr<VqfImage>& image, const CountPtr<Feature>& feature)
{
    if (!image.isValid() || !isVideoImage(feature))
        return false;
    CountPtr<MathFeat> result = feature->getMathFeat();
    // The cast below is valid only for this type, and the feature's own type does not prove the
    // type of its MathFeat.
    if (result->getType() != kVideoImageFeatureType)
        return false;
    CountPtr<VqfData> item = image->find(VqfImage::kFeatureData, isFeatureData);
    if (!item.isValid())
        return false;
    double v[7];
    // The order is x, y, z, the two image sizes and the two pixel sizes; addFeatureData must keep
    // the same one.
    std::memcpy(v, item->mData, sizeof v);
    MathVideoImage& math = static_cast<MathVideoImage&>(*result);
    math.setPos(PosVec(v[0], v[1], v[2]));
    math.setImageSize(v[3], v[4]);
    // A size that is not a number, from a damaged or foreign file, reads as none.
    math.setPixelSize(std::isfinite(v[5]) ? v[5] : kNoPixelSize, std::isfinite(v[6]) ? v[6] : kNoPixelSize);
    return true;
}

void VideoArchiveImageStore::getDisplayName(const CountPtr<VqfImage>& image, String& out)
{
    CountPtr<String> name;
    out = "";
    if (getText(image, VqfImage::kFileName, name)) {
        out = *name;
        out += name->isEmpty() ? "I" : "_I";
    } else {
        out = "I";
    }
    out += static_cast<long>(getImageId(image));
}

bool VideoArchiveImageStore::getDateText(const CountPtr<VqfImage>& image, String& out)
{
    uint8_t bytes[VqfImage::kTimeBytes];
    if (!getArchiveTime(image, bytes))
        return false;
    const CaptureTime time = CaptureTime::fromBytes(bytes);
    // Wide arithmetic: a file's fields can be anything.
    const long long day = time.dayOfMonth;
    const long long month = static_cast<long long>(time.month) + 1;
    // The month is stored from 0 and the year from 1900, while the text shows the year from 2000.
    // Day 5, month 2 and year 124 become 03/05/24, or 05/03/24 with the European order.
    const long long year = static_cast<long long>(time.yearsSince1900) - 100;
    const bool euro = setupValues::isEuroDate();
    char text[160];
    std::snprintf(text, sizeof text, "%.02lld/%.02lld/%.02lld %.02d:%.02d:%.02d", euro ? day : month,
                  euro ? month : day, year, time.hours, time.minutes, time.seconds);
    out = text;
    return true;
}

// An empty text only removes the old item. Types up to the crosshair are refused, so pictures, ids
// and markups cannot be overwritten as text.
bool VideoArchiveImageStore::setText(const CountPtr<VqfImage>& image, int32_t type, const String& text)
{
    if (!image.isValid() || type <= VqfImage::kCrosshair)
        return false;
    // Taken before the append; the new item goes to the end, so this index still points at the old
    // one when it is removed.
    const int32_t old = image->findIndex(type);
    // The new item goes in before the old one leaves, so a failed allocation loses nothing.
    if (!text.isEmpty()) {
        const uint32_t chars = text.length();
        // Keeps 2 * (chars + 1) within 32 bits: 0x7FFFFFFF characters would wrap it to 0.
        // makeBlock then applies its own, much lower limit.
        if (chars >= 0x7FFFFFFFu)
            return false;
        // One character more than the text, left zero by makeBlock, ends it: two characters take 6
        // bytes.
        CountPtr<VqfData> item = VqfImage::makeBlock(type, nullptr, 2 * (chars + 1));
        if (!item.isValid())
            return false;
        for (uint32_t k = 0; k < chars; ++k) {
            const String::Char c = text[k];
            item->mData[2 * k] = static_cast<uint8_t>(c);
            item->mData[2 * k + 1] = static_cast<uint8_t>(c >> 8);
        }
        if (!image->mItems.append(item))
            return false;
    }
    if (old >= 0)
        image->mItems.removeAt(static_cast<uint32_t>(old));
    makeCurrent(image);
    if (type == VqfImage::kFileName || type == VqfImage::kTitle)
        rebuildList();
    return true;
}

// Appends without removing, and getFeatureData takes the first match, so an item of full size
// already in the image stays the one that is read.
bool VideoArchiveImageStore::addFeatureData(const CountPtr<VqfImage>& image, const CountPtr<Feature>& feature)
{
    if (!image.isValid() || !isVideoImage(feature))
        return false;
    CountPtr<MathFeat> result = feature->getMathFeat();
    if (result->getType() != kVideoImageFeatureType)
        return false;
    const MathVideoImage& math = static_cast<const MathVideoImage&>(*result);
    double v[7];
    const PosVec& pos = math.getPos();
    v[0] = pos.x();
    v[1] = pos.y();
    v[2] = pos.z();
    math.getImageSize(v[3], v[4]);
    math.getPixelSize(v[5], v[6]);
    CountPtr<VqfData> item = VqfImage::makeBlock(VqfImage::kFeatureData, v, sizeof v);
    if (!item.isValid() || !image->mItems.append(item))
        return false;
    makeCurrent(image);
    return true;
}

// Makes new items rather than sharing the source's, so a change to one image does not show in the
// other. The source's id is left out, and the copy gets its own at the front.
bool VideoArchiveImageStore::duplicateImage(const CountPtr<VqfImage>& source, CountPtr<VqfImage>& out)
{
    if (!source.isValid())
        return false;
    CountPtr<VqfImage> copy(new (std::nothrow) VqfImage);
    if (!copy.isValid())
        return false;
    for (uint32_t i = 0; i < source->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!source->mItems.get(i, item) || !item.isValid() || item->mType == VqfImage::kImageId)
            continue;
        CountPtr<VqfData> twin = VqfData::isValueType(item->mType)
                                     ? VqfImage::makeValue(item->mType, item->mValue)
                                     : VqfImage::makeBlock(item->mType, item->mData, item->mLength);
        if (!twin.isValid() || !copy->mItems.append(twin))
            return false;
        // makeValue sets the length to 4, so the source's length is put back here.
        twin->mLength = item->mLength;
        if (!item->hasData() && !VqfData::isValueType(item->mType))
            std::memset(twin->mData, 0, item->mLength);
    }
    // The id is taken only once the copy is whole, so a failed copy gives none out.
    uint32_t id = 0;
    CountPtr<VqfData> idItem = VqfImage::makeValue(VqfImage::kImageId, 0);
    if (!idItem.isValid() || !copy->mItems.prepend(idItem) || !takeId(id))
        return false;
    // idItem and the list share one item, so the value set here is the copy's id.
    idItem->mValue = id;
    out = copy;
    return true;
}

// Takes over the time, the counter, the markups and the texts up to type 17. The picture, id,
// feature data, edge points and crosshair stay behind. An item that fails does not stop the
// others; the result then tells that something is missing.
bool VideoArchiveImageStore::copyProgramItems(const CountPtr<VqfImage>& destination, const CountPtr<VqfImage>& source)
{
    if (!destination.isValid() || !source.isValid())
        return false;
    bool whole = true;
    for (uint32_t i = 0; i < source->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!source->mItems.get(i, item) || !item.isValid())
            continue;
        const int32_t type = item->mType;
        CountPtr<VqfData> twin;
        // The counter goes along with the markups, so that addMarkup can number on from it instead
        // of giving out a number that a copied markup has.
        if (type == VqfImage::kMarkupCounter)
            twin = VqfImage::makeValue(type, item->mValue);
        else if (type == VqfImage::kTextMarkup && hasBytes(*item))
            // Rebuilt, so that a feature-data box shows the values of this run.
            twin = markupItem(*item);
        else if (hasBytes(*item) && (type == VqfImage::kArchiveTime || type == VqfImage::kDrawingMarkup ||
                                     (type >= VqfImage::kFirstText && type <= 17)))
            twin = VqfImage::makeBlock(type, item->mData, item->mLength);
        else
            continue;
        if (!twin.isValid() || !destination->mItems.append(twin))
            whole = false;
    }
    return whole;
}

bool VideoArchiveImageStore::findFeatureOfImage(const CountPtr<VqfImage>& image, CountPtr<Feature>& out)
{
    if (!image.isValid() || !gFeatureList.isValid())
        return false;
    const int32_t id = getImageId(image);
    for (int32_t i = 0; i < gFeatureList->getCount(); ++i) {
        CountPtr<Feature> feature;
        // The type test must stand before the cast, as the list holds other kinds of features too.
        if (gFeatureList->getAt(i, feature) && feature.isValid() && feature->getType() == kVideoImageFeatureType &&
            static_cast<VideoImageFeature&>(*feature).getImageId() == id) {
            out = feature;
            return true;
        }
    }
    return false;
}

// Gives the object the counter's number and stores the next one. In an image without a counter the
// object gets 1 and the new counter is 2.
bool VideoArchiveImageStore::addMarkup(const CountPtr<VqfImage>& image, VAMarkupObject& object)
{
    if (!image.isValid())
        return false;
    const uint32_t number = getMarkupCounter(image);
    const int32_t oldId = object.getId();
    // Set before recordItem, because findMarkup later looks for the number in the stored record.
    object.setId(static_cast<int32_t>(number));
    CountPtr<VqfData> item = recordItem(object);
    CountPtr<VqfData> counter = VqfImage::makeValue(VqfImage::kMarkupCounter, number + 1);
    // The append comes last, so a failure to make either item leaves the image unchanged, and the
    // object gets its old number back.
    if (!item.isValid() || !counter.isValid() || !image->mItems.append(item)) {
        object.setId(oldId);
        return false;
    }
    // Lookups take the first match, so the old counter has to leave or it would hide the new one.
    const int32_t oldCounter = image->findIndex(VqfImage::kMarkupCounter, isCounter);
    if (oldCounter >= 0)
        image->mItems.removeAt(static_cast<uint32_t>(oldCounter));
    image->mItems.append(counter);
    makeCurrent(image);
    return true;
}

// The object must already have a number from addMarkup. Its new record goes to the end of the
// list, so nextMarkup gives it last; an object not found in the image is simply added.
bool VideoArchiveImageStore::replaceMarkup(const CountPtr<VqfImage>& image, VAMarkupObject& object)
{
    if (!image.isValid() || object.getId() == 0)
        return false;
    const int32_t old = findMarkup(*image, object.getId());
    if (old >= 0)
        image->mItems.removeAt(static_cast<uint32_t>(old));
    CountPtr<VqfData> item = recordItem(object);
    if (!item.isValid() || !image->mItems.append(item))
        return false;
    makeCurrent(image);
    return true;
}

// The counter is not lowered, so the number of a removed markup is not given out again.
bool VideoArchiveImageStore::removeMarkup(const CountPtr<VqfImage>& image, const VAMarkupObject& object)
{
    if (!image.isValid() || object.getId() == 0)
        return false;
    const int32_t old = findMarkup(*image, object.getId());
    if (old < 0 || !image->mItems.removeAt(static_cast<uint32_t>(old)))
        return false;
    makeCurrent(image);
    return true;
}

// Works with position as nextText does. A record that makes no object is skipped and does not end
// the walk. The object is built from the record, so changes to it reach the image only through
// replaceMarkup.
bool VideoArchiveImageStore::nextMarkup(const CountPtr<VqfImage>& image, uint32_t& position,
                                        CountPtr<VAMarkupObject>& out)
{
    if (!image.isValid())
        return false;
    for (; position < image->mItems.count(); ++position) {
        CountPtr<VqfData> item;
        if (!image->mItems.get(position, item) || !item.isValid() || !isMarkupItem(*item))
            continue;
        CountPtr<VAMarkupObject> object = VAMarkupObject::fromRecord(item->mType, item->mData, item->mLength);
        if (!object.isValid())
            continue;
        ++position;
        out = object;
        return true;
    }
    return false;
}
