/*
 * Checks a list of functions with user data that is walked at idle time, each function preceded by
 * a board service call. The functions under test write a letter and their data into gCalls, so one
 * vector shows what ran and in which order. The tests cover adding and removing, changing the list
 * from inside a walk, and the free functions that work on one global list.
 */
#include "misc/TimerCmdList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

void noBoardService() {}

class TimerCmdListTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }

    // Follows the links from the head, so it shows the real order of the nodes without running
    // their functions.
    std::vector<void*> userDataInOrder() const
    {
        std::vector<void*> data;
        for (const TimerCmdNode* n = list.first(); n != nullptr; n = TimerCmdList::next(n))
            data.push_back(n->userData);
        return data;
    }

    TimerCmdList list;
};

void recordA(void* data) { gCalls.push_back("A" + std::to_string(reinterpret_cast<std::intptr_t>(data))); }
void recordB(void* data) { gCalls.push_back("B" + std::to_string(reinterpret_cast<std::intptr_t>(data))); }

// Packs a small number into the pointer itself. The list only passes it on, and it must not be
// dereferenced. recordA() turns tag(1) back into "A1".
void* tag(std::intptr_t n) { return reinterpret_cast<void*>(n); }

TEST_F(TimerCmdListTest, removalTakesTheFirstMatchFromTheHead)
{
    EXPECT_FALSE(list.remove(recordA));
    ASSERT_TRUE(list.add(recordA, tag(1)));
    ASSERT_TRUE(list.add(recordB, tag(2)));
    ASSERT_TRUE(list.add(recordA, tag(3)));
    EXPECT_TRUE(list.remove(recordA));
    // Node 1 and node 3 have the same function, and only node 1 went.
    EXPECT_EQ(userDataInOrder(), (std::vector<void*>{tag(2), tag(3)}));

    // Removing the tail makes the node before it the tail: a new node follows it.
    EXPECT_TRUE(list.remove(recordA));
    ASSERT_TRUE(list.add(recordA, tag(4)));
    EXPECT_EQ(userDataInOrder(), (std::vector<void*>{tag(2), tag(4)}));

    EXPECT_TRUE(list.remove(recordB));
    EXPECT_TRUE(list.remove(recordA));
    EXPECT_EQ(list.first(), nullptr);
    // The list was emptied from both ends, so this add has to set the head and the tail afresh.
    ASSERT_TRUE(list.add(recordB, tag(5)));
    EXPECT_EQ(userDataInOrder(), (std::vector<void*>{tag(5)}));
}

TEST_F(TimerCmdListTest, walkRunsTheBoardServiceBeforeEachFunctionInOrder)
{
    // Static, because the function given to run() is a lambda without captures. It is set to zero
    // separately, since a static keeps its value if the test is repeated.
    static int services;
    services = 0;
    list.add(recordA, tag(1));
    list.add(recordB, tag(2));
    list.add(nullptr, tag(3));  // a node without a function still costs a board service
    list.run([] {
        ++services;
        gCalls.push_back("service");
    });
    EXPECT_EQ(gCalls, (std::vector<std::string>{"service", "A1", "service", "B2", "service"}));
    EXPECT_EQ(services, 3);
}

// Functions that change the list from inside the walk.
TimerCmdList* gList = nullptr;
// The functions here reach the list through gList, as they get only their own data. This one takes
// away the very node being run, so the walk must not need that node afterwards.
void removeSelf(void* data)
{
    recordA(data);
    gList->remove(removeSelf);
}
void removeFollower(void* data)
{
    recordA(data);
    gList->remove(recordB);
}
// Removes its own node and appends another. The new node is reached in the same walk: A1, B2, then
// B9.
void addFollower(void* data)
{
    recordA(data);
    gList->remove(addFollower);
    gList->add(recordB, tag(9));
}
void clearAll(void* data)
{
    recordA(data);
    gList->clear();
}

TEST_F(TimerCmdListTest, functionsMayChangeTheListDuringTheWalk)
{
    gList = &list;
    struct Case {
        const char* name;
        IdleFunction first;
        std::vector<std::string> firstWalk;
        std::vector<std::string> secondWalk;
        uint32_t remaining;
    };
    // In the second case the function stays in the list and runs again in the second walk, where
    // it finds no follower to remove. In the last case the walk has to stop although a second node
    // was there when it began.
    const Case cases[] = {
        {"removes itself", removeSelf, {"A1", "B2"}, {"B2"}, 1},
        {"removes the node after it", removeFollower, {"A1"}, {"A1"}, 1},
        {"adds a node behind the last", addFollower, {"A1", "B2", "B9"}, {"B2", "B9"}, 2},
        {"clears the list", clearAll, {"A1"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        list.add(c.first, tag(1));
        list.add(recordB, tag(2));
        gCalls.clear();
        list.run(noBoardService);
        EXPECT_EQ(gCalls, c.firstWalk);
        gCalls.clear();
        list.run(noBoardService);
        EXPECT_EQ(gCalls, c.secondWalk);
        EXPECT_EQ(list.count(), c.remaining);
    }
    list.clear();
    // The list belongs to the fixture and is gone after the test, so the pointer must not outlive
    // it.
    gList = nullptr;
}

TEST_F(TimerCmdListTest, globalListIsReachedThroughTheFreeFunctions)
{
    ASSERT_TRUE(addIdleCallback(recordA, tag(7)));
    ASSERT_NE(getFirstIdleCallback(), nullptr);
    EXPECT_EQ(getFirstIdleCallback()->userData, tag(7));
    runIdleCallbacks();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A7"}));
    // The global list is shared with other code in the program, so the test takes its entry out
    // again.
    EXPECT_TRUE(removeIdleCallback(recordA));
    EXPECT_FALSE(removeIdleCallback(recordA));
    EXPECT_EQ(getFirstIdleCallback(), nullptr);
}

}  // namespace
