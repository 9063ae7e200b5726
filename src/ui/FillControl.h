#pragma once
// A rectangle of one colour, with a one-pixel frame of a second colour when the two differ:
// backgrounds, bars and separators.

#include "ui/Control.h"

class FillControl : public Control {
public:
    FillControl(const ScrRect& rect, int16_t id, uint16_t fillColor, uint16_t borderColor);

    // A hidden fill draws nothing and stays dirty.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

private:
    uint16_t mFillColor;
    uint16_t mBorderColor;
};
