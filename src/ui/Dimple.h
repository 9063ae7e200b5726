#pragma once
// Bitmap buttons (DynamicButtonIcon) that differ only in what they draw under the icon:
// - Dimple: a white rounded shape with a small tail pointing down below its bottom edge, under
//   its right part; the tail lies outside the rectangle.
// - NoDimple: a plain box of the face colour.
// A dimple whose bitmap command answers no bitmap draws nothing at all.

#include "ui/ButtonFace.h"

class Dimple : public DynamicButtonIcon {
public:
    static constexpr uint16_t kDimpleColor = 0xFFFF;

    Dimple(const ScrRect& rect, int16_t id, const char* pressCommand, const char* bitmapCommand, uint16_t faceColor);
    ~Dimple() override;

    void drawBackground(DeviceContext& context, int16_t x, int16_t y) override;
};

class NoDimple : public Dimple {
public:
    NoDimple(const ScrRect& rect, int16_t id, const char* pressCommand, const char* bitmapCommand, uint16_t faceColor);
    ~NoDimple() override;

    void drawBackground(DeviceContext& context, int16_t x, int16_t y) override;
};
