// The USB save of an archived image: rendered with its overlays into the virtual layer, the
// 640 x 408 area compressed by libjpeg behind an Exif block with the image's texts and time, and
// then its item file. QUIT stops it between rows.
#include "archive/ExifWriter.h"
#include "archive/ImageRendering.h"
#include "archive/JpegSupport.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "geometry/core/MathVideoImage.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "platform/atomicwrite/AtomicWrite.h"
#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"
#include "string/QuickString.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kQuitKey = 19;
// Header, the three directories with every entry they may hold, and the closing value.
constexpr uint32_t kExifStructureBytes = 14 + (2 + 8 * 12 + 4) + (2 + 6 * 12 + 4) + (2 + 2 * 12 + 4) + 4;
// put16 and put32 drop a write that would pass this size, while mPosition moves on regardless, so
// a position may be counted without its bytes being stored.
constexpr uint32_t kExifBuffer = 65535;

bool quitWaiting() { return pollKeyPress() == kQuitKey; }

// One row of the virtual layer as red, green and blue bytes.
void layerRow(uint32_t row, uint8_t* out, void*)
{
    const uint16_t* layer = gFrameBuffer.virtualLayer();
    for (uint32_t x = 0; x < VqfImage::kPictureWidth; ++x) {
        // The layer holds one 16-bit colour per pixel; compressRows declares three 8-bit channels
        // in RGB order, so this is where the two formats meet.
        const RgbTriple c = colorToRgb(layer[FrameBuffer::virtualIndex(int(x), int(row))]);
        out[3 * x] = c.red;
        out[3 * x + 1] = c.green;
        out[3 * x + 2] = c.blue;
    }
}

// What one compression works on; libjpeg's jump back lands where none of it lives in registers.
struct Compression {
    jpeg_compress_struct info;
    JpegError error;
    const JpegJob* job = nullptr;
    uint8_t* row = nullptr;
    // Set only after jpeg_create_compress has returned, so that compressJpeg destroys nothing that
    // was never set up.
    bool created = false;
    // Starts as a failure: a return or jump that sets no other result reports kFailed.
    JpegRows result = JpegRows::kFailed;
};

// Makes the libjpeg calls in the order the library demands. It frees nothing itself: an error may
// leave it by longjmp at any call, so all it acquires hangs on c, where compressJpeg finds it.
void compressRows(Compression& c)
{
    const JpegJob& job = *c.job;
    // This clears the struct but keeps err, which must already be installed because the call
    // itself can fail through it.
    jpeg_create_compress(&c.info);
    c.created = true;
    c.info.image_width = job.width;
    c.info.image_height = job.height;
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    c.info.data_precision = 8;
    // jpeg_set_defaults reads in_color_space, so the input fields come before it; the quality
    // comes after, or the defaults would replace its tables.
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, job.quality, FALSE);
    jpeg_stdio_dest(&c.info, job.file);
    jpeg_start_compress(&c.info, TRUE);
    // No row has been written yet, so this stop is kCancelled, which exportJpeg does not save,
    // unlike kCutShort.
    if (job.pollQuit && quitWaiting()) {
        c.result = JpegRows::kCancelled;
        return;
    }
    if (job.markerLength != 0)
        jpeg_write_marker(&c.info, JPEG_APP0 + 1, job.marker, job.markerLength);
    // Kept in c rather than in a local, so that it can still be freed after a jump out of the row
    // loop.
    c.row = new (std::nothrow) uint8_t[job.width * 3];
    if (c.row == nullptr) {
        gOtLog << "Unable to allocate memory for image buffer" << '\n';
        return;
    }
    for (uint32_t y = 0; y < job.height; ++y) {
        job.fill(y, c.row, job.user);
        JSAMPROW rows[1] = {c.row};
        jpeg_write_scanlines(&c.info, rows, 1);
        // The check follows each row, so a QUIT seen after the last one also gives kCutShort.
        // jpeg_finish_compress is passed over because it raises an error when fewer rows than
        // image_height have come.
        if (job.pollQuit && quitWaiting()) {
            c.result = JpegRows::kCutShort;
            return;
        }
    }
    jpeg_finish_compress(&c.info);
    c.result = JpegRows::kWritten;
}

// False when libjpeg gave up (logged by the error manager).
bool guarded(Compression& c)
{
    // setjmp gives 0 on the first pass and 1 when jpegErrorExit jumps back. The jump is valid only
    // while this function is still running, so compressRows has to be called from here.
    if (setjmp(c.error.back) != 0)
        return false;
    compressRows(c);
    return true;
}

// Four characters as the little-endian value field they fill.
uint32_t charsWord(const char* text)
{
    // "0220" becomes 0x30323230, which put32 stores low byte first, so the block reads "0220"
    // again. A shorter text leaves zero bytes above it: "218" becomes 0x00383132 and so carries
    // its own terminator.
    uint32_t v = 0;
    for (uint32_t k = 0; k < 4 && text[k] != '\0'; ++k)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(text[k])) << (8 * k);
    return v;
}

// Characters that a file name on the drive must not hold.
bool unsafeInName(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr("/\\<>:\"|?*", c) != nullptr; }

}  // namespace

// libjpeg does not expect error_exit to return, hence the jump. The cast from the manager to
// JpegError holds only while manager is the first member of that struct.
void jpegErrorExit(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    gOtLog << "Jpeg error: " << text << '\n';
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// Replaces the library's default, which prints to stderr; messages that do not end the compression
// are dropped.
void jpegMessage(j_common_ptr) {}

// jpeg_std_error fills in all the handlers, so the two replacements must come after it. The
// manager is used through err for as long as the compression lives, so error must live as long.
void installJpegErrors(JpegError& error, jpeg_error_mgr*& err)
{
    err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegMessage;
}

// Owns the Compression: however compressRows ends, the library's memory, the row and the struct
// are released here. The row may still be null, which delete[] accepts. Only the address of job is
// kept, and only during the call.
JpegRows compressJpeg(const JpegJob& job)
{
    Compression* c = new (std::nothrow) Compression;
    if (c == nullptr)
        return JpegRows::kFailed;
    installJpegErrors(c->error, c->info.err);
    c->job = &job;
    if (!guarded(*c))
        c->result = JpegRows::kFailed;
    if (c->created)
        jpeg_destroy_compress(&c->info);
    delete[] c->row;
    const JpegRows result = c->result;
    delete c;
    return result;
}

// Turns the display name into a file name: each leading dot and each character barred by
// unsafeInName becomes an underscore, so "..a/b" gives "__a_b.jpg". The size counts the terminator
// and must not be 0.
void jpegFileName(const CountPtr<VqfImage>& image, char* out, uint32_t size)
{
    String name;
    VideoArchiveImageStore::getDisplayName(image, name);
    const QuickString narrow(name);
    const char* text = narrow.c_str();
    // The name is cut so that the extension still fits: with size 256 the limit is 255 and the
    // base 251, and 251 characters, ".jpg" and the terminator fill the buffer exactly.
    const uint32_t limit = size < 256 ? size - 1 : 255;
    const uint32_t base = limit > 4 ? limit - 4 : 0;
    uint32_t n = 0;
    bool leading = true;
    for (; text[n] != '\0' && n < base; ++n) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        leading = leading && c == '.';
        out[n] = leading || unsafeInName(c) ? '_' : static_cast<char>(c);
    }
    std::snprintf(out + n, size - n, ".jpg");
}

// The Exif block.

ExifWriter::ExifWriter()
{
    mBuffer = new (std::nothrow) uint8_t[kExifBuffer];
    // Without a buffer the put functions write nothing and addTag and closeIfd return at once, so
    // build can still run through to its end.
    if (mBuffer == nullptr) {
        gOtLog << "Unable to allocate memory for Exif marker" << '\n';
        return;
    }
    std::memset(mBuffer, 0, kExifBuffer);
    // The marker starts with the six-byte Exif identifier; "II" opens the TIFF part and announces
    // little-endian numbers, the order in which put16 and put32 write.
    std::memcpy(mBuffer, "Exif\0\0II", 8);
    put16(8, 42);
    // TIFF offsets count from "II" at byte 6, so the first directory at position 14 has offset 8.
    // closeIfd subtracts the same 6.
    put32(10, 8);
    mPosition = 14;
}

ExifWriter::~ExifWriter() { delete[] mBuffer; }

void ExifWriter::put16(uint32_t at, uint16_t v)
{
    if (mBuffer != nullptr && at + 2 <= kExifBuffer) {
        mBuffer[at] = static_cast<uint8_t>(v);
        mBuffer[at + 1] = static_cast<uint8_t>(v >> 8);
    }
}

void ExifWriter::put32(uint32_t at, uint32_t v)
{
    if (mBuffer != nullptr && at + 4 <= kExifBuffer)
        for (int k = 0; k < 4; ++k)
            mBuffer[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Closes the directory before it, whose data then ends exactly where this one starts. A pointer
// entry added last to the old directory therefore gets this directory's offset. Two bytes are held
// back for the entry count, which closeIfd fills in.
void ExifWriter::beginIfd()
{
    if (mOpen && mEntryCount != 0)
        closeIfd();
    mDirectoryStart = mPosition;
    mPosition += 2;
    mEntryCount = 0;
    mOpen = true;
}

// Appends one 12-byte entry to the open directory. Without atOffset, value is the field's content.
// With it, value is the address of count bytes, which are copied, so the caller's buffer may go
// away afterwards; a value of 0 makes a pointer to the next directory.
void ExifWriter::addTag(uint16_t tag, uint16_t type, uint32_t count, uintptr_t value, bool atOffset)
{
    if (mBuffer == nullptr || !mOpen)
        return;
    Array<uint8_t> data;
    uint32_t written = count;
    if (atOffset && value != 0) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(value);
        if (type == kUndefined) {
            // Undefined data at an offset is written as a Unicode comment: the eight bytes of
            // "UNICODE" with its terminator, then two bytes for each character, low byte first.
            // Five characters make 8 + 10 = 18 bytes, and that is the count the entry states.
            written = 8 + 2 * count;
            data.appendFrom(reinterpret_cast<const uint8_t*>("UNICODE"), 8);
            for (uint32_t k = 0; k < count; ++k) {
                data.append(bytes[k]);
                data.append(0);
            }
        } else {
            data.appendFrom(bytes, count);
        }
        // The whole block must fit one APP1 marker: an entry that would not is left out.
        if (data.count() != written || kExifStructureBytes + mDataBytes + written > kMaxBlock) {
            gOtLog << "Exif entry " << static_cast<long>(tag) << " left out: it does not fit the marker" << '\n';
            return;
        }
        // Counts the data of all directories together. The test above always adds the 228 bytes of
        // the full structure, so entries added later still have their room.
        mDataBytes += written;
    }
    const uint32_t at = mPosition;
    put16(at, tag);
    put16(at + 2, type);
    put32(at + 4, written);
    // A value at an offset stays 0 until closeIfd knows where its data lands. A short can go
    // through put32 as well, since its low bytes come first and fill the front of the field.
    put32(at + 8, atOffset ? 0 : static_cast<uint32_t>(value));
    mPosition += 12;
    ++mEntryCount;
    if (!atOffset)
        return;
    CountPtr<Pending> pending(new (std::nothrow) Pending);
    if (!pending.isValid()) {
        gOtLog << "Unable to allocate memory for Exif tag data struct" << '\n';
        return;
    }
    pending->field = at + 8;
    pending->data = data;
    pending->pointer = value == 0;
    mPending.append(pending);
}

// Lays out the directory as its entries, a link of 0, then the pending data in the order added.
// For a first directory with one entry, the count is at 14, the entry at 16, the link at 28 and
// the data at 32, so the field at 24 receives offset 26.
void ExifWriter::closeIfd()
{
    if (mBuffer == nullptr || !mOpen)
        return;
    put16(mDirectoryStart, mEntryCount);
    put32(mPosition, 0);
    mPosition += 4;
    for (uint32_t i = 0; i < mPending.count(); ++i) {
        CountPtr<Pending> pending;
        mPending.get(i, pending);
        put32(pending->field, mPosition - 6);
        // A pointer has no data of its own, so mPosition stays put. It must be the last entry
        // added, or data following it would lie where the next directory is expected.
        if (pending->pointer)
            continue;
        if (mPosition + pending->data.count() <= kExifBuffer)
            std::memcpy(mBuffer + mPosition, pending->data.firstPos(), pending->data.count());
        mPosition += pending->data.count();
    }
    mPending.removeAll();
    mOpen = false;
}

// Closes the last directory and adds the four bytes counted last in kExifStructureBytes. addTag
// ignores further entries from here until another beginIfd.
void ExifWriter::finish()
{
    closeIfd();
    put32(mPosition, 1886);
    mPosition += 4;
}

// A text of up to four bytes with its terminator is held in the entry itself; a longer one goes to
// an offset. "Bob" counts 4 and is stored as 0x00626F42, while "Anna" counts 5 and is copied
// behind the directory.
void ExifWriter::addText(uint16_t tag, const char* text)
{
    const uint32_t count = static_cast<uint32_t>(std::strlen(text)) + 1;
    if (count > 4) {
        addTag(tag, kAscii, count, reinterpret_cast<uintptr_t>(text), true);
        return;
    }
    uint32_t value = 0;
    for (uint32_t k = 0; k + 1 < count; ++k)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(text[k])) << (8 * k);
    addTag(tag, kAscii, count, value, false);
}

void ExifWriter::build(uint32_t height, uint32_t width, const CountPtr<VqfImage>& image)
{
    const bool valid = image.isValid();
    // Answers false for an invalid image and for a missing or empty text, so that the tag is left
    // out rather than written empty.
    const auto text = [&](int32_t type, QuickString& out) {
        CountPtr<String> held;
        if (!valid || !VideoArchiveImageStore::getText(image, type, held) || held->isEmpty())
            return false;
        out = QuickString(*held);
        return out.length() != 0;
    };
    beginIfd();
    addTag(0x0112, kShort, 1, 1, false);
    char software[64];
    const char* version = gSystemConfig.getSoftwareVersion();
    std::snprintf(software, sizeof software, "Tarvo v%s",
                  version[0] != '\0' ? version : SystemConfig::kSoftwareVersion);
    // The fixed prefix alone is longer than four bytes, so this text goes to an offset without the
    // choice addText makes.
    addTag(0x0131, kAscii, static_cast<uint32_t>(std::strlen(software)) + 1, reinterpret_cast<uintptr_t>(software),
           true);
    QuickString value;
    if (text(VqfImage::kTitle, value))
        addText(0x010E, value.c_str());
    if (text(VqfImage::kAuthor, value))
        addText(0x013B, value.c_str());
    if (text(VqfImage::kCopyright, value))
        addText(0x8298, value.c_str());
    uint8_t stamp[VqfImage::kTimeBytes];
    char dateTime[64];
    if (valid && VideoArchiveImageStore::getArchiveTime(image, stamp)) {
        // The year counts from 1900 and the month from 0: 124 and 2 give "2024:03".
        const CaptureTime t = CaptureTime::fromBytes(stamp);
        // Any field of a file may be anything: the text is cut to its 19 characters.
        std::snprintf(dateTime, sizeof dateTime, "%04lld:%02lld:%02d %02d:%02d:%02d",
                      static_cast<long long>(t.yearsSince1900) + 1900, static_cast<long long>(t.month) + 1,
                      t.dayOfMonth, t.hours, t.minutes, t.seconds);
        dateTime[19] = '\0';
        addTag(0x0132, kAscii, 20, reinterpret_cast<uintptr_t>(dateTime), true);
    }
    addTag(0x0213, kShort, 1, 1, false);
    // Points to the directory begun on the next line, and so has to stay the last entry of this
    // one; the same holds for 0xA005 below.
    addTag(0x8769, kLong, 1, 0, true);
    beginIfd();
    addTag(0x9000, kUndefined, 4, charsWord("0220"), false);
    if (text(VqfImage::kKeywords, value))
        addTag(0x9286, kUndefined, value.length(), reinterpret_cast<uintptr_t>(value.c_str()), true);
    addTag(0x9290, kAscii, 4, charsWord("218"), false);
    addTag(0xA002, kLong, 1, width, false);
    addTag(0xA003, kLong, 1, height, false);
    addTag(0xA005, kLong, 1, 0, true);
    beginIfd();
    addTag(0x0001, kAscii, 4, charsWord("R98"), false);
    addTag(0x0002, kUndefined, 4, charsWord("0100"), false);
    finish();
}

// The export.

bool VideoArchive::exportJpeg(const CountPtr<VqfImage>& image, bool& cancelled, bool replace)
{
    // The answer is true only when the item file was written, while cancelled tells that QUIT was
    // seen. Both are true when the rows were cut short but the files were saved.
    cancelled = false;
    const uint32_t start = deviceTickCount();
    archiveTitleMessage("ArchivingVideo");
    if (quitWaiting()) {
        cancelled = true;
        archiveClearTitleMessages();
        return false;
    }
    if (!image.isValid()) {
        archiveClearTitleMessages();
        return false;
    }
    // The JPEG is compressed into memory; it and the item file are written whole and renamed into
    // place only once both are: a drive that fills on the way keeps neither of a copy that did not
    // arrive, and the copy it held before stays.
    JpegRows written = JpegRows::kFailed;
    char* jpeg = nullptr;
    std::size_t jpegSize = 0;
    char name[256];
    char path[1024];
    // The picture is drawn into the virtual layer, which layerRow reads during the compression, so
    // nothing else may draw there in between.
    const bool rendered = imageRendering::renderImage(image);
    if (rendered) {
        jpegFileName(image, name, sizeof name);
        // A QUIT here leaves written at kFailed, so neither the JPEG nor the item file is saved.
        if (quitWaiting()) {
            cancelled = true;
        } else if (std::FILE* memory = open_memstream(&jpeg, &jpegSize)) {
            // The job carries only a pointer to the marker, so exif has to live until compressJpeg
            // returns.
            ExifWriter exif;
            exif.build(VqfImage::kPictureHeight, VqfImage::kPictureWidth, image);
            JpegJob job;
            job.file = memory;
            job.width = VqfImage::kPictureWidth;
            job.height = VqfImage::kPictureHeight;
            job.quality = mJpegQuality;
            job.marker = exif.getData();
            job.markerLength = exif.getLength();
            job.fill = layerRow;
            job.pollQuit = true;
            written = compressJpeg(job);
            cancelled = cancelled || written == JpegRows::kCancelled || written == JpegRows::kCutShort;
            // Only closing the stream makes jpeg and jpegSize final. If that fails, even finished
            // rows count as failed.
            if (std::fclose(memory) != 0)
                written = JpegRows::kFailed;
        }
    }
    gOtLog << "Compression time = " << static_cast<unsigned long>(deviceTickCount() - start) << "ms" << '\n';
    // Rows cut short by QUIT still count, since the item file holds the whole image; without the
    // item file nothing counts, so that a move never drops the only copy.
    bool itemFile = false;
    // A rendered image whose compression failed, or was cancelled before its first row, takes
    // neither branch: nothing is written and the answer is false.
    if (!rendered) {
        // An image without a picture has no JPEG: its item file still keeps its items, and the
        // save answers that it failed.
        gVideoArchiveImageStore.writeVqfFile(image, replace);
    } else if (written == JpegRows::kWritten || written == JpegRows::kCutShort) {
        VideoArchiveImageStore::removeStaleSaves();
        const bool named =
            VideoArchiveImageStore::imageFolder(path, sizeof path) && platform::appendFileName(path, sizeof path, name);
        bool jpegFailed = !named;
        if (named)
            itemFile = gVideoArchiveImageStore.writeVqfFileWithJpeg(image, path, jpeg, jpegSize, jpegFailed);
        if (jpegFailed)
            gOtLog << "Unable to open output file " << name << '\n';
    }
    // The memory of open_memstream belongs to the caller after fclose; jpeg is still null if no
    // stream was opened.
    std::free(jpeg);
    archiveClearTitleMessages();
    return itemFile;
}
