/*
 * Turns touches on a rectangle into named bus commands and paints the button to match its state. A
 * press runs its command at once and sets the deadline that later touch moves are checked against;
 * a release runs nothing and just ends the pressed look. Touches do not draw: they mark the button
 * dirty and ask the scheduler for a repaint. A new size waits in the same way, stored by
 * resizeCentred and put into force by paint.
 */
#include "ui/ButtonControl.h"

#include "graphicsapi/core/DrawPrimitives.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "module/CommandBus.h"
#include "ui/PaintScheduler.h"
#include "ui/UiDrawing.h"
#include "ui/UiLinks.h"

ButtonControl::ButtonControl() = default;

ButtonControl::ButtonControl(const ScrRect& rect, int16_t id, const char* pressCommand, uint16_t faceColor,
                             uint16_t borderColor, int32_t cornerRadius, bool autoRepeat, const char* repeatCommand,
                             int32_t requiredLevel, const char* altEnabledCommand, const char* enabledCommand,
                             bool disabled, const char* paintCommand, bool showPressed)
    : Control(rect, id), mAutoRepeat(autoRepeat ? 1 : 0), mDisabled(disabled ? 1 : 0),
      mShowPressed(showPressed ? 1 : 0), mPressCommand(pressCommand), mRepeatCommand(repeatCommand),
      mAltEnabledCommand(altEnabledCommand), mEnabledCommand(enabledCommand), mPaintCommand(paintCommand),
      mFaceColor(faceColor), mBorderColor(borderColor), mCornerRadius(cornerRadius), mRequiredLevel(requiredLevel),
      mPendingRect(rect)
{}

ButtonControl::ButtonControl(const ButtonControl& other) : Control() { copyFrom(other); }

ButtonControl& ButtonControl::operator=(const ButtonControl& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

ButtonControl::~ButtonControl() = default;

// Shared by the copy constructor and the assignment, so a new field has to be added here or copies
// lose it.
void ButtonControl::copyFrom(const ButtonControl& other)
{
    Control::copyFrom(const_cast<ButtonControl&>(other));
    mPressed = other.mPressed;
    mAutoRepeat = other.mAutoRepeat;
    mDisabled = other.mDisabled;
    mResizePending = other.mResizePending;
    mShowPressed = other.mShowPressed;
    mPressCommand = other.mPressCommand;
    mRepeatCommand = other.mRepeatCommand;
    mAltEnabledCommand = other.mAltEnabledCommand;
    mEnabledCommand = other.mEnabledCommand;
    mPaintCommand = other.mPaintCommand;
    mFaceColor = other.mFaceColor;
    mBorderColor = other.mBorderColor;
    mCornerRadius = other.mCornerRadius;
    // The deadline belongs to the touch on the original. Zero means none is set, so an auto-repeat
    // copy is due at its first touch move.
    mNextRepeatTime = 0;
    mRequiredLevel = other.mRequiredLevel;
    mPendingRect = other.mPendingRect;
}

bool ButtonControl::isEnabled()
{
    return isControlEnabled(mDisabled, mRequiredLevel, mEnabledCommand, mAltEnabledCommand);
}

void ButtonControl::markPressed()
{
    mPressed = 1;
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

// True means that a command was sent, not that it succeeded: the output is dropped. An empty name
// makes no click either, which lets touchMove try a second command without a double sound.
bool ButtonControl::executeWithId(const QuickString& command)
{
    if (command.length() == 0)
        return false;
    playSound(kKeyClick);
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(getId()));
    ParamList output;
    CMD_Execute(command.c_str(), input, output);
    return true;
}

bool ButtonControl::touchPress(const ScrPoint&, int32_t)
{
    // Hidden is tested first, so a hidden button does not run the enabled queries.
    if (isHidden() || !isEnabled())
        return false;
    markPressed();
    // The first repeat waits three delays and later ones a single delay: with a delay of 100
    // ticks, 300 and then 100. It is set before the command runs, so the time the command takes
    // counts towards the wait.
    mNextRepeatTime = uiTickCount() + 3 * static_cast<uint32_t>(uiRepeatDelay());
    return executeWithId(mPressCommand);
}

bool ButtonControl::touchMove(const ScrPoint&, int32_t)
{
    if (!mAutoRepeat)
        return false;
    // The deadline is compared by signed difference, which survives the wrap of the tick counter:
    // at 0xFFFFFFF0 with a deadline of 0x10 the difference is -32, so the button still waits.
    uint32_t now = uiTickCount();
    // A button that was never pressed (a drag sliding onto it) is due at once.
    if (mNextRepeatTime != 0 && static_cast<int32_t>(now - mNextRepeatTime) <= 0)
        return false;
    if (isHidden() || !isEnabled())
        return false;
    markPressed();
    // Counted from now and not from the missed deadline, so a late move gives one repeat, not a
    // burst to catch up.
    mNextRepeatTime = now + static_cast<uint32_t>(uiRepeatDelay());
    // False here means that no repeat command is named; the press command then repeats instead,
    // and the two never both run.
    if (executeWithId(mRepeatCommand))
        return true;
    return executeWithId(mPressCommand);
}

void ButtonControl::touchRelease(const ScrPoint&)
{
    if (!mPressed)
        return;
    mPressed = 0;
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

void ButtonControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The old area must be erased before setRect, while getRect still gives it. The rectangle for
    // drawing is read afterwards and so has the new size.
    if (mResizePending) {
        ScrRect old(*getRect());
        old.offset(x, y);
        context.fillRect(old.getLeft(), old.getRight(), old.getTop(), old.getBottom(), context.getBackgroundColor());
        Control::setRect(mPendingRect);
        mResizePending = 0;
    }
    ScrRect r(*getRect());
    r.offset(x, y);
    if (isHidden()) {
        context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), context.getBackgroundColor());
        Control::setDirty(false);
        return;
    }
    if (mPressed && mShowPressed) {
        if (mCornerRadius > 0)
            drawRoundedBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mBorderColor, mBorderColor,
                           true, true, 1, mCornerRadius);
        else
            context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mBorderColor);
    } else {
        uint16_t border = isEnabled() ? mBorderColor : kDisabledBorder;
        if (mCornerRadius > 0) {
            drawRoundedBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), border, mFaceColor, true,
                           true, 1, mCornerRadius);
        } else {
            context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mFaceColor);
            drawFrameOutline(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), border, 1);
        }
    }
    // Runs after the face, so its drawing lies on top, in the pressed look too. Cell 1 points to a
    // local rectangle, already offset by x and y, which is gone once paint returns.
    if (mPaintCommand.length() > 0) {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(getId()));
        input.setPointer(1, &r);
        ParamList output;
        CMD_Execute(mPaintCommand.c_str(), input, output);
    }
    Control::setDirty(false);
}

void ButtonControl::resizeCentred(int16_t width, int16_t height)
{
    const ScrRect& r = *getRect();
    int32_t cx = (r.getLeft() + r.getRight()) / 2;
    int32_t cy = (r.getTop() + r.getBottom()) / 2;
    // Both halves are truncated, so widths 40 and 41 about centre 30 both give 10 to 50. The
    // centre comes from the rectangle in force, so a second call before the paint replaces the
    // first.
    mPendingRect = ScrRect(cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2);
    mResizePending = 1;
    setDirty(true);
}

void ButtonControl::setFaceColor(uint16_t color)
{
    mFaceColor = color;
    Control::setDirty(true);
}
