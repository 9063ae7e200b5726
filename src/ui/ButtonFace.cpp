/*
 * Paints buttons that show a picture, on top of the touch and command handling of ButtonControl.
 * ButtonIcon fills the face and centres the bitmap; the other classes call its paint and add an
 * overlay, a label or a picture fetched by command. ButtonIcon::paint stands in for the base's
 * paint without calling it, so the border, pressed look and pending size handled there play no
 * part. Labels, pictures and overlays may come from commands that run during the paint, so a paint
 * can change the button's own state.
 */
#include "ui/ButtonFace.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenColor.h"
#include "graphicsapi/core/TextPlaces.h"
#include "module/CommandBus.h"
#include "services/UnitState.h"
#include "text/TextList.h"
#include "ui/UiDrawing.h"
#include "ui/UiLinks.h"

namespace {

// The label box is relative to the button's top left corner, not to the window; without one given,
// the label gets the whole button. TextButtonIcon::paint adds the button's position.
ScrRect labelBox(const ScrRect& button, const ScrRect* labelRect)
{
    if (labelRect != nullptr)
        return *labelRect;
    return ScrRect(0, 0, button.getWidth(), button.getHeight(), ScrRect::kOriginSize);
}

// The point a picture of `size` is centred on (drawn from point - size / 2) so that it stands in the
// middle of low..high: the plain midpoint truncates twice and puts an even picture of an even box
// one pixel before the box.
int32_t pictureCentre(int32_t low, int32_t high, uint32_t size)
{
    const int32_t extent = static_cast<int32_t>(size);
    // Pixels left over beside the picture, counting both end pixels of the box. A picture of 4 in
    // 0..9 leaves 6, so 3 come before it: the result is 5, and drawing from 5 - 2 covers 3..6. A
    // picture of 10 gives 5 and starts at 0, where the plain midpoint 4 would start it at -1.
    const int32_t spare = high - low + 1 - extent;
    // Halved downwards, so a picture wider than its box overhangs on the left as much as before.
    const int32_t before = spare >= 0 ? spare / 2 : -((1 - spare) / 2);
    // Adds back the half that the drawing subtracts. A picture of 13 in 0..9 has spare -3 and
    // before -2, so the result is 4 and it covers -2..10, two pixels over on the left and one on
    // the right.
    return low + before + extent / 2;
}

// The command gets a pointer to the caller's rectangle, a local in the paints, so it must not be
// kept after the call.
void executeWithRect(const QuickString& command, int16_t id, ScrRect& rect)
{
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(id));
    input.setPointer(1, &rect);
    ParamList output;
    CMD_Execute(command.c_str(), input, output);
}

}  // namespace

// ButtonIcon

ButtonIcon::ButtonIcon() = default;

// The face colour is stored twice, in the base and in mIconFaceColor; the paints in this family
// read the latter. Border and corner radius are 0 and there is no paint command, as the base's
// paint is not used.
ButtonIcon::ButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap, bool transparent,
                       uint16_t faceColor, bool autoRepeat, const char* repeatCommand, int32_t requiredLevel,
                       const char* altEnabledCommand, const char* enabledCommand, bool disabled)
    : ButtonControl(rect, id, pressCommand, faceColor, 0, 0, autoRepeat, repeatCommand, requiredLevel,
                    altEnabledCommand, enabledCommand, disabled, nullptr, true),
      mBitmapTransparent(transparent ? 1 : 0), mBitmap(bitmap), mIconFaceColor(faceColor)
{}

ButtonIcon::ButtonIcon(const ButtonIcon& other) : ButtonControl() { copyFrom(other); }

ButtonIcon& ButtonIcon::operator=(const ButtonIcon& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

ButtonIcon::~ButtonIcon() = default;

// The copy points to the same bitmap as the original, so that bitmap has to outlive both.
void ButtonIcon::copyFrom(const ButtonIcon& other)
{
    ButtonControl::copyFrom(other);
    mBitmapTransparent = other.mBitmapTransparent;
    mBitmap = other.mBitmap;
    mIconFaceColor = other.mIconFaceColor;
}

void ButtonIcon::drawBackground(DeviceContext& context, int16_t x, int16_t y)
{
    ScrRect r(*getRect());
    r.offset(x, y);
    // A hidden button is wiped with the window's background, so that no face shows where it stood.
    uint16_t color = isHidden() ? context.getBackgroundColor() : mIconFaceColor;
    context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), color);
}

void ButtonIcon::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // Without a bitmap nothing is drawn, not even the face; a subclass that can lack a picture has
    // to fill the face itself.
    if (mBitmap != nullptr) {
        drawBackground(context, x, y);
        ScrRect r(*getRect());
        r.offset(x, y);
        const int32_t cx = pictureCentre(r.getLeft(), r.getRight(), mBitmap->width);
        const int32_t cy = pictureCentre(r.getTop(), r.getBottom(), mBitmap->height);
        if (isHidden()) {
            // The picture may overhang the button, so its own area is cleared as well, with a
            // margin. At width 20 the picture covers cx - 10 to cx + 9, and cx - 11 to cx + 11 is
            // cleared.
            int32_t hw = static_cast<int32_t>(mBitmap->width) / 2 + 1;
            int32_t hh = static_cast<int32_t>(mBitmap->height) / 2 + 1;
            context.fillRect(cx - hw, cx + hw, cy - hh, cy + hh, context.getBackgroundColor());
        } else {
            context.drawBitmap(mBitmap, cx, cy, true, mBitmapTransparent != 0, mIconFaceColor, false);
        }
    }
    Control::setDirty(false);
}

void ButtonIcon::setBitmap(ScrBitmap* bitmap)
{
    mBitmap = bitmap;
    // resolveLabel and DynamicButtonIcon::paint call this in the middle of a paint. The
    // setDirty(false) that ends the paints takes the mark back, so a button does not keep itself
    // dirty by being painted.
    setDirty(true);
}

// CompoundButtonIcon

CompoundButtonIcon::CompoundButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap,
                                       ScrBitmap* overlay, uint16_t faceColor, const char* overlayCommand)
    : ButtonIcon(rect, id, pressCommand, bitmap, true, faceColor, false, nullptr, 0, nullptr, nullptr, false),
      mOverlayBitmap(overlay), mOverlayCommand(overlayCommand)
{}

CompoundButtonIcon::~CompoundButtonIcon() = default;

void CompoundButtonIcon::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ButtonIcon::paint(context, x, y, mode);
    if (!isHidden()) {
        ScrRect r(*getRect());
        r.offset(x, y);
        // A named overlay command wins over the overlay bitmap, which is then ignored. Either one
        // goes over the picture that ButtonIcon::paint has just drawn.
        if (mOverlayCommand.length() == 0) {
            if (mOverlayBitmap != nullptr) {
                const int32_t cx = pictureCentre(r.getLeft(), r.getRight(), mOverlayBitmap->width);
                const int32_t cy = pictureCentre(r.getTop(), r.getBottom(), mOverlayBitmap->height);
                context.drawBitmap(mOverlayBitmap, cx, cy, true, true, mIconFaceColor, false);
            }
        } else {
            executeWithRect(mOverlayCommand, getId(), r);
        }
    }
    Control::setDirty(false);
}

void CompoundButtonIcon::setOverlayBitmap(ScrBitmap* bitmap)
{
    mOverlayBitmap = bitmap;
    setDirty(true);
}

// TextButtonIcon

TextButtonIcon::TextButtonIcon() = default;

// The flags decide what textKey is: the name of a command that answers the label, the label text
// itself, or a key into the current text list. If both flags are set, the command wins. The label
// is resolved anew at each visible paint.
TextButtonIcon::TextButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap,
                               const char* textKey, int32_t justification, int32_t fontSize, int32_t colorScheme,
                               uint16_t faceColor, const ScrRect* labelRect, bool multiline, bool fromCommand,
                               int32_t requiredLevel, const char* altEnabledCommand, const char* enabledCommand,
                               bool disabled, bool literal)
    : ButtonIcon(rect, id, pressCommand, bitmap, true, faceColor, false, nullptr, requiredLevel, altEnabledCommand,
                 enabledCommand, disabled),
      mLabelFontSize(fontSize), mLabelJustification(justification), mTextKey(textKey),
      mLabelRect(labelBox(rect, labelRect)), mLabelScheme(colorScheme), mLabelMultiline(multiline ? 1 : 0),
      mLabelFromCommand(fromCommand ? 1 : 0), mLabelIsKey(1), mLabelIsLiteral(literal ? 1 : 0)
{}

TextButtonIcon::TextButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap,
                               const String& label, int32_t justification, int32_t fontSize, int32_t colorScheme,
                               uint16_t faceColor, const ScrRect* labelRect, bool multiline)
    : ButtonIcon(rect, id, pressCommand, bitmap, true, faceColor, false, nullptr, 0, nullptr, nullptr, false),
      mLabelFontSize(fontSize), mLabelJustification(justification), mLabel(label),
      mLabelRect(labelBox(rect, labelRect)), mLabelScheme(colorScheme), mLabelMultiline(multiline ? 1 : 0)
{}

TextButtonIcon::TextButtonIcon(const TextButtonIcon& other) : ButtonIcon() { copyFrom(other); }

TextButtonIcon& TextButtonIcon::operator=(const TextButtonIcon& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

TextButtonIcon::~TextButtonIcon() = default;

// mMarker is left out, since resolveLabel sets it again whenever a resolved label is painted.
void TextButtonIcon::copyFrom(const TextButtonIcon& other)
{
    ButtonIcon::copyFrom(other);
    mLabelFontSize = other.mLabelFontSize;
    mLabelJustification = other.mLabelJustification;
    mTextKey = other.mTextKey;
    mLabel = other.mLabel;
    mLabelRect = other.mLabelRect;
    mLabelScheme = other.mLabelScheme;
    mLabelMultiline = other.mLabelMultiline;
    mLabelFromCommand = other.mLabelFromCommand;
    mLabelIsKey = other.mLabelIsKey;
    mLabelIsLiteral = other.mLabelIsLiteral;
    mLabelOverPicture = other.mLabelOverPicture;
    mLabelSmallest = other.mLabelSmallest;
}

void TextButtonIcon::resolveLabel()
{
    // Cleared first, so a marker from an earlier answer does not stay when this one brings none.
    mMarker = 0;
    if (mLabelFromCommand) {
        String answer;
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(getId()));
        input.setPointer(1, &answer);
        ParamList output;
        CMD_Execute(mTextKey.c_str(), input, output);
        // The command writes its text through the pointer in cell 1. An empty answer keeps the
        // label shown before.
        if (answer.length() > 0)
            mLabel = answer;
        // The answer may also carry a picture in cell 0 and a marker in cell 1 of the output. A
        // null picture keeps the present one. If a cell cannot be read, the failure is logged and
        // whatever was taken before it, text included, stays in force.
        try {
            void* bitmap = nullptr;
            output.getPointer(0, bitmap);
            if (bitmap != nullptr)
                setBitmap(static_cast<ScrBitmap*>(bitmap));
            if (output.count() > 1)
                output.getLong(1, mMarker);
        } catch (const ParamError&) {
            logBadAnswer(mTextKey.c_str(), "label bitmap");
        }
    } else if (mLabelIsLiteral) {
        mLabel = mTextKey.c_str() != nullptr ? mTextKey.c_str() : "";
    } else if (gCurrentText.isValid()) {
        // Looked up at paint time, so a replaced text list shows at the next paint.
        mLabel = gCurrentText->getText(mTextKey);
    } else {
        mLabel = "";
    }
}

void TextButtonIcon::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrRect r(*getRect());
    r.offset(x, y);
    if (isHidden()) {
        context.fillRect(r.getLeft() - 1, r.getRight(), r.getTop(), r.getBottom(), mIconFaceColor);
        Control::setDirty(false);
        return;
    }
    // Matched by the popState at the end. The hidden case has returned already; a new early return
    // below here would have to pop first.
    context.pushState();
    // Resolving must come before ButtonIcon::paint, because a command's answer may swap the
    // picture. A fixed label fills the face here, since ButtonIcon::paint does so only when there
    // is a picture.
    if (mLabelIsKey)
        resolveLabel();
    else
        drawBackground(context, x, y);
    ButtonIcon::paint(context, x, y, mode);

    ScrRect box(mLabelRect);
    // For a button at left 100 in a window at x 20, a label box starting at 5 lands at 125.
    box.offset(x + mRect.getLeft(), y + mRect.getTop());
    context.setFont(0);
    context.setFontSize(mLabelFontSize);
    context.setColor(isEnabled() ? mLabelScheme : kDisabledLabelScheme);
    if (mLabelOverPicture) {
        // Takes the foreground of the scheme set just above, before the mask scheme replaces it;
        // in the other order the label's own colour would be lost.
        context.setDrawColor(context.getForegroundColor());
        context.setColor(kFirstMaskScheme);
    } else if (getBitmap() != nullptr) {
        // On the face's picture, not on a box of the scheme's background.
        context.setTransparent(true);
    }
    context.setJustification(mLabelJustification);
    UiLinks& links = uiLinks();
    // Gets the key only when mTextKey really is a text list key; for a command name or literal
    // text it gets null. It must stay a named local, so that it lives across the drawing calls
    // below.
    TextPlaceKey told(mLabelIsKey && !mLabelFromCommand && !mLabelIsLiteral ? mTextKey.c_str() : nullptr);
    // Multiline takes precedence over shrinking, so mLabelSmallest has no effect on a multiline
    // label.
    if (mLabelMultiline)
        links.drawMultilineText(context, mLabel, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), false,
                                0);
    else if (mLabelSmallest > 0)
        drawShrinkingText(context, mLabel, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(),
                          mLabelSmallest);
    else
        links.drawTextLine(context, mLabel, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), true, false);

    // The marker is placed from the corner of the label box, not of the button, and goes on after
    // the text. Values other than 1 and 2 draw nothing.
    if (mMarker == 1)
        drawRoundedOutline(context, 5, box.getLeft() + 10, box.getTop() + 10, kMarkerColor, 0, 0);
    else if (mMarker == 2)
        drawRectOutline(context, box.getLeft() + 5, box.getLeft() + 15, box.getTop() + 5, box.getTop() + 15,
                        kMarkerColor, 1);
    context.popState();
    Control::setDirty(false);
}

void TextButtonIcon::setText(const String& text)
{
    // The old text is kept for the comparison, because the new one is stored first. A button that
    // is hidden or still in startup thus has the new text ready for its next paint, and an
    // unchanged text costs no drawing.
    String old(mLabel);
    mLabel = text;
    if (isHidden() || gUnitState.mainStartupPending() || text == old)
        return;
    // Shown at once, without waiting for the paint scheduler.
    ScrContext context;
    // Drawn outside a window's paint pass, so the origin comes from the control itself. A label
    // resolved by key is resolved again here and replaces the text just set, so setText suits
    // fixed labels.
    paint(context, getOriginX(), getOriginY(), 0);
}

// DynamicButtonIcon

DynamicButtonIcon::DynamicButtonIcon() = default;

// Starts without a picture; the first paint fetches one.
DynamicButtonIcon::DynamicButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand,
                                     const char* bitmapCommand, uint16_t faceColor)
    : ButtonIcon(rect, id, pressCommand, nullptr, true, faceColor, false, nullptr, 0, nullptr, nullptr, false),
      mBitmapCommand(bitmapCommand)
{}

DynamicButtonIcon::DynamicButtonIcon(const DynamicButtonIcon& other) : ButtonIcon()
{
    // ButtonIcon::copyFrom does not know mBitmapCommand, so it is copied here and in the
    // assignment; a further field would need adding in both.
    ButtonIcon::copyFrom(other);
    mBitmapCommand = other.mBitmapCommand;
}

DynamicButtonIcon& DynamicButtonIcon::operator=(const DynamicButtonIcon& other)
{
    if (&other != this) {
        ButtonIcon::copyFrom(other);
        mBitmapCommand = other.mBitmapCommand;
    }
    return *this;
}

DynamicButtonIcon::~DynamicButtonIcon() = default;

void DynamicButtonIcon::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    QuickString drawCommand;
    // Asked at every paint, so the picture follows the state behind the command. The call may also
    // fill in the name of a drawing command.
    setBitmap(fetchBitmapByCommand(getId(), mBitmapCommand, drawCommand));
    ButtonIcon::paint(context, x, y, mode);
    // Must follow ButtonIcon::paint, whose background fill would otherwise cover what the command
    // draws.
    if (drawCommand.length() > 0) {
        ScrRect r(*getRect());
        r.offset(x, y);
        executeWithRect(drawCommand, getId(), r);
    }
    Control::setDirty(false);
}
