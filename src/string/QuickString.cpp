/*
 * Keeps an 8-bit text in a heap buffer of its own size. Changes other than replaceChar follow one
 * path: takeBuffer gets new memory or throws, the new text is built there, and replaceBuffer frees
 * the old buffer and takes over the new one. Numbers are formatted into a stack buffer by
 * NumberText and then stored like other texts. Conversions and comparison read through text(),
 * which turns a missing text into an empty one.
 */
#include "string/QuickString.h"

#include "string/NumberText.h"
#include "string/String.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

char* takeBuffer(std::size_t size)
{
    char* buffer = static_cast<char*>(::operator new(size, std::nothrow));
    if (buffer == nullptr)
        throw "Out of memory.";
    return buffer;
}

}  // namespace

QuickString::QuickString(const char* text) { setText(text); }

// Copying an object without text gives one with the empty text, because setText turns null into an
// empty text.
QuickString::QuickString(const QuickString& other) { setText(other.mText); }

QuickString::QuickString(const String& text)
{
    uint32_t n = text.length();
    char* narrow = static_cast<char*>(::operator new(static_cast<std::size_t>(n) + 1, std::nothrow));
    if (narrow == nullptr) {
        setText("");
        return;
    }
    // setText measures with strlen, so a character whose low 8 bits are zero ends the copied text.
    text.getChars(narrow, n + 1);
    // narrow is a raw buffer that nothing else releases, so it is freed here before the error goes
    // on.
    try {
        setText(narrow);
    } catch (...) {
        ::operator delete(narrow);
        throw;
    }
    ::operator delete(narrow);
}

QuickString::QuickString(bool value) { setText(value ? "1" : "0"); }

QuickString::QuickString(int value)
{
    char buffer[NumberText::kIntegerBuffer] = {};
    NumberText::formatInt(buffer, sizeof buffer, value);
    setText(buffer);
}

QuickString::QuickString(long value)
{
    char buffer[NumberText::kIntegerBuffer] = {};
    NumberText::formatInt(buffer, sizeof buffer, NumberText::clampToInt32(value));
    setText(buffer);
}

QuickString::QuickString(unsigned long value)
{
    char buffer[NumberText::kIntegerBuffer] = {};
    NumberText::formatUInt(buffer, sizeof buffer, NumberText::clampToUInt32(value));
    setText(buffer);
}

QuickString::QuickString(unsigned short value)
{
    char buffer[NumberText::kIntegerBuffer] = {};
    NumberText::formatUInt(buffer, sizeof buffer, value);
    setText(buffer);
}

QuickString::QuickString(double value)
{
    char buffer[NumberText::kDoubleBuffer] = {};
    NumberText::formatDouble(buffer, sizeof buffer, "%.15f", value);
    setText(buffer);
}

QuickString::~QuickString()
{
    // "No text" holds no buffer: the heap logs every release of nothing.
    if (mText != nullptr)
        ::operator delete(mText);
    mText = nullptr;
}

QuickString& QuickString::operator=(const QuickString& other)
{
    if (&other != this)
        setText(other.mText);
    return *this;
}

QuickString& QuickString::operator=(const char* text)
{
    setText(text);
    return *this;
}

QuickString& QuickString::operator+=(const char* text)
{
    if (text == nullptr)
        return *this;
    if (mText == nullptr) {
        setText(text);
        return *this;
    }
    std::size_t own = std::strlen(mText);
    std::size_t added = std::strlen(text);
    char* buffer = takeBuffer(own + added + 1);
    std::memcpy(buffer, mText, own);
    std::memcpy(buffer + own, text, added + 1);
    replaceBuffer(buffer);
    return *this;
}

QuickString& QuickString::operator+=(const QuickString& other) { return *this += other.mText; }

QuickString& QuickString::strCopy(const char* text, uint32_t count)
{
    const char* source = text != nullptr ? text : "";
    char* buffer = takeBuffer(static_cast<std::size_t>(count) + 1);
    std::strncpy(buffer, source, count);
    // strncpy writes no terminator when source has count or more characters: count 3 of abcdef
    // copies abc and needs this zero.
    buffer[count] = '\0';
    replaceBuffer(buffer);
    return *this;
}

void QuickString::strInsert(uint32_t position, const char* text)
{
    if (text == nullptr)
        return;
    if (mText == nullptr) {
        setText(text);
        return;
    }
    std::size_t own = std::strlen(mText);
    if (position > own)
        throw "QuickString::strInsert(uint,char*) --> index is out of bounds";
    std::size_t added = std::strlen(text);
    char* buffer = takeBuffer(own + added + 1);
    std::memcpy(buffer, mText, position);
    std::memcpy(buffer + position, text, added);
    // The tail goes over with its terminator: inserting XY at 1 into abc copies 1, 2 and 3 bytes
    // and gives aXYbc.
    std::memcpy(buffer + position + added, mText + position, own - position + 1);
    replaceBuffer(buffer);
}

void QuickString::strDelete(uint32_t position, uint32_t count)
{
    std::size_t own = length();
    // Deleting from the start accepts a count beyond the end and leaves the empty text, also when
    // there was no text. Past this branch a missing text cannot occur: its length is 0, so a
    // position above 0 throws below.
    if (position == 0 && count >= own) {
        char* buffer = takeBuffer(1);
        buffer[0] = '\0';
        replaceBuffer(buffer);
        return;
    }
    // The 64-bit sum cannot wrap. A range that starts later must end within the text, so position
    // 1 and count 3 on abc throw.
    if (static_cast<uint64_t>(position) + count > own)
        throw "QuickString::strDelete --> index is out of bounds";
    char* buffer = takeBuffer(own - count + 1);
    std::memcpy(buffer, mText, position);
    std::memcpy(buffer + position, mText + position + count, own - position - count + 1);
    replaceBuffer(buffer);
}

void QuickString::replaceChar(char from, char to)
{
    if (mText == nullptr)
        return;
    for (char* p = mText; *p != '\0'; ++p)
        if (*p == from)
            *p = to;
}

uint32_t QuickString::length() const { return mText != nullptr ? static_cast<uint32_t>(std::strlen(mText)) : 0; }

double QuickString::toDouble() const { return NumberText::parseDouble(text()); }

int32_t QuickString::toLong() const { return NumberText::parseInt32(text()); }

uint32_t QuickString::toULong() const { return NumberText::parseUInt32(text()); }

// 0.0 and texts that are no numbers, such as true, give false; 0.5 gives true.
bool QuickString::toBool() const { return toDouble() != 0.0; }

int QuickString::compare(const QuickString& other) const { return std::strcmp(text(), other.text()); }

void QuickString::setText(const char* text)
{
    const char* source = text != nullptr ? text : "";
    std::size_t size = std::strlen(source) + 1;
    char* buffer = takeBuffer(size);
    std::memcpy(buffer, source, size);
    replaceBuffer(buffer);
}

// Takes over the buffer, which must come from takeBuffer. Callers do this last, when nothing reads
// the old text any more.
void QuickString::replaceBuffer(char* buffer)
{
    if (mText != nullptr)
        ::operator delete(mText);
    mText = buffer;
}
