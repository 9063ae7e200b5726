#include "platform/memory/StdAllocation.h"

#include <gtest/gtest.h>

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
#endif
