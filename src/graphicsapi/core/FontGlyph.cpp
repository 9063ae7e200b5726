/*
 * Renders one character through FreeType and keeps its metrics and a private copy of its bitmap,
 * because the face's glyph slot is overwritten by the next load. The bitmap is either 8-bit
 * coverage or, for schemes below kFirstMaskScheme, 16-bit pixels coloured by the context. Drawing
 * places it relative to a pen position on the baseline and moves the pen on.
 */
#include "graphicsapi/core/FontGlyph.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScreenColor.h"
#include "module/OtLog.h"

#include <cstring>
#include <new>

namespace {
int32_t gLiveGlyphs = 0;
uint32_t gGlyphBytes = 0;
}  // namespace

int32_t glyphScheme(const DeviceContext& context)
{
    // A transparent context shifts an ordinary scheme up by kColorSchemeCount; negative schemes
    // and those from kFirstMaskScheme on pass unchanged.
    const int32_t scheme = context.getColor();
    return context.getTransparent() && scheme >= 0 && scheme < kFirstMaskScheme ? scheme + kColorSchemeCount : scheme;
}

int32_t FontGlyph::liveCount() { return gLiveGlyphs; }

uint32_t FontGlyph::liveBytes() { return gGlyphBytes; }

FontGlyph::FontGlyph(FT_Face face, DeviceContext& context, uint32_t key)
{
    mCounted = true;
    ++gLiveGlyphs;
    mCountedBytes = sizeof(FontGlyph);
    gGlyphBytes += mCountedBytes;
    if (face == nullptr) {
        gOtLog << "FontGlyph: Unable to load glyph, error = No Face" << '\n';
        return;
    }
    // The low 16 bits of the key are the character code and the bits above are the scheme:
    // 0x00020041 is character 0x41 in scheme 2. Index 0 means the font lacks the character; its
    // substitute glyph is loaded all the same.
    FT_UInt index = FT_Get_Char_Index(face, key & 0xFFFF);
    mMissing = index == 0;
    FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_RENDER);
    if (error != 0) {
        gOtLog << "FontGlyph: Unable to load glyph, error = " << static_cast<int>(error) << '\n';
        return;
    }
    FT_GlyphSlot slot = face->glyph;
    // Advances come in 1/64 pixel, so 640 gives 10. Font 4 takes its step from the context
    // instead, the same for each character.
    mMetrics.advance =
        context.getFont() == 4 ? context.getMonospaceWidth() : static_cast<int32_t>(slot->advance.x >> 6);
    mMetrics.advanceY = static_cast<int32_t>(slot->advance.y >> 6);
    mMetrics.ascent = slot->bitmap_top;
    mMetrics.height = static_cast<int32_t>(slot->metrics.height >> 6);
    // With a height of 14 and an ascent of 11, 3 rows lie below the baseline.
    mMetrics.descent = mMetrics.height - mMetrics.ascent;
    mMetrics.widest = mMetrics.advance;
    mRows = slot->bitmap.rows;
    mWidth = slot->bitmap.width;
    mLeft = slot->bitmap_left;
    mByteCount = mRows * mWidth;
    // A blank such as the space ends here with its metrics set, so drawing it still moves the pen.
    if (mByteCount < 1)
        return;

    auto* coverage = new (std::nothrow) uint8_t[mByteCount];
    if (coverage == nullptr) {
        gOtLog << "FontGlyph: Unable to allocate bitmap memory" << '\n';
        return;
    }
    // The pitch is normally the width, but a negative or padded pitch is read row by row all the same.
    for (uint32_t r = 0; r < mRows; ++r)
        std::memcpy(coverage + r * mWidth, slot->bitmap.buffer + static_cast<long>(r) * slot->bitmap.pitch, mWidth);
    mBitmap = coverage;
    uint32_t bytes = mByteCount;

    int32_t scheme = static_cast<int32_t>(key >> 16);
    if (scheme < kFirstMaskScheme) {
        uint16_t* coloured = context.makeTextBitmap(coverage, mRows, mWidth);
        // If no coloured bitmap comes back, the coverage stays in use and mPreColoured remains
        // unset.
        if (coloured != nullptr) {
            delete[] coverage;
            mBitmap = coloured;
            mPreColoured = true;
            mInVideoMemory = gFrameBuffer.videoMemory().contains(coloured);
            // Pixels take two bytes: 10 rows of 8 count as 80 + 80 = 160.
            bytes += mByteCount;
        }
    }
    mCountedBytes += bytes;
    gGlyphBytes += bytes;
}

FontGlyph::~FontGlyph()
{
    if (mCounted) {
        --gLiveGlyphs;
        gGlyphBytes -= mCountedBytes;
    }
    // The flag tells which element type the array was allocated with, which delete[] has to match.
    if (mPreColoured) {
        // Bitmaps in video memory stay there for the rest of the run.
        if (!mInVideoMemory)
            delete[] static_cast<uint16_t*>(mBitmap);
    } else {
        delete[] static_cast<uint8_t*>(mBitmap);
    }
}

void FontGlyph::draw(DeviceContext& context, int32_t& x, int32_t& y, bool underline) const
{
    // With the baseline at y = 100 and an ascent of 12, the top row lands on 88.
    if (mBitmap != nullptr)
        context.drawGlyphBitmap(mBitmap, mPreColoured, mRows, mWidth, static_cast<uint32_t>(x + mLeft),
                                static_cast<uint32_t>(y - mMetrics.ascent));
    // The underline needs the old x, so it comes before the pen moves.
    if (underline)
        context.drawHLine(static_cast<uint32_t>(y + 1), static_cast<uint32_t>(x),
                          static_cast<uint32_t>(x + mMetrics.advance), context.getForegroundColor(), 1, 0);
    x += mMetrics.advance;
    y += mMetrics.advanceY;
}
