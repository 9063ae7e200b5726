#pragma once
// What measuring text answers, and the characters the layout treats specially. A text is a
// String of 16-bit characters; LF and VT end a line and are never measured or drawn.

#include <cstdint>

// The measured size of a string: the sum of its advances and the largest of each other value.
struct TextExtent {
    int32_t width = 0;
    int32_t advanceY = 0;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t widest = 0;
};

// The metrics of one font size, in whole pixels.
struct FontMetrics {
    int32_t lineSpacing = 0;
    int32_t maxAdvance = 0;
    int32_t maxAscent = 0;
    int32_t maxDescent = 0;
};

constexpr bool isLineEnd(uint32_t c) { return c == 10 || c == 11; }

// Chinese and Japanese characters: their texts run without spaces, so a wrapped line may end
// before or after any of them.
constexpr bool isCjk(uint32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The line-start and line-end rules of Chinese and Japanese: no line begins with closing
// punctuation, a small kana, the prolonged sound mark or an iteration mark, and none ends with an
// opening bracket (a wrapped line takes the character before along instead).
constexpr char16_t kNoLineStart[] =
    u")]},.:;?!\u2019\u201D‥…‰‼⁇⁈⁉、。々〉》」』】〕〗〙〛〜〟〻ゝゞ゠・ーヽヾ"
    u"！），．：；？］｝｠｡｣､･ｰ"
    u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｬｭｮｯ";
constexpr char16_t kNoLineEnd[] = u"\u2018\u201C〈《「『【〔〖〘〚〝（［｛｟｢";

constexpr bool inCharSet(const char16_t* set, uint32_t c)
{
    for (; *set != 0; ++set)
        if (*set == c)
            return true;
    return false;
}

constexpr bool startsNoLine(uint32_t c) { return c != 0 && inCharSet(kNoLineStart, c); }
constexpr bool endsNoLine(uint32_t c) { return c != 0 && inCharSet(kNoLineEnd, c); }

// The characters that keep their own width in a readout whose digits share one cell width.
constexpr bool isReadoutPunctuation(uint32_t c) { return c == '.' || c == ',' || c == '\'' || c == '"' || c == 0xB0; }
