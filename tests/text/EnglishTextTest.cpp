/*
 * Checks the English texts from three sides: the table's keys against the key list file, the
 * loaded texts against wordings and rules written out here, and the translations' keys against the
 * English ones. The fixture puts a fresh TextList into the global gEnglishText for each test,
 * loads it and brings the former list back afterwards. The test of the translations reads the
 * tables directly and needs no fixture.
 */
#include "text/EnglishText.h"
#include "text/TextList.h"
#include "text/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::u16string chars(const String& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.length());
}

// Widens byte by byte, which is right for ASCII only: where char is signed, a byte of 0x80 or more
// would become a unit from 0xFF80 up.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// TARVO_SOURCE_DIR in the environment wins over the path compiled in as TARVO_TEXT_KEYS. A file
// that cannot be opened gives an empty vector and no error, so the caller has to check for that.
std::vector<std::string> referenceKeys()
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    std::vector<std::string> keys;
    std::ifstream in(source != nullptr ? std::string(source) + "/assets/text/keys.txt" : TARVO_TEXT_KEYS);
    std::string line;
    // The key is what stands before the first tab. On a line without one, find returns npos and
    // substr keeps the whole line.
    while (std::getline(in, line))
        if (!line.empty())
            keys.push_back(line.substr(0, line.find('\t')));
    return keys;
}

class EnglishTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedEnglish = gEnglishText;
        // The new list has to be in place before the load: loadEnglishText takes no list, and the
        // tests read what it loaded through this global.
        gEnglishText = new TextList;
        loadEnglishText();
    }
    // GoogleTest calls this even when an ASSERT ends the test early, so the former list comes back
    // in that case too.
    void TearDown() override { gEnglishText = mSavedEnglish; }

    std::u16string text(const char* key) const { return chars(gEnglishText->getText(key)); }

    CountPtr<TextList> mSavedEnglish;
};

TEST_F(EnglishTextTest, TableHoldsEveryReferenceKeyOnceWithAText)
{
    std::vector<std::string> keys = referenceKeys();
    // Stops here when the file gave nothing, as the set comparison below would otherwise report
    // the whole table as surplus.
    ASSERT_FALSE(keys.empty()) << "assets/text/keys.txt not readable";
    const TextTable& table = englishTextTable();
    std::set<std::string> inTable;
    // The second member of insert's result is false for a key already seen, so a duplicate entry
    // is reported by name. The set comparison after the loop then finds missing and surplus keys.
    // A key repeated in the file itself goes unnoticed, since the set merges it.
    for (int32_t i = 0; i < table.count; ++i)
        EXPECT_TRUE(inTable.insert(table.entries[i].key).second) << table.entries[i].key;
    EXPECT_EQ(inTable, std::set<std::string>(keys.begin(), keys.end()));
    for (const std::string& key : keys)
        EXPECT_FALSE(gEnglishText->getText(key.c_str()).isEmpty()) << key;
}

TEST_F(EnglishTextTest, GivenTextsAreVerbatim)
{
    // The comparison is unit by unit, so leading, trailing and doubled spaces belong to the
    // expected text, and a change of wording in the table needs the same change here.
    struct Case {
        const char* key;
        std::u16string expected;
    } cases[] = {
        {"Percent", u"%"},
        {"ListHandshake", u"Hard."},
        {"Progress", u" # of $"},
        {"BothValuesFailed", u"The value must be from # to "},
        {"ProgStepSendPrompt", u"Send ?"},
        {"OeDcalPrompt", u"Distance measured was # and standard size was ~, what do you want to do?"},
        {"GridMovedConfirm", u"The grid position moved # mm compared to earlier calibrations.  OK to continue?"},
        {"ImageFileC", u"File c:\\images\\"},
        {"Left1", u"Left #1"},
        {"<Back", u"< Back"},
        {"Next>", u"Next >"},
        {"Stop!", u"STOP!"},
        {"LanguageFrench", u"Fran\u00E7ais"},
        {"LanguageSpanish", u"Espa\u00F1ol"},
        {"LangSimpChinese", u"\u7B80\u4F53\u4E2D\u6587"},
        {"NewPartMsg1", u"Shutting Down Display in "},
        {"NewPartMsg2", u" Seconds. Press Enter to Delete all Features and Resume."},
        {"jump", u"  jump"},
        {"TolActual", u"   Actual"},
        {"TolLimits1", u" Nominal-      Nominal+ "},
        {"TolReportMMPP", u"---/+++"},
        {"TypeRectangle", u"Rect."},
        {"PrintedTypeCone", u"PrC"},
        {"TolLabelR", u"rad"},
        {"coefsymmetry", u"sy"},
        {"ChangeTypeBadAngle",
         u"The attempted change type has failed.  Try a circle a point spread greater that 185 degrees."},
        {"Reboot", u"Please reboot the Tarvo"},
        {"SetupFWDPoint", u"Min Point:"},
        {"ConZoneTimeout", u"Continutation zone timeout (secs):"},
        {"IncompleteCalData", u"Number of features does not match nlec grid.  Modify list and retry."},
        {"SelectUcsError", u"Unable to select the requested UCS."},
        {"TolCircularity", u"Roundness"},
        {"TolBidirAbbrev", u"BiDir"},
        {"List57600", u"57600"},
        {"Phase Display", u"Phase Display"},
        {"ProgramStepCreateSkew", u"ProgramStepCreateSkew"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.key), c.expected) << c.key;
    // The index of the first character that is not a space, so the text must begin with exactly 18
    // spaces.
    EXPECT_EQ(text("AboutSetup").find_first_not_of(u' '), 18u);
}

TEST_F(EnglishTextTest, DerivedToleranceLabelsFollowSymbolAndMarker)
{
    const std::map<std::string, std::string> symbols = {
        {"X", "X"},     {"Y", "Y"},     {"Z", "Z"},   {"DL", "dl"},   {"DX", "dx"},   {"DY", "dy"},   {"DZ", "dz"},
        {"L", "l"},     {"W", "w"},     {"R", "r"},   {"D", "D"},     {"A", "<"},     {"F", "f"},     {"TP", "TP"},
        {"MMC", "MMC"}, {"LMC", "LMC"}, {"RO", "RO"}, {"Par", "Par"}, {"Per", "Per"}, {"Ang", "Ang"}, {"Con", "Con"}};
    const std::vector<std::string> base = {"X", "Y", "Z", "DL", "DX", "DY", "DZ", "L", "W", "R", "D", "A"};
    struct Family {
        std::string name;
        std::string marker;
        // When false, the family is checked only for the subjects in base; when true, for every
        // subject in symbols.
        bool allSubjects;
    } families[] = {
        {"Nom", "(n)", false}, {"Dev", "(d)", false}, {"LL", "(ll)", false}, {"UL", "(ul)", true}, {"pm", "++", true}};
    int checked = 0;
    for (const Family& f : families) {
        for (const auto& [subject, symbol] : symbols) {
            bool inBase = std::find(base.begin(), base.end(), subject) != base.end();
            if (!f.allSubjects && !inBase)
                continue;
            // Family "Nom" with subject "A" makes the key TolLabelNomA, whose text must be the
            // symbol "<" followed by the marker, "<(n)".
            std::string key = "TolLabel" + f.name + subject;
            EXPECT_EQ(text(key.c_str()), ascii(symbol + f.marker)) << key;
            ++checked;
        }
    }
    // Three families with the 12 base subjects give 36 and two with all 21 give 42, together 78.
    // The total shows that no label was skipped unnoticed, so it changes with any subject or
    // family added.
    EXPECT_EQ(checked, 78);
}

TEST_F(EnglishTextTest, TargetPromptsAreTwoLines)
{
    for (const char* key : {"TargetWarn1", "TargetWarn2", "TargetFail1", "TargetFail2"}) {
        std::u16string t = text(key);
        size_t brk = t.find(u'\u000B');
        // Has to be an ASSERT, because the position is used in arithmetic below: npos would make
        // the later checks meaningless. The substr also counts on at least three characters before
        // the break, since a smaller brk would wrap round and make substr throw.
        ASSERT_NE(brk, std::u16string::npos) << key;
        EXPECT_EQ(t.find(u'\u000B', brk + 1), std::u16string::npos) << key;
        EXPECT_EQ(t.substr(brk - 3, 3), u"...") << key;
    }
    EXPECT_EQ(text("TargetWarn1"), u"1 more point is programmed...\u000BProbe a point or press Finish to continue.");
}

TEST_F(EnglishTextTest, PlaceholdersAreFilledInOrder)
{
    String progress = gEnglishText->getText("Progress");
    progress.strReplace('#', String(3));
    progress.strReplace('$', String(10));
    EXPECT_EQ(chars(progress), u" 3 of 10");

    String bounds = gEnglishText->getText("BothValuesFailed");
    bounds.strReplace('#', String("0.5"));
    // This text has a placeholder for the lower bound only. The upper one is appended, which is
    // why the text must keep its trailing space.
    bounds += "9.5";
    EXPECT_EQ(chars(bounds), u"The value must be from 0.5 to 9.5");
}

// Only the languages' own names leave ASCII: French and Spanish in the code page, the names its
// code page cannot hold as hex code units behind the byte 1.
TEST_F(EnglishTextTest, OnlyTheLanguageNamesLeaveAscii)
{
    const std::set<std::string> beyond = {"LangSimpChinese",  "LangTradChinese", "LanguageCzech",
                                          "LanguageJapanese", "LanguageKorean",  "LanguageRussian"};
    const TextTable& table = englishTextTable();
    for (int32_t i = 0; i < table.count; ++i) {
        std::string key = table.entries[i].key;
        const char* text = table.entries[i].text;
        const bool hex = text[0] == '\x01';
        EXPECT_EQ(hex, beyond.count(key) == 1) << key;
        bool wide = false;
        // Steps over the marker byte, which the control character check below would reject. Hex
        // digits are ASCII, so wide stays false for these names.
        for (const char* p = hex ? text + 1 : text; *p != '\0'; ++p) {
            // Where char is signed, a byte of 0x80 or more is negative and would fail both
            // comparisons below without this cast.
            unsigned char b = static_cast<unsigned char>(*p);
            wide = wide || b >= 0x80;
            // 0x0B is the one control character let through, as the target prompts use it for
            // their line break.
            EXPECT_TRUE(b >= 0x20 || b == 0x0B) << key;
        }
        EXPECT_EQ(wide, key == "LanguageFrench" || key == "LanguageSpanish") << key;
    }
}

TEST_F(EnglishTextTest, MisspeltKeyFindsNothing)
{
    // The spelling with three l's is the key the table holds, so callers must use it as it stands.
    // A key that is not found gives an empty String, not a failure.
    EXPECT_FALSE(gEnglishText->getText("XFolllowErrorMsg").isEmpty());
    EXPECT_TRUE(gEnglishText->getText("XFollowErrorMsg").isEmpty());
    EXPECT_TRUE(gEnglishText->getText("setup").isEmpty());
}

}  // namespace

namespace {

// A key that only a translation holds shows nothing in English, where the About box needs it.
TEST(TranslationKeys, everyKeyOfEveryTranslationHasAnEnglishText)
{
    std::set<std::string> english;
    const TextTable& en = englishTextTable();
    for (int32_t i = 0; i < en.count; ++i)
        english.insert(en.entries[i].key);
    const std::pair<const char*, const TextTable& (*)()> tables[] = {
        {"cs", czechTextTable},         {"es", spanishTextTable},  {"pl", polishTextTable},
        {"de", germanTextTable},        {"fr", frenchTextTable},   {"it", italianTextTable},
        {"zh-hans", sChineseTextTable}, {"ja", japaneseTextTable}, {"ru", russianTextTable},
        {"zh-hant", tChineseTextTable}};
    // Works in one direction only: an English key that a translation lacks passes here.
    for (const auto& [language, table] : tables) {
        const TextTable& t = table();
        for (int32_t i = 0; i < t.count; ++i)
            EXPECT_TRUE(english.count(t.entries[i].key) == 1) << language << ": " << t.entries[i].key;
    }
    EXPECT_EQ(english.count("Copyright"), 1u);
}

}  // namespace
