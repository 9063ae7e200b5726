#include "ui/ProgressBar.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenColor.h"

#include <cmath>

namespace {

// The frame is two rings wide and one pixel of the inside stays clear around the bar.
constexpr int32_t kInset = 3;

}  // namespace

ProgressBar::ProgressBar(const ScrRect& rect, int16_t id, int32_t scheme, uint16_t barColor)
    : Control(rect, id), mScheme(scheme), mBarColor(barColor)
{}

ProgressBar::~ProgressBar() = default;

int32_t ProgressBar::barWidth() const
{
    return static_cast<int32_t>(std::trunc((mRect.getWidth() - 2 * kInset) * mPercent / 100.0));
}

void ProgressBar::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    if (isHidden())
        return;
    ScrRect r(*getRect());
    r.offset(x, y);
    const ColorScheme& scheme = kColorSchemes[mScheme >= 0 && mScheme < kColorSchemeCount ? mScheme : 0];
    drawShadedBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), scheme.foreground, scheme.background,
                  2, 0);
    int32_t m = barWidth();
    if (m > 0)
        context.fillRect(r.getLeft() + kInset, r.getLeft() + kInset - 1 + m, r.getTop() + kInset,
                         r.getBottom() - kInset, mBarColor);
    Control::setDirty(false);
}

void ProgressBar::setPercent(double percent)
{
    if (std::isnan(percent))
        return;
    mPercent = percent < 0.0 ? 0.0 : (percent > 100.0 ? 100.0 : percent);
    // Shown now: the long operation that sets it gives the paint events no chance to run.
    ScrContext context;
    paint(context, 0, 0, 0);
}
