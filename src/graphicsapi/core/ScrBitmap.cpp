// The ScrContext operations that move whole images: bitmaps with a key colour, glyphs, and
// copies of rectangles and whole layers.
//
// A cached copy in video memory holds h rows of w8 pixels (w8 the next multiple of 8), each row
// w8 - w filler pixels first and then the image; with InvertedDisplay off the whole copy is in
// reverse pixel order, the rotated storage order of the layers. Drawn, the filler lies left of
// the image with InvertedDisplay on and right of it with it off; the image lands at (x, y).

#include "graphicsapi/core/ScrBitmap.h"

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenColor.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int64_t kWidth = kScreenWidth;
constexpr int64_t kHeight = kScreenHeight;

// Rounds up to the next multiple of 8: 13 gives 16, and 16 stays 16.
int64_t paddedWidth(int64_t w) { return (w + 7) / 8 * 8; }

bool inStrip(int64_t x) { return x >= kAlphaLeft && x < kAlphaLeft + kAlphaWidth; }

// The pixel of a cached copy at row r and column c of its filler-first layout.
uint16_t cachedPixel(const uint16_t* copy, int64_t w8, int64_t h, int64_t r, int64_t c)
{
    // With InvertedDisplay off the index is mirrored through the whole copy: for one row of w8 =
    // 8, column 0 is read from copy[7].
    int64_t i = r * w8 + c;
    return gFrameBuffer.invertedDisplay() ? copy[i] : copy[h * w8 - 1 - i];
}

// The screen column of column c of a cached row whose image starts at x.
int64_t cachedColumn(int64_t x, int64_t w, int64_t w8, int64_t c)
{
    // For x = 100, w = 6 and w8 = 8 the image columns 2 to 7 go to 100 to 105 in both modes.
    // Filler columns 0 and 1 go to 98 and 99 with InvertedDisplay on, and to 107 and 106 with it
    // off.
    int64_t filler = w8 - w;
    if (gFrameBuffer.invertedDisplay())
        return x - filler + c;
    return c >= filler ? x + (c - filler) : x + w + (filler - 1 - c);
}

}  // namespace

// Chooses the target layer, caches the pixels if they qualify, then draws from the cached copy or
// straight from the caller's array. Caching changes bitmap->pixels, so the caller's record points
// at video memory afterwards; the array it pointed at before is not released here.
bool ScrContext::drawBitmap(ScrBitmap* bitmap, uint32_t x, uint32_t y, bool centred, bool transparent,
                            uint16_t padColor, bool noCache)
{
    if (bitmap == nullptr || bitmap->pixels == nullptr)
        return false;
    int64_t w = bitmap->width;
    int64_t h = bitmap->height;
    // x and y are unsigned, so a centre too close to the left or top edge wraps to a huge value:
    // 10 - 20 becomes 4294967286, and the fit test below refuses the draw.
    if (centred) {
        x -= bitmap->width / 2;
        y -= bitmap->height / 2;
    }
    int64_t left = x;
    int64_t top = y;
    if (left + w > kWidth || top + h > kHeight || w * h == 0)
        return false;
    // Only the left edge has to lie in the strip; columns beyond its right edge are dropped one by
    // one in writable().
    if (getAlphaLayer() && !inStrip(left))
        return false;
    Target t = target();
    if (!hasLayer(t))
        return false;

    uint16_t key = static_cast<uint16_t>(bitmap->keyColor);
    int64_t w8 = paddedWidth(w);
    // writable() guards each pixel because the filler columns of a cached copy can fall outside
    // the screen even though the image fits.
    auto put = [&](int64_t px, int64_t py, uint16_t value) {
        if ((transparent && value == key) || !writable(t, px, py))
            return;
        if (t == Target::kVirtual)
            *pixelAt(t, static_cast<uint32_t>(px), static_cast<uint32_t>(py)) = value;
        else
            putPixel(t, static_cast<uint32_t>(px), static_cast<uint32_t>(py), value);
    };

    // The virtual layer can read a cached copy but does not create one.
    if (t == Target::kVirtual) {
        // A bitmap cached earlier is read by its cached layout, filler left out.
        bool cached = gFrameBuffer.videoMemory().contains(bitmap->pixels);
        for (int64_t r = 0; r < h; ++r)
            for (int64_t c = 0; c < w; ++c)
                put(left + c, top + r,
                    cached ? cachedPixel(bitmap->pixels, w8, h, r, c + (w8 - w)) : bitmap->pixels[r * w + c]);
        return true;
    }

    if (!gFrameBuffer.videoMemory().contains(bitmap->pixels) && !noCache &&
        gFrameBuffer.videoMemory().fits(static_cast<int>(w), static_cast<int>(h))) {
        auto* copy = reinterpret_cast<uint16_t*>(gFrameBuffer.videoMemory().take(static_cast<std::size_t>(h * w8 * 2)));
        if (copy != nullptr) {
            // Key pixels are copied as they are, so the bitmap stays transparent at every draw.
            bool reversed = !gFrameBuffer.invertedDisplay();
            int64_t last = h * w8 - 1;
            for (int64_t r = 0; r < h; ++r) {
                for (int64_t c = 0; c < w8; ++c) {
                    // Filler comes first in each row; for w = 6 and w8 = 8, columns 0 and 1 hold
                    // padColor and column 2 holds image column 0.
                    uint16_t v = c < w8 - w ? padColor : bitmap->pixels[r * w + (c - (w8 - w))];
                    int64_t i = r * w8 + c;
                    copy[reversed ? last - i : i] = v;
                }
            }
            bitmap->pixels = copy;
        }
    }

    // The filler is drawn too, so up to 7 columns beside the image take padColor, unless the draw
    // is transparent and padColor equals the key.
    if (gFrameBuffer.videoMemory().contains(bitmap->pixels)) {
        for (int64_t r = 0; r < h; ++r)
            for (int64_t c = 0; c < w8; ++c)
                put(cachedColumn(left, w, w8, c), top + r, cachedPixel(bitmap->pixels, w8, h, r, c));
        return true;
    }
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c)
            put(left + c, top + r, bitmap->pixels[r * w + c]);
    return true;
}

// Colours the glyph by using each coverage byte as an index into the shade palette of the current
// colour scheme. The result is either a video memory block with padded rows or a new[] array with
// rows of exactly width pixels; contains() tells them apart. The layout follows InvertedDisplay,
// which must be the same when the glyph is drawn.
uint16_t* ScrContext::makeTextBitmap(const uint8_t* coverage, uint32_t rows, uint32_t width)
{
    int64_t h = rows;
    int64_t w = width;
    if (coverage == nullptr || h >= kHeight || w >= kWidth || w * h == 0 || getColor() >= kFirstMaskScheme)
        return nullptr;
    const uint16_t* palette = gFrameBuffer.shadePalette(getColor());
    if (palette == nullptr)
        return nullptr;
    bool reversed = !gFrameBuffer.invertedDisplay();
    int64_t w8 = paddedWidth(w);
    uint16_t* out = nullptr;
    int64_t stride = w;
    if (reversed && gFrameBuffer.videoMemory().fits(static_cast<int>(w), static_cast<int>(h))) {
        out = reinterpret_cast<uint16_t*>(gFrameBuffer.videoMemory().take(static_cast<std::size_t>(h * w8 * 2)));
        stride = w8;
    }
    if (out == nullptr) {
        out = new (std::nothrow) uint16_t[static_cast<std::size_t>(h * w)];
        stride = w;
    }
    if (out == nullptr)
        return nullptr;
    int64_t filler = stride - w;
    uint16_t background = getBackgroundColor();
    for (int64_t r = 0; r < h; ++r) {
        uint16_t* row = out + r * stride;
        for (int64_t c = 0; c < filler; ++c)
            row[c] = background;
        for (int64_t c = 0; c < w; ++c) {
            int64_t i = r * w + c;
            // Reversed, the last coverage byte is stored first; drawGlyphBitmap() counts back from
            // the end and so restores the order, with the filler to the right of the glyph.
            row[filler + c] = palette[coverage[reversed ? h * w - 1 - i : i]];
        }
    }
    return out;
}

// Accepts two kinds of data behind the void pointer: 16-bit pixels in the layout of
// makeTextBitmap() when preColoured is set, otherwise one coverage byte per pixel, which is
// blended or cut at a threshold.
bool ScrContext::drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                                 uint32_t y)
{
    int64_t h = rows;
    int64_t w = width;
    int64_t left = x;
    int64_t top = y;
    if (bitmap == nullptr || left + w > kWidth || top + h > kHeight || w * h == 0)
        return false;
    if (getAlphaLayer() && !inStrip(left))
        return false;
    Target t = target();
    if (!hasLayer(t))
        return false;
    auto put = [&](int64_t px, int64_t py, uint16_t value) {
        if (!writable(t, px, py))
            return;
        if (t == Target::kVirtual)
            *pixelAt(t, static_cast<uint32_t>(px), static_cast<uint32_t>(py)) = value;
        else
            putPixel(t, static_cast<uint32_t>(px), static_cast<uint32_t>(py), value);
    };

    if (preColoured) {
        const auto* pixels = static_cast<const uint16_t*>(bitmap);
        int64_t stride = gFrameBuffer.videoMemory().contains(pixels) ? paddedWidth(w) : w;
        int64_t last = h * stride - 1;
        bool reversed = !gFrameBuffer.invertedDisplay();
        for (int64_t r = 0; r < h; ++r)
            for (int64_t c = 0; c < stride; ++c) {
                int64_t i = r * stride + c;
                put(left + c, top + r, pixels[reversed ? last - i : i]);
            }
    } else if (getTransparent() && getColor() >= 0 && getColor() < kFirstMaskScheme && t != Target::kAlpha) {
        // Transparent text in a pre-coloured scheme: its shades blend into what lies beneath.
        const auto* cover = static_cast<const uint8_t*>(bitmap);
        // Blending reads the pixel beneath, hence the writable() test before pixelAt(), ahead of
        // the one inside put().
        const uint16_t color = getForegroundColor();
        for (int64_t r = 0; r < h; ++r)
            for (int64_t c = 0; c < w; ++c)
                if (const uint8_t shade = cover[r * w + c]; shade > 0 && writable(t, left + c, top + r))
                    put(left + c, top + r,
                        blendColor(*pixelAt(t, static_cast<uint32_t>(left + c), static_cast<uint32_t>(top + r)), color,
                                   shade));
    } else {
        // No shades here: coverage 129 and up is painted in full, 128 and below leaves the pixel
        // alone.
        const auto* cover = static_cast<const uint8_t*>(bitmap);
        uint16_t color = getDrawColor();
        for (int64_t r = 0; r < h; ++r)
            for (int64_t c = 0; c < w; ++c)
                if (cover[r * w + c] > 128)
                    put(left + c, top + r, color);
    }
    ++mGlyphsDrawn;
    return true;
}

// Both edges are inclusive and length counts bytes: columns 10 to 19 and rows 0 to 4 are 50 pixels
// and need a length of 100.
bool ScrContext::readRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, uint16_t* buffer, uint32_t length)
{
    if (buffer == nullptr || !rectAllowed(x0, x1, y0, y1))
        return false;
    uint64_t count = static_cast<uint64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    Target t = target();
    if (length < count * 2 || !hasLayer(t))
        return false;
    for (uint32_t y = y0; y <= y1; ++y)
        for (uint32_t x = x0; x <= x1; ++x)
            *buffer++ = *pixelAt(t, x, y);
    return true;
}

bool ScrContext::writeRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, const uint16_t* buffer, uint32_t length)
{
    if (buffer == nullptr || !rectAllowed(x0, x1, y0, y1))
        return false;
    uint64_t count = static_cast<uint64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    Target t = target();
    if (length < count * 2 || !hasLayer(t))
        return false;
    for (uint32_t y = y0; y <= y1; ++y)
        for (uint32_t x = x0; x <= x1; ++x) {
            if (t == Target::kVirtual)
                *pixelAt(t, x, y) = *buffer;
            else
                putPixel(t, x, y, *buffer);
            // putPixel() skips pixels under a covering window, but the buffer still advances, so
            // the rest of the image keeps its place.
            ++buffer;
        }
    return true;
}

bool ScrContext::copyScreen(uint16_t* buffer)
{
    if (buffer == nullptr || gFrameBuffer.frameLayer() == nullptr)
        return false;
    // The raw layer is copied in its storage order, and the buffer must hold a full screen of
    // 16-bit pixels, as no length is passed.
    std::memcpy(buffer, gFrameBuffer.frameLayer(), static_cast<std::size_t>(kWidth * kHeight * 2));
    return true;
}

bool ScrContext::stretchVirtualToScreen(uint32_t vx0, uint32_t vx1, uint32_t vy0, uint32_t vy1, uint32_t sx0,
                                        uint32_t sx1, uint32_t sy0, uint32_t sy1)
{
    if (!(vx0 < vx1 && vy0 < vy1 && sx0 < sx1 && sy0 < sy1))
        return false;
    if (!hasLayer(Target::kFrame) || !hasLayer(Target::kVirtual))
        return false;
    // The source step is the rounded ratio, at least 1: 300 source columns on 200 screen columns
    // give 1.5 and so a step of 2, while a source smaller than the target is copied one to one.
    auto step = [](uint32_t v0, uint32_t v1, uint32_t s0, uint32_t s1) {
        double s = std::trunc(static_cast<double>(v1 - v0) / static_cast<double>(s1 - s0) + 0.5);
        return s < 1.0 ? int64_t{1} : static_cast<int64_t>(s);
    };
    int64_t stepX = step(vx0, vx1, sx0, sx1);
    int64_t stepY = step(vy0, vy1, sy0, sy1);
    for (int64_t sy = sy0; sy < sy1 && sy < kHeight; ++sy) {
        int64_t vy = vy0 + stepY * (sy - sy0);
        if (vy >= kHeight)
            continue;
        for (int64_t sx = sx0; sx < sx1 && sx < kWidth; ++sx) {
            int64_t vx = vx0 + stepX * (sx - sx0);
            if (vx >= kWidth)
                continue;
            uint16_t v = *pixelAt(Target::kVirtual, static_cast<uint32_t>(vx), static_cast<uint32_t>(vy));
            putPixel(Target::kFrame, static_cast<uint32_t>(sx), static_cast<uint32_t>(sy), v);
        }
    }
    return true;
}

bool ScrContext::showVirtualLayer()
{
    if (!hasLayer(Target::kFrame) || !hasLayer(Target::kVirtual))
        return false;
    // Writes the frame layer directly, so nothing reaches the display until the second pass
    // refreshes the same uncovered pixels.
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            if (!isCovered(x, y))
                *pixelAt(Target::kFrame, x, y) = *pixelAt(Target::kVirtual, x, y);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            if (!isCovered(x, y))
                refreshLcdPixel(x, y);
    return true;
}
