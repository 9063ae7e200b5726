#include "string/TextCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

String wide(const std::u16string& text)
{
    std::vector<String::Char> units(text.begin(), text.end());
    units.push_back(0);
    return String(units.data());
}

TEST(TextCells, utf8TextWritesEachCharacterInItsBytes)
{
    struct Case {
        std::u16string text;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {u"Name", "Name"},
        {u"R\u00e9el \u00b0", "R\xc3\xa9"
                              "el \xc2\xb0"},
        {u"\u0418\u043c\u044f", "\xd0\x98\xd0\xbc\xd1\x8f"},
        {u"\u540d\u524d/APD", "\xe5\x90\x8d\xe5\x89\x8d/APD"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},  // a pair
        {std::u16string(1, u'\xd800') + u"x", "\xef\xbf\xbd"
                                              "x"},      // a lone high surrogate
        {std::u16string(1, u'\xdc00'), "\xef\xbf\xbd"},  // a lone low one
    };
    for (const Case& c : cases) {
        const QuickString bytes = utf8Text(wide(c.text));
        EXPECT_EQ(std::string(bytes.c_str() != nullptr ? bytes.c_str() : ""), c.utf8);
    }
}

TEST(TextCells, wideCharactersTakeTwoCellsAndPaddingCountsCells)
{
    EXPECT_EQ(textCells(wide(u"Nom/Zone")), 8u);
    EXPECT_EQ(textCells(wide(u"\u8a2d\u8a08/\u516c\u5dee")), 9u);     // 設計/公差
    EXPECT_EQ(textCells(wide(u"\uff1a\u3002\u30a2")), 6u);            // fullwidth colon, full stop, katakana
    EXPECT_EQ(textCells(wide(u"\uff71\u00e9\u0416")), 3u);            // halfwidth katakana, Latin, Cyrillic
    EXPECT_EQ(paddedToCells(wide(u"\u540d\u524d"), 8).length(), 6u);  // two wide characters and four blanks
    EXPECT_EQ(paddedToCells(wide(u"Actual/APD"), 4).length(), 10u);   // a longer text stays whole
}

}  // namespace
