/*
 * The ownership flag decides at construction and assignment whether a key duplicates the text or
 * just keeps the pointer, and at destruction whether it frees it. Comparisons go through orEmpty,
 * because strcmp must not be given a null pointer; a null key therefore equals one with empty
 * text.
 */
#include "containers/NameKey.h"

#include <cstring>

namespace {

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

const char* NameKey::duplicate(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

NameKey::NameKey(const char* text, bool owned) : mText(owned && text != nullptr ? duplicate(text) : text), mOwned(owned)
{}

NameKey::NameKey(const NameKey& other)
    : mText(other.mOwned && other.mText != nullptr ? duplicate(other.mText) : other.mText), mOwned(other.mOwned)
{}

NameKey& NameKey::operator=(const NameKey& other)
{
    // Self-assignment has to leave early, since the release below would free the very text that is
    // duplicated next.
    if (&other == this) {
        return *this;
    }
    if (mOwned && mText != nullptr) {
        delete[] mText;
    }
    mText = nullptr;
    mOwned = other.mOwned;
    mText = mOwned && other.mText != nullptr ? duplicate(other.mText) : other.mText;
    return *this;
}

NameKey::~NameKey()
{
    if (mOwned && mText != nullptr) {
        delete[] mText;
    }
    mText = nullptr;
}

bool NameKey::operator==(const NameKey& other) const { return std::strcmp(orEmpty(mText), orEmpty(other.mText)) == 0; }

bool NameKey::operator<(const NameKey& other) const
{
    // strcmp compares as unsigned char, which is the order the name tables rely on.
    return std::strcmp(orEmpty(mText), orEmpty(other.mText)) < 0;
}
