#pragma once
// A vertical scroll bar: an up arrow, a thumb and a down arrow on a track. It scrolls nothing
// itself. Each touch is classified into a part of the bar and reported, with the position, to
// the owner's command (id as a short, part as a short, position as a double); the owner moves its
// content and answers with setPosition. Drags move the thumb so that its middle follows the
// finger. The thumb always has the size of its icon: the bar knows nothing of the content.
//
// Position 0 puts the thumb at the top, 1 at the bottom. The whole width of the rectangle takes
// touches, not only the drawn track.

#include "ui/Control.h"

class VerticalScrollBar : public Control {
public:
    enum Part { kDrag = 0, kPageUp = 1, kPageDown = 2, kLineUp = 3, kLineDown = 4 };
    static constexpr uint16_t kTrackEdge = 0xD39C;
    static constexpr uint16_t kTrackFill = 0x1CE7;
    // The arrows' touch zones reach this far onto the track.
    static constexpr int32_t kArrowZone = 20;

    VerticalScrollBar(const ScrRect& rect, int16_t id, const char* command, bool rightAligned);
    ~VerticalScrollBar() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // Ignores a value outside 0..1 (or not a number); otherwise repaints now, into a fresh screen
    // context at the stored origin, without waiting for the paint scheduler.
    void setPosition(double position);
    double getPosition() const { return mPosition; }
    double getTrackLength() const { return mTrackLength; }

private:
    int32_t thumbTop() const;
    void report(int32_t part);

    double mPosition = 0.0;
    double mTrackLength = 0.0;
    uint8_t mRightAligned = 0;
    QuickString mCommand;
};
