/*
 * Tests the iterators that walk and edit the linked containers, and the registration that ties an
 * iterator to its container. An iterator has no position until first() or last() puts it on a
 * node; get() then reads without moving, while getNext() reads and steps on. A container clears
 * the position of iterators whose node is removed and detaches the ones still registered when it
 * dies. Several tests therefore keep two iterators on one list, or let one side die before the
 * other.
 */
#include "containers/BiDirectionIterator.h"
#include "containers/ForwardIterator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "containers/DeQueue.h"
#include "containers/Queue.h"

namespace {

using IntList = DeQueue<int32_t>;
using ListIt = BiDirectionIterator<IntList, int32_t, IntList::Node>;
using ListForward = ForwardIterator<IntList, int32_t, IntList::Node>;

IntList listOf(std::initializer_list<int32_t> values)
{
    IntList list;
    for (int32_t v : values) {
        list.append(v);
    }
    return list;
}

std::vector<int32_t> contents(IntList& list)
{
    std::vector<int32_t> values;
    ListForward it(list);
    int32_t v;
    // getNext() both reads and advances, so the loop needs no step of its own.
    for (it.first(); it.getNext(v);) {
        values.push_back(v);
    }
    return values;
}

TEST(IteratorWalk, GetDrivesTheWalkAndStopsPastTheEnd)
{
    IntList list = listOf({1, 2, 3});
    ListForward it(list);
    std::vector<bool> results;
    int32_t v;
    it.first();
    // Four rounds over three values: the last next() leaves no position, so the fourth get()
    // fails. Further steps keep it that way until first() starts again.
    for (int i = 0; i < 4; ++i) {
        results.push_back(it.get(v));
        it.next();
    }
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false}));
    it++;
    EXPECT_FALSE(it.get(v));
    EXPECT_NE(it.first(), nullptr);
    ASSERT_TRUE(it.get(v));
    EXPECT_EQ(v, 1);
}

TEST(IteratorWalk, EmptyContainersGiveNoPosition)
{
    IntList list;
    ListIt it(list);
    // A failed read must not write its output, so the value 7 has to survive the calls below.
    int32_t v = 7;
    EXPECT_EQ(it.first(), nullptr);
    EXPECT_EQ(it.last(), nullptr);
    EXPECT_FALSE(it.get(v));
    it.next();
    it--;
    EXPECT_EQ(it.position(), nullptr);
    EXPECT_FALSE(it.getNext(v));
    EXPECT_EQ(v, 7);

    Queue<int32_t> queue;
    ForwardIterator<Queue<int32_t>, int32_t, Queue<int32_t>::Node> qi(queue);
    EXPECT_EQ(qi.first(), nullptr);
    EXPECT_FALSE(qi.get(v));
}

TEST(IteratorWalk, BackwardWalkAndSetInPlace)
{
    IntList list = listOf({1, 2, 3});
    ListIt it(list);
    std::vector<int32_t> seen;
    int32_t v;
    for (it.last(); it.get(v); it.prev()) {
        seen.push_back(v);
        // Setting writes into the current node and does not move, so prev() continues from the
        // same place. After the walk has run off the head there is no node left and set() is
        // refused.
        it.set(v * 10);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(contents(list), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_FALSE(it.set(5)) << "no position";
    EXPECT_EQ(it.count(), 3);
}

TEST(IteratorEdit, RemoveCurrentStepsOnToTheFollowingNode)
{
    IntList list = listOf({1, 2, 3});
    ListIt it(list);
    it.first();
    it.next();
    // The iterator is on 2 and moves to 3 as 2 goes. Removing 3 leaves it without a position, so
    // the third call is refused and 1 remains.
    ASSERT_TRUE(it.removeCurrent());
    int32_t v;
    ASSERT_TRUE(it.get(v));
    EXPECT_EQ(v, 3);
    ASSERT_TRUE(it.removeCurrent());
    EXPECT_FALSE(it.hasPosition()) << "the last node had no follower";
    EXPECT_FALSE(it.removeCurrent());
    EXPECT_EQ(contents(list), (std::vector<int32_t>{1}));
}

TEST(IteratorEdit, RemoveCurrentClearsOtherIteratorsOnTheNode)
{
    IntList list = listOf({1, 2});
    ListIt walker(list), watcher(list);
    walker.first();
    watcher.first();
    // Both iterators are on the node 1. Only the one that does the removing steps on to 2; the
    // other loses its position.
    ASSERT_TRUE(walker.removeCurrent());
    EXPECT_FALSE(watcher.hasPosition());
    int32_t v;
    ASSERT_TRUE(walker.get(v));
    EXPECT_EQ(v, 2);
}

TEST(IteratorEdit, RemoveLeavesNoPositionAndSparesOthers)
{
    IntList list = listOf({1, 2, 3});
    ListIt it(list), other(list);
    it.first();
    other.last();
    // Unlike removeCurrent(), remove() does not step on, so a second call finds nothing to remove.
    ASSERT_TRUE(it.remove());
    EXPECT_FALSE(it.hasPosition());
    EXPECT_FALSE(it.remove());
    int32_t v;
    ASSERT_TRUE(other.get(v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(contents(list), (std::vector<int32_t>{2, 3}));
}

TEST(IteratorEdit, InsertGoesBeforeAndTheIteratorStays)
{
    struct Case {
        const char* name;
        bool startAtHead;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {"at the head", true, {9, 1, 2}},
        {"at the tail", false, {1, 9, 2}},
    };
    for (const Case& c : cases) {
        IntList list = listOf({1, 2});
        ListIt it(list);
        c.startAtHead ? it.first() : it.last();
        ASSERT_TRUE(it.insert(9)) << c.name;
        EXPECT_EQ(contents(list), c.after) << c.name;
        int32_t v;
        ASSERT_TRUE(it.get(v));
        EXPECT_EQ(v, c.startAtHead ? 1 : 2) << c.name;
        // The iterator still stands on its old value, and one step back must find the new 9. This
        // holds at the head too, where the new node becomes the first.
        it.prev();
        ASSERT_TRUE(it.get(v));
        EXPECT_EQ(v, 9) << c.name;
    }
    IntList list = listOf({1});
    ListIt none(list);
    EXPECT_FALSE(none.insert(9)) << "no position";
    EXPECT_EQ(list.count(), 1);
}

TEST(IteratorEdit, InsertKeepsAnOrderedQueue)
{
    // How the event queue keeps its entries: before the first entry it must precede.
    IntList queue;
    for (int32_t v : {5, 1, 4, 1, 3}) {
        ListIt it(queue);
        int32_t current;
        // Passing over equal values puts a new entry behind those already there. When the walk
        // runs off the end, insert() is refused and the value is appended. For example, 4 stops at
        // 5 and goes before it, while the second 1 passes the first 1 and stops at 4.
        for (it.first(); it.get(current) && current <= v; it.next()) {
        }
        if (!it.insert(v)) {
            queue.append(v);
        }
    }
    EXPECT_EQ(contents(queue), (std::vector<int32_t>{1, 1, 3, 4, 5}));
}

// Without a container the calls report failure or null, the count is 0, and the output value stays
// untouched.
TEST(IteratorRegistry, DetachedIteratorsReportNothing)
{
    ListIt it;
    int32_t v = 3;
    EXPECT_FALSE(it.isAttached());
    EXPECT_EQ(it.first(), nullptr);
    EXPECT_EQ(it.last(), nullptr);
    EXPECT_FALSE(it.get(v));
    EXPECT_FALSE(it.getNext(v));
    EXPECT_FALSE(it.set(1));
    EXPECT_FALSE(it.remove());
    EXPECT_FALSE(it.removeCurrent());
    EXPECT_FALSE(it.insert(1));
    EXPECT_EQ(it.count(), 0);
    EXPECT_EQ(v, 3);
}

TEST(IteratorRegistry, IteratorDyingFirstLeavesTheContainerAlone)
{
    auto list = std::make_unique<IntList>(listOf({1, 2}));
    {
        ListIt a(*list);
        ListIt b(*list);
        a.first();
        b.last();
    }
    list->removeAll();  // would touch freed iterators, were they still registered
    list.reset();
}

TEST(IteratorRegistry, AttachMovesTheRegistration)
{
    IntList first = listOf({1});
    IntList second = listOf({2});
    ListIt it(first);
    it.first();
    // Attaching ends the registration with the first list. Emptying that list afterwards must not
    // disturb the position that the iterator has since taken in the second.
    it.attach(second);
    EXPECT_EQ(it.container(), &second);
    EXPECT_FALSE(it.hasPosition());
    it.first();
    first.removeAll();
    int32_t v;
    ASSERT_TRUE(it.get(v));
    EXPECT_EQ(v, 2);
    {
        IntList dying = listOf({3});
        // mover is destroyed before the list it was built on. It must unregister from second,
        // where it is by then, and the dying list must no longer know it.
        ListIt mover(dying);
        mover.attach(second);
    }
    EXPECT_EQ(second.count(), 1);
}

TEST(IteratorRegistry, AttachToTheSameContainerClearsPositionAndRegistersOnce)
{
    auto list = std::make_unique<IntList>(listOf({1, 2}));
    ListIt it(*list);
    it.first();
    // Attaching again to the same list still resets the iterator, which then has to be placed
    // anew.
    it.attach(*list);
    EXPECT_FALSE(it.hasPosition());
    EXPECT_EQ(it.container(), list.get());
    it.first();
    list->removeNode(list->firstPos());
    EXPECT_FALSE(it.hasPosition());
    // A second registration would leave a dangling link for the list's destruction to touch.
    list.reset();
    EXPECT_FALSE(it.isAttached());
}

TEST(IteratorRegistry, DefaultBuiltIteratorAttachedLater)
{
    Queue<int32_t> queue;
    queue.append(4);
    ForwardIterator<Queue<int32_t>, int32_t, Queue<int32_t>::Node> it;
    int32_t v;
    // attach() returns the iterator itself, so first() can follow directly.
    ASSERT_TRUE(it.attach(queue).first() != nullptr);
    ASSERT_TRUE(it.getNext(v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(it.hasPosition());
}

TEST(IteratorRegistry, ManyIteratorsUnregisterInAnyOrder)
{
    IntList list = listOf({1, 2, 3});
    auto a = std::make_unique<ListIt>(list);
    auto b = std::make_unique<ListIt>(list);
    auto c = std::make_unique<ListIt>(list);
    b.reset();  // from the middle of the registry
    a->first();
    c->first();
    a.reset();  // the oldest
    // c stands on the removed node. Losing its position shows that the registry still reaches c
    // after its two neighbours have been taken out.
    list.remove(1);
    EXPECT_FALSE(c->hasPosition());
    c.reset();
}

}  // namespace
