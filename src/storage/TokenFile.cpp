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

constexpr uint16_t kBeginMarker = 0xFFF1;
constexpr uint16_t kEndMarker = 0xFFF2;
// Bytes shown per token by the tree dump; a log line has to fit the shared block.
constexpr uint32_t kDumpBytes = 256;
// Lists shorter than this are searched from the front; an index would not pay.
constexpr int32_t kIndexFrom = 16;

uint32_t nameHash(const String& name)
{
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < name.length(); ++i)
        hash = (hash ^ name.data()[i]) * 16777619u;
    return hash;
}

void putU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(value >> (8 * i));
}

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

// Reads tokens from a stream held in memory; every length is checked against the bytes left.
class TokenReader {
public:
    // No token takes fewer bytes than its header: begin marker, type, name count and size.
    static constexpr uint32_t kSmallestToken = 11;

    TokenReader(const uint8_t* bytes, uint32_t length)
        : mBytes(bytes), mLength(length),
          mMaxTokens(length / kSmallestToken < TokenFile::kMaxTokens ? length / kSmallestToken : TokenFile::kMaxTokens)
    {}

    bool outOfMemory() const { return mOutOfMemory; }

    // True with a complete token; false at an end marker or where the stream ends between two
    // tokens. A foreign marker, a token cut short, a size past the end, too deep a nesting or
    // too many tokens throws.
    bool readToken(Token& token, uint32_t depth)
    {
        if (remaining() == 0)
            return false;
        uint16_t marker = 0;
        if (!u16(marker))
            cut();
        if (marker == kEndMarker)
            return false;
        if (marker != kBeginMarker) {
            logLine("ReadToken bad command");
            throw TokenError();
        }
        if (depth >= TokenFile::kMaxDepth) {
            logLine("ReadToken lists nested too deep");
            throw TokenError();
        }
        uint32_t count = 0;
        if (!u8(token.mType) || !u32(count))
            cut();
        if (count > remaining() / 2)
            pastTheEnd();
        if (!name(token.mName, count))
            return false;
        if (!u32(token.mSize))
            cut();
        if (token.mSize > remaining())
            pastTheEnd();
        // Counted once its header is whole, so a stream cut short says so.
        if (++mTokens > mMaxTokens) {
            logLine("ReadToken too many tokens");
            throw TokenError();
        }
        if (token.mSize > 0) {
            token.mData = new uint8_t[token.mSize];
            if (token.mData == nullptr) {
                mOutOfMemory = true;
                return false;
            }
            std::memcpy(token.mData, mBytes + mPosition, token.mSize);
            mPosition += token.mSize;
        }
        for (;;) {
            // The end of the list is seen before a child is made for it.
            if (remaining() >= 2 && mBytes[mPosition] == uint8_t(kEndMarker) &&
                mBytes[mPosition + 1] == uint8_t(kEndMarker >> 8)) {
                mPosition += 2;
                break;
            }
            Token* child = new Token;
            CountPtr<Token> held(child);
            if (!held.isValid()) {
                delete child;
                mOutOfMemory = true;
                return false;
            }
            if (!readToken(*child, depth + 1) || mOutOfMemory)
                break;
            if (!token.mChildren.isValid()) {
                TokenList* list = new TokenList;
                token.mChildren = list;
                if (!token.mChildren.isValid()) {
                    delete list;
                    mOutOfMemory = true;
                    return false;
                }
            }
            if (!token.mChildren->append(held)) {
                mOutOfMemory = true;
                return false;
            }
        }
        return !mOutOfMemory;
    }

private:
    uint32_t remaining() const { return mLength - mPosition; }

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

    bool name(String& out, uint32_t count)
    {
        // Names are short: they are put together on the stack, long ones on the heap.
        String::Char local[64];
        String::Char* chars = count < 64 ? local : new String::Char[count + 1];
        if (chars == nullptr) {
            mOutOfMemory = true;
            return false;
        }
        for (uint32_t i = 0; i < count; ++i)
            chars[i] = String::Char(mBytes[mPosition + 2 * i] | mBytes[mPosition + 2 * i + 1] << 8);
        chars[count] = 0;
        mPosition += 2 * count;
        if (chars[0] != 0)
            out = chars;
        if (chars != local)
            delete[] chars;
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
    bool mOutOfMemory = false;
};

// The whole content of an open file, or null when it is too large or memory runs out.
uint8_t* readAll(File& file, uint32_t limit, uint32_t& length, bool& tooLarge)
{
    length = 0;
    tooLarge = false;
    uint32_t capacity = 0;
    uint8_t* bytes = nullptr;
    for (;;) {
        if (length == capacity) {
            if (capacity >= limit) {
                uint8_t probe;
                if (file.read(&probe, 1, 1) == 1) {
                    tooLarge = true;
                    delete[] bytes;
                    return nullptr;
                }
                break;
            }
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
    if (bytes == nullptr)
        bytes = new uint8_t[1];
    return bytes;
}

}  // namespace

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
    TokenList* list = new TokenList;
    CountPtr<TokenList> root(list);
    if (!root.isValid()) {
        delete list;
        delete[] bytes;
        return false;
    }
    TokenReader reader(bytes, length);
    bool ok = true;
    try {
        for (;;) {
            Token* token = new Token;
            CountPtr<Token> held(token);
            if (!held.isValid()) {
                delete token;
                ok = false;
                break;
            }
            if (!reader.readToken(*token, 0) || reader.outOfMemory())
                break;
            if (!root->append(held)) {
                ok = false;
                break;
            }
        }
    } catch (const TokenError&) {
        ok = false;
    }
    delete[] bytes;
    if (!ok || reader.outOfMemory())
        return false;
    dropIndexes();
    mRoot = root;
    mNesting.removeAll();
    return mNesting.push(mRoot);
}

void TokenFile::close()
{
    dropIndexes();
    if (mReading && mRoot.isValid())
        leave(*mRoot, "PROGRAM WARNING Close skipping: ");
    File::close();
}

TokenFile::~TokenFile() { dropIndexes(); }

void TokenFile::leave(TokenList& list, const char* message)
{
    uint32_t named = 0;
    for (TokenList::Node* p = list.firstPos(); p != nullptr && named < kNamedUnread; p = list.nextPos(p), ++named)
        gOtLog << message << p->mData->mName << '\n';
    if (uint32_t(list.count()) > named)
        gOtLog << message << int32_t(uint32_t(list.count()) - named) << " more tokens" << '\n';
    list.removeAll();
}

// Entries sorted by name hash, then by place in the list; a taken token leaves its entry empty.
struct TokenFile::IndexEntry {
    uint32_t hash;
    uint32_t order;
    TokenList::Node* node;
};

bool TokenFile::buildIndex(uint32_t level, TokenList& list)
{
    uint32_t count = uint32_t(list.count());
    IndexEntry* entries = new (std::nothrow) IndexEntry[count];
    if (entries == nullptr)
        return false;
    uint32_t i = 0;
    for (TokenList::Node* p = list.firstPos(); p != nullptr && i < count; p = list.nextPos(p), ++i)
        entries[i] = {nameHash(p->mData->mName), i, p};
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
    for (uint32_t level = 0; level < kMaxDepth + 2; ++level)
        dropIndex(level);
}

CountPtr<Token> TokenFile::take(const char* name)
{
    CountPtr<Token> found;
    TokenList* current = currentList();
    if (name == nullptr || current == nullptr)
        return found;
    TokenList& list = *current;
    uint32_t level = uint32_t(mNesting.count() - 1);
    bool indexable = level < kMaxDepth + 2;
    if (!indexable || mIndex[level] == nullptr) {
        // Values read in the order they were written are found in front.
        TokenList::Node* first = list.firstPos();
        if (first != nullptr && first->mData->mName == name) {
            found = first->mData;
            list.removeNode(first);
            return found;
        }
        if (!indexable || list.count() < kIndexFrom || !buildIndex(level, list)) {
            for (TokenList::Node* p = list.firstPos(); p != nullptr; p = list.nextPos(p)) {
                if (p->mData->mName == name) {
                    found = p->mData;
                    list.removeNode(p);
                    break;
                }
            }
            return found;
        }
    }
    String key(name);
    uint32_t hash = nameHash(key);
    IndexEntry* entries = mIndex[level];
    IndexEntry* end = entries + mIndexSize[level];
    IndexEntry probe{hash, 0, nullptr};
    IndexEntry* e = std::lower_bound(entries, end, probe, [](const IndexEntry& a, const IndexEntry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.order < b.order;
    });
    for (; e != end && e->hash == hash; ++e) {
        if (e->node != nullptr && e->node->mData->mName == key) {
            found = e->node->mData;
            list.removeNode(e->node);
            e->node = nullptr;
            break;
        }
    }
    return found;
}

TokenList* TokenFile::currentList() const
{
    auto* top = mNesting.firstPos();
    return top != nullptr && top->mData.isValid() ? &*top->mData : nullptr;
}

bool TokenFile::TokenDown(const char* name)
{
    if (!mReading)
        return writeHeader(Token::kList, name, 0);
    CountPtr<Token> token = take(name);
    CountPtr<TokenList> children;
    if (token.isValid())
        children = token->mChildren;
    else
        gOtLog << "**** ERROR **** token down=" << (name != nullptr ? name : "") << '\n';
    if (!children.isValid()) {
        TokenList* empty = new TokenList;
        children = empty;
        if (!children.isValid())
            delete empty;
    }
    // Pushed even when missing, so that the matching TokenUp comes back to this level.
    if (mNesting.push(children) && uint32_t(mNesting.count() - 1) < kMaxDepth + 2)
        dropIndex(uint32_t(mNesting.count() - 1));
    return token.isValid();
}

bool TokenFile::TokenUp()
{
    if (!mReading)
        return writeMarker(kEndMarker);
    // The root list stays: an unmatched TokenUp must not leave the file without a current list.
    if (mNesting.count() <= 1)
        return false;
    if (uint32_t(mNesting.count() - 1) < kMaxDepth + 2)
        dropIndex(uint32_t(mNesting.count() - 1));
    CountPtr<TokenList> list;
    mNesting.pop(list);
    if (list.isValid())
        leave(*list, "PROGRAM WARNING TokenUp skipping: ");
    return true;
}

bool TokenFile::writeMarker(uint16_t marker)
{
    uint8_t bytes[2] = {uint8_t(marker), uint8_t(marker >> 8)};
    return File::write(bytes, 2, 1) == 1;
}

bool TokenFile::writeHeader(uint8_t type, const char* name, uint32_t size)
{
    if (name == nullptr)
        return false;
    uint8_t sizeBytes[4];
    putU32(sizeBytes, size);
    return writeMarker(kBeginMarker) && File::write(&type, 1, 1) == 1 && File::writeString(String(name)) &&
           File::write(sizeBytes, 4, 1) == 1;
}

bool TokenFile::write(const char* name, const void* data, uint32_t size)
{
    if (size > 0 && data == nullptr)
        return false;
    return writeHeader(Token::kValue, name, size) && (size == 0 || File::write(data, 1, size) == size) &&
           writeMarker(kEndMarker);
}

bool TokenFile::writeString(const char* name, const String& text)
{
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
    putU64(bytes, std::bit_cast<uint64_t>(value));
    return write(name, bytes, 8);
}

bool TokenFile::writeProjection(const char* name, const Projection& projection)
{
    return writeInt(name, int32_t(projection.getCode()));
}

namespace {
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

bool TokenFile::readSized(const char* name, uint8_t* bytes, uint32_t size, Missing missing)
{
    const char* shown = name != nullptr ? name : "";
    CountPtr<Token> token = take(name);
    if (!token.isValid()) {
        if (missing == Missing::Error)
            gOtLog << "**** ERROR **** token find=" << shown << '\n';
        return false;
    }
    if (token->mSize != size) {
        gOtLog << "**** ERROR **** token size=" << shown << " (" << token->mSize << ")" << '\n';
        return false;
    }
    if (size > 0)
        std::memcpy(bytes, token->mData, size);
    return true;
}

bool TokenFile::read(const char* name, void* buffer, uint32_t size)
{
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

bool TokenFile::readInt(const char* name, void* buffer, const void* defaultBytes, uint32_t size)
{
    if (buffer == nullptr)
        return false;
    CountPtr<Token> token = take(name);
    const char* shown = name != nullptr ? name : "";
    if (!token.isValid()) {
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
        std::memcpy(buffer, token->mData, size);
    return true;
}

bool TokenFile::readInt(const char* name, bool& value, bool defaultValue)
{
    uint8_t byte = defaultValue ? 1 : 0;
    uint8_t fallback = byte;
    if (!readInt(name, &byte, &fallback, 1))
        return false;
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
    CountPtr<Token> token = take(name);
    if (!token.isValid()) {
        gOtLog << "**** ERROR **** token find=" << (name != nullptr ? name : "") << '\n';
        return false;
    }
    uint32_t count = token->mSize / 2;
    String::Char* chars = new String::Char[count + 1];
    if (chars == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        chars[i] = String::Char(token->mData[2 * i] | token->mData[2 * i + 1] << 8);
    chars[count] = 0;
    text = chars;
    delete[] chars;
    return true;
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
    if (!std::isfinite(length) || length < 1e-8) {
        gOtLog << "**** ERROR **** token direction=" << (name != nullptr ? name : "") << '\n';
        return false;
    }
    direction = UnitVec::stored(x, y, z);
    return true;
}

void TokenFile::dump(const char* title)
{
    const char* shown = title != nullptr ? title : "";
    gOtLog << "*** Begin dump of " << shown << " ***" << '\n';
    if (TokenList* current = currentList()) {
        TokenList& list = *current;
        for (TokenList::Node* p = list.firstPos(); p != nullptr; p = list.nextPos(p)) {
            const Token& token = *p->mData;
            int32_t children = token.mChildren.isValid() ? token.mChildren->count() : 0;
            gOtLog << "Token = " << token.mName << ", size = " << token.mSize << ", type = " << int(token.mType)
                   << ", list = " << children << '\n';
        }
    }
    gOtLog << "*** End dump of " << shown << " ***" << '\n';
}

namespace {
void dumpList(const TokenList& list, uint32_t level)
{
    for (TokenList::Node* p = list.firstPos(); p != nullptr; p = list.nextPos(p)) {
        const Token& token = *p->mData;
        for (uint32_t i = 0; i < level; ++i)
            gOtLog << '\t';
        gOtLog << token.mName << " (" << int(token.mType) << "," << token.mSize << ")";
        uint32_t shown = token.mSize < kDumpBytes ? token.mSize : kDumpBytes;
        char hex[8];
        for (uint32_t i = 0; i < shown; ++i) {
            std::snprintf(hex, sizeof hex, " %0X", token.mData[i]);
            gOtLog << hex;
        }
        if (shown < token.mSize)
            gOtLog << " ...";
        gOtLog << '\n';
        if (token.mChildren.isValid())
            dumpList(*token.mChildren, level + 1);
    }
}
}  // namespace

void TokenFile::dumpTree()
{
    if (TokenList* current = currentList())
        dumpList(*current, 0);
}
