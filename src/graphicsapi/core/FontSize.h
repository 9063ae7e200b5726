#pragma once
// One point size of a face: its metrics, copied from FreeType when the size is first used, and
// the cache of its glyphs. The text operations (measuring, drawing at a pen, fitting into a box,
// redrawing a changed value) live here, since they only need the glyphs of one size; the font
// manager reaches them through the face.

#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "graphicsapi/core/FontGlyph.h"
#include "graphicsapi/core/TextLayout.h"

#include <cstdint>

class DeviceContext;
class FontManager;
class String;

class FontSize {
public:
    // Copies the metrics of the size currently set on the face.
    // A character the face lacks is taken from the fallback face of the manager, when given, at
    // the same size.
    explicit FontSize(FT_Face face, FontManager* fallback = nullptr);
    ~FontSize();
    FontSize(const FontSize&) = delete;
    FontSize& operator=(const FontSize&) = delete;

    // The glyph of the character in the context's colour scheme, made on first use; never null
    // (an empty one when the heap is exhausted).
    FontGlyph* getGlyph(DeviceContext& context, uint32_t character);

    // The cached glyph of a key, null when it was never made; the last key stays.
    FontGlyph* findGlyph(uint32_t key) const;
    FT_Face face() const { return mFace; }
    FontMetrics getFontMetrics() const { return mMetrics; }
    uint32_t glyphCount() const { return mGlyphs.count(); }
    uint32_t lastKey() const { return mLastKey; }

    TextExtent measureText(DeviceContext& context, const String& text);
    void drawChar(DeviceContext& context, uint32_t character, int32_t& x, int32_t& y, bool underline);
    // Underlines the last underlineCount characters, none when that is the whole text or more.
    int32_t drawString(DeviceContext& context, const String& text, int32_t& x, int32_t& y, int32_t underlineCount);
    // Draws the first line of the text that fits the box (inclusive corners, the context's
    // margin left and right), breaking after a space unless breakAnywhere; answers its length.
    int32_t drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                            int32_t bottom, bool centreVertically, bool breakAnywhere, bool measureOnly, bool warn,
                            int32_t underlineCount);
    // One line cut before the first character that does not fit and before LF or VT.
    int32_t drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                            int32_t bottom, bool centreVertically, bool measureOnly);
    // Redraws the characters of a value that changed; x is its right end under right
    // justification, its left end otherwise. A digit width of 0 erases and redraws every cell.
    int32_t drawTextUpdate(DeviceContext& context, const String& newText, const String& oldText, int32_t x, int32_t y,
                           int32_t digitWidth);

    static int32_t liveCount();
    static uint32_t liveBytes();

private:
    int32_t drawRange(DeviceContext& context, const String& text, uint32_t count, int32_t& x, int32_t& y,
                      int32_t underlineCount);
    int32_t lineBaseline(int32_t top, int32_t bottom, bool centreVertically) const;
    int32_t lineStartX(DeviceContext& context, int32_t left, int32_t right, int32_t lineWidth) const;

    FT_Face mFace;
    FontManager* mFallback;
    uint32_t mLastKey;
    FontMetrics mMetrics;
    BTree<MapNode<int32_t, CountPtr<FontGlyph>>> mGlyphs;
};
