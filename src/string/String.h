#pragma once
// The program's text type. A String holds 16-bit characters, one UTF-16 code unit each (no
// surrogate handling), with an explicit length, so a 0 character inside the text stays in it.
// Its heap buffer is always resized to fit the text exactly; a String without a buffer points at
// the terminator inside itself, which is why it is never copied byte for byte.
//
// 8-bit text enters byte for byte (byte b becomes character b, 0 to 255) and leaves as the low
// 8 bits of each character. Numbers come in through fixed printf formats and go out through the C
// conversions, with the 32-bit `long` of the formats' origin. Index errors throw a `const char*`
// naming the method; running out of memory is logged, and the operation leaves the text alone.

#include <cstdint>

class FoundationLog;
class OtLog;

class String {
public:
    using Char = uint16_t;  // Same type as the `unsigned short` of the 16-bit texts.

    String();
    String(const String& other);
    String(const char* text);
    String(const Char* text);
    explicit String(int value);            // "%d"
    explicit String(long value);           // "%ld" of a 32-bit long: clamped to 32 bits
    explicit String(unsigned int value);   // "%ld": the 32-bit value read as signed
    explicit String(unsigned long value);  // "%ld", as unsigned int
    explicit String(double value);         // "%20.15f"
    String(double value, bool decimalComma);
    // A char would silently become its code in decimal; say which is meant.
    explicit String(char) = delete;
    ~String();

    uint32_t length() const { return mLength; }
    uint32_t capacity() const { return mCapacity; }  // Bytes of the heap buffer; 0 without one.
    bool isEmpty() const { return mLength == 0; }
    // The characters, always followed by a 0; valid until the next change.
    const Char* data() const { return mData; }

    Char operator[](uint32_t index) const;
    void strSetAt(uint32_t index, char c);
    void strSetAt(uint32_t index, unsigned short c);
    // Copy at most byteSize / 2 - 1 (or size - 1) characters and a 0; return the count.
    uint32_t getWideChars(Char* buffer, uint32_t byteSize) const;
    uint32_t getChars(char* buffer, uint32_t size) const;

    String& operator=(const String& other);
    String& operator=(const char* text);  // A null text changes nothing.
    String& operator=(const Char* text);
    String& operator=(int value);
    String& operator=(long value);
    String& operator=(unsigned int value);
    String& operator=(unsigned long value);
    String& operator=(double value);
    String& operator=(char) = delete;

    String& operator+=(const String& other);  // Appending a String to itself doubles it.
    String& operator+=(const char* text);
    String& operator+=(const Char* text);
    String& operator+=(int value);
    String& operator+=(long value);
    String& operator+=(unsigned int value);
    String& operator+=(unsigned long value);
    String& operator+=(double value);
    String& operator+=(Char c);  // One character.
    String& operator+=(char) = delete;

    String& append(const String& other) { return *this += other; }
    String& append(const char* text) { return *this += text; }
    String& append(const Char* text) { return *this += text; }
    String& append(int value) { return *this += value; }
    String& append(long value) { return *this += value; }
    String& append(unsigned int value) { return *this += value; }
    String& append(unsigned long value) { return *this += value; }
    String& append(double value) { return *this += value; }

    // The language tables keep their texts as groups of four hex digits and a separator.
    String& setFromHexCodes(const char* codes);

    // -1, 0 or 1 by code value; with prefixOnly, a text that begins the other compares equal.
    int compare(const String& other, bool prefixOnly = false) const;
    int compare(const char* text, bool prefixOnly = false) const;
    int compare(const Char* text, bool prefixOnly = false) const;
    // The same with 'A' to 'Z' folded to 'a' to 'z' on both sides; no other letter folds.
    int compareNoCase(const String& other, bool prefixOnly = false) const;
    int compareNoCase(const char* text, bool prefixOnly = false) const;
    int compareNoCase(const Char* text, bool prefixOnly = false) const;

    // Inserting before index; index equal to the length appends. Inserting a String into
    // itself inserts a copy of its text.
    void strInsert(uint32_t index, const String& text);
    void strInsert(uint32_t index, const char* text);
    void strInsert(uint32_t index, const Char* text);
    void strDelete(uint32_t index, uint32_t count);  // Shrinks the buffer to fit.
    // Replaces the first c by the text; false when c does not occur.
    bool strReplace(char c, const String& text);
    bool strReplace(unsigned short c, const String& text);
    void strEmpty();

    // Conversions of the first 255 characters, narrowed to 8 bits; 0 when there is no number.
    int32_t toInt() const;     // atol
    uint32_t toUInt() const;   // strtoul, base 10
    int32_t toLong() const;    // atol
    uint32_t toULong() const;  // strtoul, base 10
    double toDouble() const;   // strtod

    // Resizes the buffer to byteSize rounded up to even, cutting a text that no longer fits.
    bool strReallocate(uint32_t byteSize);
    // Opens a gap of count characters at index; the room must have been reserved.
    bool strShiftRight(uint32_t index, uint32_t count);
    // Closes count characters at index; the buffer keeps its size.
    bool strShiftLeft(uint32_t index, uint32_t count);

private:
    template <typename C>
    bool assignChars(const C* text, uint32_t count);
    template <typename C>
    bool appendChars(const C* text, uint32_t count);
    template <typename C>
    void insertChars(uint32_t index, const C* text, uint32_t count, const char* error);

    uint32_t mLength = 0;
    uint32_t mCapacity = 0;
    Char* mData = &mTerminator;
    Char mTerminator = 0;
};

// The comparisons are String::compare with prefixOnly false. No operator!= beside them: C++20
// derives it, and a declared one would keep the text-first form ("abc" == s) from using them.
inline bool operator==(const String& a, const String& b) { return a.compare(b) == 0; }
inline bool operator<(const String& a, const String& b) { return a.compare(b) == -1; }
inline bool operator<=(const String& a, const String& b) { return a.compare(b) != 1; }
inline bool operator>(const String& a, const String& b) { return a.compare(b) == 1; }
inline bool operator>=(const String& a, const String& b) { return a.compare(b) != -1; }
inline bool operator==(const String& a, const char* b) { return a.compare(b) == 0; }
inline bool operator<(const String& a, const char* b) { return a.compare(b) == -1; }
inline bool operator<=(const String& a, const char* b) { return a.compare(b) != 1; }
inline bool operator>(const String& a, const char* b) { return a.compare(b) == 1; }
inline bool operator>=(const String& a, const char* b) { return a.compare(b) != -1; }
inline bool operator==(const String& a, const String::Char* b) { return a.compare(b) == 0; }
inline bool operator<(const String& a, const String::Char* b) { return a.compare(b) == -1; }
inline bool operator<=(const String& a, const String::Char* b) { return a.compare(b) != 1; }
inline bool operator>(const String& a, const String::Char* b) { return a.compare(b) == 1; }
inline bool operator>=(const String& a, const String::Char* b) { return a.compare(b) != -1; }

// Operations on the text through its public face alone.
bool hasWideChars(const String& text);  // Some character above 255.
void trimBlanks(String& text);
// Tidies a number text: no leading blanks or zeros, no trailing blanks, no trailing zeros
// behind a separator ('.' or ','), at most `decimals` digits behind it when decimals > 0,
// a "0" before a leading separator, no trailing separator, "0" for nothing left.
void trimNumber(String& text, int decimals);
void print(const String& text);     // The text up to its first 0 character, and an end of line.
void printHex(const String& text);  // "0x%.4x " per character, ten to a line.

// Write the text into the line being gathered: the foundation's narrowed to 8 bits, the
// diagnostic log's as UTF-8 (defined by the log module).
FoundationLog& operator<<(FoundationLog& log, const String& text);
OtLog& operator<<(OtLog& log, const String& text);
