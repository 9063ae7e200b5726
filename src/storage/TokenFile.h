#pragma once
// The token stream: the one self-describing binary form in which part programs, reference frames,
// features, tolerances and the other saved objects are written. A stream is a sequence of tokens,
// each a named value, text or list of further tokens (little-endian):
//   u16 0xFFF1, u8 type (1 value, 10 text, 11 list), name as a String on disk,
//   u32 size, size bytes of data, the children (lists), u16 0xFFF2
//
// Writing goes out token by token. Reading loads the whole stream into memory at open and then
// finds values by name within the current list; a token found is consumed, so asking for the same
// name again yields the next token of that name (which is how a run of like items reads back in
// order). Values left unread are reported when their list is left (the first few by name, the
// rest counted in one line). Every persistent class writes a list named after itself and
// brackets it with a TokenScope. A long list gets an index by name at its first look-up that
// does not find the name in front, so that reading it in any order stays fast.
//
// Streams come from outside (part programs on the USB drive), so a load is bounded: the whole
// stream, every name and every data block must fit the bytes present, lists nest at most
// kMaxDepth deep, the stream holds at most kMaxTokens tokens, and a damaged stream is refused as
// a whole, leaving what was held untouched. A stream may end between tokens, also inside a list
// (the list then holds its complete children), but not inside a token.

#include <cstdint>

#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "storage/File.h"
#include "storage/Token.h"
#include "string/String.h"

class TokenFile : public File {
public:
    static constexpr uint32_t kMaxDepth = 64;
    static constexpr uint32_t kMaxStreamBytes = 8u << 20;
    static constexpr uint32_t kMaxTokens = 1u << 20;
    // Unread tokens named one by one when a list is left; the rest are counted.
    static constexpr uint32_t kNamedUnread = 8;
    // Values written as positions or read through readCoordinate: what a machine can reach, in mm.
    static constexpr double kMaxCoordinate = 1e6;

    TokenFile() = default;
    ~TokenFile() override;
    TokenFile(const TokenFile&) = delete;
    TokenFile& operator=(const TokenFile&) = delete;

    // Reads exactly when the mode is "rb": the whole stream is then loaded into memory, and
    // false means the back end failed or the stream was refused. Any other mode writes.
    bool open(const char* name, const char* mode, int32_t type, const void* buffer = nullptr, uint32_t length = 0);
    // Reads the stream of a block of new[] that the file takes over (freed at close, or at once when
    // refused): a part program's whole image, which a copy would cost a page fault on every 4 KiB.
    bool openStream(const char* name, uint8_t* bytes, uint32_t length);
    // Reading: reports every top-level token never read, then closes the back end.
    void close();
    bool isReading() const { return mReading; }

    // Writing: a list header / its end marker. Reading: enter the named list / leave it.
    bool TokenDown(const char* name);
    bool TokenUp();

    bool write(const char* name, const void* data, uint32_t size);
    bool writeString(const char* name, const String& text);
    bool writeInt(const char* name, bool value);
    bool writeInt(const char* name, char value);
    bool writeInt(const char* name, int32_t value);
    bool writeInt(const char* name, double value);
    bool writeProjection(const char* name, const Projection& projection);
    bool writePosVec(const char* name, const PosVec& position);
    bool writeUnitVec(const char* name, const UnitVec& direction);

    // A value of exactly that size; the buffer is left alone otherwise.
    bool read(const char* name, void* buffer, uint32_t size);
    // The same where a missing value is no fault (the end of a numbered list): false, nothing logged.
    bool readIfPresent(const char* name, void* buffer, uint32_t size);
    // A missing value takes the default (with a warning) and answers true.
    bool readInt(const char* name, bool& value, bool defaultValue);
    bool readInt(const char* name, char& value, char defaultValue);
    bool readInt(const char* name, int32_t& value, int32_t defaultValue);
    bool readInt(const char* name, double& value, double defaultValue);
    bool readInt(const char* name, void* buffer, const void* defaultBytes, uint32_t size);
    bool readString(const char* name, String& text);
    bool readProjection(const char* name, Projection& projection);
    // A finite position whose coordinates lie within kMaxCoordinate; anything else is refused.
    bool readPosVec(const char* name, PosVec& position);
    bool readUnitVec(const char* name, UnitVec& direction);

    // Logs the tokens of the current list, one line each.
    void dump(const char* title);
    // Logs the current list with every level below it, one tab of indent per level.
    void dumpTree();

private:
    // Levels of the nesting that can hold tokens: the root and one per list level of a stream.
    static constexpr uint32_t kLevels = kMaxDepth + 2;

    bool load();
    // Tokenizes the bytes (a block of new[]) and keeps them; refused, they are freed.
    bool loadBytes(uint8_t* bytes, uint32_t length);
    void releaseStream();
    bool writeHeader(uint8_t type, const char* name, uint32_t size);
    bool writeMarker(uint16_t marker);
    // Finds the first token of the name in the current list and takes it out of the list; null
    // when there is none.
    Token* take(const char* name);
    TokenList* currentList();
    bool nameIs(const Token& token, const char* name) const;
    uint32_t tokenHash(const Token& token) const;
    String nameOf(const Token& token) const;
    void unlink(TokenList& list, uint32_t number);
    struct IndexEntry;
    bool buildIndex(uint32_t level, const TokenList& list);
    void dropIndex(uint32_t level);
    void dropIndexes();
    enum class Missing { Error, Quiet };
    bool readSized(const char* name, uint8_t* bytes, uint32_t size, Missing missing);
    void leave(TokenList& list, const char* message);
    void dumpList(const TokenList& list, uint32_t level) const;

    bool mReading = false;
    // The loaded stream and its tokens (see Token.h); null before a load and after close.
    uint8_t* mStream = nullptr;
    Token* mTokens = nullptr;
    TokenList mRoot;
    TokenList mMissing;  // Entered for a list not found; always empty.
    // The lists entered, root first; levels beyond kLevels can hold nothing and are only counted.
    TokenList* mNesting[kLevels] = {};
    uint32_t mDepth = 0;
    // Name indexes of the lists on the nesting stack, by level (root 0); null where none is made.
    IndexEntry* mIndex[kLevels] = {};
    uint32_t mIndexSize[kLevels] = {};
};

// Enters a list for the life of a block; leaves it once, at the end or at release.
class TokenScope {
public:
    TokenScope(TokenFile& file, const char* name) : mFile(&file) { mEntered = file.TokenDown(name); }
    ~TokenScope() { release(); }
    TokenScope(const TokenScope&) = delete;
    TokenScope& operator=(const TokenScope&) = delete;

    // Whether the list was found (reading) or its header written (writing).
    bool entered() const { return mEntered; }
    void release()
    {
        if (mFile != nullptr)
            mFile->TokenUp();
        mFile = nullptr;
    }

private:
    TokenFile* mFile;
    bool mEntered;
};
