#include "text/LanguageStartup.h"

#include "support/TestSupport.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CountPtr<TextList>* const kByCode[kLanguageCount] = {
    &gEnglishText,   &gGermanText,   &gFrenchText,  &gItalianText, &gCzechText,  &gSpanishText,
    &gSChineseText,  &gTChineseText, &gJapaneseText, &gKoreanText, &gPolishText, &gRussianText,
};

const char* const kEnglishMessage = "Any language changes will take effect after the next power cycle.";

std::string text(const char* key)
{
    String s = gCurrentText->getText(key);
    std::string out;
    for (uint32_t i = 0; i < s.length(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

// Lists that received a bucket table, by code.
std::vector<int> builtCodes()
{
    std::vector<int> built;
    for (int code = 0; code < kLanguageCount; ++code)
        if (kByCode[code]->isValid() && (*kByCode[code])->isInitialised())
            built.push_back(code);
    return built;
}

} // namespace

TEST(LanguageStartup, englishSettingMakesCurrentAndEnglishOneDictionary)
{
    EXPECT_EQ(initializeLanguages(0), 0);
    ASSERT_TRUE(gCurrentText.isValid());
    EXPECT_EQ(&*gCurrentText, &*gEnglishText);
    EXPECT_EQ(gEnglishText.refCount(), 2);
    EXPECT_EQ(builtCodes(), std::vector<int>{0});
    EXPECT_EQ(text("LanguageChangedMessage"), kEnglishMessage);
}

TEST(LanguageStartup, eachOtherCodeBuildsItsOwnListBesideEnglishAndFallsBackToEnglish)
{
    for (int code = 1; code < kLanguageCount; ++code) {
        SCOPED_TRACE(code);
        initializeLanguages(code);
        EXPECT_EQ(&*gCurrentText, &**kByCode[code]);
        EXPECT_NE(&*gCurrentText, &*gEnglishText);
        EXPECT_EQ(builtCodes(), (std::vector<int>{0, code}));
        EXPECT_EQ(text("LanguageChangedMessage"), kEnglishMessage);
    }
}

TEST(LanguageStartup, aCodeOutsideTheTableIsLoggedAndGivesEnglish)
{
    for (int32_t code : {-1, 12, 1000, INT32_MIN}) {
        SCOPED_TRACE(code);
        LogCapture log;
        initializeLanguages(code);
        EXPECT_EQ(&*gCurrentText, &*gEnglishText);
        EXPECT_EQ(builtCodes(), std::vector<int>{0});
        EXPECT_EQ(text("Ok"), "Ok");
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Unknown language " + std::to_string(code) + ", using English"});
    }
}

TEST(LanguageStartup, aSecondStartReplacesEveryListAndLeavesNoStaleSharing)
{
    initializeLanguages(6);
    EXPECT_EQ(gSChineseText.refCount(), 2);
    initializeLanguages(0);
    EXPECT_EQ(builtCodes(), std::vector<int>{0});
    EXPECT_EQ(gSChineseText.refCount(), 1);
    EXPECT_EQ(gEnglishText.refCount(), 2);
}
