/*
 * Pins down how Array grows, inserts, replaces, removes, reserves and copies, and how
 * ForwardIterator copes with an array that changes or dies under it. Helpers build arrays by
 * appending and read them back through get, so that contents and capacity can be compared
 * separately. Arrays of shared_ptr show through use_count whether a vacated cell still owns
 * something, and small types that count or throw on assignment show how elements get into cells.
 * Refused and failed operations have to leave the array as it was.
 */
#include "containers/Array.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "containers/ForwardIterator.h"
#include "support/TestSupport.h"

namespace {

using IntArray = Array<int32_t>;
using Handle = std::shared_ptr<int>;
using HandleArray = Array<Handle>;
using IntArrayIterator = ForwardIterator<IntArray, int32_t, int32_t>;

// Reads until get refuses an index, so it sees the count and not the capacity; spare cells never
// show up.
std::vector<int32_t> contents(const IntArray& array)
{
    std::vector<int32_t> values;
    int32_t value = 0;
    for (uint32_t i = 0; array.get(i, value); ++i) {
        values.push_back(value);
    }
    return values;
}

// Single appends make the capacity follow the growth rule: three values give 3, five give 5, six
// give 9. Capacity checks rely on the block coming back as grown, since a copy would be cut to the
// count.
IntArray filled(std::initializer_list<int32_t> values)
{
    IntArray array;
    for (int32_t v : values) {
        array.append(v);
    }
    return array;
}

// Counts the assignments into its cells, to tell assignment from copy construction.
struct Counted {
    Counted() = default;
    Counted(const Counted& other) : mValue(other.mValue) { ++sCopies; }
    Counted& operator=(const Counted& other)
    {
        mValue = other.mValue;
        ++sAssignments;
        return *this;
    }
    int mValue = -1;
    static inline int sCopies = 0;
    static inline int sAssignments = 0;
};

TEST(ArrayGrowth, AppendsGrowByTheCapacityRule)
{
    IntArray array;
    // From 2 on, a full block grows to twice its capacity minus one: 3, 5, 9, 17. From 1 that
    // would give 1 again, so the second append needs its own step to 2.
    const uint32_t expected[] = {1, 2, 3, 5, 5, 9, 9, 9, 9, 17, 17};
    for (int32_t i = 0; i < 11; ++i) {
        ASSERT_TRUE(array.append(i * 10));
        EXPECT_EQ(array.capacity(), expected[i]) << "after append " << i + 1;
    }
    EXPECT_EQ(contents(array), (std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(ArrayGrowth, LongerRunsFollowTwiceCapacityMinusOne)
{
    IntArray array;
    std::vector<uint32_t> capacities;
    // The 66th append overfills the block of 65 and brings out the last step, 2 * 65 - 1 = 129.
    for (int32_t i = 0; i < 66; ++i) {
        array.append(i);
        if (capacities.empty() || capacities.back() != array.capacity()) {
            capacities.push_back(array.capacity());
        }
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 5, 9, 17, 33, 65, 129}));
}

TEST(ArrayInsert, PositionsAndRefusals)
{
    struct Case {
        const char* name;
        uint32_t index;
        bool ok;
        std::vector<int32_t> after;
        uint32_t capacity;
    };
    // Each case starts with a full block of three. Indexes 0 to 3 are accepted and grow it to 2 *
    // 3 - 1 = 5; anything larger is refused without growth. uint32_t(-1) is 4294967295 and is
    // refused like any other large index.
    const Case cases[] = {
        {"at count appends", 3, true, {1, 2, 3, 9}, 5},
        {"past count refused", 4, false, {1, 2, 3}, 3},
        {"at front of full array grows", 0, true, {9, 1, 2, 3}, 5},
        {"in the middle", 1, true, {1, 9, 2, 3}, 5},
        {"negative index is huge", uint32_t(-1), false, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        IntArray array = filled({1, 2, 3});
        ASSERT_EQ(array.capacity(), 3u);
        EXPECT_EQ(array.insert(c.index, 9), c.ok) << c.name;
        EXPECT_EQ(contents(array), c.after) << c.name;
        EXPECT_EQ(array.capacity(), c.capacity) << c.name;
    }
}

TEST(ArrayInsert, ValueFromOwnCellSurvivesTheShift)
{
    IntArray array = filled({1, 2, 3});
    int32_t out;
    array.removeLast(out);  // room for one more without growing
    // Points at the cell that holds 2. Shifting {1, 2} to the right puts 1 into that cell, so
    // insert must take the value first, or the result would be {1, 1, 2}.
    const int32_t* second = array.firstPos() + 1;
    ASSERT_TRUE(array.insert(0, *second));
    EXPECT_EQ(contents(array), (std::vector<int32_t>{2, 1, 2}));
}

TEST(ArrayInsert, CellsTakeElementsByAssignment)
{
    Array<Counted> array;
    Counted c;
    c.mValue = 7;
    // The counter is shared by all instances, so it is cleared just before the measured part. The
    // second append grows the block, so the zero also covers carrying old elements over.
    Counted::sCopies = 0;
    array.append(c);
    array.append(c);
    EXPECT_EQ(Counted::sCopies, 0);
    Counted out;
    ASSERT_TRUE(array.get(1, out));
    EXPECT_EQ(out.mValue, 7);
}

TEST(ArrayGet, EmptyOrOutOfRangeLeavesOutputUntouched)
{
    IntArray empty;
    int32_t out = 42;
    EXPECT_FALSE(empty.get(0, out));
    IntArray array = filled({5});
    EXPECT_FALSE(array.get(1, out));
    EXPECT_EQ(out, 42);
    EXPECT_TRUE(array.get(0, out));
    EXPECT_EQ(out, 5);
}

TEST(ArraySetAt, ReplacesAddsAndRefuses)
{
    IntArray array = filled({1, 2});  // count 2, capacity 2
    array.append(3);
    int32_t out;
    array.removeLast(out);  // count 2, capacity 3
    ASSERT_EQ(array.capacity(), 3u);
    // setAt goes by the capacity as well as the count: 4 is beyond the capacity of 3 and is
    // refused, while 0 is below the count and replaces.
    EXPECT_FALSE(array.setAt(4, 9));
    EXPECT_TRUE(array.setAt(0, 7));
    EXPECT_EQ(contents(array), (std::vector<int32_t>{7, 2}));
    // The index equal to the capacity appends, landing at the count.
    IntArray other = filled({1, 2, 3});
    other.removeLast(out);
    EXPECT_TRUE(other.setAt(3, 9));
    EXPECT_EQ(contents(other), (std::vector<int32_t>{1, 2, 9}));
}

TEST(ArraySetAt, AfterReserveSkippedCellsHoldDefaults)
{
    HandleArray handles;
    handles.reserve(3);
    EXPECT_EQ(handles.capacity(), 3u);
    // Index 2 is past the count of 0 but inside the reserved cells, so it is accepted and the
    // count jumps to 3, taking in cells 0 and 1.
    EXPECT_TRUE(handles.setAt(2, std::make_shared<int>(5)));
    EXPECT_EQ(handles.count(), 3u);
    // Starts non-null, so a null afterwards proves that get copied the empty cell out.
    Handle h = std::make_shared<int>(1);
    ASSERT_TRUE(handles.get(0, h));
    EXPECT_EQ(h, nullptr);

    IntArray numbers;
    numbers.reserve(4);
    EXPECT_TRUE(numbers.setAt(3, 8));
    EXPECT_EQ(contents(numbers), (std::vector<int32_t>{0, 0, 0, 8}));
}

TEST(ArrayRemove, RemovalsShiftAndReleaseTheVacatedCell)
{
    Handle shared = std::make_shared<int>(1);
    HandleArray handles;
    for (int i = 0; i < 3; ++i) {
        handles.append(shared);
    }
    // The local handle is one owner and the three cells are the others. A number that stays high
    // after a removal would mean that a cell past the count still holds a reference.
    EXPECT_EQ(shared.use_count(), 4);
    EXPECT_TRUE(handles.removeAt(2));
    EXPECT_EQ(shared.use_count(), 3) << "the vacated cell keeps no reference";
    EXPECT_EQ(handles.capacity(), 3u);

    Handle out;
    EXPECT_TRUE(handles.removeFirst(out));
    EXPECT_EQ(out, shared);
    // out owns a reference too, so it is dropped before counting; the local handle and the
    // remaining cell make 2.
    out.reset();
    EXPECT_EQ(shared.use_count(), 2);
    EXPECT_TRUE(handles.removeLast(out));
    out.reset();
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(handles.count(), 0u);

    Handle untouched = std::make_shared<int>(2);
    EXPECT_FALSE(handles.removeFirst(untouched));
    EXPECT_FALSE(handles.removeLast(untouched));
    EXPECT_FALSE(handles.removeAt(0));
    EXPECT_NE(untouched, nullptr);
}

TEST(ArrayRemove, OrderAfterRemovingFromFrontAndMiddle)
{
    IntArray array = filled({1, 2, 3, 4, 5});
    int32_t out = 0;
    EXPECT_TRUE(array.removeFirst(out));
    EXPECT_EQ(out, 1);
    // The array is {2, 3, 4, 5} by now, so index 1 names the 3. Index 3 then equals the new count
    // and is refused.
    EXPECT_TRUE(array.removeAt(1));
    EXPECT_EQ(contents(array), (std::vector<int32_t>{2, 4, 5}));
    EXPECT_FALSE(array.removeAt(3));
}

TEST(ArrayRemove, TakeFirstEmptiesFromTheFrontAndReleasesTheLastCell)
{
    Handle a = std::make_shared<int>(1);
    Handle b = std::make_shared<int>(2);
    HandleArray handles;
    handles.append(a);
    handles.append(b);

    Handle out;
    ASSERT_TRUE(handles.takeFirst(&out));
    EXPECT_EQ(out, a);
    EXPECT_EQ(handles.count(), 1u);
    // The freed last cell no longer holds b: only the local and the first cell do.
    EXPECT_EQ(b.use_count(), 2);
    // Taking b overwrites the a held in out, which leaves a with its local owner alone.
    ASSERT_TRUE(handles.takeFirst(&out));
    EXPECT_EQ(out, b);
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(b.use_count(), 2);

    EXPECT_FALSE(handles.takeFirst(&out));
    EXPECT_EQ(out, b);
    handles.append(a);
    // With no place to put the element, nothing is taken.
    EXPECT_FALSE(handles.takeFirst(nullptr));
    EXPECT_EQ(handles.count(), 1u);
}

TEST(ArrayRemove, RemoveAllFreesStorageAndStartsAgainAtOne)
{
    Handle shared = std::make_shared<int>(1);
    HandleArray handles;
    handles.append(shared);
    handles.append(shared);
    // removeLast keeps the block, but removeAll gives it back, so growth begins at 1 again.
    handles.removeAll();
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(handles.capacity(), 0u);
    EXPECT_EQ(handles.firstPos(), nullptr);
    handles.append(shared);
    EXPECT_EQ(handles.capacity(), 1u);
}

TEST(ArrayReserve, SetsExactCapacityOnlyWhenGrowing)
{
    IntArray array = filled({1, 2, 3});
    int32_t out;
    array.removeLast(out);  // count 2, capacity 3
    array.reserve(2);
    EXPECT_EQ(array.capacity(), 3u);
    // A larger request is met exactly, where appending would go from 3 to 5 and then 9.
    array.reserve(7);
    EXPECT_EQ(array.capacity(), 7u);
    EXPECT_EQ(contents(array), (std::vector<int32_t>{1, 2}));
}

TEST(ArrayReserve, RefusedBlockLeavesTheArrayAsItWas)
{
#if !defined(TARVO_BLOCK_HEAP)
    GTEST_SKIP() << "only the block heap answers an impossible request with null";
#else
    Array<double> array;
    // Two values fill a block of 2, so the append after the refused reserve has to grow it.
    array.append(1.5);
    array.append(2.5);
    LogCapture log;
    array.reserve(0x40000000u);  // 8 GiB
    EXPECT_TRUE(log.contains("Heap out of memory"));
    EXPECT_EQ(array.capacity(), 2u);
    EXPECT_EQ(array.count(), 2u);
    double value = 0;
    ASSERT_TRUE(array.get(1, value));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(array.append(3.5)) << "the array still grows normally";
#endif
}

TEST(ArrayAppendFrom, AppendsFromOwnStorageWhileGrowing)
{
    // The source lies inside the block that the growth replaces.
    HandleArray handles;
    for (int i = 0; i < 3; ++i) {
        handles.append(std::make_shared<int>(i));
    }
    ASSERT_EQ(handles.capacity(), 3u);
    // The block is full, so it must grow while the source still points into the old one; the old
    // cells have to stay intact until they are read.
    EXPECT_EQ(handles.appendFrom(handles.firstPos(), 3), 3u);
    ASSERT_EQ(handles.count(), 6u);
    for (uint32_t i = 0; i < 6; ++i) {
        Handle h;
        ASSERT_TRUE(handles.get(i, h));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(*h, int(i % 3));
    }
    IntArray numbers = filled({4, 5});
    numbers.appendFrom(numbers.firstPos() + 1, 1);
    EXPECT_EQ(contents(numbers), (std::vector<int32_t>{4, 5, 5}));
}

TEST(ArrayCopy, CopySizedToCountAndIndependent)
{
    IntArray source = filled({1, 2, 3, 4, 5, 6});
    int32_t out;
    // Leaves five values in a block of 9, so a copy with capacity 5 shows that spare room is not
    // copied.
    source.removeLast(out);
    ASSERT_EQ(source.capacity(), 9u);
    IntArray copy(source);
    EXPECT_EQ(copy.count(), 5u);
    EXPECT_EQ(copy.capacity(), 5u);
    copy.setAt(0, 99);
    EXPECT_EQ(contents(source), (std::vector<int32_t>{1, 2, 3, 4, 5}));

    IntArray empty;
    IntArray emptyCopy(empty);
    EXPECT_EQ(emptyCopy.capacity(), 0u);
    EXPECT_EQ(emptyCopy.firstPos(), nullptr);
}

TEST(ArrayCopy, AssignmentReplacesAndSelfAssignmentKeeps)
{
    IntArray target = filled({7, 8, 9, 10});
    IntArray source = filled({1, 2});
    target = source;
    EXPECT_EQ(contents(target), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(target.capacity(), 2u);

    IntArray& alias = source;
    // Source and target are one array here, so freeing the target's cells before copying would
    // lose the values.
    source = alias;
    EXPECT_EQ(contents(source), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(source.capacity(), 2u);
}

TEST(ArrayCopy, ThrowingElementDuringGrowthKeepsOldStorage)
{
    struct Fussy {
        Fussy() = default;
        Fussy(const Fussy&) = default;
        Fussy& operator=(const Fussy& other)
        {
            if (other.mPoison) {
                throw 1;
            }
            mValue = other.mValue;
            return *this;
        }
        int mValue = 0;
        bool mPoison = false;
    };
    Array<Fussy> array;
    Fussy good;
    good.mValue = 3;
    array.append(good);
    Fussy poison;
    poison.mPoison = true;
    // The block of 1 is full, so the throw comes during growth. The count, the capacity and the
    // stored 3 have to remain those of the old block.
    EXPECT_THROW(array.append(poison), int);
    EXPECT_EQ(array.count(), 1u);
    EXPECT_EQ(array.capacity(), 1u);
    Fussy out;
    ASSERT_TRUE(array.get(0, out));
    EXPECT_EQ(out.mValue, 3);
}

namespace {
// Assignments succeed until the budget runs out; then one throws.
int gAssignBudget = -1;
struct Budgeted {
    Budgeted() = default;
    explicit Budgeted(int value) : mValue(value) {}
    Budgeted(const Budgeted&) = default;
    Budgeted& operator=(const Budgeted& other)
    {
        // At 0 it throws, a positive budget goes down by one, and a negative one never runs out.
        if (gAssignBudget == 0)
            throw 2;
        if (gAssignBudget > 0)
            --gAssignBudget;
        mValue = other.mValue;
        return *this;
    }
    int mValue = 0;
};
}  // namespace

// The leak check of the sanitizer build catches storage a failed copy leaves behind.
TEST(ArrayCopy, CopyConstructionThatThrowsFreesItsStorage)
{
    Array<Budgeted> source;
    for (int i = 0; i < 5; ++i)
        source.append(Budgeted(i));
    // The cells for 0 and 1 are filled, then the third assignment throws inside the constructor.
    // The half-built copy is never destroyed as a whole object, so its block must be freed on the
    // way out.
    gAssignBudget = 2;
    EXPECT_THROW({ Array<Budgeted> copy(source); }, int);
    // The budget is global, so it goes back to unlimited for the copy below and for later tests.
    gAssignBudget = -1;
    Array<Budgeted> copy(source);
    EXPECT_EQ(copy.count(), 5u);
}

TEST(ArrayIterator, NoticesGrowthAndShiftsWithoutBeingTold)
{
    IntArray array = filled({10, 20, 30});
    IntArrayIterator it(array);
    int32_t value = 0;
    it.first();
    it.next();
    ASSERT_TRUE(it.get(value));
    EXPECT_EQ(value, 20);

    array.removeAt(0);
    ASSERT_TRUE(it.get(value));
    EXPECT_EQ(value, 30) << "the element that moved into the cell";

    IntArrayIterator atEnd(array);
    atEnd.first();
    atEnd.next();  // on the last cell
    array.removeAt(0);
    EXPECT_FALSE(atEnd.get(value)) << "the last cell is past the end now";

    array.append(40);
    array.append(50);
    array.append(60);  // grows: the storage moves
    // The array is {30, 40, 50, 60}, so a second cell exists, but the old position is no longer
    // valid once the storage has moved. first() must be called again before get works.
    EXPECT_FALSE(it.get(value));
    it.first();
    ASSERT_TRUE(it.get(value));
    EXPECT_EQ(value, 30);
}

TEST(ArrayIterator, EmptiedArrayKeepsStorageButYieldsNothing)
{
    IntArray never;
    IntArrayIterator none(never);
    EXPECT_EQ(none.first(), nullptr);
    int32_t value;
    EXPECT_FALSE(none.get(value));

    IntArray array = filled({1});
    int32_t out;
    array.removeLast(out);
    IntArrayIterator it(array);
    // removeLast kept the block, so first() has a cell to point at although the count is 0, and
    // get refuses it. The array above never had a block, hence its null.
    EXPECT_NE(it.first(), nullptr);
    EXPECT_FALSE(it.get(value));
    it.next();
    EXPECT_EQ(it.position(), nullptr);
}

TEST(ArrayIterator, DyingArrayDetachesItsIterator)
{
    // Held by pointer so that the array can die before its iterator.
    auto array = std::make_unique<IntArray>(filled({1, 2}));
    IntArrayIterator it(*array);
    it.first();
    array.reset();
    EXPECT_FALSE(it.isAttached());
    EXPECT_FALSE(it.hasPosition());
    int32_t value;
    EXPECT_FALSE(it.get(value));
    EXPECT_EQ(it.count(), 0);
}

}  // namespace
