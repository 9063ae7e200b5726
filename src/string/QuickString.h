#pragma once
// The small 8-bit string: one owned, zero-terminated text behind a single pointer, rebuilt at
// exactly its size on every change. It carries the text typed into edit boxes, number texts on
// their way to and from the settings, table cells, and 8-bit copies of String texts.
//
// "No text" (a null pointer, from the default constructor) and the empty text are two states;
// every read but c_str treats them alike. Every change builds the new buffer before it lets the
// old one go, so a text given to a QuickString may point into its own text. Failures throw a
// `const char*`: "Out of memory." when the heap is exhausted (the old text stays), and a text
// naming the method for a bad position (nothing changes).

#include <cstdint>

class String;

class QuickString {
public:
    QuickString() = default;
    QuickString(const char* text);  // A null text gives the empty text.
    QuickString(const QuickString& other);
    QuickString(const String& text);             // Each character narrowed to its low 8 bits.
    explicit QuickString(bool value);            // "1" or "0"
    explicit QuickString(int value);             // "%d"
    explicit QuickString(long value);            // "%ld" of a 32-bit long: clamped
    explicit QuickString(unsigned long value);   // "%lu" of a 32-bit long: clamped
    explicit QuickString(unsigned short value);  // "%hu"
    explicit QuickString(double value);          // "%.15f"
    ~QuickString();

    QuickString& operator=(const QuickString& other);
    QuickString& operator=(const char* text);   // A null text gives the empty text.
    QuickString& operator+=(const char* text);  // A null text changes nothing.
    QuickString& operator+=(const QuickString& other);
    // The first count characters of text, zero-filled when it is shorter.
    QuickString& strCopy(const char* text, uint32_t count);
    void strInsert(uint32_t position, const char* text);
    void strDelete(uint32_t position, uint32_t count);
    void replaceChar(char from, char to);

    const char* c_str() const { return mText; }  // Null when there is no text.
    uint32_t length() const;

    // The C scanf conversions of the text; 0 (false) when it does not begin with a number.
    double toDouble() const;   // "%lf"
    int32_t toLong() const;    // "%ld"
    uint32_t toULong() const;  // "%lu"
    bool toBool() const;       // "%lf", not 0

    // Byte order (strcmp); no text compares as the empty text.
    bool operator==(const QuickString& o) const { return compare(o) == 0; }
    bool operator<(const QuickString& o) const { return compare(o) < 0; }
    bool operator<=(const QuickString& o) const { return compare(o) <= 0; }
    bool operator>(const QuickString& o) const { return compare(o) > 0; }
    bool operator>=(const QuickString& o) const { return compare(o) >= 0; }

private:
    int compare(const QuickString& other) const;
    const char* text() const { return mText != nullptr ? mText : ""; }
    void setText(const char* text);
    void replaceBuffer(char* buffer);

    char* mText = nullptr;
};
