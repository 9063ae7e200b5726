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

}  // namespace

void loadGermanText() { load(gGermanText, germanTextTable(), CodePage::Windows1252); }
void loadFrenchText() { load(gFrenchText, frenchTextTable(), CodePage::Windows1252); }
void loadItalianText() { load(gItalianText, italianTextTable(), CodePage::Windows1252); }
void loadCzechText() { load(gCzechText, czechTextTable(), CodePage::Windows1250); }
void loadSpanishText() { load(gSpanishText, spanishTextTable(), CodePage::Windows1252); }
void loadPolishText() { load(gPolishText, polishTextTable(), CodePage::Windows1250, true); }
