// The Chinese, Japanese, Korean and Russian lists, built from their hex pair arrays at start-up,
// against the UTF-8 tables they were generated from.

#include "text/LanguageStartup.h"
#include "text/TextList.h"
#include "text/TextTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Takes the characters as whole 16-bit units by the stored length, so Chinese and Cyrillic texts
// compare exactly.
std::u16string pairChars(const String& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.length());
}

// The environment variable, naming the source root, goes before the built-in path. Otherwise the
// folder of the key list is used with its closing slash: "a/b/keys.tsv" gives "a/b/". A path
// without a slash gives an empty folder, because npos + 1 wraps to 0, and files are then looked
// for in the working directory.
std::string textFolder()
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    if (source != nullptr)
        return std::string(source) + "/assets/text/";
    std::string keys = TARVO_TEXT_KEYS;
    return keys.substr(0, keys.rfind('/') + 1);
}

// A table text as the program must show it: UTF-8 to UTF-16 (the tables hold the Basic
// Multilingual Plane only) with the table's escapes undone.
std::u16string decode(const std::string& raw)
{
    std::u16string out;
    for (size_t i = 0; i < raw.size();) {
        unsigned char lead = static_cast<unsigned char>(raw[i]);
        // A backslash as the last byte has nothing to escape and is kept as an ordinary character.
        if (lead == '\\' && i + 1 < raw.size()) {
            char next = raw[i + 1];
            // Only n and t change their meaning; another escaped character stands for itself, so a
            // doubled backslash gives one.
            out += next == 'n' ? u'\n' : next == 't' ? u'\t' : char16_t(next);
            i += 2;
            continue;
        }
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
        // The mask keeps the lead byte's payload: 0x1F with one byte following, 0x0F with two. For
        // E2 80 A6 the lead gives 2, the next byte makes it 0x80 and the last 0x2026, the
        // ellipsis.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < raw.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(raw[i + k]) & 0x3F);
        out += static_cast<char16_t>(code);
        i += size_t(extra) + 1;
    }
    return out;
}

// Splits at the first tab only, so later tabs stay in the text. Lines without a tab are dropped,
// escapes are left for decode, and a file that cannot be opened gives no rows.
std::vector<std::pair<std::string, std::string>> readTable(const std::string& name)
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::ifstream in(textFolder() + name);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos)
            rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return rows;
}

struct PairLanguage {
    int32_t code;
    const char* table;
};

// Korean, code 9, is not listed: its list is built empty and has a test of its own below.
const PairLanguage kPairLanguages[] = {
    {6, "zh-hans.tsv"},
    {7, "zh-hant.tsv"},
    {8, "ja.tsv"},
    {11, "ru.tsv"},
};

}  // namespace

TEST(PairTables, eachLanguageShowsItsTableTextsAndEnglishForItsEmptyOnes)
{
    for (const PairLanguage& language : kPairLanguages) {
        SCOPED_TRACE(language.table);
        initializeLanguages(language.code);
        ASSERT_TRUE(gCurrentText.isValid());
        auto rows = readTable(language.table);
        // A missing table file gives no rows, and the loop below would then pass without a check.
        ASSERT_GT(rows.size(), 1000u);
        for (const auto& [key, raw] : rows) {
            std::u16string expected = raw.empty() ? pairChars(gEnglishText->getText(key.c_str())) : decode(raw);
            ASSERT_EQ(pairChars(gCurrentText->getText(key.c_str())), expected) << key;
        }
    }
}

TEST(PairTables, keysATableLeavesInEnglishShowEnglish)
{
    struct Case {
        int32_t code;
        const char* key;
        const char16_t* text;
    };
    // These texts are written out here, so they check the lists without relying on readTable or
    // decode.
    const Case cases[] = {
        {6, "3DAxisLabel", u"3D"},
        {6, "Date", u"日期："},
        {6, "Date Time", u"日期/时间"},
        {6, "ConDupImage", u"复制图像"},
        {6, "SendThreePlus", u"发送 3+"},
        {6, "ListPT", u"P-T"},
        {7, "ConDupImage", u"複製影像"},
        {7, "File Name", u"檔案名稱"},
        {8, "ConDupImage", u"画像を複製"},
        {8, "Video Config Offset", u"オフセット"},
        {11, "3DAxisLabel", u"3D"},
        // Kept in English on purpose, so not held.
        {11, "Pellmark", u"Pellmark"},
        {11, "ListX", u"X"},
        {11, "ActiveCrosshairRadius", u"Радиус акт. перекрестия:"},
        // Two lines, broken by character 10.
        {11, "TargetWarn1",
         u"Запрограммирована ещё 1 точка…\nИзмерьте точку или нажмите «Завершить», чтобы продолжить."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.key);
        initializeLanguages(c.code);
        EXPECT_EQ(pairChars(gCurrentText->getText(c.key)), c.text);
    }
}

TEST(PairTables, koreanIsBuiltEmptySoEveryTextIsEnglish)
{
    initializeLanguages(9);
    // The bucket table is needed even with no texts in it, since a list without one does not fall
    // back to English.
    ASSERT_TRUE(gKoreanText->isInitialised());
    EXPECT_EQ(&*gCurrentText, &*gKoreanText);
    const TextTable& english = englishTextTable();
    // Walks the program's own English table instead of a file, so each key it holds is looked up.
    for (int32_t i = 0; i < english.count; ++i) {
        const char* key = english.entries[i].key;
        ASSERT_EQ(pairChars(gCurrentText->getText(key)), pairChars(gEnglishText->getText(key))) << key;
    }
    EXPECT_EQ(pairChars(gCurrentText->getText("")), u"");
}
