/*
 * Turns touches on the drawn keyboard into text or into calls on the open keyboard. An accepted
 * press sets the key's pressed flag, marks it dirty and plays a click. Character keys append to
 * the shared text and refresh the text field, while Shift, mode and number keys call the window
 * that openKeyboard returns, if there is one. Letter, Space, Shift and number keys share one
 * painting routine, driven by a hide state that applyHidden and the painting itself move along.
 */
#include "ui/KeybdKeys.h"

#include "graphicsapi/core/DrawPrimitives.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "ui/MainKeybdWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/TextField.h"
#include "ui/UiLinks.h"

namespace {

constexpr int32_t kKeyFontSize = 20;
constexpr int32_t kModeFontSize = 12;
constexpr int32_t kCentred = 2;
constexpr int32_t kKeybdPlainScheme = 0;
constexpr int32_t kEngagedScheme = 6;
constexpr int32_t kKeyBorder = 2;
constexpr int32_t kKeyRadius = 5;
constexpr int32_t kModeShading = 2;

String oneChar(uint16_t c)
{
    String s;
    s += static_cast<String::Char>(c);
    return s;
}

void markDirty(Control& key)
{
    // The flag is set before the request, so the scheduler already finds the key dirty.
    key.setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

// The face shared by the letter, Space and Shift keys, by hide state; a hidden key clears its
// area once and then draws nothing.
void paintKeyFace(Control& key, DeviceContext& context, int16_t x, int16_t y, const String& label, int32_t scheme,
                  int32_t& hideState)
{
    ScrRect r(*key.getRect());
    r.offset(x, y);
    // Font size, justification and colour are changed only between pushState and popState, so the
    // next control painted with this context does not inherit them.
    context.pushState();
    context.setFontSize(kKeyFontSize);
    context.setJustification(kCentred);
    if (hideState == KeybdKeySimple::kShown) {
        context.setColor(scheme);
        drawRoundedPanel(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), scheme, kKeyBorder, kKeyRadius);
        uiLinks().drawTextLine(context, label, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), true, false);
    } else if (hideState == KeybdKeySimple::kHiddenUncleared) {
        // Moving on to the cleared state makes the erase happen once. A second erase would wipe
        // out whichever key is now shown in the same place. In the cleared state neither branch
        // runs, and only the dirty flag changes.
        hideState = KeybdKeySimple::kHiddenCleared;
        context.setColor(kKeybdPlainScheme);
        context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), context.getBackgroundColor());
    }
    context.popState();
    key.Control::setDirty(false);
}

void applyHidden(int32_t& hideState, bool hidden)
{
    // Only a shown key moves to the uncleared state. Hiding a key goes 0 to 1 here and 1 to 2 in
    // paintKeyFace; hiding it again leaves it at 2, so its area is not cleared a second time.
    if (!hidden)
        hideState = KeybdKeySimple::kShown;
    else if (hideState == KeybdKeySimple::kShown)
        hideState = KeybdKeySimple::kHiddenUncleared;
}

// At the limit a key refuses the touch; the limit's all-ones value never refuses.
bool textIsFull() { return gKeybdText.length() >= gKeybdMaxLength; }

void showKeyboardText()
{
    // The text is still collected in gKeybdText when no field is attached; only the display is
    // skipped.
    if (!gKeybdTextField.isValid())
        return;
    if (auto* field = dynamic_cast<TextField*>(&*gKeybdTextField))
        field->setTextUnderlined(gKeybdText, 0);
    else
        gKeybdTextField->setText(gKeybdText);
}

}  // namespace

// ---- KeybdKeySimple

KeybdKeySimple::KeybdKeySimple(const ScrRect& rect, const String& label, uint16_t value, int16_t id)
    : ButtonControl(rect, id, nullptr, 0xFFFF, 0, 0, false, nullptr, 0, nullptr, nullptr, false, nullptr, false),
      mLabel(label), mValue(oneChar(value))
{}

KeybdKeySimple::~KeybdKeySimple() = default;

bool KeybdKeySimple::touchPress(const ScrPoint&, int32_t)
{
    // The length is tested before appending. With a limit of 8, a press at length 7 is accepted
    // and makes 8, and the next one is refused without a click or a pressed flag.
    if (mHideState != kShown || textIsFull())
        return false;
    mKeyPressed = 1;
    markDirty(*this);
    gKeybdText += mValue;
    showKeyboardText();
    playSound(kKeyClick);
    return true;
}

void KeybdKeySimple::touchRelease(const ScrPoint&)
{
    // A refused press never set the flag, so its release causes no repaint.
    if (!mKeyPressed)
        return;
    mKeyPressed = 0;
    markDirty(*this);
}

void KeybdKeySimple::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    paintKeyFace(*this, context, x, y, mLabel, kKeybdPlainScheme, mHideState);
}

void KeybdKeySimple::setLabel(const String& label) { mLabel = label; }

void KeybdKeySimple::setValue(uint16_t value) { mValue = oneChar(value); }

void KeybdKeySimple::setKeyHidden(bool hidden)
{
    applyHidden(mHideState, hidden);
    // Painting with zero offsets uses the key's rectangle as it stands. This call also carries out
    // the one-time clear, because applyHidden has only changed the state.
    ScrContext context;
    paint(context, 0, 0, 0);
}

// ---- KeybdKey

KeybdKey::KeybdKey(const ScrRect& rect, const uint16_t* chars, int16_t id) : KeybdKeySimple(rect, String(), 0, id)
{
    // The base was given an empty label and the value 0 as placeholders. The characters must be
    // copied before setVariant(0), which replaces both from mChars. The caller's array must hold
    // at least kVariants characters.
    for (int32_t i = 0; i < kVariants; ++i)
        mChars[i] = chars[i];
    setVariant(0);
}

KeybdKey::~KeybdKey() = default;

void KeybdKey::setVariant(int32_t variant)
{
    // Rejected before anything changes, so the index, the label and the typed value stay in step.
    if (variant < 0 || variant >= kVariants)
        return;
    mVariant = variant;
    setLabel(oneChar(mChars[variant]));
    setValue(mChars[variant]);
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

// ---- KeybdShiftKey

KeybdShiftKey::KeybdShiftKey(const ScrRect& rect, const String& label, int16_t id)
    : ButtonControl(rect, id, nullptr, 0xFFFF, 0, 0, false, nullptr, 0, nullptr, nullptr, false, nullptr, false),
      mLabel(label)
{}

KeybdShiftKey::~KeybdShiftKey() = default;

bool KeybdShiftKey::touchPress(const ScrPoint&, int32_t)
{
    if (mHideState != KeybdKeySimple::kShown)
        return false;
    mKeyPressed = 1;
    markDirty(*this);
    playSound(kKeyClick);
    // The key keeps its own on state and passes on the new value, so it flips even when no
    // keyboard is open.
    mOn = mOn ? 0 : 1;
    if (MainKeybdWindow* keyboard = openKeyboard())
        keyboard->setShift(mOn != 0);
    return true;
}

void KeybdShiftKey::touchRelease(const ScrPoint&) { mKeyPressed = 0; }

void KeybdShiftKey::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    paintKeyFace(*this, context, x, y, mLabel, mOn ? kEngagedScheme : kKeybdPlainScheme, mHideState);
}

void KeybdShiftKey::setKeyHidden(bool hidden)
{
    applyHidden(mHideState, hidden);
    ScrContext context;
    paint(context, 0, 0, 0);
}

// ---- KeybdModeKey

KeybdModeKey::KeybdModeKey(const ScrRect& rect, const String& label0, const String& label1, const String& label2,
                           int16_t id)
    : ButtonControl(rect, id, nullptr, 0xFFFF, 0, 0, false, nullptr, 0, nullptr, nullptr, false, nullptr, false)
{
    mLabels[0] = label0;
    mLabels[1] = label1;
    mLabels[2] = label2;
    // Lays out the thirds, which the base constructor cannot do: an override in this class is not
    // reachable while the base is being built.
    KeybdModeKey::setRect(rect);
}

KeybdModeKey::~KeybdModeKey() = default;

void KeybdModeKey::setRect(const ScrRect& rect)
{
    ButtonControl::setRect(rect);
    // The division drops any remainder, and each third starts t - 2 after the one before. A width
    // of 120 gives t = 40 and thirds starting 0, 38 and 76 pixels from the left edge.
    int32_t t = rect.getWidth() / kThirds;
    for (int32_t i = 0; i < kThirds; ++i)
        mThirds[i] = ScrRect(rect.getLeft() + i * (t - 2), rect.getTop(), t, rect.getHeight(), ScrRect::kOriginSize);
}

bool KeybdModeKey::touchPress(const ScrPoint& point, int32_t)
{
    if (isHidden())
        return false;
    mKeyPressed = 1;
    markDirty(*this);
    playSound(kKeyClick);
    uint32_t zone = static_cast<uint32_t>(uiTouchZone());
    // Starting at the zone width means that a third must be strictly nearer than the zone to be
    // picked. With a zone of 10 and distances 12, 8 and 15, the middle third wins; at 12, 10 and
    // 15 none does.
    uint32_t best = zone;
    int32_t bestIndex = 0;
    bool inside = false;
    for (int32_t i = 0; i < kThirds; ++i) {
        uint32_t d = mThirds[i].distanceTo(point);
        if (d == 0) {
            // In the overlap the left third wins.
            mChoice = i;
            inside = true;
            break;
        }
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    // When no third is near enough, mChoice keeps its earlier value, and that value is what the
    // keyboard receives below.
    if (!inside && best < zone)
        mChoice = bestIndex;
    if (MainKeybdWindow* keyboard = openKeyboard())
        keyboard->setModeChoice(mChoice);
    return true;
}

void KeybdModeKey::touchRelease(const ScrPoint&)
{
    if (!mKeyPressed)
        return;
    mKeyPressed = 0;
    markDirty(*this);
}

void KeybdModeKey::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    context.pushState();
    context.setFontSize(kModeFontSize);
    context.setJustification(kCentred);
    for (int32_t i = 0; i < kThirds; ++i) {
        ScrRect r(mThirds[i]);
        r.offset(x, y);
        // The scheme is set first because the box takes its two colours from the context. The
        // chosen third alone gets the engaged scheme.
        context.setColor(i == mChoice ? kEngagedScheme : kKeybdPlainScheme);
        drawShadedBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), context.getForegroundColor(),
                      context.getBackgroundColor(), kModeShading, 0);
        uiLinks().drawTextLine(context, mLabels[i], r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), true, false);
    }
    context.popState();
    Control::setDirty(false);
}

// ---- KeybdNumKey

KeybdNumKey::KeybdNumKey(const ScrRect& rect, const String& label, int32_t keyCode)
    : ButtonControl(rect, 0, nullptr, 0xFFFF, 0, 0, false, nullptr, 0, nullptr, nullptr, false, nullptr, false),
      mLabel(label), mKeyCode(keyCode)
{}

KeybdNumKey::~KeybdNumKey() = default;

bool KeybdNumKey::touchPress(const ScrPoint&, int32_t)
{
    mKeyPressed = 1;
    markDirty(*this);
    playSound(kKeyClick);
    // The text limit is not tested here: the code goes to the keyboard's keyPress whatever the
    // length of the text.
    if (MainKeybdWindow* keyboard = openKeyboard())
        keyboard->keyPress(mKeyCode);
    return true;
}

void KeybdNumKey::touchRelease(const ScrPoint&)
{
    if (!mKeyPressed)
        return;
    mKeyPressed = 0;
    markDirty(*this);
}

void KeybdNumKey::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    // paintKeyFace wants a hide state it can change. A local one that starts as shown makes it
    // draw the full face at each paint.
    int32_t shown = KeybdKeySimple::kShown;
    paintKeyFace(*this, context, x, y, mLabel, kKeybdPlainScheme, shown);
}

// ---- KeybdWindow

KeybdWindow::KeybdWindow(const ScrRect& rect) : Window(rect, 0) {}

KeybdWindow::~KeybdWindow() = default;

void KeybdWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The base paints first, so the panel drawn afterwards covers whatever the base put in this
    // rectangle.
    Window::paint(context, x, y, mode);
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setColor(kKeybdPlainScheme);
    context.setFontSize(kModeFontSize);
    context.setJustification(0);
    drawDeepPanel(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kKeybdPlainScheme, 5, 16);
    context.popState();
    Control::setDirty(false);
}
