#pragma once
// A framed bar filled in proportion to a percentage that its owner sets while a long operation
// runs. It shows no text. setPercent repaints at once with the rectangle taken as screen
// coordinates, so the bar belongs in a window at the screen origin.

#include "ui/Control.h"

class ProgressBar : public Control {
public:
    ProgressBar(const ScrRect& rect, int16_t id, int32_t scheme, uint16_t barColor);
    ~ProgressBar() override;

    // A hidden bar draws nothing and stays dirty.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // Clamped to 0..100 (a value that is not a number is ignored); repaints now.
    void setPercent(double percent);
    double getPercent() const { return mPercent; }
    // Pixels of the bar at the current percentage.
    int32_t barWidth() const;

private:
    int32_t mScheme = 0;
    uint16_t mBarColor = 0;
    double mPercent = 0.0;
};
