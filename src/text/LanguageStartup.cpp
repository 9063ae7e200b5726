#include "text/LanguageStartup.h"

#include "module/OtLog.h"
#include "text/EnglishText.h"
#include "text/LanguageTables.h"
#include "text/TextList.h"

namespace {

struct Language {
    CountPtr<TextList>* holder;
    void (*loader)();  // Null while the language's table is not built in: its list stays empty.
};

// By language code.
const Language kLanguages[kLanguageCount] = {
    {&gEnglishText, loadEnglishText}, {&gGermanText, loadGermanText}, {&gFrenchText, loadFrenchText},
    {&gItalianText, loadItalianText}, {&gCzechText, loadCzechText},   {&gSpanishText, loadSpanishText},
    {&gSChineseText, nullptr},        {&gTChineseText, nullptr},      {&gJapaneseText, nullptr},
    {&gKoreanText, nullptr},          {&gPolishText, loadPolishText}, {&gRussianText, nullptr},
};

// The order in which the holders receive their fresh lists.
CountPtr<TextList>* const kHolders[] = {
    &gCurrentText,  &gEnglishText,  &gGermanText,  &gFrenchText, &gItalianText, &gCzechText,   &gSChineseText,
    &gTChineseText, &gJapaneseText, &gSpanishText, &gKoreanText, &gPolishText,  &gRussianText,
};

void build(const Language& language)
{
    // An empty holder is a list that could not be allocated; lookups through it find nothing.
    if (!language.holder->isValid())
        return;
    if (language.loader != nullptr)
        language.loader();
    else
        (*language.holder)->init();
}

}  // namespace

int initializeLanguages(int32_t languageCode)
{
    for (CountPtr<TextList>* holder : kHolders) {
        TextList* list = new TextList;
        *holder = list;
        if (list != nullptr && !holder->isValid())
            delete list;
    }
    build(kLanguages[0]);
    if (languageCode < 0 || languageCode >= kLanguageCount) {
        gOtLog << "Unknown language " << static_cast<int>(languageCode) << ", using English" << '\n';
        languageCode = 0;
    }
    if (languageCode != 0)
        build(kLanguages[languageCode]);
    gCurrentText = *kLanguages[languageCode].holder;
    return 0;
}
