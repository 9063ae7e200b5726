/*
 * Turns the images of the shown folder into rows that can be sorted, checked and printed column by
 * column. Rows come in through addEntry and only become visible once sort() has built the shown
 * order, so a refill runs clear, addEntry per image, then sort. Positions taken by the other
 * methods count in that shown order, and getEntry does the bounds check for them. A row holds
 * texts and an id but no picture; the image itself is fetched by id from gVideoArchiveImageStore
 * when it is needed.
 */
#include "archive/VideoArchiveImageList.h"
#include "archive/ImageRendering.h"

#include "archive/VideoArchiveImageStore.h"
#include "geometry/core/MathVideoImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

VideoArchiveImageList gVideoArchiveImageList;

namespace {

// getText works on an image, so a copy of the one item is put into a throwaway image first. The
// result stays null when an allocation or the append fails, and the row then counts as having no
// such text.
CountPtr<String> textOfItem(const VqfData& item)
{
    CountPtr<VqfImage> one(new (std::nothrow) VqfImage);
    CountPtr<String> text;
    CountPtr<VqfData> held = VqfImage::makeBlock(item.mType, item.mData, item.mLength);
    if (one.isValid() && held.isValid() && one->mItems.append(held))
        VideoArchiveImageStore::getText(one, item.mType, text);
    return text;
}

}  // namespace

// The sort mode is kept, so the next sort() orders the refilled rows as before.
void VideoArchiveImageList::clear()
{
    mEntries.removeAll();
    mShown.removeAll();
}

// The entry goes into mEntries alone. A null image still gets a row, with id 0, a zero time and no
// texts.
bool VideoArchiveImageList::addEntry(const CountPtr<VqfImage>& image)
{
    CountPtr<VideoArchiveListEntry> entry(new (std::nothrow) VideoArchiveListEntry);
    if (!entry.isValid())
        return false;
    if (image.isValid()) {
        // The first non-empty item of each kind wins, and the loop ends early once all four are
        // found.
        bool id = false, time = false, name = false, title = false;
        for (uint32_t i = 0; i < image->mItems.count() && !(id && time && name && title); ++i) {
            CountPtr<VqfData> item;
            if (!image->mItems.get(i, item) || !item.isValid() || item->mLength == 0)
                continue;
            if (item->mType == VqfImage::kImageId) {
                entry->mImageId = static_cast<int32_t>(item->mValue);
                id = true;
            } else if (item->mType == VqfImage::kArchiveTime && item->hasData()) {
                // A shorter time leaves the remaining bytes zero, a longer one is cut to the
                // field.
                std::memcpy(entry->mTime, item->mData, item->mLength < 36 ? item->mLength : 36);
                time = true;
            } else if (item->mType == VqfImage::kFileName && item->hasData()) {
                entry->mFileName = textOfItem(*item);
                name = true;
            } else if (item->mType == VqfImage::kTitle && item->hasData()) {
                entry->mTitle = textOfItem(*item);
                title = true;
            }
        }
    }
    return mEntries.append(entry);
}

// File name "PART" with id 12 gives "PART_I12"; without a name the key is "I12". The id keeps
// images of the same file name apart.
void VideoArchiveImageList::nameKey(const VideoArchiveListEntry& entry, String& out)
{
    out = "";
    if (entry.mFileName.isValid())
        out = *entry.mFileName;
    out += out.isEmpty() ? "I" : "_I";
    out += static_cast<long>(entry.mImageId);
}

// Modes other than 1 to 4 end at the title comparison, which dereferences both titles: the caller
// has to make sure that both entries have one, as sort() does.
int32_t VideoArchiveImageList::compareKeys(const VideoArchiveListEntry& a, const VideoArchiveListEntry& b) const
{
    if (mSortMode == 1 || mSortMode == 2) {
        String ka, kb;
        nameKey(a, ka);
        nameKey(b, kb);
        return ka.compare(kb);
    }
    if (mSortMode == 3 || mSortMode == 4) {
        const CaptureTime ta = CaptureTime::fromBytes(a.mTime);
        const CaptureTime tb = CaptureTime::fromBytes(b.mTime);
        // The fields run from the most to the least significant and the first difference decides.
        // Times equal down to the second compare as equal.
        const int32_t fa[] = {ta.yearsSince1900, ta.month, ta.dayOfMonth, ta.hours, ta.minutes, ta.seconds};
        const int32_t fb[] = {tb.yearsSince1900, tb.month, tb.dayOfMonth, tb.hours, tb.minutes, tb.seconds};
        for (int k = 0; k < 6; ++k)
            if (fa[k] != fb[k])
                return fa[k] < fb[k] ? -1 : 1;
        return 0;
    }
    return a.mTitle->compare(*b.mTitle);
}

// An insertion sort from mEntries, so rows taken out by removeAt come back. Only a strictly later
// entry stops the search, which leaves equal keys in folder order in both directions.
void VideoArchiveImageList::sort()
{
    mShown.removeAll();
    const bool keyed = mSortMode >= 1 && mSortMode <= 6;
    const bool descending = mSortMode == 1 || mSortMode == 3 || mSortMode == 5;
    const bool byTitle = mSortMode == 5 || mSortMode == 6;
    for (uint32_t i = 0; i < mEntries.count(); ++i) {
        CountPtr<VideoArchiveListEntry> entry;
        mEntries.get(i, entry);
        uint32_t at = 0;
        if (keyed && (!byTitle || entry->mTitle.isValid())) {
            for (; at < mShown.count(); ++at) {
                CountPtr<VideoArchiveListEntry> other;
                mShown.get(at, other);
                // Rows without a title keep their place and are stepped over. In mode 6 the folder
                // order B, untitled, A, C is shown as A, B, untitled, C.
                if (byTitle && !other->mTitle.isValid())
                    continue;
                const int32_t order = compareKeys(*other, *entry);
                if (descending ? order < 0 : order > 0)
                    break;
            }
        } else {
            at = mShown.count();
        }
        mShown.insert(at, entry);
    }
}

// Choosing the current mode again does nothing, so it does not bring removed rows back either.
void VideoArchiveImageList::setSortMode(int32_t mode)
{
    if (mode == mSortMode)
        return;
    mSortMode = mode;
    sort();
}

bool VideoArchiveImageList::getEntry(int32_t position, CountPtr<VideoArchiveListEntry>& out) const
{
    // Negative positions are refused before the cast, which would turn -1 into 4294967295.
    return position >= 0 && mShown.get(static_cast<uint32_t>(position), out) && out.isValid();
}

// May read the image's file from the drive, since findImageById makes a summary whole.
bool VideoArchiveImageList::getImageAt(int32_t position, CountPtr<VqfImage>& out) const
{
    CountPtr<VideoArchiveListEntry> entry;
    return getEntry(position, entry) && gVideoArchiveImageStore.findImageById(entry->mImageId, out);
}

int32_t VideoArchiveImageList::idAt(int32_t position) const
{
    CountPtr<VideoArchiveListEntry> entry;
    return getEntry(position, entry) ? entry->mImageId : 0;
}

bool VideoArchiveImageList::isChecked(int32_t position) const
{
    CountPtr<VideoArchiveListEntry> entry;
    return getEntry(position, entry) && entry->mChecked != 0;
}

// The mark lives in the entry and survives a new sort, but a refill of the list makes new,
// unchecked entries.
void VideoArchiveImageList::setChecked(int32_t position, bool value)
{
    CountPtr<VideoArchiveListEntry> entry;
    if (getEntry(position, entry))
        entry->mChecked = value ? 1 : 0;
}

void VideoArchiveImageList::setAllChecked(bool value)
{
    for (int32_t i = 0; i < count(); ++i)
        setChecked(i, value);
}

int32_t VideoArchiveImageList::countChecked() const
{
    int32_t checked = 0;
    for (int32_t i = 0; i < count(); ++i)
        checked += isChecked(i);
    return checked;
}

// Only the shown row goes; mEntries still holds the entry for the next sort() and for
// showIfListed.
void VideoArchiveImageList::removeAt(int32_t position)
{
    if (position >= 0)
        mShown.removeAt(static_cast<uint32_t>(position));
}

// Id 0 stands for no image. The position is left as it was when nothing is found.
bool VideoArchiveImageList::indexOfId(int32_t id, int32_t& position) const
{
    if (id == 0)
        return false;
    for (int32_t i = 0; i < count(); ++i) {
        CountPtr<VideoArchiveListEntry> entry;
        if (getEntry(i, entry) && entry->mImageId == id) {
            position = i;
            return true;
        }
    }
    return false;
}

// The text is left as it was for a missing row, an entry without a title in column 2, or another
// column number.
void VideoArchiveImageList::getColumnText(int32_t position, int32_t column, String& out, bool withId) const
{
    CountPtr<VideoArchiveListEntry> entry;
    if (!getEntry(position, entry))
        return;
    if (column == 0) {
        out = entry->mFileName.isValid() ? *entry->mFileName : String();
        if (withId) {
            out += out.isEmpty() ? "I" : "_I";
            // The number is added only while the store's folder lists the id: "PART_I12" if it
            // does, "PART_I" if not.
            if (gVideoArchiveImageStore.isListed(entry->mImageId))
                out += static_cast<long>(entry->mImageId);
        }
    } else if (column == 1) {
        // An all-zero time is none known: no date of the year -100 is shown for it.
        if (std::all_of(std::begin(entry->mTime), std::end(entry->mTime), [](uint8_t b) { return b == 0; })) {
            out = String();
            return;
        }
        CountPtr<VqfImage> one(new (std::nothrow) VqfImage);
        CountPtr<VqfData> time = VqfImage::makeBlock(VqfImage::kArchiveTime, entry->mTime, 36);
        if (one.isValid() && time.isValid() && one->mItems.append(time))
            VideoArchiveImageStore::getDateText(one, out);
    } else if (column == 2 && entry->mTitle.isValid()) {
        out = *entry->mTitle;
    }
}

// Looks through mEntries, so an image whose row was removed from the shown order is still found.
// The image given is the one shown; nothing is looked up in the store.
bool VideoArchiveImageList::showIfListed(const CountPtr<VqfImage>& image) const
{
    const int32_t id = VideoArchiveImageStore::getImageId(image);
    for (uint32_t i = 0; i < mEntries.count(); ++i) {
        CountPtr<VideoArchiveListEntry> entry;
        if (mEntries.get(i, entry) && entry.isValid() && entry->mImageId == id)
            return imageRendering::showImage(image);
    }
    return false;
}

bool VideoArchiveImageList::showEntry(int32_t position) const
{
    CountPtr<VqfImage> image;
    return getImageAt(position, image) && imageRendering::showImage(image);
}
