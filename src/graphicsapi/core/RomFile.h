#pragma once
// The font files built into the program and the small file layer FreeType reads them through.
//
// The five TrueType files live in the program image (RomFileData.S) and are never read from disk.
// A file is "opened" by taking one of 16 slots that remember a read position; the handle of an
// open file is the address of its bytes. The font index of a drawing context (0-4) picks a file
// and a character map from gFontFileTable.

#include "graphicsapi/core/DeviceContext.h"

#include <cstdint>

// One embedded file; romFileList() ends with a record whose name is null.
struct RomFile {
    const char* name;
    int32_t size;
    const uint8_t* data;
};

const RomFile* romFileList();

using RomFileHandle = const void*;

constexpr int kRomFileSlotCount = 16;

// handle is null while the slot is free.
struct RomFileSlot {
    const uint8_t* handle;
    int32_t position;
    int32_t size;
};

enum RomFileWhence { kRomSeekSet = 0, kRomSeekCurrent = 1, kRomSeekEnd = 2 };

// Frees every slot; the font manager does this when it starts.
void romFileReset();

// The first file named exactly `name` with bytes in it, in the first free slot; null when the
// name is null or unknown or every slot is taken.
RomFileHandle romFileOpen(const char* name);

// 0 on success, 1 for a null handle or one that is not open.
int romFileClose(RomFileHandle handle);

// whence 2 counts the offset back from the end. 0 on success; 1 leaves the position alone.
int romFileSeek(RomFileHandle handle, int32_t offset, int whence);

// Copies whole elements from the position and advances past them; answers how many it copied.
int32_t romFileRead(void* buffer, int32_t elementSize, int32_t count, RomFileHandle handle);

// The position, 0 for a handle that is not open.
int32_t romFileTell(RomFileHandle handle);

// Character-map tags as FreeType spells them, four letters most significant byte first.
constexpr uint32_t romEncodingTag(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
// The Unicode tag kEncodingUnicode is the drawing context's (DeviceContext.h).
static_assert(romEncodingTag('u', 'n', 'i', 'c') == kEncodingUnicode);

struct FontFileEntry {
    const char* fileName;
    uint32_t encoding;
};

constexpr int kFontFileCount = 5;
extern const FontFileEntry gFontFileTable[kFontFileCount];
