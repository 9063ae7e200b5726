/*
 * Stores named, nestable tokens as a byte stream and reads them back by name. Opening for reading
 * brings the whole content into memory, checks and counts its tokens in one pass, fills their
 * records in a second and makes the top-level list current. A read then takes the first unread
 * token of the given name out of the current list, so order matters only among equal names.
 * TokenDown and TokenUp move the current list one level in or out when reading, and write a list's
 * header and end marker when writing, so they must be paired. Tokens left unread are reported in
 * the log.
 */
#include "storage/TokenFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "module/OtLog.h"
#include "storage/TokenError.h"

namespace {

// Markers are stored low byte first, so a token begins with the bytes F1 FF and ends with F2 FF.
constexpr uint16_t kBeginMarker = 0xFFF1;
constexpr uint16_t kEndMarker = 0xFFF2;
// Bytes shown per token by the tree dump; a log line has to fit the shared block.
constexpr uint32_t kDumpBytes = 256;
// Lists shorter than this are searched from the front; an index would not pay.
constexpr uint32_t kIndexFrom = 16;

// Shared by textHash and tokenHash: an index is sorted by hashes made from the stream and searched
// with one made from the caller's name, so both must be computed alike or present tokens are not
// found.
constexpr uint32_t kHashStart = 2166136261u;
constexpr uint32_t kHashFactor = 16777619u;

// The same hash as TokenFile::tokenHash gives a name of the stream: byte b is character b.
uint32_t textHash(const char* name)
{
    uint32_t hash = kHashStart;
    for (; *name != 0; ++name)
        hash = (hash ^ uint8_t(*name)) * kHashFactor;
    return hash;
}

// Writes the low byte first whatever the byte order of the machine: 0x01020304 becomes 04 03 02
// 01.
void putU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(value >> (8 * i));
}

// The loop starts at the last byte because that one is the highest; it undoes putU64.
uint64_t getU64(const uint8_t* in)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

void putU64(uint8_t* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(value >> (8 * i));
}

// The text of count UTF-16 units stored little-endian, up to the first 0; false when memory runs out.
bool setFromUnits(String& text, const uint8_t* units, uint32_t count)
{
    // Most texts of a stream are short: they are put together on the stack, long ones on the heap.
    String::Char local[128];
    // A count of 127 still fits the stack buffer, since the terminating 0 then goes to local[127];
    // from 128 on the heap is needed.
    String::Char* chars = count < 128 ? local : new String::Char[std::size_t(count) + 1];
    if (chars == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        chars[i] = String::Char(units[2 * i] | units[2 * i + 1] << 8);
    chars[count] = 0;
    text = chars;
    if (chars != local)
        delete[] chars;
    return true;
}

// Reads tokens from a stream held in memory; every length is checked against the bytes left. A
// load runs one reader without records, which checks the stream and counts its tokens, then one
// over the same bytes that fills the records, so that they take one allocation of the right size.
class TokenReader {
public:
    // No token takes fewer bytes than its header: begin marker, type, name count and size.
    static constexpr uint32_t kSmallestToken = 11;

    // The token limit is the smaller of kMaxTokens and what the length has room for: 100 bytes
    // hold at most 100 / 11 = 9 tokens. The limit also bounds the size of the records array, which
    // is allocated from the count.
    TokenReader(const uint8_t* bytes, uint32_t length, Token* records = nullptr, uint32_t capacity = 0)
        : mBytes(bytes), mLength(length),
          mMaxTokens(length / kSmallestToken < TokenFile::kMaxTokens ? length / kSmallestToken : TokenFile::kMaxTokens),
          mRecords(records), mCapacity(capacity)
    {}

    uint32_t tokens() const { return mTokens; }

    // True with a complete token, which the filling reader appends to the list; false at an end
    // marker or where the stream ends between two tokens. A foreign marker, a token cut short, a
    // size past the end, too deep a nesting or too many tokens throws.
    bool readToken(TokenList* list, uint32_t depth)
    {
        if (remaining() == 0)
            return false;
        uint16_t marker = 0;
        if (!u16(marker))
            cut();
        // At the top level this also ends the load successfully, and whatever follows the marker
        // is ignored.
        if (marker == kEndMarker)
            return false;
        if (marker != kBeginMarker) {
            logLine("ReadToken bad command");
            throw TokenError();
        }
        // Each nesting level is one more recursive call, so this bounds the stack a stream can
        // use. It also bounds the recursion of dumpList.
        if (depth >= TokenFile::kMaxDepth) {
            logLine("ReadToken lists nested too deep");
            throw TokenError();
        }
        uint8_t type = 0;
        uint32_t count = 0;
        if (!u8(type) || !u32(count))
            cut();
        // Compared by halves, before the multiplication: a count of 0x80000000 would make 2 *
        // count wrap to 0 and slip through a check of the product.
        if (count > remaining() / 2)
            pastTheEnd();
        const uint32_t nameAt = mPosition;
        mPosition += 2 * count;
        uint32_t size = 0;
        if (!u32(size))
            cut();
        if (size > remaining())
            pastTheEnd();
        // Counted once its header is whole, so a stream cut short says so.
        if (++mTokens > mMaxTokens) {
            logLine("ReadToken too many tokens");
            throw TokenError();
        }
        Token* token = nullptr;
        if (mRecords != nullptr) {
            // The counting pass read these same bytes; more tokens now would be a fault here.
            if (mTokens > mCapacity || list == nullptr)
                throw TokenError();
            // The number is given before the children are read, so a parent comes before its
            // children in the array. The array has its full size from the start, so the token
            // pointer stays valid through the recursion below.
            const uint32_t number = mTokens - 1;
            token = &mRecords[number];
            token->mNameAt = nameAt;
            token->mNameUnits = count;
            token->mSize = size;
            token->mType = type;
            append(*list, number);
        }
        // Children stand between the data and the end marker. The data is skipped here for a list
        // too, whose size is written as 0.
        mPosition += size;
        // The end of the list is seen before a child is looked for.
        while (!(remaining() >= 2 && mBytes[mPosition] == uint8_t(kEndMarker) &&
                 mBytes[mPosition + 1] == uint8_t(kEndMarker >> 8))) {
            // An end marker was ruled out just above, so false means that the stream ended here.
            // The token then counts as complete without its end marker, as do the tokens around
            // it.
            if (!readToken(token != nullptr ? &token->mChildren : nullptr, depth + 1))
                return true;
        }
        mPosition += 2;
        return true;
    }

private:
    // Cannot wrap below zero, because mPosition is advanced only after a check that the bytes are
    // there.
    uint32_t remaining() const { return mLength - mPosition; }

    // Links by number, not by pointer. Tokens arrive in stream order, so adding at the end keeps
    // the list in that order, on which the handling of equal names rests.
    void append(TokenList& list, uint32_t number)
    {
        Token& token = mRecords[number];
        token.mPrevious = list.mLast;
        token.mNext = kNoToken;
        (list.mLast == kNoToken ? list.mFirst : mRecords[list.mLast].mNext) = number;
        list.mLast = number;
        ++list.mCount;
    }

    bool u8(uint8_t& out)
    {
        if (remaining() < 1)
            return false;
        out = mBytes[mPosition++];
        return true;
    }

    bool u16(uint16_t& out)
    {
        if (remaining() < 2)
            return false;
        out = uint16_t(mBytes[mPosition] | mBytes[mPosition + 1] << 8);
        mPosition += 2;
        return true;
    }

    bool u32(uint32_t& out)
    {
        if (remaining() < 4)
            return false;
        out = 0;
        for (int i = 3; i >= 0; --i)
            out = out << 8 | mBytes[mPosition + i];
        mPosition += 4;
        return true;
    }

    [[noreturn]] static void cut()
    {
        logLine("ReadToken stream cut inside a token");
        throw TokenError();
    }

    [[noreturn]] static void pastTheEnd()
    {
        logLine("ReadToken size past the end of the stream");
        throw TokenError();
    }

    const uint8_t* mBytes;
    uint32_t mLength;
    uint32_t mPosition = 0;
    uint32_t mMaxTokens;
    uint32_t mTokens = 0;
    Token* mRecords;
    uint32_t mCapacity;
};

// The length of an open file whose back end can tell it, read from its start; -1 otherwise.
int64_t knownLength(File& file)
{
    FileIoBase* backEnd = file.backEnd();
    // A position other than 0 means that something was already consumed, so the length would not
    // be that of the bytes still to come.
    if (backEnd == nullptr || backEnd->tell() != 0 || !backEnd->seek(0, 2))
        return -1;
    const int32_t length = backEnd->tell();
    return backEnd->seek(0, 0) && length >= 0 ? length : -1;
}

// The whole content of an open file, or null when it is too large or memory runs out. A length
// told beforehand is read into one block of that size; one byte more shows the end.
uint8_t* readAll(File& file, uint32_t limit, uint32_t& length, bool& tooLarge)
{
    length = 0;
    tooLarge = false;
    uint32_t capacity = 0;
    uint8_t* bytes = nullptr;
    const int64_t known = knownLength(file);
    // Refused before anything is allocated for it.
    if (known > int64_t(limit)) {
        tooLarge = true;
        return nullptr;
    }
    if (known >= 0) {
        // For a known length of 1000 the block has 1001 bytes: the first read returns 1000, the
        // next one asks for the last byte, gets 0 and ends the loop without any growth. If more
        // bytes arrive than were told, the block fills up and the growth below takes over.
        capacity = uint32_t(known) + 1;
        bytes = new uint8_t[capacity];
        if (bytes == nullptr)
            return nullptr;
    }
    for (;;) {
        if (length == capacity) {
            // Possible when the told length equals the limit, as the block is then one byte larger
            // than the limit.
            if (length > limit) {
                tooLarge = true;
                delete[] bytes;
                return nullptr;
            }
            // The block is full exactly at the limit. One more byte read tells content that just
            // fits from content that is too large.
            if (capacity >= limit) {
                uint8_t probe;
                if (file.read(&probe, 1, 1) == 1) {
                    tooLarge = true;
                    delete[] bytes;
                    return nullptr;
                }
                break;
            }
            // Doubles from 4096, but goes straight to the limit once doubling would pass it, which
            // also keeps the product from overflowing.
            uint32_t grown = capacity == 0 ? 4096 : (capacity > limit / 2 ? limit : capacity * 2);
            uint8_t* larger = new uint8_t[grown];
            if (larger == nullptr) {
                delete[] bytes;
                return nullptr;
            }
            if (length > 0)
                std::memcpy(larger, bytes, length);
            delete[] bytes;
            bytes = larger;
            capacity = grown;
        }
        uint32_t got = file.read(bytes + length, 1, capacity - length);
        if (got == 0)
            break;
        length += got;
    }
    // Reached with null only for a limit of 0 and no known length. Empty content still needs a
    // block, because null tells the caller of a failure.
    if (bytes == nullptr)
        bytes = new uint8_t[1];
    return bytes;
}

}  // namespace

// Only the exact mode "rb" loads a stream; other modes leave the object writing. A refused stream
// closes the file again, so false leaves nothing open.
bool TokenFile::open(const char* name, const char* mode, int32_t type, const void* buffer, uint32_t length)
{
    bool reading = mode != nullptr && std::strcmp(mode, "rb") == 0;
    if (!File::open(name, mode, type, buffer, length))
        return false;
    if (!reading) {
        mReading = false;
        return true;
    }
    if (!load()) {
        gOtLog << "Token stream refused: " << (name != nullptr ? name : "") << '\n';
        File::close();
        return false;
    }
    mReading = true;
    return true;
}

// Takes over bytes, which must come from new[], whatever the outcome: they are deleted on failure,
// here or in loadBytes, and otherwise kept as mStream until releaseStream.
bool TokenFile::openStream(const char* name, uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr || !File::open(name, "rb", kHeap, bytes, length)) {
        delete[] bytes;
        return false;
    }
    if (length > kMaxStreamBytes) {
        logLine("ReadToken stream too large");
        delete[] bytes;
        // Null sends the next test to the refusal without calling loadBytes on the deleted block.
        bytes = nullptr;
    }
    if (bytes == nullptr || !loadBytes(bytes, length)) {
        gOtLog << "Token stream refused: " << (name != nullptr ? name : "") << '\n';
        File::close();
        return false;
    }
    mReading = true;
    return true;
}

bool TokenFile::load()
{
    uint32_t length = 0;
    bool tooLarge = false;
    uint8_t* bytes = readAll(*this, kMaxStreamBytes, length, tooLarge);
    if (bytes == nullptr) {
        if (tooLarge)
            logLine("ReadToken stream too large");
        return false;
    }
    return loadBytes(bytes, length);
}

// Owns bytes from the call on. The members are changed only after both passes succeeded, so a
// refused stream leaves what was loaded before as it was. A stream without tokens is valid: the
// records stay null and the root list empty.
bool TokenFile::loadBytes(uint8_t* bytes, uint32_t length)
{
    Token* records = nullptr;
    TokenList root;
    bool ok = true;
    try {
        TokenReader counting(bytes, length);
        while (counting.readToken(nullptr, 0)) {
        }
        const uint32_t count = counting.tokens();
        if (count > 0) {
            records = new (std::nothrow) Token[count];
            ok = records != nullptr;
        }
        if (ok) {
            TokenReader filling(bytes, length, records, count);
            while (filling.readToken(&root, 0)) {
            }
        }
    } catch (const TokenError&) {
        // The records are declared outside the try block so that they can be freed below when the
        // filling pass throws.
        ok = false;
    }
    if (!ok) {
        delete[] records;
        delete[] bytes;
        return false;
    }
    releaseStream();
    mStream = bytes;
    mTokens = records;
    mRoot = root;
    mNesting[0] = &mRoot;
    mDepth = 1;
    return true;
}

// Can be called again at any time, since everything is set back to null or empty. With mDepth at 0
// there is no current list, so take finds nothing instead of reaching into freed memory.
void TokenFile::releaseStream()
{
    dropIndexes();
    delete[] mTokens;
    delete[] mStream;
    mTokens = nullptr;
    mStream = nullptr;
    mRoot = TokenList();
    mDepth = 0;
}

// Reports what is unread in the root list, not in deeper lists that were entered and not left. The
// report has to come before releaseStream because the names are read from the stream.
void TokenFile::close()
{
    if (mReading && mStream != nullptr) {
        dropIndexes();
        leave(mRoot, "PROGRAM WARNING Close skipping: ");
    }
    releaseStream();
    File::close();
}

// Frees the memory without reporting unread tokens; that happens in close.
TokenFile::~TokenFile() { releaseStream(); }

String TokenFile::nameOf(const Token& token) const
{
    String name;
    setFromUnits(name, mStream + token.mNameAt, token.mNameUnits);
    return name;
}

// The name as the stream holds it ends at its first 0 unit or with its units.
bool TokenFile::nameIs(const Token& token, const char* name) const
{
    const uint8_t* units = mStream + token.mNameAt;
    uint32_t i = 0;
    for (; name[i] != 0; ++i) {
        if (i == token.mNameUnits || (units[2 * i] | units[2 * i + 1] << 8) != uint8_t(name[i]))
            return false;
    }
    // The name ended, so the stored one must end here too: "XO" fails against the units X, O, n,
    // 0, as the third is not 0. The bound is tested first because a stored name may lack its
    // terminating 0.
    return i == token.mNameUnits || (units[2 * i] | units[2 * i + 1]) == 0;
}

// Must stop where nameIs stops, at the first 0 unit, or a name that matches would hash differently
// and be missed by the index.
uint32_t TokenFile::tokenHash(const Token& token) const
{
    const uint8_t* units = mStream + token.mNameAt;
    uint32_t hash = kHashStart;
    for (uint32_t i = 0; i < token.mNameUnits; ++i) {
        const uint32_t unit = uint32_t(units[2 * i] | units[2 * i + 1] << 8);
        if (unit == 0)
            break;
        hash = (hash ^ unit) * kHashFactor;
    }
    return hash;
}

// Takes the token out of its list but leaves the record, its data and its children in place.
// Pointers returned by take and lists entered by TokenDown therefore stay valid until
// releaseStream.
void TokenFile::unlink(TokenList& list, uint32_t number)
{
    Token& token = mTokens[number];
    (token.mPrevious == kNoToken ? list.mFirst : mTokens[token.mPrevious].mNext) = token.mNext;
    (token.mNext == kNoToken ? list.mLast : mTokens[token.mNext].mPrevious) = token.mPrevious;
    token.mPrevious = kNoToken;
    token.mNext = kNoToken;
    --list.mCount;
}

// Logs at most kNamedUnread names and then the number of the rest: with a limit of 5, a list of 8
// gives five names and "3 more tokens". An index on the list must be dropped as well, because the
// list is emptied here.
void TokenFile::leave(TokenList& list, const char* message)
{
    uint32_t named = 0;
    for (uint32_t n = list.mFirst; n != kNoToken && named < kNamedUnread; n = mTokens[n].mNext, ++named)
        gOtLog << message << nameOf(mTokens[n]) << '\n';
    if (list.mCount > named)
        gOtLog << message << int32_t(list.mCount - named) << " more tokens" << '\n';
    list = TokenList();
}

// Entries sorted by name hash, then by place in the list; a taken token leaves its entry empty.
struct TokenFile::IndexEntry {
    uint32_t hash;
    uint32_t order;
    uint32_t token;
};

// Covers the tokens unread at this moment. The index stays usable while tokens are taken, since it
// holds token numbers and unlinking moves no record. False when memory runs out; take then
// searches the list itself.
bool TokenFile::buildIndex(uint32_t level, const TokenList& list)
{
    const uint32_t count = list.mCount;
    IndexEntry* entries = new (std::nothrow) IndexEntry[count];
    if (entries == nullptr)
        return false;
    uint32_t i = 0;
    for (uint32_t n = list.mFirst; n != kNoToken && i < count; n = mTokens[n].mNext, ++i)
        entries[i] = {tokenHash(mTokens[n]), i, n};
    // The place in the list breaks ties, so that of several tokens with one name the first in the
    // stream is found first, as in a search from the front.
    std::sort(entries, entries + i, [](const IndexEntry& a, const IndexEntry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.order < b.order;
    });
    mIndex[level] = entries;
    mIndexSize[level] = i;
    return true;
}

void TokenFile::dropIndex(uint32_t level)
{
    delete[] mIndex[level];
    mIndex[level] = nullptr;
    mIndexSize[level] = 0;
}

void TokenFile::dropIndexes()
{
    for (uint32_t level = 0; level < kLevels; ++level)
        dropIndex(level);
}

// Removes and returns the first unread token of the name, or null. Calling it repeatedly with one
// name yields equal names in stream order. The token is used up even if the caller then rejects
// its size.
Token* TokenFile::take(const char* name)
{
    TokenList* current = currentList();
    if (name == nullptr || current == nullptr)
        return nullptr;
    TokenList& list = *current;
    const uint32_t level = mDepth - 1;
    const bool indexable = level < kLevels;
    // Once a level has an index, the shortcut for the front token is not used: it would unlink a
    // token whose entry still names it, and a later search could take that token a second time.
    if (!indexable || mIndex[level] == nullptr) {
        // Values read in the order they were written are found in front.
        const uint32_t first = list.mFirst;
        if (first != kNoToken && nameIs(mTokens[first], name)) {
            unlink(list, first);
            return &mTokens[first];
        }
        // The index is built on the first miss at the front of a list of 16 or more tokens.
        // Shorter lists, and levels without room for an index, are searched one by one.
        if (!indexable || list.mCount < kIndexFrom || !buildIndex(level, list)) {
            for (uint32_t n = list.mFirst; n != kNoToken; n = mTokens[n].mNext) {
                if (nameIs(mTokens[n], name)) {
                    unlink(list, n);
                    return &mTokens[n];
                }
            }
            return nullptr;
        }
    }
    const uint32_t hash = textHash(name);
    IndexEntry* entries = mIndex[level];
    IndexEntry* end = entries + mIndexSize[level];
    // Order 0 sorts before or equal to every entry of the same hash, so lower_bound lands on the
    // first of them.
    IndexEntry probe{hash, 0, kNoToken};
    IndexEntry* e = std::lower_bound(entries, end, probe, [](const IndexEntry& a, const IndexEntry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.order < b.order;
    });
    // Different names can share a hash, so each candidate is compared in full; entries already
    // taken are skipped.
    for (; e != end && e->hash == hash; ++e) {
        if (e->token != kNoToken && nameIs(mTokens[e->token], name)) {
            const uint32_t found = e->token;
            unlink(list, found);
            e->token = kNoToken;
            return &mTokens[found];
        }
    }
    return nullptr;
}

// mDepth counts the open lists with the root, so the current one is at mDepth - 1. Levels deeper
// than kLevels have no slot and share the empty mMissing, where nothing is found.
TokenList* TokenFile::currentList()
{
    if (mDepth == 0)
        return nullptr;
    return mDepth <= kLevels ? mNesting[mDepth - 1] : &mMissing;
}

// When writing, puts out a header of size 0 and leaves the token open for children. When reading,
// false means that the list is missing, yet the level was entered: TokenUp is due in either case.
bool TokenFile::TokenDown(const char* name)
{
    if (!mReading)
        return writeHeader(Token::kList, name, 0);
    Token* token = take(name);
    if (token == nullptr)
        gOtLog << "**** ERROR **** token down=" << (name != nullptr ? name : "") << '\n';
    // Entered even when missing, so that the matching TokenUp comes back to this level.
    if (mDepth < kLevels) {
        mNesting[mDepth] = token != nullptr ? &token->mChildren : &mMissing;
        dropIndex(mDepth);
    }
    // Counted beyond kLevels too, so that the same number of TokenUp calls leads back.
    ++mDepth;
    return token != nullptr;
}

bool TokenFile::TokenUp()
{
    if (!mReading)
        return writeMarker(kEndMarker);
    // The root list stays: an unmatched TokenUp must not leave the file without a current list.
    if (mDepth <= 1)
        return false;
    // After the decrement mDepth is the slot of the list being left: going up from depth 3 leaves
    // mNesting[2], and mNesting[1] becomes current.
    --mDepth;
    if (mDepth < kLevels) {
        dropIndex(mDepth);
        leave(*mNesting[mDepth], "PROGRAM WARNING TokenUp skipping: ");
    }
    return true;
}

bool TokenFile::writeMarker(uint16_t marker)
{
    uint8_t bytes[2] = {uint8_t(marker), uint8_t(marker >> 8)};
    return File::write(bytes, 2, 1) == 1;
}

// The fields go out in the order readToken expects: begin marker, type, name, size. The size is in
// bytes and must be known beforehand, as it is not corrected later.
bool TokenFile::writeHeader(uint8_t type, const char* name, uint32_t size)
{
    if (name == nullptr)
        return false;
    uint8_t sizeBytes[4];
    putU32(sizeBytes, size);
    return writeMarker(kBeginMarker) && File::write(&type, 1, 1) == 1 && File::writeString(String(name)) &&
           File::write(sizeBytes, 4, 1) == 1;
}

// A size of 0 is allowed, with or without data, and gives a token that is only a name.
bool TokenFile::write(const char* name, const void* data, uint32_t size)
{
    if (size > 0 && data == nullptr)
        return false;
    return writeHeader(Token::kValue, name, size) && (size == 0 || File::write(data, 1, size) == size) &&
           writeMarker(kEndMarker);
}

bool TokenFile::writeString(const char* name, const String& text)
{
    // Includes the terminating 0: a text of 2 characters has a count of 3 and a size of 6 bytes.
    uint32_t count = text.length() + 1;
    uint8_t* bytes = new uint8_t[std::size_t(count) * 2];
    if (bytes == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        String::Char c = i + 1 < count ? text.data()[i] : 0;
        bytes[2 * i] = uint8_t(c);
        bytes[2 * i + 1] = uint8_t(c >> 8);
    }
    bool ok =
        writeHeader(Token::kText, name, 2 * count) && File::write(bytes, 2, count) == count && writeMarker(kEndMarker);
    delete[] bytes;
    return ok;
}

// A bool takes one byte, an int32_t four and a double eight. Reading checks the size, so a value
// has to be read back with a type of the same size.
bool TokenFile::writeInt(const char* name, bool value)
{
    uint8_t byte = value ? 1 : 0;
    return write(name, &byte, 1);
}

bool TokenFile::writeInt(const char* name, char value) { return write(name, &value, 1); }

bool TokenFile::writeInt(const char* name, int32_t value)
{
    uint8_t bytes[4];
    putU32(bytes, uint32_t(value));
    return write(name, bytes, 4);
}

bool TokenFile::writeInt(const char* name, double value)
{
    uint8_t bytes[8];
    // The bit pattern is stored, so the value comes back exactly, without any rounding through
    // text.
    putU64(bytes, std::bit_cast<uint64_t>(value));
    return write(name, bytes, 8);
}

bool TokenFile::writeProjection(const char* name, const Projection& projection)
{
    return writeInt(name, int32_t(projection.getCode()));
}

namespace {
// Three doubles of 8 bytes, x, y and z, fill the 24 bytes that the position and direction readers
// demand.
void putVector(uint8_t* bytes, const Data3& v)
{
    double x, y, z;
    v.get(x, y, z);
    putU64(bytes, std::bit_cast<uint64_t>(x));
    putU64(bytes + 8, std::bit_cast<uint64_t>(y));
    putU64(bytes + 16, std::bit_cast<uint64_t>(z));
}

void getVector(const uint8_t* bytes, double& x, double& y, double& z)
{
    x = std::bit_cast<double>(getU64(bytes));
    y = std::bit_cast<double>(getU64(bytes + 8));
    z = std::bit_cast<double>(getU64(bytes + 16));
}
}  // namespace

bool TokenFile::writePosVec(const char* name, const PosVec& position)
{
    uint8_t bytes[24];
    putVector(bytes, position);
    return write(name, bytes, 24);
}

bool TokenFile::writeUnitVec(const char* name, const UnitVec& direction)
{
    uint8_t bytes[24];
    putVector(bytes, direction);
    return write(name, bytes, 24);
}

// Common to read and readIfPresent. Quiet silences only the message for a missing token; a wrong
// size is logged in both cases. The bytes are left untouched whenever false is returned.
bool TokenFile::readSized(const char* name, uint8_t* bytes, uint32_t size, Missing missing)
{
    const char* shown = name != nullptr ? name : "";
    const Token* token = take(name);
    if (token == nullptr) {
        if (missing == Missing::Error)
            gOtLog << "**** ERROR **** token find=" << shown << '\n';
        return false;
    }
    if (token->mSize != size) {
        gOtLog << "**** ERROR **** token size=" << shown << " (" << token->mSize << ")" << '\n';
        return false;
    }
    if (size > 0)
        std::memcpy(bytes, mStream + token->dataAt(), size);
    return true;
}

bool TokenFile::read(const char* name, void* buffer, uint32_t size)
{
    // Tested before take, so a refused call does not use up the token.
    if (buffer == nullptr && size > 0)
        return false;
    return readSized(name, static_cast<uint8_t*>(buffer), size, Missing::Error);
}

bool TokenFile::readIfPresent(const char* name, void* buffer, uint32_t size)
{
    if (buffer == nullptr && size > 0)
        return false;
    return readSized(name, static_cast<uint8_t*>(buffer), size, Missing::Quiet);
}

// A missing token is no failure here: the default is copied and the result is true. False means a
// null buffer or a stored size other than the one asked for. With null defaultBytes a missing
// token leaves the buffer as it was.
bool TokenFile::readInt(const char* name, void* buffer, const void* defaultBytes, uint32_t size)
{
    if (buffer == nullptr)
        return false;
    const Token* token = take(name);
    const char* shown = name != nullptr ? name : "";
    if (token == nullptr) {
        gOtLog << "**** WARNING **** token find=" << shown << '\n';
        if (defaultBytes != nullptr && size > 0)
            std::memmove(buffer, defaultBytes, size);
        return true;
    }
    if (token->mSize != size) {
        gOtLog << "**** ERROR **** token size=" << shown << " (" << token->mSize << ")" << '\n';
        return false;
    }
    if (size > 0)
        std::memcpy(buffer, mStream + token->dataAt(), size);
    return true;
}

bool TokenFile::readInt(const char* name, bool& value, bool defaultValue)
{
    uint8_t byte = defaultValue ? 1 : 0;
    uint8_t fallback = byte;
    if (!readInt(name, &byte, &fallback, 1))
        return false;
    // Any byte other than 0 reads as true. The value is assigned only on success.
    value = byte != 0;
    return true;
}

bool TokenFile::readInt(const char* name, char& value, char defaultValue)
{
    return readInt(name, &value, &defaultValue, 1);
}

bool TokenFile::readInt(const char* name, int32_t& value, int32_t defaultValue)
{
    uint8_t bytes[4];
    uint8_t fallback[4];
    // The default is put into stream order first, so that stored and default bytes go through the
    // same conversion below: 2C 01 00 00 gives 300 on any machine.
    putU32(fallback, uint32_t(defaultValue));
    if (!readInt(name, bytes, fallback, 4))
        return false;
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}

bool TokenFile::readInt(const char* name, double& value, double defaultValue)
{
    uint8_t bytes[8];
    uint8_t fallback[8];
    putU64(fallback, std::bit_cast<uint64_t>(defaultValue));
    if (!readInt(name, bytes, fallback, 8))
        return false;
    value = std::bit_cast<double>(getU64(bytes));
    return true;
}

bool TokenFile::readString(const char* name, String& text)
{
    const Token* token = take(name);
    if (token == nullptr) {
        gOtLog << "**** ERROR **** token find=" << (name != nullptr ? name : "") << '\n';
        return false;
    }
    // Half the size gives the units, so an odd last byte is dropped, and a size of 0 gives an
    // empty text.
    return setFromUnits(text, mStream + token->dataAt(), token->mSize / 2);
}

bool TokenFile::readProjection(const char* name, Projection& projection)
{
    uint8_t bytes[4];
    if (!read(name, bytes, 4))
        return false;
    projection.setCode(
        int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24));
    return true;
}

// The position is set after all three coordinates have passed, so it keeps its old value on
// failure.
bool TokenFile::readPosVec(const char* name, PosVec& position)
{
    uint8_t bytes[24];
    if (!read(name, bytes, 24))
        return false;
    double x, y, z;
    getVector(bytes, x, y, z);
    // Beyond a machine's reach lengths of such points overflow and fits fail at display time.
    for (double c : {x, y, z}) {
        if (!std::isfinite(c) || std::fabs(c) > kMaxCoordinate) {
            gOtLog << "**** ERROR **** token position=" << (name != nullptr ? name : "") << '\n';
            return false;
        }
    }
    position.set(x, y, z);
    return true;
}

bool TokenFile::readUnitVec(const char* name, UnitVec& direction)
{
    uint8_t bytes[24];
    if (!read(name, bytes, 24))
        return false;
    double x, y, z;
    getVector(bytes, x, y, z);
    // A stored direction too short to normalise would throw out of the loader.
    double length = std::sqrt(x * x + y * y + z * z);
    // Also refuses huge components: 1e200 squared overflows to infinity, which is not finite, and
    // a NaN component makes the length NaN.
    if (!std::isfinite(length) || length < 1e-8) {
        gOtLog << "**** ERROR **** token direction=" << (name != nullptr ? name : "") << '\n';
        return false;
    }
    direction = UnitVec::stored(x, y, z);
    return true;
}

// Lists one level, the current list, with the number of unread children of each token. Nothing is
// taken, so later reads are not affected.
void TokenFile::dump(const char* title)
{
    const char* shown = title != nullptr ? title : "";
    gOtLog << "*** Begin dump of " << shown << " ***" << '\n';
    if (const TokenList* list = currentList()) {
        for (uint32_t n = list->mFirst; n != kNoToken; n = mTokens[n].mNext) {
            const Token& token = mTokens[n];
            gOtLog << "Token = " << nameOf(token) << ", size = " << token.mSize << ", type = " << int(token.mType)
                   << ", list = " << int32_t(token.mChildren.mCount) << '\n';
        }
    }
    gOtLog << "*** End dump of " << shown << " ***" << '\n';
}

// Walks the unread tokens depth first, one tab more per level. Tokens already taken are no longer
// linked and do not appear.
void TokenFile::dumpList(const TokenList& list, uint32_t level) const
{
    for (uint32_t n = list.mFirst; n != kNoToken; n = mTokens[n].mNext) {
        const Token& token = mTokens[n];
        for (uint32_t i = 0; i < level; ++i)
            gOtLog << '\t';
        gOtLog << nameOf(token) << " (" << int(token.mType) << "," << token.mSize << ")";
        const uint8_t* data = mStream + token.dataAt();
        // A token of 300 bytes shows 256 of them and then " ...".
        uint32_t shown = token.mSize < kDumpBytes ? token.mSize : kDumpBytes;
        char hex[8];
        for (uint32_t i = 0; i < shown; ++i) {
            std::snprintf(hex, sizeof hex, " %0X", data[i]);
            gOtLog << hex;
        }
        if (shown < token.mSize)
            gOtLog << " ...";
        gOtLog << '\n';
        dumpList(token.mChildren, level + 1);
    }
}

void TokenFile::dumpTree()
{
    if (const TokenList* current = currentList())
        dumpList(*current, 0);
}
