/*
 * Exercises the counted pointer CountPtr: how handles share one count, when the object they hold
 * is deleted, and what empty handles do. Several small types write to the global gEvents as they
 * are destroyed, and the fixture clears that record before each test, so a test can see whether
 * objects died and in which order. Tests concerned with memory also compare the number of live
 * heap allocations with a baseline taken at their start. The last test uses up the whole heap and
 * has to give it back before it checks its results.
 */
#include "containers/CountPtr.h"

#include "containers/MemoryAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;

// Records its destruction, so that tests see what was deleted and when.
struct Tracked {
    explicit Tracked(std::string name) : mName(std::move(name)) {}
    ~Tracked() { gEvents.push_back("~" + mName); }
    std::string mName;
};

// Compares by value, as a reference frame does.
struct Frame {
    double mX;
    bool operator==(const Frame& other) const { return mX == other.mX; }
    bool operator!=(const Frame& other) const { return mX != other.mX; }
};

// Compares by identity and is deleted through its virtual destructor, as a control is.
struct Control {
    virtual ~Control() { gEvents.push_back("~Control"); }
    bool operator==(const Control& other) const { return this == &other; }
    bool operator!=(const Control& other) const { return this != &other; }
};

struct Window : Control {
    ~Window() override { gEvents.push_back("~Window"); }
    std::string mTitle = std::string(100, 'w');  // Owns memory of its own that must go too.
};

// A global handle whose object looks at that very handle while it dies.
struct Watcher;
CountPtr<Watcher> gWatched;
struct Watcher {
    ~Watcher()
    {
        gEvents.push_back("valid " + std::to_string(gWatched.isValid()) + " count " +
                          std::to_string(gWatched.refCount()));
    }
};

struct Node {
    CountPtr<Node> mNext;
    std::string mName;
};

// Without a block heap this returns 0 both for the baseline and afterwards, so the comparison
// holds trivially and the event record alone decides the test.
std::int32_t liveHeapAllocations()
{
    if (gHeap == nullptr)
        return 0;
    std::int32_t runs, lengths, allocations, lists;
    gHeap->getStatistics(runs, lengths, allocations, lists);
    return allocations;
}

class CountPtrTest : public testing::Test {
protected:
    void SetUp() override
    {
        createHeap();
        gEvents.clear();
        // Room for the events is taken before a test reads its baseline; otherwise the growth of
        // this vector during a destruction would itself change the number of live allocations.
        gEvents.reserve(16);
    }
};

}  // namespace

TEST_F(CountPtrTest, EmptyHandlesHoldNothingAndThrowOnUse)
{
    CountPtr<Frame> byDefault;
    CountPtr<Frame> fromNull(nullptr);
    CountPtr<Frame> copied(byDefault);
    CountPtr<Frame> full(new Frame{1.0});
    for (const CountPtr<Frame>* h : {&byDefault, &fromNull, &copied}) {
        EXPECT_FALSE(h->isValid());
        // An empty handle reports -1, which keeps it apart from the 0 that a handle shows while
        // its object is being deleted.
        EXPECT_EQ(h->refCount(), -1);
    }
    // Comparisons go through the pointees, so an empty handle on either side throws, and two empty
    // handles throw as well instead of being equal.
    struct Case {
        const char* name;
        std::function<void()> use;
    } const cases[] = {
        {"->", [&] { (void)byDefault->mX; }},
        {"*", [&] { (void)*fromNull; }},
        {"== empty left", [&] { (void)(byDefault == full); }},
        {"== empty right", [&] { (void)(full == byDefault); }},
        {"== both empty", [&] { (void)(byDefault == copied); }},
        {"!= empty left", [&] { (void)(copied != full); }},
        {"!= empty right", [&] { (void)(full != copied); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.use();
            ADD_FAILURE() << "nothing thrown";
        } catch (const char* text) {
            EXPECT_STREQ(text, "SmartPtr=0");
        }
    }
    // The text is a plain character pointer: it is caught as char* and as an untyped pointer too.
    EXPECT_THROW((void)*byDefault, char*);
    EXPECT_THROW((void)*byDefault, const void*);
    // The comparisons that threw must not have left a reference behind on the full handle.
    EXPECT_EQ(full.refCount(), 1);
}

TEST_F(CountPtrTest, CopiesShareOneCountAndTheLastOneDeletes)
{
    const std::int32_t baseline = liveHeapAllocations();
    {
        CountPtr<Tracked> a(new Tracked("a"));
        EXPECT_EQ(a.refCount(), 1);
        {
            CountPtr<Tracked> b(a);
            EXPECT_EQ(a.refCount(), 2);
            EXPECT_EQ(b.refCount(), 2);
            EXPECT_EQ(&*a, &*b);
            CountPtr<Tracked> c;
            c = b;
            EXPECT_EQ(a.refCount(), 3);
        }
        // Both b and c ended with the inner block, so the count falls from 3 back to 1 and nothing
        // is deleted yet.
        EXPECT_EQ(a.refCount(), 1);
        EXPECT_TRUE(gEvents.empty());
        EXPECT_EQ(a->mName, "a");
    }
    EXPECT_EQ(gEvents, std::vector<std::string>{"~a"});
    EXPECT_EQ(liveHeapAllocations(), baseline);  // The object, its text and the block are all gone.
}

TEST_F(CountPtrTest, CopyAssignmentToItselfOrWithinOneBlockChangesNothing)
{
    CountPtr<Tracked> a(new Tracked("a"));
    CountPtr<Tracked> b(a);
    CountPtr<Tracked>& alias = a;
    // The block's count is 2 here. Whether the right side is the same handle or another one on the
    // same block, taking and releasing must cancel out, so the count stays 2.
    a = alias;
    a = b;
    b = a;
    EXPECT_EQ(a.refCount(), 2);
    CountPtr<Tracked> e1, e2;
    e1 = e2;
    EXPECT_FALSE(e1.isValid());
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(CountPtrTest, AssignmentReleasesTheOldObjectOnlyWhenItWasTheLastHandle)
{
    struct Case {
        const char* name;
        bool shared;  // Another handle keeps the old object alive.
        std::function<void(CountPtr<Tracked>&)> assign;
        bool validAfter;
    };
    CountPtr<Tracked> other(new Tracked("other"));
    const Case cases[] = {
        {"null, last handle", false, [](CountPtr<Tracked>& h) { h = nullptr; }, false},
        {"null, shared", true, [](CountPtr<Tracked>& h) { h = nullptr; }, false},
        {"empty handle, last", false, [](CountPtr<Tracked>& h) { h = CountPtr<Tracked>(); }, false},
        {"empty handle, shared", true, [](CountPtr<Tracked>& h) { h = CountPtr<Tracked>(); }, false},
        {"new object, last", false, [](CountPtr<Tracked>& h) { h = new Tracked("new"); }, true},
        {"other handle, last", false, [&](CountPtr<Tracked>& h) { h = other; }, true},
        {"other handle, shared", true, [&](CountPtr<Tracked>& h) { h = other; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gEvents.clear();
        CountPtr<Tracked> h(new Tracked("old"));
        CountPtr<Tracked> keeper;
        // With a keeper the old object has a count of 2, so the assignment lowers it to 1 and no
        // event appears. Without one the count goes from 1 to 0 and the event is "~old".
        if (c.shared)
            keeper = h;
        c.assign(h);
        EXPECT_EQ(h.isValid(), c.validAfter);
        // Compared while h is still alive, so an object that h has just taken has not yet added
        // its own event. The clear at the start of the next round drops what h leaves behind.
        EXPECT_EQ(gEvents, c.shared ? std::vector<std::string>{} : std::vector<std::string>{"~old"});
        if (c.shared) {
            EXPECT_EQ(keeper.refCount(), 1);
        }
    }
    // The handles that took this object ended with their rounds, so only the original reference is
    // left.
    EXPECT_EQ(other.refCount(), 1);
}

TEST_F(CountPtrTest, RawAssignmentReleasesBeforeItAllocates)
{
    CountPtr<Tracked> h(new Tracked("first"));
    // The new object is built before the assignment operator runs, so both objects exist for a
    // moment. The assignment then deletes the first one and counts the second from 1.
    h = new Tracked("second");
    EXPECT_EQ(h->mName, "second");
    EXPECT_EQ(h.refCount(), 1);
    EXPECT_EQ(gEvents, std::vector<std::string>{"~first"});
}

TEST_F(CountPtrTest, DyingObjectStillSeesItsHandleWithCountZero)
{
    gWatched = new Watcher;
    // The count goes from 1 to 0 first, then the object is deleted, and only then is the handle
    // cleared. The destructor of Watcher reads the handle in between, which is why it reports
    // valid with count 0.
    gWatched.release();
    EXPECT_EQ(gEvents, std::vector<std::string>{"valid 1 count 0"});
    EXPECT_FALSE(gWatched.isValid());
    gWatched.release();  // A second release of an empty handle does nothing.
}

TEST_F(CountPtrTest, ComparisonsUseThePointeesOperators)
{
    // f1 and f2 hold separate objects with the same value, so they are equal although the pointers
    // differ. Two Control objects below are equal only when they are the same object.
    CountPtr<Frame> f1(new Frame{2.5}), f2(new Frame{2.5}), f3(new Frame{1.0});
    EXPECT_TRUE(f1 == f2);
    EXPECT_FALSE(f1 != f2);
    EXPECT_TRUE(f1 != f3);
    EXPECT_FALSE(f1 == f3);

    CountPtr<Control> c1(new Control), c2(new Control);
    CountPtr<Control> c1Copy(c1);
    EXPECT_FALSE(c1 == c2);
    EXPECT_TRUE(c1 != c2);
    EXPECT_TRUE(c1 == c1Copy);
    EXPECT_FALSE(c1 != c1Copy);
}

TEST_F(CountPtrTest, DerivedObjectIsDestroyedWhole)
{
    const std::int32_t baseline = liveHeapAllocations();
    {
        // The handle knows the object only as a Control. The virtual destructor makes ~Window run
        // before ~Control and releases the buffer of the title, which the return to the baseline
        // confirms.
        CountPtr<Control> base(new Window);
        CountPtr<Control> copy(base);
    }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"~Window", "~Control"}));
    EXPECT_EQ(liveHeapAllocations(), baseline);
}

TEST_F(CountPtrTest, AssignmentFromAHandleInsideTheReleasedObject)
{
    CountPtr<Node> head(new Node);
    head->mName = "head";
    head->mNext = new Node;
    head->mNext->mName = "next";
    // The right side is the only handle on the second node and lies inside the first. The
    // assignment must take hold of the second node before it lets the first go, or both would be
    // deleted. The count ends at 1, since the dying mNext gives back its share.
    head = head->mNext;  // Deletes the old head, and with it the handle on the right side.
    ASSERT_TRUE(head.isValid());
    EXPECT_EQ(head->mName, "next");
    EXPECT_EQ(head.refCount(), 1);
}

TEST_F(CountPtrTest, NoCountBlockLeavesTheHandleEmptyAndTheObjectToTheCaller)
{
    if (gHeap == nullptr)
        GTEST_SKIP() << "the program heap is only exhausted safely under the block heap";
    // Allocated before the heap is used up, so that only the count block is left to fail.
    Frame* frame = new Frame{7.0};
    // Take the whole heap in shrinking pieces, however fragmented earlier tests left it; the
    // pieces are chained through themselves. Nothing else may allocate meanwhile.
    void* chain = nullptr;
    // A size that succeeds is tried again, and a failure halves it, from 2^30 bytes downwards. The
    // loop ends below the size of a pointer because a piece must hold the link to the next one.
    for (std::size_t size = std::size_t(1) << 30; size >= sizeof(void*);) {
        void* p = ::operator new(size, std::nothrow);
        if (p != nullptr) {
            *static_cast<void**>(p) = chain;
            chain = p;
        } else {
            size /= 2;
        }
    }
    // The results go into plain variables, since the check macros may allocate. They are examined
    // only after the heap has been given back.
    bool exhausted = ::operator new(sizeof(void*), std::nothrow) == nullptr;
    bool valid;
    {
        // The handle is also destroyed within this block while it is empty, and that must leave
        // the frame alone too.
        CountPtr<Frame> h(frame);
        valid = h.isValid();
    }
    while (chain != nullptr) {
        // The link lies inside the piece, so it has to be read before the piece is freed.
        void* next = *static_cast<void**>(chain);
        ::operator delete(chain);
        chain = next;
    }
    ASSERT_TRUE(exhausted);
    EXPECT_FALSE(valid);
    EXPECT_EQ(frame->mX, 7.0);  // Not deleted by the handle that failed to take it.
    delete frame;
}
