/*
 * Checks a block heap that hands out 16-byte-aligned memory from one caller-supplied area, and the
 * global new and delete operators that can run on top of it. A heap is built on a buffer, driven
 * through allocate, free and reallocate, and read back through statsOf and reportOf, whose
 * snapshots show whether a call changed anything. HeapModel repeats the heap's rules with standard
 * containers, so that random workloads can be compared address by address. The operator tests
 * share the program's own heap and so measure against a baseline instead of expecting fixed
 * counts.
 */
#include "containers/MemoryAllocator.h"

#include "platform/memory/ReserveArea.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The heap's unit in bytes. A run has one block for its header and then the caller's bytes rounded
// up, so 17 bytes take three blocks, or 48 bytes.
constexpr std::uint32_t kBlock = 16;

// Taken during static initialisation, so under the block heap they come from the reserve area.
void* gEarlyFirst = ::operator new(24);
// Objects in one source file are initialised in order of declaration, so this request follows the
// first. The first one's 24 bytes round up to 32, the distance a later test expects between the
// two pointers.
void* gEarlySecond = ::operator new(8);

// A 16-byte aligned buffer for a heap of its own; the start is kept so a test can offset it.
struct Area {
    // The 64 spare bytes cover the at most 15 that start() skips. The buffer is zero-filled, so a
    // heap with keep on finds no earlier header in a new Area.
    explicit Area(std::size_t bytes) : storage(bytes + 64, 0) {}
    unsigned char* start()
    {
        auto p = reinterpret_cast<std::uintptr_t>(storage.data());
        // The outer remainder handles a start that is aligned already: (16 - 0) % 16 skips nothing
        // instead of a whole block. With p % 16 == 5 it skips 11 bytes.
        return storage.data() + ((kBlock - p % kBlock) % kBlock);
    }
    std::vector<unsigned char> storage;
};

// The trie's depth for a heap based at this address: the tested bits from the top bit down to 512.
std::int32_t expectedDepth(const void* base)
{
    // Bit 31 is the highest bit tested, however high the base lies. A lower base brings it down to
    // the base's own highest set bit: 0x00500000 gives 0x00400000.
    std::uint64_t top = 0x80000000u;
    while (top > reinterpret_cast<std::uintptr_t>(base))
        top >>= 1;
    std::int32_t depth = 0;
    // Counts the bits from top down to bit 9, both included: 23 levels when top is bit 31, 14 when
    // it is bit 22.
    for (; top >= 512; top >>= 1)
        ++depth;
    return depth;
}

// A snapshot of the heap's counters. The defaulted comparison covers all five fields, so two equal
// snapshots show that a refused call left these figures alone.
struct Stats {
    std::int32_t freeRuns = 0, freeLengths = 0, allocations = 0, usedLists = 0;
    std::uint32_t freeSize = 0;
    bool operator==(const Stats&) const = default;
};

Stats statsOf(MemoryAllocator& heap)
{
    Stats s;
    // The results come back through four reference parameters of the same type, so a swapped pair
    // would still compile and mix up the counts.
    heap.getStatistics(s.freeRuns, s.freeLengths, s.allocations, s.usedLists);
    s.freeSize = heap.getFreeSize();
    return s;
}

std::vector<std::string> reportOf(MemoryAllocator& heap)
{
    LogCapture log;
    heap.report();
    return log.lines();
}

// Sum of the free runs the report lists (all lengths, as long as there are at most 100).
std::uint64_t reportedFreeBytes(const std::vector<std::string>& lines)
{
    std::uint64_t total = 0;
    for (const std::string& l : lines) {
        unsigned long size = 0, count = 0;
        // Both numbers must be read for a line to count, so headings and the Total Nodes lines add
        // nothing. Size 32 with count 2 adds 64.
        if (std::sscanf(l.c_str(), "Node Size = %lu, count = %lu", &size, &count) == 2)
            total += std::uint64_t(size) * count;
    }
    return total;
}

class MemoryAllocatorTest : public testing::Test {
protected:
    // The area is declared before the heap, so it is built first and destroyed last, and the heap
    // has its memory for its whole life.
    MemoryAllocatorTest() : mArea(1 << 20), mHeap(mArea.start(), 1 << 20, false) {}

    Area mArea;
    MemoryAllocator mHeap;
};

}  // namespace

TEST(MemoryAllocatorSetUp, AreaIsAlignedAndMeasuredInWholeBlocks)
{
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t length;
        bool nullArea;
        std::uint32_t total;
        const char* logged;
    };
    // The unaligned rows trace as follows. Offset 3 loses 13 bytes: 100 - 13 = 87, cut down to
    // five blocks, or 80. Offset 5 loses 11: 74 - 11 = 63, one byte under the four blocks the
    // smallest heap needs.
    const Case cases[] = {
        {"four blocks exactly", 0, 64, false, 64, nullptr},
        {"rest of a block is dropped", 0, 100, false, 96, nullptr},
        {"unaligned start loses bytes up to the boundary", 3, 100, false, 80, nullptr},
        {"63 usable bytes", 0, 63, false, 0, "MemoryAllocator: Size too small"},
        {"63 usable bytes after alignment", 5, 74, false, 0, "MemoryAllocator: Size too small"},
        {"no area", 0, 4096, true, 0, "MemoryAllocator: Base address = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Area area(256);
        LogCapture log;
        // The capture is already open because the complaint about a bad area comes from the
        // constructor.
        MemoryAllocator heap(c.nullArea ? nullptr : area.start() + c.offset, c.length, false);
        EXPECT_EQ(heap.getTotalSize(), c.total);
        EXPECT_EQ(heap.getFreeSize(), c.total);
        if (c.logged != nullptr)
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged});
        else
            EXPECT_TRUE(log.lines().empty());
        if (c.total == 0) {
            EXPECT_EQ(heap.allocate(1), nullptr);
        }
        EXPECT_EQ(heap.isNewMemory(), false);
    }
}

TEST_F(MemoryAllocatorTest, FirstAllocationBuildsTheWholeTriePath)
{
    std::uint32_t before = mHeap.getFreeSize();
    void* p = mHeap.allocate(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kBlock, 0u);
    EXPECT_EQ(p, mArea.start() + kBlock);  // The first run is at the base; its header comes first.
    Stats s = statsOf(mHeap);
    EXPECT_EQ(s.usedLists, expectedDepth(mArea.start()));
    // Two blocks are the run's header and its one data block; the rest is one block per trie
    // level, as no node existed before. With 23 levels the drop is 32 + 23 * 16 = 400 bytes.
    EXPECT_EQ(before - s.freeSize, 2 * kBlock + std::uint32_t(s.usedLists) * kBlock);
    EXPECT_EQ(s.allocations, 1);
}

TEST_F(MemoryAllocatorTest, RequestTakesItsBytesRoundedUpPlusAHeaderBlock)
{
    struct Case {
        // The size divided by 16, rounded up, plus one: 16 gives 1 + 1 = 2, 17 gives 2 + 1 = 3,
        // and 1000 gives 63 + 1 = 64.
        std::size_t size;
        std::uint32_t blocks;
    } const cases[] = {{1, 2}, {15, 2}, {16, 2}, {17, 3}, {32, 3}, {33, 4}, {512, 33}, {1000, 64}};
    // Runs that fall in the same 1024-byte window as the first one need no new trie node.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // A new heap for each case, so that one case's freed runs cannot serve the next. It writes
        // into the memory mHeap manages, so mHeap must not be used in this test.
        MemoryAllocator heap(mArea.start(), 1 << 20, false);
        // Builds the trie path first, to keep its nodes out of the measured difference. Run and
        // nodes end at most 400 bytes into the heap, so the next run starts inside the first
        // window.
        ASSERT_NE(heap.allocate(16), nullptr);
        std::uint32_t before = heap.getFreeSize();
        void* p = heap.allocate(c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(before - heap.getFreeSize(), c.blocks * kBlock);
        EXPECT_TRUE(heap.free(p));
        EXPECT_EQ(heap.getFreeSize(), before);
    }
    EXPECT_EQ(MemoryAllocator::roundUp(1), 16u);
    EXPECT_EQ(MemoryAllocator::roundUp(16), 16u);
    EXPECT_EQ(MemoryAllocator::roundUp(17), 32u);
}

TEST_F(MemoryAllocatorTest, ZeroAndImpossibleRequestsGiveNull)
{
    Stats before = statsOf(mHeap);
    LogCapture log;
    EXPECT_EQ(mHeap.allocate(0), nullptr);
    // Rounding this up by adding 15 would wrap round to a tiny size, and 2^40 would become 0 if
    // cut to 32 bits. Both must be refused, not served as small requests.
    EXPECT_EQ(mHeap.allocate(SIZE_MAX), nullptr);
    EXPECT_EQ(mHeap.allocate(std::size_t(1) << 40), nullptr);
    // As many bytes as the heap holds still cannot fit, since the header needs one block more.
    EXPECT_EQ(mHeap.allocate(mHeap.getTotalSize()), nullptr);
    EXPECT_EQ(statsOf(mHeap), before);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MemoryAllocatorTest, SmallestFittingLengthAndNewestRunOfItGoFirst)
{
    void* a = mHeap.allocate(16);    // 2 blocks
    void* big = mHeap.allocate(64);  // 5 blocks
    void* b = mHeap.allocate(16);
    void* c = mHeap.allocate(16);
    ASSERT_TRUE(a && big && b && c);
    // The order of these calls sets the order of reuse. The two-block runs are freed as a, c, b,
    // so b is the newest and comes back first, then c, then a. The five-block run is left alone
    // while a shorter one fits.
    ASSERT_TRUE(mHeap.free(a));
    ASSERT_TRUE(mHeap.free(big));
    ASSERT_TRUE(mHeap.free(c));
    ASSERT_TRUE(mHeap.free(b));
    EXPECT_EQ(mHeap.allocate(10), b);
    EXPECT_EQ(mHeap.allocate(10), c);
    EXPECT_EQ(mHeap.allocate(10), a);
    EXPECT_EQ(mHeap.allocate(33), big);  // 4 blocks from the 5-block run; its last block stays free.
    Stats s = statsOf(mHeap);
    EXPECT_EQ(s.allocations, 4);
}

TEST_F(MemoryAllocatorTest, InvalidReleasesChangeNothing)
{
    void* p = mHeap.allocate(100);
    void* gone = mHeap.allocate(40);
    ASSERT_TRUE(p && gone);
    ASSERT_TRUE(mHeap.free(gone));
    int local = 0;
    auto* bytes = static_cast<unsigned char*>(p);
    // A valid address lies one block past the start of a live run. For the heap's first byte that
    // start would lie before the base, and for the address just past the heap it would be exactly
    // the end.
    struct Case {
        const char* name;
        void* address;
    } const cases[] = {
        {"null", nullptr},
        {"16 bytes into an allocation", bytes + 16},
        {"one byte into an allocation", bytes + 1},
        {"released already", gone},
        {"stack memory", &local},
        {"the heap's first byte", mArea.start()},
        {"just past the heap", mArea.start() + (1 << 20) + kBlock},
        {"before the heap", mArea.start() - kBlock},
    };
    Stats before = statsOf(mHeap);
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(mHeap.free(c.address));
        EXPECT_EQ(statsOf(mHeap), before);
    }
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(mHeap.free(p));
    EXPECT_FALSE(mHeap.free(p));
}

TEST(MemoryAllocatorExhaustion, NeighbouringFreeRunsAreNotMerged)
{
    Area area(4096);
    const std::int32_t depth = expectedDepth(area.start());
    // Room for the trie path and two runs of two blocks, nothing more.
    MemoryAllocator heap(area.start(), std::uint32_t(depth + 4) * kBlock, false);
    // Building the path here uses depth + 2 blocks and leaves exactly two for b, which starts at
    // most 400 bytes into the heap and so needs no node of its own.
    void* a = heap.allocate(16);
    void* b = heap.allocate(16);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(heap.getFreeSize(), 0u);
    EXPECT_EQ(heap.allocate(1), nullptr);
    ASSERT_TRUE(heap.free(a));
    ASSERT_TRUE(heap.free(b));
    EXPECT_EQ(heap.getFreeSize(), 4 * kBlock);
    EXPECT_EQ(heap.allocate(48), nullptr);  // Needs 4 blocks; two runs of 2 do not add up.
    // The failed request must not have disturbed the lists: the newest freed run still comes
    // first.
    EXPECT_EQ(heap.allocate(16), b);
    EXPECT_EQ(heap.allocate(16), a);
}

TEST(MemoryAllocatorExhaustion, MissingTrieNodeFailsTheRequestAndReturnsTheRun)
{
    Area area(256);
    // The run takes two of the four blocks and the first two trie levels take the others, so a
    // path deeper than two levels cannot be finished.
    MemoryAllocator heap(area.start(), 4 * kBlock, false);
    ASSERT_GT(expectedDepth(area.start()), 2);
    LogCapture log;
    EXPECT_EQ(heap.allocate(16), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("Out of memory on line ", 0), 0u);
    // The prefix is 22 characters long, so this reads the number after it. It is checked for being
    // positive and no more, since it changes with the allocator's source.
    EXPECT_GT(std::atol(log.lines()[0].c_str() + 22), 0);
    // Two blocks became trie nodes before the free list ran dry; the run itself is free again.
    Stats s = statsOf(heap);
    EXPECT_EQ(s.allocations, 0);
    EXPECT_EQ(s.freeSize, 2 * kBlock);
    EXPECT_EQ(s.freeRuns, 1);
}

TEST_F(MemoryAllocatorTest, FillingTheHeapEndsInNullAndEverythingComesBack)
{
    // Takes as many long runs as fit, uses up the rest with two-block runs, and returns how many
    // long ones it got.
    auto fill = [this](std::vector<void*>& taken) {
        std::size_t large = 0;
        while (void* p = mHeap.allocate(4000)) {
            taken.push_back(p);
            ++large;
        }
        while (void* p = mHeap.allocate(1))
            taken.push_back(p);
        return large;
    };
    std::vector<void*> taken;
    std::size_t large = fill(taken);
    // A request of 4000 bytes takes 250 + 1 blocks, or 4016 bytes, so 1 MiB holds at most 261 of
    // them. The margin leaves room for trie nodes.
    EXPECT_GT(large, 200u);
    EXPECT_LT(mHeap.getFreeSize(), 2 * kBlock);
    for (void* p : taken)
        ASSERT_TRUE(mHeap.free(p));
    EXPECT_EQ(statsOf(mHeap).allocations, 0);
    // Every run came back whole: the same requests are served again.
    std::vector<void*> again;
    // Freed runs keep their lengths and the trie nodes are still there, so the 251-block runs meet
    // the long requests again and the two-block runs the short ones. A run lost or split in the
    // first round would change the counts.
    EXPECT_EQ(fill(again), large);
    EXPECT_EQ(again.size(), taken.size());
}

TEST_F(MemoryAllocatorTest, ReallocateCopiesTheSmallerOfNewSizeAndOldUsableSize)
{
    // Shrinking: the new run is a freed one whose bytes are known, so overcopying shows.
    void* p = mHeap.allocate(100);
    // Two blocks, the exact length the shrunk request needs. Once freed, it is the smallest run
    // that fits, so reallocate has to choose it.
    void* spare = mHeap.allocate(16);
    ASSERT_TRUE(p && spare);
    std::memset(p, 'A', 100);
    std::memset(spare, 0xEE, 16);
    ASSERT_TRUE(mHeap.free(spare));
    auto* small = static_cast<unsigned char*>(mHeap.reallocate(p, 5));
    ASSERT_EQ(small, spare);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 5), "AAAAA");
    // Copying by the block would bring an A here. The pattern also has to outlast the release and
    // the new allocation, which must leave the data block alone.
    for (int i = 5; i < 16; ++i)
        EXPECT_EQ(small[i], 0xEE) << i;
    EXPECT_FALSE(mHeap.free(p));  // The old run went back.

    // Growing: the whole old usable size (32 bytes for a 20-byte request) travels.
    void* q = mHeap.allocate(20);
    ASSERT_NE(q, nullptr);
    // 20 bytes occupy two data blocks, so writing 32 stays inside the run. The move below must
    // bring the 12 bytes past the request too.
    std::memset(q, 'B', 32);
    auto* large = static_cast<char*>(mHeap.reallocate(q, 300));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(std::string(large, 32), std::string(32, 'B'));
    EXPECT_EQ(statsOf(mHeap).allocations, 2);

    // Failing: the old block stays allocated and unchanged.
    Stats before = statsOf(mHeap);
    // 1 GiB cannot come from a 1 MiB heap. The old block must not be released until a new run has
    // been found, or the caller would lose its data here.
    EXPECT_EQ(mHeap.reallocate(large, std::size_t(1) << 30), nullptr);
    EXPECT_EQ(statsOf(mHeap), before);
    EXPECT_EQ(std::string(large, 32), std::string(32, 'B'));

    // Null is a plain allocation; a pointer that is not a live allocation is refused.
    void* fresh = mHeap.reallocate(nullptr, 10);
    EXPECT_NE(fresh, nullptr);
    void* gone = mHeap.allocate(2000);
    ASSERT_TRUE(mHeap.free(gone));
    // Taken again, because the requests since the last snapshot changed the counters.
    before = statsOf(mHeap);
    EXPECT_EQ(mHeap.reallocate(large + 16, 10), nullptr);
    EXPECT_EQ(mHeap.reallocate(gone, 10), nullptr);
    EXPECT_EQ(statsOf(mHeap), before);
}

TEST_F(MemoryAllocatorTest, ReportListsFreeLengthsAndUsage)
{
    void* a = mHeap.allocate(16);
    void* b = mHeap.allocate(16);
    void* c = mHeap.allocate(48);
    ASSERT_TRUE(a && b && c);
    ASSERT_TRUE(mHeap.free(a));
    ASSERT_TRUE(mHeap.free(b));
    ASSERT_TRUE(mHeap.free(c));
    const std::uint32_t total = 1 << 20;
    const std::uint32_t free = mHeap.getFreeSize();
    const std::int32_t depth = expectedDepth(mArea.start());
    // What is left in the unsplit run: the free bytes less the three freed runs of 32, 32 and 64.
    // With 23 trie nodes, free is 1048576 - 368 = 1048208 and tail is 1048080.
    const std::uint32_t tail = free - 2 * 32 - 64;
    char percent[64];
    std::snprintf(percent, sizeof percent, "Percent Free = %.15g", double(free) * 100.0 / double(total));
    // Lengths come smallest first, and the two 32-byte runs share a line. The used list still
    // counts the trie's levels although nothing is allocated, because nodes stay after a release.
    std::vector<std::string> expected = {
        "*** MemoryAllocator Report Start ***",
        "Memory Size = " + std::to_string(total) + ", Free Size = " + std::to_string(free),
        percent,
        "\\\\\\ Free List Start \\\\\\",
        "Node Size = 32, count = 2",
        "Node Size = 64, count = 1",
        "Node Size = " + std::to_string(tail) + ", count = 1",
        "Total Nodes = 4, Number of Lists = 3",
        "\\\\\\ Free List End \\\\\\",
        "/// Used List Start ///",
        "Total Nodes = 0, Number of Lists = " + std::to_string(depth),
        "/// Used List End ///",
        "*** MemoryAllocator Report End ***",
    };
    EXPECT_EQ(reportOf(mHeap), expected);
    Stats s = statsOf(mHeap);
    EXPECT_EQ(s.freeRuns, 4);
    EXPECT_EQ(s.freeLengths, 3);
    EXPECT_EQ(s.usedLists, depth);
}

TEST_F(MemoryAllocatorTest, ReportShowsAtMostAHundredLengthsButCountsAll)
{
    std::vector<void*> runs;
    // Gives 120 different lengths, from 2 to 121 blocks. Freeing starts after the last allocation,
    // since a trie node made in between would be cut from a freed run and change its length.
    for (std::uint32_t blocks = 2; blocks < 2 + 120; ++blocks)
        runs.push_back(mHeap.allocate((blocks - 1) * kBlock));
    for (void* p : runs)
        ASSERT_TRUE(mHeap.free(p));
    std::vector<std::string> lines = reportOf(mHeap);
    auto nodeLines =
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Node Size = ", 0) == 0; });
    // With the uncut rest of the heap there are 121 lengths. The report lists the first 100, while
    // its total line still counts 121.
    EXPECT_EQ(nodeLines, 100);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total Nodes = 121, Number of Lists = 121"), lines.end());
    EXPECT_EQ(lines[4], "Node Size = 32, count = 1");  // Smallest first.
}

namespace {

// The heap's rules written plainly: free runs by length, newest last; a request takes the newest
// run of the smallest length that fits and gives its tail back; every trie node is one block of
// the newest run of the smallest length, made when a run's path lacks it. Offsets from the base.
class HeapModel {
public:
    // start is the byte offset of the first block to hand out; blocks is the size of the whole
    // heap, including what lies before start. A kept heap passes 32, which takes two blocks off
    // the one initial run.
    HeapModel(const unsigned char* base, std::uint32_t start, std::uint32_t blocks)
        : mBase(reinterpret_cast<std::uintptr_t>(base)), mBlocks(blocks)
    {
        // The highest tested bit comes from the absolute base, as in expectedDepth, while the keys
        // looked up later are offsets from that base.
        while (mTop > mBase)
            mTop >>= 1;
        put(start, blocks - start / kBlock);
    }

    // 0 for a failed request.
    std::uintptr_t allocate(std::size_t size)
    {
        // Dividing first keeps this from overflowing for sizes near SIZE_MAX. 40 bytes give 2 + 1
        // + 1 = 4 blocks, one of them for the header.
        const std::size_t need = size / kBlock + (size % kBlock != 0) + 1;
        std::uint32_t run = 0, length = 0;
        // The order of the tests matters. The comparison with mBlocks shows that need fits 32 bits
        // before the cast, and take() changes the lists, so it runs last.
        if (size == 0 || need > mBlocks || !take(std::uint32_t(need), run, length))
            return 0;
        // The tail goes back before a node is made, so that nodes can be cut from it. After the
        // first request on a new heap there is no other free run to cut them from.
        if (length > need)
            put(run + std::uint32_t(need) * kBlock, length - std::uint32_t(need));
        // Each node is named by the bit it tests and the key bits tested above it.
        for (std::uint64_t bit = mTop; bit >= 512; bit >>= 1) {
            // Keeps the bits from mTop down to the one above bit. At the top level the mask is 0,
            // so there is a single root. At 512 it keeps the bits from 1024 up, so offsets 0x1450
            // and 0x1610 share the node 0x1400.
            const std::uint64_t above = ((std::uint64_t(mTop) << 1) - 1) & ~((bit << 1) - 1);
            // insert tells whether the node is new, and a block is spent just on a new one. If
            // none is left, the name is taken out again so that a later request tries once more;
            // nodes made higher up stay.
            if (mNodes.insert({bit, run & above}).second && !makeNode()) {
                mNodes.erase({bit, run & above});
                // The run becomes the newest of its length and is not joined with the tail that
                // was cut from it.
                put(run, std::uint32_t(need));
                return 0;
            }
        }
        mLive[run] = std::uint32_t(need);
        return mBase + run + kBlock;
    }

    bool free(std::uintptr_t address)
    {
        // Live runs are keyed by the offset of their header, one block before the address. For an
        // address below the first possible one the subtraction wraps round, so the range is tested
        // before the entry is used.
        auto live = mLive.find(std::uint32_t(address - mBase - kBlock));
        if (address < mBase + kBlock || live == mLive.end())
            return false;
        // Reads the entry, so it has to come before the erase that invalidates the iterator.
        put(live->first, live->second);
        mLive.erase(live);
        return true;
    }

    Stats stats() const
    {
        // usedLists stays 0 here; the caller sets it from expectedDepth before comparing.
        Stats s;
        for (const auto& [length, runs] : mFree)
            s.freeRuns += std::int32_t(runs.size());
        s.freeLengths = std::int32_t(mFree.size());
        s.allocations = std::int32_t(mLive.size());
        s.freeSize = mFreeBlocks * kBlock;
        return s;
    }

    // The "Node Size = " lines of the report.
    std::vector<std::string> nodeLines() const
    {
        std::vector<std::string> lines;
        // The map is ordered by length, so the smallest come first, and the limit of 100 matches
        // the report's.
        for (const auto& [length, runs] : mFree)
            if (lines.size() < 100)
                lines.push_back("Node Size = " + std::to_string(length * kBlock) +
                                ", count = " + std::to_string(runs.size()));
        return lines;
    }

    // Comes out in address order, because mLive is keyed by offset; a list compared with it has to
    // be sorted.
    std::vector<std::uintptr_t> live() const
    {
        std::vector<std::uintptr_t> addresses;
        for (const auto& entry : mLive)
            addresses.push_back(mBase + entry.first + kBlock);
        return addresses;
    }

private:
    void put(std::uint32_t run, std::uint32_t length)
    {
        mFree[length].push_back(run);
        mFreeBlocks += length;
    }
    bool take(std::uint32_t need, std::uint32_t& run, std::uint32_t& length)
    {
        // Finds the smallest length that is at least need: with lengths 2, 5 and 90, a need of 4
        // gives 5.
        auto fit = mFree.lower_bound(need);
        if (fit == mFree.end())
            return false;
        length = fit->first;
        run = fit->second.back();
        fit->second.pop_back();
        // Drops a length with its last run, so that mFree.size() counts lengths in use and back()
        // is not called on an empty list. The length was copied out above because this erase ends
        // the entry.
        if (fit->second.empty())
            mFree.erase(fit);
        mFreeBlocks -= length;
        return true;
    }
    bool makeNode()
    {
        std::uint32_t run = 0, length = 0;
        // A node asks for one block and so breaks up the shortest free run, even one left by a
        // release. It keeps the front block, and the remainder goes on the list of the shorter
        // length.
        if (!take(1, run, length))
            return false;
        if (length > 1)
            put(run + kBlock, length - 1);
        return true;
    }

    std::uintptr_t mBase;
    std::uint32_t mBlocks;
    std::uint64_t mTop = 0x80000000u;
    std::uint32_t mFreeBlocks = 0;
    // Free runs by length in blocks. The lists hold byte offsets in the order they were added.
    std::map<std::uint32_t, std::vector<std::uint32_t>> mFree;
    // Pairs of tested bit and key bits above it. Releases leave the nodes in place, so the set
    // grows, apart from a node whose block could not be had.
    std::set<std::pair<std::uint64_t, std::uint64_t>> mNodes;
    // Byte offset of a live run's header, mapped to its length in blocks.
    std::map<std::uint32_t, std::uint32_t> mLive;
};

std::vector<std::string> nodeLinesOf(MemoryAllocator& heap)
{
    std::vector<std::string> lines;
    for (const std::string& l : reportOf(heap))
        if (l.rfind("Node Size = ", 0) == 0)
            lines.push_back(l);
    return lines;
}

}  // namespace

// A random mix of requests from a byte to 48 KiB, releases and reallocations, with many free
// lengths at once: every address, statistic and report line is what the plain rules give. The
// kept heap is adopted by a second heap halfway, which goes on from the state it finds.
TEST(MemoryAllocatorRules, RandomWorkloadsMatchAPlainModelOfTheRules)
{
    struct Case {
        const char* name;
        std::uint32_t bytes;
        bool keep;
    } const cases[] = {
        {"roomy heap", 8u << 20, false},
        {"heap that keeps running out", 96u << 10, false},
        {"kept heap adopted halfway", 2u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Area area(c.bytes);
        // The fixed seed repeats the same workload, so the step number in a failure message leads
        // to the same request on the next run.
        std::mt19937 rng(69);
        auto heap = std::make_unique<MemoryAllocator>(area.start(), c.bytes, c.keep);
        HeapModel model(area.start(), c.keep ? 2 * kBlock : 0, c.bytes / kBlock);
        std::vector<void*> live;
        auto size = [&rng]() -> std::size_t {
            const std::uint32_t kind = rng() % 10;
            // Of ten requests, about six ask for 1 to 200 bytes, three for 200 to 4199 and one for
            // 4000 to 48999.
            return kind < 6 ? 1 + rng() % 200 : kind < 9 ? 200 + rng() % 4000 : 4000 + rng() % 45000;
        };
        const int steps = 12000;
        for (int step = 0; step < steps && !testing::Test::HasFailure(); ++step) {
            const std::uint32_t what = rng() % 8;
            // Requests get four chances in eight, releases three and reallocations one, so the
            // heap tends to fill. With nothing live the step allocates, so step 0 builds the trie
            // path before the first statistics check.
            if (what < 4 || live.empty()) {
                const std::size_t n = size();
                void* p = heap->allocate(n);
                // A failed request is null on one side and 0 on the other, so this compares
                // failures as well as addresses.
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p), model.allocate(n)) << "step " << step;
                if (p != nullptr)
                    live.push_back(p);
            } else if (what < 7) {
                const std::size_t i = rng() % live.size();
                ASSERT_TRUE(heap->free(live[i]));
                ASSERT_TRUE(model.free(reinterpret_cast<std::uintptr_t>(live[i])));
                live[i] = live.back();
                live.pop_back();
            } else {
                const std::size_t i = rng() % live.size();
                const std::size_t n = size();
                void* p = heap->reallocate(live[i], n);
                // The model allocates before it releases the old run, as the heap must: the new
                // run cannot be the old one, and a failed request leaves the old one live.
                const std::uintptr_t expected = model.allocate(n);
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p), expected) << "step " << step;
                if (p != nullptr) {
                    ASSERT_TRUE(model.free(reinterpret_cast<std::uintptr_t>(live[i])));
                    live[i] = p;
                }
            }
            if (step % 64 == 0) {
                Stats expected = model.stats();
                // This figure counts levels, not nodes, so it stays the same however many nodes
                // the workload has made.
                expected.usedLists = expectedDepth(area.start());
                ASSERT_EQ(statsOf(*heap), expected) << "step " << step;
            }
            if (c.keep && step == steps / 2) {
                // The first heap has to be gone before the second is built on the same area; the
                // assignment alone would build the new one while the old still existed. The model
                // and the live pointers carry on unchanged.
                heap.reset();
                LogCapture log;
                heap = std::make_unique<MemoryAllocator>(area.start(), c.bytes, true);
                ASSERT_FALSE(heap->isNewMemory());
            }
        }
        EXPECT_EQ(nodeLinesOf(*heap), model.nodeLines());
        std::sort(live.begin(), live.end());
        std::vector<std::uintptr_t> addresses;
        for (void* p : live)
            addresses.push_back(reinterpret_cast<std::uintptr_t>(p));
        EXPECT_EQ(addresses, model.live());
    }
}

// Thousands of free lengths above a kibibyte: finding a place among them costs no walk along them.
TEST(MemoryAllocatorRules, ManyLargeFreeLengthsKeepRequestsCheap)
{
    const std::uint32_t bytes = 96u << 20;
    Area area(bytes);
    MemoryAllocator heap(area.start(), bytes, false);
    std::vector<void*> runs;
    // Runs of 64 to 3063 blocks, no two of the same length, which take about 72 of the 96 MiB.
    for (std::uint32_t blocks = 64; blocks < 64 + 3000; ++blocks) {
        runs.push_back(heap.allocate((blocks - 1) * kBlock));
        ASSERT_NE(runs.back(), nullptr);
        ASSERT_NE(heap.allocate(1), nullptr);  // Keeps the next run from being carved of this one.
    }
    for (void* p : runs)
        ASSERT_TRUE(heap.free(p));
    ASSERT_GE(statsOf(heap).freeLengths, 3000);
    // Requests longer than every freed run: each is carved from the last run, whose tail goes
    // back behind all of them; then released again, behind them too.
    const double start = threadCpuSeconds();
    for (int i = 0; i < 20000; ++i) {
        // With the header these are 3101 to 3107 blocks, more than the longest of those runs, so a
        // search that walked up the lengths would pass 3000 of them.
        void* p = heap.allocate(std::size_t(3100 + i % 7) * kBlock);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(heap.free(p));
    }
    EXPECT_LT(threadCpuSeconds() - start, 0.2);  // A walk along the freed runs took a second here.
}

// A buffer that grows as a text or list does, among small allocations: no freed run is long
// enough for its next length, so each length is carved from fresh memory while the freed ones
// wait for a request they fit. Their pages go back to the system once they hold more than the
// budget, so the area's resident pages stay near what is in use; the runs each request takes,
// and the contents of what is live, are those of a heap that keeps every page.
TEST(MemoryAllocatorPages, LongFreeRunsGiveTheirPagesBackAndEveryRequestTakesTheSameRun)
{
    const std::uint32_t bytes = 80u << 20;
    const std::uint32_t budget = 1u << 20;
    struct Heap {
        // Members are initialised in order of declaration, so area has to stay in front of heap,
        // which is built on it.
        explicit Heap(std::uint32_t size)
            : area(static_cast<unsigned char*>(reserveMemoryArea(size))), heap(area, size, false)
        {}
        unsigned char* area;
        MemoryAllocator heap;
    };
    Heap kept(bytes), given(bytes);
    ASSERT_NE(kept.area, nullptr);
    ASSERT_NE(given.area, nullptr);
    // The one difference between the two heaps. The kept heap holds on to its pages and serves as
    // the yardstick.
    given.heap.setPageRelease(releaseMemoryPages, budget);

    struct Live {
        // An offset, not a pointer, since the two areas lie at different addresses and runs are
        // compared by their place in the area.
        std::uintptr_t offset;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Live> live[2];
    // Offset 0 can stand for no buffer yet: a header precedes the caller's bytes, so no allocation
    // starts there.
    std::size_t buffer[2] = {0, 0};
    std::size_t bufferSize = 0;
    std::mt19937 random(7);
    Heap* heaps[2] = {&kept, &given};
    for (int step = 0; step < 32; ++step) {
        bufferSize += 64 * 1024;
        // The random numbers of a step are drawn before the loop over the heaps, so both get the
        // same requests in the same order.
        const int smalls = static_cast<int>(random() % 8);
        std::vector<std::size_t> sizes;
        for (int i = 0; i < smalls; ++i)
            sizes.push_back(16 + random() % 4000);
        const std::size_t drop = random();
        for (int h = 0; h < 2; ++h) {
            MemoryAllocator& heap = heaps[h]->heap;
            void* old = buffer[h] == 0 ? nullptr : heaps[h]->area + buffer[h];
            // The old buffer is held until the new one is filled. Over 32 steps the lengths add up
            // to 64 KiB * 528, or 33 MiB, although the last buffer has just 2 MiB.
            void* grown = heap.reallocate(old, bufferSize);
            ASSERT_NE(grown, nullptr);
            // Writing the whole buffer makes its pages resident, which the comparison at the end
            // depends on.
            std::memset(grown, 0xB0, bufferSize);
            buffer[h] = static_cast<unsigned char*>(grown) - heaps[h]->area;
            for (std::size_t size : sizes) {
                void* p = heap.allocate(size);
                ASSERT_NE(p, nullptr);
                const unsigned char fill = static_cast<unsigned char>(size);
                std::memset(p, fill, size);
                live[h].push_back(
                    {static_cast<std::uintptr_t>(static_cast<unsigned char*>(p) - heaps[h]->area), size, fill});
            }
            if (!live[h].empty()) {
                const Live gone = live[h][drop % live[h].size()];
                ASSERT_TRUE(heap.free(heaps[h]->area + gone.offset));
                live[h].erase(live[h].begin() + static_cast<std::ptrdiff_t>(drop % live[h].size()));
            }
        }
        ASSERT_EQ(buffer[0], buffer[1]) << "step " << step;
    }
    ASSERT_EQ(live[0].size(), live[1].size());
    std::size_t inUse = bufferSize;
    for (std::size_t i = 0; i < live[0].size(); ++i) {
        EXPECT_EQ(live[0][i].offset, live[1][i].offset) << "the same run for the same request";
        inUse += live[1][i].size;
        const unsigned char* p = given.area + live[1][i].offset;
        // The fill is the low byte of the size, so the contents can be checked without a copy. A
        // page given back under a live block would lose the pattern and lower the count.
        EXPECT_EQ(std::count(p, p + live[1][i].size, live[1][i].fill), static_cast<std::ptrdiff_t>(live[1][i].size));
    }
    EXPECT_EQ(statsOf(kept.heap), statsOf(given.heap));
    const unsigned char* grown = given.area + buffer[1];
    EXPECT_EQ(std::count(grown, grown + bufferSize, 0xB0), static_cast<std::ptrdiff_t>(bufferSize));

    const std::size_t keptResident = residentBytes(kept.area, bytes);
    const std::size_t givenResident = residentBytes(given.area, bytes);
    const std::size_t used = bytes - given.heap.getFreeSize();
    EXPECT_GE(used, inUse) << "the heap counts every live block in use";
    RecordProperty("touched MiB", std::to_string(keptResident >> 20));
    // The heap that keeps every page holds what it ever carved: some 34 MiB for some 3 in use.
    EXPECT_GT(keptResident, 10 * used);
    // The bound is what is in use, the free bytes the budget lets stay resident, and 1 MiB of
    // allowance.
    EXPECT_LE(givenResident, used + budget + (1u << 20))
        << "in use " << used << ", resident without release " << keptResident;
}

TEST(MemoryAllocatorReport, EmptyHeapHasNoPercentage)
{
    // With a total of 0 the percentage would divide by zero. The report leaves that line out, so
    // the list heading moves up to third place.
    MemoryAllocator heap(nullptr, 0, false);
    std::vector<std::string> lines = reportOf(heap);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Memory Size = 0, Free Size = 0");
    EXPECT_EQ(lines[2], "\\\\\\ Free List Start \\\\\\");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total Nodes = 0, Number of Lists = 0"), lines.end());
}

TEST(MemoryAllocatorKeep, FreshAreaGetsAHeaderAndAnAllocatedOneIsAdopted)
{
    Area area(64 * 1024);
    unsigned char* base = area.start();
    const std::uint32_t length = 64 * 1024;
    const std::string addressLine =
        "MemoryAllocator: address = " + std::to_string(reinterpret_cast<std::uintptr_t>(base)) +
        ", length = " + std::to_string(length);
    void* kept = nullptr;
    Stats afterUse;
    {
        LogCapture log;
        MemoryAllocator heap(base, length, true);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"MemoryAllocator: Managing new memory", addressLine}));
        EXPECT_TRUE(heap.isNewMemory());
        EXPECT_EQ(heap.getTotalSize(), length);
        EXPECT_EQ(heap.getFreeSize(), length - 2 * kBlock);
        void* first = nullptr;
        std::uint32_t size = 0;
        EXPECT_FALSE(heap.getFirstRun(first, size));

        kept = heap.allocate(40);
        ASSERT_EQ(kept, base + 3 * kBlock);  // After the two header blocks and its own header.
        std::strcpy(static_cast<char*>(kept), "survives");
        void* other = heap.allocate(100);
        // Leaves a freed run behind, so that the second heap has to take over free lists as well
        // as a live block.
        ASSERT_TRUE(heap.free(other));
        afterUse = statsOf(heap);
    }
    {
        LogCapture log;
        // The first heap has gone out of scope, so what this one knows comes from the area itself.
        MemoryAllocator heap(base, length, true);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{"MemoryAllocator: Previously managed memory found", addressLine}));
        EXPECT_FALSE(heap.isNewMemory());
        EXPECT_EQ(statsOf(heap), afterUse);
        void* first = nullptr;
        std::uint32_t size = 0;
        ASSERT_TRUE(heap.getFirstRun(first, size));
        EXPECT_EQ(first, kept);
        // The usable size, not the 40 bytes asked for, which round up to three data blocks.
        EXPECT_EQ(size, 48u);
        EXPECT_STREQ(static_cast<char*>(first), "survives");
        EXPECT_TRUE(heap.free(kept));
        EXPECT_EQ(statsOf(heap).allocations, 0);
    }
}

TEST(MemoryAllocatorKeep, UnusedOrMovedHeapStartsAfresh)
{
    const std::uint32_t length = 16 * 1024;
    {
        SCOPED_TRACE("no allocation was ever made");
        Area area(length);
        {
            // Writes a header and ends without a request, and the next heap on this memory treats
            // it as new.
            MemoryAllocator heap(area.start(), length, true);
        }
        LogCapture log;
        MemoryAllocator heap(area.start(), length, true);
        EXPECT_TRUE(log.contains("MemoryAllocator: Managing new memory"));
        EXPECT_FALSE(log.contains("Previously managed memory found"));
        EXPECT_TRUE(heap.isNewMemory());
    }
    {
        SCOPED_TRACE("the header was written at another base");
        Area first(length), second(length);
        {
            MemoryAllocator heap(first.start(), length, true);
            ASSERT_NE(heap.allocate(64), nullptr);
        }
        // Copies a used heap, header included, to another address. The next heap first recognises
        // the header and then turns it down because of the base, so both messages appear, in that
        // order.
        std::memcpy(second.start(), first.start(), length);
        LogCapture log;
        MemoryAllocator heap(second.start(), length, true);
        EXPECT_EQ(log.lines().at(0), "MemoryAllocator: Previously managed memory found");
        EXPECT_EQ(log.lines().at(1), "MemoryAllocator: Managing new memory");
        EXPECT_TRUE(heap.isNewMemory());
        EXPECT_EQ(heap.getFreeSize(), length - 2 * kBlock);
        void* p = nullptr;
        std::uint32_t size = 0;
        EXPECT_FALSE(heap.getFirstRun(p, size));
    }
    {
        SCOPED_TRACE("keep off ignores the header");
        Area area(length);
        {
            MemoryAllocator heap(area.start(), length, true);
            ASSERT_NE(heap.allocate(64), nullptr);
        }
        LogCapture log;
        MemoryAllocator heap(area.start(), length, false);
        EXPECT_TRUE(log.lines().empty());
        // Without keep no header blocks are set apart, so the whole length is free.
        EXPECT_EQ(heap.getFreeSize(), length);
    }
}

TEST(MemoryAllocatorThreads, FourThreadsLeaveTheCountsConsistent)
{
    Area area(4 << 20);
    MemoryAllocator heap(area.start(), 4 << 20, false);
    std::atomic<int> corrupted{0};
    // A thread fills its blocks with its seed, so a block handed to two threads at once shows up
    // as a wrong byte. The seeds 37, 74, 111 and 148 differ and fit in a byte.
    auto work = [&](unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<std::pair<unsigned char*, std::size_t>> live(64, {nullptr, 0});
        for (int i = 0; i < 20000; ++i) {
            auto& slot = live[rng() % live.size()];
            if (slot.first != nullptr) {
                for (std::size_t k = 0; k < slot.second; ++k)
                    if (slot.first[k] != static_cast<unsigned char>(seed))
                        ++corrupted;
                heap.free(slot.first);
                slot = {nullptr, 0};
            } else {
                // 16 to 512 bytes make runs of 2 to 33 blocks. That keeps the free lengths few
                // enough for the report to list them, which the sum at the end needs.
                std::size_t size = 16 + rng() % 497;
                auto* p = static_cast<unsigned char*>(heap.allocate(size));
                if (p != nullptr) {
                    std::memset(p, static_cast<unsigned char>(seed), size);
                    slot = {p, size};
                }
            }
        }
        for (auto& slot : live)
            if (slot.first != nullptr && !heap.free(slot.first))
                ++corrupted;
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t <= 4; ++t)
        threads.emplace_back(work, t * 37);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(corrupted.load(), 0);
    Stats s = statsOf(heap);
    EXPECT_EQ(s.allocations, 0);
    ASSERT_LE(s.freeLengths, 100);
    // A run lost from the lists or entered twice would make their sum differ from the heap's own
    // counter.
    EXPECT_EQ(reportedFreeBytes(reportOf(heap)), s.freeSize);
}

// The program's own operators. Under the block heap the heap is created here when the test
// program has not done so already.
class AllocationOperatorsTest : public testing::Test {
protected:
    void SetUp() override { createHeap(); }

    static std::int32_t liveAllocations()
    {
        // Without the block heap the count is 0 throughout, so the baseline comparisons hold there
        // too.
        if (gHeap == nullptr)
            return 0;
        std::int32_t runs, lengths, allocations, lists;
        gHeap->getStatistics(runs, lengths, allocations, lists);
        return allocations;
    }
};

TEST_F(AllocationOperatorsTest, ZeroSizeAndNullAreLoggedAndIgnored)
{
    const std::string newZero = "MemoryAllocator:: Attempting to new zero length memory";
    const std::string newArrayZero = "MemoryAllocator:: Attempting to new [] zero length memory";
    const std::string deleteNull = "MemoryAllocator:: Attempting to delete null pointer";
    const std::string deleteArrayNull = "MemoryAllocator:: Attempting to delete [] null pointer";
    // One alignment above the heap's own 16 bytes and one below it; both must treat a size of zero
    // alike.
    const auto big = std::align_val_t(64);
    const auto small = std::align_val_t(8);
    struct NewCase {
        const char* name;
        std::function<void*()> call;
        const std::string& text;
    } const news[] = {
        {"new", [] { return ::operator new(0); }, newZero},
        {"new[]", [] { return ::operator new[](0); }, newArrayZero},
        {"new nothrow", [] { return ::operator new(0, std::nothrow); }, newZero},
        {"new[] nothrow", [] { return ::operator new[](0, std::nothrow); }, newArrayZero},
        {"new aligned", [&] { return ::operator new(0, big); }, newZero},
        {"new[] aligned", [&] { return ::operator new[](0, big); }, newArrayZero},
        {"new slightly aligned", [&] { return ::operator new(0, small); }, newZero},
        {"new aligned nothrow", [&] { return ::operator new(0, big, std::nothrow); }, newZero},
        {"new[] aligned nothrow", [&] { return ::operator new[](0, big, std::nothrow); }, newArrayZero},
    };
    for (const NewCase& c : news) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(c.call(), nullptr);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.text});
    }
    struct DeleteCase {
        const char* name;
        std::function<void()> call;
        const std::string& text;
    } const deletes[] = {
        {"delete", [] { ::operator delete(nullptr); }, deleteNull},
        {"delete[]", [] { ::operator delete[](nullptr); }, deleteArrayNull},
        {"delete nothrow", [] { ::operator delete(nullptr, std::nothrow); }, deleteNull},
        {"delete[] nothrow", [] { ::operator delete[](nullptr, std::nothrow); }, deleteArrayNull},
        {"delete sized", [] { ::operator delete(nullptr, 8); }, deleteNull},
        {"delete[] sized", [] { ::operator delete[](nullptr, 8); }, deleteArrayNull},
        {"delete aligned", [&] { ::operator delete(nullptr, big); }, deleteNull},
        {"delete[] aligned", [&] { ::operator delete[](nullptr, big); }, deleteArrayNull},
        {"delete sized aligned", [&] { ::operator delete(nullptr, 64, big); }, deleteNull},
        {"delete[] sized aligned", [&] { ::operator delete[](nullptr, 64, big); }, deleteArrayNull},
        {"delete aligned nothrow", [&] { ::operator delete(nullptr, big, std::nothrow); }, deleteNull},
        {"delete[] aligned nothrow", [&] { ::operator delete[](nullptr, big, std::nothrow); }, deleteArrayNull},
    };
    for (const DeleteCase& c : deletes) {
        SCOPED_TRACE(c.name);
        // Of the null deletes of one kind, the first since the last report is logged, and an
        // earlier case may have used that up. The call comes before the capture, so its own lines
        // stay out.
        reportNullDeletes();  // counts afresh
        LogCapture log;
        c.call();
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.text});
    }
    reportNullDeletes();
}

// Libraries delete null thousands of times a run: one line, and the count at the report.
TEST_F(AllocationOperatorsTest, NullDeletesAreLoggedOnceAndCountedAtTheReport)
{
    reportNullDeletes();
    LogCapture log;
    // The sized form counts with the plain one: two of the three calls add to delete, giving 2000,
    // and one to delete [], giving 1000.
    for (int i = 0; i < 1000; ++i) {
        ::operator delete(nullptr);
        ::operator delete(nullptr, 8);
        ::operator delete[](nullptr);
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"MemoryAllocator:: Attempting to delete null pointer",
                                                     "MemoryAllocator:: Attempting to delete [] null pointer"}));
    log.clear();
    reportNullDeletes();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"MemoryAllocator:: Attempting to delete null pointer (2000 times)",
                                        "MemoryAllocator:: Attempting to delete [] null pointer (1000 times)"}));
    log.clear();
    ::operator delete(nullptr);
    reportNullDeletes();  // a single one was already its own line
    EXPECT_EQ(log.lines(), std::vector<std::string>{"MemoryAllocator:: Attempting to delete null pointer"});
}

TEST_F(AllocationOperatorsTest, EveryFormGivesAlignedMemoryAndTakesItBack)
{
    const std::int32_t baseline = liveAllocations();
    std::uintptr_t misaligned = 0;
    for (std::size_t align : {1, 8, 16, 32, 64, 256, 4096}) {
        const auto a = std::align_val_t(align);
        // The four forms of new are released below through sized, plain and nothrow forms of
        // delete, since the block must go back whichever of them is used.
        void* ps[] = {
            ::operator new(100, a),
            ::operator new[](100, a),
            ::operator new(100, a, std::nothrow),
            ::operator new[](100, a, std::nothrow),
        };
        for (void* p : ps) {
            ASSERT_NE(p, nullptr);
            // Gathers the remainders, so that one nonzero value shows in the check at the end. At
            // least 16 is expected even where 1 or 8 was asked for.
            misaligned |= reinterpret_cast<std::uintptr_t>(p) % std::max<std::size_t>(align, 16);
            std::memset(p, 0x5A, 100);
        }
        ::operator delete(ps[0], a);
        ::operator delete[](ps[1], 100, a);
        ::operator delete(ps[2], a, std::nothrow);
        ::operator delete[](ps[3], a, std::nothrow);
        ASSERT_EQ(liveAllocations(), baseline) << align;
    }
    void* plain[] = {::operator new(1), ::operator new[](17), ::operator new(33, std::nothrow),
                     ::operator new[](512, std::nothrow)};
    const std::int32_t holding = liveAllocations();
    for (void* p : plain) {
        ASSERT_NE(p, nullptr);
        misaligned |= reinterpret_cast<std::uintptr_t>(p) % 16;
    }
    ::operator delete(plain[0], 1);
    ::operator delete[](plain[1]);
    ::operator delete(plain[2], std::nothrow);
    ::operator delete[](plain[3], 512);
    EXPECT_EQ(misaligned, 0u);
    if (gHeap != nullptr) {
        EXPECT_EQ(holding, baseline + 4);
    }
    EXPECT_EQ(liveAllocations(), baseline);
}

TEST_F(AllocationOperatorsTest, ExhaustionLogsAndGivesNull)
{
#if defined(TARVO_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator aborts on impossible requests";
#else
    const std::size_t huge = std::size_t(1) << 46;
    // Adding 64 for the alignment would wrap this to 55 bytes, so the sum must be refused, not
    // served as a small request. Being static, it can be read by a lambda without captures.
    static volatile std::size_t overflowing = SIZE_MAX - 8;  // Kept from the compiler's size checks.
    struct Case {
        const char* name;
        std::function<void*()> call;
    } const cases[] = {
        {"new", [&] { return ::operator new(huge); }},
        {"new[] nothrow", [&] { return ::operator new[](huge, std::nothrow); }},
        {"new aligned", [&] { return ::operator new(huge, std::align_val_t(64)); }},
        {"new overflowing aligned", [] { return ::operator new(overflowing, std::align_val_t(64)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(c.call(), nullptr);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Heap out of memory"});
    }
#endif
}

TEST_F(AllocationOperatorsTest, ForeignAndRepeatedReleasesAreIgnoredByTheHeap)
{
    if (gHeap == nullptr)
        GTEST_SKIP() << "the block heap is not built in";
    const std::int32_t baseline = liveAllocations();
    const std::uint32_t freeBefore = gHeap->getFreeSize();
    LogCapture log;
    // Reserve-phase memory is permanent: 16-byte steps from the front of the area, never freed.
    EXPECT_EQ(static_cast<char*>(gEarlySecond) - static_cast<char*>(gEarlyFirst), 32);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(gEarlyFirst) % 16, 0u);
    // Early memory is not a run of the heap, so free refuses it, and the operator below must drop
    // it without a log line.
    EXPECT_FALSE(gHeap->free(gEarlyFirst));
    ::operator delete(gEarlyFirst);
    // Hidden from the compiler, which rightly warns about both releases below.
    void* volatile foreign = std::malloc(64);
    ::operator delete(foreign);
    // The heap left the foreign pointer alone, so it still belongs to malloc and is released here.
    std::free(foreign);
    void* volatile p = ::operator new(64);
    EXPECT_EQ(liveAllocations(), baseline + 1);
    ::operator delete(p);
    ::operator delete(p);
    EXPECT_EQ(liveAllocations(), baseline);
    // At most, not equal: trie nodes made for the new run stay after its release.
    EXPECT_LE(gHeap->getFreeSize(), freeBefore);
    EXPECT_LT(gHeap->getTotalSize(), std::uint64_t(TARVO_HEAP_MB) << 20);
    // Has to come before reportHeap, whose lines go to the same capture.
    EXPECT_TRUE(log.lines().empty());

    reportHeap();
    EXPECT_EQ(log.lines().front(), "*** MemoryAllocator Report Start ***");
    EXPECT_EQ(log.lines().back(), "*** MemoryAllocator Report End ***");
}

TEST_F(AllocationOperatorsTest, FourThreadsLeaveTheProgramHeapAtItsBaseline)
{
    std::thread([] {}).join();  // The first thread of a process allocates for good.
    const std::int32_t baseline = liveAllocations();
    std::atomic<int> failures{0};
    auto work = [&](unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<char*> live(32, nullptr);
        for (int i = 0; i < 20000; ++i) {
            char*& slot = live[rng() % live.size()];
            if (slot != nullptr) {
                // The first byte holds the owner's seed; another value means that the block was
                // also in use elsewhere.
                if (slot[0] != static_cast<char>(seed))
                    ++failures;
                delete[] slot;
                slot = nullptr;
            } else {
                slot = new char[16 + rng() % 497];
                if (slot == nullptr)
                    ++failures;
                else
                    slot[0] = static_cast<char>(seed);
            }
        }
        for (char* p : live)
            if (p != nullptr)
                delete[] p;
    };
    {
        // The threads have a scope of their own, so what the thread objects hold is released
        // before the count is compared with the baseline.
        std::thread threads[] = {std::thread(work, 1), std::thread(work, 2), std::thread(work, 3),
                                 std::thread(work, 4)};
        for (std::thread& t : threads)
            t.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(liveAllocations(), baseline);
}
