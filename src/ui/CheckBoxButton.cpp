/*
 * Flips a stored tick on an accepted touch and draws it as a framed square. touchPress changes the
 * state, marks the box dirty and asks the scheduler for a paint before it runs the command, while
 * paint only reads that state and clears the dirty flag. Both compare the current access level
 * with the required one each time, so a change of level takes effect without touching the box.
 */
#include "ui/CheckBoxButton.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "module/CommandBus.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

namespace {

constexpr int32_t kSymbolFont = 2;
// The symbol font draws its check mark at this character.
constexpr const char* kCheckMark = "c";

}  // namespace

CheckBoxButton::CheckBoxButton() = default;

CheckBoxButton::CheckBoxButton(const ScrRect& rect, int16_t id, int32_t fontSize, int32_t scheme, bool checked,
                               int32_t requiredLevel, const char* command)
    : Control(rect, id), mChecked(checked ? 1 : 0), mFontSize(fontSize), mCommand(command), mScheme(scheme),
      mRequiredLevel(requiredLevel)
{}

CheckBoxButton::~CheckBoxButton() = default;

// A refused touch returns false with no click, no change and no command.
bool CheckBoxButton::touchPress(const ScrPoint&, int32_t)
{
    if (isHidden() || uiAccessLevel() < mRequiredLevel)
        return false;
    playSound(kKeyClick);
    // The state flips before the command runs, so a command that asks isChecked() gets the new
    // value.
    mChecked = mChecked ? 0 : 1;
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    if (mCommand.length() > 0) {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(getId()));
        ParamList output;
        CMD_Execute(mCommand.c_str(), input, output);
    }
    return true;
}

void CheckBoxButton::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    // Offsetting a copy keeps the stored rectangle in the parent frame.
    ScrRect r(*getRect());
    r.offset(x, y);
    const int32_t left = r.getLeft();
    const int32_t right = r.getRight();
    const int32_t top = r.getTop();
    const int32_t bottom = r.getBottom();
    if (isHidden()) {
        // A hidden box still paints once, to erase its old picture with the context's background.
        context.fillRect(left, right, top, bottom, context.getBackgroundColor());
        Control::setDirty(false);
        return;
    }
    const ColorScheme& scheme = kColorSchemes[mScheme >= 0 && mScheme < kColorSchemeCount ? mScheme : 0];
    context.fillRect(left, right, top, bottom, scheme.background);
    uint16_t outline = uiAccessLevel() < mRequiredLevel ? kLockedOutline : scheme.foreground;
    drawFrame(context, left, right, top, bottom, outline, false, 0, 0, 1, 0);
    // A locked box keeps showing its tick; only the outline differs. The push and pop keep the
    // symbol font and the other text settings from reaching later drawing.
    if (mChecked) {
        context.pushState();
        context.setColor(mScheme);
        context.setFont(kSymbolFont);
        context.setEncoding(kEncodingUnicode);
        context.setFontSize(mFontSize);
        context.setJustification(DeviceContext::kCentre);
        // The mark sits two pixels low: a box from 100 to 130 places it between 102 and 132.
        drawText(context, String(kCheckMark), left, right, top + 2, bottom + 2, true, true, 0);
        context.popState();
    }
    Control::setDirty(false);
}

void CheckBoxButton::setChecked(bool checked)
{
    mChecked = checked ? 1 : 0;
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

bool CheckBoxButton::isChecked() { return mChecked != 0; }
