/*
 * Fills the English list, trying each entry as hex text first; gEnglishText must already hold a
 * list.
 */
#include "text/EnglishText.h"

#include "text/TextList.h"
#include "text/TextTable.h"

void loadEnglishText()
{
    TextList& list = *gEnglishText;
    list.init();
    const TextTable& table = englishTextTable();
    for (int32_t i = 0; i < table.count; ++i)
        if (!insertHexText(list, table.entries[i]))
            list.insert(table.entries[i].key, table.entries[i].text);
}
