#pragma once
// An archived camera image: an ordered list of typed items, written one after the other into its
// "%ld.vqf" file with no header. Each item is {signed type, length, value or data}; the value
// types (image id, markup counter, crosshair) hold a 32-bit value, every other type a block of
// `length` bytes. Lookups take the first item of a type.

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"

// Little-endian words of the files and the settings blocks.
inline uint32_t vqfWord(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void vqfPutWord(uint8_t* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
}

// The feature type code of a video image feature, whose images these are.
constexpr int32_t kVideoImageFeatureType = 14;

class VqfData {
public:
    VqfData() = default;
    ~VqfData() { delete[] mData; }
    VqfData(const VqfData&) = delete;
    VqfData& operator=(const VqfData&) = delete;

    static bool isValueType(int32_t type) { return type == 1 || type == 3 || type == 8; }
    // A block of length bytes (zeroed); false when no memory is left.
    bool allocate(uint32_t length);
    bool hasData() const { return mData != nullptr; }

    int32_t mType = 0;
    uint32_t mLength = 0;
    uint32_t mValue = 0;       // the value types
    uint8_t* mData = nullptr;  // every other type; owned
};

class VqfImage {
public:
    // Item types.
    static constexpr int32_t kPicture = 0;
    static constexpr int32_t kImageId = 1;
    static constexpr int32_t kArchiveTime = 2;
    static constexpr int32_t kMarkupCounter = 3;
    static constexpr int32_t kDrawingMarkup = 4;
    static constexpr int32_t kTextMarkup = 5;
    static constexpr int32_t kFeatureData = 6;
    static constexpr int32_t kEdgePoints = 7;
    static constexpr int32_t kCrosshair = 8;
    static constexpr int32_t kFileName = 9;
    static constexpr int32_t kTitle = 10;
    static constexpr int32_t kKeywords = 12;
    static constexpr int32_t kAuthor = 13;
    static constexpr int32_t kCopyright = 14;
    static constexpr int32_t kFirstText = 9;

    static constexpr uint32_t kPictureWidth = 640;
    static constexpr uint32_t kPictureHeight = 408;
    static constexpr uint32_t kPictureBytes = kPictureWidth * kPictureHeight * 2;  // 522,240
    static constexpr uint32_t kTimeBytes = 36;
    static constexpr uint32_t kFeatureDataBytes = 56;
    // What a file from the drive may hold; a file beyond either is not read.
    static constexpr uint32_t kMaxFileBytes = 4u << 20;
    static constexpr uint32_t kMaxItems = 4096;

    // A listing of the drive holds summaries: an image read only for the list, with the first id
    // item, archive time and texts of its file (each text cut to kSummaryTextBytes), the rest left
    // in the file mSource of the image folder. The store makes a summary whole before it hands
    // the image out; toBytes refuses one, so a summary never replaces its file.
    static constexpr uint32_t kSummaryTextBytes = 256;
    static constexpr uint32_t kSourceBytes = 64;
    bool mSummary = false;
    char mSource[kSourceBytes] = {};

    Array<CountPtr<VqfData>> mItems;

    // New items; an empty handle when no memory is left or a block is larger than a file may be.
    static CountPtr<VqfData> makeValue(int32_t type, uint32_t value);
    static CountPtr<VqfData> makeBlock(int32_t type, const void* bytes, uint32_t length);

    // The first item of the type that passes the test; an empty handle when none.
    CountPtr<VqfData> find(int32_t type, bool (*accept)(const VqfData&) = nullptr) const;
    // Removes the first item of the type; false when none.
    bool removeFirst(int32_t type);
    int32_t findIndex(int32_t type, bool (*accept)(const VqfData&) = nullptr) const;

    // The file's bytes, items in list order, little-endian. False when no memory is left.
    bool toBytes(Array<uint8_t>& out) const;

    // The checks an image file passes before anything is made of it: its items fill it to its
    // last byte, they are no more than kMaxItems, and its archive time, unless all zero (no
    // time known), is a date. A file that fails one is damaged: it is named with the check,
    // never read into an image, never written over.
    static constexpr const char* kItemPastEnd = "an item reaches past the end of the file";
    static constexpr const char* kTooManyItems = "it holds more items than an image file";
    static constexpr const char* kNoDate = "its archive time is not a date";
    // What a listing checks besides (VideoArchiveImageStore::readVqfSummary): the file holds a
    // whole picture (type 0 of kPictureBytes) and an archive time item (type 2 of kTimeBytes).
    static constexpr const char* kNoPicture = "it holds no whole picture";
    static constexpr const char* kNoTime = "it holds no archive time";
    // The bytes of the file that the item whose header starts `left` bytes before the file's end
    // takes: 12 for a value type, 8 and its length for any other; 0 when the file ends inside it.
    static uint32_t itemBytes(int32_t type, uint32_t length, uint32_t left);
    // Whether an archive time item's 36 bytes are all zero or a date of the years 1900 to 9999.
    static bool isDate(const uint8_t time[kTimeBytes]);
    // The first check the bytes of a file fail; null when they pass all.
    static const char* fault(const uint8_t* bytes, uint32_t size);
    // Builds an image from a file's bytes. An item whose header or data would reach past the end
    // ends the reading, the items before it are kept. False, leaving out alone, for more than
    // kMaxItems items or when no memory is left.
    static bool fromBytes(const uint8_t* bytes, uint32_t size, CountPtr<VqfImage>& out);
};
