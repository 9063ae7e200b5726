/*
 * Divides a caller-supplied memory image into fragments, each a three-word header (size with flag
 * and id, back link, free link) followed by its payload. Links are stored as 32-bit image
 * addresses, while the code works with offsets into the image, where 0 means none. The constructor
 * either takes over the fragments already in the image or lays down a single free one. Allocation
 * takes the first fitting fragment from an address-ordered free list, and release merges free
 * neighbours. Both run between beginChange and endChange, which switch the validity markers and
 * bring the optional backup half up to date.
 */
#include "containers/MemoryManager.h"

#include "containers/FoundationLog.h"

#include <cstdio>
#include <cstring>

namespace {

// Read once by the constructor, so a later change affects only managers built afterwards.
// constinit gives it its value before any static constructor runs.
constinit uint32_t gMemoryManagerAddress = MemoryManager::kDefaultImageAddress;

const char* const kIllegalAddress = "Memory Manager Error: Illegal Address on line ";
const char* const kOutOfMemory = "Memory Manager Error: Out Of Memory on line ";
const char* const kInvalidId = "Memory Manager Error: Fragment Found without Valid ID on line ";
const char* const kNoFreeList = "Memory Manager Error: Unable to find free list ";
const char* const kIntegrityVerified = "Memory List Integrity Verified\n";
const char* const kIntegrityFailed = "Error - Memory List Integrity Check Failure\n";

// Stores the low byte first whatever the host's byte order, so the image reads the same on any
// machine and p needs no alignment.
void put32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t get32(const uint8_t* p)
{
    // The casts come before the shifts because a byte of 0x80 or more shifted left by 24 as a
    // signed int would not fit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void logLine(const char* text) { gFoundationLog << text << '\n'; }

void logHex(const char* format, uint32_t value) { gFoundationLog.printf(format, static_cast<unsigned>(value)); }

// Callers pass __LINE__, so the number tells which check reported the message. It shifts whenever
// lines are added above that check.
void logLineNumber(const char* text, long line) { gFoundationLog << text << line << '\n'; }

}  // namespace

void MemoryManager::setImageAddress(uint32_t address)
{
    // Clearing the two low bits keeps image addresses word-aligned: 0x1003 becomes 0x1000. Zero
    // selects the default.
    gMemoryManagerAddress = address == 0 ? kDefaultImageAddress : (address & ~3u);
}

uint32_t MemoryManager::imageAddress() { return gMemoryManagerAddress; }

// ---------------------------------------------------------------------------------------------
// Construction

MemoryManager::MemoryManager() { logLineNumber("Memory Manager Error: Invalid Operation on line ", __LINE__); }

MemoryManager::MemoryManager(const MemoryManager&)
{
    // Two managers over one image would each keep their own free-list head.
    logLineNumber("Memory Manager Error: Invalid Operation on line ", __LINE__);
}

MemoryManager& MemoryManager::operator=(const MemoryManager& other)
{
    if (this == &other)
        return *this;
    // Nothing is taken from the other manager. The target loses its region and is left without
    // one, while the bytes of its former image stay as they are.
    clearFields();
    logLineNumber("Memory Manager Error: Invalid Operation on line ", __LINE__);
    return *this;
}

void MemoryManager::clearFields()
{
    mImage = nullptr;
    mImageAddress = 0;
    mMainMarker = 0;
    mBackupMarker = 0;
    mRegionSize = 0;
    // The block size is a divisor in the figures below, so it must be non-zero even in a manager
    // without a region.
    mBlockSize = kHeaderSize;
    mRegionStart = 0;
    mFreeHead = 0;
    mStats = Stats{};
    mHasMarkers = false;
    mHasBackup = false;
    mNewRegion = false;
    mChanges = Changes{};
}

MemoryManager::MemoryManager(void* image, uint32_t length, uint32_t blockSize, bool markers, bool startAfresh,
                             bool backup)
{
    clearFields();
    uint32_t address = gMemoryManagerAddress;
    gFoundationLog << "MemoryManager constructor: memAddr = " << static_cast<unsigned long>(address)
                   << ", length = " << static_cast<unsigned long>(length)
                   << ", blockSize = " << static_cast<unsigned long>(blockSize) << '\n';

    // The whole image must fit the 32-bit address space it is placed in.
    if (image == nullptr || length <= 4 || length - 4 > kMaxRegion ||
        static_cast<uint64_t>(address) + length > 0x100000000ull) {
        // Leaving here keeps the image pointer null, so the other methods find no region and
        // refuse to work. The length test above runs first so that length - 4 cannot wrap.
        logLineNumber(kIllegalAddress, __LINE__);
        return;
    }
    // The first four bytes hold the image's own address, which a later run needs in order to
    // relocate the links. An unusable block size is only logged, and the header size set by
    // clearFields stays in force.
    uint32_t rest = length - 4;
    // Sizes are kept multiples of 4, which the integrity check relies on.
    if (blockSize == 0 || blockSize > rest || blockSize % 4 != 0)
        logLineNumber(kOutOfMemory, __LINE__);
    else
        mBlockSize = blockSize;

    // With markers and backup, a length of 1036 leaves 1032 bytes after the address word and 1028
    // after the marker word. Halved that is 514, rounded down to 512, so the main half covers
    // offsets 8 to 519 and the backup 520 to 1031.
    uint32_t regionSize = 0;
    uint32_t regionStart = 4;
    if (markers) {
        mHasMarkers = true;
        mHasBackup = backup;
        if (rest > 4) {
            regionStart = 8;
            regionSize = rest - 4;
            if (backup)
                regionSize /= 2;
        }
    } else {
        regionSize = rest;
    }
    // Fragment sizes are multiples of 4 and must add up to exactly this figure, so an odd
    // remainder is left unused at the end.
    regionSize &= ~3u;
    // The region must hold at least one header and one block. Otherwise the fields already set are
    // put back and the manager stays without a region.
    if (regionSize < mBlockSize + kHeaderSize) {
        mBlockSize = kHeaderSize;
        logLineNumber(kOutOfMemory, __LINE__);
        mHasMarkers = false;
        mHasBackup = false;
        return;
    }

    mImage = static_cast<uint8_t*>(image);
    mImageAddress = address;
    mRegionStart = regionStart;
    mRegionSize = regionSize;
    if (mHasMarkers) {
        // Both markers are single bytes in the word between the address word and the region, which
        // is why the region starts at 8 here.
        mMainMarker = 4;
        if (mHasBackup)
            mBackupMarker = 5;
    }

    // Without markers nothing records whether old contents are whole, so such an image is set up
    // anew each time. When adopt refuses, setUpAfresh discards whatever adopt had changed.
    if (mHasMarkers && !startAfresh && adopt())
        return;
    setUpAfresh();
}

// Takes over fragments left in the image by an earlier manager. The order matters: restore the
// main half, relocate its links, rebuild the free-list head, then check the result. Returning
// false leads to a fresh set-up.
bool MemoryManager::adopt()
{
    if (mHasBackup && mImage[mMainMarker] != kMarkerValid && mImage[mBackupMarker] == kMarkerValid) {
        logLine("MemoryManager: Main memory area corrupted, restoring backup copy");
        // The main marker stays 0 during the copy, so if the copy is cut short the next start
        // still sees a bad main half and a valid backup, and repeats it.
        mImage[mMainMarker] = 0;
        std::memcpy(mImage + mRegionStart, mImage + mRegionStart + mRegionSize, mRegionSize);
        mImage[mMainMarker] = kMarkerValid;
    }
    uint32_t self = get32(mImage);
    if (mImage[mMainMarker] != kMarkerValid || self == 0)
        return false;

    // Must happen before any link is followed, because linkToOffset subtracts the current image
    // address and would turn links from another address into wrong offsets or none.
    if (self != mImageAddress)
        relocate(mImageAddress, mRegionSize);

    // The first fragment has no predecessor, and checkIntegrity insists on a zero back link there.
    if (read32(mRegionStart + 4) != 0) {
        logLineNumber("Memory Manager Warning: Node segment found ", __LINE__);
        beginChange();
        write32(mRegionStart + 4, 0);
        endChange();
    }

    // The head is not stored in the image. As the free list runs in address order, the first free
    // fragment met on a physical walk must be its start.
    mFreeHead = 0;
    for (uint32_t f = mRegionStart; f != 0; f = nextPhysical(f)) {
        if (idOf(f) == kFragmentId && !isInUse(f)) {
            mFreeHead = f;
            break;
        }
    }
    // A completely full region is still valid, so this is only a warning and the head stays 0.
    if (mFreeHead == 0)
        logLineNumber("Memory Manager Warning: Unable to find any free nodes ", __LINE__);

    if (!checkIntegrity())
        return false;

    logLine("Memory Manager: Previously managed memory region assigned");
    mStats.lowestFreeTotal = getFreeBytes();
    mStats.lowestLargestFree = getLargestFree();
    // The backup is copied whole, as no list of changed ranges exists for what an earlier manager
    // did. Its marker is 0 while the copy is incomplete.
    if (mHasBackup) {
        mImage[mBackupMarker] = 0;
        copyRegion(mRegionStart, mRegionStart + mRegionSize);
        mImage[mBackupMarker] = kMarkerValid;
    }
    return true;
}

void MemoryManager::setUpAfresh()
{
    mNewRegion = true;
    logLine("Memory Manager: New memory region assigned");
    if (mHasMarkers) {
        // Markers go to 0 before the contents are wiped, so that an interrupted set-up is not
        // taken for a valid image later.
        mImage[mMainMarker] = 0;
        std::memset(mImage + mRegionStart, 0, mRegionSize);
        if (mHasBackup) {
            mImage[mBackupMarker] = 0;
            std::memset(mImage + mRegionStart + mRegionSize, 0, mRegionSize);
        }
    }
    // Written on every set-up, since adopt rejects an image whose address word is 0 and relocate
    // measures the move from it.
    put32(mImage, mImageAddress);
    // The single free fragment; written into both halves before either marker turns valid.
    uint8_t* first = mImage + mRegionStart;
    // One fragment spans the whole region with both links 0. Its size includes its own header,
    // which is why the free figures below subtract kHeaderSize.
    put32(first, mRegionSize << 4 | kFragmentId);
    put32(first + 4, 0);
    put32(first + 8, 0);
    // Copying the header is enough, because both halves have just been zeroed and differ nowhere
    // else.
    if (mHasBackup)
        std::memcpy(first + mRegionSize, first, kHeaderSize);
    if (mHasMarkers) {
        mImage[mMainMarker] = kMarkerValid;
        if (mHasBackup)
            mImage[mBackupMarker] = kMarkerValid;
    }
    mFreeHead = mRegionStart;
    mStats.lowestFreeTotal = mRegionSize - kHeaderSize;
    mStats.lowestLargestFree = mRegionSize - kHeaderSize;
}

// Moves the stored links to a new image address by adding the same difference to each. The walk
// itself uses only sizes, so it works while the links are partly converted.
void MemoryManager::relocate(uint32_t imageAddress, uint32_t regionSize)
{
    if (!hasRegion())
        return;
    uint32_t old = get32(mImage);
    // Moving from 0x20000000 to 0x10000000 gives 0xF0000000, and a link of 0x20000008 plus that
    // wraps round to 0x10000008.
    uint32_t delta = imageAddress - old;  // modulo 2^32, as the stored addresses are
    uint32_t end = mRegionStart + (regionSize < mRegionSize ? regionSize : mRegionSize);
    beginChange();
    put32(mImage, imageAddress);
    if (mHasBackup)
        mChanges.note(0, 4);
    for (uint32_t f = mRegionStart; f != 0 && f + kHeaderSize <= end; f = nextPhysical(f)) {
        if (idOf(f) != kFragmentId || sizeOf(f) < kHeaderSize)
            break;
        // Only the back link and free link hold addresses. Zero means no neighbour and must remain
        // zero.
        for (uint32_t word = 4; word <= 8; word += 4) {
            uint32_t link = read32(f + word);
            if (link != 0)
                write32(f + word, link + delta);
        }
    }
    endChange();
    mImageAddress = imageAddress;
}

// ---------------------------------------------------------------------------------------------
// Words, links and the marker protocol

uint32_t MemoryManager::read32(uint32_t offset) const { return get32(mImage + offset); }

bool MemoryManager::headerFits(uint32_t fragment) const
{
    // The order of the tests matters: the subtraction is reached only when the fragment lies below
    // the region's end, so it cannot wrap.
    return fragment >= mRegionStart && fragment < regionEnd() && regionEnd() - fragment >= kHeaderSize;
}

// Turns a stored address into an offset. A link below the image address wraps to a large offset,
// and anything outside the region gives 0, so callers that need to tell a bad link from the end of
// a list must look at the raw value too.
uint32_t MemoryManager::linkToOffset(uint32_t link) const
{
    if (link == 0)
        return 0;
    uint32_t offset = link - mImageAddress;
    return headerFits(offset) ? offset : 0;
}

// Returns the offset of the header in front of a payload pointer, or 0 if none would fit there. It
// does not prove that a fragment starts at that spot, so callers check the id and the in-use flag
// afterwards.
uint32_t MemoryManager::payloadToOffset(const void* payload) const
{
    if (!hasRegion() || payload == nullptr)
        return 0;
    uintptr_t p = reinterpret_cast<uintptr_t>(payload);
    uintptr_t base = reinterpret_cast<uintptr_t>(mImage);
    if (p < base + kHeaderSize || p - base - kHeaderSize >= regionEnd())
        return 0;
    uint32_t offset = static_cast<uint32_t>(p - base - kHeaderSize);
    return headerFits(offset) ? offset : 0;
}

void* MemoryManager::payloadPointer(uint32_t offset) const { return mImage + offset + kHeaderSize; }

// Steps to the neighbour by adding the size. Requiring at least a header's worth of size makes
// every step move forward, so walks end even over damaged data. The last fragment gives 0.
uint32_t MemoryManager::nextPhysical(uint32_t fragment) const
{
    if (!headerFits(fragment) || idOf(fragment) != kFragmentId)
        return 0;
    uint32_t size = sizeOf(fragment);
    if (size < kHeaderSize || size > regionEnd() - fragment)
        return 0;
    uint32_t next = fragment + size;
    return headerFits(next) ? next : 0;
}

uint32_t MemoryManager::nextFree(uint32_t fragment) const
{
    uint32_t next = linkToOffset(read32(fragment + 8));
    // Accepting only higher addresses keeps free-list walks from looping if a link points
    // backwards or to itself.
    return next > fragment ? next : 0;
}

// Opens a change and may be nested. Only the outermost call clears the list of ranges and the main
// marker, so reallocate can wrap an allocation, a copy and a release into one change. Each call
// needs a matching endChange.
void MemoryManager::beginChange()
{
    if (mChanges.depth++ == 0) {
        mChanges.count = 0;
        mChanges.overflowed = false;
        if (mHasMarkers)
            mImage[mMainMarker] = 0;
    }
}

void MemoryManager::endChange()
{
    if (--mChanges.depth != 0)
        return;
    if (!mHasMarkers)
        return;
    // The main half becomes valid before the backup is touched, so one of the two stays marked
    // valid throughout the update.
    mImage[mMainMarker] = kMarkerValid;
    if (!mHasBackup)
        return;
    // The backup half follows only once the main half is whole again.
    mImage[mBackupMarker] = 0;
    // The list of ranges is incomplete once it has overflowed, so the whole half is copied
    // instead.
    if (mChanges.overflowed) {
        copyRegion(mRegionStart, mRegionStart + mRegionSize);
    } else {
        for (int i = 0; i < mChanges.count; ++i) {
            const Changes::Range& r = mChanges.ranges[i];
            // Offsets before the region, such as the address word noted by relocate, have no
            // counterpart in the backup half.
            if (r.offset >= mRegionStart)
                std::memcpy(mImage + r.offset + mRegionSize, mImage + r.offset, r.length);
        }
    }
    mImage[mBackupMarker] = kMarkerValid;
    mChanges.count = 0;
}

void MemoryManager::Changes::note(uint32_t offset, uint32_t length)
{
    // Once the list is full, further ranges are dropped and the flag makes endChange copy
    // everything. Ranges are neither merged nor sorted, so a word written twice takes two entries.
    if (overflowed)
        return;
    if (count == kMaxRanges) {
        overflowed = true;
        return;
    }
    ranges[count++] = {offset, length};
}

// Must be called inside an open change: the outermost beginChange empties the list, so a range
// noted earlier would not reach the backup.
void MemoryManager::write32(uint32_t offset, uint32_t value)
{
    put32(mImage + offset, value);
    if (mHasBackup)
        mChanges.note(offset, 4);
}

void MemoryManager::writeBytes(uint32_t offset, const void* source, uint32_t length)
{
    // memmove rather than memcpy, because the source may itself lie in the image and overlap the
    // destination.
    std::memmove(mImage + offset, source, length);
    if (mHasBackup)
        mChanges.note(offset, length);
}

void MemoryManager::setWord0(uint32_t fragment, uint32_t size, bool inUse)
{
    // The size occupies the bits from 4 upwards, bit 3 is the in-use flag and the id sits below
    // it. A used fragment of 64 bytes gives 0x400 | 8 | id, and sizes must stay below 2^28 to
    // survive the shift.
    write32(fragment, size << 4 | (inUse ? 8u : 0u) | kFragmentId);
}

void MemoryManager::copyRegion(uint32_t fromStart, uint32_t toStart)
{
    std::memcpy(mImage + toStart, mImage + fromStart, mRegionSize);
}

// ---------------------------------------------------------------------------------------------
// Allocation and release

uint32_t MemoryManager::roundUp(uint32_t size) const
{
    if (mBlockSize == 0)
        return size;
    // Computed in 64 bits because adding the block size can exceed 32. With 16-byte blocks, 20
    // becomes 32; a result that does not fit is capped at the largest 32-bit value.
    uint64_t r = (static_cast<uint64_t>(size) + mBlockSize - 1) / mBlockSize * mBlockSize;
    return r > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

// Finds the first free fragment large enough, cuts off a free piece in front for alignment and a
// free piece behind for the remainder, and marks the middle as used. The search writes nothing, so
// a failure leaves the image unchanged. granted reports the payload size, which may exceed the
// request.
void* MemoryManager::allocateFragment(uint32_t size, uint32_t alignment, uint32_t& granted)
{
    granted = 0;
    uint64_t need =
        mBlockSize == 0 ? 0 : (static_cast<uint64_t>(size) + mBlockSize - 1) / mBlockSize * mBlockSize + kHeaderSize;
    if (!hasRegion() || mBlockSize == 0 || need > mRegionSize) {
        logLineNumber(kOutOfMemory, __LINE__);
        return nullptr;
    }

    uint32_t previous = 0;
    uint32_t taken = 0;
    uint64_t padding = 0;
    for (uint32_t f = mFreeHead; f != 0; previous = f, f = nextFree(f)) {
        if (idOf(f) != kFragmentId) {
            logLineNumber(kInvalidId, __LINE__);
            break;
        }
        // Reset for each candidate, since the value left after the loop must belong to the
        // fragment taken.
        padding = 0;
        // Alignment is measured on the image address, not on the host pointer that is returned.
        uint32_t payloadAddress = addressOf(f) + kHeaderSize;
        if (alignment != 0 && payloadAddress % alignment != 0) {
            padding = alignment - payloadAddress % alignment;
            // The skipped bytes become a free fragment, so they must hold a header and a block.
            // With alignment 64, 16-byte blocks and an address 52 past a boundary, 12 bytes would
            // align it but are too few, so 76 are skipped.
            while (padding < mBlockSize + kHeaderSize)
                padding += alignment;
            // The padding fragment must keep the sizes multiples of 4.
            while (padding % 4 != 0)
                padding += alignment;
        }
        if (sizeOf(f) >= need + padding) {
            taken = f;
            break;
        }
    }
    if (taken == 0) {
        logLineNumber(kOutOfMemory, __LINE__);
        return nullptr;
    }

    beginChange();
    // Splits the candidate: the front part stays free and links to n, which inherits the old free
    // link. From here on n is the fragment to hand out and the front part is its predecessor in
    // the free list.
    if (padding != 0) {
        uint32_t pad = static_cast<uint32_t>(padding);
        uint32_t n = taken + pad;
        uint32_t nSize = sizeOf(taken) - pad;
        setWord0(n, nSize, false);
        write32(n + 4, addressOf(taken));
        write32(n + 8, read32(taken + 8));
        setWord0(taken, pad, false);
        write32(taken + 8, addressOf(n));
        // A fragment beyond n exists only if n does not reach the region's end. Its back link
        // still names the old start and must be moved to n.
        if (nSize < regionEnd() - n)
            write32(n + nSize + 4, addressOf(n));
        previous = taken;
        taken = n;
    }

    uint32_t takenSize = sizeOf(taken);
    uint32_t needed = static_cast<uint32_t>(need);
    uint32_t link = read32(taken + 8);
    // A remainder is split off only when it exceeds a bare header. A smaller one stays with the
    // allocation, so its bytes are not lost from the chain.
    if (takenSize > needed + kHeaderSize) {
        uint32_t rest = taken + needed;
        uint32_t restSize = takenSize - needed;
        setWord0(rest, restSize, false);
        write32(rest + 4, addressOf(taken));
        write32(rest + 8, link);
        setWord0(taken, needed, true);
        if (restSize < regionEnd() - rest)
            write32(rest + restSize + 4, addressOf(rest));
        // The remainder takes over the list position of the fragment it was cut from, which keeps
        // the list in address order without a search.
        if (previous == 0)
            mFreeHead = rest;
        else
            write32(previous + 8, addressOf(rest));
    } else {
        setWord0(taken, takenSize, true);
        if (previous == 0)
            mFreeHead = linkToOffset(link);
        else
            write32(previous + 8, link);
    }
    endChange();

    granted = sizeOf(taken) - kHeaderSize;
    return payloadPointer(taken);
}

void* MemoryManager::allocate(uint32_t size, uint32_t alignment)
{
    if (size == 0)
        return nullptr;
    // Counted before the attempt, so failed requests appear in the request figures as well.
    // Requests of zero bytes return earlier and are not counted.
    if (mStats.level > 0)
        mStats.noteRequest(size);
    uint32_t granted = 0;
    void* result = allocateFragment(size, alignment, granted);
    if (result != nullptr) {
        ++mStats.allocationCount;
        if (mStats.level > 0) {
            mStats.allocatedBytes += granted;
            // Walking the free list for these marks costs time on each allocation, so it is done
            // only when statistics are switched on.
            mStats.noteLowWater(getFreeBytes(), getLargestFree());
        }
    } else {
        logLineNumber(kOutOfMemory, __LINE__);
    }
    if (mStats.level >= 2) {
        logHex(result != nullptr ? "\nSuccessfully allocated 0x%.8X bytes"
                                 : "\nRequest to allocate 0x%.8X bytes failed",
               size);
        dumpTable();
    }
    return result;
}

// Marks a fragment free, links it into the address-ordered list and merges it with free physical
// neighbours. A bad pointer, a wrong id or a fragment that is already free returns false before
// anything is written, and released stays 0.
bool MemoryManager::freeFragment(void* payload, uint32_t& released)
{
    released = 0;
    if (payload == nullptr) {
        logLineNumber(kIllegalAddress, __LINE__);
        return false;
    }
    uint32_t n = payloadToOffset(payload);
    if (n == 0) {
        logLineNumber(kIllegalAddress, __LINE__);
        return false;
    }
    if (idOf(n) != kFragmentId) {
        logLineNumber(kInvalidId, __LINE__);
        return false;
    }
    if (!isInUse(n))
        return false;

    // Find the free fragment before n first, so that a broken chain leaves the image unchanged.
    uint32_t before = 0;
    // When n lies above the head, a free fragment must exist below it. The back links are followed
    // until one turns up.
    if (mFreeHead != 0 && n > mFreeHead) {
        uint32_t f = n;
        do {
            uint32_t back = linkToOffset(read32(f + 4));
            // Each step must go to a strictly lower, recognisable fragment, otherwise a damaged
            // back link could make this loop endless.
            if (back == 0 || back >= f || idOf(back) != kFragmentId) {
                logLineNumber(kNoFreeList, __LINE__);
                return false;
            }
            f = back;
        } while (isInUse(f));
        before = f;
    }

    uint32_t nSize = sizeOf(n);
    released = nSize - kHeaderSize;
    beginChange();
    setWord0(n, nSize, false);
    write32(n + 8, 0);

    // Absorbs the physical successor s into f, which takes over s's place in the free list.
    auto absorb = [this](uint32_t f, uint32_t s) {
        uint32_t merged = sizeOf(f) + sizeOf(s);
        setWord0(f, merged, false);
        // f must receive s's free link, or the rest of the list behind s would be cut off.
        write32(f + 8, read32(s + 8));
        if (merged < regionEnd() - f)
            write32(f + merged + 4, addressOf(f));
    };

    if (mFreeHead == 0) {
        mFreeHead = n;
    } else if (n < mFreeHead) {
        // The head's back link naming n means that they touch. Otherwise n is only linked in front
        // of it.
        if (read32(mFreeHead + 4) == addressOf(n))
            absorb(n, mFreeHead);
        else
            write32(n + 8, addressOf(mFreeHead));
        mFreeHead = n;
    } else {
        uint32_t x = n;
        // Take a free fragment at 8 of size 64, n at 72 of size 32 and a free one at 104 of size
        // 48. The first grows to 96, then its end at 104 meets the third and it grows to 144.
        if (before + sizeOf(before) == n) {
            uint32_t merged = sizeOf(before) + nSize;
            setWord0(before, merged, false);
            if (merged < regionEnd() - before)
                write32(before + merged + 4, addressOf(before));
            x = before;
        } else {
            // n takes over the free link first; the other way round, the old link would be
            // overwritten and lost.
            write32(n + 8, read32(before + 8));
            write32(before + 8, addressOf(n));
        }
        uint32_t after = x + sizeOf(x);
        // Comparing the free link with the physical neighbour's address shows that this neighbour
        // is free and next in the list.
        if (after < regionEnd() && read32(x + 8) != 0 && read32(x + 8) == addressOf(after))
            absorb(x, after);
    }
    endChange();

    ++mStats.freeCount;
    mStats.freedBytes += released;
    return true;
}

bool MemoryManager::free(void* payload)
{
    uint32_t released = 0;
    bool ok = freeFragment(payload, released);
    if (mStats.level >= 2) {
        // Prints the payload's image address rather than the host pointer. Converting the pointer
        // after the release is fine because only its position is used.
        logHex(ok ? "\nSuccessfully freed memory location 0x%.8X" : "\nRequest to free memory location 0x%.8X failed",
               payloadToOffset(payload) != 0 ? addressOf(payloadToOffset(payload)) + kHeaderSize : 0);
        dumpTable();
    }
    return ok;
}

// Allocates a new fragment, copies the contents and then releases the old one; it does not grow in
// place, so there must be room for both at once. If it returns null, the old payload is still
// allocated, also when size is 0.
void* MemoryManager::reallocate(void* payload, uint32_t size, uint32_t alignment)
{
    if (payload == nullptr || size == 0)
        return nullptr;
    if (!hasRegion()) {
        logLineNumber(kIllegalAddress, __LINE__);
        return nullptr;
    }
    uint32_t old = payloadToOffset(payload);
    if (old == 0) {
        logLineNumber(kIllegalAddress, __LINE__);
        return nullptr;
    }
    if (idOf(old) != kFragmentId) {
        logLineNumber(kInvalidId, __LINE__);
        return nullptr;
    }
    if (!isInUse(old))
        return nullptr;

    uint32_t oldPayload = sizeOf(old) - kHeaderSize;
    uint32_t granted = 0;
    // The outer change keeps the main marker at 0 across all three steps, so the backup is updated
    // only once, when the old fragment has been released.
    beginChange();
    void* result = allocateFragment(size, alignment, granted);
    if (result != nullptr) {
        ++mStats.allocationCount;
        if (mStats.level > 0)
            mStats.allocatedBytes += granted;
        uint32_t to = payloadToOffset(result) + kHeaderSize;
        // The smaller of the two sizes is copied, so growing does not read past the old payload.
        // Bytes beyond it in the new one are not cleared.
        writeBytes(to, payload, size < oldPayload ? size : oldPayload);
        uint32_t released = 0;
        if (freeFragment(payload, released) && mStats.level > 0)
            mStats.noteLowWater(getFreeBytes(), getLargestFree());
    } else {
        logLineNumber(kOutOfMemory, __LINE__);
    }
    endChange();
    if (mStats.level >= 2) {
        logHex(result != nullptr ? "\nSuccessfully allocated 0x%.8X bytes"
                                 : "\nRequest to allocate 0x%.8X bytes failed",
               size);
        dumpTable();
    }
    return result;
}

// Copies data into the region as a marked change, so that the backup receives it. A direct write
// through a payload pointer is not noted and reaches the backup only when the whole region is
// copied.
bool MemoryManager::writeData(void* destination, const void* source, uint32_t length)
{
    uintptr_t d = reinterpret_cast<uintptr_t>(destination);
    uintptr_t base = reinterpret_cast<uintptr_t>(mImage);
    // The tests run in this order so that neither subtraction wraps. Any place in the region is
    // accepted, headers included, so the caller must stay within its payload.
    if (!hasRegion() || d < base + mRegionStart || d - base > regionEnd() || length > regionEnd() - (d - base)) {
        logLineNumber("Memory Manager Error: Attempt to copy to memory not currently being managed ", __LINE__);
        return false;
    }
    if (length == 0)
        return true;
    beginChange();
    writeBytes(static_cast<uint32_t>(d - base), source, length);
    endChange();
    return true;
}

// Lets a caller find its data again after an image has been adopted, provided that it sits in the
// very first fragment. If that fragment is free, the result is false and the outputs are left
// alone.
bool MemoryManager::getFirstFragment(void*& payload, uint32_t& size)
{
    if (!hasRegion())
        return false;
    bool found = false;
    if (idOf(mRegionStart) != kFragmentId) {
        logLineNumber(kInvalidId, __LINE__);
    } else if (isInUse(mRegionStart)) {
        payload = payloadPointer(mRegionStart);
        size = sizeOf(mRegionStart) - kHeaderSize;
        found = true;
    }
    if (mStats.level >= 2) {
        logLine(found ? "\nSuccessfully located previously allocated memory at first node address"
                      : "\nFailed to locate previously allocated memory at first node address");
        dumpTable();
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// Figures, checks and reports

MemoryManager::FreeFigures MemoryManager::freeFigures() const
{
    FreeFigures figures;
    if (!hasRegion())
        return figures;
    for (uint32_t f = mFreeHead; f != 0; f = nextFree(f)) {
        if (idOf(f) != kFragmentId) {
            logLineNumber(kInvalidId, __LINE__);
            break;
        }
        ++figures.count;
        // A size below the header's would wrap in the subtraction that follows. The fragment still
        // counts, and the walk goes on.
        if (sizeOf(f) < kHeaderSize)
            continue;
        const uint32_t payload = sizeOf(f) - kHeaderSize;
        figures.bytes += payload;
        if (payload > figures.largest)
            figures.largest = payload;
    }
    return figures;
}

MemoryManager::ChainFigures MemoryManager::chainFigures() const
{
    ChainFigures figures;
    if (!hasRegion())
        return figures;
    // Walks by position instead of by free link, so it sees used and free fragments alike. It
    // stops at the first header that makes no sense, and the figures then cover only the part
    // before it.
    for (uint32_t f = mRegionStart; f != 0; f = nextPhysical(f)) {
        if (idOf(f) != kFragmentId || sizeOf(f) < kHeaderSize)
            break;
        ++figures.fragments;
        if (isInUse(f)) {
            ++figures.usedFragments;
            figures.usedBytes += sizeOf(f) - kHeaderSize;
        }
    }
    return figures;
}

// The sum is rounded down to whole blocks, not each fragment. With 16-byte blocks, two free
// payloads of 28 bytes give 56 and so 48, although each can hold only one block.
uint32_t MemoryManager::getFreeBytes() const
{
    const uint64_t sum = freeFigures().bytes;
    uint32_t total = sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
    return total / mBlockSize * mBlockSize;
}

// Rounded down to blocks, this is the largest request that an unaligned allocation can still
// satisfy.
uint32_t MemoryManager::getLargestFree() const { return freeFigures().largest / mBlockSize * mBlockSize; }

uint32_t MemoryManager::getFreeFragmentCount() const { return freeFigures().count; }

uint32_t MemoryManager::getUsedBytes() const { return chainFigures().usedBytes; }

uint32_t MemoryManager::getFragmentCount() const { return chainFigures().fragments; }

uint32_t MemoryManager::getUsedFragmentCount() const { return chainFigures().usedFragments; }

uint32_t MemoryManager::getTableSize() const { return getFragmentCount() * kHeaderSize; }

uint32_t MemoryManager::getFreeBlockCount() const { return getFreeBytes() / mBlockSize; }

uint32_t MemoryManager::getUsedBlockCount() const { return getUsedBytes() / mBlockSize; }

// Headers and rounding losses count as consumed, so even a region without allocations is above 0.
double MemoryManager::getConsumedPercent() const
{
    if (mRegionSize == 0)
        return 1.0;
    return (1.0 - static_cast<double>(getFreeBytes()) / mRegionSize) * 100.0;
}

double MemoryManager::getFragmentationPercent() const
{
    // An estimate of how many fragments fit if each holds a single block. One fragment gives 0
    // percent; 11 out of a possible 21 give 10 * 100 / 20 = 50. The test below avoids dividing by
    // zero.
    uint32_t most = mRegionSize / (mBlockSize + kHeaderSize);
    if (most <= 1)
        return 0.0;
    return (static_cast<double>(getFragmentCount()) - 1.0) * 100.0 / (most - 1);
}

uint32_t MemoryManager::getUsedEnd() const
{
    if (!hasRegion())
        return 0;
    uint32_t end = addressOf(mRegionStart);
    for (uint32_t f = mRegionStart; f != 0; f = nextPhysical(f)) {
        if (idOf(f) != kFragmentId) {
            logLineNumber(kInvalidId, __LINE__);
            break;
        }
        if (sizeOf(f) < kHeaderSize)
            break;
        // A used fragment counts in full together with the header behind it, a free one only with
        // its own header. A used fragment at 8 of size 64 and a free one at 72 therefore yield the
        // same end.
        uint32_t candidate = isInUse(f) ? addressOf(f) + sizeOf(f) + kHeaderSize : addressOf(f) + kHeaderSize;
        if (candidate > end)
            end = candidate;
    }
    return end;
}

// Besides the physical chain, the free list must be exactly the free fragments in address
// order: a damaged list could otherwise loop or hand out memory that is in use.
bool MemoryManager::checkIntegrity() const
{
    if (!hasRegion())
        return true;
    bool ok = true;
    uint64_t sum = 0;
    uint32_t previous = 0;
    // The free list is checked during the physical walk: each free fragment met must be the one
    // that the list names next.
    uint32_t expectedFree = mFreeHead;
    uint32_t end = regionEnd();
    uint32_t f = mRegionStart;
    while (f < end) {
        // The room for a header is tested first, so that idOf does not read beyond the region.
        if (end - f < kHeaderSize || idOf(f) != kFragmentId) {
            logLineNumber(kInvalidId, __LINE__);
            ok = false;
            break;
        }
        uint32_t size = sizeOf(f);
        if (size > mRegionSize) {
            logLineNumber(kInvalidId, __LINE__);
            ok = false;
            break;
        }
        if (size < kHeaderSize || size % 4 != 0) {
            logLineNumber(kInvalidId, __LINE__);
            ok = false;
            break;
        }
        sum += size;
        uint32_t expectedPrevious = previous == 0 ? 0 : addressOf(previous);
        if (read32(f + 4) != expectedPrevious) {
            logLineNumber(kInvalidId, __LINE__);
            ok = false;
            break;
        }
        if (!isInUse(f)) {
            if (f != expectedFree) {
                logLineNumber(kNoFreeList, __LINE__);
                ok = false;
                break;
            }
            uint32_t link = read32(f + 8);
            expectedFree = linkToOffset(link);
            // A link that leads outside the region converts to 0, so this test catches it as well
            // as one that does not move forward.
            if (link != 0 && expectedFree <= f) {
                logLineNumber(kNoFreeList, __LINE__);
                ok = false;
                break;
            }
        }
        previous = f;
        f += size;
    }
    // The walk is over but the list still names a fragment, so it contains one that the walk did
    // not meet as free.
    if (ok && expectedFree != 0) {
        logLineNumber(kNoFreeList, __LINE__);
        ok = false;
    }
    // After an early break the sum is short too, so this message can follow a more specific one.
    // It also catches a last fragment that reaches past the end.
    if (sum != mRegionSize) {
        gFoundationLog << "Memory Manager Error: Memory length is " << static_cast<unsigned long>(sum) << ", not "
                       << static_cast<unsigned long>(mRegionSize) << '\n';
        return false;
    }
    return ok;
}

void MemoryManager::dumpTable() const
{
    logLine("---------- Allocation Table Start ----------");
    logLine("ADDRESS \tLENGTH\tPREVIOUS\tFREE");
    if (hasRegion()) {
        for (uint32_t f = mRegionStart; f != 0; f = nextPhysical(f)) {
            if (idOf(f) != kFragmentId) {
                logLineNumber(kInvalidId, __LINE__);
                break;
            }
            if (sizeOf(f) < kHeaderSize)
                break;
            char line[64];
            // The length shown is the payload without its header, and the previous column is the
            // raw stored back link.
            std::snprintf(line, sizeof line, "0x%.8X\t0x%.8X\t0x%.8X%s", addressOf(f), sizeOf(f) - kHeaderSize,
                          read32(f + 4), isInUse(f) ? "" : "\tYes");
            logLine(line);
        }
    }
    logLine("---------- Allocation Table End ------------\n");
    if (mStats.level >= 2)
        logLine(checkIntegrity() ? kIntegrityVerified : kIntegrityFailed);
}

// Above 0, request sizes and low-water marks are recorded; from 2 on, each allocation or release
// also prints the table and runs the integrity check, which walks the whole region.
void MemoryManager::setStatsLevel(int32_t level)
{
    mStats.level = level;
    if (level >= 2) {
        logHex("\nMemory Length = 0x%.8X", mRegionSize);
        logHex("Block Size = 0x%.8X", mBlockSize);
        logHex("Allocation Table Entry Size = 0x%.8X", kHeaderSize);
        dumpTable();
    }
}

void MemoryManager::resetStats() { mStats.reset(mRegionSize >= kHeaderSize ? mRegionSize - kHeaderSize : 0); }

void MemoryManager::Stats::noteRequest(uint32_t size)
{
    ++requestCount;
    requestedBytes += size;
    if (size < smallestRequest)
        smallestRequest = size;
    if (size > largestRequest)
        largestRequest = size;
}

// The marks only ever go down here, so they must start from a high value, which setUpAfresh, adopt
// and reset provide.
void MemoryManager::Stats::noteLowWater(uint32_t freeBytes, uint32_t largestFree)
{
    if (freeBytes < lowestFreeTotal)
        lowestFreeTotal = freeBytes;
    if (largestFree < lowestLargestFree)
        lowestLargestFree = largestFree;
}

// The current level is read into the new object before the assignment, so a reset keeps the chosen
// level while the other figures start again.
void MemoryManager::Stats::reset(uint32_t lowWater)
{
    *this = Stats{level};
    lowestFreeTotal = lowWater;
    lowestLargestFree = lowWater;
}

void MemoryManager::report() const
{
    logLine("\n--- Memory Manager Report Start ---\n");
    // The figures below walk the same links and sizes, so they are printed only if the check has
    // passed.
    if (checkIntegrity()) {
        logLine(kIntegrityVerified);
        logHex("Memory Address = 0x%.8X", hasRegion() ? addressOf(mRegionStart) : 0);
        logHex("Total Memory Length = 0x%.8X", mRegionSize);
        logHex("Block Size = 0x%.8X", mBlockSize);
        logHex("Allocation Table Entry Size = 0x%.8X", kHeaderSize);
        logHex("Allocation Table Size = 0x%.8X", getTableSize());
        logHex("Useable Memory Length = 0x%.8X", mRegionSize - getTableSize());
        logHex("Available Memory = 0x%.8X", getFreeBytes());
        logHex("Largest Free Memory Chunk = 0x%.8X", getLargestFree());
        logHex("Allocated Memory = 0x%.8X", getUsedBytes());
        gFoundationLog << "Consumed Memory Percentage = " << getConsumedPercent() << "\n" << '\n';
        // Requests are counted only at levels above 0. Without any, these figures carry no
        // information, and the average further down would divide by zero.
        if (mStats.requestCount != 0) {
            logHex("Smallest Free Total Size Remaining = 0x%.8X", mStats.lowestFreeTotal);
            logHex("Smallest Free Contiguous Size Remaining = 0x%.8X\n", mStats.lowestLargestFree);
        }
        using UL = unsigned long;
        gFoundationLog << "Free Block Count = " << UL(getFreeBlockCount()) << '\n';
        gFoundationLog << "Used Block Count = " << UL(getUsedBlockCount()) << "\n" << '\n';
        gFoundationLog << "Maximum Memory Fragments = " << UL(mRegionSize / (mBlockSize + kHeaderSize)) << '\n';
        gFoundationLog << "Current Memory Fragments = " << UL(getFragmentCount()) << '\n';
        gFoundationLog << "Free Memory Fragments = " << UL(getFreeFragmentCount()) << '\n';
        gFoundationLog << "Used Memory Fragments = " << UL(getUsedFragmentCount()) << '\n';
        gFoundationLog << "Fragmentation Percentage = " << getFragmentationPercent() << "\n" << '\n';
        gFoundationLog << "Allocation Count = " << UL(mStats.allocationCount) << '\n';
        gFoundationLog << "Freed Count = " << UL(mStats.freeCount) << '\n';
        gFoundationLog << "Outstanding Allocations = " << UL(mStats.allocationCount - mStats.freeCount) << '\n';
        if (mStats.requestCount != 0) {
            gFoundationLog << "Allocated Size = " << mStats.allocatedBytes << '\n';
            gFoundationLog << "Freed Size = " << mStats.freedBytes << '\n';
            gFoundationLog << "Outstanding Allocation Size = " << mStats.allocatedBytes - mStats.freedBytes << '\n';
            gFoundationLog << "\nAllocation Request Count = " << UL(mStats.requestCount) << '\n';
            gFoundationLog << "Largest Allocation Request = " << UL(mStats.largestRequest) << '\n';
            gFoundationLog << "Smallest Allocation Request = " << UL(mStats.smallestRequest) << '\n';
            gFoundationLog << "Average Allocation Request Size = " << mStats.requestedBytes / mStats.requestCount
                           << '\n';
        }
        if (mStats.level >= 2) {
            dumpTable();
            gFoundationLog << "Last Node = " << UL(hasRegion() ? addressOf(regionEnd()) : 0) << '\n';
        }
    } else {
        logLine(kIntegrityFailed);
    }
    logLine("\n--- Memory Manager Report End ---\n");
}
