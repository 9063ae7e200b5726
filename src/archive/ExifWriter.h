#pragma once
// The Exif block of an exported JPEG: "Exif", a little-endian TIFF header and three directories
// (the image's texts, software and time; the Exif versions and sizes; interoperability), each
// followed by the data of its entries that do not fit their value field. Directory 0 keeps the
// order of the unit's files (not ascending) and data offsets may be odd: readers accept both.

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"

class VqfImage;

class ExifWriter {
public:
    // What an APP1 marker can carry after its length field.
    static constexpr uint32_t kMaxBlock = 65533;
    static constexpr uint16_t kAscii = 2;
    static constexpr uint16_t kShort = 3;
    static constexpr uint16_t kLong = 4;
    static constexpr uint16_t kUndefined = 7;

    ExifWriter();
    ~ExifWriter();
    ExifWriter(const ExifWriter&) = delete;
    ExifWriter& operator=(const ExifWriter&) = delete;

    void beginIfd();
    // value is the number itself or, with atOffset, the data (count bytes; for UNDEFINED the
    // count characters of 16 bits, written after "UNICODE" and a zero byte). A null data pointer
    // at an offset is a directory pointer: it receives the offset of the next directory.
    void addTag(uint16_t tag, uint16_t type, uint32_t count, uintptr_t value, bool atOffset);
    void closeIfd();
    void finish();
    void build(uint32_t height, uint32_t width, const CountPtr<VqfImage>& image);

    const uint8_t* getData() const { return mBuffer; }
    uint32_t getLength() const { return mBuffer != nullptr ? mPosition : 0; }

private:
    struct Pending {
        uint32_t field = 0;
        Array<uint8_t> data;
        bool pointer = false;
    };
    void put16(uint32_t at, uint16_t v);
    void put32(uint32_t at, uint32_t v);
    // An ASCII entry: in the value field when its count is 4 or less.
    void addText(uint16_t tag, const char* text);

    uint8_t* mBuffer = nullptr;
    uint16_t mEntryCount = 0;
    uint32_t mDirectoryStart = 0;
    uint32_t mPosition = 0;
    bool mOpen = false;
    // The data bytes of the entries taken so far; with the fixed part they stay within kMaxBlock.
    uint32_t mDataBytes = 0;
    Array<CountPtr<Pending>> mPending;
};

// The name of an image's JPEG file: its display name with characters a file name must not hold
// made "_", and ".jpg", at most 255 characters.
void jpegFileName(const CountPtr<VqfImage>& image, char* out, uint32_t size);
