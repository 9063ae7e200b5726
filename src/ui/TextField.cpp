/*
 * Draws text through a drawing context that each field owns, so a TextField can repaint itself
 * without its parent taking part. Both setters end in storeText, which keeps the new text and,
 * when it differs and may be shown, calls paint directly with the field's own context and origin.
 * Painting covers the whole rectangle first, then draws the text, then clears the dirty mark.
 * LabelTextField works the same way with two contexts, one for each of its strings.
 */
#include "ui/TextField.h"

#include "graphicsapi/core/DrawPrimitives.h"

#include "devices/Sound.h"
#include "module/CommandBus.h"
#include "services/UnitState.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

// TextField

TextField::TextField(const ScrRect& rect, const String& text, const DeviceContext& context, bool framed, bool multiline,
                     bool masked, int16_t id, const char* touchCommand, bool rounded, bool underlineEnabled)
    : Control(rect, id), mText(text), mCommand(touchCommand), mFramed(framed), mMultiline(multiline), mMasked(masked),
      mRounded(rounded), mUnderlineEnabled(underlineEnabled)
{
    // The whole state, draw colour included: later changes to the caller's context stay there.
    static_cast<DeviceContext&>(mContext) = context;
}

// The base starts out default-constructed; copyFrom then brings over its state together with the
// field's own.
TextField::TextField(const TextField& other) : Control() { copyFrom(other); }

TextField& TextField::operator=(const TextField& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

TextField::~TextField() = default;

void TextField::copyFrom(const TextField& other)
{
    Control::copyFrom(const_cast<TextField&>(other));
    // Assigning through the base reference copies only the DeviceContext part, as the constructor
    // does; what ScrContext adds stays this field's own.
    static_cast<DeviceContext&>(mContext) = other.mContext;
    mText = other.mText;
    mCommand = other.mCommand;
    mFramed = other.mFramed;
    mMultiline = other.mMultiline;
    mMasked = other.mMasked;
    mRounded = other.mRounded;
    mUnderlineEnabled = other.mUnderlineEnabled;
    mUnderlineCount = other.mUnderlineCount;
}

bool TextField::touchPress(const ScrPoint&, int32_t)
{
    if (isHidden())
        return false;
    // The repaint is requested before the command is looked at, so a field without a command is
    // redrawn on a touch too, although it then reports the touch as not taken.
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    if (mCommand.length() == 0)
        return false;
    ParamList input;
    // The cast keeps the 16 bits of the id: an id of -1 is passed as 65535.
    input.setShort(0, static_cast<uint16_t>(getId()));
    ParamList output;
    CMD_Execute(mCommand.c_str(), input, output);
    playSound(kKeyClick);
    return true;
}

void TextField::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(mRect);
    r.offset(x, y);
    const int32_t left = r.getLeft(), right = r.getRight(), top = r.getTop(), bottom = r.getBottom();
    if (isHidden()) {
        fillRect(context, left, right, top, bottom, mContext.getBackgroundColor());
        Control::setDirty(false);
        return;
    }
    // Each branch fills the old text's area, which a direct repaint from storeText relies on. The
    // rounded flag counts only for a framed field.
    if (!mFramed)
        fillRect(mContext, left, right, top, bottom, mContext.getBackgroundColor());
    else if (mRounded)
        drawRoundedPanel(mContext, left, right, top, bottom, mContext.getColor(), 1, kRoundedRadius);
    else
        drawShadedBox(mContext, left, right, top, bottom, mContext.getForegroundColor(), mContext.getBackgroundColor(),
                      1, 0);

    // Masking affects only what is drawn: a text of 4 characters shows 4 stars, while mText and
    // getText keep the real one.
    String shown = mMasked ? maskedText(mText.length()) : mText;
    if (mMultiline)
        uiLinks().drawMultilineText(mContext, shown, left, right, top, bottom, false, mUnderlineCount);
    else if (!shown.isEmpty())
        drawText(mContext, shown, left, right, top, bottom, true, false, mUnderlineCount);
    Control::setDirty(false);
}

void TextField::storeText(const String& text)
{
    // The old text is copied before the assignment so that the two can be compared afterwards. The
    // new text is kept even when the field is hidden or start-up is pending; only the repaint is
    // left out.
    String old(mText);
    mText = text;
    if (isHidden() || gUnitState.mainStartupPending() || mText == old)
        return;
    // Shown at once: typing redraws only this rectangle, without the paint scheduler.
    paint(mContext, getOriginX(), getOriginY(), 0);
}

void TextField::setText(const String& text) { storeText(text); }

void TextField::setTextUnderlined(const String& text, int32_t underlineCount)
{
    // The count must be set before storeText, which may paint at once with it. With underlining
    // disabled, a count of 3 is stored as 0.
    mUnderlineCount = mUnderlineEnabled ? underlineCount : 0;
    storeText(text);
}

// LabelTextField

LabelTextField::LabelTextField(const ScrRect& rect, const String& label, const DeviceContext& labelContext,
                               const String& value, const DeviceContext& valueContext, int16_t id)
    : Control(rect, id), mLabel(label), mValue(value)
{
    static_cast<DeviceContext&>(mLabelContext) = labelContext;
    static_cast<DeviceContext&>(mValueContext) = valueContext;
}

LabelTextField::~LabelTextField() = default;

void LabelTextField::paint(DeviceContext& context, int16_t, int16_t, int32_t)
{
    const int32_t left = mRect.getLeft(), right = mRect.getRight(), top = mRect.getTop(), bottom = mRect.getBottom();
    if (isHidden()) {
        fillRect(context, left, right, top, bottom, mLabelContext.getBackgroundColor());
        Control::setDirty(false);
        return;
    }
    // The label's background fills the whole rectangle, behind the value too.
    fillRect(mLabelContext, left, right, top, bottom, mLabelContext.getBackgroundColor());
    // Both strings use the same pen variables, starting at the middle of the bottom edge: left 100
    // and right 300 give 200.
    int32_t penX = (left + right) / 2;
    int32_t penY = bottom;
    drawString(mLabelContext, mLabel, penX, penY);
    drawString(mValueContext, mValue, penX, penY);
    Control::setDirty(false);
}
