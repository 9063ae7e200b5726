#pragma once
// The printed page: a drawing context of 2400 x 3300 pixels of 3 bytes (red, green, blue), so
// that whatever draws on the screen can draw on paper. The context remembers which rows hold
// drawing (the line flags) and how far right and down the ink reaches (the extent); printing
// hands the page, cropped to that extent, to the USB printer's graphic printout.
//
// The page, the line flags and the 1-bit page mask exist once in the program: the first context
// allocates them, every construction clears them, and they are never freed. So one page is drawn
// at a time; a second context clears the first's page. White (0xFFFF) is no ink: it marks rows
// but does not grow the extent.

#include "graphicsapi/core/DeviceContext.h"

#include <cstdint>

class OtLog;

class PrinterContext : public DeviceContext {
public:
    static constexpr uint32_t kPageWidth = 2400;
    static constexpr uint32_t kPageHeight = 3300;
    static constexpr uint16_t kWhite = 0xFFFF;

    PrinterContext();
    ~PrinterContext() override;
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;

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
    // The buffers hold 3 bytes a pixel; length is in bytes. readRect leaves out column right.
    bool readRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t* buffer,
                  uint32_t length) override;
    bool writeRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, const uint16_t* buffer,
                   uint32_t length) override;
    void applyFontSize() override;

    void getPixelRgb(uint32_t x, uint32_t y, uint8_t rgb[3]) const;
    bool setPixelRgb(uint32_t x, uint32_t y, const uint8_t rgb[3]);
    // Columns left..right - 1 and rows top..bottom - 1 from 16-bit screen pixels, stride to a row.
    bool drawScreenRegion(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint32_t stride,
                          const uint16_t* pixels);
    // The 800 x 600 screen turned by 180 degrees (its storage order) with its corner at (x, y).
    bool copyScreenRotated(uint32_t x, uint32_t y);
    // Prints the inked part of the page; the page is rearranged by it and must be cleared before
    // it is drawn again. False when nothing was inked or the printout failed.
    bool printPage();

    uint32_t maxX() const { return mMaxX; }
    uint32_t maxY() const { return mMaxY; }
    bool isRowMarked(uint32_t y) const;
    // The shared page pixels; null when they could not be allocated.
    static const uint8_t* pageBuffer();

private:
    bool ready() const;
    void extendTo(uint32_t x, uint32_t y);
    void mark(uint32_t y);
    uint8_t* pixelAt(uint32_t x, uint32_t y) const;

    uint32_t mMaxX = 0;
    uint32_t mMaxY = 0;
};

// "**** PrintContext Statistics: ****" and then the drawing context's statistics.
void dumpPrinterContextStatistics(OtLog& log, const PrinterContext& context);
