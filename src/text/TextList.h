#pragma once
// The text dictionary. Every text the user sees is named in the code by a text key ("NoMorePoints",
// "SetupPassword") and looked up when it is shown, in the list of the current language; a key
// that list lacks, or holds with an empty text, is answered from English. The lists are filled
// once at start-up from the built-in tables and only read afterwards, so they take no lock.
//
// A list is 4096 buckets indexed by a coarse hash of the first three key characters; further
// entries of a bucket hang behind it in the order of insertion, and nothing is ever removed.

#include "containers/CountPtr.h"
#include "string/String.h"

#include <cstdint>

class QuickString;

struct TextEntry {
    char* key;     // Own copy; null marks a free slot.
    String* text;  // Null when its allocation failed.
    TextEntry* next;
};

class TextList {
public:
    static constexpr uint32_t kBucketCount = 4096;

    TextList();
    TextList(const TextList&) = delete;
    TextList& operator=(const TextList&) = delete;
    ~TextList();

    void init();  // Once, before the first insertion.
    bool isInitialised() const { return mBuckets != nullptr; }

    static uint16_t hash(const char* key);

    // No check for an existing key: a second insertion stands behind the first and is never found.
    void insert(const char* key, const char* text);  // A null text gives an empty text.
    void insert(const char* key, const String& text);
    void add(const char* key, const char* second, const char* text);  // `second` is ignored.
    void add(const char* key, const char* second, const String& text);

    String getText(const char* key) const;
    String getText(const QuickString& key) const;

    // An 8-bit table text as a String: bytes widen to characters of the same value, except that
    // 0x80-0x9F take their cp1252 meaning (0x85 is the ellipsis U+2026).
    static String fromTableBytes(const char* text);
    // The same for a Windows-1250 table (Polish, Czech): the published mapping of 0x80-0xFF.
    static String fromCp1250Bytes(const char* text);

private:
    TextEntry* slotFor(const char* key);
    const String* find(const char* key) const;

    TextEntry* mBuckets;
};

extern CountPtr<TextList> gCurrentText;
// The text of a key in the current language; empty while no dictionary exists yet.
String currentText(const char* key);
// The text of a key in the current language, English while no current dictionary exists, the
// key itself without tables.
String lookupText(const char* key);
extern CountPtr<TextList> gEnglishText;
extern CountPtr<TextList> gGermanText;
extern CountPtr<TextList> gFrenchText;
extern CountPtr<TextList> gItalianText;
extern CountPtr<TextList> gCzechText;
extern CountPtr<TextList> gSpanishText;
extern CountPtr<TextList> gSChineseText;
extern CountPtr<TextList> gTChineseText;
extern CountPtr<TextList> gJapaneseText;
extern CountPtr<TextList> gKoreanText;
extern CountPtr<TextList> gPolishText;
extern CountPtr<TextList> gRussianText;
