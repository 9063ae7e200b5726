#pragma once
// The text table: an older, hand-editable file of sections, groups and typed entries, read only
// (the error correction falls back to "slec.txt" when it finds no tag file):
//     {SlecTemp}
//     [Misc]
//     XOn=(LONG4)1
//     Name=(STR)first axis
// "(" and ")" between entries enclose a comment. Names, keys and values keep every printable
// character, spaces included, and drop the others; a value ends at the first character that is not
// printable, so the last line must be ended. Texts longer than kMaxText characters are cut there.
// The parse never fails: what is missing or malformed is simply not found by the queries.

#include <cstdint>

#include "storage/FileIoBase.h"

class TextTable {
public:
    static constexpr uint32_t kMaxText = 255;

    enum EntryType : int32_t { kNone = 0, kStr = 1, kLong4 = 2, kDbl8 = 3 };

    struct Entry {
        int32_t mType = kNone;
        char* mKey = nullptr;
        char* mValue = nullptr;  // Null when the value is empty.
        Entry* mNext = nullptr;
    };
    struct Group {
        char* mName = nullptr;
        Entry* mEntries = nullptr;  // In file order.
        Entry* mLastEntry = nullptr;
        Group* mNext = nullptr;
    };
    struct Section {
        char* mName = nullptr;
        Group* mGroups = nullptr;
        Group* mLastGroup = nullptr;
        Section* mNext = nullptr;
    };

    // Parses the whole file of the open back end, which stays the caller's.
    explicit TextTable(FileIoBase* backEnd);
    ~TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    const Section* firstSection() const { return mSections; }
    // Names compare without regard to case; an empty name finds nothing.
    const Section* findSection(const char* name) const;
    const Group* findGroup(const Section* section, const char* name) const;
    // The first entry of the key decides: "LONG4" or "STR" with a value (C decimal conversion).
    bool getLong(const Group* group, const char* key, int32_t& out) const;
    // Likewise "DBL8" or "STR", converted as a double in the "C" locale.
    bool getDouble(const Group* group, const char* key, double& out) const;

    static int32_t typeOf(const char* name);

private:
    void parse(FileIoBase* backEnd);
    bool addSection(const char* name);
    bool addGroup(const char* name);
    bool addEntry(const char* key, const char* type, const char* value);
    const Entry* findEntry(const Group* group, const char* key) const;

    Section* mSections = nullptr;
    Section* mLastSection = nullptr;
};
