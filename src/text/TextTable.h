#pragma once
// A language's built-in text table: key and text pairs as 8-bit byte strings in the table's
// code page (cp1252 for the Western languages), a line break stored as the byte 11. The tables
// are generated from assets/text/<language>.tsv, which is checked against the common key list.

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
