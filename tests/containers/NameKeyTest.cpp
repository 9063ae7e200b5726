/*
 * Checks that a key built with true keeps a private copy of its text, while one built with false
 * keeps the caller's pointer. Construction, copying and assignment are told apart by comparing
 * pointers as well as characters, since equal text alone would not show who holds it. Ordering and
 * equality are checked on the bytes themselves.
 */
#include "containers/NameKey.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(NameKey, OwningKeysHoldTheirOwnCopy)
{
    char text[] = "Tarvo_Main";
    NameKey owned(text, true);
    NameKey borrowed(text, false);
    EXPECT_NE(owned.text(), text);
    EXPECT_EQ(borrowed.text(), text);
    // Changing the caller's buffer shows the difference: the borrowed key follows it, the owning
    // key does not.
    text[0] = 'X';
    EXPECT_STREQ(owned.text(), "Tarvo_Main");
    EXPECT_STREQ(borrowed.text(), "Xarvo_Main");

    NameKey copy(owned);
    EXPECT_TRUE(copy.isOwned());
    EXPECT_NE(copy.text(), owned.text());
    EXPECT_STREQ(copy.text(), "Tarvo_Main");
    NameKey borrowedCopy(borrowed);
    EXPECT_EQ(borrowedCopy.text(), text);

    NameKey none(nullptr, true);
    EXPECT_EQ(none.text(), nullptr);
    NameKey noneCopy(none);
    EXPECT_EQ(noneCopy.text(), nullptr);
}

TEST(NameKey, AssignmentTakesTheOthersOwnership)
{
    static const char kShared[] = "Paint";
    struct Case {
        const char* name;
        bool targetOwned;
        bool sourceOwned;
    };
    const Case cases[] = {
        {"owned over owned", true, true},
        {"borrowed over owned", true, false},
        {"owned over borrowed", false, true},
        {"borrowed over borrowed", false, false},
    };
    for (const Case& c : cases) {
        NameKey target("old", c.targetOwned);
        const NameKey source(kShared, c.sourceOwned);
        target = source;
        EXPECT_EQ(target.isOwned(), c.sourceOwned) << c.name;
        EXPECT_STREQ(target.text(), "Paint") << c.name;
        // The pointers match exactly when the source borrows, because an owning source makes the
        // target take its own copy.
        EXPECT_EQ(target.text() == source.text(), !c.sourceOwned) << c.name;
    }
}

TEST(NameKey, SelfAssignmentKeepsTheText)
{
    NameKey key("Show FL Event", true);
    const char* before = key.text();
    NameKey& alias = key;
    key = alias;
    // The same pointer must remain, so assigning a key to itself neither frees nor copies its
    // text.
    EXPECT_EQ(key.text(), before);
    EXPECT_STREQ(key.text(), "Show FL Event");
}

TEST(NameKey, ComparesByUnsignedBytes)
{
    struct Case {
        const char* left;
        const char* right;
        bool less;
        bool equal;
    };
    // As a signed char 0xC3 would be -61 and sort before "z" (122); unsigned it is 195 and sorts
    // after.
    const Case cases[] = {
        {"B", "a", true, false},         {"a", "B", false, false},       {"abc", "abc", false, true},
        {"ab", "abc", true, false},      {"z", "\xC3\xA9", true, false},  // bytes above 127 sort last
        {"Paint", "paint", true, false},
    };
    for (const Case& c : cases) {
        NameKey left(c.left, false);
        NameKey right(c.right, true);
        EXPECT_EQ(left < right, c.less) << c.left << " < " << c.right;
        EXPECT_EQ(left == right, c.equal) << c.left << " == " << c.right;
    }
}

}  // namespace
