/*
 * Takes still pictures from the live camera layer, writes them to disk as JPEG, BMP or LZO-packed
 * data, and reads the JPEG and packed files back. The writers begin at liveLayer, which refuses a
 * layer smaller than 640 x 480, then read elements in pairs and hand a finished row or buffer to
 * the encoder or to writeWhole. A JPEG that is read back collects all its state in one heap
 * object, so that a libjpeg error can jump out and the caller can still release it. Pictures are
 * shown by showPicture, which borrows the pixels until it returns, and the two commands at the end
 * wrap the JPEG paths in operator messages.
 */
#include "archive/Snapshots.h"

#include "archive/JpegSupport.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "devices/DeviceHost.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"
#include "string/QuickString.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kShotWidth = 640;
constexpr uint32_t kShotHeight = 480;
constexpr uint32_t kBmpHeader = 54;
// A row is 640 * 3 = 1,920 bytes, already a multiple of four, so the format's row padding is nil
// and the size is a plain product. Another width could need padding both here and in the loops
// that fill the rows.
constexpr uint32_t kBmpBytes = kBmpHeader + kShotWidth * kShotHeight * 3;  // 921,654
constexpr int32_t kQuit = 19;
// The largest value a marker's two-byte length field can hold, so no marker is cut short when it
// is saved.
constexpr uint32_t kMarkerBytes = 65535;

// Null selects the built-in modal ImageViewer in showPicture.
SnapshotShower gSnapshotShower = nullptr;

// Without a loaded text list the key itself is shown, so a message box is not left blank.
String snapshotText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

// The live layer and its size; false without one of at least 640 x 480.
bool liveLayer(const uint16_t*& layer, uint32_t& width, uint32_t& height)
{
    // The outputs are set even when the answer is false, so callers use them only after a true
    // result. The size test is what keeps the index arithmetic of the pair readers inside the
    // layer.
    layer = gFrameBuffer.videoLayer();
    width = static_cast<uint32_t>(gFrameBuffer.videoWindow().width());
    height = static_cast<uint32_t>(gFrameBuffer.videoWindow().height());
    return layer != nullptr && width >= kShotWidth && height >= kShotHeight;
}

// The two elements W·H − 1 − (row·W + x) and the one before it, as colour triples.
void readVideoPixelPair(const uint16_t* layer, uint32_t w, uint32_t h, uint32_t x, uint32_t row, RgbTriple& first,
                        RgbTriple& second)
{
    // Counts backwards from the last element. For a 640 x 480 layer, x 0 of row 0 gives elements
    // 307199 and 307198, while x 638 of row 479 gives 1 and 0. The unsigned index would wrap if x
    // went beyond w - 2.
    const uint32_t at = w * h - 1 - (row * w + x);
    first = colorToRgb(layer[at]);
    second = colorToRgb(layer[at - 1]);
}

// The pair of elements starting at W·(H − row) − x − 2, as they lie in memory.
void readVideoPair(const uint16_t* layer, uint32_t w, uint32_t h, uint32_t x, uint32_t row, uint16_t out[2])
{
    // These are the same two elements that readVideoPixelPair reads, but raw and in ascending
    // order: its first is out[1] here and its second is out[0].
    const uint32_t at = w * (h - row) - x - 2;
    out[0] = layer[at];
    out[1] = layer[at + 1];
}

// The 640 x 480 picture in showing order from the live layer.
void fillPicture(const uint16_t* layer, uint32_t w, uint32_t h, uint16_t* picture)
{
    // Row and x both run downwards, so the memory index runs upwards. A 640 x 480 layer is copied
    // from element 0 straight through. On a larger layer the last 640 columns of the last 480 rows
    // are taken: with w 720 and h 576 the first pair starts at 720 * 97 - 640, which is column 80
    // of row 96.
    uint32_t n = 0;
    for (int32_t row = int32_t(kShotHeight) - 1; row >= 0; --row)
        for (int32_t x = int32_t(kShotWidth) - 2; x >= 0; x -= 2) {
            uint16_t pair[2];
            readVideoPair(layer, w, h, uint32_t(x), uint32_t(row), pair);
            picture[n++] = pair[0];
            picture[n++] = pair[1];
        }
}

// Writes the low byte first whatever the byte order of the host. The file size 921,654 is 0x0E1036
// and goes out as 36 10 0E 00.
void putLe(uint8_t* p, uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
}

// Fields that are not written stay zero from the memset, among them the compression field, where
// zero means plain pixels. The height is positive, which tells readers that the bottom row comes
// first, so the callers must fill the pixel rows from the bottom upwards.
void bmpHeader(uint8_t* out)
{
    std::memset(out, 0, kBmpHeader);
    out[0] = 'B';
    out[1] = 'M';
    putLe(out + 2, kBmpBytes, 4);
    putLe(out + 10, kBmpHeader, 4);
    putLe(out + 14, 40, 4);
    putLe(out + 18, kShotWidth, 4);
    putLe(out + 22, kShotHeight, 4);
    putLe(out + 26, 1, 2);
    putLe(out + 28, 24, 2);
    putLe(out + 38, 100, 4);
    putLe(out + 42, 100, 4);
}

// The folder lookup and the open share one failure text. A failed write returns false but leaves
// whatever reached the disk.
bool writeWhole(const char* name, const uint8_t* bytes, uint32_t size, const char* openFailure,
                const char* writeFailure)
{
    char path[1024];
    std::FILE* file = snapshotPath(name, path, sizeof path) ? platform::openRegularFile(path, "wb") : nullptr;
    if (file == nullptr) {
        gOtLog << openFailure << '\n';
        return false;
    }
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // Buffered bytes may fail only when the file is closed, so the close counts towards success.
    // It stands first in the condition so that the file is closed after a short write too.
    if (std::fclose(file) != 0 || !written) {
        gOtLog << writeFailure << '\n';
        return false;
    }
    return true;
}

void logElapsed(const char* what, uint32_t start)
{
    gOtLog << what << static_cast<unsigned long>(deviceTickCount() - start) << "ms" << '\n';
}

// A scanline of "video.jpg": row 479 − y of the layer, right to left by pairs, the second first.
struct LayerRows {
    // Passed through the encoder's untyped user pointer. It refers to the live layer and does not
    // own it.
    const uint16_t* layer;
    uint32_t w;
    uint32_t h;
};
// Fills one scanline of 1,920 bytes, which the buffer given must hold. The encoder asks from the
// top, so y 0 maps to row 479, the lowest memory address of the part used. On a 640 x 480 layer
// its first pair has a at element 1 and b at element 0, and writing b before a restores ascending
// order.
void snapshotRow(uint32_t y, uint8_t* out, void* user)
{
    const LayerRows& rows = *static_cast<LayerRows*>(user);
    uint32_t n = 0;
    for (int32_t x = int32_t(kShotWidth) - 2; x >= 0; x -= 2) {
        RgbTriple a, b;
        readVideoPixelPair(rows.layer, rows.w, rows.h, uint32_t(x), kShotHeight - 1 - y, a, b);
        for (const RgbTriple& c : {b, a}) {
            out[n++] = c.red;
            out[n++] = c.green;
            out[n++] = c.blue;
        }
    }
}

// What one read of "video.jpg" works on; the error manager's jump lands in readJpeg.
struct JpegRead {
    // Lives on the heap, filled in step by step, because plain locals changed after setjmp are not
    // dependable once longjmp has returned. Each buffer is stored here the moment it is allocated,
    // so loadVideoJpeg can free it wherever the read stopped.
    jpeg_decompress_struct info;
    JpegError error;
    std::FILE* file = nullptr;
    bool created = false;
    uint16_t* picture = nullptr;
    uint8_t* row = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    bool read = false;
};

// Logs each saved marker as a hex dump of sixteen bytes to a line, with printable characters in
// brackets: the bytes 41 0A become "41(A) 0A ".
void logMarkers(jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_COM)
            gOtLog.printf("Comment Marker found: filelength %u, datalength %u", m->original_length, m->data_length);
        else
            gOtLog.printf("APP Marker found: %d, filelength %u, datalength %u", m->marker - JPEG_APP0,
                          m->original_length, m->data_length);
        // A byte takes at most six characters, "41(A) ", so sixteen need 96 of the 113. The text
        // therefore always fits, and the remaining size passed to snprintf cannot wrap below zero.
        char line[16 * 7 + 1];
        uint32_t used = 0;
        line[0] = '\0';
        for (uint32_t k = 0; k < m->data_length; ++k) {
            const uint8_t c = m->data[k];
            const int n = c >= 32 && c <= 126 ? std::snprintf(line + used, sizeof line - used, "%02X(%c) ", c, c)
                                              : std::snprintf(line + used, sizeof line - used, "%02X ", c);
            used += n > 0 ? uint32_t(n) : 0;
            if ((k + 1) % 16 == 0) {
                gOtLog << line << '\n';
                used = 0;
                line[0] = '\0';
            }
        }
        // Writes out the last line when the marker's length is not a multiple of sixteen.
        if (used != 0)
            gOtLog << line << '\n';
    }
}

// Every early return leaves r.read false, and the caller then destroys the decompressor and frees
// the buffers. An error inside libjpeg does not return here at all but jumps back to readJpeg.
void decompressRows(JpegRead& r)
{
    jpeg_create_decompress(&r.info);
    // Set only after creation has succeeded, so a decompressor that was never built is not
    // destroyed.
    r.created = true;
    jpeg_stdio_src(&r.info, r.file);
    // Markers are kept only if that is requested before the header is read, so these calls have to
    // precede jpeg_read_header.
    jpeg_save_markers(&r.info, JPEG_COM, kMarkerBytes);
    for (int m = 0; m < 16; ++m)
        jpeg_save_markers(&r.info, JPEG_APP0 + m, kMarkerBytes);
    jpeg_read_header(&r.info, TRUE);
    logMarkers(r.info);
    // The size comes from the file, so it is bounded before anything is allocated from it: at most
    // 784 * 584 = 457,856 pixels. It also keeps the picture within what the viewer can show.
    if (r.info.image_width > kSnapshotMaxWidth || r.info.image_height > kSnapshotMaxHeight) {
        gOtLog << "Jpeg image too large" << '\n';
        return;
    }
    jpeg_start_decompress(&r.info);
    // The loop below reads three bytes for each pixel. A greyscale file gives one component and is
    // turned away here.
    if (r.info.output_components != 3) {
        gOtLog << "Jpeg image stored in wrong format" << '\n';
        return;
    }
    r.width = r.info.output_width;
    r.height = r.info.output_height;
    r.picture = new (std::nothrow) uint16_t[std::size_t(r.width) * r.height];
    if (r.picture == nullptr) {
        gOtLog << "Unable to allocate memory for video buffer" << '\n';
        return;
    }
    r.row = new (std::nothrow) uint8_t[std::size_t(r.width) * 3];
    if (r.row == nullptr) {
        gOtLog << "Unable to allocate memory for decompression buffer" << '\n';
        return;
    }
    while (r.info.output_scanline < r.info.output_height) {
        const uint32_t y = r.info.output_scanline;
        JSAMPROW rows[1] = {r.row};
        if (jpeg_read_scanlines(&r.info, rows, 1) != 1)
            return;
        // libjpeg delivers red, green, blue, and the triple is initialised from the third byte
        // back to the first.
        for (uint32_t x = 0; x < r.width; ++x)
            r.picture[y * r.width + x] = rgbToColor(RgbTriple{r.row[3 * x + 2], r.row[3 * x + 1], r.row[3 * x]});
    }
    jpeg_finish_decompress(&r.info);
    // Reached only when every scanline and the closing step went through, so a picture that broke
    // off is not shown.
    r.read = true;
}

bool readJpeg(JpegRead& r)
{
    // A libjpeg error resumes here with a non-zero value. The jump is valid only while this
    // function is still running, which is why the decoding is called from inside it.
    if (setjmp(r.error.back) != 0)
        return false;
    decompressRows(r);
    return r.read;
}

// The picture stays the caller's and is freed soon after the return, so neither a shower nor the
// viewer may keep the pointer. The built-in path meets this by running modally until the viewer is
// closed.
void showPicture(const uint16_t* picture, uint32_t width, uint32_t height)
{
    if (gSnapshotShower != nullptr) {
        gSnapshotShower(picture, width, height);
        return;
    }
    CountPtr<Control> viewer(new (std::nothrow) ImageViewer(picture, width, height));
    if (!viewer.isValid() || !gDesktop.isValid())
        return;
    gDesktop->addChild(viewer);
    static_cast<ModalWindow&>(*viewer).runModal();
    // Paints at once what the closed viewer had covered, rather than waiting for the next regular
    // paint.
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

uint8_t clampByte(double v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Two pixels of a 4:2:2 group (U, Y0, V, Y1 in memory order), Y0's first, as blue, green, red.
void yuvPair(const uint8_t* group, uint8_t* out)
{
    // Stretches the studio range to the full one: chroma 16 to 240 becomes -127 to 127, and luma
    // 16 to 235 becomes 0 to 255. The group 128, 235, 128, 16 has no chroma and gives one white
    // pixel, then one black. Both pixels share the one pair of chroma values.
    const double u = std::clamp(static_cast<int32_t>((group[0] - 128) * 127.0 / 112), -127, 127);
    const double v = std::clamp(static_cast<int32_t>((group[2] - 128) * 127.0 / 112), -127, 127);
    for (int k = 0; k < 2; ++k) {
        const double y = std::clamp(static_cast<int32_t>((group[1 + 2 * k] - 16) * 255.0 / 219), 0, 255);
        out[3 * k] = clampByte(y + 1.77 * u);
        // The sums can leave the byte range, hence the clamp: with luma 0 and v at 127, green
        // comes to about -91 and is stored as 0.
        out[3 * k + 1] = clampByte(y - 0.344 * u - 0.714 * v);
        out[3 * k + 2] = clampByte(y + 1.403 * v);
    }
}

}  // namespace

void setSnapshotShower(SnapshotShower shower) { gSnapshotShower = shower; }

// Clamping is done on the long, before narrowing, so a huge entry becomes 100 instead of wrapping.
int32_t snapshotQuality(long entered) { return static_cast<int32_t>(std::clamp(entered, 0L, 100L)); }

bool snapshotPath(const char* name, char* out, uint32_t size)
{
    // The folder is written to the buffer first and the name is then appended in place, so the
    // buffer must have room for both. Its content is meaningful only after a true result.
    return VideoArchiveImageStore::imageFolder(out, size) && platform::appendFileName(out, size, name);
}

// The elapsed time is logged for failed attempts as well.
bool writeVideoJpeg(int32_t quality)
{
    const uint32_t start = deviceTickCount();
    LayerRows rows{};
    char path[1024];
    std::FILE* file = snapshotPath("video.jpg", path, sizeof path) ? platform::openRegularFile(path, "wb") : nullptr;
    bool written = false;
    if (file == nullptr) {
        gOtLog << "Unable to open output file video.jpg" << '\n';
    } else if (liveLayer(rows.layer, rows.w, rows.h)) {
        // Handed to the encoder as the marker, beginning with the Exif identifier. Like the rows
        // object it is a local, and the job only points at it, so both must stay in scope until
        // compressJpeg returns.
        const uint8_t header[14] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
        JpegJob job;
        job.file = file;
        job.width = kShotWidth;
        job.height = kShotHeight;
        job.quality = quality;
        job.marker = header;
        job.markerLength = sizeof header;
        job.fill = snapshotRow;
        job.user = &rows;
        written = compressJpeg(job) == JpegRows::kWritten;
    }
    if (file != nullptr)
        std::fclose(file);
    logElapsed("Compression time = ", start);
    return written;
}

// True means that the file was decoded and handed to showPicture, so with the built-in viewer the
// call lasts until the operator closes it.
bool loadVideoJpeg()
{
    const uint32_t start = deviceTickCount();
    char path[1024];
    std::FILE* file = snapshotPath("video.jpg", path, sizeof path) ? platform::openRegularFile(path, "rb") : nullptr;
    if (file == nullptr) {
        gOtLog << "Unable to open video.jpg for reading" << '\n';
        return false;
    }
    JpegRead* r = new (std::nothrow) JpegRead;
    bool shown = false;
    if (r != nullptr) {
        // The error manager must be linked before the first libjpeg call, because creating the
        // decompressor already reports through it.
        installJpegErrors(r->error, r->info.err);
        r->file = file;
        const bool read = readJpeg(*r);
        if (r->created)
            jpeg_destroy_decompress(&r->info);
        if (read) {
            logElapsed("Decompression time = ", start);
            // The title message goes before the picture is shown, since showPicture may block for
            // as long as the viewer is open.
            archiveClearTitleMessages();
            showPicture(r->picture, r->width, r->height);
            shown = true;
        }
        // Reached after success and failure alike. Buffers that were never allocated are still
        // null, and deleting null does nothing.
        delete[] r->picture;
        delete[] r->row;
        delete r;
    }
    std::fclose(file);
    return shown;
}

// Shows a copy rather than the layer itself, so the picture does not change beneath the viewer.
// The copy is released once showPicture returns.
void showVideoFrame()
{
    const uint16_t* layer = nullptr;
    uint32_t w = 0, h = 0;
    uint16_t* picture = new (std::nothrow) uint16_t[kShotWidth * kShotHeight];
    if (picture == nullptr) {
        gOtLog << "Unable to allocate memory for video archiving" << '\n';
        return;
    }
    if (liveLayer(layer, w, h)) {
        fillPicture(layer, w, h, picture);
        showPicture(picture, kShotWidth, kShotHeight);
    }
    delete[] picture;
}

bool writeVideoBmp()
{
    const uint32_t start = deviceTickCount();
    const uint16_t* layer = nullptr;
    uint32_t w = 0, h = 0;
    uint8_t* bytes = new (std::nothrow) uint8_t[kBmpBytes];
    if (bytes == nullptr) {
        gOtLog << "Unable to allocate memory for video archiving" << '\n';
        return false;
    }
    bool written = false;
    if (liveLayer(layer, w, h)) {
        bmpHeader(bytes);
        uint8_t* out = bytes + kBmpHeader;
        // Row 0 lies at the end of the layer, which is the bottom of the picture, so counting
        // upwards gives the order the BMP header promises. The first pixel written on a 640 x 480
        // layer is element 306,560, the left end of the last row.
        for (uint32_t row = 0; row < kShotHeight; ++row)
            for (int32_t x = int32_t(kShotWidth) - 2; x >= 0; x -= 2) {
                RgbTriple a, b;
                readVideoPixelPair(layer, w, h, uint32_t(x), row, a, b);
                for (const RgbTriple& c : {b, a}) {
                    *out++ = c.blue;
                    *out++ = c.green;
                    *out++ = c.red;
                }
            }
        written = writeWhole("video.bmp", bytes, kBmpBytes, "Unable to open video archive file",
                             "Unable to write to video archive file");
    }
    delete[] bytes;
    logElapsed("Bitmap time = ", start);
    return written;
}

// Works in one of two directions, depending on the disk. If "video.vqff" can be opened it is
// unpacked and written as "video.bmp"; otherwise the live layer is packed into "video.vqff". Since
// the packed file is not removed here, the next call after a successful packing takes the
// unpacking path.
bool writeVqffSnapshot()
{
    const uint32_t start = deviceTickCount();
    // The library's own figure where it asks for more than the 65,536 bytes of the unit.
    const std::size_t workBytes = std::max<std::size_t>(65536, LZO1X_1_MEM_COMPRESS);
    uint8_t* picture = new (std::nothrow) uint8_t[kSnapshotBytes];
    uint8_t* packed = new (std::nothrow) uint8_t[kSnapshotCompressedBound];
    uint8_t* work = new (std::nothrow) uint8_t[workBytes];
    bool written = false;
    char path[1024];
    const bool named = snapshotPath("video.vqff", path, sizeof path);
    if (picture == nullptr)
        gOtLog << "Unable to allocate memory for video buffer" << '\n';
    else if (packed == nullptr)
        gOtLog << "Unable to allocate memory for compress buffer" << '\n';
    else if (work == nullptr)
        gOtLog << "Unable to allocate memory for working buffer" << '\n';
    else if (std::FILE* in = named ? platform::openRegularFile(path, "rb") : nullptr) {
        // A file beyond what the compressor can write for one picture is no snapshot of ours.
        const std::size_t size = std::fread(packed, 1, kSnapshotCompressedBound, in);
        // Filling the buffer exactly, 652,867 bytes, is still allowed; only one more readable byte
        // marks the file as too large.
        const bool over = size == kSnapshotCompressedBound && std::fgetc(in) != EOF;
        std::fclose(in);
        // On entry this is the room in the picture buffer, which the checking decompressor does
        // not exceed. On return it is the number of bytes produced.
        lzo_uint length = kSnapshotBytes;
        int error = LZO_E_OK;
        if (over) {
            gOtLog << "video.vqff is larger than a compressed picture, not read" << '\n';
        } else if (size == 0) {
            gOtLog << "Unable to read in compressed video file" << '\n';
        } else if ((error = lzo1x_decompress_safe(packed, size, picture, &length, nullptr)) != LZO_E_OK) {
            // A shorter result would leave the end of the picture buffer unset, so only an exact
            // 614,400 bytes is converted.
            gOtLog << "Unable to decompress video image, error = " << error << '\n';
        } else if (length != kSnapshotBytes) {
            gOtLog << "Error: Decompressed image size is " << static_cast<unsigned long>(length) << " instead of "
                   << static_cast<unsigned long>(kSnapshotBytes) << '\n';
        } else {
            uint8_t* bytes = new (std::nothrow) uint8_t[kBmpBytes];
            if (bytes == nullptr) {
                gOtLog << "Unable to allocate memory for video archiving" << '\n';
            } else {
                bmpHeader(bytes);
                uint8_t* out = bytes + kBmpHeader;
                // The unpacked picture has its top row first and the BMP its bottom row first, so
                // the rows are walked backwards, starting at byte 479 * 640 * 2 = 613,120. Each of
                // the 320 groups in a row turns four bytes into six.
                for (int32_t row = int32_t(kShotHeight) - 1; row >= 0; --row)
                    for (uint32_t g = 0; g < kShotWidth / 2; ++g, out += 6)
                        yuvPair(picture + (uint32_t(row) * kShotWidth + 2 * g) * 2, out);
                written = writeWhole("video.bmp", bytes, kBmpBytes, "Unable to open video archive file",
                                     "Unable to write to video archive file");
                delete[] bytes;
            }
        }
    } else {
        const uint16_t* layer = nullptr;
        uint32_t w = 0, h = 0;
        lzo_uint length = 0;
        int error = LZO_E_OK;
        // LZO has to be initialised before its compressor is used, and the layer is tested before
        // that.
        if (!liveLayer(layer, w, h)) {
            gOtLog << "Unable to allocate memory for video buffer" << '\n';
        } else if (lzo_init() != LZO_E_OK) {
            gOtLog << "Unable to initialize compression environment" << '\n';
        } else {
            fillPicture(layer, w, h, reinterpret_cast<uint16_t*>(picture));
            if ((error = lzo1x_1_compress(picture, kSnapshotBytes, packed, &length, work)) != LZO_E_OK)
                gOtLog << "Unable to compress video data, error = " << error << '\n';
            else
                written =
                    writeWhole("video.vqff", packed, static_cast<uint32_t>(length),
                               "Unable to write compressed video to file", "Unable to write compressed video to file");
        }
    }
    delete[] picture;
    delete[] packed;
    delete[] work;
    logElapsed("Compression time = ", start);
    return written;
}

// The modal viewer.

ImageViewer::ImageViewer(const uint16_t* picture, uint32_t width, uint32_t height)
    : ModalWindow(ScrRect(int(std::min(width, kSnapshotMaxWidth)) + 16, int(std::min(height, kSnapshotMaxHeight)) + 16,
                          0, 0, ScrRect::kCentred),
                  0, false, 0.0),
      mPicture(picture), mWidth(std::min(width, kSnapshotMaxWidth)), mHeight(std::min(height, kSnapshotMaxHeight))
{
    // The window is 16 pixels larger than the picture each way, so the largest picture, 784 x 584,
    // makes a window of 800 x 600.
    addChild(CountPtr<Control>(new (std::nothrow) DeepControl(ScrRect(0, 0, getMaxX(), getMaxY()), 0)));
    if (picture == nullptr)
        gOtLog << "ImageViewer: Image pointer is zero" << '\n';
}

bool ImageViewer::keyPress(int32_t key)
{
    // Other keys are reported as handled, so they do nothing and go no further while the viewer is
    // open.
    if (key == kQuit) {
        playSound(1);
        close(true);
    }
    return true;
}

void ImageViewer::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ModalWindow::paint(context, x, y, mode);
    if (mPicture == nullptr)
        return;
    // Half of the 16 extra pixels lies on each side. Positions left of or above the screen are
    // skipped below, because they would turn into huge values once cast to unsigned.
    const int32_t left = mRect.getLeft() + x + 8;
    const int32_t top = mRect.getTop() + y + 8;
    for (uint32_t j = 0; j < mHeight; ++j)
        for (uint32_t i = 0; i < mWidth; ++i)
            if (left + int32_t(i) >= 0 && top + int32_t(j) >= 0)
                context.setPixel(uint32_t(left) + i, uint32_t(top) + j, mPicture[j * mWidth + i]);
}

// Commands.

int32_t videoArchiveCommand(ParamList&, ParamList&, ParamList&)
{
    // The preset quality, which the message box lets the operator edit in place. Any answer other
    // than OK ends the command before a file is touched.
    String entered("75");
    if (showMessageBox(snapshotText("EnterJpegQuality"), 3, 0, 0, &entered, true, 400, 170) !=
        MessageBoxWindow::kAnswerOk)
        return 1;
    const QuickString text(entered);
    // Text that does not start with a number is read as 0, which is the lowest quality and not an
    // error.
    const int32_t quality = snapshotQuality(std::strtol(text.c_str(), nullptr, 10));
    archiveTitleMessage("ArchivingVideo");
    const bool written = writeVideoJpeg(quality);
    // The progress title is removed before the result box, which waits for the operator.
    archiveClearTitleMessages();
    showMessageBox(snapshotText(written ? "VideoArchiveSuccess" : "VideoArchiveFailure"), 4, 0, 10, nullptr, true, 400,
                   170);
    return 1;
}

int32_t loadJpegImageCommand(ParamList&, ParamList&, ParamList&)
{
    archiveTitleMessage("LoadingImage");
    // After a success loadVideoJpeg has already cleared the title, so only a failure needs it done
    // here.
    if (!loadVideoJpeg()) {
        archiveClearTitleMessages();
        showMessageBox(snapshotText("ImageLoadFailure"), 4, 0, 10, nullptr, true, 400, 170);
    }
    return 1;
}
