/*
 * Keeps the archived images of two drives: the internal memory, whose images live in memory and
 * are booked in a small stored table, and the USB drive, where an image is an item file named by
 * its id. The folder is a copy of the selected drive's list, and the visible list is built from
 * the folder, so a change to a drive's list is followed by a rebuild. A directory scan loads
 * images as summaries only. Looking an image up reads its file whole, and a bounded list of whole
 * images turns the older ones back into summaries. New images take their id from a stored counter.
 */
#include "archive/VideoArchiveImageStore.h"
#include "archive/ArchiveKeys.h"
#include "archive/ImageRendering.h"

#include "archive/ExifWriter.h"
#include "archive/ImageViewer.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "clientex/DemoPicture.h"
#include "clientex/UsbDrive.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/MathVideoImage.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "module/OtLog.h"
#include "platform/atomicwrite/AtomicWrite.h"
#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"
#include "string/QuickString.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

VideoArchiveImageStore gVideoArchiveImageStore;

namespace {

// The live picture's top left pixel on the screen, and the most markers the overlay holds.
constexpr int32_t kLiveLeft = kPictureLeft;
constexpr int32_t kLiveTop = kPictureTop;
constexpr int32_t kMaxEdgePoints = 200;

constexpr uint32_t kMaxPath = 1024;
constexpr uint32_t kMaxName = 256;

// The names of a listing: the first kMaxListed by name, kept as a heap whose top is the last of
// them by name, and how many names there were beyond.
struct ScanNames {
    // Each string stays in its slot while the heap moves only the slot numbers in the order array.
    char names[VideoArchiveImageStore::kMaxListed][VqfImage::kSourceBytes];
    uint32_t order[VideoArchiveImageStore::kMaxListed];
    uint32_t count = 0;
    uint32_t skipped = 0;
    // Also counts names that are not plain file names.
    uint32_t tooLong = 0;

    bool before(uint32_t a, uint32_t b) const { return std::strcmp(names[a], names[b]) < 0; }
    auto byName()
    {
        return [this](uint32_t a, uint32_t b) { return before(a, b); };
    }
};

// Called once per matching file by platform::listFolder, in whatever order the folder gives them.
void collectName(const char* name, void* user)
{
    ScanNames& scan = *static_cast<ScanNames*>(user);
    if (std::strlen(name) >= VqfImage::kSourceBytes || !platform::isPlainFileName(name)) {
        ++scan.tooLong;
        return;
    }
    if (scan.count < VideoArchiveImageStore::kMaxListed) {
        std::strcpy(scan.names[scan.count], name);
        scan.order[scan.count] = scan.count;
        ++scan.count;
        std::push_heap(scan.order, scan.order + scan.count, scan.byName());
        return;
    }
    // One name is left out per arrival beyond the limit, either the new one or the one it
    // displaces, so this is the number of files not listed.
    ++scan.skipped;
    // The last name listed gives way to one that comes before it.
    const uint32_t last = scan.order[0];
    if (std::strcmp(name, scan.names[last]) >= 0)
        return;
    // The pop has to come before the copy: it compares names, and overwriting the top's slot first
    // would break the heap. If three names were the limit and B, D, F were held, C would pop F,
    // take over its slot and be pushed, leaving B, C, D.
    std::pop_heap(scan.order, scan.order + scan.count, scan.byName());
    std::strcpy(scan.names[last], name);
    std::push_heap(scan.order, scan.order + scan.count, scan.byName());
}

// One object, not two equal ones.
bool same(const CountPtr<VqfImage>& a, const CountPtr<VqfImage>& b)
{
    return a.isValid() && b.isValid() && a.operator->() == b.operator->();
}

// The summary's items: the first id, the first archive time and the first text of each kind.
bool summaryKeeps(int32_t type)
{
    // readVqfSummary shifts a bit by the type for the types accepted here, so they have to stay
    // below 32.
    return type == VqfImage::kImageId || type == VqfImage::kArchiveTime ||
           (type >= VqfImage::kFirstText && type <= VqfImage::kCopyright);
}

// "<image folder>/<id>.vqf", the id printed as a signed 32-bit number.
bool vqfPath(int32_t id, char* out, uint32_t size, char* name, uint32_t nameSize)
{
    // The name is written before anything can fail, so that callers can log it. Id 0xFFFFFFFF
    // gives "-1.vqf". Asking for the path also creates the image folder when it is missing.
    std::snprintf(name, nameSize, "%ld.vqf", static_cast<long>(id));
    return VideoArchiveImageStore::imageFolder(out, size) && platform::appendFileName(out, size, name);
}

// The file an image can be read back from: the one it was read from, or else the one its id would
// give it.
void sourceName(const CountPtr<VqfImage>& image, char (&out)[VqfImage::kSourceBytes])
{
    if (image.isValid() && image->mSource[0] != '\0')
        std::strcpy(out, image->mSource);
    else
        std::snprintf(out, sizeof out, "%ld.vqf", static_cast<long>(VideoArchiveImageStore::getImageId(image)));
}

// Compares objects, not ids, so another image with the same id stays in the list.
bool removeFrom(Array<CountPtr<VqfImage>>& list, const CountPtr<VqfImage>& image)
{
    for (uint32_t i = 0; i < list.count(); ++i) {
        CountPtr<VqfImage> held;
        if (list.get(i, held) && same(held, image))
            return list.removeAt(i);
    }
    return false;
}

using StorageTable = VideoArchiveImageStore::Entry[VideoArchiveImageStore::kEntries];

// Only entries that are in use and of kind 1 count as a booking of the id.
bool isBooked(const StorageTable& table, uint32_t id)
{
    for (const VideoArchiveImageStore::Entry& e : table) {
        if (e.used != 0 && e.kind == 1 && e.imageId == id)
            return true;
    }
    return false;
}

// Summaries carry their id too, so no file is read here. The output is left alone when the id is
// not found.
bool findListed(const Array<CountPtr<VqfImage>>& list, int32_t id, CountPtr<VqfImage>& out)
{
    for (uint32_t i = 0; i < list.count(); ++i) {
        CountPtr<VqfImage> image;
        if (list.get(i, image) && VideoArchiveImageStore::getImageId(image) == id) {
            out = image;
            return true;
        }
    }
    return false;
}

// Takes out only the first image of the id.
bool removeById(Array<CountPtr<VqfImage>>& list, int32_t id)
{
    for (uint32_t i = 0; i < list.count(); ++i) {
        CountPtr<VqfImage> image;
        if (list.get(i, image) && VideoArchiveImageStore::getImageId(image) == id)
            return list.removeAt(i);
    }
    return false;
}

// For each entry of the sorted ids, the first image of that id not yet taken, in one pass.
void removeByIds(Array<CountPtr<VqfImage>>& list, const Array<int32_t>& sorted)
{
    if (sorted.count() == 0)
        return;
    // Each id of the sorted ids is spent by the first image that has it.
    Array<uint8_t> spent;
    spent.reserve(sorted.count());
    for (uint32_t i = 0; i < sorted.count(); ++i)
        spent.append(0);
    Array<CountPtr<VqfImage>> kept;
    kept.reserve(list.count());
    const int32_t* first = sorted.firstPos();
    const int32_t* last = first + sorted.count();
    for (uint32_t i = 0; i < list.count(); ++i) {
        CountPtr<VqfImage> image;
        if (!list.get(i, image))
            continue;
        const int32_t id = VideoArchiveImageStore::getImageId(image);
        // The binary search needs the ids in ascending order. With sorted ids 4, 4, 9 and images
        // 9, 4, 7, 4, 4, the 9 and the first two 4s each spend an entry, the last 4 runs past both
        // spent ones and is kept, and 7, 4 remain.
        const int32_t* at = std::lower_bound(first, last, id);
        while (at != last && *at == id && spent.firstPos()[at - first] != 0)
            ++at;
        if (at != last && *at == id)
            spent.firstPos()[at - first] = 1;
        else
            kept.append(image);
    }
    list = kept;
}

// The oldest unbooked images of the internal memory beyond kTemporaryImagesHeld removed.
void dropOldTemporaries(Array<CountPtr<VqfImage>>& internal, const StorageTable& table)
{
    // An image is temporary here when the storage table has no booking for its id, which happens
    // when storeImage found the table full.
    auto temporary = [&table](const CountPtr<VqfImage>& image) {
        return image.isValid() && !isBooked(table, static_cast<uint32_t>(VideoArchiveImageStore::getImageId(image)));
    };
    uint32_t temporaries = 0;
    for (uint32_t i = 0; i < internal.count(); ++i) {
        CountPtr<VqfImage> image;
        if (internal.get(i, image) && temporary(image))
            ++temporaries;
    }
    // Images are appended as they come, so walking from the front drops the oldest first. After a
    // removal the index stays, because the next image has moved into its place.
    for (uint32_t i = 0; temporaries > kTemporaryImagesHeld && i < internal.count();) {
        CountPtr<VqfImage> image;
        if (internal.get(i, image) && temporary(image)) {
            internal.removeAt(i);
            --temporaries;
            gOtLog << "Temporary image " << static_cast<long>(VideoArchiveImageStore::getImageId(image)) << " dropped, "
                   << static_cast<unsigned long>(kTemporaryImagesHeld) << " are kept while the internal memory is full"
                   << '\n';
        } else {
            ++i;
        }
    }
}

// The drive's images archived while it took no file of them (full, or its folder unwritable) stay
// whole in memory with nothing to be read back from: the latest kTemporaryImagesHeld of them are
// kept, as the internal memory's unbooked ones, the oldest dropped from the list and the whole
// ones when another comes.
void dropOldUnsaved(Array<CountPtr<VqfImage>>& usb, Array<CountPtr<VqfImage>>& whole, const CountPtr<VqfImage>& current)
{
    // A summary was read from a file, so it is not unsaved. The current image is left out because
    // it still waits for saveCurrentImage. The file check comes last, as it opens a file.
    auto unsaved = [&current](const CountPtr<VqfImage>& image) {
        if (!image.isValid() || image->mSummary || same(image, current))
            return false;
        char name[VqfImage::kSourceBytes];
        sourceName(image, name);
        return VideoArchiveImageStore::vqfFileSize(name) < 0;
    };
    uint32_t temporaries = 0;
    for (uint32_t i = 0; i < usb.count(); ++i) {
        CountPtr<VqfImage> image;
        if (usb.get(i, image) && unsaved(image))
            ++temporaries;
    }
    for (uint32_t i = 0; temporaries > kTemporaryImagesHeld && i < usb.count();) {
        CountPtr<VqfImage> image;
        if (usb.get(i, image) && unsaved(image)) {
            usb.removeAt(i);
            // The list of whole images has to let go as well, or the dropped image would stay in
            // memory: keepWhole cannot turn an image without a file into a summary.
            removeFrom(whole, image);
            --temporaries;
            gOtLog << "Temporary image " << static_cast<long>(VideoArchiveImageStore::getImageId(image)) << " dropped, "
                   << static_cast<unsigned long>(kTemporaryImagesHeld) << " are kept while the drive takes none"
                   << '\n';
        } else {
            ++i;
        }
    }
}

}  // namespace

// Creates the folder when it is missing, so even a lookup through this call can write to the
// drive. The path is emptied when the folder cannot be made.
bool VideoArchiveImageStore::imageFolder(char* out, uint32_t size)
{
    if (!platform::usbFolder(out, size) || !platform::appendFileName(out, size, "images"))
        return false;
    if (platform::makeFolders(out))
        return true;
    out[0] = '\0';
    return false;
}

namespace {

bool isRegularFile(const char* path)
{
    std::FILE* file = platform::openRegularFile(path, "rb");
    if (file != nullptr)
        std::fclose(file);
    return file != nullptr;
}

// A copy to the drive renames its JPEG first and its item file last: one cut between the renames
// leaves the JPEG in place and the item file's whole temporary beside it, an image that nothing
// lists. Its JPEG goes with the temporary. A temporary whose JPEG was not renamed yet, or whose
// item file is in place (the copy replaced an image), leaves every JPEG alone.
void staleItemFile(const char* path, void*)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    // What follows ".vqf" is the temporary's suffix, and it is used again below to find the JPEG's
    // temporary.
    const char* tmp = std::strstr(name, ".vqf.tmp");
    const std::size_t folderLength = static_cast<std::size_t>(name - path);
    if (tmp == nullptr || folderLength + std::strlen(name) >= kMaxPath)
        return;
    char itemFile[kMaxPath];
    // Copies the path up to and including ".vqf": "images/12.vqf.tmpA" gives "images/12.vqf", the
    // file the temporary was meant to become.
    std::memcpy(itemFile, path, static_cast<std::size_t>(tmp - path) + 4);
    itemFile[tmp - path + 4] = '\0';
    CountPtr<VqfImage> image;
    // A temporary that cannot be read as an image ends here too, as its items are what name the
    // JPEG that belongs to it.
    if (isRegularFile(itemFile) || !VideoArchiveImageStore::readVqfSummary(name, image))
        return;
    char jpeg[kMaxName];
    jpegFileName(image, jpeg, sizeof jpeg);
    char jpegPath[kMaxPath];
    char jpegTemporary[kMaxPath];
    const int n = std::snprintf(jpegPath, sizeof jpegPath, "%.*s%s", static_cast<int>(folderLength), path, jpeg);
    // Both temporaries of one copy share their suffix: for "12.vqf.tmpA" and a JPEG "P.jpg" this
    // is "P.jpg.tmpA". If it still exists, the JPEG was not renamed, and a "P.jpg" in place is an
    // older one.
    const int t = std::snprintf(jpegTemporary, sizeof jpegTemporary, "%s%s", jpegPath, tmp + 4);
    // The length check covers both paths: a JPEG path cut at 1023 characters gets at least ".tmp"
    // added, which makes 1027 and fails here.
    if (n <= 0 || t <= 0 || static_cast<std::size_t>(t) >= sizeof jpegTemporary || isRegularFile(jpegTemporary) ||
        !isRegularFile(jpegPath))
        return;
    if (std::remove(jpegPath) == 0)
        gOtLog << "Removed " << jpeg << ": its copy was cut before its item file" << '\n';
}

}  // namespace

// Runs before a directory scan, before an item file is written and at load, so leftovers of an
// interrupted save do not pile up. The result is the sum of both sweeps.
int VideoArchiveImageStore::removeStaleSaves()
{
    // A drive without an image folder has nothing to sweep: none is made for it. The item files
    // go first, so that their JPEGs' temporaries still tell how far a cut copy came.
    char folder[kMaxPath];
    if (!platform::usbFolder(folder, sizeof folder) || !platform::appendFileName(folder, sizeof folder, "images"))
        return 0;
    return platform::removeStaleTemporariesIn(folder, "*.vqf", staleItemFile, nullptr) +
           platform::removeStaleTemporariesIn(folder, "*.jpg");
}

// Twelve bytes per entry, three words in the order used, kind, image id: entry 2 takes bytes 24 to
// 35. load() reads the same layout, so both have to change together. The table in memory keeps its
// state when the write fails.
bool VideoArchiveImageStore::writeTable()
{
    uint8_t bytes[kTableBytes];
    for (uint32_t i = 0; i < kEntries; ++i) {
        vqfPutWord(bytes + 12 * i, mTable[i].used);
        vqfPutWord(bytes + 12 * i + 4, mTable[i].kind);
        vqfPutWord(bytes + 12 * i + 8, mTable[i].imageId);
    }
    if (ArchiveKeys::kStorageTable.write(bytes, kTableBytes))
        return true;
    gOtLog << "Unable to add storage table to Sram" << '\n';
    return false;
}

// Empties the table in memory and in the settings along with the internal images. The USB list
// stays, and the visible list is not rebuilt here.
void VideoArchiveImageStore::resetStorageTable()
{
    for (Entry& e : mTable)
        e = Entry();
    writeTable();
    mInternal.removeAll();
    mFolder.removeAll();
}

void VideoArchiveImageStore::load()
{
    resetStorageTable();
    removeStaleSaves();
    mArchiveCrosshair = ArchiveKeys::kArchiveCrosshair.read();
    // 0 is never given out: a stored 0 reads as the first id.
    const uint32_t next = static_cast<uint32_t>(ArchiveKeys::kNextId.read());
    mNextId = next == 0 ? 1 : next;
    uint8_t bytes[kTableBytes];
    // A table that cannot be read is replaced by an empty one, in memory and in the settings.
    if (!ArchiveKeys::kStorageTable.read(bytes, kTableBytes)) {
        for (Entry& e : mTable)
            e = Entry();
        writeTable();
        return;
    }
    for (uint32_t i = 0; i < kEntries; ++i)
        mTable[i] = Entry{vqfWord(bytes + 12 * i), vqfWord(bytes + 12 * i + 4), vqfWord(bytes + 12 * i + 8)};
}

// The folder is a list of its own, so code that swaps an image object in mUsb has to swap it in
// mFolder as well, as makeWhole and keepWhole do.
void VideoArchiveImageStore::rebuildFolder() { mFolder = gVideoArchive.isUsbDrive() ? mUsb : mInternal; }

// The folder goes first because the visible list is built from it.
void VideoArchiveImageStore::rebuildAll()
{
    rebuildFolder();
    rebuildList();
}

// Serves as an existence test too: -1 means there is no file that can be opened and measured,
// while an empty file gives 0 and counts as present.
long VideoArchiveImageStore::vqfFileSize(const char* name)
{
    char path[kMaxPath];
    if (!imageFolder(path, sizeof path) || !platform::appendFileName(path, sizeof path, name))
        return -1;
    std::FILE* file = platform::openRegularFile(path, "rb");
    if (file == nullptr)
        return -1;
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    return size;
}

namespace {

// A file of the image folder open at its start, within the bound of an image file; null (the
// reason logged) when it is missing, not a regular file or too large.
std::FILE* openImageFile(const char* name, long& size)
{
    char path[kMaxPath];
    if (!VideoArchiveImageStore::imageFolder(path, sizeof path) || !platform::appendFileName(path, sizeof path, name))
        return nullptr;
    bool notRegular = false;
    std::FILE* file = platform::openRegularFile(path, "rb", &notRegular);
    if (file == nullptr) {
        if (notRegular)
            gOtLog << name << " is not a regular file, refused" << '\n';
        return nullptr;
    }
    // A size that cannot be told becomes -1 and may be returned with an open file, as may 0. Both
    // readers therefore go on only when the size is above 0.
    size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    // The bound also limits what readVqfFile allocates and keeps the size within the 32 bits it is
    // cast to.
    if (size > static_cast<long>(VqfImage::kMaxFileBytes))
        gOtLog << name << " is larger than an image file, not read" << '\n';
    if (size > static_cast<long>(VqfImage::kMaxFileBytes) || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace

// Reads the complete file into memory and builds the image from it; readVqfSummary is the light
// counterpart for listings.
bool VideoArchiveImageStore::readVqfFile(const char* name, CountPtr<VqfImage>& out) const
{
    long size = -1;
    std::FILE* file = openImageFile(name, size);
    if (file == nullptr)
        return false;
    bool read = false;
    if (size > 0) {
        uint8_t* bytes = new (std::nothrow) uint8_t[static_cast<uint32_t>(size)];
        if (bytes != nullptr && std::fread(bytes, 1, static_cast<std::size_t>(size), file) == std::size_t(size)) {
            // The whole file is checked before an image is built from it, so a damaged file gives
            // a logged reason and no image.
            const char* fault = VqfImage::fault(bytes, static_cast<uint32_t>(size));
            read = fault == nullptr && VqfImage::fromBytes(bytes, static_cast<uint32_t>(size), out);
            if (fault != nullptr)
                gOtLog << name << " is damaged, not read: " << fault << '\n';
        }
        // A failed allocation arrives here with a null pointer, which delete[] accepts.
        delete[] bytes;
    }
    std::fclose(file);
    return read;
}

// The file name comes from the image's id, not from the file the image was read from.
bool VideoArchiveImageStore::writeVqfFile(const CountPtr<VqfImage>& image, bool replace)
{
    // The whole file goes to a temporary one first, so replacing never leaves half an image.
    (void)replace;
    if (!image.isValid())
        return false;
    char path[kMaxPath];
    char name[32];
    Array<uint8_t> bytes;
    removeStaleSaves();
    if (!vqfPath(getImageId(image), path, sizeof path, name, sizeof name) || !image->toBytes(bytes) ||
        !platform::writeFileAtomically(path, bytes.firstPos(), bytes.count())) {
        gOtLog << "Unable to write " << name << '\n';
        return false;
    }
    return true;
}

// Writes the image's item file and its JPEG as one step. On failure jpegFailed tells the caller
// which of the two was at fault; it stays false when the path or the bytes could not be made. A
// failed JPEG is not logged here.
bool VideoArchiveImageStore::writeVqfFileWithJpeg(const CountPtr<VqfImage>& image, const char* jpegPath,
                                                  const void* jpeg, std::size_t jpegSize, bool& jpegFailed)
{
    jpegFailed = false;
    if (!image.isValid())
        return false;
    char path[kMaxPath];
    char name[32];
    Array<uint8_t> bytes;
    removeStaleSaves();
    if (!vqfPath(getImageId(image), path, sizeof path, name, sizeof name) || !image->toBytes(bytes)) {
        gOtLog << "Unable to write " << name << '\n';
        return false;
    }
    // The item file is renamed last: a power cut between the renames leaves the JPEG alone, never
    // an item file that the drive's archive lists without its JPEG.
    const platform::AtomicFile files[2] = {{jpegPath, jpeg, jpegSize}, {path, bytes.firstPos(), bytes.count()}};
    std::size_t failed = 0;
    if (platform::writeFilesAtomically(files, 2, failed))
        return true;
    // Index 0 is the JPEG in the array above, so this test depends on the order of the two files.
    jpegFailed = failed == 0;
    if (!jpegFailed)
        gOtLog << "Unable to write " << name << '\n';
    return false;
}

// Reads an image without its picture, for listings. A false result has two meanings: with a fault
// set the file is damaged, without one it could not be opened or read. The output is assigned only
// when the walk reached the end and the checks passed.
bool VideoArchiveImageStore::readVqfSummary(const char* name, CountPtr<VqfImage>& out, const char** fault)
{
    if (fault != nullptr)
        *fault = nullptr;
    long size = -1;
    // The name is copied into the fixed mSource field below, so a longer one is refused before the
    // file is opened.
    std::FILE* file = std::strlen(name) < VqfImage::kSourceBytes ? openImageFile(name, size) : nullptr;
    if (file == nullptr)
        return false;
    CountPtr<VqfImage> image(new (std::nothrow) VqfImage);
    const char* damaged = nullptr;
    bool read = false;
    if (size > 0 && image.isValid()) {
        // The items as VqfImage::fault walks them, their headers only; the kept ones' bytes and
        // the archive time the check reads.
        image->mSummary = true;
        // makeWhole later finds the file through this name.
        std::strcpy(image->mSource, name);
        const uint32_t total = static_cast<uint32_t>(size);
        uint32_t at = 0;
        uint32_t items = 0;
        uint32_t seen = 0;  // a bit per kept type
        bool dated = false;
        bool pictured = false;
        read = true;
        while (read && at < total) {
            uint8_t head[12];
            const uint32_t left = total - at;
            // An item starts with an eight-byte header, type and length, so fewer bytes than that
            // cannot hold another one.
            if (left < 8) {
                damaged = VqfImage::kItemPastEnd;
                break;
            }
            if (std::fread(head, 1, 8, file) != 8) {
                read = false;
                break;
            }
            const int32_t type = static_cast<int32_t>(vqfWord(head));
            const uint32_t length = vqfWord(head + 4);
            // The bytes of the whole item, header included. Zero means that it does not fit into
            // what is left of the file, and it would also keep the loop from moving on.
            const uint32_t takes = VqfImage::itemBytes(type, length, left);
            if (takes == 0) {
                damaged = VqfImage::kItemPastEnd;
                break;
            }
            if (++items > VqfImage::kMaxItems) {
                damaged = VqfImage::kTooManyItems;
                break;
            }
            // Judged by the header alone; the picture's bytes are skipped with a seek.
            pictured = pictured || (type == VqfImage::kPicture && length == VqfImage::kPictureBytes);
            // Only the first item of a kept type goes into the summary, later ones are walked
            // past.
            const bool first = summaryKeeps(type) && (seen & (1u << type)) == 0;
            CountPtr<VqfData> item;
            uint32_t readBytes = 8;  // of the item, so far
            // These types have a four-byte value after the header, whatever their length field
            // says. The length from the file is still kept in the item, as the visible list skips
            // items of length 0.
            if (VqfData::isValueType(type)) {
                readBytes += 4;
                read = std::fread(head + 8, 1, 4, file) == 4;
                if (read && first) {
                    item = VqfImage::makeValue(type, vqfWord(head + 8));
                    if (item.isValid())
                        item->mLength = length;
                }
            } else if (type == VqfImage::kArchiveTime && length == VqfImage::kTimeBytes && !dated) {
                uint8_t time[VqfImage::kTimeBytes];
                // The first time of the right length is checked even if an earlier time item
                // already took the summary's place. A time of another length falls to the branch
                // below and does not count as a date.
                dated = true;
                readBytes += sizeof time;
                read = std::fread(time, 1, sizeof time, file) == sizeof time;
                if (read && !VqfImage::isDate(time)) {
                    damaged = VqfImage::kNoDate;
                    break;
                }
                if (read && first)
                    item = VqfImage::makeBlock(type, time, sizeof time);
            } else if (first && length != 0) {
                // A long text is cut for the list at a whole character; the image keeps it all.
                uint32_t kept = length < VqfImage::kSummaryTextBytes ? length : VqfImage::kSummaryTextBytes;
                if (kept < length && type != VqfImage::kArchiveTime)
                    kept &= ~1u;
                item = VqfImage::makeBlock(type, nullptr, kept);
                // A failed allocation leaves read true for the moment; the append step below then
                // turns it into a failure.
                read = !item.isValid() || std::fread(item->mData, 1, kept, file) == kept;
                readBytes += kept;
            }
            at += takes;
            // Moves to the next item unless reading already got there. A text of 500 bytes of
            // which 100 were kept has used 108 of its 508 bytes, so the file is set to the item's
            // end.
            if (!read || (readBytes != takes && std::fseek(file, static_cast<long>(at), SEEK_SET) != 0)) {
                read = false;
            } else if (first && (type == VqfImage::kImageId || length != 0)) {
                read = item.isValid() && image->mItems.append(item);
                seen |= 1u << type;
            }
        }
        // The unit writes every image with its picture and its time: a file without either is no
        // image of it, and would be listed as an empty frame dated nowhere.
        if (read && damaged == nullptr && !pictured)
            damaged = VqfImage::kNoPicture;
        else if (read && damaged == nullptr && !dated)
            damaged = VqfImage::kNoTime;
    }
    std::fclose(file);
    if (damaged != nullptr && fault != nullptr)
        *fault = damaged;
    // Damage leaves the loop through a break with read still true, so both have to be tested.
    read = read && damaged == nullptr;
    if (read)
        out = image;
    return read;
}

namespace {

// The damaged files a listing names in the log; of more it gives the count.
constexpr uint32_t kDamagedNamed = 20;

// Whether the file's name is the one its image is written under, "%ld.vqf" of its id; the
// listing matches the extension in either case, as a drive's file system may show it.
bool namedById(const char* name, int32_t id)
{
    // The pattern is lower case and only the file's name is folded: for id 12 "12.VQF" matches,
    // while "012.vqf" fails on its length.
    char expected[32];
    const int n = std::snprintf(expected, sizeof expected, "%ld.vqf", static_cast<long>(id));
    if (n <= 0 || std::strlen(name) != static_cast<std::size_t>(n))
        return false;
    for (int k = 0; k < n; ++k)
        if (std::tolower(static_cast<unsigned char>(name[k])) != expected[k])
            return false;
    return true;
}

}  // namespace

// Builds the USB list anew from the drive. Images that were only in memory, without a file, are no
// longer listed afterwards, and if the folder cannot be read the list ends up empty.
void VideoArchiveImageStore::readDirectory(bool showMessage)
{
    if (showMessage)
        archiveTitleMessage("ReadingDir");
    removeStaleSaves();
    // Allocated on the heap, as it holds room for kMaxListed names at full length.
    ScanNames* scan = new (std::nothrow) ScanNames;
    Array<CountPtr<VqfImage>> images;
    char folder[kMaxPath];
    uint32_t notRead = 0;
    uint32_t damaged = 0;
    mNotListed = 0;
    if (scan != nullptr && imageFolder(folder, sizeof folder) &&
        platform::listFolder(folder, "*.vqf", collectName, scan)) {
        // By name, as the drive's listings are; every image as a summary, read whole when it is
        // shown. A damaged file is named and left as it is: the operator may copy it off.
        std::sort_heap(scan->order, scan->order + scan->count, scan->byName());
        for (uint32_t i = 0; i < scan->count; ++i) {
            const char* name = scan->names[scan->order[i]];
            CountPtr<VqfImage> image;
            const char* fault = nullptr;
            // Deleting and existence checks build the path from the id, so an image listed under
            // another name would have them act on a different file.
            if (readVqfSummary(name, image, &fault) && !namedById(name, getImageId(image)))
                fault = "its image id is not its name";
            // An image that is missing without a fault could not be read, and is counted apart
            // from the damaged ones.
            if (fault == nullptr && image.isValid()) {
                images.append(image);
                continue;
            }
            if (fault == nullptr) {
                ++notRead;
                continue;
            }
            // With 23 damaged files the first 20 are named and the line below reports 3 more.
            if (damaged++ < kDamagedNamed)
                gOtLog << "ReadingDir: " << name << " not listed, it is damaged: " << fault << '\n';
        }
        // relist() checks this count to decide whether a deletion makes room for files not listed
        // yet.
        mNotListed = scan->skipped;
        if (damaged > kDamagedNamed)
            gOtLog << "ReadingDir: " << static_cast<long>(damaged - kDamagedNamed)
                   << " more damaged image files not listed" << '\n';
        if (notRead != 0)
            gOtLog << "ReadingDir: " << static_cast<long>(notRead)
                   << " image files not listed, they cannot be read whole" << '\n';
        if (scan->skipped != 0)
            gOtLog << "ReadingDir: " << static_cast<long>(scan->skipped) << " image files not listed, a listing takes "
                   << static_cast<long>(kMaxListed) << '\n';
        if (scan->tooLong != 0)
            gOtLog << "ReadingDir: " << static_cast<long>(scan->tooLong)
                   << " image files not listed, their names are too long" << '\n';
        // The message covers unreadable, damaged and badly named files together: 2, 3 and 1 make
        // 6. Files beyond the listing's length are not part of it.
        notRead += damaged + scan->tooLong;
    }
    delete scan;
    mUsb = images;
    mWhole.removeAll();
    rebuildAll();
    if (showMessage) {
        archiveClearTitleMessages();
        // The listing stands behind the box; a listing cut at its length says so itself, in the
        // folder view (notListed), and takes no touch to be put away.
        if (notRead != 0) {
            archiveMarkPanes(true, true);
            archiveCountMessage("ImageFilesNotRead", static_cast<long>(notRead));
        }
    }
}

// Replaces a summary by the full image from its file. An image that is already whole is returned
// as it is without reading; a null one or a failed read gives false and leaves the lists
// unchanged.
bool VideoArchiveImageStore::makeWhole(CountPtr<VqfImage>& image)
{
    if (!image.isValid() || !image->mSummary)
        return image.isValid();
    CountPtr<VqfImage> whole;
    if (!readVqfFile(image->mSource, whole) || !whole.isValid())
        return false;
    // The image read from the file gets the name as well, so that keepWhole can turn it back into
    // a summary later.
    std::strcpy(whole->mSource, image->mSource);
    // Both lists have to hold the same object, since later replacements find it by comparing
    // pointers. The visible list stores ids only and needs no change.
    for (Array<CountPtr<VqfImage>>* list : {&mUsb, &mFolder}) {
        for (uint32_t i = 0; i < list->count(); ++i) {
            CountPtr<VqfImage> held;
            if (list->get(i, held) && same(held, image))
                list->setAt(i, whole);
        }
    }
    // Comes after the loops, which still look for the old summary through this reference.
    image = whole;
    keepWhole(whole);
    return true;
}

// Limits the number of whole USB images held. Removing and appending moves the image to the end,
// so the front of mWhole is the one used longest ago.
void VideoArchiveImageStore::keepWhole(const CountPtr<VqfImage>& image)
{
    removeFrom(mWhole, image);
    mWhole.append(image);
    // The images made whole longest ago go back to summaries, unless they wait to be saved or
    // have no file to be read from again.
    for (uint32_t i = 0; mWhole.count() > kWholeHeld && i < mWhole.count();) {
        CountPtr<VqfImage> old;
        mWhole.get(i, old);
        char name[VqfImage::kSourceBytes];
        sourceName(old, name);
        CountPtr<VqfImage> summary;
        // The file is read last, only for images that may go at all. If no summary comes back, the
        // image stays whole.
        if (same(old, mCurrent) || same(old, image) || !readVqfSummary(name, summary)) {
            ++i;
            continue;
        }
        for (Array<CountPtr<VqfImage>>* list : {&mUsb, &mFolder}) {
            for (uint32_t k = 0; k < list->count(); ++k) {
                CountPtr<VqfImage> held;
                if (list->get(k, held) && same(held, old))
                    list->setAt(k, summary);
            }
        }
        mWhole.removeAt(i);
    }
}

// Searches only the folder of the selected drive and may read a file. The output is left as it was
// when the image is not listed or cannot be read.
bool VideoArchiveImageStore::findImageById(int32_t id, CountPtr<VqfImage>& out)
{
    CountPtr<VqfImage> image;
    if (id == 0 || !findListed(mFolder, id, image) || !makeWhole(image))
        return false;
    out = image;
    return true;
}

// Looks on the drive that is asked for, whether or not it is the selected one.
bool VideoArchiveImageStore::findOnDrive(int32_t id, bool usb, CountPtr<VqfImage>& out)
{
    CountPtr<VqfImage> image;
    if (!findListed(usb ? mUsb : mInternal, id, image) || !makeWhole(image))
        return false;
    out = image;
    return true;
}

// Answers from the lists alone and leaves summaries as they are.
bool VideoArchiveImageStore::isListed(int32_t id) const
{
    CountPtr<VqfImage> image;
    return id != 0 && findListed(mFolder, id, image);
}

bool VideoArchiveImageStore::imageExists(int32_t id, bool usb) const
{
    CountPtr<VqfImage> image;
    if (findListed(usb ? mUsb : mInternal, id, image))
        return true;
    // A drive may hold more than its listing.
    char path[kMaxPath];
    char name[32];
    return usb && vqfPath(id, path, sizeof path, name, sizeof name) && vqfFileSize(name) >= 0;
}

// An id that is not in the drive's listing is left alone, even if the USB drive holds a file for
// it.
void VideoArchiveImageStore::deleteFromDrive(int32_t id, bool usb)
{
    CountPtr<VqfImage> image;
    if (!findListed(usb ? mUsb : mInternal, id, image))
        return;
    if (usb)
        deleteImage(image);
    else
        deleteInternalImage(image);
}

// Deletes many images with one table write and one rebuild instead of one per image. The callback
// runs after each USB file and is not used for the internal memory.
void VideoArchiveImageStore::deleteFromDrive(const Array<int32_t>& ids, bool usb, void (*between)(void*), void* user)
{
    Array<CountPtr<VqfImage>>& drive = usb ? mUsb : mInternal;
    Array<int32_t> listed;
    listed.reserve(ids.count());
    {
        Array<int32_t> sorted = ids;
        std::sort(sorted.firstPos(), sorted.firstPos() + sorted.count());
        // Only ids the drive lists as often as they are given: the rest, as one by one, go nowhere.
        Array<int32_t> held;
        held.reserve(drive.count());
        for (uint32_t i = 0; i < drive.count(); ++i) {
            CountPtr<VqfImage> image;
            if (drive.get(i, image))
                held.append(getImageId(image));
        }
        std::sort(held.firstPos(), held.firstPos() + held.count());
        const int32_t* h = held.firstPos();
        const int32_t* hEnd = h + held.count();
        // Walks both ascending arrays side by side, each listed image answering for one given id.
        // Ids 3, 5, 5 against images 3, 5, 8 give 3, 5: the first 5 uses up the only image, and
        // the second meets 8.
        for (uint32_t i = 0; i < sorted.count(); ++i) {
            const int32_t id = sorted.firstPos()[i];
            while (h != hEnd && *h < id)
                ++h;
            if (h != hEnd && *h == id) {
                listed.append(id);
                ++h;
            }
        }
    }
    Array<int32_t> removed;
    removed.reserve(listed.count());
    for (uint32_t i = 0; i < listed.count(); ++i) {
        const int32_t id = listed.firstPos()[i];
        if (usb) {
            char path[kMaxPath];
            char name[32];
            // The id leaves the list even if the file cannot be removed, as in deleteImage.
            if (vqfPath(id, path, sizeof path, name, sizeof name))
                std::remove(path);
            removed.append(id);
            if (between != nullptr)
                between(user);
            continue;
        }
        // The first booking of the id goes, as deleteInternalImage frees it; an image without
        // one stays listed.
        for (uint32_t e = 0; e < kEntries; ++e)
            if (mTable[e].used != 0 && mTable[e].kind == 1 && mTable[e].imageId == static_cast<uint32_t>(id)) {
                // storeImage books two neighbouring entries per image, so the one after the first
                // match is freed with it.
                mTable[e].used = 0;
                if (e + 1 < kEntries)
                    mTable[e + 1].used = 0;
                removed.append(id);
                break;
            }
    }
    if (!usb && removed.count() > 0)
        writeTable();
    // The removed ids are still in ascending order here, which removeByIds relies on.
    removeByIds(drive, removed);
    // Only USB images are put into mWhole, so the internal memory has nothing to take out of it.
    if (usb)
        removeByIds(mWhole, removed);
    relist(usb);
}

void VideoArchiveImageStore::relist(bool usb)
{
    // A listing cut at its length takes the next files of the drive in the room made.
    if (usb && mNotListed != 0)
        readDirectory(false);
    else
        rebuildAll();
}

// Sets the counter for new images, with 0 read as 1. Moving it forward changes nothing else;
// moving it back first releases the features tied to ids that will be used again.
void VideoArchiveImageStore::setNextId(uint32_t id)
{
    if (id == 0)
        id = 1;
    const uint32_t old = mNextId;
    if (id < old && gFeatureList.isValid()) {
        // Those ids will be given out again: their features let go of them.
        for (int32_t i = 0; i < gFeatureList->getCount(); ++i) {
            CountPtr<Feature> feature;
            // The type is checked before the cast below, which does no check of its own.
            if (!gFeatureList->getAt(i, feature) || !feature.isValid() || feature->getType() != kVideoImageFeatureType)
                continue;
            VideoImageFeature& video = static_cast<VideoImageFeature&>(*feature);
            const uint32_t shown = static_cast<uint32_t>(video.getImageId());
            // Going from 50 back to 20 clears features showing images 20 to 49; one showing image
            // 19 keeps it.
            if (shown >= id && shown < old)
                video.setImageId(0);
        }
    }
    mNextId = id;
    if (!ArchiveKeys::kNextId.write(static_cast<int32_t>(mNextId)))
        gOtLog << "Unable to add VA_NextId to Sram" << '\n';
}

// Gives out the current id and stores the next one. After 0xFFFFFFFF the counter goes on at 1,
// since 0 means no image. A failed write is only logged, and the counter in memory has still moved
// on.
bool VideoArchiveImageStore::takeId(uint32_t& id)
{
    id = mNextId;
    mNextId = mNextId == 0xFFFFFFFFu ? 1 : mNextId + 1;
    if (!ArchiveKeys::kNextId.write(static_cast<int32_t>(mNextId)))
        gOtLog << "Unable to add VA_NextId to Sram" << '\n';
    return true;
}

// From 7, with 7 and 8 in use, the result is 9. On the USB drive each id that is not listed costs
// a look at the drive.
int32_t VideoArchiveImageStore::findFreeId(int32_t startId, bool usb) const
{
    uint32_t id = startId == 0 ? 1 : static_cast<uint32_t>(startId);
    while (imageExists(static_cast<int32_t>(id), usb) && id != 0xFFFFFFFFu)
        ++id;
    return static_cast<int32_t>(id);
}

// Books the image in the internal memory's table; the table holds the id only, the image itself
// stays in memory. An id that is booked already keeps its entries. False means the image is null
// or no two neighbouring entries are free.
bool VideoArchiveImageStore::storeImage(const CountPtr<VqfImage>& image, bool addToList)
{
    if (!image.isValid())
        return false;
    const uint32_t id = static_cast<uint32_t>(getImageId(image));
    bool booked = isBooked(mTable, id);
    // The bound leaves room for the second entry of the pair.
    for (uint32_t i = 0; !booked && i + 1 < kEntries; ++i) {
        if (mTable[i].used == 0 && mTable[i + 1].used == 0) {
            mTable[i] = Entry{1, 1, id};
            mTable[i + 1] = Entry{1, 1, id};
            booked = true;
            writeTable();
        }
    }
    if (!booked)
        return false;
    if (addToList) {
        // An earlier image of the same id makes way, and the new one goes to the end as the
        // latest.
        removeById(mInternal, static_cast<int32_t>(id));
        mInternal.append(image);
        rebuildAll();
    }
    return true;
}

// Saves to whichever drive is selected. With addToList false only the booking or the files are
// made, and the caller looks after the lists.
bool VideoArchiveImageStore::saveImage(const CountPtr<VqfImage>& image, bool& cancelled, bool addToList)
{
    cancelled = false;
    if (!gVideoArchive.isUsbDrive())
        return storeImage(image, addToList);
    // A missing USB drive switches the selection to the internal memory, but the image is not
    // saved there. Callers have to ask for the selected drive again afterwards, as archiveImage
    // does.
    if (gUsbDriveInstalled == 0) {
        gVideoArchive.selectInternalDrive();
        return false;
    }
    if (!gVideoArchive.exportJpeg(image, cancelled, addToList))
        return false;
    if (addToList) {
        removeById(mUsb, getImageId(image));
        mUsb.append(image);
        rebuildAll();
        keepWhole(image);
    }
    return true;
}

// Frees both table entries of the image and takes it off the list. Without a booking nothing
// happens.
void VideoArchiveImageStore::deleteInternalImage(const CountPtr<VqfImage>& image)
{
    const uint32_t id = static_cast<uint32_t>(getImageId(image));
    for (uint32_t i = 0; i < kEntries; ++i) {
        if (mTable[i].used != 0 && mTable[i].kind == 1 && mTable[i].imageId == id) {
            mTable[i].used = 0;
            if (i + 1 < kEntries)
                mTable[i + 1].used = 0;
            writeTable();
            removeById(mInternal, static_cast<int32_t>(id));
            rebuildAll();
            return;
        }
    }
}

// Removes the item file and the list entries; no JPEG is deleted here.
void VideoArchiveImageStore::deleteImage(const CountPtr<VqfImage>& image)
{
    const int32_t id = getImageId(image);
    char path[kMaxPath];
    char name[32];
    if (vqfPath(id, path, sizeof path, name, sizeof name))
        std::remove(path);
    removeById(mUsb, id);
    removeById(mWhole, id);
    relist(true);
}

void VideoArchiveImageStore::saveCurrentImage()
{
    if (!mCurrent.isValid())
        return;
    bool cancelled = false;
    CountPtr<VqfImage> image = mCurrent;
    // Emptied before the save, whose result is not looked at: an image that could not be saved
    // does not remain as the current one.
    mCurrent = CountPtr<VqfImage>();
    saveImage(image, cancelled, false);
}

// The image waiting before is saved when another takes its place; setting the same object again
// saves nothing. A null image saves the waiting one and leaves none.
void VideoArchiveImageStore::makeCurrent(const CountPtr<VqfImage>& image)
{
    if (mCurrent.isValid() && !same(mCurrent, image))
        saveCurrentImage();
    mCurrent = image;
}

// Empties the lists but leaves the storage table as it is. The folder is emptied whichever drive
// is selected, until the next rebuildFolder fills it.
void VideoArchiveImageStore::clearInternalImages()
{
    mInternal.removeAll();
    mFolder.removeAll();
    rebuildList();
}

void VideoArchiveImageStore::setArchiveCrosshair(bool on)
{
    // The setting holds for this run even when it cannot be stored.
    mArchiveCrosshair = on;
    if (!ArchiveKeys::kArchiveCrosshair.write(on))
        gOtLog << "Unable to save VA_ArchiveCrosshair to Sram" << '\n';
}

// Archives the live picture under the next id. The image counts as archived once its items are
// complete: if it cannot be saved, a message is shown, but it is listed from memory and the result
// is still true.
bool VideoArchiveImageStore::archiveImage(CountPtr<VqfImage>& out, int32_t& id, const CaptureTime& time)
{
    const bool usb = gVideoArchive.isUsbDrive();
    // The counter can reach ids already in use, after wrapping round or after setNextId moved it
    // back, so a listed image with this id goes first.
    deleteFromDrive(static_cast<int32_t>(mNextId), usb);
    if (gVAViewerWindow != nullptr)
        gVAViewerWindow->forgetImage();
    CountPtr<VqfImage> image(new (std::nothrow) VqfImage);
    CountPtr<VqfData> idItem = VqfImage::makeValue(VqfImage::kImageId, mNextId);
    uint8_t timeBytes[VqfImage::kTimeBytes];
    time.toBytes(timeBytes);
    CountPtr<VqfData> timeItem = VqfImage::makeBlock(VqfImage::kArchiveTime, timeBytes, sizeof timeBytes);
    // Without source bytes this gives a block to be filled, here by the copy from the video below.
    CountPtr<VqfData> picture = VqfImage::makeBlock(VqfImage::kPicture, nullptr, VqfImage::kPictureBytes);
    if (!image.isValid() || !idItem.isValid() || !timeItem.isValid() || !picture.isValid())
        return false;
    imageRendering::copyPictureFromVideo(reinterpret_cast<uint16_t*>(picture->mData));
    if (!image->mItems.append(idItem) || !image->mItems.append(picture) || !image->mItems.append(timeItem))
        return false;
    if (mArchiveCrosshair) {
        // The probed-point markers as the picture shows them, in picture pixels.
        redrawPointMarkers();
        const int32_t count = std::min<int32_t>(pointMarkerCount(), kMaxEdgePoints);
        if (count > 0) {
            uint8_t points[4 * kMaxEdgePoints];
            int32_t kept = 0;
            for (int32_t i = 0; i < count; ++i) {
                int32_t x = 0;
                int32_t y = 0;
                // Markers without a position are left out, and kept counts only the points
                // written, so the block has no gaps.
                if (!pointMarkerAt(i, x, y))
                    continue;
                const auto px = static_cast<uint16_t>(static_cast<int16_t>(x - kLiveLeft));
                const auto py = static_cast<uint16_t>(static_cast<int16_t>(y - kLiveTop));
                // Four bytes per point, x then y as signed 16-bit numbers with the low byte first.
                // A point 300 right of and 20 below the picture's corner gives 2C 01 14 00; an x
                // of -1 gives FF FF.
                uint8_t* at = points + 4 * kept++;
                at[0] = static_cast<uint8_t>(px);
                at[1] = static_cast<uint8_t>(px >> 8);
                at[2] = static_cast<uint8_t>(py);
                at[3] = static_cast<uint8_t>(py >> 8);
            }
            CountPtr<VqfData> edges = VqfImage::makeBlock(VqfImage::kEdgePoints, points, uint32_t(4 * kept));
            if (kept > 0 && (!edges.isValid() || !image->mItems.append(edges)))
                return false;
        }
        // The mode's low byte, as the picture's item holds it.
        const uint32_t mode = static_cast<uint8_t>(VedKeys::kCrosshairMode.read());
        const uint32_t thickness = static_cast<uint32_t>(VedKeys::kCrosshairThickness.read());
        const uint32_t color = VedKeys::kCrosshairColor.read();
        // Mode in the top byte, thickness in the next, color in the low 16 bits: mode 2, thickness
        // 3 and color 0x07E0 give 0x020307E0. The color goes in unmasked, so it has to fit into 16
        // bits.
        CountPtr<VqfData> crosshair =
            VqfImage::makeValue(VqfImage::kCrosshair, mode << 24 | (thickness & 0xFF) << 16 | color);
        if (!crosshair.isValid() || !image->mItems.append(crosshair))
            return false;
    }
    // The id is used up only now, so a failure above leaves the counter where it was. It is the
    // same number that went into the id item.
    uint32_t taken = 0;
    takeId(taken);
    id = static_cast<int32_t>(taken);
    out = image;
    bool cancelled = false;
    if (!saveImage(image, cancelled, false))
        archiveMessage("ImageArchiveFull");
    // Asked again because saveImage may have switched to the internal memory; the image has to go
    // into the list of the drive selected now.
    const bool usbNow = gVideoArchive.isUsbDrive();
    if (usbNow) {
        mUsb.append(image);
        // Runs after the append so that the new image is counted, and before rebuildAll so that
        // dropped ones do not reach the folder.
        dropOldUnsaved(mUsb, mWhole, mCurrent);
    } else {
        mInternal.append(image);
        dropOldTemporaries(mInternal, mTable);
    }
    rebuildAll();
    if (usbNow)
        keepWhole(image);
    return true;
}

// Shows the complete folder again, which ends a keyword search and drops the check marks, as the
// entries are made anew. Summaries are enough for it, so no file is read.
void VideoArchiveImageStore::rebuildList()
{
    gVideoArchive.setKeywordFilter(false);
    gVideoArchiveImageList.clear();
    for (uint32_t i = 0; i < mFolder.count(); ++i) {
        CountPtr<VqfImage> image;
        if (mFolder.get(i, image))
            gVideoArchiveImageList.addEntry(image);
    }
    gVideoArchiveImageList.sort();
}

// Narrows the visible list to images with at least one of the words among their keywords. The
// folder itself is unchanged, so rebuildList brings the full list back. Without any words the list
// comes out empty.
void VideoArchiveImageStore::searchKeywords(const Array<String>& words)
{
    gVideoArchiveImageList.clear();
    for (uint32_t i = 0; i < mFolder.count(); ++i) {
        CountPtr<VqfImage> image;
        if (!mFolder.get(i, image))
            continue;
        uint32_t position = 0;
        int32_t type = 0;
        CountPtr<String> text;
        bool hit = false;
        // Goes through the image's texts until a word is found, the texts run out or an empty one
        // comes up.
        while (!hit && nextText(image, position, type, text) && !text->isEmpty()) {
            if (type != VqfImage::kKeywords)
                continue;
            const QuickString keywords(*text);
            for (uint32_t w = 0; !hit && w < words.count(); ++w) {
                String word;
                words.get(w, word);
                const QuickString narrow(word);
                // A plain substring test that minds upper and lower case: "cast" is found in
                // "casting" but not in "Casting". Empty words are ruled out first, because strstr
                // finds an empty string in any text.
                hit = narrow.length() != 0 && keywords.length() != 0 &&
                      std::strstr(keywords.c_str(), narrow.c_str()) != nullptr;
            }
        }
        if (hit)
            gVideoArchiveImageList.addEntry(image);
    }
    gVideoArchiveImageList.sort();
}
