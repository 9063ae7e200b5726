#pragma once
// A language's built-in text table: key and text pairs as 8-bit byte strings in the table's
// code page (cp1252, cp1250 for Polish and Czech), a line break stored as the byte 11. The tables
// are generated from assets/text/<language>.tsv, which is checked against its key set. The
// Chinese, Japanese and Russian tables hold each text as hex UTF-16 code units instead, four digits
// and a blank a unit, a line break as 000A (String::setFromHexCodes reads them); so does a
// code-page table a text its code page cannot hold (a language's own name), behind the byte 1.

#include <cstdint>

class TextList;

struct TextTableEntry {
    const char* key;
    const char* text;
};

struct TextTable {
    const TextTableEntry* entries;
    int32_t count;
};

// Enters a code-page table's text held as hex code units; false, entering nothing, for any other.
bool insertHexText(TextList& list, const TextTableEntry& entry);

const TextTable& englishTextTable();
const TextTable& czechTextTable();
const TextTable& spanishTextTable();
const TextTable& polishTextTable();
const TextTable& germanTextTable();
const TextTable& frenchTextTable();
const TextTable& italianTextTable();
const TextTable& sChineseTextTable();
const TextTable& japaneseTextTable();
const TextTable& russianTextTable();
const TextTable& tChineseTextTable();
