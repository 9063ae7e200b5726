#include "graphicsapi/core/RomFileStream.h"

#include "graphicsapi/core/RomFile.h"

#include <cstdint>
#include <cstring>

namespace {

// One stream record per open-file slot. FreeType does not own a stream handed to FT_Open_Face,
// so the records live here; a record is free while its descriptor holds no handle.
FT_StreamRec gRomStreams[kRomFileSlotCount];

unsigned long romStreamRead(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    RomFileHandle handle = stream->descriptor.pointer;
    if (offset > static_cast<unsigned long>(INT32_MAX))
        return count == 0 ? 1 : 0;
    int seek = romFileSeek(handle, int32_t(offset), kRomSeekSet);
    // A read of zero bytes is FreeType's seek, which answers 0 for success.
    if (count == 0)
        return seek == 0 ? 0 : 1;
    if (seek != 0)
        return 0;
    int32_t wanted = count > static_cast<unsigned long>(INT32_MAX) ? INT32_MAX : int32_t(count);
    return static_cast<unsigned long>(romFileRead(buffer, 1, wanted, handle));
}

void romStreamClose(FT_Stream stream)
{
    romFileClose(stream->descriptor.pointer);
    std::memset(stream, 0, sizeof(*stream));
}

FT_Stream takeStream()
{
    for (FT_StreamRec& stream : gRomStreams) {
        if (!stream.descriptor.pointer)
            return &stream;
    }
    return nullptr;
}

}  // namespace

FT_Error romFileNewFace(FT_Library library, const char* name, FT_Long faceIndex, FT_Face* face)
{
    if (face)
        *face = nullptr;
    FT_Stream stream = takeStream();
    RomFileHandle handle = stream ? romFileOpen(name) : nullptr;
    if (!handle)
        return FT_Err_Cannot_Open_Resource;

    romFileSeek(handle, 0, kRomSeekEnd);
    int32_t size = romFileTell(handle);
    romFileSeek(handle, 0, kRomSeekSet);

    std::memset(stream, 0, sizeof(*stream));
    stream->size = static_cast<unsigned long>(size);
    stream->descriptor.pointer = const_cast<void*>(handle);
    stream->read = romStreamRead;
    stream->close = romStreamClose;

    FT_Open_Args args;
    std::memset(&args, 0, sizeof(args));
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Error error = FT_Open_Face(library, &args, faceIndex, face);
    // FreeType closes the stream on some failures and not on others.
    if (error && stream->descriptor.pointer == handle)
        romStreamClose(stream);
    return error;
}
