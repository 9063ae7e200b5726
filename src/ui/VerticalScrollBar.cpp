/*
 * Turns touches on the bar into line, page and drag reports to a command, and draws the bar. The
 * position, a fraction of the thumb's travel, is the state that touching, reporting and painting
 * share. A press reports the part hit and leaves the position alone, while a drag stores the new
 * position first and then reports it. The owner moves the thumb through setPosition, which paints
 * at once.
 */
#include "ui/VerticalScrollBar.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitIcons.h"

#include <cmath>

namespace {

int32_t upHeight() { return static_cast<int32_t>(gScrollUpIcon.height); }

int32_t downHeight() { return static_cast<int32_t>(gScrollDownIcon.height); }

int32_t thumbHeight() { return static_cast<int32_t>(gScrollThumbIcon.height); }

int32_t thumbWidth() { return static_cast<int32_t>(gScrollThumbIcon.width); }

}  // namespace

VerticalScrollBar::VerticalScrollBar(const ScrRect& rect, int16_t id, const char* command, bool rightAligned)
    : Control(rect, id), mRightAligned(rightAligned ? 1 : 0), mCommand(command)
{
    // The travel of the thumb's top edge: a height of 200 with arrows of 20 each and a thumb of 30
    // leaves 130. A bar shorter than its icons gets a negative value, which touchMove checks for.
    mTrackLength = static_cast<double>(getRect()->getHeight() - upHeight() - downHeight() - thumbHeight());
}

VerticalScrollBar::~VerticalScrollBar() = default;

int32_t VerticalScrollBar::thumbTop() const
{
    return mRect.getTop() + upHeight() + 1 + static_cast<int32_t>(std::trunc(mPosition * mTrackLength));
}

void VerticalScrollBar::report(int32_t part)
{
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(getId()));
    input.setShort(1, static_cast<uint16_t>(part));
    input.setDouble(2, mPosition);
    ParamList output;
    CMD_Execute(mCommand.c_str(), input, output);
}

bool VerticalScrollBar::touchPress(const ScrPoint& point, int32_t)
{
    const int32_t x = point.getX();
    const int32_t y = point.getY();
    // Only x is tested here, so a y above or below the rectangle falls into the line up or line
    // down zone.
    if (isHidden() || x < mRect.getLeft() || x > mRect.getRight())
        return false;
    const int32_t top = mRect.getTop();
    const int32_t thumbFirst = thumbTop();
    const int32_t thumbLast = thumbFirst + thumbHeight();
    const int32_t downLimit = mRect.getBottom() - downHeight();
    int32_t part;
    // The arrow zones win over the thumb. With top 0 and an arrow of 20, y up to 40 is a line up,
    // although the thumb at position 0 starts at 21.
    if (y <= top + upHeight() + kArrowZone)
        part = kLineUp;
    else if (y < thumbFirst)
        part = kPageUp;
    else if (y > thumbLast && y < downLimit - kArrowZone)
        part = kPageDown;
    else if (y >= downLimit - kArrowZone)
        part = kLineDown;
    else
        return false;  // On the thumb: only a drag moves it.
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    if (mCommand.length() == 0)
        return false;
    report(part);
    playSound(kKeyClick);
    return true;
}

bool VerticalScrollBar::touchMove(const ScrPoint& point, int32_t)
{
    const int32_t x = point.getX();
    if (isHidden() || x < mRect.getLeft() || x > mRect.getRight())
        return false;
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    if (mCommand.length() == 0)
        return false;
    // A bar no taller than its icons has no travel; its thumb stays at the top.
    double position = 0.0;
    if (mTrackLength > 0.0) {
        // Half the thumb is taken off to put its middle under the finger: with top 0, arrow 20,
        // thumb 30 and track 130, y 101 gives 65, so position 0.5.
        int32_t offset = point.getY() - mRect.getTop() - upHeight() - 1 - thumbHeight() / 2;
        position = static_cast<double>(offset) / mTrackLength;
    }
    mPosition = position < 0.0 ? 0.0 : (position > 1.0 ? 1.0 : position);
    report(kDrag);
    return true;
}

void VerticalScrollBar::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    if (!isHidden()) {
        ScrRect r(*getRect());
        r.offset(x, y);
        int32_t x1 = mRightAligned ? r.getRight() - thumbWidth() - 3 : r.getLeft();
        int32_t x2 = mRightAligned ? r.getRight() : r.getLeft() + thumbWidth() + 3;
        drawShadedBox(context, x1, x2, r.getTop(), r.getBottom(), kTrackEdge, kTrackFill, 1, 0);
        // thumbTop counts from mRect, so the result is moved into the offset rectangle being
        // painted.
        int32_t thumb = thumbTop() - mRect.getTop() + r.getTop();
        context.drawBitmap(&gScrollUpIcon, x1 + 2, r.getTop() + 1, false, true, kTrackFill, false);
        context.drawBitmap(&gScrollThumbIcon, x1 + 2, thumb, false, true, kTrackFill, false);
        // Last, so that the arrow covers the thumb where they meet.
        context.drawBitmap(&gScrollDownIcon, x1 + 2, r.getBottom() - downHeight(), false, true, kTrackFill, false);
    }
    Control::setDirty(false);
}

void VerticalScrollBar::setPosition(double position)
{
    // Written as a negated range test because comparisons with NaN are false.
    if (!(position >= 0.0 && position <= 1.0))
        return;
    mPosition = position;
    // Shown now: the owner calls this while it scrolls, between paint events.
    ScrContext context;
    paint(context, getOriginX(), getOriginY(), 0);
}
