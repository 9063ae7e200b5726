#pragma once
// A drawing context: the object through which everything is drawn. It carries the drawing state
// (font, size, colour scheme, draw colour, justification, margin, flags) with a stack to save and
// restore it, and the geometry of its target, and it declares the pixel operations. ScrContext
// draws on the screen layers; a printed-page context implements the same operations on a page.
//
// Coordinates are unsigned 32-bit: a negative coordinate arrives as a huge value and is refused
// by the bounds tests. A refused operation answers false (0, null), changes nothing and logs
// nothing. A routine that changes a context's state brackets the change with pushState and
// popState.

#include "containers/CountPtr.h"
#include "containers/Stack.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrRect.h"

#include <cstdint>

class OtLog;

// A corner of a filled triangle.
struct TrianglePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The character map tag handed to the font engine: the four characters 'unic'.
constexpr uint32_t kEncodingUnicode = 0x756E6963;

// One saved drawing state.
struct DeviceContextState {
    int32_t font = 0;
    int32_t fontSize = 12;
    int32_t colorScheme = 0;
    uint32_t encoding = kEncodingUnicode;
    int32_t justification = 2;
    int32_t margin = 3;
    uint8_t transparent = 0;
    uint8_t alphaLayer = 0;
    uint8_t virtualLayer = 0;
    uint8_t monospacing = 0;
    int32_t monospaceWidth = 12;
    uint16_t drawColor = 0;
};

class DeviceContext {
public:
    enum Justification { kLeft = 0, kRight = 1, kCentre = 2 };

    DeviceContext();
    // The copy starts with an empty state stack and no glyphs drawn.
    DeviceContext(const DeviceContext& other);
    DeviceContext& operator=(const DeviceContext& other);
    virtual ~DeviceContext();

    // The pixel operations. A style of 0 is solid, any other dashed.
    virtual uint16_t getPixel(uint32_t x, uint32_t y) = 0;
    virtual bool setPixel(uint32_t x, uint32_t y, uint16_t color) = 0;
    virtual bool drawLine(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint16_t color, int32_t width,
                          int32_t style) = 0;
    virtual bool drawHLine(uint32_t y, uint32_t x0, uint32_t x1, uint16_t color, int32_t width, int32_t style) = 0;
    virtual bool drawVLine(uint32_t x, uint32_t y0, uint32_t y1, uint16_t color, int32_t width, int32_t style) = 0;
    virtual bool fillTriangle(TrianglePoint p0, TrianglePoint p1, TrianglePoint p2, uint16_t color) = 0;
    virtual bool clearScreen(uint16_t color) = 0;
    virtual bool fillRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color) = 0;
    // keyMode 0 paints the pixels that differ from the key, any other value those equal to it.
    virtual bool fillRectKeyed(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color,
                               uint16_t key, int32_t keyMode) = 0;
    virtual bool drawBitmap(ScrBitmap* bitmap, uint32_t x, uint32_t y, bool centred, bool transparent,
                            uint16_t padColor, bool noCache) = 0;
    // Turns 8-bit glyph coverage into a finished bitmap of the current colour scheme.
    virtual uint16_t* makeTextBitmap(const uint8_t* coverage, uint32_t rows, uint32_t width) = 0;
    // preColoured: a bitmap from makeTextBitmap; otherwise 8-bit coverage drawn as a mask.
    virtual bool drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                                 uint32_t y) = 0;
    // length is the buffer's size in bytes.
    virtual bool readRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, uint16_t* buffer, uint32_t length) = 0;
    virtual bool writeRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, const uint16_t* buffer,
                           uint32_t length) = 0;
    // Only the screen has these; other targets refuse them.
    virtual bool copyScreen(uint16_t* buffer);
    virtual bool stretchVirtualToScreen(uint32_t vx0, uint32_t vx1, uint32_t vy0, uint32_t vy1, uint32_t sx0,
                                        uint32_t sx1, uint32_t sy0, uint32_t sy1);
    virtual bool showVirtualLayer();
    virtual void applyFontSize();

    void getScreenSize(uint32_t& width, uint32_t& height, uint32_t& bytesPerPixel) const;

    int32_t getFont() const { return mState.font; }
    int32_t getFontSize() const { return mState.fontSize; }
    int32_t getColor() const { return mState.colorScheme; }
    uint32_t getEncoding() const { return mState.encoding; }
    int32_t getJustification() const { return mState.justification; }
    int32_t getMargin() const { return mState.margin; }
    uint16_t getDrawColor() const { return mState.drawColor; }
    bool getTransparent() const { return mState.transparent != 0; }
    bool getAlphaLayer() const { return mState.alphaLayer != 0; }
    bool getVirtualLayer() const { return mState.virtualLayer != 0; }
    bool getMonospacing() const { return mState.monospacing != 0; }
    int32_t getMonospaceWidth() const { return mState.monospaceWidth; }
    uint32_t getGlyphsDrawn() const { return mGlyphsDrawn; }
    int32_t getSavedStateCount() const { return mStates.count(); }

    uint16_t getBackgroundColor() const;
    uint16_t getForegroundColor() const;

    // Out-of-range values are ignored.
    void setFont(int32_t font);
    void setFontSize(int32_t size);
    void setColor(int32_t scheme);
    void setJustification(int32_t justification);
    void setMargin(int32_t margin);
    void setDrawColor(uint16_t color) { mState.drawColor = color; }
    void setEncoding(uint32_t encoding) { mState.encoding = encoding; }
    void setTransparent(bool on) { mState.transparent = on ? 1 : 0; }
    void setAlphaLayer(bool on) { mState.alphaLayer = on ? 1 : 0; }
    void setVirtualLayer(bool on) { mState.virtualLayer = on ? 1 : 0; }
    void setMonospacing(bool on);

    void pushState();
    // Nothing happens on an empty stack.
    void popState();

    // The windows over what is drawn: no pixel of the screen's layers inside one changes (a
    // page has none). Screen rectangles, corners inclusive; past kMaxCovers a further one widens
    // the last to hold both, so that more is covered, never less. Drawing state does not hold
    // them: a painter's pushState and popState keep them.
    static constexpr int32_t kMaxCovers = 8;
    void addCover(const ScrRect& rect);
    int32_t getCoverCount() const { return mCoverCount; }
    // Back to the first count covers.
    void dropCovers(int32_t count);
    // Asked of every pixel drawn: without covers, one test.
    bool isCovered(int64_t x, int64_t y) const { return mCoverCount > 0 && anyCoverHolds(x, y); }
    bool coverMeets(int64_t left, int64_t right, int64_t top, int64_t bottom) const;

    // The contexts alive in the program and the bytes they take.
    static int32_t liveContexts();
    static uint32_t liveContextBytes();

protected:
    // Geometry of the target.
    uint32_t mScreenWidth = 800;
    uint32_t mScreenHeight = 600;
    uint32_t mAlphaWidth = 208;
    uint32_t mAlphaRightMargin = 32;
    uint32_t mAlphaRight = 768;
    uint32_t mAlphaLeft = 560;
    uint32_t mBytesPerPixel = 2;
    uint32_t mLastFrameIndex = 479999;
    uint32_t mLastAlphaIndex = 124799;

    Stack<CountPtr<DeviceContextState>> mStates;
    DeviceContextState mState;
    uint32_t mGlyphsDrawn = 0;

private:
    ScrRect mCovers[kMaxCovers];
    int32_t mCoverCount = 0;

    void copyFields(const DeviceContext& other);
    bool anyCoverHolds(int64_t x, int64_t y) const;
};

void dumpDeviceContextStatistics(OtLog& log, const DeviceContext& context);
