// The text operations of one font size: measuring, drawing at a pen, fitting one line into a box,
// and redrawing the changed characters of a value.

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/FontSize.h"
#include "graphicsapi/core/TextPlaces.h"
#include "module/OtLog.h"
#include "string/String.h"

#include <algorithm>

namespace {

int32_t floorDiv(int32_t a, int32_t b)
{
    int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The erase rectangles may reach off the screen; the context refuses those as a whole.
void erase(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color)
{
    context.fillRect(static_cast<uint32_t>(left), static_cast<uint32_t>(right), static_cast<uint32_t>(top),
                     static_cast<uint32_t>(bottom), color);
}

}  // namespace

TextExtent FontSize::measureText(DeviceContext& context, const String& text)
{
    TextExtent extent;
    for (uint32_t i = 0; i < text.length(); ++i) {
        uint32_t c = text[i];
        if (isLineEnd(c))
            continue;
        const GlyphMetrics& g = getGlyph(context, c)->getMetrics();
        extent.width += g.advance;
        if (g.advanceY > extent.advanceY)
            extent.advanceY = g.advanceY;
        if (g.height > extent.height)
            extent.height = g.height;
        if (g.ascent > extent.ascent)
            extent.ascent = g.ascent;
        if (g.descent > extent.descent)
            extent.descent = g.descent;
        if (g.widest > extent.widest)
            extent.widest = g.widest;
    }
    return extent;
}

void FontSize::drawChar(DeviceContext& context, uint32_t character, int32_t& x, int32_t& y, bool underline)
{
    getGlyph(context, character)->draw(context, x, y, underline);
}

int32_t FontSize::drawRange(DeviceContext& context, const String& text, uint32_t count, int32_t& x, int32_t& y,
                            int32_t underlineCount)
{
    uint32_t underlined = underlineCount > 0 && count > static_cast<uint32_t>(underlineCount)
                              ? count - static_cast<uint32_t>(underlineCount)
                              : count;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t c = text[i];
        if (!isLineEnd(c))
            getGlyph(context, c)->draw(context, x, y, i >= underlined);
    }
    return static_cast<int32_t>(count);
}

int32_t FontSize::drawString(DeviceContext& context, const String& text, int32_t& x, int32_t& y, int32_t underlineCount)
{
    reportTextPlace(context, text, TextPlace::kPen, x, -1, y, y, y, false, static_cast<int32_t>(text.length()));
    return drawRange(context, text, text.length(), x, y, underlineCount);
}

int32_t FontSize::lineStartX(DeviceContext& context, int32_t left, int32_t right, int32_t lineWidth) const
{
    int32_t margin = context.getMargin();
    switch (context.getJustification()) {
    case DeviceContext::kRight:
        return right - lineWidth - margin;
    case DeviceContext::kCentre:
        return floorDiv(left + right - lineWidth, 2);
    default:
        return left + margin;
    }
}

// Every line of the size shares one baseline in its box, from the face's ascent and descent, so
// that letters with and without descenders sit at one height from key to key.
int32_t FontSize::lineBaseline(int32_t top, int32_t bottom, bool centreVertically) const
{
    if (centreVertically)
        return floorDiv(top + bottom + mMetrics.maxAscent - mMetrics.maxDescent, 2);
    return bottom - floorDiv(bottom - top, 4);
}

int32_t FontSize::drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                                  int32_t bottom, bool centreVertically, bool breakAnywhere, bool measureOnly,
                                  bool warn, int32_t underlineCount)
{
    int32_t available = right - left - 2 * context.getMargin();
    int32_t length = static_cast<int32_t>(text.length());
    int32_t consumed = 0;
    int32_t lastBreak = -1;
    int32_t widthToBreak = 0;
    int32_t pending = 0;
    bool overflow = false;
    for (int32_t i = 0; i < length; ++i) {
        uint32_t c = text[static_cast<uint32_t>(i)];
        bool lineEnd = isLineEnd(c);
        if (!lineEnd) {
            const GlyphMetrics& g = getGlyph(context, c)->getMetrics();
            pending += g.advance;
            if (widthToBreak + pending >= available)
                overflow = true;
        }
        // Without breakAnywhere an overflowing word goes to the next line, unless no break
        // after the first character exists to end this one at. Beside a Chinese or Japanese
        // character a line may end as at a space, and the one that overflows goes to the next
        // line, the last of the text too: such a text has no spaces to break at and would
        // otherwise reach past its box by a character on every line.
        // The line-start and line-end rules move such a break back to the one before.
        const uint32_t next = i + 1 < length ? text[static_cast<uint32_t>(i + 1)] : 0;
        const bool cjkBreak = !overflow && (isCjk(c) || isCjk(next)) && !startsNoLine(next) && !endsNoLine(c);
        const bool cjkOverflow = overflow && isCjk(c) && lastBreak >= 1;
        if ((overflow && !cjkOverflow && (breakAnywhere || lastBreak < 1)) || c == ' ' || lineEnd ||
            (i == length - 1 && !cjkOverflow) || cjkBreak) {
            consumed += i - lastBreak;
            lastBreak = i;
            widthToBreak += pending;
            pending = 0;
        }
        if (overflow || lineEnd)
            break;
    }
    if (measureOnly)
        return consumed;

    int32_t y = lineBaseline(top, bottom, centreVertically);
    int32_t x = lineStartX(context, left, right, widthToBreak);
    if (warn && consumed < length)
        gOtLog << "drawBoundedText Warning: String:\n<<" << text << ">>\ntoo large for font size "
               << context.getFontSize() << '\n';
    reportTextPlace(context, text, TextPlace::kLine, left, right, top, bottom, y, centreVertically, consumed);
    return drawRange(context, text, static_cast<uint32_t>(consumed), x, y, underlineCount);
}

int32_t FontSize::drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                                  int32_t bottom, bool centreVertically, bool measureOnly)
{
    int32_t available = right - left - 2 * context.getMargin();
    uint32_t length = text.length();
    int32_t width = 0;
    uint32_t i = 0;
    for (; i < length && !isLineEnd(text[i]); ++i) {
        const GlyphMetrics& g = getGlyph(context, text[i])->getMetrics();
        int32_t t = width + g.advance;
        if (t >= available)
            break;
        width = t;
    }
    if (measureOnly)
        return static_cast<int32_t>(i);
    int32_t y = lineBaseline(top, bottom, centreVertically);
    int32_t x = lineStartX(context, left, right, width);
    reportTextPlace(context, text, TextPlace::kLine, left, right, top, bottom, y, centreVertically,
                    static_cast<int32_t>(i));
    return drawRange(context, text, i, x, y, 0);
}

int32_t FontSize::drawTextUpdate(DeviceContext& context, const String& newText, const String& oldText, int32_t x,
                                 int32_t y, int32_t digitWidth)
{
    if (newText == oldText)
        return 0;
    String n(newText);
    String o(oldText);
    bool forceAll = false;
    bool erased = false;
    if (n.length() != o.length()) {
        // Added positions of the old text must differ from the new ones, so they are drawn.
        while (o.length() < n.length())
            o += static_cast<String::Char>(n[o.length()] + 1);
        while (n.length() < o.length())
            n += static_cast<String::Char>(' ');
        forceAll = true;
    }
    uint32_t length = n.length();

    bool aligned = true;
    if (digitWidth != 0) {
        aligned = false;
        for (uint32_t e = 0; e < length; ++e)
            if (isReadoutPunctuation(n[e])) {
                aligned = isReadoutPunctuation(o[e]);
                break;
            }
    } else {
        forceAll = true;
    }

    auto advance = [&](uint32_t c) {
        if (digitWidth == 0 || isReadoutPunctuation(c))
            return getGlyph(context, c)->getMetrics().advance + 1;
        return digitWidth;
    };
    uint16_t background = context.getBackgroundColor();
    int32_t count = 0;

    if (!aligned) {
        int32_t xo = x;
        int32_t maxAscent = 0;
        int32_t maxDescent = 0;
        for (uint32_t k = 0; k < length; ++k) {
            uint32_t i = context.getJustification() == DeviceContext::kRight ? length - 1 - k : k;
            const GlyphMetrics& g = getGlyph(context, o[i])->getMetrics();
            if (g.ascent > maxAscent)
                maxAscent = g.ascent;
            if (g.descent > maxDescent)
                maxDescent = g.descent;
            xo += context.getJustification() == DeviceContext::kRight ? -advance(o[i]) : advance(o[i]);
        }
        if (context.getJustification() == DeviceContext::kRight)
            erase(context, xo, x, y - maxAscent, y + maxDescent, background);
        else
            erase(context, x, xo, y - maxAscent, y + maxDescent, background);
        forceAll = true;
        erased = true;
    }

    auto redraw = [&](uint32_t i, int32_t xn, int32_t eraseLeft, int32_t eraseRight) {
        if (!forceAll && n[i] == o[i])
            return;
        if (!erased) {
            const GlyphMetrics& g = getGlyph(context, o[i])->getMetrics();
            erase(context, eraseLeft, eraseRight, y - g.ascent, y + g.descent, background);
        }
        // A sign stands at the right of its digit cell, next to the first digit as a readout shows
        // it; the cell, and so every erase of it, stays the same.
        int32_t penX = xn;
        if (digitWidth != 0 && (n[i] == '-' || n[i] == '+'))
            penX += std::max(0, digitWidth - getGlyph(context, n[i])->getMetrics().advance - 1);
        int32_t penY = y;
        drawChar(context, n[i], penX, penY, false);
        ++count;
    };

    int32_t xo = x;
    int32_t xn = x;
    if (context.getJustification() == DeviceContext::kRight) {
        for (uint32_t k = 0; k < length; ++k) {
            uint32_t i = length - 1 - k;
            int32_t oldAdvance = advance(o[i]);
            xo -= oldAdvance;
            xn -= advance(n[i]);
            redraw(i, xn, xo - 3, xo + oldAdvance);
        }
    } else {
        for (uint32_t i = 0; i < length; ++i) {
            int32_t oldAdvance = advance(o[i]);
            redraw(i, xn, xo, xo + oldAdvance);
            xo += oldAdvance;
            xn += advance(n[i]);
        }
    }
    return count;
}
