/*
 * Stores the interface texts by key in a hash table with chained buckets and converts 8-bit table
 * texts to Unicode on the way in. A list must be given its buckets by init before insert has any
 * effect; slotFor then finds the place for each entry, and find walks the same chain for getText.
 * An answer that is missing or empty is looked up again in the list of gEnglishText, which is why
 * that list has to be filled whatever language is current.
 */
#include "text/TextList.h"

#include "module/OtLog.h"
#include "string/QuickString.h"

#include <cstring>
#include <new>

CountPtr<TextList> gCurrentText;

String currentText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(); }

String lookupText(const char* key)
{
    if (gCurrentText.isValid())
        return gCurrentText->getText(key);
    if (gEnglishText.isValid())
        return gEnglishText->getText(key);
    return String(key);
}
CountPtr<TextList> gEnglishText;
CountPtr<TextList> gGermanText;
CountPtr<TextList> gFrenchText;
CountPtr<TextList> gItalianText;
CountPtr<TextList> gCzechText;
CountPtr<TextList> gSpanishText;
CountPtr<TextList> gSChineseText;
CountPtr<TextList> gTChineseText;
CountPtr<TextList> gJapaneseText;
CountPtr<TextList> gKoreanText;
CountPtr<TextList> gPolishText;
CountPtr<TextList> gRussianText;

namespace {

// cp1252 meanings of 0x80-0x9F; the five unassigned bytes keep their own value.
const String::Char kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// cp1250 meanings of 0x80-0xFF; the five unassigned bytes keep their own value.
const String::Char kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The first entry lies inside the bucket array, so only its strings are deleted here; the later
// nodes were allocated one by one and are deleted whole.
void freeChain(TextEntry& first)
{
    TextEntry* node = first.next;
    while (node != nullptr) {
        TextEntry* next = node->next;
        delete[] node->key;
        delete node->text;
        delete node;
        node = next;
    }
    delete[] first.key;
    delete first.text;
}

}  // namespace

TextList::TextList() : mBuckets(nullptr) {}

TextList::~TextList()
{
    if (mBuckets == nullptr)
        return;
    for (uint32_t i = 0; i < kBucketCount; ++i)
        freeChain(mBuckets[i]);
    delete[] mBuckets;
}

void TextList::init()
{
    // A repeated call keeps the buckets and their entries, so loading a table again would only
    // append duplicates.
    if (mBuckets != nullptr)
        return;
    mBuckets = new (std::nothrow) TextEntry[kBucketCount];
    if (mBuckets == nullptr) {
        gOtLog << "Unable to allocate memory for text lists" << '\n';
        return;
    }
    // Array new leaves these pointers unset, while slotFor, find and freeChain all depend on null
    // marking a free slot or the end of a chain.
    for (uint32_t i = 0; i < kBucketCount; ++i)
        mBuckets[i] = TextEntry{nullptr, nullptr, nullptr};
}

// Takes the low four bits of up to three characters, so the result stays below kBucketCount.
// "Points" gives 0x0 for P, 0xF for o and 0x9 for i, which makes 0x9F0. Keys that start alike,
// such as "ConLSBFArc" and "ConLSBFLine", share a bucket, so find has to compare whole keys.
uint16_t TextList::hash(const char* key)
{
    uint16_t result = 0;
    for (int i = 0; i < 3 && key[i] != '\0'; ++i)
        result |= static_cast<uint16_t>((static_cast<unsigned char>(key[i]) & 0x0F) << (4 * i));
    return result;
}

// Returns the first free entry of the key's chain, appending a node if there is none, or null when
// that allocation fails. The entry counts as taken only once the caller sets its key. The buckets
// must exist.
TextEntry* TextList::slotFor(const char* key)
{
    TextEntry* entry = &mBuckets[hash(key)];
    while (entry->key != nullptr) {
        if (entry->next == nullptr) {
            TextEntry* node = new (std::nothrow) TextEntry{nullptr, nullptr, nullptr};
            if (node == nullptr)
                return nullptr;
            entry->next = node;
            return node;
        }
        entry = entry->next;
    }
    return entry;
}

// For cp1252 and plain ASCII texts: the bytes pass through fromTableBytes. Text in another code
// page must be converted first and go to the String overload.
void TextList::insert(const char* key, const char* text)
{
    if (mBuckets == nullptr || key == nullptr || key[0] == '\0')
        return;
    TextEntry* slot = slotFor(key);
    if (slot == nullptr)
        return;
    size_t length = std::strlen(key);
    slot->key = new (std::nothrow) char[length + 1];
    // With its key still null the slot stays free, and the next insertion into this chain uses it.
    if (slot->key == nullptr)
        return;
    std::memcpy(slot->key, key, length + 1);
    // If this allocation fails the key remains with a null text, which getText treats like a
    // missing key.
    slot->text = new (std::nothrow) String(fromTableBytes(text));
}

// Stores the text as it is, already in Unicode, which suits the cp1250 and hex loaders.
void TextList::insert(const char* key, const String& text)
{
    if (mBuckets == nullptr || key == nullptr || key[0] == '\0')
        return;
    TextEntry* slot = slotFor(key);
    if (slot == nullptr)
        return;
    size_t length = std::strlen(key);
    slot->key = new (std::nothrow) char[length + 1];
    if (slot->key == nullptr)
        return;
    std::memcpy(slot->key, key, length + 1);
    slot->text = new (std::nothrow) String(text);
}

void TextList::add(const char* key, const char* second, const char* text) { insert(key, text); }

void TextList::add(const char* key, const char* second, const String& text) { insert(key, text); }

// Stops at the first entry with the key, even if its text is null. The caller must have checked
// that the buckets exist.
const String* TextList::find(const char* key) const
{
    for (const TextEntry* entry = &mBuckets[hash(key)]; entry != nullptr; entry = entry->next) {
        // A node whose key could not be allocated stays linked with a null key, so strcmp must not
        // see it.
        if (entry->key != nullptr && std::strcmp(entry->key, key) == 0)
            return entry->text;
    }
    return nullptr;
}

String TextList::getText(const char* key) const
{
    String result;
    if (mBuckets == nullptr || key == nullptr || key[0] == '\0')
        return result;
    if (const String* text = find(key))
        result = *text;
    // The comparison with this ends the fallback at the English list itself; without it a key
    // missing there would recurse forever.
    if (result.isEmpty() && gEnglishText.isValid() && &*gEnglishText != this)
        result = gEnglishText->getText(key);
    return result;
}

String TextList::getText(const QuickString& key) const { return getText(key.c_str()); }

String TextList::fromTableBytes(const char* text)
{
    String result(text != nullptr ? text : "");
    for (uint32_t i = 0; i < result.length(); ++i) {
        String::Char c = result[i];
        // Only this range needs the table, because cp1252 and Unicode agree from 0xA0 to 0xFF.
        if (c >= 0x80 && c <= 0x9F)
            result.strSetAt(i, static_cast<unsigned short>(kCp1252High[c - 0x80]));
    }
    return result;
}

String TextList::fromCp1250Bytes(const char* text)
{
    String result(text != nullptr ? text : "");
    for (uint32_t i = 0; i < result.length(); ++i) {
        String::Char c = result[i];
        // cp1250 departs from Unicode above 0x9F too, so the whole upper half goes through the
        // table; byte 0x80 reads entry 0, U+20AC.
        if (c >= 0x80 && c <= 0xFF)
            result.strSetAt(i, static_cast<unsigned short>(kCp1250High[c - 0x80]));
    }
    return result;
}
