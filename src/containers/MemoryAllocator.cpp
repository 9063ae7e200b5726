/*
 * Carves allocations out of one area by keeping three structures in step: the size list of free
 * runs, the bin index over it and the trie of live runs. An allocation finds a run through the
 * bins, unlinks it, puts the unused tail back and records the run in the trie; a release looks the
 * run up in the trie first and then returns it to the size list. Trie nodes come out of the same
 * size list, so recording a run can change that list and can fail. The private helpers take no
 * lock and rely on their callers for it.
 */
#include "containers/MemoryAllocator.h"

#include "containers/FoundationLog.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <thread>

// Word layout of a block, all 32-bit:
//   run header      0 length in blocks (header included), 1 next run of the same length (free) or
//                   of the same trie chain (allocated), 2 next larger length's representative (free
//                   representatives only; 0 in allocated runs), 3 in a free run 1 when the pages
//                   after its header were given back to the system, else 0
//   trie node       0 the value 1, 1 child or chain head for a clear key bit, 2 for a set key bit
//   keep header     two blocks: 0 low word of the base, 1 block size, 2 block count, 3 free blocks,
//                   4 the value 1, 5 first run, 6 size list head, 7 trie root (offsets, 0 for none)

constinit MemoryAllocator* gHeap = nullptr;

namespace {

// Logging may allocate; an out-of-memory report that runs out of memory must not report again.
constinit thread_local bool tReportingFailure = false;

// A line of 0 means there is nothing to log: a request that merely finds no fitting run returns
// null silently, and only a failure to get a trie node sets the line. Call this after the Guard is
// gone, since the log may allocate from the same heap.
void logAllocationFailure(int failedLine)
{
    if (failedLine == 0 || tReportingFailure)
        return;
    tReportingFailure = true;
    gFoundationLog << "Out of memory on line " << static_cast<long>(failedLine) << '\n';
    tReportingFailure = false;
}

}  // namespace

// Holds the heap's spin lock for a scope. The lock is not recursive: a second Guard on the same
// heap and thread would spin for ever, which is why reallocate uses allocateLocked and freeLocked
// instead of the public pair.
class MemoryAllocator::Guard {
public:
    explicit Guard(MemoryAllocator& heap) : mHeap(heap)
    {
        // The inner loop only reads, so waiting threads do not keep claiming the flag's cache line
        // for writing. The acquire pairs with the release store in the destructor, making the
        // previous holder's changes visible.
        while (mHeap.mLocked.exchange(true, std::memory_order_acquire))
            while (mHeap.mLocked.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    ~Guard() { mHeap.mLocked.store(false, std::memory_order_release); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    MemoryAllocator& mHeap;
};

// With a null or too small area the constructor returns early and mBlockCount stays 0, which makes
// allocateLocked refuse every request.
MemoryAllocator::MemoryAllocator(void* area, std::uint32_t length, bool keep)
{
    std::fill(std::begin(mBinLast), std::end(mBinLast), kNil);
    mBase = mEnd = reinterpret_cast<std::uintptr_t>(area);
    if (mBase == 0) {
        gFoundationLog << "MemoryAllocator: Base address = 0" << '\n';
        return;
    }
    // Bytes skipped to reach a block boundary are taken off the length: a base ending in 8 with
    // 100 bytes leaves 92, which makes 5 blocks and 12 unused bytes.
    while (mBase % kBlockSize != 0 && length != 0) {
        ++mBase;
        --length;
    }
    mEnd = mBase;
    if (length < 4 * kBlockSize) {
        gFoundationLog << "MemoryAllocator: Size too small" << '\n';
        return;
    }
    mBlockCount = length / kBlockSize;
    mEnd = mBase + std::uintptr_t(mBlockCount) * kBlockSize;
    // Trie walks start at the highest power of two not above the base: 0x30000000 gives
    // 0x20000000, while a base of 0x80000000 or more keeps the initial bit.
    while (mTopBit > mBase)
        mTopBit >>= 1;

    if (!keep) {
        // Here offset 0 is a real run, so the lists need kNil rather than 0 as their end mark.
        insertFreeRun(0, mBlockCount);
        return;
    }

    mHeader = block(0);
    mHeader[4] = 1;
    const std::uint32_t bytes = mBlockCount * kBlockSize;
    auto runOffset = [bytes](std::uint32_t offset) {
        return offset == 0 || (offset % kBlockSize == 0 && offset >= 2 * kBlockSize && offset < bytes);
    };
    // The words are checked before any is followed as an offset. Word 5 must be non-zero, so an
    // area in which nothing was ever allocated is set up afresh, and at most mBlockCount - 2
    // blocks can be free because the header itself takes two.
    bool valid = mHeader[1] == kBlockSize && mHeader[2] == mBlockCount && mHeader[3] < mBlockCount - 1 &&
                 mHeader[5] > 0 && mHeader[5] < bytes && runOffset(mHeader[5]) && runOffset(mHeader[6]) &&
                 runOffset(mHeader[7]);
    bool adopted = false;
    if (valid) {
        gFoundationLog << "MemoryAllocator: Previously managed memory found" << '\n';
        if (mHeader[0] == static_cast<std::uint32_t>(mBase) || relocate()) {
            mFirstRun = mHeader[5];
            mFreeHead = mHeader[6] == 0 ? kNil : mHeader[6];
            mTrieRoot = mHeader[7] == 0 ? kNil : mHeader[7];
            mFreeBlocks = mHeader[3];
            // The header keeps no allocation count; the trie knows every live run.
            mAllocationCount = mTrieRoot == kNil ? 0 : countChains(mTrieRoot, mTopBit);
            indexFreeLengths();
            adopted = true;
        }
    }
    if (!adopted) {
        gFoundationLog << "MemoryAllocator: Managing new memory" << '\n';
        mNewMemory = true;
        insertFreeRun(2 * kBlockSize, mBlockCount - 2);
        writeHeader();
    }
    gFoundationLog << "MemoryAllocator: address = " << static_cast<unsigned long>(mBase)
                   << ", length = " << static_cast<unsigned long>(bytes) << '\n';
}

// Needs a non-null mHeader. Storing kNil as 0 is unambiguous because in keep mode offset 0 is the
// header, never a run or node. Word 4 is not rewritten; the constructor sets it.
void MemoryAllocator::writeHeader()
{
    mHeader[0] = static_cast<std::uint32_t>(mBase);
    mHeader[1] = kBlockSize;
    mHeader[2] = mBlockCount;
    mHeader[3] = mFreeBlocks;
    mHeader[5] = mFirstRun == kNil ? 0 : mFirstRun;
    mHeader[6] = mFreeHead == kNil ? 0 : mFreeHead;
    mHeader[7] = mTrieRoot == kNil ? 0 : mTrieRoot;
}

// Above mLowBit a slot leads to a child node; at mLowBit it heads a chain of runs linked through
// word 1. The node passed in must not be kNil.
std::uint32_t MemoryAllocator::countChains(std::uint32_t node, std::uint32_t bit) const
{
    const std::uint32_t* w = block(node);
    std::uint32_t count = 0;
    for (int slot = 1; slot <= 2; ++slot) {
        if (w[slot] == kNil)
            continue;
        if (bit > mLowBit) {
            count += countChains(w[slot], bit >> 1);
            continue;
        }
        // Bounded so that a damaged chain cannot loop for ever.
        for (std::uint32_t run = w[slot]; run != kNil && count < mBlockCount; run = block(run)[1])
            ++count;
    }
    return count;
}

// The three lookups run on every allocation and release: kept inline.
[[gnu::always_inline]] inline std::uint32_t MemoryAllocator::binOf(std::uint32_t length)
{
    if (length < 2 * kBinsPerOctave)
        return length;
    // Length 200 has octave 7 and shift 1, so its bin is 64 + 64 + (100 & 63) = 164, shared with
    // 201. Length 128 gets bin 128, right after 127, so bin order follows length order.
    const std::uint32_t octave = 31 - static_cast<std::uint32_t>(__builtin_clz(length));
    const std::uint32_t shift = octave - kOctaveBits;
    return kBinsPerOctave + shift * kBinsPerOctave + ((length >> shift) & (kBinsPerOctave - 1));
}

// The longest representative of the bins below a length's bin: every representative before that
// length's place in the size list that is not of its bin.
[[gnu::always_inline]] inline std::uint32_t MemoryAllocator::representativeBefore(std::uint32_t bin) const
{
    std::uint32_t word = bin / 64;
    // Keeps the mask bits of the lower bins in the same word: for bin 164 that is word 2, bits 0
    // to 35. If none is set, the word mask names the nearest lower word in use. Both masks are
    // tested for zero first because the clz builtins are undefined for 0.
    std::uint64_t below = mBinMask[word] & ((std::uint64_t(1) << (bin % 64)) - 1);
    if (below == 0) {
        const std::uint32_t words = mBinWordMask & ((std::uint32_t(1) << word) - 1);
        if (words == 0)
            return kNil;
        word = 31 - static_cast<std::uint32_t>(__builtin_clz(words));
        below = mBinMask[word];
    }
    return mBinLast[word * 64 + 63 - static_cast<std::uint32_t>(__builtin_clzll(below))];
}

// The representative of the smallest length not below the given one (kNil when none), and the one
// before it in the size list. Only the shorter lengths of the length's own bin are walked.
[[gnu::always_inline]] inline std::uint32_t MemoryAllocator::findLength(std::uint32_t length, std::uint32_t bin,
                                                                        std::uint32_t& previous) const
{
    // The bin must be binOf(length). On return, previous is the representative whose word 2 leads
    // to the result, or kNil when the result is the list head, so callers can splice without
    // another walk.
    previous = representativeBefore(bin);
    std::uint32_t current = previous == kNil ? mFreeHead : block(previous)[2];
    while (current != kNil && block(current)[0] < length) {
        previous = current;
        current = block(current)[2];
    }
    return current;
}

// Needed after adopting a kept area, where the size list survives but the bins do not. Afterwards
// insertFreeRun and unlinkFreeRun keep the index current.
void MemoryAllocator::indexFreeLengths()
{
    std::fill(std::begin(mBinLast), std::end(mBinLast), kNil);
    std::fill(std::begin(mBinMask), std::end(mBinMask), 0);
    mBinWordMask = 0;
    // Bounded so that a damaged list cannot loop for ever; the list is ascending, so the last
    // representative of a bin met is its longest.
    std::uint32_t seen = 0;
    for (std::uint32_t rep = mFreeHead; rep != kNil && seen < mBlockCount; rep = block(rep)[2], ++seen) {
        const std::uint32_t bin = binOf(block(rep)[0]);
        mBinLast[bin] = rep;
        mBinMask[bin / 64] |= std::uint64_t(1) << (bin % 64);
        mBinWordMask |= std::uint32_t(1) << (bin / 64);
    }
}

namespace {

// 64 KiB in 16-byte blocks is 4096 blocks.
constexpr std::uint32_t kReleaseMinBlocks = MemoryAllocator::kReleaseMinBytes / MemoryAllocator::kBlockSize;

}  // namespace

// Overwrites all four header words, so anything still needed from the old header must be read
// first. The run must not be in the size list or a trie chain at this point.
bool MemoryAllocator::insertFreeRun(std::uint32_t run, std::uint32_t length)
{
    if (run == kNil || length == 0)
        return false;
    std::uint32_t* r = block(run);
    r[0] = length;
    r[1] = kNil;
    r[2] = kNil;
    r[3] = 0;
    // A run is entered as resident; insertTail corrects this when the pages were already given
    // back.
    if (length >= kReleaseMinBlocks)
        mResidentFree += length;
    const std::uint32_t bin = binOf(length);
    std::uint32_t previous;
    std::uint32_t current = findLength(length, bin, previous);
    if (current != kNil && block(current)[0] == length) {
        // The newest run of a length is its representative; the older ones follow it.
        r[2] = block(current)[2];
        r[1] = current;
        // The index names only a bin's longest length, so a new representative of a shorter one
        // leaves it alone.
        if (mBinLast[bin] == current)
            mBinLast[bin] = run;
    } else {
        r[2] = current;
        // A new length is its bin's longest unless a longer one of the bin follows it.
        if (current == kNil || binOf(block(current)[0]) != bin) {
            mBinLast[bin] = run;
            mBinMask[bin / 64] |= std::uint64_t(1) << (bin % 64);
            mBinWordMask |= std::uint32_t(1) << (bin / 64);
        }
    }
    if (previous == kNil)
        mFreeHead = run;
    else
        block(previous)[2] = run;
    mFreeBlocks += length;
    return true;
}

// The run must be a representative, and previous the representative before it, or kNil for the
// list head. The run's own header is only read, never changed.
void MemoryAllocator::unlinkFreeRun(std::uint32_t previous, std::uint32_t run)
{
    std::uint32_t* r = block(run);
    // The next older run of the same length takes over the place and inherits the link to the next
    // length; without one, the next length moves up.
    std::uint32_t replacement = r[2];
    if (r[1] != kNil) {
        replacement = r[1];
        block(replacement)[2] = r[2];
    }
    if (previous == kNil)
        mFreeHead = replacement;
    else
        block(previous)[2] = replacement;
    const std::uint32_t bin = binOf(r[0]);
    // If this was the bin's longest, the entry passes to a run of the same length, else to the
    // next shorter length if that is in the same bin. Otherwise the bin is empty, and its bits
    // must go or representativeBefore would return kNil for a bin that looks occupied.
    if (mBinLast[bin] == run) {
        if (r[1] != kNil) {
            mBinLast[bin] = r[1];
        } else if (previous != kNil && binOf(block(previous)[0]) == bin) {
            mBinLast[bin] = previous;
        } else {
            mBinLast[bin] = kNil;
            mBinMask[bin / 64] &= ~(std::uint64_t(1) << (bin % 64));
            if (mBinMask[bin / 64] == 0)
                mBinWordMask &= ~(std::uint32_t(1) << (bin / 64));
        }
    }
    mFreeBlocks -= r[0];
    if (r[3] == 0 && r[0] >= kReleaseMinBlocks)
        mResidentFree -= r[0];
}

// insertFreeRun has just counted the tail as resident, so a long given-back tail is marked and
// taken off again. Splitting 1000 blocks from a given-back run of 10000 leaves 9000 marked; a tail
// under 4096 blocks is not in the count and needs no mark.
void MemoryAllocator::insertTail(std::uint32_t tail, std::uint32_t length, bool released)
{
    insertFreeRun(tail, length);
    std::uint32_t* r = block(tail);
    if (released && length >= kReleaseMinBlocks) {
        r[3] = 1;
        mResidentFree -= length;
    }
}

// Has no effect in keep mode. The budget is rounded down to whole blocks and applied at once to
// the runs already free.
void MemoryAllocator::setPageRelease(PageRelease release, std::uint32_t residentBudgetBytes)
{
    Guard guard(*this);
    if (mHeader != nullptr)
        return;
    mPageRelease = release;
    mResidentBudget = residentBudgetBytes / kBlockSize;
    trimResidentFree();
}

// Going over the budget gives back all long resident runs, not just the excess, so the next
// release does not trigger the same work again. The callback runs with the lock held and must not
// call into this heap.
void MemoryAllocator::trimResidentFree()
{
    if (mPageRelease == nullptr || mResidentFree <= mResidentBudget)
        return;
    // From the shortest long length on; bounded so that a damaged list cannot loop for ever.
    std::uint32_t previous;
    std::uint32_t seen = 0;
    for (std::uint32_t rep = findLength(kReleaseMinBlocks, binOf(kReleaseMinBlocks), previous);
         rep != kNil && seen < mBlockCount; rep = block(rep)[2]) {
        // Runs of one length can differ in word 3, so the whole chain is checked, not just its
        // representative.
        for (std::uint32_t run = rep; run != kNil && seen < mBlockCount; run = block(run)[1], ++seen) {
            std::uint32_t* r = block(run);
            if (r[3] != 0 || r[0] < kReleaseMinBlocks)
                continue;
            // The header block stays: it holds the run's place in the size list.
            mPageRelease(reinterpret_cast<void*>(mBase + run + kBlockSize), std::size_t(r[0] - 1) * kBlockSize);
            r[3] = 1;
            mResidentFree -= r[0];
        }
    }
}

// Takes the first block of the shortest free run, which spares the longer runs. The head has no
// predecessor, hence the kNil passed to unlinkFreeRun.
std::uint32_t MemoryAllocator::newTrieNode()
{
    if (mFreeHead == kNil)
        return kNil;
    std::uint32_t node = mFreeHead;
    std::uint32_t length = block(node)[0];
    const bool released = block(node)[3] != 0;
    unlinkFreeRun(kNil, node);
    if (length > 1)
        insertTail(node + kBlockSize, length - 1, released);
    std::uint32_t* w = block(node);
    w[0] = 1;
    w[1] = kNil;
    w[2] = kNil;
    return node;
}

// Finds the trie node for the key's 1024-byte window; bit 512 of the key then picks one of its two
// chains. With create false, a missing node gives kNil and nothing is built or logged.
std::uint32_t MemoryAllocator::leafFor(std::uint32_t key, bool create, int& failedLine)
{
    const std::uint32_t window = key >> 10;
    // Key 6720 lies in window 6, so it uses entry 6 with tag 7. Window 1030 shares that entry and
    // simply replaces it; the tag comparison tells the two apart.
    const std::uint32_t entry = window % kLeafCacheSize;
    if (mLeafTag[entry] == window + 1)
        return mLeafNode[entry];
    if (mTrieRoot == kNil) {
        if (!create)
            return kNil;
        mTrieRoot = newTrieNode();
        if (mTrieRoot == kNil) {
            failedLine = __LINE__;
            return kNil;
        }
    }
    std::uint32_t node = mTrieRoot;
    for (std::uint32_t bit = mTopBit; bit > mLowBit; bit >>= 1) {
        int slot = (key & bit) ? 2 : 1;
        if (block(node)[slot] == kNil) {
            if (!create)
                return kNil;
            // Nodes made before a failure stay linked, so a later call for the same key continues
            // from them.
            std::uint32_t child = newTrieNode();
            if (child == kNil) {
                failedLine = __LINE__;
                return kNil;
            }
            block(node)[slot] = child;
        }
        node = block(node)[slot];
    }
    // Leaves are never released, so an entry stays right for the life of the heap.
    mLeafTag[entry] = window + 1;
    mLeafNode[entry] = node;
    return node;
}

// The run must already be out of the size list, because leafFor may take blocks from that list for
// new nodes.
bool MemoryAllocator::recordRun(std::uint32_t run, std::uint32_t length, int& failedLine)
{
    if (run == kNil || length <= 1)
        return false;
    const std::uint32_t key = run;
    std::uint32_t node = leafFor(key, true, failedLine);
    if (node == kNil)
        return false;
    std::uint32_t* leaf = block(node);
    int slot = (key & mLowBit) ? 2 : 1;
    std::uint32_t* r = block(run);
    // After a split the header still holds the old, longer length, so it is set here.
    r[0] = length;
    r[2] = 0;
    r[1] = leaf[slot];
    leaf[slot] = run;
    return true;
}

// Returns null with failedLine still 0 for a zero size or when nothing fits; the line is set only
// when the trie could not grow.
void* MemoryAllocator::allocateLocked(std::size_t size, int& failedLine)
{
    if (size == 0 || mBlockCount == 0)
        return nullptr;
    // Rounds up without adding to size, which could overflow, and adds one block for the header:
    // 40 bytes need 2 + 1 + 1 = 4 blocks. The comparison with mBlockCount must come before the
    // narrowing to 32 bits.
    std::size_t need = size / kBlockSize + (size % kBlockSize != 0) + 1;
    if (need > mBlockCount)
        return nullptr;
    const std::uint32_t blocks = static_cast<std::uint32_t>(need);
    std::uint32_t previous;
    std::uint32_t run = findLength(blocks, binOf(blocks), previous);
    if (run == kNil)
        return nullptr;
    std::uint32_t length = block(run)[0];
    const bool released = block(run)[3] != 0;
    unlinkFreeRun(previous, run);
    if (length > blocks)
        insertTail(run + blocks * kBlockSize, length - blocks, released);
    if (!recordRun(run, blocks, failedLine)) {
        // The trie nodes made on the way stay; the run itself is free again.
        insertFreeRun(run, blocks);
        return nullptr;
    }
    ++mAllocationCount;
    // Set once, by the first successful allocation; later ones leave it as it is.
    if (mHeader != nullptr && mFirstRun == kNil)
        mFirstRun = run;
    return reinterpret_cast<void*>(mBase + run + kBlockSize);
}

// Never reads through the address itself, only through the chains of recorded runs, so foreign,
// interior and already released pointers simply give kNil. On success chainLink receives the word
// that holds the run's offset, ready for unlinking.
std::uint32_t MemoryAllocator::findLive(void* address, std::uint32_t** chainLink)
{
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(address);
    if (a < mBase + kBlockSize || a - kBlockSize >= mEnd || mTrieRoot == kNil)
        return kNil;
    const std::uint32_t key = static_cast<std::uint32_t>(a - kBlockSize - mBase);
    int unused = 0;
    std::uint32_t node = leafFor(key, false, unused);
    if (node == kNil)
        return kNil;
    std::uint32_t* link = &block(node)[(key & mLowBit) ? 2 : 1];
    while (*link != kNil) {
        if (*link == key) {
            *chainLink = link;
            return key;
        }
        link = &block(*link)[1];
    }
    return kNil;
}

bool MemoryAllocator::freeLocked(void* address)
{
    std::uint32_t* link = nullptr;
    std::uint32_t run = findLive(address, &link);
    if (run == kNil)
        return false;
    // The run must leave its chain before insertFreeRun, which overwrites the chain link in word
    // 1.
    std::uint32_t* r = block(run);
    *link = r[1];
    insertFreeRun(run, r[0]);
    --mAllocationCount;
    trimResidentFree();
    return true;
}

void* MemoryAllocator::allocate(std::size_t size)
{
    int failedLine = 0;
    void* result;
    {
        Guard guard(*this);
        result = allocateLocked(size, failedLine);
        // Written even when the allocation failed, because trie nodes may have been made on the
        // way.
        if (mHeader != nullptr)
            writeHeader();
    }
    logAllocationFailure(failedLine);
    return result;
}

bool MemoryAllocator::free(void* address)
{
    Guard guard(*this);
    bool released = freeLocked(address);
    if (released && mHeader != nullptr)
        writeHeader();
    return released;
}

// A null address acts as a plain allocation; a non-null one that is not live returns null and
// allocates nothing. Old and new runs exist side by side for a moment, so the heap must have room
// for both.
void* MemoryAllocator::reallocate(void* address, std::size_t size)
{
    int failedLine = 0;
    void* result = nullptr;
    {
        Guard guard(*this);
        std::uint32_t* link = nullptr;
        std::uint32_t old = kNil;
        // Only a live allocation is copied from; any other pointer would be read blindly.
        if (address != nullptr)
            old = findLive(address, &link);
        if (address == nullptr || old != kNil) {
            result = allocateLocked(size, failedLine);
            if (result != nullptr && old != kNil) {
                // A run of 4 blocks has 48 usable bytes: growing to 100 copies 48, shrinking to 20
                // copies 20.
                std::size_t usable = std::size_t(block(old)[0] - 1) * kBlockSize;
                std::memcpy(result, address, size < usable ? size : usable);
                // Looks the run up again instead of using link: the new run may have been pushed
                // onto the same chain, and link could now lead to it rather than to the old one.
                freeLocked(address);
            }
            if (mHeader != nullptr)
                writeHeader();
        }
    }
    logAllocationFailure(failedLine);
    return result;
}

// Depends only on mTopBit, not on what is allocated: from 0x80000000 down to 512 makes 23 levels.
std::uint32_t MemoryAllocator::trieDepth() const
{
    std::uint32_t depth = 0;
    for (std::uint32_t bit = mTopBit; bit >= mLowBit; bit >>= 1)
        ++depth;
    return depth;
}

std::uint32_t MemoryAllocator::getTotalSize()
{
    Guard guard(*this);
    return mBlockCount * kBlockSize;
}

// Counts whole blocks, including the one each free run would need as its header, so not all of it
// can be handed out.
std::uint32_t MemoryAllocator::getFreeSize()
{
    Guard guard(*this);
    return mFreeBlocks * kBlockSize;
}

// usedLists is the depth of the trie, not a number of chains.
void MemoryAllocator::getStatistics(std::int32_t& freeRuns, std::int32_t& freeLengths, std::int32_t& allocations,
                                    std::int32_t& usedLists)
{
    Guard guard(*this);
    freeRuns = 0;
    freeLengths = 0;
    for (std::uint32_t rep = mFreeHead; rep != kNil; rep = block(rep)[2]) {
        ++freeLengths;
        for (std::uint32_t run = rep; run != kNil; run = block(run)[1])
            ++freeRuns;
    }
    allocations = static_cast<std::int32_t>(mAllocationCount);
    usedLists = static_cast<std::int32_t>(trieDepth());
}

// False until a keep-mode heap has made or adopted an allocation. The size leaves out the header
// block, so a 4-block run gives 48.
bool MemoryAllocator::getFirstRun(void*& address, std::uint32_t& size)
{
    Guard guard(*this);
    if (mFirstRun == kNil)
        return false;
    address = reinterpret_cast<void*>(mBase + mFirstRun + kBlockSize);
    size = (block(mFirstRun)[0] - 1) * kBlockSize;
    return true;
}

void MemoryAllocator::report()
{
    // Gathered in a fixed-size local struct, so that collecting the figures under the lock needs
    // no allocation.
    struct Figures {
        std::uint32_t total, free, allocations, depth;
        std::int32_t runs, lengths;
        std::uint32_t reported;
        std::uint32_t length[kMaxReportedLengths];
        std::uint32_t count[kMaxReportedLengths];
    } f{};
    {
        Guard guard(*this);
        f.total = mBlockCount * kBlockSize;
        f.free = mFreeBlocks * kBlockSize;
        f.allocations = mAllocationCount;
        f.depth = trieDepth();
        for (std::uint32_t rep = mFreeHead; rep != kNil; rep = block(rep)[2]) {
            std::uint32_t n = 0;
            for (std::uint32_t run = rep; run != kNil; run = block(run)[1])
                ++n;
            // Only the first 100 lengths, the shortest ones, get a log line each; the totals below
            // still cover all of them.
            if (f.reported < kMaxReportedLengths) {
                f.length[f.reported] = block(rep)[0];
                f.count[f.reported] = n;
                ++f.reported;
            }
            f.runs += static_cast<std::int32_t>(n);
            ++f.lengths;
        }
    }
    gFoundationLog << "*** MemoryAllocator Report Start ***" << '\n';
    gFoundationLog << "Memory Size = " << static_cast<unsigned long>(f.total)
                   << ", Free Size = " << static_cast<unsigned long>(f.free) << '\n';
    // A heap whose setup was refused has a total of 0 and would divide by it.
    if (f.total != 0)
        gFoundationLog << "Percent Free = " << double(f.free) * 100.0 / double(f.total) << '\n';
    gFoundationLog << "\\\\\\ Free List Start \\\\\\" << '\n';
    for (std::uint32_t i = 0; i < f.reported; ++i)
        gFoundationLog << "Node Size = " << static_cast<unsigned long>(f.length[i]) * kBlockSize
                       << ", count = " << static_cast<unsigned long>(f.count[i]) << '\n';
    gFoundationLog << "Total Nodes = " << f.runs << ", Number of Lists = " << f.lengths << '\n';
    gFoundationLog << "\\\\\\ Free List End \\\\\\" << '\n';
    gFoundationLog << "/// Used List Start ///" << '\n';
    gFoundationLog << "Total Nodes = " << static_cast<unsigned long>(f.allocations)
                   << ", Number of Lists = " << static_cast<int>(f.depth) << '\n';
    gFoundationLog << "/// Used List End ///" << '\n';
    gFoundationLog << "*** MemoryAllocator Report End ***" << '\n';
}

// Shares its flag with logAllocationFailure, so on one thread neither report can start inside the
// other.
void heapOutOfMemory()
{
    if (tReportingFailure)
        return;
    tReportingFailure = true;
    gFoundationLog << "Heap out of memory" << '\n';
    tReportingFailure = false;
}

void reportHeap()
{
    if (gHeap != nullptr)
        gHeap->report();
}
