#include "text/LanguageTables.h"

#include "text/TextList.h"
#include "text/TextTable.h"

#include <cstring>

namespace {

enum class CodePage { Windows1252, Windows1250 };

// Keys that the Polish table enters through TextList::add.
const char* const kPolishAddedKeys[] = {
    "ConDupSphere", "ConExtractLine", "ConFarBtCyls", "ConFarToLineDist", "ConFarToPlane", "ConGageCircle",
    "ConGageLine",  "ConISOLine",     "ConIntAng",    "ConLCInt1",        "ConLCInt2",     "ConLLInt",
    "ConLSBFArc",   "ConLSBFCircle",  "ConLSBFLine",  "ConLSBFPlane",
};

bool isPolishAdded(const char* key)
{
    for (const char* added : kPolishAddedKeys)
        if (std::strcmp(added, key) == 0)
            return true;
    return false;
}

void load(CountPtr<TextList>& holder, const TextTable& table, CodePage codePage, bool polish = false)
{
    TextList& list = *holder;
    list.init();
    for (int32_t i = 0; i < table.count; ++i) {
        const TextTableEntry& entry = table.entries[i];
        if (insertHexText(list, entry))
            continue;
        if (codePage == CodePage::Windows1252) {
            list.insert(entry.key, entry.text);
            continue;
        }
        String text = TextList::fromCp1250Bytes(entry.text);
        if (polish && isPolishAdded(entry.key))
            list.add(entry.key, "", text);
        else
            list.insert(entry.key, text);
    }
}

// The pair arrays: each text is its UTF-16 code units written in hex ("0033 0044 " is "3D"),
// decoded once here, so that the program carries no conversion table for these scripts.
void loadPairs(CountPtr<TextList>& holder, const TextTable& table)
{
    if (!holder.isValid())
        return;
    TextList& list = *holder;
    list.init();
    for (int32_t i = 0; i < table.count; ++i) {
        String text;
        text.setFromHexCodes(table.entries[i].text);
        list.insert(table.entries[i].key, text);
    }
}

// Korean has no texts: its one pair is empty and inserts nothing, so every lookup answers English.
const TextTableEntry kKoreanPairs[] = {{"", ""}};
const TextTable kKoreanTable{kKoreanPairs, 1};

}  // namespace

bool insertHexText(TextList& list, const TextTableEntry& entry)
{
    // A code-page table's text beyond its code page: hex code units behind the byte 1.
    if (entry.text == nullptr || entry.text[0] != '\x01')
        return false;
    String text;
    text.setFromHexCodes(entry.text + 1);
    list.insert(entry.key, text);
    return true;
}

void loadGermanText() { load(gGermanText, germanTextTable(), CodePage::Windows1252); }
void loadFrenchText() { load(gFrenchText, frenchTextTable(), CodePage::Windows1252); }
void loadItalianText() { load(gItalianText, italianTextTable(), CodePage::Windows1252); }
void loadCzechText() { load(gCzechText, czechTextTable(), CodePage::Windows1250); }
void loadSpanishText() { load(gSpanishText, spanishTextTable(), CodePage::Windows1252); }
void loadPolishText() { load(gPolishText, polishTextTable(), CodePage::Windows1250, true); }
void loadSChineseText() { loadPairs(gSChineseText, sChineseTextTable()); }
void loadTChineseText() { loadPairs(gTChineseText, tChineseTextTable()); }
void loadJapaneseText() { loadPairs(gJapaneseText, japaneseTextTable()); }
void loadKoreanText() { loadPairs(gKoreanText, kKoreanTable); }
void loadRussianText() { loadPairs(gRussianText, russianTextTable()); }
