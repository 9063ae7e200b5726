#pragma once
// A drawer that records what reaches it, the queue as a vector, and a view whose pixels equal its
// view-plane coordinates, so that a primitive's pixels can be written down by hand.

#include "graphicsapi/partview/Draw.h"
#include "graphicsapi/partview/PartView.h"
#include "posvec/Data3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace partviewtest {

struct Plot {
    int32_t x;
    int32_t y;
    uint16_t color;
    bool operator==(const Plot&) const = default;
};

class RecordingDraw : public Draw {
public:
    std::vector<Plot> plots;
    std::vector<std::pair<int32_t, int32_t>> erased;
    int32_t eraseAllCalls = 0;

    void plot(int32_t x, int32_t y, uint16_t color) override { plots.push_back({x, y, color}); }
    void erase(int32_t x, int32_t y) override { erased.emplace_back(x, y); }
    void eraseAll() override { ++eraseAllCalls; }

    std::set<std::pair<int32_t, int32_t>> pixels() const
    {
        std::set<std::pair<int32_t, int32_t>> s;
        for (const Plot& p : plots)
            s.emplace(p.x, p.y);
        return s;
    }
    bool has(int32_t x, int32_t y) const { return pixels().count({x, y}) != 0; }
};

inline std::vector<DrawPrimitive> queued()
{
    std::vector<DrawPrimitive> out;
    for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
         node = gDrawPrimitives.nextPos(node)) {
        DrawPrimitive p;
        gDrawPrimitives.getPos(node, p);
        out.push_back(p);
    }
    return out;
}

inline std::vector<int> queuedTypes()
{
    std::vector<int> types;
    for (const DrawPrimitive& p : queued())
        types.push_back(p.type);
    return types;
}

// Looks along +z at the rectangle (left, top, size, size).
inline void lookDownZ(Draw& drawer, int32_t left = 0, int32_t top = 0, int32_t size = 100)
{
    Data3 d(0.0, 0.0, 1.0);
    setViewDirection(drawer, d, left, top, size, size);
}

// A 100 x 100 view whose bounds are (0..100, 0..100): view-plane (x, y) is pixel (trunc x, trunc y).
inline void pixelView(Draw& drawer)
{
    lookDownZ(drawer);
    gViewBounds.valid = true;
    gViewBounds.minX = 0.0;
    gViewBounds.maxX = 100.0;
    gViewBounds.minY = 0.0;
    gViewBounds.maxY = 100.0;
}

inline void queue(uint8_t type, std::vector<double> data, uint16_t color = 1)
{
    queueViewPrimitive(type, color, data.data(), static_cast<int32_t>(data.size()));
}

inline void expectVec(const Data3& actual, double x, double y, double z, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
    EXPECT_NEAR(actual.z(), z, tolerance);
}

inline std::pair<double, double> projected(const Data3& p, const Draw& drawer)
{
    double out[2];
    projectToView(p, drawer, out, true);
    return {out[0], out[1]};
}

}  // namespace partviewtest
