/*
 * Tests the text list by itself: how keys are hashed, how narrow bytes become 16-bit characters,
 * which texts are kept, and when a lookup goes on to the English list. That fallback reads the
 * global gEnglishText, so the fixture puts a small list of its own there and gives each test an
 * empty German list to fill. A list must have its buckets from init before insert has an effect.
 */
#include "text/TextList.h"

#include "string/QuickString.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::u16string listChars(const String& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.length());
}

// Gives each test its own English and current lists and puts the program's holders back after.
class TextListTest : public ::testing::Test {
protected:
    // The holders are saved before gEnglishText is replaced, so the program's list stays
    // referenced during the test. gCurrentText is only saved; a test that needs it sets it itself.
    void SetUp() override
    {
        mSavedEnglish = gEnglishText;
        mSavedCurrent = gCurrentText;
        gEnglishText = new TextList;
        gEnglishText->init();
        gEnglishText->insert("Ok", "Ok");
        gEnglishText->insert("Cancel", "Cancel");
        // This text differs from its key, so a lookup that gave back the key instead of the text
        // would be noticed.
        gEnglishText->insert("Date", "Date:");
        mGerman.init();
    }
    void TearDown() override
    {
        gEnglishText = mSavedEnglish;
        gCurrentText = mSavedCurrent;
    }

    // Googletest builds a new fixture object for each test, so texts inserted here do not carry
    // over to the next one.
    TextList mGerman;
    CountPtr<TextList> mSavedEnglish;
    CountPtr<TextList> mSavedCurrent;
};

TEST(TextListHash, UsesTheLowFourBitsOfTheFirstThreeCharacters)
{
    // The first character fills the lowest four bits. "abc" is 0x61, 0x62, 0x63, which gives
    // 0x321; "Ok" ends after two, which leaves the top at 0: 0x0BF. Upper and lower case of a
    // letter share their low bits, so "Tol" and "TOL" meet in 0xCF4. The 0xFF bytes must still
    // give 0xFFF, with no sign carried into higher bits.
    struct Case {
        const char* key;
        uint16_t bucket;
    } cases[] = {
        {"abc", 0x321},   {"Ok", 0x0BF},          {"X", 0x008},
        {"Setup", 0x453}, {"SetuFWDCone", 0x453}, {"", 0x000},
        {"Tol", 0xCF4},   {"TOL", 0xCF4},         {"\xFF\xFF\xFF\xFF", 0xFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextList::hash(c.key), c.bucket) << c.key;
}

TEST_F(TextListTest, OwnTextWinsOverEnglish)
{
    mGerman.insert("Cancel", "Abbruch");
    EXPECT_EQ(listChars(mGerman.getText("Cancel")), u"Abbruch");
}

TEST_F(TextListTest, MissingOrEmptyTextFallsBackToEnglish)
{
    mGerman.insert("Date", "");
    // The cast settles that the narrow-text insert is meant, as insert takes a String as well.
    mGerman.insert("Ok", static_cast<const char*>(nullptr));
    EXPECT_EQ(listChars(mGerman.getText("Date")), u"Date:");
    EXPECT_EQ(listChars(mGerman.getText("Ok")), u"Ok");
    EXPECT_EQ(listChars(mGerman.getText("Cancel")), u"Cancel");
}

TEST_F(TextListTest, KeyFoundNowhereGivesAnEmptyTextNotTheKey)
{
    // "Can", "cancel" and "Cancel!" hash to the same bucket as "Cancel", 0xE13, so only a
    // comparison of the whole key, case included, can turn them away.
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {{"unknown", "NoSuchKey"}, {"case differs", "cancel"}, {"prefix", "Can"},
                 {"longer", "Cancel!"},    {"null", nullptr},          {"empty", ""}};
    for (const Case& c : cases) {
        EXPECT_TRUE(mGerman.getText(c.key).isEmpty()) << c.name;
        EXPECT_TRUE(gEnglishText->getText(c.key).isEmpty()) << c.name;
    }
}

TEST_F(TextListTest, FirstOfTwoAdditionsOfAKeyIsKept)
{
    mGerman.insert("Ok", "Erste");
    // The second insertion changes nothing that a lookup can see, so a text cannot be replaced by
    // inserting its key again.
    mGerman.insert("Ok", "Zweite");
    EXPECT_EQ(listChars(mGerman.getText("Ok")), u"Erste");
}

TEST_F(TextListTest, ListWithoutBucketsIgnoresInsertionsAndAsksNoOne)
{
    // init is left out on purpose here. Both keys asked for below exist in the English list, so
    // the empty answers show that there is no fallback either.
    TextList never;
    never.insert("Ok", "Jawohl");
    EXPECT_FALSE(never.isInitialised());
    EXPECT_TRUE(never.getText("Ok").isEmpty());
    EXPECT_TRUE(never.getText("Cancel").isEmpty());
}

TEST_F(TextListTest, EmptyOrNullKeysAreNotStored)
{
    mGerman.insert("", "leer");
    mGerman.insert(nullptr, "null");
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(mGerman.getText("").isEmpty());
    // A normal key must still be stored and found after the refused ones.
    mGerman.insert("A", "a");
    EXPECT_EQ(listChars(mGerman.getText("A")), u"a");
}

TEST_F(TextListTest, KeysSharingABucketAreAllFound)
{
    // Every key starting "Tol" lands in one chain; the chain must keep them all apart.
    char key[16];
    char text[16];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(key, sizeof key, "Tol%d", i);
        std::snprintf(text, sizeof text, "t%d", i);
        mGerman.insert(key, text);
    }
    // Samples every seventh key, 43 of the 300, from Tol0 to Tol294. Length and first digit are
    // compared: for Tol294 the text is "t294", length 4, with '2' at index 1.
    for (int i = 0; i < 300; i += 7) {
        std::snprintf(key, sizeof key, "Tol%d", i);
        std::snprintf(text, sizeof text, "t%d", i);
        EXPECT_EQ(mGerman.getText(key).length(), std::strlen(text)) << key;
        EXPECT_EQ(mGerman.getText(key)[1], static_cast<String::Char>(text[1])) << key;
    }
}

TEST_F(TextListTest, BytesBecomeCharactersWithTheCodePagesPunctuation)
{
    // The first literal is split after \xE7 because the 'a' that follows is a hex digit and would
    // be read as part of the escape.
    struct Case {
        const char* name;
        const char* bytes;
        std::u16string expected;
    } cases[] = {
        {"latin-1 letter",
         "Fran\xE7"
         "ais",
         u"Fran\u00E7ais"},
        {"line break kept", "one\x0Btwo", u"one\u000Btwo"},
        {"ellipsis", "Wait\x85", u"Wait\u2026"},
        {"euro and quotes", "\x80\x93\x94", u"\u20AC\u201C\u201D"},
        {"unassigned byte", "\x81", u"\u0081"},
        {"top of range", "\xFF", u"\u00FF"},
    };
    for (const Case& c : cases) {
        // The case's name serves as its key, so names must differ: the first text of a key is the
        // one kept.
        mGerman.insert(c.name, c.bytes);
        EXPECT_EQ(listChars(mGerman.getText(c.name)), c.expected) << c.name;
    }
}

// This conversion is separate from the one insert applies to narrow text: 0xFF becomes U+02D9 here
// but U+00FF there.
TEST(TextListCodePage, Windows1250BytesTakeThePublishedMapping)
{
    struct Case {
        const char* bytes;
        std::u16string expected;
    } cases[] = {
        {"\xB3", u"\u0142"},  // not the superscript three of Latin-1
        {"\x85", u"\u2026"},  // the ellipsis, as in cp1250's sibling
        {"\xA5\xB9\xCA\xEA\xC6\xE6", u"\u0104\u0105\u0118\u0119\u0106\u0107"},
        {"\x8C\x9C\x8F\x9F\xAF\xBF", u"\u015A\u015B\u0179\u017A\u017B\u017C"},
        {"\xE8\x9A\x9E\xF8\xEC\xF9", u"\u010D\u0161\u017E\u0159\u011B\u016F"},
        {"\xE1\xE9\xED\xF3\xFA\xFD", u"\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
        {"\x81\x98", u"\u0081\u0098"},  // unassigned bytes keep their value
        {"\xFF", u"\u02D9"},
        {"plain", u"plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listChars(TextList::fromCp1250Bytes(c.bytes)), c.expected) << c.bytes;
    // A null pointer gives an empty text.
    EXPECT_EQ(listChars(TextList::fromCp1250Bytes(nullptr)), u"");
}

TEST_F(TextListTest, WideTextIsCopied)
{
    const String::Char wide[] = {0x65E5, 0x671F, 0};
    String text(wide);
    mGerman.insert("Date", text);
    // Changing the caller's string after the insertion must not reach the text in the list.
    text = "changed";
    EXPECT_EQ(listChars(mGerman.getText("Date")), u"\u65E5\u671F");
}

TEST_F(TextListTest, AddStoresTheThirdArgumentOnly)
{
    // The second argument is dropped: with an empty third one, "Cancel" falls back to English
    // instead of giving "Abbruch".
    mGerman.add("Cancel", "Abbruch", "");
    mGerman.add("Ok", "", "Gut");
    EXPECT_EQ(listChars(mGerman.getText("Cancel")), u"Cancel");
    EXPECT_EQ(listChars(mGerman.getText("Ok")), u"Gut");
}

TEST_F(TextListTest, QuickStringKeyLooksUpTheSameWay)
{
    mGerman.insert("Ok", "Gut");
    EXPECT_EQ(listChars(mGerman.getText(QuickString("Ok"))), u"Gut");
    EXPECT_EQ(listChars(mGerman.getText(QuickString("Date"))), u"Date:");
    // A key built from a null pointer behaves like an unknown one.
    EXPECT_TRUE(mGerman.getText(QuickString(static_cast<const char*>(nullptr))).isEmpty());
}

TEST_F(TextListTest, WithoutEnglishAMissingKeyStaysEmpty)
{
    // With an empty English holder the lookup has nowhere to go on to, and must end with an empty
    // text instead of following the holder.
    gEnglishText = CountPtr<TextList>();
    mGerman.insert("Ok", "Gut");
    EXPECT_EQ(listChars(mGerman.getText("Ok")), u"Gut");
    EXPECT_TRUE(mGerman.getText("Cancel").isEmpty());
}

TEST_F(TextListTest, CurrentListSharingEnglishAnswersOnce)
{
    // Both holders now point to one list, so a missing key must not send the lookup round to the
    // same list again and again.
    gCurrentText = gEnglishText;
    EXPECT_EQ(listChars(gCurrentText->getText("Date")), u"Date:");
    EXPECT_TRUE(gCurrentText->getText("Missing").isEmpty());
}

}  // namespace
