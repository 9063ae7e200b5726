/*
 * Measures a text in print cells, pads it to a column width and encodes it as UTF-8. Padding
 * relies on the cell count, so mixed scripts line up; the encoder uses neither and builds its
 * bytes in a raw buffer freed before it returns.
 */
#include "string/TextCells.h"

#include <new>

uint32_t textCells(const String& text)
{
    uint32_t cells = 0;
    // Counts code units, so a surrogate pair, whose halves both lie outside the wide ranges, takes
    // two cells.
    for (uint32_t i = 0; i < text.length(); ++i)
        cells += isWideCharacter(text.data()[i]) ? 2 : 1;
    return cells;
}

String paddedToCells(const String& text, uint32_t cells)
{
    String out = text;
    for (uint32_t have = textCells(text); have < cells; ++have)
        out += " ";
    return out;
}

QuickString utf8Text(const String& text)
{
    const uint32_t n = text.length();
    // Three bytes per code unit is the worst case, plus one for the terminator; without memory the
    // result is an empty text.
    char* bytes = static_cast<char*>(::operator new(static_cast<std::size_t>(n) * 3 + 1, std::nothrow));
    if (bytes == nullptr)
        return QuickString("");
    const String::Char* data = text.data();
    uint32_t used = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t c = data[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF) {
            // A pair: four bytes, as much as two characters of three.
            c = 0x10000 + ((c - 0xD800) << 10) + (data[++i] - 0xDC00);
            // For example D83D DE00 gives 0x1F600 and the bytes F0 9F 98 80; the ++i above has
            // already consumed the second half.
            bytes[used++] = static_cast<char>(0xF0 | (c >> 18));
            bytes[used++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[used++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[used++] = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c == 0) {
            break;  // the 8-bit text ends at its first zero
        } else if (c < 0x80) {
            bytes[used++] = static_cast<char>(c);
        } else if (c < 0x800) {
            bytes[used++] = static_cast<char>(0xC0 | (c >> 6));
            bytes[used++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes[used++] = static_cast<char>(0xE0 | (c >> 12));
            bytes[used++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[used++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    bytes[used] = '\0';
    QuickString out;
    // No object owns the buffer, so a throwing assignment has to free it as well.
    try {
        out = bytes;
    } catch (...) {
        ::operator delete(bytes);
        throw;
    }
    ::operator delete(bytes);
    return out;
}
