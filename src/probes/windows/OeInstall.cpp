/*
 * Runs a modal window with two bar gauges for the light on the optical edge's screen and reference
 * channels, fed by live readings. cmdOeInstall() starts the sensor on a fresh record, blocks in
 * the window's modal loop and afterwards programs the record it had read at the start. Meanwhile
 * OeInstallLiveReadings() refreshes gOeTeachData and calls paintDynamic(), which turns pots and
 * gains into gauges. Painting waits for gOeInstallActive, and the readings need gOeInstallWindow
 * as well.
 */
#include "probes/windows/OeInstall.h"
#include "probes/core/BusNames.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/windows/OeSetup.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/TextField.h"

#include <algorithm>
#include <cmath>

OeInstallWindow* gOeInstallWindow = nullptr;
int32_t gOeInstallShown[2] = {-1, -1};
bool gOeInstallActive = false;

namespace {

// The 16-bit 5-6-5 colours are written with their two bytes swapped: pure red, 0xF800, stands here
// as 0x00F8.
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kRed = 0x00F8;
constexpr uint16_t kGreen = 0xE007;
constexpr uint16_t kYellow = 0xE0FF;
// Rows inside a gauge's frame.
constexpr int32_t kGaugeRows = OeInstallWindow::kGaugeBottom - OeInstallWindow::kGaugeTop - 1;

// The light level that a channel's pot and gain stand for, on a logarithmic gauge between the
// channel's minimum (full) and maximum (empty).
struct Channel {
    double base;
    double k;
    double minimum;
    double maximum;
};
constexpr Channel kScreenChannel{825.0, 14.3, 8.0, 4500.0};
constexpr Channel kReferenceChannel{500.0, 21.0, 5.0, 1000.0};

// A higher pot or a lower gain gives a lower level and so a fuller gauge. For the screen channel,
// pot 128 and gain 2048 give 825 / 51 * 7.15 = 115.7, a fraction of 0.578, 172 of the 299 rows
// filled, mOffset 127 and mPercent 57. mColor stays 0 here; the two callers choose it.
OeGauge gauge(const Channel& c, int32_t pot, int32_t gain)
{
    double level = c.base / (pot / 256.0 * 100.0 + 1.0) * (gain / 4096.0 * c.k);
    // The clamp keeps the level positive, so the logarithm is defined, and holds the fraction
    // within 0 to 1 and the offset within 0 to 299.
    level = std::clamp(std::isfinite(level) ? level : c.maximum, c.minimum, c.maximum);
    OeGauge g{};
    g.mFraction = (std::log(c.maximum) - std::log(level)) / (std::log(c.maximum) - std::log(c.minimum));
    g.mOffset = kGaugeRows - static_cast<int32_t>(g.mFraction * kGaugeRows);
    g.mPercent = static_cast<int32_t>(g.mFraction * 100.0);
    return g;
}

CountPtr<Control> percentField(int32_t left)
{
    ScrContext context;
    context.setFontSize(14);
    context.setJustification(DeviceContext::kCentre);
    context.setColor(0);
    return CountPtr<Control>(new TextField(ScrRect(left, 355, 190, 30, ScrRect::kOriginSize), String("123"), context,
                                           false, false, false, 0, nullptr, false, false));
}

CountPtr<Control> label(int32_t left, const char* key)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(left, 20, 200, 30, ScrRect::kOriginSize), 0, nullptr, nullptr,
                                                key, DeviceContext::kCentre, 14, 0, kWhite, nullptr, false, false, 0,
                                                nullptr, nullptr, false, false));
}

void frame(DeviceContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    fillRect(context, left, right, top, top, kBlack);
    fillRect(context, left, right, bottom, bottom, kBlack);
    fillRect(context, left, left, top, bottom, kBlack);
    fillRect(context, right, right, top, bottom, kBlack);
}

// Both parts are repainted, the white one too, so a gauge that falls covers its earlier colour.
// Row bounds are inclusive: offset 127 paints white on rows 1 to 127 below the frame's top line
// and the colour on rows 128 to 299.
void fillGauge(DeviceContext& context, int32_t left, int32_t top, const OeGauge& g)
{
    const int32_t insideLeft = left + 1;
    const int32_t insideRight = left + OeInstallWindow::kGaugeWidth - 1;
    const int32_t insideTop = top + 1;
    const int32_t insideBottom = top + kGaugeRows;
    // A full gauge has offset 0 and an empty one 299; the two tests skip the part that would have
    // no rows and an end above its start.
    if (g.mOffset > 0)
        fillRect(context, insideLeft, insideRight, insideTop, insideTop + g.mOffset - 1, kWhite);
    if (g.mOffset < kGaugeRows)
        fillRect(context, insideLeft, insideRight, insideTop + g.mOffset, insideBottom, g.mColor);
}

String whole(int32_t n) { return String(static_cast<int>(n)); }

void showPercent(Control& field, int32_t& shown, int32_t percent)
{
    // Skipping an unchanged value avoids setting the same text at every reading. Percentages run
    // from 0 to 100, so the initial -1 never matches and the first reading is written.
    if (shown == percent)
        return;
    shown = percent;
    field.setText(whole(percent));
}

}  // namespace

OeGauge oeScreenGauge(const MagOeData& data)
{
    OeGauge g = gauge(kScreenChannel, data.mScreenPot, data.mScreenGain);
    // The colour follows the raw pot and gain, not the fill. Red is tested first and wins: gain
    // 4001 with pot 200 is red, gain 4000 with pot 133 is green, and gain 99 with pot 200 is
    // yellow.
    if (data.mScreenGain > 4000 || data.mScreenPot < 20)
        g.mColor = kRed;
    else if (data.mScreenGain >= 100 && data.mScreenPot >= 133)
        g.mColor = kGreen;
    else
        g.mColor = kYellow;
    return g;
}

OeGauge oeReferenceGauge(const MagOeData& data)
{
    OeGauge g = gauge(kReferenceChannel, data.mReferencePot, data.mReferenceGain);
    // Here the colour follows the fill, and both ends are bad: offsets 60 to 240 are green, 30 to
    // 59 and 241 to 270 yellow, the rest red. Pot 128 with gain 2048 gives offset 171, hence
    // green.
    if (g.mOffset < 30 || g.mOffset > 270)
        g.mColor = kRed;
    else if (g.mOffset < 60 || g.mOffset > 240)
        g.mColor = kYellow;
    else
        g.mColor = kGreen;
    return g;
}

OeInstallWindow::OeInstallWindow() : ModalWindow(ScrRect(kWidth, kHeight, 0, 0, ScrRect::kCentred), 0, false, 0.0)
{
    gOeInstallWindow = this;
    addChild(label(0, "OeScreen"));
    addChild(label(200, "OeReference"));
    // The fields are children for painting and also members, because paintDynamic() changes their
    // text. Each is centred under its gauge: 5 + 190 / 2 = 100 equals 50 + 100 / 2.
    mScreenPercent = percentField(5);
    mReferencePercent = percentField(205);
    addChild(mScreenPercent);
    addChild(mReferencePercent);
}

OeInstallWindow::~OeInstallWindow()
{
    if (gOeInstallWindow == this)
        gOeInstallWindow = nullptr;
}

bool OeInstallWindow::keyPress(int32_t key)
{
    if (key >= 16 && key <= 19) {
        playSound(1);
        close(true);
    }
    return true;
}

void OeInstallWindow::close(bool repaint)
{
    // Clearing the pointer first stops OeInstallLiveReadings() from using a window that is
    // closing. The comparison leaves another window's pointer alone.
    if (gOeInstallWindow == this)
        gOeInstallWindow = nullptr;
    ModalWindow::close(repaint);
}

void OeInstallWindow::drawGauges(DeviceContext& context, int32_t left, int32_t top)
{
    fillGauge(context, left + kScreenGaugeLeft, top + kGaugeTop, oeScreenGauge(gOeTeachData));
    fillGauge(context, left + kReferenceGaugeLeft, top + kGaugeTop, oeReferenceGauge(gOeTeachData));
}

void OeInstallWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden() || !gOeInstallActive)
        return;
    ScrRect rect(mRect);
    rect.offset(x, y);
    const int32_t left = rect.getLeft();
    const int32_t top = rect.getTop();
    context.pushState();
    drawRoundedPanel(context, left, rect.getRight(), top, rect.getBottom(), 0, 1, 15);
    // The order matters: the panel covers the background, the frames and child controls go on it,
    // and the gauges fill the frames last.
    for (int32_t gaugeLeft : {kScreenGaugeLeft, kReferenceGaugeLeft})
        frame(context, left + gaugeLeft, top + kGaugeTop, left + gaugeLeft + kGaugeWidth, top + kGaugeBottom);
    Window::paint(context, x, y, mode);
    drawGauges(context, left, top);
    context.popState();
}

void OeInstallWindow::paintDynamic()
{
    if (isHidden() || !gOeInstallActive)
        return;
    // The shown values are globals, so they outlive the window and cmdOeInstall() must reset them
    // for each new one.
    showPercent(*mScreenPercent, gOeInstallShown[0], oeScreenGauge(gOeTeachData).mPercent);
    showPercent(*mReferencePercent, gOeInstallShown[1], oeReferenceGauge(gOeTeachData).mPercent);
    ScrContext context;
    drawGauges(context, mRect.getLeft(), mRect.getTop());
}

const String& OeInstallWindow::screenPercentText() const
{
    // The cast holds because percentField() builds a TextField for both members.
    return static_cast<const TextField&>(*mScreenPercent).getText();
}

const String& OeInstallWindow::referencePercentText() const
{
    return static_cast<const TextField&>(*mReferencePercent).getText();
}

int32_t cmdOeInstall(ParamList&, ParamList&, ParamList&)
{
    gOtLog << "cmdOeInstall" << '\n';
    // Mode 2 makes OeIdleTick() deliver the live readings while the modal loop runs.
    gOeMode = 2;
    MagOeData stored;
    // The record must be read before the sensor is programmed with a fresh one, since it is what
    // the sensor gets back at the end.
    OeGetCurMagOeData(stored);
    gOeTeachData = MagOeData();
    OE_Initialize(gOeTeachData);
    // A new field starts with its own text, so without this reset a first reading equal to the
    // last run's would never be written into it.
    gOeInstallShown[0] = -1;
    gOeInstallShown[1] = -1;
    if (gDesktop.isValid()) {
        CountPtr<Control> window(new OeInstallWindow);
        gDesktop->addChild(window);
        // Set only around the modal loop, so a paint caused by adding the window draws nothing
        // yet.
        gOeInstallActive = true;
        static_cast<OeInstallWindow&>(*window).runModal();
        gOeInstallActive = false;
    }
    // Runs without a desktop too, so the sensor does not keep the fresh record when no window
    // could open.
    OE_Initialize(stored);
    EVT_SetEventName(evt::kResetOeMode);
    ModalWindow::repaintDesktop();
    return 1;
}

void OeInstallLiveReadings()
{
    if (gOeInstallWindow == nullptr || !gOeInstallActive)
        return;
    OeReadLiveSettings(gOeTeachData);
    gOtLog << "scr_gain=" << gOeTeachData.mScreenGain << "  scr_pot=" << gOeTeachData.mScreenPot
           << "ref_gain=" << gOeTeachData.mReferenceGain << "  ref_pot=" << gOeTeachData.mReferencePot << '\n';
    gOeInstallWindow->paintDynamic();
}
