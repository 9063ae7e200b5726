/*
 * Holds a text of 16-bit characters in a buffer sized to fit it, and converts it to and from 8-bit
 * texts and numbers. Assignment of texts ends in assignChars, appending in appendChars and
 * insertion in insertChars; these get their room through reserveExact and strReallocate and then
 * write the characters. Numbers are formatted first and then handled as texts. Without a buffer
 * the data pointer refers to a terminator inside the object, and a capacity of 0 marks that state.
 * A failed resize is logged, while a bad position throws a text.
 */
#include "string/String.h"

#include "containers/FoundationLog.h"
#include "string/NumberText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Goes through unsigned char so that bytes from 0x80 up are not sign-extended: 0xE9 becomes
// 0x00E9, not 0xFFE9.
inline String::Char unitOf(char c) { return static_cast<unsigned char>(c); }
inline String::Char unitOf(String::Char c) { return c; }

// Folds the letters A to Z only. Accented letters keep their case, so 0x00C4 and 0x00E4 stay
// different in compareNoCase.
inline String::Char folded(String::Char c) { return (c >= 'A' && c <= 'Z') ? static_cast<String::Char>(c + 32) : c; }

uint32_t textLength(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

uint32_t textLength(const String::Char* text)
{
    uint32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

void logOutOfMemory(int line)
{
    gFoundationLog << "String::strReallocate() --> Out of memory error, file = " << __FILE__ << ", line = " << line
                   << '\n';
}

// The "%ld" of the formats' platform printed a 32-bit long.
int32_t windowsLong(long value) { return NumberText::clampToInt32(value); }
// The clamped value is then taken as signed, so numbers from 2147483648 up are written as negative
// ones: 4294967295 gives -1, and so does anything larger.
int32_t windowsLong(unsigned long value) { return static_cast<int32_t>(NumberText::clampToUInt32(value)); }

// Returned by value, so the text lives until the end of the full expression that uses it, long
// enough for an assignment or append to copy it.
struct NumberBuffer {
    char text[NumberText::kDoubleBuffer] = {};
};

NumberBuffer formatted(int32_t value)
{
    NumberBuffer b;
    NumberText::formatInt(b.text, sizeof b.text, value);
    return b;
}

NumberBuffer formatted(double value)
{
    NumberBuffer b;
    // The width of 20 pads on the left: 1.5 gives three blanks followed by 1.500000000000000.
    // trimNumber can take off both the blanks and the surplus zeros.
    NumberText::formatDouble(b.text, sizeof b.text, "%20.15f", value);
    return b;
}

// Sizes are passed in 64 bits so that the callers' (length + 1) * 2 cannot wrap before it is
// checked. The limit, 0xFFFFFFFE, is the largest even 32-bit size. The characters already held
// survive the resize as far as they fit.
bool reserveExact(String& text, uint64_t byteSize)
{
    if (byteSize > UINT32_MAX - 1) {
        logOutOfMemory(__LINE__);
        return false;
    }
    return text.strReallocate(static_cast<uint32_t>(byteSize));
}

// A source inside the buffer would be released by the resize before it is copied.
bool ownsPointer(const String& text, const void* p)
{
    // Without a buffer there is nothing a resize could release, so no pointer needs the detour
    // through a copy.
    if (text.capacity() == 0)
        return false;
    // Compared as integers, because ordering pointers into unrelated objects has no defined
    // result. The capacity counts bytes, which suits this byte-wise range.
    auto at = reinterpret_cast<uintptr_t>(p);
    auto begin = reinterpret_cast<uintptr_t>(text.data());
    return at >= begin && at < begin + text.capacity();
}

// Gives 1, 0 or -1 by the first differing character, else by length. With prefixOnly the lengths
// do not count, so it is enough that either text begins with the other: AB against ABC gives 0
// instead of -1, and an empty text matches everything.
template <typename C>
int compareChars(const String& s, const C* text, uint32_t count, bool prefixOnly, bool fold)
{
    const String::Char* data = s.data();
    uint32_t length = s.length();
    uint32_t common = count < length ? count : length;
    for (uint32_t i = 0; i < common; ++i) {
        String::Char a = data[i];
        String::Char b = unitOf(text[i]);
        if (fold) {
            a = folded(a);
            b = folded(b);
        }
        if (a != b)
            return a > b ? 1 : -1;
    }
    if (prefixOnly || count == length)
        return 0;
    return length > count ? 1 : -1;
}

// Makes the 8-bit copy that the number parsers read. It ends at a zero character inside the text
// or after 255 characters, so what follows has no influence on the number.
void narrowPrefix(const String& text, char (&buffer)[256])
{
    const String::Char* data = text.data();
    uint32_t n = 0;
    while (n < text.length() && n < 255 && data[n] != 0) {
        buffer[n] = static_cast<char>(data[n] & 0xFF);
        ++n;
    }
    buffer[n] = '\0';
}

}  // namespace

String::String() = default;

String::String(const String& other)
{
    // Catches String s(s), where the source is the very object under construction; nothing is
    // copied then.
    if (&other == this) {
        gFoundationLog << "String creation failure, file = " << __FILE__ << ", line = " << __LINE__ << '\n';
        return;
    }
    assignChars(other.mData, other.mLength);
}

String::String(const char* text)
{
    if (text != nullptr)
        assignChars(text, textLength(text));
}

String::String(const Char* text)
{
    if (text != nullptr)
        assignChars(text, textLength(text));
}

String::String(int value) { *this = formatted(static_cast<int32_t>(value)).text; }
String::String(long value) { *this = formatted(windowsLong(value)).text; }
String::String(unsigned int value) { *this = formatted(windowsLong(static_cast<unsigned long>(value))).text; }
String::String(unsigned long value) { *this = formatted(windowsLong(value)).text; }
String::String(double value) { *this = formatted(value).text; }

String::String(double value, bool decimalComma)
{
    NumberBuffer b = formatted(value);
    // Done in the number buffer, before the text is stored; the padding blanks stay in front.
    if (decimalComma) {
        for (char* p = b.text; *p != '\0'; ++p)
            if (*p == '.')
                *p = ',';
    }
    *this = b.text;
}

String::~String() { strEmpty(); }

String::Char String::operator[](uint32_t index) const
{
    // The terminator is out of bounds here: an index equal to the length throws, so an empty text
    // has no valid index.
    if (index >= mLength)
        throw "String::operator[] --> index is out of bounds";
    return mData[index];
}

void String::strSetAt(uint32_t index, char c)
{
    if (index >= mLength)
        throw "String::strSetAt(uint,char) --> index is out of bounds";
    // The length is kept apart from the characters, so storing a zero here does not shorten the
    // text.
    mData[index] = unitOf(c);
}

void String::strSetAt(uint32_t index, unsigned short c)
{
    if (index >= mLength)
        throw "String::strSetAt(uint,ushort) --> index is out of bounds";
    mData[index] = c;
}

uint32_t String::getWideChars(Char* buffer, uint32_t byteSize) const
{
    if (buffer == nullptr || byteSize < 2)
        return 0;
    // The size is in bytes and one character is kept for the terminator: 10 bytes hold 4
    // characters, and an odd last byte stays unused.
    uint32_t n = byteSize / 2 - 1;
    if (n > mLength)
        n = mLength;
    std::memcpy(buffer, mData, n * sizeof(Char));
    buffer[n] = 0;
    return n;
}

uint32_t String::getChars(char* buffer, uint32_t size) const
{
    if (buffer == nullptr || size == 0)
        return 0;
    // Here the size counts characters, with one kept for the terminator. A longer text is cut, and
    // the result is the number copied without the terminator.
    uint32_t n = size - 1;
    if (n > mLength)
        n = mLength;
    for (uint32_t i = 0; i < n; ++i)
        buffer[i] = static_cast<char>(mData[i] & 0xFF);
    buffer[n] = '\0';
    return n;
}

String& String::operator=(const String& other)
{
    if (&other != this)
        assignChars(other.mData, other.mLength);
    return *this;
}

String& String::operator=(const char* text)
{
    // A null text leaves the old one in place; it does not empty it.
    if (text != nullptr)
        assignChars(text, textLength(text));
    return *this;
}

String& String::operator=(const Char* text)
{
    if (text != nullptr)
        assignChars(text, textLength(text));
    return *this;
}

String& String::operator=(int value) { return *this = formatted(static_cast<int32_t>(value)).text; }
String& String::operator=(long value) { return *this = formatted(windowsLong(value)).text; }
String& String::operator=(unsigned int value)
{
    return *this = formatted(windowsLong(static_cast<unsigned long>(value))).text;
}
String& String::operator=(unsigned long value) { return *this = formatted(windowsLong(value)).text; }
String& String::operator=(double value) { return *this = formatted(value).text; }

String& String::operator+=(const String& other)
{
    if (&other == this) {
        // The source would move with the buffer it is appended to.
        String copy(other);
        appendChars(copy.mData, copy.mLength);
    } else {
        appendChars(other.mData, other.mLength);
    }
    return *this;
}

String& String::operator+=(const char* text)
{
    if (text != nullptr)
        appendChars(text, textLength(text));
    return *this;
}

String& String::operator+=(const Char* text)
{
    if (text != nullptr)
        appendChars(text, textLength(text));
    return *this;
}

String& String::operator+=(int value) { return *this += formatted(static_cast<int32_t>(value)).text; }
String& String::operator+=(long value) { return *this += formatted(windowsLong(value)).text; }
String& String::operator+=(unsigned int value)
{
    return *this += formatted(windowsLong(static_cast<unsigned long>(value))).text;
}
String& String::operator+=(unsigned long value) { return *this += formatted(windowsLong(value)).text; }
String& String::operator+=(double value) { return *this += formatted(value).text; }

String& String::operator+=(Char c)
{
    // Room for the new character and the terminator: a text of 3 characters needs 10 bytes. If the
    // resize fails, the text stays as it was.
    if (reserveExact(*this, (static_cast<uint64_t>(mLength) + 2) * 2)) {
        mData[mLength++] = c;
        mData[mLength] = 0;
    }
    return *this;
}

String& String::setFromHexCodes(const char* codes)
{
    if (codes == nullptr)
        return *this;
    // Each character takes five places, four hex digits and one separator that is not looked at.
    // The last group needs its separator too: 0041 and 0042, each followed by a blank, are 10
    // places and give AB, while 9 places give only A.
    uint32_t n = textLength(codes) / 5;
    if (!reserveExact(*this, (static_cast<uint64_t>(n) + 1) * 2))
        return *this;
    for (uint32_t k = 0; k < n; ++k) {
        Char value = 0;
        for (int d = 0; d < 4; ++d) {
            char c = codes[5 * k + d];
            int digit = 0;  // The tables hold only hex digits; anything else counts as 0.
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            // The most significant digit comes first: 0041 runs through 0, 0, 4 and ends at 0x41.
            value = static_cast<Char>((value << 4) | digit);
        }
        mData[k] = value;
    }
    mData[n] = 0;
    mLength = n;
    return *this;
}

int String::compare(const String& other, bool prefixOnly) const
{
    if (&other == this)
        return 0;
    return compareChars(*this, other.mData, other.mLength, prefixOnly, false);
}

int String::compare(const char* text, bool prefixOnly) const
{
    // A null text ranks below every text, the empty one included.
    return text == nullptr ? 1 : compareChars(*this, text, textLength(text), prefixOnly, false);
}

int String::compare(const Char* text, bool prefixOnly) const
{
    return text == nullptr ? 1 : compareChars(*this, text, textLength(text), prefixOnly, false);
}

int String::compareNoCase(const String& other, bool prefixOnly) const
{
    if (&other == this)
        return 0;
    return compareChars(*this, other.mData, other.mLength, prefixOnly, true);
}

int String::compareNoCase(const char* text, bool prefixOnly) const
{
    return text == nullptr ? 1 : compareChars(*this, text, textLength(text), prefixOnly, true);
}

int String::compareNoCase(const Char* text, bool prefixOnly) const
{
    return text == nullptr ? 1 : compareChars(*this, text, textLength(text), prefixOnly, true);
}

void String::strInsert(uint32_t index, const String& text)
{
    if (index > mLength)
        throw "String::strInsert(uint,String) --> index is out of bounds";
    if (&text == this) {
        String copy(text);
        // The null error text is never thrown, since the index was checked above and this text has
        // not changed since.
        insertChars(index, copy.mData, copy.mLength, nullptr);
    } else {
        insertChars(index, text.mData, text.mLength, nullptr);
    }
}

void String::strInsert(uint32_t index, const char* text)
{
    if (text != nullptr)
        insertChars(index, text, textLength(text), "String::strInsert(uint,char*) --> index is out of bounds");
}

void String::strInsert(uint32_t index, const Char* text)
{
    if (text != nullptr)
        insertChars(index, text, textLength(text), "String::strInsert(uint,ushort*) --> index is out of bounds");
}

void String::strDelete(uint32_t index, uint32_t count)
{
    if (count == 0)
        return;
    // Only a deletion from the start may reach past the end; it also gives the buffer back. Any
    // other range that runs over the end throws in strShiftLeft.
    if (index == 0 && count >= mLength) {
        strEmpty();
        return;
    }
    strShiftLeft(index, count);
    // Shrinks the buffer after the tail has moved down; the other way round, strReallocate would
    // cut off the tail. Should it fail, the shortened text is still complete in the larger buffer.
    strReallocate((mLength + 1) * 2);
}

bool String::strReplace(char c, const String& text) { return strReplace(unitOf(c), text); }

// Replaces the first occurrence only and answers false when there is none. The inserted text may
// contain the character again, so calling this until it returns false need not end.
bool String::strReplace(unsigned short c, const String& text)
{
    uint32_t k = 0;
    while (k < mLength && mData[k] != c)
        ++k;
    if (k == mLength)
        return false;
    if (&text == this) {
        // Replace by the text as it was before the character went.
        String copy(text);
        strDelete(k, 1);
        strInsert(k, copy);
    } else {
        strDelete(k, 1);
        strInsert(k, text);
    }
    return true;
}

void String::strEmpty()
{
    // With a capacity of 0 the data pointer refers to the terminator inside the object, which was
    // never allocated and must not be released.
    if (mCapacity != 0)
        ::operator delete(mData);
    mData = &mTerminator;
    mTerminator = 0;
    mLength = 0;
    mCapacity = 0;
}

int32_t String::toInt() const
{
    char buffer[256];
    narrowPrefix(*this, buffer);
    return NumberText::parseInt32(buffer);
}

uint32_t String::toUInt() const
{
    char buffer[256];
    narrowPrefix(*this, buffer);
    return NumberText::parseUInt32(buffer);
}

int32_t String::toLong() const { return toInt(); }

uint32_t String::toULong() const { return toUInt(); }

double String::toDouble() const
{
    char buffer[256];
    narrowPrefix(*this, buffer);
    return NumberText::parseDouble(buffer);
}

// Resizes to the given number of bytes, up or down, and keeps the text as far as it fits. On
// failure it returns false with text and buffer unchanged. Size 0 returns to the state without a
// buffer.
bool String::strReallocate(uint32_t byteSize)
{
    // Characters take two bytes, so an odd size is rounded up: 7 becomes 8.
    uint32_t size = byteSize + (byteSize & 1u);
    if (size < byteSize) {  // 0xFFFFFFFF has no even size in 32 bits.
        logOutOfMemory(__LINE__);
        return false;
    }
    if (size == mCapacity)
        return true;
    if (size == 0) {
        strEmpty();
        return true;
    }
    Char* buffer = static_cast<Char*>(::operator new(size, std::nothrow));
    if (buffer == nullptr) {
        logOutOfMemory(__LINE__);
        return false;
    }
    // Shrinking cuts the text to leave room for the terminator: 8 bytes keep 3 characters. The
    // size is at least 2 here, so the subtraction cannot wrap.
    if (size < mCapacity && mLength > size / 2 - 1)
        mLength = size / 2 - 1;
    // The old buffer must live until its characters are copied. From the state without a buffer
    // the length is 0 and nothing is copied.
    std::memcpy(buffer, mData, mLength * sizeof(Char));
    buffer[mLength] = 0;
    if (mCapacity != 0)
        ::operator delete(mData);
    mData = buffer;
    mCapacity = size;
    return true;
}

bool String::strShiftRight(uint32_t index, uint32_t count)
{
    if (index > mLength)
        throw "String::strShiftRight() --> index is out of bounds";
    // The caller must have reserved the room; this method never grows the buffer. The sum is taken
    // in 64 bits so that a huge count cannot pass by wrapping.
    if ((static_cast<uint64_t>(mLength) + count + 1) * 2 > mCapacity) {
        gFoundationLog << "String::strShiftRight() --> Allocation size error, file = " << __FILE__
                       << ", line = " << __LINE__ << '\n';
        return false;
    }
    // Moves the tail with its terminator. In abc, index 1 and count 2 move three characters to
    // index 3. The gap keeps its old contents but already counts in the length, so the caller must
    // fill it.
    std::memmove(mData + index + count, mData + index, (mLength - index + 1) * sizeof(Char));
    mLength += count;
    return true;
}

// Closes a gap of count characters at index and leaves the capacity alone, so callers who want an
// exact buffer resize it afterwards. Count 0 on an empty text merely rewrites the terminator.
bool String::strShiftLeft(uint32_t index, uint32_t count)
{
    if (static_cast<uint64_t>(index) + count > mLength)
        throw "String::strShiftLeft() --> index is out of bounds";
    std::memmove(mData + index, mData + index + count, (mLength - index - count) * sizeof(Char));
    mLength -= count;
    mData[mLength] = 0;
    return true;
}

template <typename C>
bool String::assignChars(const C* text, uint32_t count)
{
    if (ownsPointer(*this, text)) {
        // The resize would release the text before it is copied.
        String copy;
        // The copy has a buffer of its own, so the second call no longer takes this branch.
        return copy.assignChars(text, count) && assignChars(copy.mData, copy.mLength);
    }
    // Sized before the characters are written; a failure leaves the old text standing.
    if (!reserveExact(*this, (static_cast<uint64_t>(count) + 1) * 2))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        mData[i] = unitOf(text[i]);
    mData[count] = 0;
    mLength = count;
    return true;
}

template <typename C>
bool String::appendChars(const C* text, uint32_t count)
{
    if (ownsPointer(*this, text)) {
        String copy;
        return copy.assignChars(text, count) && appendChars(copy.mData, copy.mLength);
    }
    if (!reserveExact(*this, (static_cast<uint64_t>(mLength) + count + 1) * 2))
        return false;
    // The length stays fixed during the loop, as it is the offset of the first new character, and
    // is raised only afterwards.
    for (uint32_t i = 0; i < count; ++i)
        mData[mLength + i] = unitOf(text[i]);
    mLength += count;
    mData[mLength] = 0;
    return true;
}

template <typename C>
void String::insertChars(uint32_t index, const C* text, uint32_t count, const char* error)
{
    // Checked first, so a bad index throws before the buffer is resized or a copy is made.
    if (index > mLength)
        throw error;
    if (ownsPointer(*this, text)) {
        String copy;
        if (copy.assignChars(text, count))
            insertChars(index, copy.mData, copy.mLength, error);
        return;
    }
    // strShiftRight refuses to work without this room; it then opens the gap that the loop below
    // fills.
    if (!reserveExact(*this, (static_cast<uint64_t>(mLength) + count + 1) * 2))
        return;
    if (!strShiftRight(index, count))
        return;
    for (uint32_t i = 0; i < count; ++i)
        mData[index + i] = unitOf(text[i]);
}

// Strips blanks only, not tabs or line ends. A text of nothing but blanks is already empty after
// the first shift, and the second loop then ends at once, so its index cannot wrap below 0.
void trimBlanks(String& text)
{
    uint32_t lead = 0;
    while (lead < text.length() && text[lead] == ' ')
        ++lead;
    text.strShiftLeft(0, lead);
    uint32_t trail = 0;
    while (trail < text.length() && text[text.length() - 1 - trail] == ' ')
        ++trail;
    text.strDelete(text.length() - trail, trail);
}

// Trims a formatted number to its shortest form and cuts it, without rounding, to the given
// decimals; 0 or less means no cut. With two blanks before 12.3456 and 2 decimals the result is
// 12.34. An empty text becomes 0.
void trimNumber(String& text, int decimals)
{
    auto isSeparator = [](String::Char c) { return c == '.' || c == ','; };

    uint32_t lead = 0;
    while (lead < text.length() && (text[lead] == ' ' || text[lead] == '0'))
        ++lead;
    // Leading zeros go here as well, also the one before a separator: 0.500 is .500 for now and
    // gets its zero back further down. A minus sign stops the loop, so -0.5 keeps its zero.
    text.strShiftLeft(0, lead);

    // Zeros at the end are decimals only behind a separator; "100" keeps its zeros.
    uint32_t separator = text.length();
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (isSeparator(text[i])) {
            separator = i;
            break;
        }
    }
    bool hasSeparator = separator < text.length();
    uint32_t trail = 0;
    while (trail < text.length()) {
        String::Char c = text[text.length() - 1 - trail];
        if (c != ' ' && !(hasSeparator && c == '0'))
            break;
        ++trail;
    }
    // The trimming stops at the separator at the latest, so its index found above remains valid.
    text.strDelete(text.length() - trail, trail);

    if (decimals > 0 && separator < text.length()) {
        // Counts the digits before the separator, the separator and the decimals kept: 12.3456
        // with 2 decimals gives 2 + 2 + 1 = 5.
        uint64_t cut = static_cast<uint64_t>(separator) + static_cast<uint64_t>(decimals) + 1;
        if (cut < text.length())
            text.strDelete(static_cast<uint32_t>(cut), text.length() - static_cast<uint32_t>(cut));
    }
    // The order of these three steps matters. 0.000 has shrunk to a lone separator by now; it
    // becomes 0. here, and the next step drops the separator and leaves 0.
    if (text.length() > 0 && isSeparator(text[0]))
        text.strInsert(0, "0");
    if (text.length() > 0 && isSeparator(text[text.length() - 1]))
        text.strDelete(text.length() - 1, 1);
    if (text.length() == 0)
        text.strInsert(0, "0");
}

// Tells whether the text holds characters that getChars would change by keeping only their low 8
// bits.
bool hasWideChars(const String& text)
{
    for (uint32_t i = 0; i < text.length(); ++i)
        if (text.data()[i] > 255)
            return true;
    return false;
}

void print(const String& text) { gFoundationLog << text << '\n'; }

void printHex(const String& text)
{
    for (uint32_t i = 0; i < text.length(); ++i) {
        char group[16];
        std::snprintf(group, sizeof group, "0x%.4x ", static_cast<unsigned>(text.data()[i]));
        gFoundationLog << group;
        // Breaks the line after every tenth character; a last line that is not full gets no line
        // end.
        if ((i + 1) % 10 == 0)
            gFoundationLog << '\n';
    }
}

FoundationLog& operator<<(FoundationLog& log, const String& text)
{
    if (text.isEmpty())
        return log;
    uint32_t n = text.length();
    char* buffer = static_cast<char*>(::operator new(static_cast<std::size_t>(n) + 1, std::nothrow));
    // Without memory for the 8-bit copy the text is left out, and the log can still be written on.
    if (buffer == nullptr)
        return log;
    text.getChars(buffer, n + 1);
    log << buffer;
    ::operator delete(buffer);
    return log;
}
