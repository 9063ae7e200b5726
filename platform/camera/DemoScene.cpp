/*
 * Computes demonstration pictures from shapes: a colour function gives the shade at a point, and
 * the view samples it once a pixel. Without blur the samples go straight to the output; otherwise
 * a sharp view with a margin is averaged over a square in two passes, rows before columns. No
 * state is kept between calls.
 */
#include "platform/camera/DemoScene.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace demoscene {

namespace {

bool inside(const Circle& c, double x, double y)
{
    double dx = x - c.cx;
    double dy = y - c.cy;
    return dx * dx + dy * dy < c.r * c.r;
}

bool inside(const Box& b, double x, double y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; }

// The star's wedge at the point: dark on even sectors.
uint32_t starColor(double x, double y)
{
    // The angle runs from 0 to a full turn. At exactly a full turn the sector is twice the spoke
    // count, an even number, so the seam is dark like sector 0.
    double angle = std::atan2(y - kStar.cy, x - kStar.cx) + M_PI;
    int sector = static_cast<int>(angle / (2 * M_PI) * (2 * kStarSpokes));
    return sector % 2 == 0 ? kStarDark : kStarLight;
}

uint32_t flatColor(double x, double y)
{
    // The first shape holding the point wins, so the order of the tests is the stacking.
    if (inside(kStar, x, y))
        return starColor(x, y);
    if (inside(kDisc, x, y))
        return kPartColor;
    if (!inside(kPlate, x, y) || x + y >= kChamferSum)
        return kBackLight;
    for (const Circle& hole : kHoles)
        if (inside(hole, x, y))
            return kBackLight;
    return kPartColor;
}

uint32_t full3dColor(double x, double y)
{
    if (inside(kStar, x, y))
        return starColor(x, y);
    if (!inside(kBlock, x, y))
        return kTableColor;
    for (const Circle& bore : kBores)
        if (inside(bore, x, y))
            return kBoreColor;
    return inside(kStep, x, y) ? kStepColor : kBlockColor;
}

}  // namespace

uint32_t sceneColor(Scene scene, double x, double y) { return scene == kFull3d ? full3dColor(x, y) : flatColor(x, y); }

void renderView(Scene scene, double x0, double y0, int width, int height, double blur, uint32_t* out)
{
    if (width <= 0 || height <= 0 || out == nullptr)
        return;
    // A blur that is negative or not a number gives radius 0.
    int r = blur > 0 ? static_cast<int>(std::lround(blur < kMaxBlur ? blur : kMaxBlur)) : 0;
    if (r == 0) {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                out[static_cast<std::size_t>(j) * width + i] = sceneColor(scene, x0 + i + 0.5, y0 + j + 0.5);
        return;
    }
    // A box filter is separable: running sums along the rows of a sharp view with a margin of r,
    // then along the columns.
    const int w = width + 2 * r;
    const int h = height + 2 * r;
    const int n = 2 * r + 1;
    std::vector<uint32_t> sharp(static_cast<std::size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            sharp[static_cast<std::size_t>(j) * w + i] = sceneColor(scene, x0 - r + i + 0.5, y0 - r + j + 0.5);
    // Sums stay undivided until the column pass, so rounding happens once.
    std::vector<uint32_t> rows(static_cast<std::size_t>(width) * h * 3);
    for (int j = 0; j < h; ++j) {
        const uint32_t* src = &sharp[static_cast<std::size_t>(j) * w];
        uint32_t sum[3] = {};
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += src[i] >> (8 * c) & 0xFF;
        for (int i = 0; i < width; ++i) {
            for (int c = 0; c < 3; ++c)
                rows[(static_cast<std::size_t>(j) * width + i) * 3 + c] = sum[c];
            // Slides the window: one sample enters, one leaves. After the last pixel the entering
            // sample would lie past the row's end. A difference may wrap below zero, yet the
            // unsigned sum comes out right.
            if (i + 1 < width)
                for (int c = 0; c < 3; ++c)
                    sum[c] += (src[i + n] >> (8 * c) & 0xFF) - (src[i] >> (8 * c) & 0xFF);
        }
    }
    const uint32_t area = static_cast<uint32_t>(n) * n;
    for (int i = 0; i < width; ++i) {
        uint32_t sum[3] = {};
        for (int j = 0; j < n; ++j)
            for (int c = 0; c < 3; ++c)
                sum[c] += rows[(static_cast<std::size_t>(j) * width + i) * 3 + c];
        for (int j = 0; j < height; ++j) {
            uint32_t v = 0;
            // Half the area is added to round to nearest: with area 25, a sum of 37 gives 1 and 38
            // gives 2. The mean cannot pass 255, so no channel spills into the next.
            for (int c = 0; c < 3; ++c)
                v |= (sum[c] + area / 2) / area << (8 * c);
            out[static_cast<std::size_t>(j) * width + i] = v;
            if (j + 1 < height)
                for (int c = 0; c < 3; ++c)
                    sum[c] += rows[(static_cast<std::size_t>(j + n) * width + i) * 3 + c] -
                              rows[(static_cast<std::size_t>(j) * width + i) * 3 + c];
        }
    }
}

}  // namespace demoscene
