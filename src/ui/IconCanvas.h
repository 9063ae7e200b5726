#pragma once
// What the program-drawn icon families share: a canvas to draw a face on, and the faces
// themselves, each drawn once on first use into a pool with room for the whole family, so that
// none is allocated from the heap.

#include <cstdint>

#include "graphicsapi/core/ScrBitmap.h"

struct IconCanvas {
    int32_t w;
    int32_t h;
    uint16_t* px;
    uint16_t key;  // the transparent colour the face starts in
    void set(int32_t x, int32_t y, uint16_t c) const
    {
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[y * w + x] = c;
    }
    void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) const
    {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                set(x, y, c);
    }
    void frame(uint16_t c) const
    {
        fill(0, 0, w - 1, 0, c);
        fill(0, h - 1, w - 1, h - 1, c);
        fill(0, 0, 0, h - 1, c);
        fill(w - 1, 0, w - 1, h - 1, c);
    }
    // A disc, or a ring between the two radii (squared distances from the centre).
    void disc(double cx, double cy, double inner, double outer, uint16_t c) const
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= outer * outer && d >= inner * inner)
                    set(x, y, c);
            }
    }
};

struct IconSize {
    int32_t w;
    int32_t h;
};

template <int32_t Count, int32_t PoolPixels>
class IconFaces {
public:
    // The face at index, of the given size, drawn by draw(canvas) over the key colour the first
    // time it is asked for; null for an index outside the family or when the pool is full.
    template <class Draw>
    ScrBitmap* face(int32_t index, IconSize size, uint16_t key, Draw&& draw)
    {
        if (index < 0 || index >= Count)
            return nullptr;
        ScrBitmap& face = mFaces[index];
        if (face.width == 0) {
            if (mUsed + size.w * size.h > PoolPixels)
                return nullptr;
            uint16_t* px = mPool + mUsed;
            mUsed += size.w * size.h;
            for (int32_t i = 0; i < size.w * size.h; ++i)
                px[i] = key;
            draw(IconCanvas{size.w, size.h, px, key});
            face.width = static_cast<uint32_t>(size.w);
            face.height = static_cast<uint32_t>(size.h);
            face.keyColor = key;
            face.pixels = px;
        }
        return &face;
    }

private:
    ScrBitmap mFaces[Count];
    uint16_t mPool[PoolPixels];
    int32_t mUsed = 0;
};
