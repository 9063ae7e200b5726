/*
 * Checks BTree, a binary search tree that does not rebalance, with plain integers and, through
 * MapNode, as a map from keys to shared values. Smaller and equal elements go below mPrev and
 * greater ones below mNext, so the insertion order fixes the shape, which the tests compare as
 * text beside the in-order contents. Of several equal elements the oldest lies nearest the root:
 * find and remove meet it first, a walk last. Further tests cover iterators whose tree is emptied
 * or destroyed, throwing copies, deletion order and deep trees on a small stack.
 */
#include "containers/BTree.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "containers/MapNode.h"
#include "containers/NameKey.h"

namespace {

using IntTree = BTree<int32_t>;
using Value = std::shared_ptr<int>;
using IdMap = BTree<MapNode<int32_t, Value>>;
using IdNode = MapNode<int32_t, Value>;

// Returning true tells the walk to go on. data must point to a vector of int32_t.
bool collect(int32_t* element, void* data)
{
    static_cast<std::vector<int32_t>*>(data)->push_back(*element);
    return true;
}

std::vector<int32_t> inOrder(IntTree& tree)
{
    std::vector<int32_t> values;
    IntTree::Iterator it(tree);
    it.forEach(collect, &values);
    return values;
}

// Pre-order with markers for missing subtrees: equal texts mean equal shapes.
template <class Node, class Key>
std::string shape(const Node* root, Key key)
{
    std::string text;
    std::vector<const Node*> pending{root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node == nullptr) {
            text += ". ";
            continue;
        }
        text += std::to_string(key(node->mData)) + " ";
        // The stack hands back its last entry first, so the greater side is pushed first to come
        // out second. A 5 with a 3 on its smaller side reads "5 3 . . . ".
        pending.push_back(node->mNext);
        pending.push_back(node->mPrev);
    }
    return text;
}

// firstPos is the root, not the smallest element, so the text covers the whole tree.
std::string shape(const IntTree& tree)
{
    return shape(tree.firstPos(), [](int32_t v) { return v; });
}

IntTree& fill(IntTree& tree, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) {
        tree.insert(v);
    }
    return tree;
}

TEST(BTreeShape, RemovingTheRootHangsTheGreaterSubtreeBelowTheSmaller)
{
    IntTree tree;
    fill(tree, {5, 3, 8, 4});
    // 3 moves up to the root, and 8 goes below 4, the greatest element of the smaller subtree,
    // whose greater link was free.
    EXPECT_TRUE(tree.remove(5));
    const IntTree::Node* root = tree.firstPos();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->mData, 3);
    ASSERT_NE(root->mNext, nullptr);
    EXPECT_EQ(root->mNext->mData, 4);
    ASSERT_NE(root->mNext->mNext, nullptr);
    EXPECT_EQ(root->mNext->mNext->mData, 8);
    EXPECT_EQ(inOrder(tree), (std::vector<int32_t>{3, 4, 8}));
    EXPECT_EQ(tree.count(), 3u);
}

TEST(BTreeShape, RemovalCases)
{
    struct Case {
        const char* name;
        std::vector<int32_t> keys;
        int32_t removed;
        std::string after;
    };
    // Removing 3 from {5, 3, 1, 4, 8} lets 1 take its place and hangs 4 on the greater side of 1.
    // In the last case three 5s form a chain along mPrev and lose their root.
    const std::vector<Case> cases = {
        {"leaf clears only its parent's link", {5, 3, 8}, 8, "5 3 . . . "},
        {"only node empties the tree", {5}, 5, ". "},
        {"no smaller subtree: greater one takes the place", {5, 8, 7, 9}, 5, "8 7 . . 9 . . "},
        {"inner node with both subtrees", {5, 3, 1, 4, 8}, 3, "5 1 . 4 . . 8 . . "},
        {"equal element nearest the root goes first", {5, 5, 5}, 5, "5 5 . . . "},
    };
    for (const Case& c : cases) {
        IntTree tree;
        for (int32_t k : c.keys) {
            tree.insert(k);
        }
        EXPECT_TRUE(tree.remove(c.removed)) << c.name;
        EXPECT_EQ(shape(tree), c.after) << c.name;
        EXPECT_EQ(tree.count(), c.keys.size() - 1) << c.name;
    }
}

TEST(BTreeShape, AscendingKeysMakeAChainAlongGreaterLinks)
{
    IntTree tree;
    fill(tree, {1, 2, 3, 4});
    // Sorted input gives a depth equal to the count, the form that the deep chain test builds on a
    // larger scale.
    EXPECT_EQ(shape(tree), "1 . 2 . 3 . 4 . . ");
    EXPECT_EQ(inOrder(tree), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(BTreeShape, RandomEditsKeepOrderAndCount)
{
    // The fixed seed repeats the same edits on each run. Keys lie between -30 and 29 and about two
    // rounds in three insert, so the tree fills with duplicates.
    std::mt19937 random(12345);
    IntTree tree;
    std::multiset<int32_t> expected;
    for (int round = 0; round < 3000; ++round) {
        const int32_t key = int32_t(random() % 60) - 30;
        if (random() % 3 != 0) {
            tree.insert(key);
            expected.insert(key);
        } else {
            const bool present = expected.count(key) != 0;
            EXPECT_EQ(tree.remove(key), present);
            if (present) {
                // Erasing by iterator drops one element, as tree.remove does; erasing by key would
                // drop all the equal ones.
                expected.erase(expected.find(key));
            }
        }
        if (round % 100 == 0) {
            ASSERT_EQ(inOrder(tree), std::vector<int32_t>(expected.begin(), expected.end()));
        }
    }
    EXPECT_EQ(tree.count(), expected.size());
}

TEST(BTreeSearch, FindAndRemoveHandTheStoredElementOut)
{
    // Ordered by key only, so the probe learns the stored value.
    IdMap map;
    map.insert(IdNode(1, std::make_shared<int>(10)));
    IdNode probe(1);
    EXPECT_TRUE(map.find(probe));
    ASSERT_NE(probe.mValue, nullptr);
    EXPECT_EQ(*probe.mValue, 10);
    IdNode removed(1);
    EXPECT_TRUE(map.remove(removed));
    ASSERT_NE(removed.mValue, nullptr);
    EXPECT_EQ(*removed.mValue, 10);
    // Carries a value of its own, because a failed find or remove must not write to its argument.
    IdNode absent(1, std::make_shared<int>(3));
    EXPECT_FALSE(map.find(absent));
    EXPECT_FALSE(map.remove(absent));
    EXPECT_EQ(*absent.mValue, 3);
}

TEST(BTreeSearch, ThrowingCopyLeavesTheTreeAsItWas)
{
    struct Fragile {
        explicit Fragile(int v) : mValue(v) {}
        Fragile(const Fragile& other) : mValue(other.mValue)
        {
            if (other.mValue < 0) {
                throw std::runtime_error("copy");
            }
        }
        bool operator<(const Fragile& other) const { return mValue < other.mValue; }
        bool operator==(const Fragile& other) const { return mValue == other.mValue; }
        int mValue;
    };
    BTree<Fragile> tree;
    tree.insert(Fragile(1));
    // -1 belongs on the smaller side of 1, so a null mPrev there shows that no node was linked
    // before its copy succeeded.
    EXPECT_THROW(tree.insert(Fragile(-1)), std::runtime_error);
    EXPECT_EQ(tree.count(), 1u);
    EXPECT_EQ(tree.firstPos()->mPrev, nullptr);
}

TEST(BTreeMap, DuplicateKeysComeOutInInsertionOrder)
{
    IdMap map;
    map.insert(7, std::make_shared<int>(1));
    EXPECT_TRUE(map.insert(7, std::make_shared<int>(2)));
    EXPECT_EQ(map.count(), 2u);
    Value value;
    ASSERT_TRUE(map.find(7, value));
    // find stops at the entry nearest the root, which is the oldest. Once that is removed, the
    // entry with value 2 answers to the key.
    EXPECT_EQ(*value, 1);
    EXPECT_TRUE(map.remove(7));
    ASSERT_TRUE(map.find(7, value));
    EXPECT_EQ(*value, 2);
    EXPECT_TRUE(map.remove(7));
    value.reset();
    EXPECT_FALSE(map.find(7, value));
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(map.count(), 0u);
}

TEST(BTreeMap, AbsentKeysChangeNothing)
{
    IdMap map;
    map.insert(1, std::make_shared<int>(1));
    map.insert(3, std::make_shared<int>(3));
    const std::string before = shape(map.firstPos(), [](const IdNode& n) { return n.mKey; });

    Value empty;
    EXPECT_FALSE(map.find(2, empty));
    EXPECT_EQ(empty, nullptr) << "an empty handle stays empty";

    // Removal by key answers true even when the key is absent, so its result does not tell whether
    // anything was removed. Removal by element answers false in that case.
    EXPECT_TRUE(map.remove(2));
    Value kept = std::make_shared<int>(99);
    EXPECT_TRUE(map.remove(2, kept));
    EXPECT_EQ(*kept, 99);
    EXPECT_EQ(map.count(), 2u);
    EXPECT_EQ(shape(map.firstPos(), [](const IdNode& n) { return n.mKey; }), before);

    EXPECT_TRUE(map.remove(3, kept));
    EXPECT_EQ(*kept, 3);
}

TEST(BTreeMap, RemovalReleasesTheValue)
{
    Value shared = std::make_shared<int>(1);
    IdMap map;
    map.insert(1, shared);
    map.insert(2, shared);
    // One owner is the local handle and each entry is another, so every entry removed has to lower
    // the number by one.
    EXPECT_EQ(shared.use_count(), 3);
    map.remove(1);
    EXPECT_EQ(shared.use_count(), 2);
    map.removeAll();
    EXPECT_EQ(shared.use_count(), 1);
}

// The walk hands out values and not keys, so this works only for maps whose values repeat their
// keys. Converting to K restores the key: the value -1 in an unsigned map becomes 0xFFFFFFFF.
template <class K>
std::vector<K> keysInOrder(BTree<MapNode<K, Value>>& map)
{
    struct Walk {
        static bool take(Value* value, void* data)
        {
            static_cast<std::vector<K>*>(data)->push_back(K(**value));
            return true;
        }
    };
    std::vector<K> keys;
    map.forEach(Walk::take, &keys);
    return keys;
}

TEST(BTreeMap, KeyOrders)
{
    BTree<MapNode<int32_t, Value>> signedMap;
    BTree<MapNode<uint32_t, Value>> unsignedMap;
    for (int32_t k : {1, -1, 0}) {
        signedMap.insert(k, std::make_shared<int>(k));
        unsignedMap.insert(uint32_t(k), std::make_shared<int>(k));
    }
    EXPECT_EQ(keysInOrder(signedMap), (std::vector<int32_t>{-1, 0, 1}));
    EXPECT_EQ(keysInOrder(unsignedMap), (std::vector<uint32_t>{0, 1, 0xFFFFFFFFu}));

    BTree<MapNode<NameKey, Value>> names;
    // Names compare by unsigned bytes, which puts 0xE9 after the ASCII letters. As a signed char
    // it would be -23 and come before "B".
    const char* texts[] = {"a", "B", "\xE9t\xE9", "ab", ""};
    for (int i = 0; i < 5; ++i) {
        names.insert(NameKey(texts[i], true), std::make_shared<int>(i));
    }
    std::vector<int> order;
    names.forEach(
        [](Value* v, void* data) {
            static_cast<std::vector<int>*>(data)->push_back(**v);
            return true;
        },
        &order);
    EXPECT_EQ(order, (std::vector<int>{4, 1, 0, 3, 2})) << "\"\", \"B\", \"a\", \"ab\", then the byte 0xE9";
    Value found;
    // This key was stored with true and is looked up with false, yet it is found, so the flag does
    // not take part in the match. Letter case does: "b" is not found.
    ASSERT_TRUE(names.find(NameKey("B", false), found));
    EXPECT_EQ(*found, 1);
    EXPECT_FALSE(names.find(NameKey("b", false), found));
}

TEST(BTreeWalk, CallbackStopsTheWalk)
{
    struct Counter {
        int calls = 0;
        int stopAt = 0;
    };
    auto countAndStop = [](int32_t*, void* data) {
        auto* c = static_cast<Counter*>(data);
        // Answers false on call number stopAt, which ends the walk. A stopAt of -1 is never
        // reached, since calls counts up from 0.
        return ++c->calls != c->stopAt;
    };
    IntTree tree;
    fill(tree, {4, 2, 6, 1, 3, 5});
    IntTree::Iterator it(tree);
    Counter stopping{0, 3};
    EXPECT_FALSE(it.forEach(countAndStop, &stopping));
    EXPECT_EQ(stopping.calls, 3);
    Counter all{0, -1};
    EXPECT_TRUE(it.forEach(countAndStop, &all));
    EXPECT_EQ(all.calls, 6);

    IntTree empty;
    IntTree::Iterator onEmpty(empty);
    Counter none{0, 1};
    // A walk over nothing counts as completed, so it answers true.
    EXPECT_TRUE(onEmpty.forEach(countAndStop, &none));
    EXPECT_EQ(none.calls, 0);
}

TEST(BTreeWalk, EqualElementsComeLatestInsertedFirst)
{
    IdMap map;
    for (int i = 0; i < 3; ++i) {
        map.insert(5, std::make_shared<int>(i));
    }
    map.insert(4, std::make_shared<int>(-4));
    map.insert(6, std::make_shared<int>(-6));
    std::vector<int> values;
    map.forEach(
        [](Value* v, void* data) {
            static_cast<std::vector<int>*>(data)->push_back(**v);
            return true;
        },
        &values);
    // Each new 5 goes to the smaller side of the earlier ones, so the newest lies deepest and the
    // in-order walk reaches it first.
    EXPECT_EQ(values, (std::vector<int>{-4, 2, 1, 0, -6}));
}

TEST(BTreeWalk, IteratorOfADestroyedTreeAnswersFalse)
{
    auto tree = std::make_unique<IntTree>();
    fill(*tree, {1, 2});
    IntTree::Iterator it(*tree);
    tree.reset();
    EXPECT_FALSE(it.isAttached());
    int calls = 0;
    // The callback would go on each time, so this false comes from the lost tree; a false result
    // does not always mean that a callback stopped the walk.
    EXPECT_FALSE(it.forEach([](int32_t*, void* c) { return ++*static_cast<int*>(c) > 0; }, &calls));
    EXPECT_EQ(calls, 0);
}

TEST(BTreeWalk, RemoveAllKeepsIteratorsRegisteredAndUsable)
{
    IntTree tree;
    fill(tree, {1, 2, 3});
    IntTree::Iterator it(tree);
    // Emptying differs from destruction: the iterator stays attached and walks what is inserted
    // afterwards.
    tree.removeAll();
    EXPECT_TRUE(it.isAttached());
    EXPECT_EQ(tree.count(), 0u);
    EXPECT_EQ(tree.firstPos(), nullptr);
    tree.insert(9);
    std::vector<int32_t> values;
    EXPECT_TRUE(it.forEach(collect, &values));
    EXPECT_EQ(values, (std::vector<int32_t>{9}));
}

// Records the order in which elements die.
struct Mortal {
    explicit Mortal(int key, std::vector<int>* deaths) : mKey(key), mDeaths(deaths) {}
    // Copies take the pointer along, so a temporary copy made and dropped on the way into the tree
    // would report a death too.
    Mortal(const Mortal&) = default;
    Mortal& operator=(const Mortal&) = default;
    ~Mortal()
    {
        if (mDeaths != nullptr) {
            mDeaths->push_back(mKey);
        }
    }
    bool operator<(const Mortal& other) const { return mKey < other.mKey; }
    bool operator==(const Mortal& other) const { return mKey == other.mKey; }
    int mKey;
    std::vector<int>* mDeaths;
};

TEST(BTreeLifecycle, EmptyingDeletesInPostOrder)
{
    // Declared outside the block because elements write to it as they die.
    std::vector<int> deaths;
    {
        BTree<Mortal> tree;
        for (int k : {5, 3, 8, 4, 1, 9, 7}) {
            // Only the stored copy reports; the local one is silenced before it dies.
            Mortal m(k, &deaths);
            tree.insert(m);
            m.mDeaths = nullptr;
        }
        tree.removeAll();
    }
    // Children go before their parent: 1 and 4, then 3; 7 and 9, then 8; the root 5 last.
    EXPECT_EQ(deaths, (std::vector<int>{1, 4, 3, 7, 9, 8, 5}));
}

TEST(BTreeLifecycle, AssignmentCopiesTheShape)
{
    IntTree source;
    fill(source, {5, 3, 8, 3, 4, 9, 1, 7});
    // 7 moves up and 9 goes below it. A copy made by inserting the elements in sorted order would
    // be a chain and fail the shape check.
    source.remove(8);
    IntTree copy;
    // Gives the target an element that the assignment has to discard.
    fill(copy, {100});
    copy = source;
    EXPECT_EQ(shape(copy), shape(source));
    EXPECT_EQ(inOrder(copy), inOrder(source));
    EXPECT_EQ(copy.count(), source.count());
    copy.remove(5);
    EXPECT_EQ(inOrder(source), (std::vector<int32_t>{1, 3, 3, 4, 5, 7, 9}));

    const std::string before = shape(source);
    IntTree& alias = source;
    source = alias;
    EXPECT_EQ(shape(source), before);
    EXPECT_EQ(source.count(), 7u);
}

// Deep chains must not recurse: run the whole life of such trees on a small thread stack.
void* deepChains(void* result)
{
    constexpr int32_t kCount = 10000;
    // The checks on this thread are folded into one flag, which is handed over after the trees are
    // gone.
    bool ok = true;
    {
        IntTree ascending;
        IntTree descending;
        for (int32_t i = 0; i < kCount; ++i) {
            // 0 to 9999 makes one chain along mNext and 10000 down to 1 makes another along mPrev,
            // so both directions reach a depth of 10000.
            ascending.insert(i);
            descending.insert(kCount - i);
        }
        int32_t expected = 0;
        struct Check {
            int32_t* next;
            bool ok;
        } check{&expected, true};
        IntTree::Iterator it(ascending);
        ok &= it.forEach(
            [](int32_t* v, void* data) {
                auto* c = static_cast<Check*>(data);
                // Compares with the next expected value and advances it, so a skipped or repeated
                // element shows. At the end it must equal kCount.
                c->ok &= *v == (*c->next)++;
                return true;
            },
            &check);
        ok &= check.ok && expected == kCount;
        int32_t calls = 0;
        IntTree::Iterator down(descending);
        ok &= down.forEach([](int32_t*, void* c) { return ++*static_cast<int32_t*>(c) > 0; }, &calls);
        ok &= calls == kCount;

        IntTree copy;
        copy = ascending;
        ok &= copy.count() == uint32_t(kCount);
        IntTree copyDown;
        copyDown = descending;
        ok &= copyDown.count() == uint32_t(kCount);
        int32_t probe = kCount - 1;
        // Removes both ends of the chain: 9999 is the deepest node and 0 the root. In copyDown the
        // root is 10000 and the deepest node is 1.
        ok &= copy.find(probe) && copy.remove(probe) && copy.remove(0);
        ok &= copy.count() == uint32_t(kCount - 2);
        ok &= copyDown.remove(kCount) && copyDown.remove(1);
    }  // every tree dies here, chains and all
    *static_cast<bool*>(result) = ok;
    return nullptr;
}

// 128 KiB shared among 10000 nodes is about 13 bytes each, so recursion along a chain would
// overrun the stack.
TEST(BTreeLifecycle, DeepChainsOnASmallStack)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Enough for the sanitizers' frames, far too little for one frame per node.
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    bool ok = false;
    ASSERT_EQ(pthread_create(&thread, &attributes, deepChains, &ok), 0);
    // The other thread writes ok, so it may be read only after the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(ok);
}

}  // namespace
