/*
 * Paints the status bar afresh from the live correction and setup objects, keeping no copy of
 * their state. The paint fills the background, asks correctionScheme for a colour scheme, draws
 * the mark at the left unless the answer is 0, and puts the padlock at the right when the features
 * are locked.
 */
#include "screens/core/MainTopStatusBar.h"

#include "errorcomp/ErrorMap3d.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/PadIcons.h"
#include "string/String.h"

namespace {

constexpr uint16_t kBarColor = 0x5995;
constexpr int32_t kWorking = 19;
constexpr int32_t kUnable = 20;
constexpr int32_t kSymbolFont = 2;
constexpr int32_t kMarkSize = 32;

int32_t schemeFor(bool working) { return working ? kWorking : kUnable; }

}  // namespace

MainTopStatusBar::MainTopStatusBar(const ScrRect& rect) : Window(rect, kId) {}

int32_t MainTopStatusBar::correctionScheme()
{
    // The first correction switched on decides, the map before the grid before the tables.
    if (gSystemConfig.is3DErrorCompAvailable() && gErrorMap3d.isEnabled())
        return schemeFor(gErrorMap3d.isActive());
    // Reached only when the map is unavailable or switched off. A map that is on but inactive has
    // already answered 20, even if the grid could correct.
    if (gSystemConfig.isNlecAvailable() && gNlec.isEnabled())
        return schemeFor(gNlec.canCorrect());
    if (gSlecSet.anyActive())
        return schemeFor(gSlecSet.axesReady());
    return 0;
}

void MainTopStatusBar::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    // A hidden bar still drops its dirty mark, and it leaves before pushState, so the saved states
    // stay balanced.
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    fillRect(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kBarColor);
    const int32_t scheme = correctionScheme();
    if (scheme != 0) {
        context.setFont(kSymbolFont);
        context.setEncoding(kEncodingUnicode);
        context.setFontSize(kMarkSize);
        context.setColor(scheme);
        context.setJustification(DeviceContext::kLeft);
        int32_t px = r.getLeft();
        int32_t py = r.getBottom() - 10;
        // The letter is only a glyph code here: in the symbol font selected above it appears as
        // the mark.
        drawString(context, String("c"), px, py);
    }
    if (gSetupSettings.isValid() && gSetupSettings->isLockFeatures()) {
        ScrBitmap* lock = padIcon(PadIcon::FeatureLock);
        // With a right edge of 460 and a lock 24 wide, drawing starts at 435 and ends at 458.
        drawBitmap(context, lock, static_cast<uint32_t>(r.getRight() - static_cast<int32_t>(lock->width) - 1),
                   static_cast<uint32_t>(r.getTop() + 10), false, true, 0, false);
    }
    context.popState();
    Control::setDirty(false);
}
