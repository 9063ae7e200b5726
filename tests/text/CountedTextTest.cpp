/*
 * Checks the noun form a count takes by two routes: countedText gives the finished noun in the
 * language now loaded, and pluralForm gives the bare form for a language code passed to it. The
 * first route changes the current language through initializeLanguages, so the tests that use it
 * load language 0 again at their end. Their checks are all EXPECTs, which let a failed test run on
 * to that line.
 */
#include "text/CountedText.h"

#include "text/LanguageStartup.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Takes the String's data as 16-bit units so that it compares with u"" literals. The length is
// passed along, so no terminator is relied on.
std::u16string countedChars(const String& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.length());
}

struct CountedRow {
    int32_t code;
    int64_t count;
    const char16_t* noun;  // after the count, as the unit shows it
};

// The noun under a count of points in each language: two forms in English, German, Italian and
// Spanish, French's singular for 0, the third form of Czech, Polish and Russian, one form in
// Chinese and Japanese.
const CountedRow kCountedPoints[] = {
    {0, 0, u"Points"},
    {0, 1, u"Point"},
    {0, 2, u"Points"},
    {1, 1, u"Punkt"},
    {1, 0, u"Punkte"},
    {2, 0, u"Point"},
    {2, 1, u"Point"},
    {2, 2, u"Points"},
    {3, 1, u"Punto"},
    {3, 7, u"Punti"},
    {5, 1, u"Punto"},
    {5, 0, u"Puntos"},
    {4, 0, u"Bod\u016F"},
    {4, 1, u"Bod"},
    {4, 2, u"Body"},
    {4, 4, u"Body"},
    {4, 5, u"Bod\u016F"},
    {4, 22, u"Bod\u016F"},
    {10, 1, u"Punkt"},
    {10, 3, u"Punkty"},
    {10, 5, u"Punkt\u00F3w"},
    {10, 12, u"Punkt\u00F3w"},
    {10, 22, u"Punkty"},
    {10, 21, u"Punkt\u00F3w"},
    {11, 0, u"\u0422\u043E\u0447\u0435\u043A"},
    {11, 1, u"\u0422\u043E\u0447\u043A\u0430"},
    {11, 2, u"\u0422\u043E\u0447\u043A\u0438"},
    {11, 4, u"\u0422\u043E\u0447\u043A\u0438"},
    {11, 5, u"\u0422\u043E\u0447\u0435\u043A"},
    {11, 11, u"\u0422\u043E\u0447\u0435\u043A"},
    {11, 12, u"\u0422\u043E\u0447\u0435\u043A"},
    {11, 21, u"\u0422\u043E\u0447\u043A\u0430"},
    {11, 22, u"\u0422\u043E\u0447\u043A\u0438"},
    {11, 111, u"\u0422\u043E\u0447\u0435\u043A"},
    {6, 0, u"\u70B9"},
    {6, 1, u"\u70B9"},
    {7, 5, u"\u9EDE"},
    {8, 1, u"\u70B9"},
    {8, 5, u"\u70B9"},
};

}  // namespace

TEST(CountedText, aCountOfPointsTakesItsLanguagesForm)
{
    for (const CountedRow& row : kCountedPoints) {
        SCOPED_TRACE("language " + std::to_string(row.code) + ", count " + std::to_string(row.count));
        initializeLanguages(row.code);
        // Shows that the load took effect. Without it a wrong noun below could simply come from
        // the language of the row before.
        EXPECT_EQ(currentLanguageCode(), row.code);
        EXPECT_EQ(countedChars(countedText(row.count, "Point", "Points")), row.noun);
    }
    initializeLanguages(0);
}

// A key with no third form held shows its plural text for every count past one.
TEST(CountedText, aNounWithoutAThirdFormTakesItsPluralKey)
{
    initializeLanguages(11);
    // The expected texts are looked up by key and not written out, so a reworded translation does
    // not break this test.
    EXPECT_EQ(countedChars(countedText(5, "NumFeature", "NumFeatures")), countedChars(currentText("NumFeatures")));
    EXPECT_EQ(countedChars(countedText(1, "NumFeature", "NumFeatures")), countedChars(currentText("NumFeature")));
    initializeLanguages(0);
}

TEST(CountedText, theFormsFollowEachLanguagesRuleForLargeAndNegativeCounts)
{
    struct Row {
        int32_t code;
        int64_t count;
        PluralForm form;
    };
    // The sign is ignored, so -21 in language 11 counts as 21 and takes kOne. There 1000003 is
    // kFew by its last digit, but 1000012 is kMany because it ends in 12. Language 10 also goes by
    // the ending for 1000002, while language 4 gives kFew to 2 itself and kMany to 1000002.
    // INT64_MIN has no positive counterpart in int64_t, so a plain negation would overflow; its
    // magnitude ends in 08, hence kMany.
    const Row rows[] = {
        {0, -1, PluralForm::kOne},          {0, 1000001, PluralForm::kMany}, {11, -21, PluralForm::kOne},
        {11, 1000012, PluralForm::kMany},   {11, 1000003, PluralForm::kFew}, {10, 114, PluralForm::kMany},
        {10, 1000002, PluralForm::kFew},    {4, 1000002, PluralForm::kMany}, {2, -1, PluralForm::kOne},
        {11, INT64_MIN, PluralForm::kMany},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pluralForm(row.code, row.count), row.form) << row.code << " " << row.count;
}
