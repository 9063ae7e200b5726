/*
 * Picks the wording of a noun that follows a count. countedText gets the language code from the
 * dictionary that gCurrentText shares, lets pluralForm sort the count into a form, and then
 * answers from that dictionary or, for a third form, from kManyForms.
 */
#include "text/CountedText.h"

#include "text/LanguageStartup.h"
#include "text/TextList.h"

#include <cstring>

namespace {

constexpr int32_t kFrench = 2;
constexpr int32_t kCzech = 4;
constexpr int32_t kPolish = 10;
constexpr int32_t kRussian = 11;

// The third form, for the keys that name what a count counts.
struct ManyForm {
    int32_t language;
    const char* key;
    const char16_t* text;
};

// A third form without a row here falls back to the text of the plural key.
const ManyForm kManyForms[] = {
    {kCzech, "Points", u"Bod\u016F"},
    {kPolish, "Points", u"Punkt\u00F3w"},
    {kRussian, "Points", u"\u0422\u043E\u0447\u0435\u043A"},
};

// The index is the language code, so the order must match kLanguages in LanguageStartup.cpp.
CountPtr<TextList>* const kByCode[kLanguageCount] = {
    &gEnglishText,  &gGermanText,   &gFrenchText,   &gItalianText, &gCzechText,  &gSpanishText,
    &gSChineseText, &gTChineseText, &gJapaneseText, &gKoreanText,  &gPolishText, &gRussianText,
};

String fromUtf16(const char16_t* text)
{
    String s;
    for (const char16_t* c = text; *c != 0; ++c)
        s += static_cast<String::Char>(*c);
    return s;
}

}  // namespace

PluralForm pluralForm(int32_t languageCode, int64_t count)
{
    // Negated as unsigned, since the lowest int64_t has no positive counterpart; -1 is treated as
    // 1.
    const uint64_t n = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    const uint64_t ten = n % 10;
    const uint64_t hundred = n % 100;
    // Keeps 12 to 14, also 112 to 114, out of the few form although they end in 2 to 4.
    const bool teen = hundred >= 12 && hundred <= 14;
    switch (languageCode) {
    case kFrench:
        return n <= 1 ? PluralForm::kOne : PluralForm::kMany;
    case kCzech:
        return n == 1 ? PluralForm::kOne : (n >= 2 && n <= 4 ? PluralForm::kFew : PluralForm::kMany);
    case kPolish:
        // Polish: 22 gives kFew, while 12 and 21 give kMany.
        return n == 1 ? PluralForm::kOne : (ten >= 2 && ten <= 4 && !teen ? PluralForm::kFew : PluralForm::kMany);
    case kRussian:
        // Russian: 21 is kOne again, but 11 and 111 go on to kMany.
        if (ten == 1 && hundred != 11)
            return PluralForm::kOne;
        return ten >= 2 && ten <= 4 && !teen ? PluralForm::kFew : PluralForm::kMany;
    default:
        return n == 1 ? PluralForm::kOne : PluralForm::kMany;
    }
}

int32_t currentLanguageCode()
{
    if (!gCurrentText.isValid())
        return 0;
    // Compares the addresses of the lists, not their texts, so it relies on gCurrentText sharing a
    // holder's list.
    for (int32_t code = 0; code < kLanguageCount; ++code)
        if (kByCode[code]->isValid() && &**kByCode[code] == &*gCurrentText)
            return code;
    return 0;
}

String countedText(int64_t count, const char* oneKey, const char* otherKey)
{
    const int32_t language = currentLanguageCode();
    const PluralForm form = pluralForm(language, count);
    if (form == PluralForm::kOne)
        return currentText(oneKey);
    if (form == PluralForm::kMany)
        for (const ManyForm& many : kManyForms)
            if (many.language == language && std::strcmp(many.key, otherKey) == 0)
                return fromUtf16(many.text);
    // Reached by kFew as well: 3 in Czech takes the plural key's text.
    return currentText(otherKey);
}
