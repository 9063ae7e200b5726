#include "serial/ByteList.h"

#include <gtest/gtest.h>

namespace {

int32_t fill(ByteList& ring, int32_t bytes)
{
    int32_t pushed = 0;
    for (int32_t i = 0; i < bytes; ++i)
        pushed += ring.push(uint8_t(i)) ? 1 : 0;
    return pushed;
}

}  // namespace

// A ring keeps one place free: the default (and any size asked as 0 or less) takes 4095 bytes.
TEST(ByteList, holdsOneByteLessThanItsSize)
{
    for (int32_t asked : {4096, 0, -1}) {
        SCOPED_TRACE(asked);
        ByteList ring(asked);
        EXPECT_EQ(ring.size(), 4096);
        EXPECT_EQ(fill(ring, 4095), 4095);
        EXPECT_FALSE(ring.push(1));
        EXPECT_EQ(ring.count(), 4095);
    }
}

// Bytes come out in order across the wrap, and a taken byte frees its place.
TEST(ByteList, wrapsInOrder)
{
    ByteList ring(8);
    uint8_t byte = 0;
    for (int32_t round = 0; round < 5; ++round) {
        ASSERT_EQ(fill(ring, 5), 5);
        for (int32_t i = 0; i < 5; ++i) {
            ASSERT_TRUE(ring.peek(byte));
            ASSERT_TRUE(ring.take(byte));
            EXPECT_EQ(byte, uint8_t(i));
        }
        EXPECT_TRUE(ring.isEmpty());
        EXPECT_FALSE(ring.take(byte));
    }
    EXPECT_EQ(fill(ring, 7), 7);
    EXPECT_TRUE(ring.isFull());
    ring.clear();
    EXPECT_TRUE(ring.isEmpty());
}
