#pragma once
// The 8-bit name key of the command bus's name maps. A key either owns a copy of its text (and
// frees it) or only points to a text that outlives it. Keys order by unsigned byte values,
// case-sensitive, so "B" comes before "a".

class NameKey {
public:
    // An owning key duplicates the text at once.
    NameKey(const char* text, bool owned);
    NameKey(const NameKey& other);
    NameKey& operator=(const NameKey& other);
    ~NameKey();

    bool operator==(const NameKey& other) const;
    bool operator<(const NameKey& other) const;

    const char* text() const { return mText; }
    bool isOwned() const { return mOwned; }

private:
    // Null when an owning copy could not be allocated; such a key compares as the empty text.
    static const char* duplicate(const char* text);

    const char* mText;
    bool mOwned;
};
