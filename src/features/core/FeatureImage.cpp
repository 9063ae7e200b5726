/*
 * Stores one image's items in a single ordered array, where an item's type decides whether its
 * text or its bytes count. The id travels as four bytes, lowest first, which setImageId writes and
 * getImageId puts together again. The counts and the two walks share the same tests, so a walk
 * from 0 returns as many items as were counted.
 */
#include "features/core/FeatureImage.h"

int32_t FeatureImage::getImageId() const
{
    for (uint32_t i = 0; i < mItems.count(); ++i) {
        Item item;
        mItems.get(i, item);
        // An id item of any other length is passed over, and the search goes on.
        if (item.type == kIdItem && item.data.count() == 4) {
            uint8_t b[4];
            for (uint32_t k = 0; k < 4; ++k)
                item.data.get(k, b[k]);
            // Bytes 44, 1, 0, 0 give 44 + 256 = 300. Widening before the shift keeps a high top
            // byte out of the sign bit.
            return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                        uint32_t(b[3]) << 24);
        }
    }
    return 0;
}

void FeatureImage::setImageId(int32_t id)
{
    Item item;
    item.type = kIdItem;
    const uint32_t v = static_cast<uint32_t>(id);
    for (uint32_t k = 0; k < 4; ++k)
        item.data.append(static_cast<uint8_t>(v >> (8 * k)));
    // The first id item is replaced where it stands, so the other items keep their positions;
    // without one the id goes to the front.
    for (uint32_t i = 0; i < mItems.count(); ++i) {
        Item old;
        mItems.get(i, old);
        if (old.type == kIdItem) {
            mItems.setAt(i, item);
            return;
        }
    }
    mItems.prepend(item);
}

bool FeatureImage::addExifItem(int32_t type, const String& text)
{
    if (type < kFirstExifItem)
        return false;
    Item item;
    item.type = type;
    item.text = text;
    return mItems.append(item);
}

bool FeatureImage::addMarkupItem(int32_t type, const uint8_t* bytes, uint32_t size)
{
    if ((type != kShapeItem && type != kTextBoxItem) || bytes == nullptr || size == 0)
        return false;
    Item item;
    item.type = type;
    item.data.appendFrom(bytes, size);
    // The count shows whether all bytes were copied; a partial copy is not added.
    return item.data.count() == size && mItems.append(item);
}

void FeatureImage::countImageItems(int32_t& exifCount, int32_t& markupCount) const
{
    exifCount = 0;
    markupCount = 0;
    for (uint32_t i = 0; i < mItems.count(); ++i) {
        Item item;
        mItems.get(i, item);
        exifCount += isExif(item);
        markupCount += isMarkup(item);
    }
}

bool FeatureImage::nextExifItem(uint32_t& position, int32_t& type, String& text) const
{
    for (; position < mItems.count(); ++position) {
        Item item;
        mItems.get(position, item);
        if (isExif(item)) {
            // Step past the hit before returning, or the next call would find the same item again.
            ++position;
            type = item.type;
            text = item.text;
            return true;
        }
    }
    return false;
}

bool FeatureImage::nextMarkupItem(uint32_t& position, int32_t& type, Array<uint8_t>& data) const
{
    for (; position < mItems.count(); ++position) {
        Item item;
        mItems.get(position, item);
        if (isMarkup(item)) {
            ++position;
            type = item.type;
            data = item.data;
            return true;
        }
    }
    return false;
}
