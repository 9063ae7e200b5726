/*
 * Shows a text on one or more lines and has it edited through the keyboard command. A touch moves
 * the focus here, hands that command the address of mText and, if the edit was accepted, runs the
 * change command. ENTER, FINISH and QUIT act on the focused box, and QUIT brings back the text
 * that setText saved. canFocus gates touches, keys and the frame alike.
 */
#include "ui/TextEditBox.h"
#include "ui/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "services/UnitState.h"
#include "ui/DesktopWindow.h"
#include "ui/MainKeybdWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

namespace {

constexpr uint16_t kFrameColor = 0x0000;
constexpr int32_t kTabDepth = 5;
constexpr int32_t kFocusScheme = 5;
constexpr int32_t kPlainScheme = 0;
constexpr int32_t kTextInset = 3;

bool isLineBreak(String::Char c) { return c == 10 || c == 11; }

}  // namespace

// A line count below 1 becomes 1, because paint divides the height by it. A null title leaves
// mTitle as it is built.
TextEditBox::TextEditBox(const ScrRect& rect, const ScrContext& context, int16_t id, int32_t maxLength, bool masked,
                         int32_t lines, int32_t requiredLevel, bool allowEmpty, const String* title, bool wordList,
                         bool tabFrame, bool highlight, const char* changeCommand, bool readOnly)
    : Control(rect, id), mChangeCommand(changeCommand), mMaxLength(maxLength), mLines(lines < 1 ? 1 : lines),
      mMasked(masked), mAllowEmpty(allowEmpty), mWordList(wordList), mTabFrame(tabFrame), mHighlight(highlight),
      mReadOnly(readOnly), mContext(context), mRequiredLevel(requiredLevel)
{
    if (title != nullptr)
        mTitle = *title;
}

// The keyboard command was given a raw pointer to this box, which must not be used once the box is
// gone.
TextEditBox::~TextEditBox() { keybdForgetTarget(this); }

bool TextEditBox::levelAllows() { return uiAccessLevel() >= mRequiredLevel; }

// Worked out at each call, so a changed access level counts from the next touch, key or paint.
bool TextEditBox::canFocus() { return !isHidden() && !mReadOnly && levelAllows(); }

bool TextEditBox::acceptInput() { return true; }

void TextEditBox::setMode(int32_t mode) { mMasked = mode != 0; }

bool TextEditBox::keyPress(int32_t key)
{
    if (!canFocus() || !hasFocus())
        return false;
    switch (key) {
    case kKeyEnter:
        if (acceptInput()) {
            if (gDesktop.isValid())
                gDesktop->focusNext();
            gPaintScheduler.requestPaintIfNecessary();
        }
        // Taken whatever acceptInput answered; a refusal only keeps the focus where it is.
        return true;
    case kKeyFinish:
        if (mEditing && acceptInput()) {
            mEditing = false;
            setDirty(true);
            gPaintScheduler.requestPaintIfNecessary();
        }
        // Not taken even when it ended an edit, so the key can still act elsewhere.
        return false;
    case kKeyQuit:
        // With no edit running there is nothing to restore, and the key is left to others.
        if (!mEditing)
            return false;
        mText = mPreviousText;
        mEditing = false;
        setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
        return true;
    default:
        return false;
    }
}

bool TextEditBox::touchPress(const ScrPoint&, int32_t)
{
    if (!canFocus())
        return false;
    if (gDesktop.isValid()) {
        // Comes before setFocus, while the earlier focus still stands.
        CountPtr<DesktopWindow> desktop = gDesktop;
        desktop->acceptInput();
    }
    setFocus(true);
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    // FINISH and QUIT act on an edit only while this is set, so it is raised before the keyboard
    // command runs.
    mEditing = true;
    playSound(kKeyClick);

    ParamList input;
    // The cells carry addresses, not copies: the command works on mText itself, so the box must
    // live as long as the command uses them. The cell numbers are its calling convention and must
    // not be shifted.
    input.setPointer(0, &mText);
    input.setLong(1, mMasked ? 1 : 0);
    input.setLong(2, mLines > 1 ? 1 : 0);
    input.setLong(3, mMaxLength);
    input.setPointer(4, static_cast<Control*>(this));
    input.setLong(5, mAllowEmpty ? 1 : 0);
    input.setLong(6, 0);
    input.setPointer(7, &mTitle);
    input.setLong(8, mWordList ? 1 : 0);
    ParamList output;
    CMD_Execute(cmd::kKeybd, input, output);

    int32_t accepted = 0;
    // No answer, or one of the wrong type, counts as not accepted, so the change command stays
    // out.
    if (output.count() > 0) {
        try {
            output.getLong(0, accepted);
        } catch (const ParamError&) {
            logBadAnswer(cmd::kKeybd.text, "accepted flag");
            accepted = 0;
        }
    }
    if (accepted != 0 && mChangeCommand.length() > 0) {
        ParamList changed;
        // The change command learns which box changed, not the new text.
        changed.setShort(0, static_cast<uint16_t>(getId()));
        ParamList none;
        CMD_Execute(mChangeCommand.c_str(), changed, none);
    }
    return true;
}

void TextEditBox::setText(const String& text)
{
    // Saved for QUIT and for the comparison below: after "10" and then "25" are set, this holds
    // "10".
    mPreviousText = mText;
    mText = text;
    // Drawn at once rather than through the scheduler; setting the same text again draws nothing.
    if (!isHidden() && !gUnitState.mainStartupPending() && mText != mPreviousText)
        paint(mContext, getOriginX(), getOriginY(), 0);
}

void TextEditBox::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect rect(mRect);
    rect.offset(x, y);
    const int32_t left = rect.getLeft();
    const int32_t right = rect.getRight();
    const int32_t top = rect.getTop();
    const int32_t bottom = rect.getBottom();
    if (isHidden()) {
        context.fillRect(uint32_t(left), uint32_t(right), uint32_t(top), uint32_t(bottom),
                         context.getBackgroundColor());
        setDirty(false);
        return;
    }
    const bool focusable = canFocus();
    const bool highlighted = mHighlight && hasFocus() && levelAllows();
    // From here on the box draws through its own mContext; the context passed in serves only the
    // hidden case.
    mContext.fillRect(uint32_t(left), uint32_t(right), uint32_t(top), uint32_t(bottom),
                      highlighted ? kHighlightFill : kPlainFill);
    if (focusable)
        drawFrame(mContext, left, right, top, bottom, kFrameColor, mTabFrame, kTabDepth, kPlainFill, mLines, 0);

    // The saved state keeps the text colour set here from leaking into later drawing with
    // mContext.
    mContext.pushState();
    mContext.setColor(highlighted && focusable ? kFocusScheme : kPlainScheme);
    // A working copy that the loop eats up line by line, so mText stays whole; a masked box passes
    // on just the length.
    String shown = mMasked ? maskedText(mText.length()) : mText;
    // A box 60 high with 3 lines gets bands of 20 starting at 0, 20 and 40, and the inset leaves 3
    // to 17 of each for text. A remainder of the division stays empty at the bottom.
    const int32_t lineHeight = (bottom - top) / mLines;
    for (int32_t line = 0; line < mLines && shown.length() > 0; ++line) {
        // A line break that ended the previous line starts no empty line of its own.
        if (line > 0 && isLineBreak(shown[0]))
            shown.strDelete(0, 1);
        const int32_t bandTop = top + line * lineHeight;
        const int32_t drawn =
            uiLinks().drawTextLine(mContext, shown, left + kTextInset, right - kTextInset, bandTop + kTextInset,
                                   bandTop + lineHeight - kTextInset, true, false);
        // Nothing fitted or drawing failed, and the further lines would meet the same text again.
        if (drawn <= 0)
            break;
        // The count is capped at what is left, so the deletion cannot run past the end.
        shown.strDelete(0, uint32_t(drawn) < shown.length() ? uint32_t(drawn) : shown.length());
    }
    mContext.popState();
    setDirty(false);
}
