/*
 * Keeps the codes as salted digests and checks an entry by deriving it again with the salt and
 * iteration count of the stored record. Every derivation, for a new code or for a test, runs
 * through CodeDigest::fill, which marks the object valid only on success; an invalid digest
 * matches nothing. A code therefore grants nothing until load or setCode has filled its digest.
 * The count for new digests is one variable shared by all of them.
 */
#include "misc/AccessCodes.h"

#include "misc/SaveLog.h"
#include "module/OtLog.h"
#include "storage/SettingKey.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "string/String.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <new>

namespace {
constexpr uint16_t kSection = 3;
constexpr uint8_t kMagic[4] = {'T', 'D', 'G', '1'};
constexpr uint32_t kMaxLegacyBytes = 512;
uint32_t gIterations = CodeDigest::kIterations;

// Indexed by AccessCodes::Kind, so the rows below have to keep the order of that enum.
struct CodeInfo {
    BlockKey key;  // the code's digest record
    const char* factory;
};

// The factory codes; the settings override them.
const CodeInfo kCodes[AccessCodes::kCount] = {
    {{kSection, "AccessCode1"}, "291746"},     {{kSection, "AccessCode2"}, "614392"},
    {{kSection, "AccessCode3"}, "837261"},     {{kSection, "XhairCalCode"}, "205938"},
    {{kSection, "TestFeatureCode"}, "726914"},
};

// Lowest byte first whatever the host's order: 10000, which is 0x2710, becomes 10 27 00 00.
void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t get32(const uint8_t* p)
{
    // Each byte is widened before its shift, as a top byte of 0x80 or more would not fit a signed
    // int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Counts the program writes, with room for a count of new digests changed since a record was made.
bool acceptedIterations(uint32_t iterations)
{
    // The limit never falls below that of the default count: 10000 accepts 1 to 40000, and so does
    // a setting of 1000, while 20000 accepts up to 80000.
    const uint32_t base = gIterations > CodeDigest::kIterations ? gIterations : CodeDigest::kIterations;
    return iterations > 0 && iterations <= base * CodeDigest::kIterationSpread;
}
}  // namespace

bool CodeDigest::fill(const String& text, const uint8_t* salt, uint32_t iterations)
{
    // Cleared first, so that an early return leaves the digest invalid.
    mValid = false;
    if (!acceptedIterations(iterations))
        return false;
    // The text enters as its UTF-16LE bytes, independent of the host's byte order.
    const uint32_t length = text.length();
    uint8_t* utf16 = new (std::nothrow) uint8_t[2 * length + 1];
    if (utf16 == nullptr)
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        utf16[2 * i] = uint8_t(text[i]);
        utf16[2 * i + 1] = uint8_t(text[i] >> 8);
    }
    std::memcpy(mBytes, kMagic, 4);
    put32(mBytes + 4, iterations);
    // memmove, because derive may get its own object as out, and the salt then already lies at
    // this place.
    std::memmove(mBytes + 8, salt, kSaltSize);
    const int ok = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(utf16), int(2 * length), mBytes + 8, int(kSaltSize),
                                     int(iterations), EVP_sha256(), int(kKeySize), mBytes + 24);
    // The compiler may drop a plain memset on a buffer that is about to be freed.
    OPENSSL_cleanse(utf16, 2 * length + 1);
    delete[] utf16;
    mValid = ok == 1;
    return mValid;
}

// Zero selects the default. A count above 40000 has to be set before load reads records made with
// it, because acceptedIterations takes its limit from this variable.
void CodeDigest::setIterations(uint32_t iterations) { gIterations = iterations > 0 ? iterations : kIterations; }
uint32_t CodeDigest::iterations() { return gIterations; }

bool CodeDigest::create(const String& text)
{
    uint8_t salt[kSaltSize];
    if (RAND_bytes(salt, int(kSaltSize)) != 1) {
        mValid = false;
        return false;
    }
    return fill(text, salt, gIterations);
}

bool CodeDigest::derive(const String& text, CodeDigest& out) const
{
    return mValid && out.fill(text, mBytes + 8, get32(mBytes + 4));
}

bool CodeDigest::matches(const String& text) const
{
    CodeDigest candidate;
    return derive(text, candidate) && sameAs(candidate);
}

bool CodeDigest::sameAs(const CodeDigest& other) const
{
    // Salt and count are compared too, so two digests of one code made by create normally differ;
    // the candidate has to come from derive.
    return mValid && other.mValid && CRYPTO_memcmp(mBytes, other.mBytes, kSize) == 0;
}

bool CodeDigest::fromBytes(const uint8_t* bytes, uint32_t length)
{
    mValid = false;
    // The length is tested first, so the mark and the count are read only from a full record.
    if (length != kSize || std::memcmp(bytes, kMagic, 4) != 0)
        return false;
    if (!acceptedIterations(get32(bytes + 4)))
        return false;
    std::memcpy(mBytes, bytes, kSize);
    mValid = true;
    return true;
}

bool CodeDigest::isDamagedRecord(const uint8_t* bytes, uint32_t length)
{
    return length == kSize && std::memcmp(bytes, kMagic, 4) == 0 && !acceptedIterations(get32(bytes + 4));
}

bool CodeDigest::legacyText(const uint8_t* bytes, uint32_t length, String& out)
{
    if (length < 2 || length > kMaxLegacyBytes)
        return false;
    String text;
    // Low byte first; an odd last byte is left out, so 5 bytes give at most two characters.
    for (uint32_t i = 0; i + 1 < length; i += 2) {
        const String::Char c = String::Char(bytes[i] | bytes[i + 1] << 8);
        if (c == 0)
            break;
        text += c;
    }
    out = text;
    return true;
}

const char* AccessCodes::keyOf(Kind kind) { return kCodes[kind].key.key; }

void AccessCodes::load()
{
    for (int k = 0; k < kCount; ++k) {
        const Kind kind = Kind(k);
        uint8_t stored[kMaxLegacyBytes] = {};
        uint32_t length = 0;
        const BlockKey& key = kCodes[kind].key;
        // A value larger than the buffer counts as absent and is replaced by the factory code.
        const bool present = key.storedSize(length) && length <= sizeof stored && key.read(stored, length);
        if (present && mDigests[kind].fromBytes(stored, length))
            continue;
        String code(kCodes[kind].factory);
        String legacy;
        // Tested before the legacy form, which would otherwise take the bytes of a damaged record
        // for characters.
        if (present && CodeDigest::isDamagedRecord(stored, length))
            gOtLog << "Damaged access code record, the default code stands: " << keyOf(kind) << '\n';
        else if (present && CodeDigest::legacyText(stored, length, legacy) && !legacy.isEmpty())
            code = legacy;
        OPENSSL_cleanse(stored, sizeof stored);
        if (mDigests[kind].create(code))
            store(kind);
        else
            logLine("Unable to protect an access code");
    }
}

bool AccessCodes::setCode(Kind kind, const String& code)
{
    // An empty code would be granted by the empty entry that leaving setup makes.
    if (code.isEmpty())
        return false;
    // Built aside, so that a failed derivation leaves the old code in effect.
    CodeDigest digest;
    if (!digest.create(code))
        return false;
    mDigests[kind] = digest;
    return store(kind);
}

bool AccessCodes::matches(Kind kind, const String& text) const
{
    return !text.isEmpty() && mDigests[kind].matches(text);
}

bool AccessCodes::store(Kind kind)
{
    if (kCodes[kind].key.write(mDigests[kind].bytes(), CodeDigest::kSize))
        return true;
    logSaveFailure("misc/screen", __LINE__, keyOf(kind));
    return false;
}
