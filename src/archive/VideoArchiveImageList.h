#pragma once
// The list behind the folder view: one entry per image of the shown folder (id, file name text,
// title, archive time, check mark), kept in folder order and in the order of the sort mode the
// user picked. The two arrays share their entries, so a check mark set through one shows in both.

#include <cstdint>

#include "archive/VqfImage.h"
#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

struct VideoArchiveListEntry {
    int32_t mImageId = 0;
    int32_t mChecked = 0;
    CountPtr<String> mFileName;
    CountPtr<String> mTitle;
    uint8_t mTime[36] = {};
};

class VideoArchiveImageList {
public:
    // 0 folder order; 1/2 file name descending/ascending; 3/4 archive time newest/oldest first;
    // 5/6 title descending/ascending.
    void clear();
    bool addEntry(const CountPtr<VqfImage>& image);
    void sort();
    void setSortMode(int32_t mode);
    int32_t getSortMode() const { return mSortMode; }
    int32_t count() const { return static_cast<int32_t>(mShown.count()); }
    bool getImageAt(int32_t position, CountPtr<VqfImage>& out) const;
    // The id of the entry at the shown position; 0 when there is none. Nothing is read: work on
    // many entries takes their ids and reads each image only at its turn.
    int32_t idAt(int32_t position) const;
    bool isChecked(int32_t position) const;
    void setChecked(int32_t position, bool value);
    void setAllChecked(bool value);
    int32_t countChecked() const;
    void removeAt(int32_t position);
    bool indexOfId(int32_t id, int32_t& position) const;
    void getColumnText(int32_t position, int32_t column, String& out, bool withId) const;
    // The image of a listed id, or of a shown position, put on the video picture; false when
    // either is missing or the image holds no picture.
    bool showIfListed(const CountPtr<VqfImage>& image) const;
    bool showEntry(int32_t position) const;
    bool getEntry(int32_t position, CountPtr<VideoArchiveListEntry>& out) const;

private:
    static void nameKey(const VideoArchiveListEntry& entry, String& out);
    // -1, 0 or 1 of a against b by the sort mode's key.
    int32_t compareKeys(const VideoArchiveListEntry& a, const VideoArchiveListEntry& b) const;

    Array<CountPtr<VideoArchiveListEntry>> mEntries;
    Array<CountPtr<VideoArchiveListEntry>> mShown;
    int32_t mSortMode = 0;
};

extern VideoArchiveImageList gVideoArchiveImageList;
