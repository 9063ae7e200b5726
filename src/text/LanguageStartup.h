#pragma once
// The dictionaries of the user interface are built once at start-up: English always, since every
// lookup falls back to it, and the language of the setup setting "Language". gCurrentText then
// shares the chosen dictionary. A new language takes effect at the next start.
//
// Language codes: 0 English, 1 German, 2 French, 3 Italian, 4 Czech, 5 Spanish, 6 simplified
// Chinese, 7 traditional Chinese, 8 Japanese, 9 Korean, 10 Polish, 11 Russian. Korean has no texts
// of its own and shows English.

#include <cstdint>

constexpr int32_t kLanguageCount = 12;

// Builds the dictionaries for the given setting; always 0. A code outside 0-11 (a damaged settings
// image) is logged and gives English.
int initializeLanguages(int32_t languageCode);
