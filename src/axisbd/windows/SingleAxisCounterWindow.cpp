/*
 * Shows the travel of one axis live by polling the board from an idle callback. The constructor
 * registers that callback and takes the opening count as zero; each update then reads the count,
 * scales its distance from mZeroCount and draws the text straight to the screen. mPreviousText
 * links successive updates, letting the drawing limit itself to characters that changed. Button
 * presses arrive through the command at the end, which finds the window by its global pointer.
 */
#include "axisbd/windows/SingleAxisCounterWindow.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/windows/BusNames.h"
#include "axisbd/windows/WindowArguments.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/TextLayout.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/TimerCmdList.h"
#include "module/ParamList.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/MessageBoxWindow.h"
#include "ui/TextField.h"
#include "ui/ToolkitIcons.h"

#include <cstdio>

SingleAxisCounterWindow* gSingleAxisCounterWindow = nullptr;

namespace {

// Ten characters that no value contains, so the first update draws every character.
constexpr const char* kNothingDrawn = "))))))))))";
constexpr int32_t kWidth = 250;
constexpr int32_t kHeight = 180;

String counterText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

CountPtr<Control> label(const ScrRect& rect, const String& value)
{
    ScrContext context;
    context.setFontSize(16);
    context.setJustification(2);
    context.setColor(0);
    return CountPtr<Control>(new TextField(rect, value, context, false, false, false, 0, nullptr, false, false));
}

String whole(int32_t n)
{
    // Sixteen characters hold the longest value, -2147483648, with its sign and the closing NUL.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    return String(buffer);
}

}  // namespace

SingleAxisCounterWindow::SingleAxisCounterWindow(int32_t axis)
    : ModalWindow(ScrRect(kWidth, kHeight, 0, 0, ScrRect::kCentred), 0, false, 0.0), mAxis(axis),
      mPreviousText(kNothingDrawn)
{
    gSingleAxisCounterWindow = this;
    addIdleCallback(idleUpdate, this);
    int32_t count = 0;
    bool error = false;
    double time = 0.0;
    // If the reading fails, the zero stays at count 0. An error flagged by this first reading
    // already counts, and must be recorded before the label below is built from mScaleErrors.
    if (gAxisBd->readReferenceMark(axis, count, error, time)) {
        mZeroCount = count;
        if (error)
            mScaleErrors = 1;
    }
    const int32_t buttonWidth = MessageBoxWindow::kButtonWidth;
    const int32_t buttonHeight = MessageBoxWindow::kButtonHeight;
    const int32_t okLeft = (kWidth - buttonWidth) / 2;
    // This gives 164, which leaves rows 165 to 179 free below the button.
    const int32_t okBottom = kHeight - 1 - 15;
    addChild(CountPtr<Control>(
        new TextButtonIcon(ScrRect(okLeft, okBottom - buttonHeight + 1, okLeft + buttonWidth - 1, okBottom), kOkId,
                           cmd::kEcCounterButton.text, &gMessageBoxButtonBitmap, "Ok", 2, 12, 0, 0xFFFF, nullptr, false,
                           false, 0, nullptr, nullptr, false, false)));
    static const char* const kLetters[] = {"X", "Y", "Z", "Q"};
    // An axis without a letter gets a question mark instead of reading past the table.
    const char* letter = axis >= 0 && axis < 4 ? kLetters[axis] : "?";
    addChild(CountPtr<Control>(new TextButtonIcon(ScrRect(20, 15, buttonWidth, buttonHeight, ScrRect::kOriginSize),
                                                  kZeroId, cmd::kEcCounterButton.text, &gMessageBoxButtonBitmap,
                                                  String(letter), 2, 12, 0, 0xFFFF, nullptr, false)));
    addChild(label(ScrRect(40, 75, 120, 30, ScrRect::kOriginSize), counterText("ScaleErrors")));
    // Kept as a member besides being a child, so showErrorCount can change its text later.
    mErrorLabel = label(ScrRect(170, 75, 75, 30, ScrRect::kOriginSize), whole(mScaleErrors));
    addChild(mErrorLabel);
}

SingleAxisCounterWindow::~SingleAxisCounterWindow()
{
    // The callback holds a bare pointer to this window; left registered, it would run update on a
    // destroyed object.
    removeIdleCallback(idleUpdate);
    if (gSingleAxisCounterWindow == this)
        gSingleAxisCounterWindow = nullptr;
}

void SingleAxisCounterWindow::idleUpdate(void* window) { static_cast<SingleAxisCounterWindow*>(window)->update(); }

void SingleAxisCounterWindow::close(bool repaint)
{
    // Cleared at closing rather than only at destruction, so a button command arriving in between
    // does nothing. The comparison protects the pointer of another window that has taken it over.
    if (gSingleAxisCounterWindow == this)
        gSingleAxisCounterWindow = nullptr;
    ModalWindow::close(repaint);
}

void SingleAxisCounterWindow::showErrorCount() { mErrorLabel->setText(whole(mScaleErrors)); }

// A failed reading keeps the old zero, but the error count is cleared all the same. Resetting
// mPreviousText makes the next update draw the whole value.
void SingleAxisCounterWindow::setZero()
{
    int32_t count = 0;
    bool error = false;
    double time = 0.0;
    if (gAxisBd->readReferenceMark(mAxis, count, error, time))
        mZeroCount = count;
    mScaleErrors = 0;
    showErrorCount();
    mPreviousText = kNothingDrawn;
}

void SingleAxisCounterWindow::onButton(int32_t id)
{
    if (id == kOkId)
        close(true);
    else
        setZero();
}

void SingleAxisCounterWindow::update()
{
    int32_t count = 0;
    bool error = false;
    double time = 0.0;
    // Without a reading the last value stays on the screen and no error is counted.
    if (!gAxisBd->readReferenceMark(mAxis, count, error, time))
        return;
    if (error) {
        playSound(kKeyClick);
        ++mScaleErrors;
        showErrorCount();
    }
    const double resolution = gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(mAxis) : 0.0;
    // Subtracting as double avoids integer overflow for counts far apart. With a zero at 1000, a
    // count of 1500 and a resolution of 0.005 the value is 2.5; without settings it is 0.
    const double value = (static_cast<double>(count) - mZeroCount) * resolution;
    const String shown = gDisplaySettings.isValid() ? gDisplaySettings->formatLinear(value) : String("");
    ScrContext context;
    context.setFontSize(14);
    context.setJustification(2);
    context.setColor(0);
    TextExtent digits;
    getTextExtent(context, String("0123456789"), digits);
    // The widest digit is passed as the character width, so digits keep their places while the
    // value changes.
    drawTextUpdate(context, shown, mPreviousText, mRect.getLeft() + 95, mRect.getTop() + 50, digits.widest);
    mPreviousText = shown;
}

// Draws the panel first and the children over it; the travel value is not drawn here but by
// update.
void SingleAxisCounterWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden())
        return;
    context.pushState();
    context.setJustification(2);
    context.setColor(0);
    context.setFontSize(16);
    ScrRect rect(mRect);
    rect.offset(x, y);
    drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), 0, 1, 15);
    Window::paint(context, x, y, mode);
    context.popState();
}

int32_t ecCounterButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    int32_t id = 0;
    if (gSingleAxisCounterWindow == nullptr || !readWholeArgument(input, 0, id))
        return 0;
    gSingleAxisCounterWindow->onButton(id);
    return 0;
}
