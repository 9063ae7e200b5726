#include "platform/memory/StdAllocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>

#if TARVO_BLOCK_HEAP
// The block heap hands out null when it is exhausted; a standard container filled from outside
// input must see std::bad_alloc instead, or it writes through null.
TEST(StdAllocation, anExhaustedHeapThrowsOnlyInsideAScope)
{
    constexpr std::size_t kMoreThanTheHeap = std::size_t(TARVO_HEAP_MB + 1) << 20;
    {
        platform::StdAllocationScope scope;
        EXPECT_THROW(std::vector<unsigned char> v(kMoreThanTheHeap), std::bad_alloc);
    }
    EXPECT_FALSE(platform::stdAllocationThrows());
    void* p = ::operator new(kMoreThanTheHeap, std::nothrow);
    EXPECT_EQ(p, nullptr);
    // Outside a scope the throwing form keeps its null too.
    void* q = ::operator new(kMoreThanTheHeap);
    EXPECT_EQ(q, nullptr);
}

// The C library's allocator, which the libraries below the program use: a large block freed is
// given back, and the next one is mapped on its own again instead of staying in the arena (whose
// pages a long run kept at 65 MB for 2 MB in use).
TEST(StdAllocation, theLibrariesLargeBlocksAreGivenBackWhenFreed)
{
    constexpr std::size_t kLarge = std::size_t(8) << 20;
    for (int round = 0; round < 2; ++round) {
        void* block = std::malloc(kLarge);
        ASSERT_NE(block, nullptr);
        EXPECT_GE(mallinfo2().hblkhd, kLarge) << "round " << round << ": the block came from the arena";
        std::free(block);
    }
}
#endif
