/*
 * Tests the linked containers DeQueue, Queue and Stack through their editing calls and through the
 * iterators that walk them. The helpers read a list forward and backward and compare both results,
 * so a broken link in either direction shows up. Small element types that throw on comparison or
 * on copying check that a failed operation leaves the container as it was. The last group covers
 * the notices to iterators: a removed node costs the iterators standing on it their position,
 * insertions change nothing for them, and a dying container detaches them.
 */
#include "containers/DeQueue.h"
#include "containers/Queue.h"
#include "containers/Stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "containers/BiDirectionIterator.h"
#include "containers/ForwardIterator.h"

namespace {

using IntList = DeQueue<int32_t>;
using IntListIterator = BiDirectionIterator<IntList, int32_t, IntList::Node>;
using IntQueue = Queue<int32_t>;
using IntQueueIterator = ForwardIterator<IntQueue, int32_t, IntQueue::Node>;
using IntStack = Stack<int32_t>;
using IntStackIterator = ForwardIterator<IntStack, int32_t, IntStack::Node>;

// Walks forward from the head and backward from the tail, so that both link chains are checked.
std::vector<int32_t> forward(IntList& list)
{
    std::vector<int32_t> values;
    IntListIterator it(list);
    int32_t v;
    for (it.first(); it.get(v); it.next()) {
        values.push_back(v);
    }
    return values;
}

std::vector<int32_t> backward(IntList& list)
{
    std::vector<int32_t> values;
    IntListIterator it(list);
    int32_t v;
    for (it.last(); it.get(v); it.prev()) {
        // Inserting at the front turns the backward walk into head-to-tail order, so both walks
        // can be compared with the same expected values.
        values.insert(values.begin(), v);
    }
    return values;
}

// Besides the values in both directions, the count must agree, and the head and tail must be null
// exactly when the list is empty.
void expectList(IntList& list, const std::vector<int32_t>& values, const char* what = "")
{
    EXPECT_EQ(forward(list), values) << what;
    EXPECT_EQ(backward(list), values) << what;
    EXPECT_EQ(list.count(), int32_t(values.size())) << what;
    EXPECT_EQ(list.firstPos() == nullptr, values.empty()) << what;
    EXPECT_EQ(list.lastPos() == nullptr, values.empty()) << what;
}

IntList intListOf(std::initializer_list<int32_t> values)
{
    IntList list;
    for (int32_t v : values) {
        list.append(v);
    }
    return list;
}

// Walks forward only, which is what the iterator type used for Queue and Stack offers.
template <class Q, class It>
std::vector<int32_t> walk(Q& q)
{
    std::vector<int32_t> values;
    It it(q);
    int32_t v;
    for (it.first(); it.get(v); it.next()) {
        values.push_back(v);
    }
    return values;
}

TEST(DeQueueEdit, InsertionsAndRemovalsKeepBothChains)
{
    IntList list;
    list.append(2);
    list.prepend(1);
    list.append(4);
    // The tail is 4 at this point, so 3 lands between 2 and 4.
    list.insertBefore(list.lastPos(), 3);
    expectList(list, {1, 2, 3, 4}, "after inserts");
    list.insertBefore(list.firstPos(), 0);
    expectList(list, {0, 1, 2, 3, 4}, "insert before head");
    // Null is no place to insert, so the call is refused and the 9 is not stored.
    EXPECT_FALSE(list.insertBefore(nullptr, 9));

    int32_t out = -1;
    EXPECT_TRUE(list.popFront(out));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(list.removeLast(out));
    EXPECT_EQ(out, 4);
    // With 0 and 4 gone, this form without an output value drops the 3.
    EXPECT_TRUE(list.removeLast());
    expectList(list, {1, 2}, "after removals at the ends");
    EXPECT_TRUE(list.removeNode(list.firstPos()->mNext));
    expectList(list, {1}, "middle removed");
    EXPECT_FALSE(list.removeNode(nullptr));
}

TEST(DeQueueEdit, LastNodeRemovalEmptiesBothEnds)
{
    struct Case {
        const char* name;
        bool (*remove)(IntList&);
    };
    const Case cases[] = {
        {"popFront",
         [](IntList& l) {
             int32_t v;
             return l.popFront(v);
         }},
        {"removeLast with value",
         [](IntList& l) {
             int32_t v;
             return l.removeLast(v);
         }},
        {"removeLast", [](IntList& l) { return l.removeLast(); }},
        {"removeNode", [](IntList& l) { return l.removeNode(l.firstPos()); }},
        {"remove by value", [](IntList& l) { return l.remove(7); }},
    };
    for (const Case& c : cases) {
        IntList list = intListOf({7});
        EXPECT_TRUE(c.remove(list)) << c.name;
        expectList(list, {}, c.name);
        // The same removal is tried again on the empty list. For removeNode this means that
        // firstPos() hands it a null pointer, which it must refuse.
        EXPECT_FALSE(c.remove(list)) << c.name << " on an empty list";
        // Appending shows whether the removal reset the tail as well as the head. A tail left
        // behind would make this call link to a node that is gone, and the two ends would differ.
        list.append(8);
        EXPECT_EQ(list.firstPos(), list.lastPos()) << c.name;
        expectList(list, {8}, c.name);
    }
}

TEST(DeQueueEdit, EmptyRemovalsLeaveOutputUntouched)
{
    IntList list;
    int32_t out = 42;
    EXPECT_FALSE(list.popFront(out));
    EXPECT_FALSE(list.removeLast(out));
    EXPECT_EQ(out, 42);
}

TEST(DeQueueEdit, RemoveByValueTakesTheOccurrenceNearestTheHead)
{
    IntList list = intListOf({1, 5, 2, 5, 3});
    // The search starts at the head and one call removes one match, so the 5 between 1 and 2 goes
    // first and the 5 before 3 goes with the next call.
    EXPECT_TRUE(list.remove(5));
    expectList(list, {1, 2, 5, 3});
    EXPECT_TRUE(list.remove(5));
    expectList(list, {1, 2, 3});
    EXPECT_FALSE(list.remove(5));
    expectList(list, {1, 2, 3});
}

// Compares like a counted pointer: an empty side throws.
struct Checked {
    explicit Checked(int value = 0, bool empty = false) : mValue(value), mEmpty(empty) {}
    bool operator==(const Checked& other) const
    {
        if (mEmpty || other.mEmpty) {
            throw std::runtime_error("SmartPtr=0");
        }
        return mValue == other.mValue;
    }
    int mValue;
    bool mEmpty;
};

TEST(DeQueueEdit, ThrowingEqualityLeavesListUnchanged)
{
    DeQueue<Checked> list;
    list.append(Checked(1));
    list.append(Checked(0, true));
    list.append(Checked(2));
    // The search passes 1, meets the empty element and throws before it gets to 2. No node may
    // have been unlinked by then.
    EXPECT_THROW(list.remove(Checked(2)), std::runtime_error);
    EXPECT_EQ(list.count(), 3);
    // An empty argument already throws at the first comparison. The value 1 below can still be
    // removed, because it matches at the head before the search reaches the empty element.
    EXPECT_THROW(list.remove(Checked(0, true)), std::runtime_error);
    EXPECT_TRUE(list.remove(Checked(1)));
    EXPECT_EQ(list.count(), 2);
}

// Throws from its copy constructor once armed.
struct FragileCopy {
    explicit FragileCopy(int value) : mValue(value) {}
    FragileCopy(const FragileCopy& other) : mValue(other.mValue)
    {
        // Only negative values throw, so 1 can be stored while -1 fails during the copy into a new
        // node.
        if (sArmed && other.mValue < 0) {
            throw std::runtime_error("copy");
        }
    }
    FragileCopy& operator=(const FragileCopy&) = default;
    int mValue;
    static inline bool sArmed = true;
};

TEST(ListInsert, ThrowingCopyLeavesEveryListUnchanged)
{
    const FragileCopy bad(-1);
    DeQueue<FragileCopy> deque;
    deque.append(FragileCopy(1));
    // The copy has to succeed before any link or count changes. If a node were linked first, the
    // exception would leave the list with a node that was never finished.
    EXPECT_THROW(deque.append(bad), std::runtime_error);
    EXPECT_THROW(deque.prepend(bad), std::runtime_error);
    EXPECT_THROW(deque.insertBefore(deque.firstPos(), bad), std::runtime_error);
    EXPECT_EQ(deque.count(), 1);
    EXPECT_EQ(deque.firstPos(), deque.lastPos());
    // Neither the failed prepend() nor the failed insertBefore() may have touched the back link of
    // the head.
    EXPECT_EQ(deque.firstPos()->mPrev, nullptr);

    Queue<FragileCopy> queue;
    // The queue is empty here, so a failed first append must leave its head null and its count 0.
    EXPECT_THROW(queue.append(bad), std::runtime_error);
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.firstPos(), nullptr);

    Stack<FragileCopy> stack;
    EXPECT_THROW(stack.push(bad), std::runtime_error);
    EXPECT_EQ(stack.count(), 0);
}

TEST(DeQueueCopy, CopiesAssignmentAppendAllAndMoveAll)
{
    IntList source = intListOf({1, 2, 3});
    IntList copy(source);
    expectList(copy, {1, 2, 3}, "copy");

    // Starts with a value of its own, which the assignment has to discard.
    IntList target = intListOf({9});
    target = source;
    expectList(target, {1, 2, 3}, "assigned");

    // appendAll() copies and leaves the source full, which the moveAll() below relies on;
    // moveAll() empties it.
    target.appendAll(source);
    expectList(target, {1, 2, 3, 1, 2, 3}, "appendAll");

    IntList mover = intListOf({0});
    mover.moveAll(source);
    expectList(mover, {0, 1, 2, 3}, "moveAll target");
    expectList(source, {}, "moveAll source");
}

TEST(DeQueueCopy, SelfOperationsChangeNothing)
{
    IntList list = intListOf({1, 2});
    IntList& alias = list;
    list = alias;
    // Given itself, appendAll() must not double the values, and moveAll() must not empty the list.
    list.appendAll(alias);
    list.moveAll(alias);
    expectList(list, {1, 2});
}

// Copying and assigning take over the values but not the registered iterators. Otherwise, emptying
// or destroying the copies in the inner block would clear or detach the iterator on the source.
TEST(DeQueueCopy, CopyHasNoIteratorsAndSourceIteratorsKeepWalkingTheSource)
{
    IntList source = intListOf({1, 2});
    IntListIterator it(source);
    it.first();
    {
        IntList copy(source);
        copy.removeAll();  // would clear it, were it registered on the copy
        IntList assigned;
        assigned = source;
        assigned.removeAll();
    }
    int32_t v;
    ASSERT_TRUE(it.get(v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(it.container(), &source);
}

TEST(DeQueueCopy, ElementsShareTheirObjectWithTheCaller)
{
    auto shared = std::make_shared<int>(5);
    DeQueue<std::shared_ptr<int>> list;
    list.append(shared);
    {
        DeQueue<std::shared_ptr<int>> copy(list);
        // One reference belongs to the local variable, one to the node in the list and one to the
        // node in the copy.
        EXPECT_EQ(shared.use_count(), 3);
    }
    std::shared_ptr<int> out;
    list.popFront(out);
    EXPECT_EQ(out, shared);
    // The references left are the local variable and the output value: 3 - 1 for the destroyed
    // copy, + 1 for the output, - 1 for the removed node.
    EXPECT_EQ(shared.use_count(), 2) << "the node's copy is gone";
}

TEST(QueueAndStack, OrderOfPopsAndWalks)
{
    IntQueue queue;
    IntStack stack;
    for (int32_t v : {1, 2, 3}) {
        queue.append(v);
        stack.push(v);
    }
    EXPECT_EQ((walk<IntQueue, IntQueueIterator>(queue)), (std::vector<int32_t>{1, 2, 3}));
    // A stack is walked from the top, so the value pushed last comes first.
    EXPECT_EQ((walk<IntStack, IntStackIterator>(stack)), (std::vector<int32_t>{3, 2, 1}));

    IntQueue queueCopy(queue);
    IntStack stackCopy(stack);
    IntStack stackAssigned;
    // Gives the assignment an old value to discard; 99 must not turn up among the values popped
    // later.
    stackAssigned.push(99);
    // A stack copied by pushing its values in walk order would come out reversed, so the copy and
    // the assigned stack must pop in the same order as the original.
    stackAssigned = stack;
    std::vector<int32_t> fromQueue, fromCopy, fromStack, fromStackCopy, fromAssigned;
    int32_t v;
    while (queue.popFront(v))
        fromQueue.push_back(v);
    // The original is already empty here, so the values can only come from nodes that the copy
    // owns itself.
    while (queueCopy.popFront(v))
        fromCopy.push_back(v);
    while (stack.pop(v))
        fromStack.push_back(v);
    while (stackCopy.pop(v))
        fromStackCopy.push_back(v);
    while (stackAssigned.pop(v))
        fromAssigned.push_back(v);
    EXPECT_EQ(fromQueue, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(fromCopy, fromQueue);
    EXPECT_EQ(fromStack, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(fromStackCopy, fromStack);
    EXPECT_EQ(fromAssigned, fromStack);
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(stackCopy.count(), 0);
}

TEST(QueueAndStack, PopOfLastNodeThenAppendRebuildsEnds)
{
    IntQueue queue;
    queue.append(1);
    int32_t v = 0;
    EXPECT_TRUE(queue.popFront(v));
    EXPECT_FALSE(queue.popFront(v));
    EXPECT_EQ(v, 1);
    // The pop of the only node must have reset both ends. With a stale tail, 2 would be linked
    // behind a removed node and the walk from the head would miss it.
    queue.append(2);
    queue.append(3);
    EXPECT_EQ((walk<IntQueue, IntQueueIterator>(queue)), (std::vector<int32_t>{2, 3}));
    IntQueue& alias = queue;
    queue = alias;
    EXPECT_EQ(queue.count(), 2);
}

// The notices: iterators on a node that goes lose their position, at the moment it goes.
TEST(ListNotices, IteratorsOnRemovedNodeLosePositionOthersKeepTheirs)
{
    IntList list = intListOf({1, 2, 3});
    IntListIterator a(list), b(list), elsewhere(list);
    a.first();
    a.next();
    b.first();
    b.next();
    // Two iterators stand on the node 2, which is about to go, and a third on 3, which stays.
    elsewhere.last();
    list.remove(2);
    int32_t v;
    EXPECT_FALSE(a.get(v));
    EXPECT_FALSE(b.get(v));
    // Only the position is lost. The iterator remains registered, so first() can place it again.
    EXPECT_TRUE(a.isAttached());
    a.next();
    EXPECT_FALSE(a.get(v)) << "next does not resume the walk";
    ASSERT_TRUE(elsewhere.get(v));
    EXPECT_EQ(v, 3);
    a.first();
    ASSERT_TRUE(a.get(v));
    EXPECT_EQ(v, 1);
}

TEST(ListNotices, EveryRemovalFormNotifies)
{
    struct Case {
        const char* name;
        void (*remove)(IntList&);
        // Tells where to place the iterator so that it stands on a node the call removes: the
        // head, or the tail for removeLast().
        bool onHead;
    };
    const Case cases[] = {
        {"popFront",
         [](IntList& l) {
             int32_t v;
             l.popFront(v);
         },
         true},
        {"removeLast", [](IntList& l) { l.removeLast(); }, false},
        {"removeNode", [](IntList& l) { l.removeNode(l.firstPos()); }, true},
        {"removeAll", [](IntList& l) { l.removeAll(); }, true},
        {"assignment",
         [](IntList& l) {
             // Assignment removes the old nodes although the list itself lives on, so the iterator
             // loses its position but stays attached.
             l = intListOf({5, 6});
         },
         true},
    };
    for (const Case& c : cases) {
        IntList list = intListOf({1, 2});
        IntListIterator it(list);
        c.onHead ? it.first() : it.last();
        c.remove(list);
        EXPECT_FALSE(it.hasPosition()) << c.name;
        EXPECT_TRUE(it.isAttached()) << c.name;
    }

    IntList other = intListOf({1});
    IntList mover;
    IntListIterator onOther(other);
    onOther.first();
    // The values live on in the other list, but an iterator on the emptied list does not follow
    // them there.
    mover.moveAll(other);
    EXPECT_FALSE(onOther.hasPosition()) << "moveAll empties the other list";

    IntQueue queue;
    queue.append(1);
    IntQueueIterator qi(queue);
    qi.first();
    int32_t v;
    queue.popFront(v);
    EXPECT_FALSE(qi.hasPosition());

    IntStack stack;
    stack.push(1);
    stack.push(2);
    IntStackIterator si(stack);
    // The iterator stands on the top node 2, which the pop takes. It is then put on the remaining
    // 1 for the removeAll() check.
    si.first();
    stack.pop(v);
    EXPECT_FALSE(si.hasPosition());
    si.first();
    stack.removeAll();
    EXPECT_FALSE(si.hasPosition());
}

TEST(ListNotices, InsertionsTellNobody)
{
    IntList list = intListOf({2});
    IntListIterator it(list);
    it.first();
    list.prepend(1);
    list.append(3);
    int32_t v;
    ASSERT_TRUE(it.get(v));
    EXPECT_EQ(v, 2);
    // The iterator stayed on 2, yet a step back finds the 1 that was put in front of it after it
    // was placed.
    it.prev();
    ASSERT_TRUE(it.get(v));
    EXPECT_EQ(v, 1);
}

TEST(ListNotices, DyingListsDetachTheirIterators)
{
    // Owning pointers let the containers die before the iterators, which are destroyed at the end
    // of the test and must not reach for a container then.
    auto deque = std::make_unique<IntList>(intListOf({1}));
    auto queue = std::make_unique<IntQueue>();
    auto stack = std::make_unique<IntStack>();
    queue->append(1);
    stack->push(1);
    IntListIterator di(*deque);
    IntQueueIterator qi(*queue);
    IntStackIterator si(*stack);
    di.first();
    qi.first();
    si.first();
    deque.reset();
    queue.reset();
    stack.reset();
    int32_t v;
    // The casts give the braced list one element type, since the iterators are of different types
    // and share only their base.
    for (const IteratorBase* it :
         {static_cast<IteratorBase*>(&di), static_cast<IteratorBase*>(&qi), static_cast<IteratorBase*>(&si)}) {
        EXPECT_FALSE(it->isAttached());
        EXPECT_FALSE(it->hasPosition());
    }
    // After detaching, the iterators must act like ones that had no container: reads fail, first()
    // gives null and the count is 0.
    EXPECT_FALSE(di.get(v));
    EXPECT_EQ(di.first(), nullptr);
    EXPECT_EQ(qi.count(), 0);
}

}  // namespace
