/*
 * Captures the pixels that drawing code sends to a device context, so a test can compare them as
 * an ordered list or as a set. setPixel is the one override with an effect: it appends to points,
 * which set() and has() then read. The other overrides draw nothing and answer false, 0 or null,
 * so an algorithm that calls them sees a refusal and has to get its result through setPixel.
 */
#pragma once
// A drawing context that draws nothing and records every setPixel, for the raster algorithms
// and the base-class defaults. It stands where a printed-page context would.

#include "graphicsapi/core/DeviceContext.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class RecordingContext : public DeviceContext {
public:
    using Point = std::pair<int32_t, int32_t>;

    std::vector<Point> points;  // in plotting order, signed
    // Collapses repeated plots of one pixel, so overdraw is visible in points but not here.
    std::set<Point> set() const { return {points.begin(), points.end()}; }
    // Rebuilds the whole set per query; keep one set() result when asking about many pixels.
    bool has(int32_t x, int32_t y) const { return set().count({x, y}) != 0; }

    uint16_t getPixel(uint32_t, uint32_t) override { return 0; }
    bool setPixel(uint32_t x, uint32_t y, uint16_t) override
    {
        // The cast turns a wrapped unsigned coordinate back into a negative one: 0xFFFFFFFF is
        // recorded as -1.
        points.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return true;
    }
    bool drawLine(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t, int32_t, int32_t) override { return false; }
    bool drawHLine(uint32_t, uint32_t, uint32_t, uint16_t, int32_t, int32_t) override { return false; }
    bool drawVLine(uint32_t, uint32_t, uint32_t, uint16_t, int32_t, int32_t) override { return false; }
    bool fillTriangle(TrianglePoint, TrianglePoint, TrianglePoint, uint16_t) override { return false; }
    bool clearScreen(uint16_t) override { return false; }
    bool fillRect(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t) override { return false; }
    bool fillRectKeyed(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, int32_t) override { return false; }
    bool drawBitmap(ScrBitmap*, uint32_t, uint32_t, bool, bool, uint16_t, bool) override { return false; }
    uint16_t* makeTextBitmap(const uint8_t*, uint32_t, uint32_t) override { return nullptr; }
    bool drawGlyphBitmap(const void*, bool, uint32_t, uint32_t, uint32_t, uint32_t) override { return false; }
    bool readRect(uint32_t, uint32_t, uint32_t, uint32_t, uint16_t*, uint32_t) override { return false; }
    bool writeRect(uint32_t, uint32_t, uint32_t, uint32_t, const uint16_t*, uint32_t) override { return false; }
};
