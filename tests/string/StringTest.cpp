/*
 * Exercises String, a text of 16-bit characters, through its public calls: buffer sizes, number
 * formats, comparison, editing, trimming, conversion and log output. Capacity counts bytes, and
 * most checks rest on one rule: after a change the buffer holds the text plus a closing 0, so
 * (length + 1) * 2. Results are read back through narrow(), which keeps low bytes only, or
 * units(), where the full character values matter. Tests about messages create a LogCapture before
 * the call that logs, then look at what it collected. Many tests run a table of cases and add the
 * case's name or input to a failure message.
 */
#include "string/String.h"

#include "StringTestSupport.h"
#include "module/OtLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

// A char would become the decimal text of its code; the class refuses it outright.
static_assert(!std::is_constructible_v<String, char>);
static_assert(!std::is_assignable_v<String&, char>);
// Numbers still convert when a constructor is called by name, as in String(-7), or through
// assignment, as in s = 42. Only the silent conversion, such as passing an int where a String
// parameter is expected, is ruled out.
static_assert(!std::is_convertible_v<int, String>);

namespace {

// The constructor receives a bare pointer without a count, so the closing 0 added here is what
// ends the text. The vector dies on return, so the String has to own its characters by then.
String wide(std::initializer_list<String::Char> chars)
{
    std::vector<String::Char> z(chars);
    z.push_back(0);
    return String(z.data());
}

}  // namespace

TEST(StringBuffer, EmptyStateHasNoBufferAndAValidText)
{
    String s;
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.capacity(), 0u);
    EXPECT_TRUE(s.isEmpty());
    ASSERT_NE(s.data(), nullptr);
    EXPECT_EQ(s.data()[0], 0);

    // An assigned "" is not the empty state: it owns a buffer of 2 bytes for the closing 0 alone.
    // Copying an empty String gives the same 2 bytes, and strEmpty() is what goes back to no
    // buffer at all. data() stays readable in both.
    s = "";
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.capacity(), 2u);

    String empty;
    String copy(empty);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(copy.capacity(), 2u);

    copy.strEmpty();
    EXPECT_EQ(copy.capacity(), 0u);
    EXPECT_EQ(copy.data()[0], 0);
}

TEST(StringBuffer, EveryChangeLeavesExactlyTheRoomTheTextNeeds)
{
    String s("abcdefghijklmnopqrst");
    // 20 characters and the closing 0 take 21 * 2 = 42 bytes. The shorter text assigned next
    // shrinks the buffer to 6 * 2 = 12 instead of reusing the larger one.
    EXPECT_EQ(s.capacity(), 42u);
    s = "abcde";
    EXPECT_EQ(s.capacity(), 12u);

    String t("abc");
    t += String::Char('d');
    EXPECT_EQ(narrow(t), "abcd");
    EXPECT_EQ(t.capacity(), 10u);

    String d("abcd");
    d.strDelete(1, 2);
    EXPECT_EQ(narrow(d), "ad");
    EXPECT_EQ(d.capacity(), 6u);

    String r("abc");
    // The argument is in bytes, and an odd size is rounded up to whole characters: 7 becomes 8,
    // just enough for "abc" and its closing 0.
    EXPECT_TRUE(r.strReallocate(7));
    EXPECT_EQ(r.capacity(), 8u);
    EXPECT_EQ(narrow(r), "abc");
}

TEST(StringBuffer, LeadingTrimKeepsTheBufferUntilTheNextAppend)
{
    String s("  abc");
    trimBlanks(s);
    EXPECT_EQ(narrow(s), "abc");
    // Still the 12 bytes of the five original characters, although only three are left. The append
    // then sizes the buffer for four characters, 5 * 2 = 10, so code must not derive the capacity
    // from the length right after a trim.
    EXPECT_EQ(s.capacity(), 12u);
    s += "d";
    EXPECT_EQ(narrow(s), "abcd");
    EXPECT_EQ(s.capacity(), 10u);
    EXPECT_EQ(s.data()[4], 0);
}

TEST(StringBuffer, ShrinkingCutsATextThatNoLongerFits)
{
    String s("abcdef");
    // 6 bytes hold three 16-bit units, one of them the closing 0, so two characters survive. A cut
    // still returns true, and a size of 0 releases the buffer and returns to the empty state.
    EXPECT_TRUE(s.strReallocate(6));
    EXPECT_EQ(narrow(s), "ab");
    EXPECT_EQ(s.data()[2], 0);
    EXPECT_TRUE(s.strReallocate(0));
    EXPECT_EQ(s.capacity(), 0u);
    EXPECT_TRUE(s.isEmpty());
}

TEST(StringBuffer, ShiftRightWithoutReservedRoomIsRefusedAndLogged)
{
    LogCapture log;
    String s("abc");
    // Index 1 is valid, so nothing is thrown. The 8 bytes are full, while moving "bc" two places
    // right would need (3 + 2 + 1) * 2 = 12, and the method reports that by returning false and
    // logging.
    EXPECT_FALSE(s.strShiftRight(1, 2));
    EXPECT_EQ(narrow(s), "abc");
    EXPECT_TRUE(log.contains("String::strShiftRight() --> Allocation size error, file = "));
    EXPECT_TRUE(log.contains(", line = "));
}

TEST(StringBuffer, ExhaustedHeapIsLoggedAndLeavesTheText)
{
    // heapRefuses() makes a trial request of the same size and returns false where no block heap
    // is built in, so the test is skipped there and does not claim almost 4 GB.
    if (!heapRefuses(0xFFFFFFF0u))
        GTEST_SKIP() << "the heap grants the request";
    LogCapture log;
    String s("keep");
    EXPECT_FALSE(s.strReallocate(0xFFFFFFF0u));
    // A failed request must leave the old buffer in place, with its text and its (4 + 1) * 2 = 10
    // bytes.
    EXPECT_EQ(narrow(s), "keep");
    EXPECT_EQ(s.capacity(), 10u);
    EXPECT_TRUE(log.contains("String::strReallocate() --> Out of memory error, file = "));
}

TEST(StringBuffer, CopyConstructionFromItselfIsLoggedAndLeavesItEmpty)
{
    LogCapture log;
    // Raw storage allows the object under construction to be passed as its own source. Its fields
    // hold nothing usable yet, so the constructor has to recognise the case by address.
    alignas(String) unsigned char raw[sizeof(String)];
    String* self = reinterpret_cast<String*>(raw);
    String* s = new (raw) String(*self);
    EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(s->capacity(), 0u);
    EXPECT_TRUE(log.contains("String creation failure, file = "));
    // Placement new into a local array has no matching delete, so the destructor is called by
    // hand.
    s->~String();
}

// The String is built while the table is initialised, so each row picks its constructor through
// the type of the literal.
struct NumberCase {
    const char* name;
    String made;
    const char* text;
};

TEST(StringNumbers, ConstructorsUseTheFixedFormats)
{
    // Doubles get 15 decimals and are padded with blanks to 20 characters; 12345.5 needs 21 and is
    // written whole. Integers pass through 32 bits: 4000000000 - 4294967296 = -294967296. An
    // unsigned long above that range is clamped to 0xFFFFFFFF before it is read as signed, which
    // gives -1; plain truncation of 5000000000 would give 705032704.
    const NumberCase cases[] = {
        {"double", String(2.5), "   2.500000000000000"},
        {"double with comma", String(2.5, true), "   2,500000000000000"},
        {"double without comma", String(2.5, false), "   2.500000000000000"},
        {"negative double", String(-0.25), "  -0.250000000000000"},
        {"wide double", String(12345.5), "12345.500000000000000"},
        {"int", String(-7), "-7"},
        {"long", String(123456L), "123456"},
        {"long above 32 bits is clamped", String(5000000000L), "2147483647"},
        {"long below 32 bits is clamped", String(-5000000000L), "-2147483648"},
        {"unsigned reads as signed", String(4000000000u), "-294967296"},
        {"unsigned long reads as signed", String(4000000000ul), "-294967296"},
        {"unsigned long above 32 bits", String(5000000000ul), "-1"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(narrow(c.made), c.text) << c.name;
}

TEST(StringNumbers, AssignmentAndAppendingFormatTheSameWay)
{
    String s("x");
    s = 42;
    EXPECT_EQ(narrow(s), "42");
    s += 7L;
    s += 3u;
    s.append(-1);
    s.append(1.5);
    // The pieces are "42", "7", "3", "-1" and the 20 characters of 1.5, whose padding blanks stay
    // inside the text when it is appended.
    EXPECT_EQ(narrow(s), "4273-1   1.500000000000000");
    s = 0.125;
    EXPECT_EQ(narrow(s), "   0.125000000000000");
}

TEST(StringNumbers, HugeDoublesAreWrittenInFull)
{
    String s(1e300);
    std::string text = narrow(s);
    // 301 digits before the point, then the point and 15 decimals. A number buffer sized for
    // ordinary values would cut this text or overrun.
    EXPECT_EQ(text.size(), 301u + 16u);
    EXPECT_EQ(text.substr(0, 2), "10");
    EXPECT_EQ(text.substr(text.size() - 16), ".000000000000000");
}

TEST(StringText, EightBitTextIsWidenedWithoutSignExtension)
{
    // Where char is signed, \xE9 is -23 and a plain widening would store 0xFFE9. Comparing with a
    // char text has to widen its bytes the same way, or the equality below would fail.
    String s("a\xE9\xFF");
    EXPECT_EQ(units(s), (std::vector<String::Char>{0x61, 0xE9, 0xFF}));
    EXPECT_TRUE(s == "a\xE9\xFF");
    EXPECT_FALSE(hasWideChars(s));

    char back[8];
    EXPECT_EQ(s.getChars(back, sizeof back), 3u);
    EXPECT_STREQ(back, "a\xE9\xFF");

    // A null pointer gives the empty state without a buffer, unlike "", which gets 2 bytes.
    String n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.isEmpty());
    EXPECT_EQ(n.capacity(), 0u);
}

TEST(StringText, CopyingOutNarrowsAndBoundsTheCount)
{
    String s = wide({0x0141, 'b', 0x0430, 'd'});
    EXPECT_TRUE(hasWideChars(s));

    char bytes[3] = {'x', 'x', 'x'};
    // The size includes the closing 0, so 3 bytes take two characters. 0x0141 is reduced to its
    // low byte 0x41, which is 'A'.
    EXPECT_EQ(s.getChars(bytes, 3), 2u);
    EXPECT_EQ(std::string(bytes), "Ab");
    EXPECT_EQ(s.getChars(bytes, 0), 0u);
    EXPECT_EQ(s.getChars(nullptr, 3), 0u);

    String::Char chars[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // The size is in bytes, not characters: 6 bytes are two characters and the closing 0, so
    // chars[3] keeps its 9. A size of 1 cannot hold even the 0, and nothing is written.
    EXPECT_EQ(s.getWideChars(chars, 6), 2u);
    EXPECT_EQ(chars[0], 0x0141);
    EXPECT_EQ(chars[2], 0);
    EXPECT_EQ(chars[3], 9);
    EXPECT_EQ(s.getWideChars(chars, 1), 0u);
    EXPECT_EQ(chars[0], 0x0141);
    EXPECT_EQ(s.getWideChars(nullptr, 8), 0u);
    EXPECT_EQ(s.getWideChars(chars, 100), 4u);
}

TEST(StringText, NullTextsLeaveTheStringAsItWas)
{
    String s("abc");
    s = static_cast<const char*>(nullptr);
    s = static_cast<const String::Char*>(nullptr);
    s += static_cast<const char*>(nullptr);
    s += static_cast<const String::Char*>(nullptr);
    s.strInsert(0, static_cast<const char*>(nullptr));
    // Index 99 would throw for a real text, so the null test has to come before the index check.
    s.strInsert(99, static_cast<const String::Char*>(nullptr));
    s.setFromHexCodes(nullptr);
    EXPECT_EQ(narrow(s), "abc");
    EXPECT_EQ(s.capacity(), 8u);
}

TEST(StringText, ZeroCharactersStayInsideTheText)
{
    String s("a0b");
    // The cast selects the overload; a bare 0 would be ambiguous between char and unsigned short.
    s.strSetAt(1, static_cast<unsigned short>(0));
    EXPECT_EQ(s.length(), 3u);
    EXPECT_EQ(s[2], 'b');
    String t("a0c");
    t.strSetAt(1, static_cast<unsigned short>(0));
    // The two texts differ only behind the 0 character, so comparison has to run over the stored
    // length and not stop at the first 0.
    EXPECT_NE(s, t);

    String copy(s);
    EXPECT_EQ(copy.length(), 3u);
    EXPECT_EQ(copy, s);

    String number("12");
    number += s;
    EXPECT_EQ(number.length(), 5u);
    EXPECT_EQ(number.toInt(), 12);  // The conversions stop at the 0 character.
}

TEST(StringText, SetAtStoresBytesAndWideCharacters)
{
    String s("abc");
    // Stored as 0xE9, without sign extension, just as the constructor widens it.
    s.strSetAt(0, '\xE9');
    s.strSetAt(2, static_cast<unsigned short>(0x20AC));
    EXPECT_EQ(units(s), (std::vector<String::Char>{0xE9, 'b', 0x20AC}));
}

// exact is the result expected from compare(), noCase the one from compareNoCase(), both called
// with the same prefixOnly flag.
struct CompareCase {
    const char* name;
    String left;
    const char* right;
    bool prefixOnly;
    int exact;
    int noCase;
};

TEST(StringCompare, OrdersByCodeValueWithThePrefixRule)
{
    // With prefixOnly, texts are equal as soon as either one ends, so the result is 0 whichever
    // side is shorter. The bracket row shows that folding goes to lower case: '[' is 0x5B, above
    // 'A' (0x41) but below 'a' (0x61).
    const CompareCase cases[] = {
        {"smaller last character", String("abc"), "abd", false, -1, -1},
        {"longer", String("abc"), "ab", false, 1, 1},
        {"shorter", String("ab"), "abc", false, -1, -1},
        {"shorter, prefix only", String("ab"), "abc", true, 0, 0},
        {"longer, prefix only", String("abc"), "ab", true, 0, 0},
        {"prefix only still sees a difference", String("abx"), "abc", true, 1, 1},
        {"case differs", String("ABC"), "abc", false, -1, 0},
        {"bracket against A", String("["), "A", false, 1, -1},
        {"only A-Z fold", String("\xC9"), "\xE9", false, -1, -1},
        {"bytes above 127 are not negative", String("\xE9"), "z", false, 1, 1},
        {"both empty", String(""), "", false, 0, 0},
        {"empty against text", String(), "a", false, -1, -1},
    };
    // Each row runs through the char, String and 16-bit overloads, which must agree.
    for (const CompareCase& c : cases) {
        String right(c.right);
        EXPECT_EQ(c.left.compare(c.right, c.prefixOnly), c.exact) << c.name;
        EXPECT_EQ(c.left.compare(right, c.prefixOnly), c.exact) << c.name;
        EXPECT_EQ(c.left.compare(right.data(), c.prefixOnly), c.exact) << c.name;
        EXPECT_EQ(c.left.compareNoCase(c.right, c.prefixOnly), c.noCase) << c.name;
        EXPECT_EQ(c.left.compareNoCase(right, c.prefixOnly), c.noCase) << c.name;
        EXPECT_EQ(c.left.compareNoCase(right.data(), c.prefixOnly), c.noCase) << c.name;
    }
}

TEST(StringCompare, WideCharactersCompareAsUnsigned16Bit)
{
    String low = wide({0x7FFF});
    String high = wide({0x8000});
    // Read as signed 16-bit values, 0x8000 would be negative and the order would turn round. The
    // 0x0100 check fails likewise if only low bytes are compared, since 0x00 is below 0xFF.
    EXPECT_EQ(low.compare(high), -1);
    EXPECT_EQ(high.compare(low), 1);
    EXPECT_EQ(wide({0x0100}).compare("\xFF"), 1);
}

TEST(StringCompare, NullAndSelf)
{
    String s("abc");
    // A null text ranks below a real one, so the result is 1 and nothing is thrown.
    EXPECT_EQ(s.compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(s.compare(static_cast<const String::Char*>(nullptr)), 1);
    EXPECT_EQ(s.compareNoCase(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(s.compare(s), 0);
    EXPECT_EQ(s.compareNoCase(s), 0);
}

TEST(StringCompare, OperatorsFollowCompare)
{
    String a("abc"), b("abd");
    EXPECT_TRUE(a < b && a <= b && !(a > b) && !(a >= b) && a != b && !(a == b));
    EXPECT_TRUE(b > a && b >= a);
    EXPECT_TRUE(a == "abc" && a <= "abc" && a >= "abc" && !(a != "abc"));
    EXPECT_TRUE(a < "abcd" && "abc" == a);
    EXPECT_TRUE(a < b.data() && a == String("abc").data());
    EXPECT_FALSE(a == "ABC");
}

TEST(StringIndex, OutOfBoundsThrowsTheMethodsTextAndChangesNothing)
{
    String s("abcd");
    String other("x");
    const String::Char wideText[] = {'x', 0};
    // The actions capture s by reference and all run on the same object, so a call that changed it
    // before throwing would show in the checks after that row.
    struct Case {
        const char* text;
        std::function<void()> action;
    } cases[] = {
        {"String::operator[] --> index is out of bounds", [&] { (void)s[4]; }},
        {"String::strSetAt(uint,char) --> index is out of bounds", [&] { s.strSetAt(4, 'x'); }},
        {"String::strSetAt(uint,ushort) --> index is out of bounds",
         [&] { s.strSetAt(4, static_cast<unsigned short>('x')); }},
        {"String::strInsert(uint,String) --> index is out of bounds", [&] { s.strInsert(5, other); }},
        {"String::strInsert(uint,String) --> index is out of bounds", [&] { s.strInsert(5, s); }},
        {"String::strInsert(uint,char*) --> index is out of bounds", [&] { s.strInsert(5, "x"); }},
        {"String::strInsert(uint,ushort*) --> index is out of bounds", [&] { s.strInsert(5, wideText); }},
        {"String::strShiftRight() --> index is out of bounds", [&] { s.strShiftRight(5, 0); }},
        {"String::strShiftLeft() --> index is out of bounds", [&] { s.strShiftLeft(3, 2); }},
        {"String::strShiftLeft() --> index is out of bounds", [&] { s.strDelete(2, 5); }},
        {"String::strShiftLeft() --> index is out of bounds", [&] { s.strDelete(1, 0xFFFFFFFFu); }},
    };
    // Reading and setting stop at index 3, while inserting also accepts 4, the end, and so fails
    // from 5. strDelete() reports the text of strShiftLeft(), which does its moving. For
    // strDelete(1, 0xFFFFFFFF) the sum of index and count wraps to 0 in 32 bits, so a check on
    // that sum alone would let it pass.
    for (const Case& c : cases) {
        expectThrowText(c.action, c.text);
        EXPECT_EQ(narrow(s), "abcd") << c.text;
        EXPECT_EQ(s.capacity(), 10u) << c.text;
    }
    EXPECT_EQ(s[3], 'd');
    String empty;
    expectThrowText([&] { (void)empty[0]; }, "String::operator[] --> index is out of bounds");
}

struct EditCase {
    const char* name;
    const char* before;
    uint32_t index;
    const char* text;
    const char* after;
};

TEST(StringEdit, InsertPlacesTheTextBeforeTheIndex)
{
    const EditCase cases[] = {
        {"middle", "abc", 1, "XY", "aXYbc"},
        {"front", "abc", 0, "-", "-abc"},
        {"at the end appends", "abc", 3, "d", "abcd"},
        {"into the empty state", "", 0, "ab", "ab"},
        {"nothing", "abc", 2, "", "abc"},
        {"high bytes", "ab", 1, "\xE9",
         "a\xE9"
         "b"},
    };
    // The three insert overloads get the same row. The first also checks the closing 0 and the
    // exact capacity.
    for (const EditCase& c : cases) {
        String s(c.before);
        s.strInsert(c.index, c.text);
        EXPECT_EQ(narrow(s), c.after) << c.name;
        EXPECT_EQ(s.data()[s.length()], 0) << c.name;
        EXPECT_EQ(s.capacity(), (s.length() + 1) * 2) << c.name;

        String w(c.before);
        String insert(c.text);
        w.strInsert(c.index, insert);
        EXPECT_EQ(narrow(w), c.after) << c.name;
        String u(c.before);
        u.strInsert(c.index, insert.data());
        EXPECT_EQ(narrow(u), c.after) << c.name;
    }
    // The table's "" rows start from a 2-byte buffer; this one starts with none.
    String fresh;
    fresh.strInsert(0, "x");
    EXPECT_EQ(fresh.capacity(), 4u);
}

TEST(StringEdit, DeleteRemovesAndShrinks)
{
    // A count past the end is accepted only from index 0, where it empties the text and releases
    // the buffer, hence capacity 0. A count of 0 returns before the index is checked, so index 9
    // does not throw.
    struct Case {
        const char* before;
        uint32_t index, count;
        const char* after;
        uint32_t capacity;
    } cases[] = {
        {"abcd", 1, 2, "ad", 6},  {"abcd", 0, 10, "", 0},     {"abcd", 0, 4, "", 0},   {"abcd", 3, 1, "abc", 8},
        {"abcd", 0, 1, "bcd", 8}, {"abcd", 9, 0, "abcd", 10}, {"abcd", 2, 2, "ab", 6},
    };
    for (const Case& c : cases) {
        String s(c.before);
        s.strDelete(c.index, c.count);
        EXPECT_EQ(narrow(s), c.after) << c.before << " " << c.index << "," << c.count;
        EXPECT_EQ(s.capacity(), c.capacity) << c.before << " " << c.index << "," << c.count;
    }
}

// The return value tells whether the character was found; without a match neither text nor buffer
// changes. As only the first match is replaced, a caller can fill several '#' marks one call at a
// time.
TEST(StringEdit, ReplaceChangesOnlyTheFirstOccurrence)
{
    String s("1.2.3");
    EXPECT_TRUE(s.strReplace('.', String(",")));
    EXPECT_EQ(narrow(s), "1,2.3");

    String none("123");
    EXPECT_FALSE(none.strReplace('.', String(",")));
    EXPECT_EQ(narrow(none), "123");
    EXPECT_EQ(none.capacity(), 8u);

    String mark("Value # of #");
    EXPECT_TRUE(mark.strReplace('#', String("12")));
    EXPECT_EQ(narrow(mark), "Value 12 of #");

    String high("a\xE9"
                "b");
    // The char must be widened without its sign to match the stored 0xE9.
    EXPECT_TRUE(high.strReplace('\xE9', String("e")));
    EXPECT_EQ(narrow(high), "aeb");

    String w = wide({'x', 0x20AC, 'y'});
    EXPECT_TRUE(w.strReplace(static_cast<unsigned short>(0x20AC), String("EUR")));
    EXPECT_EQ(narrow(w), "xEURy");

    String gone("a.b");
    EXPECT_TRUE(gone.strReplace('.', String()));
    EXPECT_EQ(narrow(gone), "ab");
}

// The buffer has no spare room, so growing replaces or shifts the very characters being read. The
// source must be secured first: t becomes "a" + "ab" + "b".
TEST(StringEdit, ItsOwnTextIsUsedAsACopy)
{
    String s("ab");
    s += s;
    EXPECT_EQ(narrow(s), "abab");
    s.append(s);
    EXPECT_EQ(narrow(s), "abababab");

    String t("ab");
    t.strInsert(1, t);
    EXPECT_EQ(narrow(t), "aabb");

    String r("a.b");
    EXPECT_TRUE(r.strReplace('.', r));
    EXPECT_EQ(narrow(r), "aa.bb");

    String same("abc");
    assignToItself(same);
    EXPECT_EQ(narrow(same), "abc");
    EXPECT_EQ(same.capacity(), 8u);

    String tail("abcdef");
    // Here the source is only a pointer into the buffer, so comparing object addresses would not
    // notice the overlap. The pointer at offset 4 reads "ef", and after the append offset 6 reads
    // "ef" again.
    tail += tail.data() + 4;
    EXPECT_EQ(narrow(tail), "abcdefef");
    tail = tail.data() + 6;
    EXPECT_EQ(narrow(tail), "ef");
    tail.strInsert(1, tail.data());
    EXPECT_EQ(narrow(tail), "eeff");
}

// Only the blank character counts: a tab stays and also shields what follows it.
TEST(StringTrim, TrimBlanksRemovesOnlyOuterBlanks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  a b  ", "a b"}, {"    ", ""}, {"", ""}, {"x", "x"}, {"\tx ", "\tx"},
    };
    for (const auto& [before, after] : cases) {
        String s(before);
        trimBlanks(s);
        EXPECT_EQ(narrow(s), after) << '"' << before << '"';
    }
}

TEST(StringTrim, TrimNumberTidiesNumberTexts)
{
    // decimals is an upper limit that cuts without rounding, so 12.3456789 with 2 gives 12.34.
    // Both 0 and -1 mean no limit, as 1.999 with 0 shows. Trailing zeros go before the cut:
    // 0.001000000000000 becomes 0.001 and then 0.00, and the zeros the cut lays bare remain.
    struct Case {
        const char* before;
        int decimals;
        const char* after;
    } cases[] = {
        {"   3.500000000000000", 2, "3.5"},
        {"  12.345678900000000", 2, "12.34"},
        {"  -0.250000000000000", 2, "-0.25"},
        {"   0.000000000000000", 2, "0"},
        {"0,50", 2, "0,5"},
        {"   0.001000000000000", 2, "0.00"},
        {".", 2, "0"},
        {"", 2, "0"},
        {"00", 2, "0"},
        {"007", 2, "7"},
        {"007", -1, "7"},
        // Without a separator the zeros are digits, not decimals.
        {"100", 2, "100"},
        {"100", -1, "100"},
        {"  1200  ", 0, "1200"},
        {"1200.500", -1, "1200.5"},
        {"1.999", 0, "1.999"},
        {"3.14159", 3, "3.141"},
        {"10.", 2, "10"},
        {"  42.0  ", -1, "42"},
        {"1.2.300", 1, "1.2"},
        {"   2,500000000000000", 2, "2,5"},
    };
    for (const Case& c : cases) {
        String s(c.before);
        trimNumber(s, c.decimals);
        EXPECT_EQ(narrow(s), c.after) << '"' << c.before << "\" with " << c.decimals;
    }
}

TEST(StringTrim, TrimNumberOfTheDoubleFormat)
{
    // All 15 decimals are zeros, so they go together with the point, while the zeros of 1000 stay.
    String s(1000.0);
    trimNumber(s, -1);
    EXPECT_EQ(narrow(s), "1000");
    String c(-1250.75, true);
    trimNumber(c, 4);
    EXPECT_EQ(narrow(c), "-1250,75");
}

TEST(StringHex, GroupsOfFiveBytesMakeOneCharacterEach)
{
    String hi("old text");
    hi.setFromHexCodes("0048 0069 ");
    EXPECT_EQ(narrow(hi), "Hi");
    EXPECT_EQ(hi.capacity(), 6u);

    String a;
    // A group is four hex digits and the blank after them. These 9 bytes hold one whole group, and
    // the second, lacking its blank, is dropped.
    a.setFromHexCodes("0041 0042");
    EXPECT_EQ(narrow(a), "A");

    String cyr;
    cyr.setFromHexCodes("0430 043d 043E FFFF ");
    EXPECT_EQ(units(cyr), (std::vector<String::Char>{0x0430, 0x043D, 0x043E, 0xFFFF}));

    String empty("abc");
    // An empty code text clears the String, whereas a null pointer leaves it alone.
    empty.setFromHexCodes("");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.capacity(), 2u);
}

TEST(StringConvert, NumbersAreReadFromTheNarrowedText)
{
    // The integer reads clamp to 32 bits, also for toLong() and toULong(). A small negative number
    // wraps when read as unsigned: 4294967296 - 12 = 4294967284. A comma ends the number, so "1,5"
    // reads as 1 even as a double.
    struct Case {
        const char* text;
        int32_t asInt;
        uint32_t asUInt;
        double asDouble;
    } cases[] = {
        {" 42abc", 42, 42, 42.0},
        {"1,5", 1, 1, 1.0},
        {"-12", -12, 4294967284u, -12.0},
        {"+7", 7, 7, 7.0},
        {"\t-3", -3, 4294967293u, -3.0},
        {"- 3", 0, 0, 0.0},
        {"abc", 0, 0, 0.0},
        {"", 0, 0, 0.0},
        {"  3.25e2", 3, 3, 325.0},
        {"99999999999", INT32_MAX, UINT32_MAX, 99999999999.0},
        {"-99999999999", INT32_MIN, UINT32_MAX, -99999999999.0},
        {"4294967295", INT32_MAX, 4294967295u, 4294967295.0},
    };
    for (const Case& c : cases) {
        String s(c.text);
        EXPECT_EQ(s.toInt(), c.asInt) << c.text;
        EXPECT_EQ(s.toLong(), c.asInt) << c.text;
        EXPECT_EQ(s.toUInt(), c.asUInt) << c.text;
        EXPECT_EQ(s.toULong(), c.asUInt) << c.text;
        EXPECT_DOUBLE_EQ(s.toDouble(), c.asDouble) << c.text;
    }
}

TEST(StringConvert, OnlyTheFirst255CharactersAreRead)
{
    String digits(std::string(400, '1').c_str());
    String expected(std::string(255, '1').c_str());
    // 255 ones are about 1.1e254. All 400 digits would exceed the range of a double and read as
    // infinity, which the upper bound below excludes.
    EXPECT_DOUBLE_EQ(digits.toDouble(), expected.toDouble());
    EXPECT_GT(digits.toDouble(), 1e254);
    EXPECT_LT(digits.toDouble(), 1e255);

    // A wide character reads as its low byte: U+0131 is '1'.
    EXPECT_EQ(wide({0x0131, '2'}).toInt(), 12);
}

TEST(StringLog, InsertsWriteTheTextAsUtf8)
{
    LogCapture log;
    gOtLog << "name: " << String("a\xE9") << String() << " = " << String(3) << '\n';
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "name: a\xC3\xA9 = 3");

    String zero("ab");
    // The text becomes 'a', 0, 'c'. print() stops at the 0 character although the length is 3, and
    // it ends its own line, so two calls add two lines.
    zero.strSetAt(1, static_cast<unsigned short>(0));
    zero += "c";
    print(zero);
    print(String("whole"));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[1], "a");
    EXPECT_EQ(log.lines()[2], "whole");
}

TEST(StringLog, PrintHexWritesTenGroupsALine)
{
    LogCapture log;
    // Eleven characters fill one line of ten groups and leave one group pending. printHex() does
    // not close that partial line, so the test does it before reading the result or printing
    // again.
    printHex(String("abcdefghijk"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "0x0061 0x0062 0x0063 0x0064 0x0065 0x0066 0x0067 0x0068 0x0069 0x006a ");
    gOtLog << '\n';  // The eleventh group waits for the end of its line.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1], "0x006b ");

    printHex(wide({0x20AC}));
    gOtLog << '\n';
    EXPECT_EQ(log.lines().back(), "0x20ac ");
}
