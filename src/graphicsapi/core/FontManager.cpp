/*
 * Routes text measuring and drawing to the font and size a drawing context selects, making faces
 * on first use and keeping them in a map by font index. A call goes from the context's font number
 * to its face, from there to the context's size, and the size does the work; a null on the way
 * gives an empty or zero result. Fonts other than the interface font are handed this manager, so
 * that their sizes can come back for a character they lack. The statistics report follows the last
 * font index a context asked for.
 */
#include "graphicsapi/core/FontManager.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/RomFile.h"
#include "module/OtLog.h"
#include "string/String.h"

#include <new>

FontManager* gFontManager = nullptr;

namespace {
// Raised and lowered by the constructor and destructor, so it also counts a manager that failed to
// start FreeType.
int32_t gLiveManagers = 0;
}

int32_t FontManager::liveCount() { return gLiveManagers; }

uint32_t FontManager::liveBytes() { return static_cast<uint32_t>(gLiveManagers) * sizeof(FontManager); }

FontManager::FontManager()
{
    ++gLiveManagers;
    romFileReset();
    // The handle is set back to null on failure because the destructor and hasLibrary test it to
    // know whether FreeType was started.
    if (FT_Init_FreeType(&mLibrary) != 0) {
        mLibrary = nullptr;
        logLine("FontManager: An error occurred during FT Library installation");
    }
}

FontManager::~FontManager()
{
    // The faces belong to the library, so they are done before it.
    mFaces.removeAll();
    if (mLibrary != nullptr)
        FT_Done_FreeType(mLibrary);
    --gLiveManagers;
}

// Records the index for dumpStatistics before the lookup. fallbackFace goes past this step, so
// drawing a borrowed character does not change which font the report calls current.
FontFace* FontManager::faceOf(int32_t fontIndex)
{
    mLastFontIndex = fontIndex;
    return findOrMakeFace(fontIndex);
}

// The returned pointer is borrowed: the counted pointer stored in the map keeps the face alive
// after the local one goes, until the destructor empties the map.
FontFace* FontManager::findOrMakeFace(int32_t fontIndex)
{
    CountPtr<FontFace> face;
    if (!mFaces.find(fontIndex, face)) {
        // The interface font gets no fallback, as it is the fallback itself. This ends the chain:
        // a size of font 3 may ask for font 0, but font 0 asks no further.
        face = new FontFace(mLibrary, fontIndex, fontIndex != kInterfaceFont ? this : nullptr);
        if (!face.isValid())
            return nullptr;
        // Only a face that could be allocated is stored, so after a failed allocation the next
        // call tries again.
        mFaces.insert(fontIndex, face);
    }
    return &*face;
}

FontFace* FontManager::fallbackFace() { return findOrMakeFace(kInterfaceFont); }

FontFace* FontManager::getFace(DeviceContext& context) { return faceOf(context.getFont()); }

// Looked up anew for each text operation, since the context may have changed its font or point
// size since the last one.
FontSize* FontManager::getSize(DeviceContext& context)
{
    FontFace* face = getFace(context);
    return face != nullptr ? face->getSize(context) : nullptr;
}

FontMetrics FontManager::getFontMetrics(DeviceContext& context)
{
    FontSize* size = getSize(context);
    return size != nullptr ? size->getFontMetrics() : FontMetrics{};
}

TextExtent FontManager::measureText(DeviceContext& context, const String& text)
{
    FontSize* size = getSize(context);
    return size != nullptr ? size->measureText(context, text) : TextExtent{};
}

// Without a size the pen stays where it was, so text that follows starts at the same place.
void FontManager::drawChar(DeviceContext& context, uint32_t character, int32_t& x, int32_t& y, bool underline)
{
    if (FontSize* size = getSize(context))
        size->drawChar(context, character, x, y, underline);
}

// Answers 0 without a size and leaves x and y as they were.
int32_t FontManager::drawString(DeviceContext& context, const String& text, int32_t& x, int32_t& y,
                                int32_t underlineCount)
{
    FontSize* size = getSize(context);
    return size != nullptr ? size->drawString(context, text, x, y, underlineCount) : 0;
}

int32_t FontManager::drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right,
                                     int32_t top, int32_t bottom, bool centreVertically, bool breakAnywhere,
                                     bool measureOnly, bool warn, int32_t underlineCount)
{
    FontSize* size = getSize(context);
    return size != nullptr ? size->drawBoundedText(context, text, left, right, top, bottom, centreVertically,
                                                   breakAnywhere, measureOnly, warn, underlineCount)
                           : 0;
}

int32_t FontManager::drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right,
                                     int32_t top, int32_t bottom, bool centreVertically, bool measureOnly)
{
    FontSize* size = getSize(context);
    return size != nullptr
               ? size->drawBoundedText(context, text, left, right, top, bottom, centreVertically, measureOnly)
               : 0;
}

int32_t FontManager::drawTextUpdate(DeviceContext& context, const String& newText, const String& oldText, int32_t x,
                                    int32_t y, int32_t digitWidth)
{
    FontSize* size = getSize(context);
    return size != nullptr ? size->drawTextUpdate(context, newText, oldText, x, y, digitWidth) : 0;
}

namespace {

// The statistics describe the glyph in scheme 0; a context only carries the scheme into it.
class SchemeZeroContext final : public DeviceContext {
public:
    // Font and size are those of the glyph being reported; colour 0 selects the scheme that goes
    // with glyphKey(key, 0) in the report.
    explicit SchemeZeroContext(int32_t font, int32_t size)
    {
        setFont(font);
        setFontSize(size);
        setColor(0);
    }
    uint16_t getPixel(uint32_t, uint32_t) override { return 0; }
    bool setPixel(uint32_t, uint32_t, uint16_t) override { return false; }
    bool drawLine(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t, int32_t, int32_t) override { return false; }
    bool drawHLine(uint32_t, uint32_t, uint32_t, uint16_t, int32_t, int32_t) override { return false; }
    bool drawVLine(uint32_t, uint32_t, uint32_t, uint16_t, int32_t, int32_t) override { return false; }
    bool fillTriangle(TrianglePoint, TrianglePoint, TrianglePoint, uint16_t) override { return false; }
    bool clearScreen(uint16_t) override { return false; }
    bool fillRect(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t) override { return false; }
    bool fillRectKeyed(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, int32_t) override { return false; }
    bool drawBitmap(ScrBitmap*, uint32_t, uint32_t, bool, bool, uint16_t, bool) override { return false; }
    // Null tells the caller that no finished bitmap can be made here. The drawing overrides
    // likewise answer false and touch nothing.
    uint16_t* makeTextBitmap(const uint8_t*, uint32_t, uint32_t) override { return nullptr; }
    bool drawGlyphBitmap(const void*, bool, uint32_t, uint32_t, uint32_t, uint32_t) override { return false; }
    bool readRect(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t*, uint32_t) override { return false; }
    bool writeRect(uint32_t, uint32_t, uint32_t, uint32_t, const uint16_t*, uint32_t) override { return false; }
};

}  // namespace

// Walks from manager to face to size to glyph and stops where a level is missing. The lookup goes
// through faceOf, so before any text was drawn it makes the face of index 0 just to report on it.
void FontManager::dumpStatistics()
{
    FontFace* face = faceOf(mLastFontIndex);
    if (face == nullptr)
        return;
    gOtLog << "**** FontManager Statistics: ****" << '\n';
    gOtLog << liveCount() << " Font Managers stored in " << liveBytes() << " bytes of memory" << '\n';
    gOtLog << mFaces.count() << " Font Faces loaded for current Font Manager" << '\n';
    gOtLog << "Current Font Face Used = " << gFontFileTable[mLastFontIndex].fileName << '\n';
    gOtLog << "**** FontFace Statistics: ****" << '\n';
    gOtLog << FontFace::liveCount() << " Font Faces stored in " << FontFace::liveBytes() << " bytes of memory" << '\n';
    gOtLog << "Current Font Face Data:" << '\n';
    gOtLog << face->sizeCount() << " Font Sizes loaded for current Font Face" << '\n';
    uint32_t tag = face->currentEncoding();
    // A FreeType encoding tag packs four characters with the first in the top byte: 0x756E6963
    // gives 'u', 'n', 'i', 'c'. The fifth element ends the string.
    char letters[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                       static_cast<char>(tag), 0};
    gOtLog << "Current Font Encoding Used = " << letters << '\n';
    gOtLog << "Current Font Size Used = " << face->currentPointSize() << '\n';
    // Only looks for a size; when the face has none as current, the report ends here rather than
    // make one.
    FontSize* size = face->findCurrentSize();
    if (size == nullptr)
        return;
    FontMetrics m = size->getFontMetrics();
    gOtLog << "**** FontSize Statistics: ****" << '\n';
    gOtLog << FontSize::liveCount() << " Font Sizes stored in " << FontSize::liveBytes() << " bytes of memory" << '\n';
    gOtLog << "Current Face Metrics:" << '\n';
    gOtLog << "LineSpacing = " << m.lineSpacing << ", maxAdvance = " << m.maxAdvance << ", maxAscent = " << m.maxAscent
           << ", maxDescent = " << m.maxDescent << '\n';
    gOtLog << size->glyphCount() << " Font Glyphs loaded for current Font Size" << '\n';
    // The whole key of the last glyph asked for, with the scheme still in its upper half. glyphKey
    // masks that off below: 0x00170041, character 0x41 in scheme 23, becomes 0x00000041 for scheme
    // 0.
    uint32_t key = size->lastKey();
    gOtLog << "Current glyph character code = " << key << '\n';
    // A glyph made only for the report stays out of the cache: a context without a screen
    // cannot pre-colour it, and the cached scheme-0 glyph must be the screen's.
    uint32_t reportKey = glyphKey(key, 0);
    FontGlyph* cached = size->findGlyph(reportKey);
    SchemeZeroContext context(mLastFontIndex, face->currentPointSize());
    // Made only when the cache has no scheme-0 glyph, and owned by this function. If the
    // allocation fails, g keeps its zeros and the report still completes.
    FontGlyph* made = cached == nullptr ? new (std::nothrow) FontGlyph(size->face(), context, reportKey) : nullptr;
    GlyphMetrics g;
    if (cached != nullptr || made != nullptr)
        g = (cached != nullptr ? cached : made)->getMetrics();
    gOtLog << "**** FontGlyph Statistics: ****" << '\n';
    gOtLog << FontGlyph::liveCount() << " Font Glyphs stored in " << FontGlyph::liveBytes() << " bytes of memory"
           << '\n';
    gOtLog << "Current Glyph metrics:" << '\n';
    gOtLog << "Glyph width = " << g.advance << ", advance_y = " << g.advanceY << ", height = " << g.height
           << ", ascent = " << g.ascent << ", descent = " << g.descent << '\n';
    // Null when the cached glyph was used, and then this does nothing; the cached one belongs to
    // the size and must not be deleted here.
    delete made;
}

bool createFontManager()
{
    // A second call keeps the existing manager with its faces and answers true. A manager whose
    // FreeType failed to start counts as made too; hasLibrary tells the two apart.
    if (gFontManager == nullptr)
        gFontManager = new (std::nothrow) FontManager();
    return gFontManager != nullptr;
}

void deleteFontManager()
{
    delete gFontManager;
    // Cleared so that a later createFontManager builds a new manager instead of taking the deleted
    // one for a live one.
    gFontManager = nullptr;
}
