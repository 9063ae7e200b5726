#pragma once
// Sunken panels with rounded corners: the frames of panes (tool bars, the keyboard window, the
// setup item list, archive windows). They take no input and show nothing of their own.
// - DeepControl: bevelled top and left edges, an outline along the bottom and right.
// - ThreeSidedDeepControl: the same panel open on its right side, so that it joins the area next
//   to it (setup pages, the program selection window, the DRO and video backgrounds).
// A hidden panel is painted as a plain area of the context's background colour.

#include "ui/Control.h"

class DeepControl : public Control {
public:
    static constexpr int32_t kScheme = 0;
    static constexpr int32_t kDepth = 5;
    static constexpr int32_t kRadius = 16;

    DeepControl();
    DeepControl(const ScrRect& rect, int16_t id);
    DeepControl(const DeepControl& other);
    DeepControl& operator=(const DeepControl& other);
    ~DeepControl() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class ThreeSidedDeepControl : public DeepControl {
public:
    ThreeSidedDeepControl();
    // The id is 0.
    explicit ThreeSidedDeepControl(const ScrRect& rect);
    ThreeSidedDeepControl(const ThreeSidedDeepControl& other);
    ThreeSidedDeepControl& operator=(const ThreeSidedDeepControl& other);
    ~ThreeSidedDeepControl() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};
