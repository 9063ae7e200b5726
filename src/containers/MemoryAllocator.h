#pragma once
// The block heap behind every allocation of the program.
//
// The heap manages one fixed area in blocks of 16 bytes. An allocation is a run of whole blocks:
// the run's first block is its header, the caller's memory follows, so every allocation is
// 16-byte aligned. Free runs sit in the size list: one representative per distinct length, in
// ascending order, with the other runs of that length hanging behind it, newest first. A request
// takes the smallest length that fits and gives the rest back as a new free run; free runs are
// never merged. The lengths present are also sorted into bins (one per length below 128, then 64
// per doubling), each knowing its longest representative, so a place in the size list is found
// from the nearest bin below, walking only the shorter lengths of its own bin, never the list
// from its start. Every allocated run is recorded in the address trie, so that a release can tell
// a genuine allocation from any other pointer. Trie nodes are single blocks that are never
// released.
//
// Run headers and trie nodes hold 32-bit byte offsets from the heap's base, not pointers, so the
// layout is the same on every word size. Keep mode mirrors the heap's state in a header at the
// front of the area, so that a later heap over the same, unmoved area can adopt it.
//
// The heap may give the pages of its long free runs back to the system (setPageRelease): free runs
// are never merged, so a freed run serves only requests up to its own length, and a long one that
// waits for such a request would keep its pages resident meanwhile. Once more than a budget of
// blocks lies in long free runs whose pages are resident, the pages inside all of them are given
// back; the runs stay where they are, in the size list, with their headers, and a split of such a
// run leaves its tail given back too. Which run a request takes is the same either way.
//
// Every operation is serialised by the heap's own lock. Nothing is logged while it is held: the
// figures are gathered under the lock and written afterwards, because logging may allocate.

#include <atomic>
#include <cstddef>
#include <cstdint>

class MemoryAllocator {
public:
    static constexpr std::uint32_t kBlockSize = 16;

    MemoryAllocator(void* area, std::uint32_t length, bool keep);
    MemoryAllocator(const MemoryAllocator&) = delete;
    MemoryAllocator& operator=(const MemoryAllocator&) = delete;

    void* allocate(std::size_t size);                   // Null for 0 bytes or when nothing fits.
    bool free(void* address);                           // False, changing nothing, unless a live allocation.
    void* reallocate(void* address, std::size_t size);  // Null leaves the old allocation as it was.
    void report();                                      // The heap's state as log lines.

    // Gives the whole pages inside [start, start + bytes) back to the system; they read as zero
    // when touched again.
    using PageRelease = void (*)(void* start, std::size_t bytes);
    // From now on, once free runs of at least kReleaseMinBytes hold more than the budget of
    // resident bytes, their pages are given back through the function (null: never). Not for a heap
    // in keep mode, whose area outlives the program.
    void setPageRelease(PageRelease release, std::uint32_t residentBudgetBytes);
    static constexpr std::uint32_t kReleaseMinBytes = 64 * 1024;

    std::uint32_t getTotalSize();
    std::uint32_t getFreeSize();
    void getStatistics(std::int32_t& freeRuns, std::int32_t& freeLengths, std::int32_t& allocations,
                       std::int32_t& usedLists);
    static std::uint32_t roundUp(std::uint32_t size) { return (size + kBlockSize - 1) & ~(kBlockSize - 1); }

    // Keep mode: the first allocation ever made in the area, as caller's memory and usable size.
    bool getFirstRun(void*& address, std::uint32_t& size);
    bool isNewMemory() const { return mNewMemory; }

private:
    static constexpr std::uint32_t kNil = 0xFFFFFFFFu;
    static constexpr std::uint32_t kMaxReportedLengths = 100;
    // Bins of free lengths: lengths below 2 x kBinsPerOctave have one each, every later doubling
    // of the length is split into kBinsPerOctave equal bins.
    static constexpr std::uint32_t kOctaveBits = 6;
    static constexpr std::uint32_t kBinsPerOctave = 1u << kOctaveBits;
    static constexpr std::uint32_t kBinCount = kBinsPerOctave + (32 - kOctaveBits) * kBinsPerOctave;
    static constexpr std::uint32_t kBinWords = kBinCount / 64;
    static_assert(kBinCount % 64 == 0 && kBinWords <= 32, "whole mask words, each a bit of the word mask");
    static constexpr std::uint32_t kLeafCacheSize = 1024;

    // Why an allocation failed, so that the caller can log it once the lock is released.
    enum class Failure { None, NoRun, NoTrieNode };

    class Guard;

    std::uint32_t* block(std::uint32_t offset) const { return reinterpret_cast<std::uint32_t*>(mBase + offset); }
    std::uint32_t offsetOf(const void* p) const
    {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) - mBase);
    }

    bool insertFreeRun(std::uint32_t run, std::uint32_t length);
    // The tail a split leaves: given back when the split run was.
    void insertTail(std::uint32_t tail, std::uint32_t length, bool released);
    void trimResidentFree();
    bool recordRun(std::uint32_t run, std::uint32_t length, int& failedLine);
    std::uint32_t newTrieNode();
    bool relocate() { return false; }  // A moved heap is set up afresh, never adopted.

    void unlinkFreeRun(std::uint32_t previous, std::uint32_t run);
    static std::uint32_t binOf(std::uint32_t length);
    std::uint32_t representativeBefore(std::uint32_t bin) const;
    std::uint32_t findLength(std::uint32_t length, std::uint32_t bin, std::uint32_t& previous) const;
    void indexFreeLengths();
    std::uint32_t leafFor(std::uint32_t key, bool create, int& failedLine);
    void* allocateLocked(std::size_t size, int& failedLine);
    bool freeLocked(void* address);
    std::uint32_t findLive(void* address, std::uint32_t** chainLink);
    std::uint32_t countChains(std::uint32_t node, std::uint32_t bit) const;
    std::uint32_t trieDepth() const;
    void writeHeader();
    void setUpFresh(std::uint32_t start, std::uint32_t blocks);

    std::uint32_t mFreeHead = kNil;  // Smallest free length's representative.
    std::uint32_t mTrieRoot = kNil;
    std::uint32_t mFirstRun = kNil;    // Keep mode only.
    std::uint32_t* mHeader = nullptr;  // Keep mode only.
    std::uintptr_t mBase = 0;
    std::uintptr_t mEnd = 0;
    std::uint32_t mBlockSize = kBlockSize;
    std::uint32_t mBlockCount = 0;
    std::uint32_t mFreeBlocks = 0;
    std::uint32_t mAllocationCount = 0;
    std::uint32_t mTopBit = 0x80000000u;
    std::uint32_t mLowBit = 512;
    bool mNewMemory = false;
    std::atomic<bool> mLocked{false};
    PageRelease mPageRelease = nullptr;
    std::uint32_t mResidentBudget = 0;  // blocks
    std::uint32_t mResidentFree = 0;    // blocks in long free runs whose pages are resident

    // Derived from the size list and the trie, never stored in the area: the longest representative
    // of every bin (kNil for an empty one) with a bit per bin that has any and a bit per word of
    // those, and the leaves of recently used 1024-byte windows. They spare the walks along the
    // size list and down the trie without changing either.
    std::uint32_t mBinLast[kBinCount];
    std::uint64_t mBinMask[kBinWords] = {};
    std::uint32_t mBinWordMask = 0;
    std::uint32_t mLeafTag[kLeafCacheSize] = {};  // Window number + 1; 0 for an empty entry.
    std::uint32_t mLeafNode[kLeafCacheSize] = {};
};

// The program's one heap; null until `createHeap`, and always null when the block heap is not
// built in (the allocation operators then use the C library's allocator).
extern MemoryAllocator* gHeap;

// The first call of every program's entry point: the heap takes over the rest of the reserve area.
// A second call does nothing.
void createHeap();
void heapOutOfMemory();  // Logs "Heap out of memory", but never from inside its own report.
void reportHeap();
// Deleting null is logged once a form; this logs "<that line> (N times)" for each form deleted null
// more than once since the last report, then counts afresh (the next one is logged again).
void reportNullDeletes();
