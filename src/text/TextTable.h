#pragma once
// A language's built-in text table: key and text pairs as 8-bit byte strings in the table's
// code page (cp1252, cp1250 for Polish and Czech), a line break stored as the byte 11. The tables
// are generated from assets/text/<language>.tsv, which is checked against its key set.

#include <cstdint>

struct TextTableEntry {
    const char* key;
    const char* text;
};

struct TextTable {
    const TextTableEntry* entries;
    int32_t count;
};

const TextTable& englishTextTable();
const TextTable& czechTextTable();
const TextTable& spanishTextTable();
const TextTable& polishTextTable();
const TextTable& germanTextTable();
const TextTable& frenchTextTable();
const TextTable& italianTextTable();
