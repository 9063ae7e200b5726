/*
 * Shows eight stored tool options in edit boxes and turns the typed text back into settings. One
 * table drives the labels and edit types, and its row order is shared by the box arrays in the
 * constructor and in box(). Opening the window fills the boxes from the stored keys; nothing is
 * written until apply receives the finish code, when the values are parsed, limited and stored and
 * the cached copies reloaded. The FINISH and QUIT keys only raise the window's event, so its
 * handler has to pass the code on to apply.
 */
#include "video/core/VideoOptionsWindow.h"
#include "video/core/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ToolkitIcons.h"
#include "video/core/VideoKeys.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Upper limit of the three point counts: a typed 150 is stored as 99.
constexpr int32_t kMaxOptionCount = 99;
constexpr uint32_t kMaxOptionThickness = 4;

struct OptionRow {
    const char* label;
    int32_t editType;
    int32_t maxLength;
    // Set for the three point counts; just these boxes are given the command that asks whether
    // they may be edited.
    bool countBox;
};

// The order must match Row in the header and both box arrays below. A row moved here alone would
// put its label beside another option's value.
constexpr OptionRow kOptionRows[] = {
    {"VedCircleCount", EditBox::kWholeNumber, 3, true},      {"VedArcCount", EditBox::kWholeNumber, 3, true},
    {"VedLineCount", EditBox::kWholeNumber, 3, true},        {"VedCrosshairTimeout", EditBox::kDecimalText, 5, false},
    {"VedEdgeTimeout", EditBox::kDecimalText, 5, false},     {"VedResetDistance", EditBox::kUnsignedLength, 5, false},
    {"CrosshairThickness", EditBox::kWholeNumber, 5, false}, {"CrosshairAngle", EditBox::kSignedDecimal, 5, false},
};

// Rows are 30 apart: row 0 starts at 30 and row 7 at 240. The buttons use row 9, at 300, which
// leaves one row free above them.
int16_t optionRowTop(int32_t row) { return static_cast<int16_t>(30 + 30 * row); }

CountPtr<Control> optionLabel(int32_t row)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(15, optionRowTop(row), 200, 30, ScrRect::kOriginSize), 0,
                                                nullptr, nullptr, kOptionRows[row].label, DeviceContext::kRight, 14, 0,
                                                0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false, false));
}

CountPtr<Control> optionBox(int32_t row, const char* countsEditable)
{
    const OptionRow& option = kOptionRows[row];
    return CountPtr<Control>(new EditBox(ScrRect(215, optionRowTop(row), 120, 26, ScrRect::kOriginSize), 0,
                                         option.editType, option.maxLength, false, false, 14, DeviceContext::kLeft, 0,
                                         0, nullptr, option.countBox ? countsEditable : nullptr, false, false, nullptr,
                                         nullptr));
}

CountPtr<Control> optionButton(int16_t id, int32_t left, const char* key, const char* command)
{
    return CountPtr<Control>(new TextButtonIcon(
        ScrRect(static_cast<int16_t>(left), optionRowTop(9), static_cast<int16_t>(gMessageBoxButtonBitmap.width),
                static_cast<int16_t>(gMessageBoxButtonBitmap.height), ScrRect::kOriginSize),
        id, command, &gMessageBoxButtonBitmap, key, DeviceContext::kCentre, 16, 25, 0xFFFF, nullptr, true, false, 0,
        nullptr, nullptr, false, false));
}

// A window made by the default constructor has no boxes, so these helpers test the pointer:
// writing is then skipped and reading gives an empty text.
void setBoxText(const CountPtr<Control>& box, const char* text)
{
    if (box.isValid())
        box->setValueText(QuickString(text));
}

// Milliseconds as seconds, with the display's radix, at most three decimals.
void showSeconds(const CountPtr<Control>& box, int32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms / 1000.0);
    // With the comma display 0.350 becomes 0,350. boxMilliseconds reads either form, because
    // parseDecimalComma turns the comma back into a point.
    if (editDisplaySettings().isEuroRadix())
        if (char* point = std::strchr(text, '.'))
            *point = ',';
    String tidy(text);
    trimNumber(tidy, 3);
    if (box.isValid())
        box->setValueText(QuickString(tidy));
}

QuickString boxText(const CountPtr<Control>& box) { return box.isValid() ? box->getValueText() : QuickString(); }

// Text without a leading whole number counts as 0, which apply then raises to the fit minimum.
int32_t boxCount(const CountPtr<Control>& box)
{
    long value = 0;
    const QuickString text = boxText(box);
    if (text.c_str() == nullptr || std::sscanf(text.c_str(), "%ld", &value) != 1)
        return 0;
    // A long can be wider than 32 bits, so the value is limited before the cast instead of being
    // cut to its low bits.
    return value < std::numeric_limits<int32_t>::min()   ? std::numeric_limits<int32_t>::min()
           : value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(value);
}

double boxDouble(const CountPtr<Control>& box)
{
    double value = 0.0;
    const QuickString text = boxText(box);
    if (text.c_str() == nullptr || std::sscanf(text.c_str(), "%lf", &value) != 1)
        return 0.0;
    return value;
}

// The dwell timers take the time unsigned: a negative one would never elapse, so it is 0.
int32_t boxMilliseconds(const CountPtr<Control>& box)
{
    // Seconds become whole milliseconds with the rest cut off: 1,5 gives 1500 and 0.0004 gives 0.
    const double ms = std::trunc(parseDecimalComma(boxText(box)) * 1000.0);
    // The negated test also catches NaN, for which every comparison is false; ms <= 0.0 would let
    // it through to the cast.
    if (!(ms > 0.0))
        return 0;
    // The limit is compared as a double, before the cast, since converting a double outside the
    // int32_t range is undefined.
    return ms >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(ms);
}

// The minimum is applied first and the cap last, so the cap wins should a fit minimum ever exceed
// it. With a minimum of 3, a count of 2 gives 3.
int32_t limitOptionCount(int32_t count, int32_t minimum)
{
    if (count < minimum)
        count = minimum;
    return count > kMaxOptionCount ? kMaxOptionCount : count;
}

// Taking the getter as a member pointer lets the three counts share one test for missing setup
// settings; the fallback serves until those exist.
int32_t optionFitMinimum(int32_t (SetupSettings::*getter)() const, int32_t fallback)
{
    return gSetupSettings.isValid() ? ((*gSetupSettings).*getter)() : fallback;
}

}  // namespace

// Works on a local copy, since the text itself must not change, and reads at most its first 63
// characters. "1,5" gives 1.5, and "1,2,3" gives 1.2 because scanning stops at the second point.
double parseDecimalComma(const QuickString& text)
{
    if (text.c_str() == nullptr)
        return 0.0;
    char copy[64];
    std::snprintf(copy, sizeof copy, "%s", text.c_str());
    for (char* c = copy; *c != '\0'; ++c)
        if (*c == ',')
            *c = '.';
    double value = 0.0;
    if (std::sscanf(copy, "%lf", &value) != 1)
        return 0.0;
    return value;
}

VideoPanelWindow::VideoPanelWindow(const ScrRect& rect, EventName event, int16_t finishCode, int16_t quitCode)
    : ModalWindow(rect, 1005, false, 0.0), mEvent(event), mFinishCode(finishCode), mQuitCode(quitCode)
{}

bool VideoPanelWindow::keyPress(int32_t key)
{
    // The base window goes first, so a control that handles FINISH or QUIT itself keeps the key
    // and no event is raised.
    if (Window::keyPress(key))
        return true;
    if (key == kKeyFinish || key == kKeyQuit) {
        playSound(1);
        ParamList arguments;
        // The code travels as 16 unsigned bits: the quit code -100 goes out as 65436, so the
        // receiver has to read it back as a signed short.
        arguments.setShort(0, static_cast<uint16_t>(key == kKeyFinish ? mFinishCode : mQuitCode));
        EVT_SetEventName(mEvent, arguments);
    }
    return true;
}

void VideoPanelWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden())
        return;
    // Offsetting a copy leaves the window's own rectangle where it is; otherwise each paint would
    // move the window.
    ScrRect rect(mRect);
    rect.offset(x, y);
    // The panel goes down before the base class paints, as it would otherwise cover what that
    // draws.
    drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), 0, 1, 15);
    Window::paint(context, x, y, mode);
    setDirty(false);
}

VideoOptionsWindow::VideoOptionsWindow() : VideoPanelWindow(ScrRect(), evt::kVideoOptionsEvent, kFinishId, kQuitCode)
{
    gOtLog << "VideoOptionsWindow creation error\n";
}

VideoOptionsWindow::VideoOptionsWindow(const ScrRect& rect, const char* buttonCommand, const char* countsEditable)
    : VideoPanelWindow(rect, evt::kVideoOptionsEvent, kFinishId, kQuitCode)
{
    for (int32_t row = 0; row < 8; ++row)
        addChild(optionLabel(row));
    // Pointers to the named members let one loop create the boxes in table order, while fill and
    // apply still address them by name.
    CountPtr<Control>* boxes[] = {&mCircleCountBox, &mArcCountBox,      &mLineCountBox, &mCrosshairTimeoutBox,
                                  &mEdgeTimeoutBox, &mResetDistanceBox, &mThicknessBox, &mAngleBox};
    for (int32_t row = 0; row < 8; ++row) {
        *boxes[row] = optionBox(row, countsEditable);
        addChild(*boxes[row]);
    }
    // Has to follow the loop above: on boxes not yet created the setters do nothing, and the
    // window would open empty.
    fill();
    mCircleCountBox->setFocus(true);
    addChild(optionButton(kFinishId, 220, "Finish", buttonCommand));
    // The Quit button carries id 101 while the QUIT key raises -100. apply ignores both, as it
    // acts on 100 alone.
    addChild(optionButton(kQuitId, 60, "Quit", buttonCommand));
}

VideoOptionsWindow::~VideoOptionsWindow() = default;

// The row indexes the array unchecked, so it must be one of the Row values.
const CountPtr<Control>& VideoOptionsWindow::box(Row row) const
{
    const CountPtr<Control>* boxes[] = {&mCircleCountBox, &mArcCountBox,      &mLineCountBox, &mCrosshairTimeoutBox,
                                        &mEdgeTimeoutBox, &mResetDistanceBox, &mThicknessBox, &mAngleBox};
    return *boxes[row];
}

void VideoOptionsWindow::fill()
{
    // The image, not the cached copies: the window shows what is stored.
    showSeconds(mCrosshairTimeoutBox, VedKeys::kCrosshairTimeout.read());
    showSeconds(mEdgeTimeoutBox, VedKeys::kEdgeTimeout.read());
    char text[64];
    const SettingKey<int32_t>* countKeys[] = {&VedKeys::kCirclePoints, &VedKeys::kArcPoints, &VedKeys::kLinePoints};
    const CountPtr<Control>* countBoxes[] = {&mCircleCountBox, &mArcCountBox, &mLineCountBox};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(countKeys[i]->read()));
        setBoxText(*countBoxes[i], text);
    }
    // Fifteen decimals keep a tiny distance visible: 0.0000004 would print as zero with the six
    // that %f gives by default.
    std::snprintf(text, sizeof text, "%.15f", VedKeys::kResetDistance.read());
    setBoxText(mResetDistanceBox, text);
    // The cast through uint32_t keeps a stored negative value to 32 bits whatever the width of
    // long: -1 is formatted as 4294967295.
    std::snprintf(text, sizeof text, "%lu",
                  static_cast<unsigned long>(static_cast<uint32_t>(VedKeys::kCrosshairThickness.read())));
    setBoxText(mThicknessBox, text);
    std::snprintf(text, sizeof text, "%.15f", VedKeys::kCrosshairAngle.read());
    setBoxText(mAngleBox, text);
}

// Stores the boxes without reporting which values were limited or refused. The counts are raised
// to the minimums the fits need, so an empty circle box becomes 3 when no setup settings exist.
void VideoOptionsWindow::apply(int16_t code)
{
    if (code != kFinishId)
        return;
    const int32_t circle =
        limitOptionCount(boxCount(mCircleCountBox), optionFitMinimum(&SetupSettings::getFwdCircle, 3));
    const int32_t arc = limitOptionCount(boxCount(mArcCountBox), optionFitMinimum(&SetupSettings::getFwdArc, 3));
    const int32_t line = limitOptionCount(boxCount(mLineCountBox), optionFitMinimum(&SetupSettings::getFwdLine, 2));
    VedKeys::kCirclePoints.write(circle);
    VedKeys::kArcPoints.write(arc);
    VedKeys::kLinePoints.write(line);
    VedKeys::kCrosshairTimeout.write(boxMilliseconds(mCrosshairTimeoutBox));
    VedKeys::kEdgeTimeout.write(boxMilliseconds(mEdgeTimeoutBox));
    VedKeys::kResetDistance.write(boxDouble(mResetDistanceBox));
    VedKeys::kCrosshairAngle.write(boxDouble(mAngleBox));
    // Read unsigned: a negative text is a large value and is not stored either.
    unsigned long thickness = 0;
    const QuickString thicknessText = boxText(mThicknessBox);
    if (thicknessText.c_str() == nullptr || std::sscanf(thicknessText.c_str(), "%lu", &thickness) != 1)
        thickness = 0;
    // A thickness above 4 is not limited but dropped, leaving the stored one in place; 0 and
    // unreadable text both store 0.
    if (thickness <= kMaxOptionThickness)
        VedKeys::kCrosshairThickness.write(static_cast<int32_t>(thickness));
    // The video works from cached copies, so they are refreshed once the keys hold the new values.
    // The point counts have no copies and are read from their keys on use.
    loadVedSettings();
}
