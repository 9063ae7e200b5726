#pragma once
// The drawing context of the screen: it draws on the layers of gFrameBuffer and shows every
// pixel it changes on the frame or alpha layer at once. It owns no pixel memory, so paint
// routines make one as a local, set its state, draw and let it go.
//
// The layer drawn on follows the context's flags: the alpha layer (the strip of columns 560-767),
// the virtual layer, or the frame layer when neither is set. With both set, getPixel and setPixel
// use the alpha layer, while lines, fills and bitmaps take the strip's bounds tests and then draw
// on the virtual layer.

#include "graphicsapi/core/DeviceContext.h"

class OtLog;

class ScrContext : public DeviceContext {
public:
    ScrContext() = default;
    ScrContext(const ScrContext& other) = default;
    // A copied control keeps its own draw colour.
    ScrContext& operator=(const ScrContext& other);
    ~ScrContext() override = default;

    uint16_t getPixel(uint32_t x, uint32_t y) override;
    bool setPixel(uint32_t x, uint32_t y, uint16_t color) override;
    bool drawLine(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint16_t color, int32_t width,
                  int32_t style) override;
    bool drawHLine(uint32_t y, uint32_t x0, uint32_t x1, uint16_t color, int32_t width, int32_t style) override;
    bool drawVLine(uint32_t x, uint32_t y0, uint32_t y1, uint16_t color, int32_t width, int32_t style) override;
    bool fillTriangle(TrianglePoint p0, TrianglePoint p1, TrianglePoint p2, uint16_t color) override;
    bool clearScreen(uint16_t color) override;
    bool fillRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color) override;
    bool fillRectKeyed(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color, uint16_t key,
                       int32_t keyMode) override;
    bool drawBitmap(ScrBitmap* bitmap, uint32_t x, uint32_t y, bool centred, bool transparent, uint16_t padColor,
                    bool noCache) override;
    uint16_t* makeTextBitmap(const uint8_t* coverage, uint32_t rows, uint32_t width) override;
    bool drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                         uint32_t y) override;
    bool readRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, uint16_t* buffer, uint32_t length) override;
    bool writeRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, const uint16_t* buffer,
                   uint32_t length) override;
    bool copyScreen(uint16_t* buffer) override;
    bool stretchVirtualToScreen(uint32_t vx0, uint32_t vx1, uint32_t vy0, uint32_t vy1, uint32_t sx0, uint32_t sx1,
                                uint32_t sy0, uint32_t sy1) override;
    bool showVirtualLayer() override;

    // Makes the whole strip transparent without touching the window.
    void clearAlphaLayer();
    void clearVirtualLayer();
    // A plus of 13 pixels with arms of three, for the video overlays.
    void drawPlusMarker(uint32_t x, uint32_t y, uint16_t color);
    void drawArrow(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, int32_t width, int32_t style);
    void refreshLcdPixel(uint32_t x, uint32_t y);
    // While held, drawing on the alpha layer changes the layer only and the LCD keeps what it
    // shows: the caller shows the pixels afterwards (FrameBuffer::showVideoKeyPixels shows the
    // picture's with the alpha layer over them, and leaves a box over the picture as it is).
    void holdLcd(bool held) { mLcdHeld = held; }

private:
    enum class Target { kFrame, kAlpha, kVirtual };

    // The layer of lines, fills and bitmaps: virtual wins over alpha.
    Target target() const;
    // The storage word of a logical pixel of a layer; the caller has checked the bounds.
    uint16_t* pixelAt(Target target, uint32_t x, uint32_t y) const;
    bool hasLayer(Target target) const;
    // Writes one pixel of a layer and shows it unless it is on the virtual layer.
    void putPixel(Target target, uint32_t x, uint32_t y, uint16_t color);
    // Bounds of one pixel of a block write: the screen, and the strip on the alpha layer.
    bool writable(Target target, int64_t x, int64_t y) const;
    bool rectAllowed(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) const;
    // One allowed rectangle of a fill that no window covers; whole is the fill asked for, where
    // a stored image is placed.
    void fillShown(Target t, const ScrRect& whole, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom,
                   uint16_t color);
    void paintLivePicture(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom);

    bool mLcdHeld = false;
};

void dumpScrContextStatistics(OtLog& log, const ScrContext& context);
