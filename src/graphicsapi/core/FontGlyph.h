#pragma once
// One rendered character of one font size in one colour scheme. The coverage FreeType renders is
// kept as it is for the mask schemes (23-26) and turned once into a finished screen bitmap by the
// drawing context for the others, so that drawing it again is a copy.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

class DeviceContext;

// Whole pixels from the engine's 26.6 values.
struct GlyphMetrics {
    int32_t advance = 0;
    int32_t advanceY = 0;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t widest = 0;  // The advance again; the running maximum when a string is measured.
};

// Character code in bits 0-15, colour scheme in bits 16-31.
constexpr uint32_t glyphKey(uint32_t character, int32_t scheme)
{
    return (character & 0xFFFF) | (static_cast<uint32_t>(scheme) << 16);
}

// The scheme a glyph is kept under. Text in transparent mode lies on whatever is beneath it (a
// button's picture or gradient), so a pre-coloured scheme's glyph is kept as its coverage there,
// under the scheme plus kColorSchemeCount, and blended over the screen when drawn; a finished
// bitmap would bring its scheme's background along as an opaque box.
int32_t glyphScheme(const DeviceContext& context);

class FontGlyph {
public:
    // Renders the key's character with the size currently set on the face; a failure leaves
    // an empty glyph that measures and draws as nothing.
    FontGlyph(FT_Face face, DeviceContext& context, uint32_t key);
    // Uncounted and empty: what a character draws as when the heap cannot hold its glyph.
    FontGlyph() = default;
    ~FontGlyph();
    FontGlyph(const FontGlyph&) = delete;
    FontGlyph& operator=(const FontGlyph&) = delete;

    const GlyphMetrics& getMetrics() const { return mMetrics; }
    // x, y: the pen, y on the baseline; moved on by the advance.
    void draw(DeviceContext& context, int32_t& x, int32_t& y, bool underline) const;

    uint32_t rows() const { return mRows; }
    uint32_t width() const { return mWidth; }
    int32_t left() const { return mLeft; }
    const void* bitmap() const { return mBitmap; }
    bool preColoured() const { return mPreColoured; }
    // The face it was made from has no such character: it shows the face's missing-glyph box.
    bool missing() const { return mMissing; }

    static int32_t liveCount();
    static uint32_t liveBytes();

private:
    uint32_t mRows = 0;
    uint32_t mWidth = 0;
    int32_t mLeft = 0;
    uint32_t mByteCount = 0;
    void* mBitmap = nullptr;
    bool mPreColoured = false;
    bool mMissing = false;
    bool mInVideoMemory = false;
    GlyphMetrics mMetrics;
    uint32_t mCountedBytes = 0;
    bool mCounted = false;
};
