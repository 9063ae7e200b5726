#pragma once
// A noun after a count, in the form the current language gives that count. English and most
// western tables need two forms (the text of the singular key for one, the plural key's for any
// other count); French takes the singular for 0 as well; Czech, Polish and Russian have a third
// form for 0 and from 5 on ("0 точек", "5 bodů"), which their tables cannot hold under the two
// keys and which is kept here; Chinese and Japanese write the noun alike for every count.

#include "string/String.h"

#include <cstdint>

enum class PluralForm : uint8_t { kOne, kFew, kMany };

// The form a count takes in the language of the given code (the codes of initializeLanguages).
PluralForm pluralForm(int32_t languageCode, int64_t count);

// The code of the language gCurrentText shows; 0 while none is built.
int32_t currentLanguageCode();

// The text of oneKey or otherKey, or the language's third form of otherKey, for the count in the
// current language.
String countedText(int64_t count, const char* oneKey, const char* otherKey);
