#pragma once
// One embedded font file opened in FreeType, with its size objects. FreeType holds a single
// current size per face, so the face remembers the point size and character map it last set and
// sets them again only when a request differs.

#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "graphicsapi/core/FontSize.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

class DeviceContext;
class FontManager;

class FontFace {
public:
    // Opens the file of the font index (gFontFileTable) at 12 points; failures are logged and
    // leave a face whose glyphs are empty. The fallback face of the manager, when given, draws
    // the characters this one lacks.
    FontFace(FT_Library library, int32_t fontIndex, FontManager* fallback = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Sets the context's point size and character map on the face; null only when the heap
    // cannot hold a new size object.
    FontSize* getSize(DeviceContext& context);
    FontMetrics getFontMetrics(DeviceContext& context)
    {
        FontSize* size = getSize(context);
        return size != nullptr ? size->getFontMetrics() : FontMetrics{};
    }

    bool isOpen() const { return mFace != nullptr; }
    int32_t fontIndex() const { return mFontIndex; }
    int32_t currentPointSize() const { return mPointSize; }
    uint32_t currentEncoding() const { return mEncoding; }
    uint32_t sizeCount() const { return mSizes.count(); }
    // The size object of the face's current point size, null when there is none yet.
    FontSize* findCurrentSize() const;
    // How often FreeType's character size was set, for the tests of the size switching.
    uint32_t sizeSetCount() const { return mSizeSets; }

    static int32_t liveCount();
    static uint32_t liveBytes();

private:
    void setCharSize(int32_t points);
    void selectCharmap(uint32_t encoding);

    FT_Face mFace = nullptr;
    FontManager* mFallback;
    int32_t mFontIndex;
    int32_t mPointSize = 12;
    uint32_t mEncoding;
    uint32_t mSizeSets = 0;
    BTree<MapNode<int32_t, CountPtr<FontSize>>> mSizes;
};
