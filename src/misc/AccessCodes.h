#pragma once
// The codes typed into the supervisor page's password field: three access codes, which grant the
// levels 1 to 3 (level 1 is also the setup password), and two service codes (crosshair calibration
// and the test-feature fill). They are settings of section 3 whose defaults are the unit's factory
// codes, and like the entered password they are kept only as salted one-way digests
// (PBKDF2-HMAC-SHA256), so neither the image nor the log ever holds a code as text.
//
// A digest record is 56 bytes, little-endian: "TDG1", u32 iteration count, 16 bytes of salt and
// the 32-byte derived key. A value of any other form is a plain legacy text (16-bit characters
// and a 16-bit zero), accepted when read and stored again as a digest.

#include <cstdint>

class String;

class CodeDigest {
public:
    static constexpr uint32_t kSize = 56;
    static constexpr uint32_t kSaltSize = 16;
    static constexpr uint32_t kKeySize = 32;
    static constexpr uint32_t kIterations = 10000;
    // A record's count is taken up to this much above the count of new digests: a damaged or
    // crafted count must not make the start-up derive for minutes.
    static constexpr uint32_t kIterationSpread = 4;

    // The iteration count of new digests (kIterations unless changed); every record keeps its
    // own count, so a change never invalidates what is stored.
    static void setIterations(uint32_t iterations);
    static uint32_t iterations();

    // A new digest of the text with a fresh random salt; false when no salt or key could be had.
    bool create(const String& text);
    // A digest of the text with this record's salt and iteration count.
    bool derive(const String& text, CodeDigest& out) const;
    // Constant-time test of the text against this record.
    bool matches(const String& text) const;
    // Constant-time comparison of two whole records.
    bool sameAs(const CodeDigest& other) const;

    // Takes a stored value; false when it is not a digest record.
    bool fromBytes(const uint8_t* bytes, uint32_t length);
    // A value in the record's form whose iteration count is not one the program takes.
    static bool isDamagedRecord(const uint8_t* bytes, uint32_t length);
    const uint8_t* bytes() const { return mBytes; }
    bool isValid() const { return mValid; }

    // The text of a plain legacy value: 16-bit characters up to the first zero.
    static bool legacyText(const uint8_t* bytes, uint32_t length, String& out);

private:
    bool fill(const String& text, const uint8_t* salt, uint32_t iterations);

    uint8_t mBytes[kSize] = {};
    bool mValid = false;
};

class AccessCodes {
public:
    enum Kind { kLevel1, kLevel2, kLevel3, kCrosshairCalibration, kTestFeatures, kCount };

    static const char* keyOf(Kind kind);

    // Reads every code of section 3; a missing one takes its factory default and a plain legacy
    // one is converted, both stored as digests at once.
    void load();
    // Configures a code; false for an empty code, or when it could not be stored (the new code is
    // in effect all the same).
    bool setCode(Kind kind, const String& code);
    // No code is empty, so the empty text matches none.
    bool matches(Kind kind, const String& text) const;
    const CodeDigest& digest(Kind kind) const { return mDigests[kind]; }

private:
    bool store(Kind kind);

    CodeDigest mDigests[kCount];
};
