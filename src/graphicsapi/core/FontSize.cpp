/*
 * Holds the metrics of one point size and finds or makes its glyphs, keyed by character and colour
 * scheme together. A character the face lacks is rendered from the manager's fallback face but
 * cached here, so the detour is taken once per key.
 */
#include "graphicsapi/core/FontSize.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/ScreenColor.h"

namespace {
int32_t gLiveSizes = 0;
// Counts the FontSize objects alone; their glyphs are not included.
uint32_t gSizeBytes = 0;
}  // namespace

int32_t FontSize::liveCount() { return gLiveSizes; }

uint32_t FontSize::liveBytes() { return gSizeBytes; }

FontSize::FontSize(FT_Face face, FontManager* fallback)
    : mFace(face), mFallback(fallback), mLastKey(glyphKey(' ', kFirstMaskScheme))
{
    ++gLiveSizes;
    gSizeBytes += sizeof(FontSize);
    if (face != nullptr && face->size != nullptr) {
        const FT_Size_Metrics& m = face->size->metrics;
        // Shifting by 6 drops the fraction of a 26.6 value: 1000 becomes 15.
        mMetrics.lineSpacing = static_cast<int32_t>(m.height >> 6);
        mMetrics.maxAdvance = static_cast<int32_t>(m.max_advance >> 6);
        mMetrics.maxAscent = static_cast<int32_t>(m.ascender >> 6);
        // FreeType's descender is negative below the baseline. The shift rounds down before the
        // sign is turned, so -200 gives -4 and then 4, never too small a depth.
        mMetrics.maxDescent = static_cast<int32_t>(-(m.descender >> 6));
    }
}

FontSize::~FontSize()
{
    --gLiveSizes;
    gSizeBytes -= sizeof(FontSize);
}

FontGlyph* FontSize::getGlyph(DeviceContext& context, uint32_t character)
{
    uint32_t key = glyphKey(character, glyphScheme(context));
    // Set before the lookup, so a cached glyph also becomes the last one reported.
    mLastKey = key;
    CountPtr<FontGlyph> glyph;
    if (!mGlyphs.find(static_cast<int32_t>(key), glyph)) {
        FT_Face face = mFace;
        // Index 0 is FreeType's answer for a character the face does not have. If the fallback
        // cannot supply a size with a face, the own face stays and renders its missing-glyph box.
        if (mFallback != nullptr && face != nullptr && FT_Get_Char_Index(face, character & 0xFFFF) == 0) {
            FontFace* fallback = mFallback->fallbackFace();
            FontSize* other = fallback != nullptr ? fallback->getSize(context) : nullptr;
            if (other != nullptr && other->face() != nullptr)
                face = other->face();
        }
        glyph = new FontGlyph(face, context, key);
        if (!glyph.isValid()) {
            // One shared empty glyph, not put in the cache, so the next request for this key tries
            // the allocation again.
            static FontGlyph empty;
            return &empty;
        }
        mGlyphs.insert(static_cast<int32_t>(key), glyph);
    }
    return &*glyph;
}

FontGlyph* FontSize::findGlyph(uint32_t key) const
{
    CountPtr<FontGlyph> glyph;
    if (!mGlyphs.find(static_cast<int32_t>(key), glyph))
        return nullptr;
    return &*glyph;
}
