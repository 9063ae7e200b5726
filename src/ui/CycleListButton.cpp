/*
 * Steps an index through a null-ended table of text keys and draws the text for the current key.
 * The index is the only state that changes after construction: the constructor, touchPress and
 * setValueText each keep it inside the list, or at 0 when the list is empty, and paint relies on
 * that when it looks up the key. A touch asks for a paint before running the command, whereas
 * setting the value changes the index alone, so its caller must see to the repaint.
 */
#include "ui/CycleListButton.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "graphicsapi/core/TextPlaces.h"
#include "module/CommandBus.h"
#include "text/TextList.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

#include <algorithm>
#include <cstdio>

namespace {

// The choice mark: a line 5 pixels above the bottom whose ends rise at 45 degrees.
constexpr int32_t kMarkInset = 5;

// A scheme number outside the table falls back to entry 0 instead of reading past it.
const ColorScheme& schemeOf(int32_t scheme)
{
    return kColorSchemes[scheme >= 0 && scheme < kColorSchemeCount ? scheme : 0];
}

}  // namespace

CycleListButton::CycleListButton() = default;

CycleListButton::CycleListButton(const ScrRect& rect, int16_t id, const char* const* items, int32_t index,
                                 int32_t justification, int32_t fontSize, const char* command, int32_t scheme,
                                 ScrBitmap* icon, int32_t requiredLevel)
    : Control(rect, id), mFontSize(fontSize), mJustification(justification), mItems(items), mIndex(index),
      mCommand(command), mScheme(scheme), mIcon(icon), mRequiredLevel(requiredLevel)
{
    // Reading past the list's end marker would walk off the table.
    if (mIndex < 0 || mIndex >= itemCount())
        mIndex = 0;
}

CycleListButton::~CycleListButton() = default;

// Counts up to the null end marker on every call, so a table without one would be read past its
// end. A null table counts as empty.
int32_t CycleListButton::itemCount() const
{
    int32_t n = 0;
    if (mItems != nullptr) {
        while (mItems[n] != nullptr)
            ++n;
    }
    return n;
}

bool CycleListButton::touchPress(const ScrPoint&, int32_t)
{
    if (isHidden() || uiAccessLevel() < mRequiredLevel)
        return false;
    ++mIndex;
    // With three items, index 2 steps to 3 and wraps to 0. An empty list also comes back to 0.
    if (mIndex >= itemCount())
        mIndex = 0;
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    playSound(kKeyClick);
    if (mCommand != nullptr) {
        ParamList input;
        // The cell takes an unsigned short, so an id of -1 goes in as 65535.
        input.setShort(0, static_cast<uint16_t>(getId()));
        ParamList output;
        CMD_Execute(mCommand, input, output);
    }
    return true;
}

void CycleListButton::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(*getRect());
    r.offset(x, y);
    const int32_t left = r.getLeft();
    const int32_t right = r.getRight();
    const int32_t top = r.getTop();
    const int32_t bottom = r.getBottom();
    if (isHidden()) {
        context.fillRect(left, right, top, bottom, context.getBackgroundColor());
        Control::setDirty(false);
        return;
    }
    const ColorScheme& scheme = schemeOf(mScheme);
    context.fillRect(left, right, top, bottom, scheme.background);
    if (mIcon != nullptr)
        context.drawBitmap(mIcon, (left + right) / 2, (top + bottom) / 2, true, false, scheme.background, false);

    // The state stays on the context, as the screens that hold these buttons expect.
    context.setJustification(mJustification);
    context.setFontSize(mFontSize);
    context.setColor(mScheme);
    String text;
    const char* key = nullptr;
    // An empty list or a missing text table leaves the label empty; the first test also keeps the
    // end marker from being used as a key.
    if (mIndex < itemCount() && gCurrentText.isValid()) {
        key = mItems[mIndex];
        text = gCurrentText->getText(key);
    }
    {
        // A choice longer in a language than the button is drawn smaller.
        TextPlaceKey told(key);
        // The smallest size is two thirds of the normal one but not under 8: size 24 may shrink to
        // 16, while 9 gives 6 and is held at 8.
        drawShrinkingText(context, text, left, right, top, bottom, std::max<int32_t>(8, mFontSize * 2 / 3));
    }

    // The mark is left out when an icon is shown or the button is locked.
    if (mIcon == nullptr && uiAccessLevel() >= mRequiredLevel) {
        TextExtent extent;
        getTextExtent(context, text, extent);
        // The mark's length follows the text: with left at 100 and a text 40 wide, it ends at 145.
        int32_t x2 = left + extent.width + kMarkInset;
        drawFrame(context, left, x2, top, bottom - kMarkInset, scheme.foreground, true, kMarkInset, scheme.background,
                  1, 0);
    }
    Control::setDirty(false);
}

// Each test returns before the index is assigned, so a refused text keeps the old choice. In a
// list of three, "2" is taken, while "3" and "-1" are ignored.
void CycleListButton::setValueText(const QuickString& text)
{
    if (text.c_str() == nullptr)
        return;
    int value = 0;
    if (std::sscanf(text.c_str(), "%d", &value) != 1)
        return;
    if (value < 0 || value >= itemCount())
        return;
    mIndex = value;
}

// The text is the index and not the label, so setValueText can take it back for the same list.
QuickString CycleListButton::getValueText() { return QuickString(static_cast<int>(mIndex)); }
