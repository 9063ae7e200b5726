/*
 * Exercises a queue that links entries through pointers inside the entries and gives them back
 * from either end, by id or by address. Most tests use three fixture items and check order, count
 * and links in one thread; the last lets two threads compete for the same entry. The queue holds
 * addresses, so an item must outlive its stay and be queued once at a time.
 */
#include "axisbd/core/LockedQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// What the queue asks of an entry: the two links it sets and queueId, by which entries are looked
// up.
struct Item {
    Item* older = nullptr;
    Item* newer = nullptr;
    uint32_t id = 0;
    uint32_t queueId() const { return id; }
};

// Walks both ways and checks the links agree with the count.
::testing::AssertionResult consistent(LockedQueue<Item>& q, const std::vector<Item*>& expected)
{
    // The walk takes the entries out and puts them back. If the first order differs, it returns
    // with the queue emptied; otherwise the entries end up queued as before.
    std::vector<Item*> taken;
    for (Item* i = q.takeOldest(); i != nullptr; i = q.takeOldest())
        taken.push_back(i);
    if (taken != expected)
        return ::testing::AssertionFailure() << "order differs";
    for (Item* i : taken)
        q.pushNewest(i);
    if (q.count() != int32_t(expected.size()))
        return ::testing::AssertionFailure() << "count " << q.count();
    std::vector<Item*> backwards;
    for (Item* i = q.takeNewest(); i != nullptr; i = q.takeNewest())
        backwards.insert(backwards.begin(), i);
    for (Item* i : backwards)
        q.pushNewest(i);
    return backwards == expected ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "links differ";
}

class LockedQueueTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Unlinks the items before they are destroyed; a test may also call this between rounds to
        // queue them again.
        while (queue.takeOldest() != nullptr) {
        }
    }
    Item a{nullptr, nullptr, 1}, b{nullptr, nullptr, 2}, c{nullptr, nullptr, 3};
    LockedQueue<Item> queue;
};

TEST_F(LockedQueueTest, anEmptyQueueGivesNothingAndNullIsNeverLinked)
{
    EXPECT_EQ(queue.takeOldest(), nullptr);
    EXPECT_EQ(queue.takeNewest(), nullptr);
    queue.pushNewest(nullptr);
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.takeById(1), nullptr);
    EXPECT_FALSE(queue.remove(&a));
}

TEST_F(LockedQueueTest, entriesLeaveOldestFirstAndTheEndsEmpty)
{
    for (Item* i : {&a, &b, &c})
        queue.pushNewest(i);
    EXPECT_EQ(queue.takeOldest(), &a);
    EXPECT_EQ(queue.takeOldest(), &b);
    EXPECT_EQ(queue.takeOldest(), &c);
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.takeOldest(), nullptr);
    EXPECT_EQ(queue.takeNewest(), nullptr);
}

TEST_F(LockedQueueTest, removalFromAnyPlaceKeepsTheLinks)
{
    struct Case {
        const char* name;
        Item* removed;
        std::vector<Item*> left;
    };
    for (const Case& k : {Case{"oldest", &a, {&b, &c}}, Case{"middle", &b, {&a, &c}}, Case{"newest", &c, {&a, &b}}}) {
        SCOPED_TRACE(k.name);
        for (Item* i : {&a, &b, &c})
            queue.pushNewest(i);
        EXPECT_TRUE(queue.remove(k.removed));
        EXPECT_TRUE(consistent(queue, k.left));
        // A second removal must find nothing and leave the neighbours linked.
        EXPECT_FALSE(queue.remove(k.removed));
        EXPECT_TRUE(consistent(queue, k.left));
        TearDown();
    }
    queue.pushNewest(&a);
    EXPECT_TRUE(queue.remove(&a));
    EXPECT_TRUE(consistent(queue, {}));
}

TEST_F(LockedQueueTest, theOldestEntryOfAnIdIsFoundAndTakenOnce)
{
    // a and b now share id 1 and c is queued ahead of them, so the search has to pass an older
    // entry with another id.
    b.id = 1;
    for (Item* i : {&c, &a, &b})
        queue.pushNewest(i);
    EXPECT_EQ(queue.findById(1), &a);
    EXPECT_EQ(queue.count(), 3);
    EXPECT_EQ(queue.takeById(1), &a);
    EXPECT_EQ(queue.takeById(1), &b);
    EXPECT_EQ(queue.takeById(1), nullptr);
    EXPECT_TRUE(consistent(queue, {&c}));
}

// The link's race: the communication thread takes a reply's entry by id while the sender
// withdraws it on time-out. Exactly one of them may get each entry.
TEST_F(LockedQueueTest, takeByIdAndRemoveRacingForOneEntryNeverBothWin)
{
    constexpr int kRounds = 20000;
    // Sized up front, as queued addresses would not survive the vector growing.
    std::vector<Item> items(kRounds);
    std::atomic<int> published{-1};
    std::atomic<int> takerWins{0};
    std::thread taker([&] {
        for (int round = 0; round < kRounds; ++round) {
            // Waits until the entry is queued; the start value -1 holds back round 0 as well.
            while (published.load() < round) {
            }
            if (queue.takeById(uint32_t(round + 1)) != nullptr)
                takerWins.fetch_add(1);
        }
    });
    int removerWins = 0;
    for (int round = 0; round < kRounds; ++round) {
        // An id of its own for each round, so a late taker gets null rather than a later entry.
        items[round].id = uint32_t(round + 1);
        queue.pushNewest(&items[round]);
        published.store(round);
        if (queue.remove(&items[round]))
            ++removerWins;
    }
    taker.join();
    // A double win pushes the sum above 20000, an entry missed by both pulls it below.
    EXPECT_EQ(takerWins.load() + removerWins, kRounds);
    EXPECT_EQ(queue.count(), 0);
}

}  // namespace
