/*
 * Adapts the edit box to tolerance values, whose colours follow the pass flag until the box gets
 * the focus. A touch has the desktop accept the pending entry, toggles the focus and asks for a
 * repaint; prepareContext then picks fill, frame and text colour from the resulting state.
 */
#include "ui/TolEditBox.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

namespace {

constexpr uint16_t kTolFrameColor = 0x0000;
constexpr uint16_t kTabFill = 0xFFFF;
constexpr int32_t kTolTabDepth = 5;
constexpr int32_t kTolFocusScheme = 5;
constexpr int32_t kPassScheme = 13;
constexpr int32_t kFailScheme = 14;
constexpr int32_t kRequiredLevel = 1;

}  // namespace

TolEditBox::TolEditBox(const ScrRect& rect, int16_t id, int32_t editType, int32_t maxLength, bool masked, bool pass,
                       int32_t fontSize, bool editable, bool tabFrame)
    : EditBox(rect, id, editType, maxLength, masked, tabFrame, fontSize, 0, 0, kRequiredLevel, nullptr, nullptr, false,
              true, nullptr, nullptr),
      mPass(pass), mEditable(editable)
{}

TolEditBox::~TolEditBox() = default;

bool TolEditBox::canFocus() { return mEditable && !isHidden(); }

bool TolEditBox::isEnabled() { return true; }

bool TolEditBox::touchPress(const ScrPoint&, int32_t)
{
    if (!mEditable || isHidden())
        return false;
    // Read before acceptInput, so the toggle goes by the focus at the moment of the touch,
    // whatever accepting the entry does to it.
    const bool hadFocus = hasFocus();
    if (gDesktop.isValid()) {
        // The local reference keeps the desktop alive during the call even if gDesktop changes
        // meanwhile.
        CountPtr<DesktopWindow> desktop = gDesktop;
        desktop->acceptInput();
    }
    setFocus(!hadFocus);
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    playSound(kKeyClick);
    return true;
}

void TolEditBox::prepareContext(DeviceContext& context, const ScrRect& rect)
{
    const bool focused = hasFocus();
    // Focus outranks the result: a failing box shows its fail colour only while it is not focused.
    const uint16_t fill = focused ? kFocusFill : (mPass ? kPassFill : kFailFill);
    context.fillRect(uint32_t(rect.getLeft()), uint32_t(rect.getRight()), uint32_t(rect.getTop()),
                     uint32_t(rect.getBottom()), fill);
    // A focused box gets a frame either way, with a tab only if mTabFrame is set; an idle box gets
    // one only with mTabFrame.
    if (focused)
        drawFrame(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), kTolFrameColor, mTabFrame,
                  kTolTabDepth, kTabFill, 1, 0);
    else if (mTabFrame)
        drawFrame(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), kIdleTabColor, true,
                  kTolTabDepth, kTabFill, 1, 0);
    context.setFontSize(mFontSize);
    context.setJustification(0);
    context.setColor(focused ? kTolFocusScheme : (mPass ? kPassScheme : kFailScheme));
}
