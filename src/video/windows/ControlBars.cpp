/*
 * Draws the light bar and the image bar and turns touches on them into calls on gLightController
 * and gImageController. A touch is reduced to an x offset from the bar's left edge; the offset
 * picks a button, the slider or the value box, the controller is changed, and drawContents redraws
 * the affected parts from what the controller then reports. Touch handlers draw without waiting
 * for a paint, at the screen origin that paint last stored. Both bars share levelAt, knobPosition
 * and drawSlider, whose offsets must stay in step or the knob parts from the finger.
 */
#include "video/windows/ControlBars.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SystemConfig.h"
#include "screens/core/MainWindow.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/BarIcons.h"
#include "ui/DeepControl.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"

namespace {

constexpr int16_t kBarLeft = 136;
constexpr int16_t kBarTop = 509;
constexpr int32_t kRowY = 47;
constexpr int32_t kSliderX = 260;
// Half-width of the dead zone round the knob: a press within this many pixels of its centre does
// not step the value.
constexpr int32_t kKnobMargin = 10;
constexpr int32_t kValueBoxWidth = 55;
constexpr uint16_t kBarsWhite = 0xFFFF;
constexpr int32_t kEditTypeLinear = 10;

ScrRect barRect() { return ScrRect(kBarLeft, kBarTop, 799, 599); }

void addPanel(Window& bar) { bar.addChild(CountPtr<Control>(new DeepControl(ScrRect(0, 11, 653, 80), 0))); }

int32_t width(BarIcon icon)
{
    const ScrBitmap* bitmap = barIcon(icon);
    return bitmap != nullptr ? static_cast<int32_t>(bitmap->width) : 0;
}

int32_t height(BarIcon icon)
{
    const ScrBitmap* bitmap = barIcon(icon);
    return bitmap != nullptr ? static_cast<int32_t>(bitmap->height) : 0;
}

void draw(DeviceContext& context, BarIcon icon, int32_t x, int32_t y, bool centred, bool keyed)
{
    // The coordinates are cast to unsigned below, so a negative one would turn into a huge
    // position; the bitmap is left out instead.
    if (x < 0 || y < 0)
        return;
    drawBitmap(context, barIcon(icon), static_cast<uint32_t>(x), static_cast<uint32_t>(y), centred, keyed, kBarsWhite,
               false);
}

int32_t clampLevel(int32_t value) { return value < 0 ? 0 : (value > 100 ? 100 : value); }

// The level a slider position stands for: 0 at its left end, 100 past its right end.
int32_t levelAt(int32_t x, int32_t trackWidth)
{
    // On a track 205 wide, x = 362 gives (362 - 262) * 100 / 200 = 50. A missing track bitmap has
    // width 0, and then this test and the next catch every x before the division.
    if (x <= 261)
        return 0;
    if (x > trackWidth + 260)
        return 100;
    return (x - 262) * 100 / (trackWidth - 5);
}

// The way back from levelAt, as an offset from the bar's left edge: level 50 on a track 205 wide
// gives 50 * 200 / 100 + 263 = 363. The presses compare x with it to choose the direction of a
// step.
int32_t knobPosition(int32_t level, int32_t trackWidth) { return level * (trackWidth - 5) / 100 + 263; }

// The track, the knob on it and the value box with the value.
void drawSlider(DeviceContext& context, int32_t ox, int32_t oy, BarIcon track, int32_t knobTrackWidth, int32_t value)
{
    // The contrast track's height centres whichever track is drawn on the row.
    draw(context, track, ox + kSliderX, oy + kRowY - height(BarIcon::ContrastTrack) / 2, false, false);
    // Same sum as knobPosition plus the screen origin; a change to one needs the same change in
    // the other, or presses are judged against a knob that is not where it is seen.
    draw(context, BarIcon::Knob, ox + kSliderX + (knobTrackWidth - 5) * value / 100 + 3, oy + 48, true, true);
    const int32_t boxLeft = ox + kSliderX + knobTrackWidth + 15;
    drawShadedBox(context, boxLeft, boxLeft + kValueBoxWidth, oy + 30, oy + 65, 0, kBarsWhite, 1, 0);
    context.pushState();
    context.setFont(0);
    context.setFontSize(20);
    context.setJustification(2);
    context.setColor(0);
    drawText(context, String(value), boxLeft, boxLeft + kValueBoxWidth, oy + 30, oy + 65, true, false, 0);
    context.popState();
}

// A whole number from the entry: an optional sign and the leading digits, saturated.
int32_t wholeNumber(const String& text)
{
    uint32_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    // Digits are taken only while the value is below 1000000, so the result has seven digits at
    // most and fits 32 bits: "12345678" gives 1234567. The remaining digits are passed over.
    // Reading stops at the first other character, so "50%" gives 50, and an entry without leading
    // digits gives 0.
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < 1000000)
            value = value * 10 + (text[i] - '0');
    return static_cast<int32_t>(negative ? -value : value);
}

bool lampEnabled(int32_t lamp)
{
    switch (lamp) {
    case LightControlBarWindow::kBottom:
        return gSystemConfig.isBottomLightEnabled();
    case LightControlBarWindow::kTop:
        return gSystemConfig.isTopLightEnabled();
    default:
        return gSystemConfig.isQuadLightEnabled();
    }
}

BarIcon lampIcon(int32_t lamp, bool selected, bool on)
{
    // Relies on four neighbouring BarIcon values per lamp in the order selected on, selected off,
    // unselected on, unselected off. An unselected lamp that is off is first + 2 + 1. Reordering
    // the enum breaks this sum.
    const int32_t first = static_cast<int32_t>(lamp == LightControlBarWindow::kBottom ? BarIcon::BottomLampSelectedOn
                                                                                      : BarIcon::TopLampSelectedOn);
    return static_cast<BarIcon>(first + (selected ? 0 : 2) + (on ? 0 : 1));
}

struct SegmentPlace {
    BarIcon on;
    BarIcon off;
    int32_t dx;
    int32_t dy;
};

// Indexed by sector number, which is also the bit number in the sector mask: 0 up, 1 right, 2
// down, 3 left. dx and dy are pixels from the ring's centre.
const SegmentPlace kSegments[4] = {
    {BarIcon::SegmentUpOn, BarIcon::SegmentUpOff, 0, -15},
    {BarIcon::SegmentRightOn, BarIcon::SegmentRightOff, 15, 0},
    {BarIcon::SegmentDownOn, BarIcon::SegmentDownOff, 0, 15},
    {BarIcon::SegmentLeftOn, BarIcon::SegmentLeftOff, -16, 0},
};

}  // namespace

// ---- The light bar ----

LightControlBarWindow::LightControlBarWindow()
    : Window(barRect(), WID_MAIN_BOTTOM), mOriginX(kBarLeft), mOriginY(kBarTop)
{
    addPanel(*this);
}

void LightControlBarWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    Window::paint(context, x, y, mode);
    if (isHidden())
        return;
    // Kept because touches redraw parts later without being given a position.
    mOriginX = static_cast<int16_t>(x + getRect()->getLeft());
    mOriginY = static_cast<int16_t>(y + getRect()->getTop());
    drawContents(kAll);
    Control::setDirty(false);
}

// With no sector on, the ring shows 0 whatever level the controller holds for it.
int32_t LightControlBarWindow::shownLevel()
{
    LightController& lights = gLightController;
    if (mSelectedLamp == kRingLight && lights.getSectorMask() == 0)
        return 0;
    return clampLevel(lights.getLevel(mSelectedLamp));
}

void LightControlBarWindow::drawRing(DeviceContext& context, int32_t x, int32_t y, bool selected,
                                     int32_t segmentsToDraw, int32_t segmentsOn)
{
    draw(context, selected ? BarIcon::RingSelected : BarIcon::Ring, x, y, true, false);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t bit = 1 << i;
        // A segment whose bit is not set here gets no bitmap, so the plain ring shows in its
        // place.
        if ((segmentsToDraw & bit) == 0)
            continue;
        const SegmentPlace& place = kSegments[i];
        draw(context, (segmentsOn & bit) != 0 ? place.on : place.off, x + place.dx, y + place.dy, true, true);
    }
}

// Redraws the parts named in groups, reading lamp states and levels afresh. A bit whose part does
// not apply now is ignored: kSlider while the segments are open, segment bits while they are
// closed, and lamps the configuration lacks. That is why paint can pass kAll in either state.
void LightControlBarWindow::drawContents(int32_t groups)
{
    ScrContext context;
    LightController& lights = gLightController;
    const int32_t ox = mOriginX, oy = mOriginY;
    const bool ring = gSystemConfig.isQuadLightEnabled();
    for (int32_t lamp = kBottom; lamp <= kTop; ++lamp) {
        if (lampEnabled(lamp) && (groups & (lamp == kBottom ? kBottomLamp : kTopLamp)) != 0)
            draw(context, lampIcon(lamp, mSelectedLamp == lamp, lights.isLightOn(lamp)), ox + 50 + 80 * lamp, oy + 59,
                 true, false);
    }
    if (ring && (groups & kRing) != 0) {
        const bool selected = mSelectedLamp == kRingLight;
        const int32_t on = lights.getSectorMask();
        // Only sectors that are on get a segment, and they take the on look only while the ring is
        // the selected lamp.
        drawRing(context, ox + 210, oy + kRowY, selected, on, selected ? on : 0);
    }
    const int32_t trackWidth = width(BarIcon::LightTrack);
    // Must come before the slider or segments, which share this area. The 70 pixels past the track
    // are the 15 pixel gap plus the 55 of the value box, so the fill ends at the box's right edge.
    if ((groups & kClearSlider) != 0)
        fillRect(context, static_cast<uint32_t>(ox + kSliderX), static_cast<uint32_t>(ox + kSliderX + trackWidth + 70),
                 static_cast<uint32_t>(oy + 22), static_cast<uint32_t>(oy + 72), kBarsWhite);
    if (mSegmentsOpen && ring) {
        for (int32_t i = 0; i < 4; ++i) {
            if ((groups & (kFirstSegment << i)) == 0)
                continue;
            const bool on = lights.isSectorOn(i);
            // Each sector gets a whole ring of its own, 80 pixels apart from x = 340, with just
            // its own segment drawn; the ring looks selected when that sector is on.
            drawRing(context, ox + 340 + 80 * i, oy + kRowY, on, 1 << i, on ? 1 << i : 0);
        }
    } else if ((groups & kSlider) != 0) {
        drawSlider(context, ox, oy, BarIcon::LightTrack, trackWidth, shownLevel());
    }
}

bool LightControlBarWindow::touchPress(const ScrPoint& point, int32_t)
{
    touchAt(point.getX() - getRect()->getLeft());
    return true;
}

// The first touch on a lamp selects it and a further touch switches it on or off. Open segments
// imply that the ring is selected, so a touch on another lamp then selects and does not switch.
void LightControlBarWindow::selectOrSwitch(int32_t lamp)
{
    if (mSelectedLamp != lamp)
        mSelectedLamp = lamp;
    else
        gLightController.switchLight(lamp, !gLightController.isLightOn(lamp));
    int32_t groups = kBottomLamp | kTopLamp | kRing | kSlider;
    if (mSegmentsOpen) {
        mSegmentsOpen = false;
        // The segments still stand where the slider goes, so the area has to be wiped first.
        groups += kClearSlider;
    }
    drawContents(groups);
}

// A press moves the level by one towards the finger, unlike touchMove, which jumps to it. With
// level 50 on a track 205 wide the knob is at 363: x = 352 gives 49, x = 374 gives 51, and x from
// 353 to 373 leaves 50.
void LightControlBarWindow::stepLevel(int32_t x)
{
    LightController& lights = gLightController;
    const int32_t before = clampLevel(lights.getLevel(mSelectedLamp));
    const bool wasLit = lights.isLightOn(mSelectedLamp);
    const int32_t knob = knobPosition(before, width(BarIcon::LightTrack));
    int32_t step = 0;
    if (x < knob - kKnobMargin)
        step = -1;
    else if (x > knob + kKnobMargin)
        step = 1;
    if (step != 0)
        lights.setLevel(mSelectedLamp, before + step, true);
    // Read back from the controller, so that the redraw follows what it now holds and not what was
    // asked for.
    const int32_t after = clampLevel(lights.getLevel(mSelectedLamp));
    const bool steppedToZero = step < 0 && before > 0 && after == 0;
    bool all;
    // The ring's look is redrawn only when this step may have put it out or lit it; steps between
    // lit levels redraw just the slider. The other lamps are redrawn after any press that leaves a
    // level above 0.
    if (mSelectedLamp == kRingLight)
        all = steppedToZero || (step > 0 && (before == 0 || !wasLit));
    else
        all = after > 0 || steppedToZero;
    drawContents(all ? (kBottomLamp | kTopLamp | kRing | kSlider) : kSlider);
}

void LightControlBarWindow::enterLevel()
{
    LightController& lights = gLightController;
    const int32_t before = clampLevel(lights.getLevel(mSelectedLamp));
    // Starts with the present level and is handed to the box by pointer, so the typed text is read
    // from here after OK.
    String entry(before);
    const int32_t answer = showMessageBox(lookupText("EnterLightIntensity"), MessageBoxWindow::kEntryOkCancel,
                                          MessageBoxWindow::kKindBlue, kEditTypeLinear, &entry, true, 400, 170);
    const bool ok = answer == MessageBoxWindow::kAnswerOk;
    // The typed number is clamped, so 250 sets 100 and -5 sets 0; an empty entry sets 0 as well.
    // Any other answer leaves the level alone.
    if (ok)
        lights.setLevel(mSelectedLamp, clampLevel(wholeNumber(entry)), true);
    const int32_t after = clampLevel(lights.getLevel(mSelectedLamp));
    setDirty(true);
    if (gMainWindow.isValid())
        gMainWindow->setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    // The lamp buttons are left out when nothing was entered, or when the ring had a level above 0
    // both before and after.
    const bool ringStaysLit = mSelectedLamp == kRingLight && before > 0 && after > 0;
    drawContents(!ok || ringStaysLit ? kAll - (kBottomLamp | kTopLamp | kRing) : kAll);
}

// Splits the bar by x into bottom lamp, top lamp, ring, then segments or slider and value box. The
// dividing positions 90, 170 and 250 belong to neither neighbour, so a touch exactly there only
// sounds. The segment test stands before the slider's and takes every later touch while the
// segments are open.
void LightControlBarWindow::touchAt(int32_t x)
{
    playSound(1);
    // Without a ring light the segments are not drawn, so they must not keep taking touches meant
    // for the slider.
    if (!gSystemConfig.isQuadLightEnabled())
        mSegmentsOpen = false;
    const int32_t trackWidth = width(BarIcon::LightTrack);
    if (x < 90 && lampEnabled(kBottom)) {
        selectOrSwitch(kBottom);
    } else if (x > 90 && x < 170 && lampEnabled(kTop)) {
        selectOrSwitch(kTop);
    } else if (x > 170 && x < 250 && lampEnabled(kRingLight)) {
        // Touches on the ring go in a cycle: the first selects it, the next opens the segments in
        // the slider's place, and the one after brings the slider back.
        if (mSegmentsOpen) {
            mSegmentsOpen = false;
            drawContents(kSlider | kClearSlider);
        } else if (mSelectedLamp == kRingLight) {
            mSegmentsOpen = true;
            // 16 * 15 = 240 sets all four segment bits at once.
            drawContents((kFirstSegment * 15) | kClearSlider);
        } else {
            mSelectedLamp = kRingLight;
            drawContents(kBottomLamp | kTopLamp | kRing | kSlider);
        }
    } else if (mSegmentsOpen) {
        for (int32_t i = 0; i < 4; ++i) {
            // Each segment reaches 40 pixels either side of its ring's centre: segment 1 is
            // centred at 420 and takes x from 381 to 459.
            if (x > 80 * (i + 4) - 20 && x < 80 * (i + 4) + 60) {
                gLightController.setSector(i, !gLightController.isSectorOn(i), true);
                // The small ring beside the lamps shows the sectors too, so it is redrawn with the
                // segment.
                drawContents((kFirstSegment << i) + kRing);
            }
        }
    } else if (x > 250 && x < trackWidth + 270) {
        stepLevel(x);
    } else if (x >= 576 && x <= 632) {
        enterLevel();
    }
}

// Dragging sets the level straight from the finger's place on the slider. Elsewhere, and while the
// segments are open, the move is swallowed without effect.
bool LightControlBarWindow::touchMove(const ScrPoint& point, int32_t)
{
    const int32_t x = point.getX() - getRect()->getLeft();
    const int32_t trackWidth = width(BarIcon::LightTrack);
    if (mSegmentsOpen || x <= 250 || x >= trackWidth + 270)
        return true;
    LightController& lights = gLightController;
    const int32_t before = clampLevel(lights.getLevel(mSelectedLamp));
    lights.setLevel(mSelectedLamp, levelAt(x, trackWidth), true);
    const int32_t after = clampLevel(lights.getLevel(mSelectedLamp));
    // The lamps need redrawing only when the level crosses between zero and non-zero, as from 3 to
    // 0; from 3 to 4 the slider is enough.
    drawContents((before == 0) != (after == 0) ? (kBottomLamp | kTopLamp | kRing | kSlider) : kSlider);
    return true;
}

// ---- The image bar ----

ImageControlBarWindow::ImageControlBarWindow()
    : Window(barRect(), WID_MAIN_BOTTOM), mOriginX(kBarLeft), mOriginY(kBarTop)
{
    addPanel(*this);
}

void ImageControlBarWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    Window::paint(context, x, y, mode);
    if (isHidden())
        return;
    mOriginX = static_cast<int16_t>(x + getRect()->getLeft());
    mOriginY = static_cast<int16_t>(y + getRect()->getTop());
    drawContents(true, true);
    Control::setDirty(false);
}

// Brightness or contrast, whichever button is selected; slider, presses and drags all work on that
// one value through this and setSelectedValue.
int32_t ImageControlBarWindow::selectedValue()
{
    return clampLevel(mBrightnessSelected ? gImageController.getVideoBrightness()
                                          : gImageController.getVideoContrast());
}

void ImageControlBarWindow::setSelectedValue(int32_t value)
{
    if (mBrightnessSelected)
        gImageController.setVideoBrightness(value);
    else
        gImageController.setVideoContrast(value);
}

// The knob runs over the contrast track's width for both values.
void ImageControlBarWindow::drawContents(bool full, bool buttons)
{
    ScrContext context;
    const int32_t ox = mOriginX, oy = mOriginY;
    if (full || buttons) {
        draw(context, mBrightnessSelected ? BarIcon::Contrast : BarIcon::ContrastSelected, ox + 50, oy + kRowY, true,
             false);
        draw(context, mBrightnessSelected ? BarIcon::BrightnessSelected : BarIcon::Brightness, ox + 130, oy + kRowY,
             true, false);
    }
    if (full)
        draw(context, BarIcon::Reset, ox + 210, oy + kRowY, true, false);
    // Remembers the value last drawn, which getShownValue reports; a change made elsewhere shows
    // only after the next draw.
    mShownValue = selectedValue();
    drawSlider(context, ox, oy, mBrightnessSelected ? BarIcon::BrightnessTrack : BarIcon::ContrastTrack,
               width(BarIcon::ContrastTrack), mShownValue);
}

bool ImageControlBarWindow::touchPress(const ScrPoint& point, int32_t)
{
    const int32_t x = point.getX() - getRect()->getLeft();
    const int32_t trackWidth = width(BarIcon::ContrastTrack);
    playSound(1);
    if (x <= 89 || (x >= 91 && x <= 169)) {
        const bool brightness = x >= 91;
        // A touch on the button already selected changes nothing; a change of selection also
        // redraws the slider, since track and value differ.
        if (brightness != mBrightnessSelected) {
            mBrightnessSelected = brightness;
            drawContents(false, true);
        }
    } else if (x >= 171 && x <= 249) {
        // Resets both values, not just the selected one. The selection stays, so the slider alone
        // is redrawn.
        gImageController.setVideoBrightness(50);
        gImageController.setVideoContrast(50);
        drawContents(false, false);
    } else if (x >= 251 && x < trackWidth + 270) {
        const int32_t value = selectedValue();
        const int32_t knob = knobPosition(value, trackWidth);
        // Same dead zone and single steps as the light bar, with the value held within 0 to 100.
        if (x < knob - kKnobMargin)
            setSelectedValue(value - 1 < 0 ? 0 : value - 1);
        else if (x > knob + kKnobMargin)
            setSelectedValue(value + 1 > 100 ? 100 : value + 1);
        drawContents(false, false);
    }
    return true;
}

bool ImageControlBarWindow::touchMove(const ScrPoint& point, int32_t)
{
    const int32_t x = point.getX() - getRect()->getLeft();
    const int32_t trackWidth = width(BarIcon::ContrastTrack);
    if (x > 250 && x < trackWidth + 270) {
        setSelectedValue(levelAt(x, trackWidth));
        drawContents(false, false);
    }
    return true;
}
