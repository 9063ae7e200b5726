#pragma once
// The font stack. Every text is measured and drawn through gFontManager, which owns the FreeType
// library and one FontFace per font index; a face owns one FontSize per point size, and a size
// one FontGlyph per character and colour scheme. Each object is made on first use and kept until
// the manager goes at shut-down; nothing is evicted. The drawing context passed to every call
// selects the font, point size, colour scheme, justification, margin and character map.

#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "graphicsapi/core/FontFace.h"
#include "graphicsapi/core/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

class DeviceContext;
class String;

class FontManager {
public:
    // Frees the embedded files' slots and starts FreeType; a failure is logged and leaves a
    // manager whose faces fail to open.
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The face of the context's font index, made on first use; null only when the heap cannot
    // hold it.
    FontFace* getFace(DeviceContext& context);
    // The context's size of its face, null as above. What a missing size measures or draws is
    // nothing.
    FontSize* getSize(DeviceContext& context);

    FontMetrics getFontMetrics(DeviceContext& context);
    TextExtent measureText(DeviceContext& context, const String& text);
    void drawChar(DeviceContext& context, uint32_t character, int32_t& x, int32_t& y, bool underline);
    int32_t drawString(DeviceContext& context, const String& text, int32_t& x, int32_t& y, int32_t underlineCount);
    int32_t drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                            int32_t bottom, bool centreVertically, bool breakAnywhere, bool measureOnly, bool warn,
                            int32_t underlineCount);
    int32_t drawBoundedText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                            int32_t bottom, bool centreVertically, bool measureOnly);
    int32_t drawTextUpdate(DeviceContext& context, const String& newText, const String& oldText, int32_t x, int32_t y,
                           int32_t digitWidth);

    // The counters and the current face, size and glyph, one log line each.
    void dumpStatistics();

    // The interface font, which holds every character of the text tables (the font generator
    // checks it): the other faces, Latin only, draw Chinese, Japanese and the rest with it.
    // Made on first use, as every face; null as above.
    FontFace* fallbackFace();

    bool hasLibrary() const { return mLibrary != nullptr; }
    uint32_t faceCount() const { return mFaces.count(); }

    static int32_t liveCount();
    static uint32_t liveBytes();

private:
    static constexpr int32_t kInterfaceFont = 0;

    FontFace* faceOf(int32_t fontIndex);
    FontFace* findOrMakeFace(int32_t fontIndex);

    FT_Library mLibrary = nullptr;
    BTree<MapNode<int32_t, CountPtr<FontFace>>> mFaces;
    int32_t mLastFontIndex = 0;
};

// Made by the display start-up after the layers and shade tables, deleted at shut-down.
extern FontManager* gFontManager;

// The hooks of GraphicsSetup: false when the manager cannot be made.
bool createFontManager();
void deleteFontManager();
