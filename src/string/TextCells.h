#pragma once
// Texts set on a grid of character cells, as a printed report is: a Chinese or Japanese
// character takes two cells, any other one. And the UTF-8 form in which such a text leaves the
// program for a device that prints every language.

#include "string/QuickString.h"
#include "string/String.h"

#include <cstdint>

// The characters a cell grid sets two cells wide (the wide forms of Chinese, Japanese and Korean).
constexpr bool isWideCharacter(uint32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

// The cells the text takes.
uint32_t textCells(const String& text);
// The text followed by blanks up to cells cells; a text that takes more stays whole.
String paddedToCells(const String& text, uint32_t cells);
// The text as UTF-8; a lone surrogate becomes U+FFFD.
QuickString utf8Text(const String& text);
