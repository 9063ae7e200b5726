#include "storage/TextTable.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

bool isPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

char foldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameNoCase(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (foldCase(*a) != foldCase(*b))
            return false;
    }
    return *a == '\0' && *b == '\0';
}

char* copyText(const char* text)
{
    std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    if (copy != nullptr)
        std::memcpy(copy, text, n + 1);
    return copy;
}

// A bounded text being gathered by the parser; characters past the limit are dropped.
struct Gather {
    char mText[TextTable::kMaxText + 1];
    uint32_t mLength = 0;

    void clear()
    {
        mLength = 0;
        mText[0] = '\0';
    }
    void add(char c)
    {
        if (mLength < TextTable::kMaxText) {
            mText[mLength++] = c;
            mText[mLength] = '\0';
        }
    }
};

bool isTableBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

TextTable::TextTable(FileIoBase* backEnd)
{
    if (backEnd != nullptr)
        parse(backEnd);
}

TextTable::~TextTable()
{
    while (Section* section = mSections) {
        mSections = section->mNext;
        while (Group* group = section->mGroups) {
            section->mGroups = group->mNext;
            while (Entry* entry = group->mEntries) {
                group->mEntries = entry->mNext;
                delete[] entry->mKey;
                delete[] entry->mValue;
                delete entry;
            }
            delete[] group->mName;
            delete group;
        }
        delete[] section->mName;
        delete section;
    }
}

int32_t TextTable::typeOf(const char* name)
{
    if (sameNoCase(name, "STR"))
        return kStr;
    if (sameNoCase(name, "LONG4"))
        return kLong4;
    if (sameNoCase(name, "DBL8"))
        return kDbl8;
    return kNone;
}

bool TextTable::addSection(const char* name)
{
    Section* section = new Section;
    if (section == nullptr)
        return false;
    section->mName = copyText(name);
    if (section->mName == nullptr) {
        delete section;
        return false;
    }
    (mLastSection != nullptr ? mLastSection->mNext : mSections) = section;
    mLastSection = section;
    return true;
}

bool TextTable::addGroup(const char* name)
{
    if (mLastSection == nullptr)
        return true;
    Group* group = new Group;
    if (group == nullptr)
        return false;
    group->mName = copyText(name);
    if (group->mName == nullptr) {
        delete group;
        return false;
    }
    Section& section = *mLastSection;
    (section.mLastGroup != nullptr ? section.mLastGroup->mNext : section.mGroups) = group;
    section.mLastGroup = group;
    return true;
}

bool TextTable::addEntry(const char* key, const char* type, const char* value)
{
    if (mLastSection == nullptr || mLastSection->mLastGroup == nullptr)
        return true;
    Entry* entry = new Entry;
    if (entry == nullptr)
        return false;
    entry->mType = typeOf(type);
    entry->mKey = copyText(key);
    entry->mValue = value[0] != '\0' ? copyText(value) : nullptr;
    if (entry->mKey == nullptr || (value[0] != '\0' && entry->mValue == nullptr)) {
        delete[] entry->mKey;
        delete[] entry->mValue;
        delete entry;
        return false;
    }
    Group& group = *mLastSection->mLastGroup;
    (group.mLastEntry != nullptr ? group.mLastEntry->mNext : group.mEntries) = entry;
    group.mLastEntry = entry;
    return true;
}

void TextTable::parse(FileIoBase* backEnd)
{
    enum State { kBetween, kSectionName, kGroupName, kKey, kValue };
    State state = kBetween;
    bool comment = false;
    bool typeOpen = false;
    bool firstValueChar = false;
    Gather name, key, type, value;

    char chunk[512];
    for (;;) {
        uint32_t got = backEnd->read(chunk, 1, sizeof chunk);
        if (got == 0)
            break;
        for (uint32_t i = 0; i < got; ++i) {
            char c = chunk[i];
            bool printable = isPrintable(static_cast<unsigned char>(c));
            switch (state) {
            case kBetween:
                if (c == '{') {
                    name.clear();
                    state = kSectionName;
                } else if (c == '[') {
                    name.clear();
                    state = kGroupName;
                } else if (c == '(') {
                    comment = true;
                } else if (c == ')') {
                    comment = false;
                } else if (printable && !comment) {
                    key.clear();
                    key.add(c);
                    state = kKey;
                }
                break;
            case kSectionName:
                if (c == '}') {
                    if (!addSection(name.mText))
                        return;
                    state = kBetween;
                } else if (printable) {
                    name.add(c);
                }
                break;
            case kGroupName:
                if (c == ']') {
                    if (!addGroup(name.mText))
                        return;
                    state = kBetween;
                } else if (printable) {
                    name.add(c);
                }
                break;
            case kKey:
                if (c == '=') {
                    type.clear();
                    value.clear();
                    typeOpen = false;
                    firstValueChar = true;
                    state = kValue;
                } else if (printable) {
                    key.add(c);
                }
                break;
            case kValue:
                if (!printable) {
                    if (!addEntry(key.mText, type.mText, value.mText))
                        return;
                    state = kBetween;
                } else if (firstValueChar && c == '(') {
                    typeOpen = true;
                } else if (typeOpen && c == ')') {
                    typeOpen = false;
                } else if (typeOpen) {
                    type.add(c);
                } else {
                    value.add(c);
                }
                firstValueChar = false;
                break;
            }
        }
    }
}

const TextTable::Section* TextTable::findSection(const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    for (const Section* s = mSections; s != nullptr; s = s->mNext) {
        if (sameNoCase(s->mName, name))
            return s;
    }
    return nullptr;
}

const TextTable::Group* TextTable::findGroup(const Section* section, const char* name) const
{
    if (section == nullptr || name == nullptr || name[0] == '\0')
        return nullptr;
    for (const Group* g = section->mGroups; g != nullptr; g = g->mNext) {
        if (sameNoCase(g->mName, name))
            return g;
    }
    return nullptr;
}

const TextTable::Entry* TextTable::findEntry(const Group* group, const char* key) const
{
    if (group == nullptr || key == nullptr || key[0] == '\0')
        return nullptr;
    for (const Entry* e = group->mEntries; e != nullptr; e = e->mNext) {
        if (sameNoCase(e->mKey, key))
            return e;
    }
    return nullptr;
}

bool TextTable::getLong(const Group* group, const char* key, int32_t& out) const
{
    const Entry* entry = findEntry(group, key);
    if (entry == nullptr || (entry->mType != kLong4 && entry->mType != kStr) || entry->mValue == nullptr)
        return false;
    // atol of a 32-bit long: no number gives 0, a number too large saturates.
    long long value = std::strtoll(entry->mValue, nullptr, 10);
    out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
    return true;
}

bool TextTable::getDouble(const Group* group, const char* key, double& out) const
{
    const Entry* entry = findEntry(group, key);
    if (entry == nullptr || (entry->mType != kDbl8 && entry->mType != kStr) || entry->mValue == nullptr)
        return false;
    // strtod without the locale: no number gives 0.
    const char* text = entry->mValue;
    while (isTableBlank(*text))
        ++text;
    if (*text == '+' && text[1] != '-' && text[1] != '+')
        ++text;
    double value = 0.0;
    auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    out = result.ec == std::errc() ? value : 0.0;
    return true;
}
