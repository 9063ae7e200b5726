/*
 * Pins down how QuickString, a byte text that can also hold no text at all, behaves alone and in a
 * pair. textOf turns the contents into a std::string with a marker for the no-text state, so
 * comparisons tell it from an empty text. The tests follow that state through construction,
 * copying, number conversion, editing and comparing, and check that a call that throws leaves the
 * text unchanged. Some also hand a text its own buffer, whose old bytes must be read before they
 * are freed or moved.
 */
#include "string/QuickString.h"
#include "string/QuickStringPair.h"
#include "string/String.h"

#include "StringTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A std::string may not be built from a null pointer, so the no-text state gets a visible word of
// its own.
std::string textOf(const QuickString& q)
{
    return q.c_str() != nullptr ? std::string(q.c_str()) : std::string("<no text>");
}

}  // namespace

TEST(QuickStringState, NoTextAndTheEmptyTextAreDifferentStates)
{
    QuickString none;
    EXPECT_EQ(none.c_str(), nullptr);
    EXPECT_EQ(none.length(), 0u);

    // The cast selects the constructor from const char*. A null pointer gives the empty text,
    // unlike default construction, which leaves c_str() null.
    QuickString fromNull(static_cast<const char*>(nullptr));
    ASSERT_NE(fromNull.c_str(), nullptr);
    EXPECT_STREQ(fromNull.c_str(), "");

    QuickString assigned("x");
    assigned = static_cast<const char*>(nullptr);
    ASSERT_NE(assigned.c_str(), nullptr);
    EXPECT_STREQ(assigned.c_str(), "");

    // Copying does not keep the no-text state: the copy has the empty text.
    QuickString copyOfNone(none);
    ASSERT_NE(copyOfNone.c_str(), nullptr);
    EXPECT_STREQ(copyOfNone.c_str(), "");

    QuickString deleted("abc");
    deleted.strDelete(0, 5);
    ASSERT_NE(deleted.c_str(), nullptr);
    EXPECT_STREQ(deleted.c_str(), "");

    QuickString deletedNone;
    deletedNone.strDelete(0, 0);
    EXPECT_STREQ(deletedNone.c_str(), "");

    EXPECT_TRUE(none == fromNull);
}

TEST(QuickStringState, CopiesOwnTheirText)
{
    QuickString a("abc");
    QuickString b(a);
    QuickString c;
    c = a;
    EXPECT_NE(b.c_str(), a.c_str());
    EXPECT_NE(c.c_str(), a.c_str());
    a.replaceChar('a', 'z');
    EXPECT_EQ(textOf(a), "zbc");
    EXPECT_EQ(textOf(b), "abc");
    EXPECT_EQ(textOf(c), "abc");

    const char* before = a.c_str();
    // Must leave the buffer itself in place, as the unchanged pointer shows.
    assignToItself(a);
    EXPECT_EQ(a.c_str(), before);
    a = a.c_str() + 1;  // A text inside its own buffer.
    EXPECT_EQ(textOf(a), "bc");
}

TEST(QuickStringNumbers, ConstructorsUseTheFixedFormats)
{
    struct Case {
        const char* name;
        QuickString made;
        const char* text;
    } cases[] = {
        {"true", QuickString(true), "1"},
        {"false", QuickString(false), "0"},
        {"int", QuickString(-5), "-5"},
        {"unsigned short", QuickString(static_cast<unsigned short>(65535)), "65535"},
        {"unsigned long", QuickString(4000000000ul), "4000000000"},
        {"unsigned long above 32 bits is clamped", QuickString(5000000000ul), "4294967295"},
        {"long", QuickString(-3L), "-3"},
        {"long above 32 bits is clamped", QuickString(5000000000L), "2147483647"},
        {"double", QuickString(0.1), "0.100000000000000"},
        {"double without leading blanks", QuickString(2.5), "2.500000000000000"},
        {"negative double", QuickString(-1234.5), "-1234.500000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.made), c.text) << c.name;

    // 1e300 has 301 digits before the point, followed by the point and 15 decimals: 317
    // characters.
    std::string huge = textOf(QuickString(1e300));
    EXPECT_EQ(huge.size(), 301u + 16u);
    EXPECT_EQ(huge.substr(huge.size() - 16), ".000000000000000");
}

TEST(QuickStringNumbers, ConversionsReadTheLeadingNumber)
{
    struct Case {
        const char* text;
        double asDouble;
        int32_t asLong;
        uint32_t asULong;
        bool asBool;
    } cases[] = {
        {"2,5", 2.0, 2, 2, true},
        {" 42x", 42.0, 42, 42, true},
        {"0.0", 0.0, 0, 0, false},
        {"0.5", 0.5, 0, 0, true},
        {"abc", 0.0, 0, 0, false},
        {"", 0.0, 0, 0, false},
        {"-1", -1.0, -1, 4294967295u, true},
        {"4000000000", 4e9, INT32_MAX, 4000000000u, true},
        {"99999999999", 99999999999.0, INT32_MAX, UINT32_MAX, true},
        {"1e3", 1000.0, 1, 1, true},
    };
    for (const auto& c : cases) {
        QuickString q(c.text);
        EXPECT_DOUBLE_EQ(q.toDouble(), c.asDouble) << c.text;
        EXPECT_EQ(q.toLong(), c.asLong) << c.text;
        EXPECT_EQ(q.toULong(), c.asULong) << c.text;
        EXPECT_EQ(q.toBool(), c.asBool) << c.text;
    }
    QuickString none;
    EXPECT_EQ(none.toDouble(), 0.0);
    EXPECT_EQ(none.toLong(), 0);
    EXPECT_EQ(none.toULong(), 0u);
    EXPECT_FALSE(none.toBool());
}

TEST(QuickStringNumbers, DecimalCommaIsTurnedIntoAPointFirst)
{
    QuickString q("2,5");
    q.replaceChar(',', '.');
    EXPECT_EQ(textOf(q), "2.5");
    EXPECT_DOUBLE_EQ(q.toDouble(), 2.5);
    QuickString none;
    none.replaceChar(',', '.');
    EXPECT_EQ(none.c_str(), nullptr);
}

TEST(QuickStringText, NarrowsAString)
{
    // Each character keeps its low byte: 0x0141 becomes 0x41, which is 'A'.
    const String::Char chars[] = {'a', 0x0141, 0xE9, 0};
    EXPECT_EQ(textOf(QuickString(String(chars))), "aA\xE9");
    EXPECT_EQ(textOf(QuickString(String())), "");
    EXPECT_EQ(textOf(QuickString(String("12.5"))), "12.5");
}

TEST(QuickStringEdit, InsertBeforeThePosition)
{
    struct Case {
        const char* before;
        uint32_t position;
        const char* text;
        const char* after;
    } cases[] = {
        {"12.5", 0, "-", "-12.5"}, {"abcd", 2, "XY", "abXYcd"}, {"abcd", 4, "!", "abcd!"},
        {"", 0, "x", "x"},         {"abc", 1, "", "abc"},
    };
    for (const auto& c : cases) {
        QuickString q(c.before);
        q.strInsert(c.position, c.text);
        EXPECT_EQ(textOf(q), c.after) << c.before << " at " << c.position;
    }

    QuickString none;
    // Without a text the position is not checked, so 7 is accepted.
    none.strInsert(7, "x");
    EXPECT_EQ(textOf(none), "x");
    none.strInsert(0, nullptr);
    EXPECT_EQ(textOf(none), "x");
    QuickString stillNone;
    stillNone.strInsert(0, nullptr);
    EXPECT_EQ(stillNone.c_str(), nullptr);

    QuickString self("ab");
    // The inserted text lies in the buffer being changed; "a" + "ab" + "b" gives "aabb".
    self.strInsert(1, self.c_str());
    EXPECT_EQ(textOf(self), "aabb");

    QuickString bad("abcd");
    // Position 4, the length, still appends; 5 throws and changes nothing.
    expectThrowText([&] { bad.strInsert(5, "!"); }, "QuickString::strInsert(uint,char*) --> index is out of bounds");
    EXPECT_EQ(textOf(bad), "abcd");
}

TEST(QuickStringEdit, DeleteFromThePosition)
{
    // From position 0 a count beyond the end clears the text; from a later position it throws, as
    // 3 + 2 > 4 does below.
    struct Case {
        const char* before;
        uint32_t position, count;
        const char* after;
    } cases[] = {
        {"-12.5", 0, 1, "12.5"}, {"abcd", 1, 2, "ad"}, {"abcd", 4, 0, "abcd"},
        {"abcd", 2, 2, "ab"},    {"abcd", 0, 4, ""},   {"abcd", 0, 0xFFFFFFFFu, ""},
    };
    for (const auto& c : cases) {
        QuickString q(c.before);
        q.strDelete(c.position, c.count);
        EXPECT_EQ(textOf(q), c.after) << c.before << " " << c.position << "," << c.count;
    }

    QuickString bad("abcd");
    expectThrowText([&] { bad.strDelete(3, 2); }, "QuickString::strDelete --> index is out of bounds");
    // In 32 bits 1 + 0xFFFFFFFF wraps to 0, so a bounds check on the plain sum would let this
    // through.
    expectThrowText([&] { bad.strDelete(1, 0xFFFFFFFFu); }, "QuickString::strDelete --> index is out of bounds");
    EXPECT_EQ(textOf(bad), "abcd");
    QuickString none;
    expectThrowText([&] { none.strDelete(1, 0); }, "QuickString::strDelete --> index is out of bounds");
    EXPECT_EQ(none.c_str(), nullptr);
}

TEST(QuickStringEdit, CopyTakesAPrefix)
{
    QuickString q("123");
    q.strCopy(q.c_str(), q.length() - 1);  // Backspace.
    EXPECT_EQ(textOf(q), "12");

    QuickString whole;
    // The count is an upper limit; copying stops at the end of the source.
    whole.strCopy("abc", 10);
    EXPECT_EQ(textOf(whole), "abc");
    EXPECT_EQ(whole.length(), 3u);

    QuickString fromNull("x");
    fromNull.strCopy(nullptr, 2);
    EXPECT_EQ(textOf(fromNull), "");

    QuickString none;
    none.strCopy("abc", 0);
    EXPECT_EQ(textOf(none), "");
}

TEST(QuickStringEdit, AppendingAddsAtTheEnd)
{
    QuickString q("ab");
    q += "cd";
    q += QuickString("e");
    EXPECT_EQ(textOf(q), "abcde");
    // The appended text is the one that grows, so its length has to be taken before the append.
    q += q;
    EXPECT_EQ(textOf(q), "abcdeabcde");
    q += nullptr;
    q += QuickString();
    EXPECT_EQ(textOf(q), "abcdeabcde");

    QuickString none;
    none += nullptr;
    EXPECT_EQ(none.c_str(), nullptr);
    // Appending null leaves the no-text state alone, while appending "" turns it into the empty
    // text.
    none += "";
    ASSERT_NE(none.c_str(), nullptr);
    EXPECT_STREQ(none.c_str(), "");
}

TEST(QuickStringCompare, OrdersAsUnsignedBytes)
{
    QuickString abc("abc"), abd("abd"), abcd("abcd"), high("\xE9"), z("z"), none, empty("");
    EXPECT_TRUE(abc < abd && abc < abcd && abc <= abd && !(abc > abd) && !(abc >= abd));
    EXPECT_TRUE(abd > abc && abd >= abc && abcd > abc);
    // 0xE9 is 233 and 'z' is 122; compared as signed char it would be -23 and sort first.
    EXPECT_TRUE(high > z);
    EXPECT_TRUE(none == empty && none <= empty && none >= empty && !(none < empty));
    EXPECT_TRUE(none < abc);
    EXPECT_TRUE(abc == QuickString("abc"));
    EXPECT_FALSE(abc == abd);
}

TEST(QuickStringFailure, ExhaustedHeapThrowsAndKeepsTheText)
{
    // One more than the count passed to strCopy, for the closing 0. Room is requested by the
    // count, not by the length of "x".
    if (!heapRefuses(0xFFFFFFF1u))
        GTEST_SKIP() << "the heap grants the request";
    QuickString q("keep");
    // The new buffer has to be obtained before the old one is given up, or "keep" would be lost.
    expectThrowText([&] { q.strCopy("x", 0xFFFFFFF0u); }, "Out of memory.");
    EXPECT_EQ(textOf(q), "keep");
}

TEST(QuickStringPair, HoldsTwoIndependentTexts)
{
    QuickStringPair p(QuickString("Label"), QuickString("Formula"));
    QuickStringPair copy(p);
    copy.mFirst += "!";
    EXPECT_EQ(textOf(p.mFirst), "Label");
    EXPECT_EQ(textOf(copy.mFirst), "Label!");
    EXPECT_EQ(textOf(copy.mSecond), "Formula");

    QuickStringPair assigned;
    EXPECT_EQ(assigned.mFirst.c_str(), nullptr);
    assigned = p;
    EXPECT_EQ(textOf(assigned.mSecond), "Formula");
    // Equal text in a different buffer shows that assignment copied it.
    EXPECT_NE(assigned.mSecond.c_str(), p.mSecond.c_str());
}
