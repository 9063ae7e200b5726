/*
 * Draws the pictures of the light and image control bars from fills, frames and discs, and hands
 * them out by enum value. barIcon asks sizeOf for the size and passes it, with a colour key and a
 * drawing callback, to one pool shared by its calls; the callback enters drawIcon, which picks a
 * shape by family. Size and drawing live in two separate switches, so a new icon needs a case in
 * both, and the pool's limits must still fit.
 */
#include "ui/BarIcons.h"

#include "graphicsapi/core/ScrBitmap.h"
#include "ui/IconCanvas.h"

#include <cstdint>

namespace {

// Screen colours are RGB565 with the two bytes swapped.
constexpr uint16_t screenColour(uint32_t r, uint32_t g, uint32_t b)
{
    // For kLit (255, 226, 64) the parts are 31, 56 and 8, giving 0xFF08; swapped, the stored value
    // is 0x08FF.
    const uint32_t value = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    return static_cast<uint16_t>(((value & 0xFF) << 8) | (value >> 8));
}

// Given as a stored value, not through screenColour. None of the drawing colours below equals it;
// a new colour must keep that, or its pixels could not be told from the key.
constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kFace = screenColour(222, 226, 232);
constexpr uint16_t kSelectedFace = 0xF1FF;
constexpr uint16_t kRim = screenColour(70, 74, 82);
constexpr uint16_t kLit = screenColour(255, 226, 64);
constexpr uint16_t kDark = screenColour(128, 132, 140);
constexpr uint16_t kInk = screenColour(34, 36, 40);
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kGroove = screenColour(96, 104, 120);

using Canvas = IconCanvas;

// A lamp: a bulb over a base; lit bulbs glow, the selected look has the light face.
void drawLamp(const Canvas& c, bool selected, bool on, bool fromAbove)
{
    c.fill(0, 0, c.w - 1, c.h - 1, selected ? kSelectedFace : kFace);
    c.frame(selected ? kInk : kRim);
    // 26.0 on the 53-wide lamp and 26.5 on the 54-wide one. The cast for the base drops the half,
    // so the base covers columns 22 to 30 on both.
    const double cx = (c.w - 1) / 2.0;
    const double cy = fromAbove ? 18.0 : 12.0;
    c.disc(cx, cy, 0.0, 8.0, on ? kLit : kDark);
    c.disc(cx, cy, 7.0, 8.5, kInk);
    const int32_t baseTop = fromAbove ? 4 : 22;
    c.fill(static_cast<int32_t>(cx) - 4, baseTop, static_cast<int32_t>(cx) + 4, baseTop + 4, kInk);
    // Three short bars on either side, at rows 12, 18 and 24 and two pixels high. The right ones
    // are counted from the width, so they mirror the left ones at both lamp widths.
    if (on)
        for (int32_t i = 1; i <= 3; ++i) {
            c.fill(4, 6 + 6 * i, 9, 7 + 6 * i, kLit);
            c.fill(c.w - 10, 6 + 6 * i, c.w - 5, 7 + 6 * i, kLit);
        }
}

void drawSegment(const Canvas& c, bool on)
{
    c.fill(0, 0, c.w - 1, c.h - 1, on ? kLit : kDark);
    c.frame(kInk);
}

void drawTrack(const Canvas& c)
{
    c.fill(0, 0, c.w - 1, c.h - 1, kWhite);
    c.fill(3, c.h / 2 - 2, c.w - 4, c.h / 2 + 2, kGroove);
    // Eleven ticks from column 3 to w - 4, the two ends of the groove. Multiplying before dividing
    // keeps the last one exact: at width 301, i = 1 gives 32 and i = 10 gives 297.
    for (int32_t i = 0; i <= 10; ++i) {
        const int32_t x = 3 + (c.w - 7) * i / 10;
        c.fill(x, c.h - 8, x, c.h - 3, kInk);
    }
}

void drawButtonFace(const Canvas& c, bool selected)
{
    c.fill(0, 0, c.w - 1, c.h - 1, selected ? kSelectedFace : kFace);
    c.frame(selected ? kInk : kRim);
}

void drawIcon(BarIcon icon, const Canvas& c)
{
    switch (icon) {
    case BarIcon::BottomLampSelectedOn:
    case BarIcon::BottomLampSelectedOff:
    case BarIcon::BottomLampOn:
    case BarIcon::BottomLampOff:
    case BarIcon::TopLampSelectedOn:
    case BarIcon::TopLampSelectedOff:
    case BarIcon::TopLampOn:
    case BarIcon::TopLampOff: {
        // Decodes the look from the enum order, so the eight lamps must stay consecutive, bottom
        // before top. TopLampOff is 7: 7 % 4 = 3 is not selected, 7 % 2 = 1 is off, and 7 >= 4 is
        // a top lamp.
        const int32_t look = static_cast<int32_t>(icon) - static_cast<int32_t>(BarIcon::BottomLampSelectedOn);
        drawLamp(c, look % 4 < 2, look % 2 == 0, look >= 4);
        break;
    }
    case BarIcon::RingSelected:
    case BarIcon::Ring:
        c.fill(0, 0, c.w - 1, c.h - 1, icon == BarIcon::RingSelected ? kSelectedFace : kFace);
        // The centre is fixed for the 46 x 45 face (45 / 2 and 44 / 2) and must move if sizeOf
        // changes it.
        c.disc(22.5, 22.0, 17.0, 21.0, kInk);
        break;
    case BarIcon::SegmentUpOn:
    case BarIcon::SegmentRightOn:
    case BarIcon::SegmentDownOn:
    case BarIcon::SegmentLeftOn:
        // Direction plays no part in the drawing; up and down differ from left and right by their
        // size alone.
        drawSegment(c, true);
        break;
    case BarIcon::SegmentUpOff:
    case BarIcon::SegmentRightOff:
    case BarIcon::SegmentDownOff:
    case BarIcon::SegmentLeftOff:
        drawSegment(c, false);
        break;
    case BarIcon::LightTrack:
    case BarIcon::ContrastTrack:
    case BarIcon::BrightnessTrack:
        drawTrack(c);
        break;
    case BarIcon::Knob:
        c.fill(0, 0, c.w - 1, c.h - 1, kInk);
        c.fill(2, 2, c.w - 3, c.h - 3, kDark);
        break;
    case BarIcon::ContrastSelected:
    case BarIcon::Contrast:
        // A disc half dark, half light.
        drawButtonFace(c, icon == BarIcon::ContrastSelected);
        c.disc((c.w - 1) / 2.0, (c.h - 1) / 2.0, 0.0, 15.0, kWhite);
        // Inks the right half within the same radius as the white disc (15 squared is 225). The
        // rim comes last, to cover the edges of both halves.
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = c.w / 2; x < c.w; ++x) {
                const double dx = x - (c.w - 1) / 2.0, dy = y - (c.h - 1) / 2.0;
                if (dx * dx + dy * dy <= 225.0)
                    c.set(x, y, kInk);
            }
        c.disc((c.w - 1) / 2.0, (c.h - 1) / 2.0, 14.0, 15.5, kInk);
        break;
    case BarIcon::BrightnessSelected:
    case BarIcon::Brightness:
        // A sun: a disc with rays.
        drawButtonFace(c, icon == BarIcon::BrightnessSelected);
        c.disc((c.w - 1) / 2.0, (c.h - 1) / 2.0, 0.0, 8.0, kLit);
        // A closed ring stands for the rays, kept apart from the disc by a band of face colour.
        c.disc((c.w - 1) / 2.0, (c.h - 1) / 2.0, 12.0, 17.0, kLit);
        c.disc((c.w - 1) / 2.0, (c.h - 1) / 2.0, 7.5, 8.5, kInk);
        break;
    case BarIcon::Reset:
        // Two arrows turning round: a ring with a gap and a head.
        drawButtonFace(c, false);
        c.disc(23.5, 23.5, 10.0, 14.0, kInk);
        // Cuts the gap out of the ring in the face colour, so it must follow the ring and precede
        // the head, whose two crossing bars lie partly in the cleared area.
        c.fill(23, 5, 36, 20, kFace);
        c.fill(30, 14, 38, 17, kInk);
        c.fill(33, 10, 35, 21, kInk);
        break;
    }
}

IconSize sizeOf(BarIcon icon)
{
    switch (icon) {
    case BarIcon::BottomLampSelectedOn:
    case BarIcon::BottomLampSelectedOff:
    case BarIcon::BottomLampOn:
    case BarIcon::BottomLampOff:
        return {53, 31};
    case BarIcon::TopLampSelectedOn:
    case BarIcon::TopLampSelectedOff:
    case BarIcon::TopLampOn:
    case BarIcon::TopLampOff:
        return {54, 31};
    case BarIcon::RingSelected:
    case BarIcon::Ring:
    case BarIcon::ContrastSelected:
    case BarIcon::Contrast:
        return {46, 45};
    case BarIcon::SegmentUpOn:
    case BarIcon::SegmentUpOff:
    case BarIcon::SegmentDownOn:
    case BarIcon::SegmentDownOff:
        return {31, 15};
    case BarIcon::SegmentRightOn:
    case BarIcon::SegmentRightOff:
    case BarIcon::SegmentLeftOn:
    case BarIcon::SegmentLeftOff:
        return {15, 31};
    case BarIcon::LightTrack:
    case BarIcon::BrightnessTrack:
        return {301, 39};
    case BarIcon::ContrastTrack:
        return {300, 39};
    case BarIcon::Knob:
        return {6, 38};
    case BarIcon::BrightnessSelected:
    case BarIcon::Reset:
        return {48, 47};
    case BarIcon::Brightness:
        return {47, 47};
    }
    // Reached only by a value outside the enum, since the switch covers every enumerator.
    return {1, 1};
}

// Holds only while BrightnessTrack is the last enumerator. The 27 sizes in sizeOf add up to 67,395
// pixels, which leaves 2,605 spare in the pool below; larger or further icons may need it raised.
constexpr int32_t kIconCount = static_cast<int32_t>(BarIcon::BrightnessTrack) + 1;
// Room for every icon at once, so that none is allocated from the heap.
constexpr int32_t kPoolPixels = 70000;

}  // namespace

ScrBitmap* barIcon(BarIcon icon)
{
    // Built at the first call and kept until the program ends, so callers borrow the bitmaps and
    // must not delete them.
    static IconFaces<kIconCount, kPoolPixels> faces;
    return faces.face(static_cast<int32_t>(icon), sizeOf(icon), kKey, [icon](const Canvas& c) { drawIcon(icon, c); });
}
