/*
 * Serves the embedded font files through calls shaped like the C file functions. romFileOpen()
 * matches a name against the list and writes the data address and size into a slot; seek, read,
 * tell and close then find that slot again by the address, which doubles as the handle. The slot
 * table is one unlocked global, so calls must not overlap between threads.
 */
#include "graphicsapi/core/RomFile.h"

#include <cstring>

// Start and byte count of each embedded file, defined by RomFileData.S.
extern "C" {
extern const uint8_t gRomData_kvlEmbedded[];
extern const int32_t gRomSize_kvlEmbedded;
extern const uint8_t gRomData_fontTix[];
extern const int32_t gRomSize_fontTix;
extern const uint8_t gRomData_norsansBold[];
extern const int32_t gRomSize_norsansBold;
extern const uint8_t gRomData_swissbo[];
extern const int32_t gRomSize_swissbo;
extern const uint8_t gRomData_monospace[];
extern const int32_t gRomSize_monospace;
}

// The order differs from romFileList(): index 1 is norsans_bold here and fontTix there, so the two
// are joined by file name and not by index.
const FontFileEntry gFontFileTable[kFontFileCount] = {
    {"kvlEmbedded.ttf", kEncodingUnicode}, {"norsans_bold.ttf", kEncodingUnicode}, {"fontTix.ttf", kEncodingUnicode},
    {"swissbo.ttf", kEncodingUnicode},     {"monospace.ttf", kEncodingUnicode},
};

namespace {

RomFileSlot gRomFileSlots[kRomFileSlotCount];

RomFileSlot* findSlot(RomFileHandle handle)
{
    // A free slot also has a null handle, so without this test a null argument would match the
    // first free slot.
    if (!handle)
        return nullptr;
    for (RomFileSlot& slot : gRomFileSlots) {
        if (slot.handle == handle)
            return &slot;
    }
    return nullptr;
}

}  // namespace

const RomFile* romFileList()
{
    // The sizes are link-time data, so the list is filled on first use rather than at start-up.
    static const RomFile files[] = {
        {"kvlEmbedded.ttf", gRomSize_kvlEmbedded, gRomData_kvlEmbedded},
        {"fontTix.ttf", gRomSize_fontTix, gRomData_fontTix},
        {"norsans_bold.ttf", gRomSize_norsansBold, gRomData_norsansBold},
        {"swissbo.ttf", gRomSize_swissbo, gRomData_swissbo},
        {"monospace.ttf", gRomSize_monospace, gRomData_monospace},
        {nullptr, 0, nullptr},
    };
    return files;
}

void romFileReset()
{
    for (RomFileSlot& slot : gRomFileSlots)
        slot = RomFileSlot{nullptr, 0, 0};
}

RomFileHandle romFileOpen(const char* name)
{
    if (!name)
        return nullptr;
    RomFileSlot* freeSlot = nullptr;
    for (RomFileSlot& slot : gRomFileSlots) {
        if (!slot.handle) {
            freeSlot = &slot;
            break;
        }
    }
    // A full table fails before the name is looked at.
    if (!freeSlot)
        return nullptr;
    for (const RomFile* file = romFileList(); file->name; ++file) {
        if (file->size > 0 && std::strcmp(file->name, name) == 0) {
            *freeSlot = RomFileSlot{file->data, 0, file->size};
            return file->data;
        }
    }
    return nullptr;
}

int romFileClose(RomFileHandle handle)
{
    RomFileSlot* slot = findSlot(handle);
    if (!slot)
        return 1;
    *slot = RomFileSlot{nullptr, 0, 0};
    return 0;
}

int romFileSeek(RomFileHandle handle, int32_t offset, int whence)
{
    RomFileSlot* slot = findSlot(handle);
    // A negative offset could move before the start; callers only pass byte counts.
    if (!slot || offset < 0)
        return 1;
    int64_t position;
    switch (whence) {
    case kRomSeekSet:
        position = offset;
        break;
    case kRomSeekCurrent:
        position = int64_t(slot->position) + offset;
        break;
    case kRomSeekEnd:
        // Offset 0 lands on the end, so a following romFileTell() answers the size; offset 100 in
        // a 1000-byte file gives 900.
        position = int64_t(slot->size) - offset;
        break;
    default:
        return 1;
    }
    // Standing exactly at the end is allowed; the sum is 64-bit so that a large offset cannot
    // overflow before this test.
    if (position < 0 || position > slot->size)
        return 1;
    slot->position = int32_t(position);
    return 0;
}

int32_t romFileRead(void* buffer, int32_t elementSize, int32_t count, RomFileHandle handle)
{
    RomFileSlot* slot = findSlot(handle);
    if (!buffer || !slot || elementSize <= 0 || count <= 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    // With 6 bytes left and elements of 4, one element is copied and the last 2 bytes stay unread
    // at the position.
    while (done < count && slot->size - slot->position >= elementSize) {
        std::memcpy(out, slot->handle + slot->position, size_t(elementSize));
        out += elementSize;
        slot->position += elementSize;
        ++done;
    }
    return done;
}

int32_t romFileTell(RomFileHandle handle)
{
    const RomFileSlot* slot = findSlot(handle);
    return slot ? slot->position : 0;
}
