/*
 * Shows the digital readout pane: a coloured strip, a background, one row per enabled axis and a
 * panel with the results of the last feature. The constructor fixes the layout from the axis
 * configuration, and painting and touches then run through the child controls. Keys go to the
 * children first and then to the optical edge. The touch handler compares the rows before and
 * after a press to keep a single preset entry open, finding them through rowsOf.
 */
#include "screens/core/MainDroCenterWindow.h"
#include "screens/core/ScreenClients.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/DroControl.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "ui/FillControl.h"

namespace {

constexpr uint16_t kStripColor = 22933;
constexpr uint16_t kFrameColor = 6342;
constexpr int16_t kRowLeft = 20;
constexpr int16_t kRowRight = 558;
constexpr int16_t kDroRowHeight = 75;

void addRow(Window& pane, int16_t top, int16_t id, int32_t axis, bool separator)
{
    pane.addChild(
        CountPtr<Control>(new DroControl(ScrRect(kRowLeft, top, kRowRight, top + kDroRowHeight), id, axis, separator)));
}

// The rows of the pane, in order.
int32_t rowsOf(Window& pane, DroControl** rows)
{
    // Children that are not readout rows, such as the background, are passed over by the cast. The
    // limit of 4 is the size of the array the caller provides.
    int32_t count = 0;
    ControlList* children = pane.getChildren();
    ControlIterator it(*children);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        auto* row = dynamic_cast<DroControl*>(&*child);
        if (row != nullptr && count < 4)
            rows[count++] = row;
    }
    return count;
}

}  // namespace

// Rows are 75 high with a gap of 10, so their tops stand 85 apart: 10, 95, 180 and 265.
MainDroCenterWindow::MainDroCenterWindow() : Window(ScrRect(136, 95, 799, 508), WID_CENTRE_AREA)
{
    const bool z = gSystemConfig.isZAxisEnabled();
    const bool q = gSystemConfig.isQAxisEnabled();
    addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 12, 413), 0, kStripColor, kStripColor)));
    addChild(CountPtr<Control>(new DroBackgroundControl(ScrRect(0, 0, 663, 413))));
    addRow(*this, 10, WID_DRO_X, 0, true);
    addRow(*this, 95, WID_DRO_Y, 1, true);
    // The separator flag of the Z row is set just when a Q row follows it.
    if (z)
        addRow(*this, 180, WID_DRO_Z, 2, q);
    // Without Z, the Q row moves up to 180, so no empty place is left between the rows.
    if (q)
        addRow(*this, z ? 265 : 180, WID_DRO_Q, 3, false);
    // With Q and no Z the layout rule's 350 would reach below the pane; one row gap below Q fits.
    if (!(z && q))
        addChild(CountPtr<Control>(new LastFeatControl(ScrRect(20, 265, 320, 380), 0)));
}

// The loop goes on after a child has taken the key, from the last child to the first, so one key
// can act on several rows. The optical edge gets it when none took it.
bool MainDroCenterWindow::keyPress(int32_t key)
{
    bool taken = false;
    ControlIterator it(mChildren);
    CountPtr<Control> child;
    for (it.last(); it.get(child); it.prev()) {
        if (child->keyPress(key))
            taken = true;
    }
    if (taken)
        return true;
    // A unit without the optical edge has no sensor to give the keys to.
    return gSystemConfig.isOeEnabled() && probePaneClient().opticalEdgeKey(key);
}

bool MainDroCenterWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    // Which entries are open is noted before the press is passed on, because afterwards an entry
    // that was just opened looks the same as an older one.
    DroControl* rows[4] = {nullptr, nullptr, nullptr, nullptr};
    const int32_t count = rowsOf(*this, rows);
    bool wasOpen[4] = {false, false, false, false};
    for (int32_t i = 0; i < count; ++i)
        wasOpen[i] = rows[i]->isPresetEntryOpen();
    const bool taken = Window::touchPress(point, touchFlag);
    int32_t opened = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (!wasOpen[i] && rows[i]->isPresetEntryOpen())
            opened = i;
    }
    // When the press opened no entry, the open ones are left alone. Otherwise the other rows'
    // entries are cancelled, not accepted.
    if (opened >= 0) {
        for (int32_t i = 0; i < count; ++i) {
            if (i != opened && rows[i]->isPresetEntryOpen())
                rows[i]->cancelPresetEntry();
        }
    }
    return taken;
}

bool MainDroCenterWindow::update(int32_t changeMask) { return (changeMask & 2) != 0; }

void DroBackgroundControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    if (isHidden())
        return;
    // The alpha layer belongs to the screen's context; with another kind of context the cast gives
    // null and the step is skipped.
    if (auto* screen = dynamic_cast<ScrContext*>(&context))
        screen->clearAlphaLayer();
    ScrRect box(mRect);
    box.offset(x, y);
    drawThreeSidedDeepPanel(context, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), kScheme, kDepth,
                            kRadius);
    context.setFont(0);
    Control::setDirty(false);
    // The tab strip is marked too, so it is painted again after the background has been.
    markWindowDirty(WID_MAIN_TABS);
}

// Draws the label of the newest feature and under it two columns, results on the left and further
// information on the right. It draws nothing unless a measurement is in progress, the setting is
// on and the list has a feature. With both Z and Q enabled the fourth row needs the space.
void LastFeatControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    if (!gMeasuring || !gSetupSettings.isValid() || !gSetupSettings->isDisplayLastFeat() || !gFeatureList.isValid() ||
        (gSystemConfig.isZAxisEnabled() && gSystemConfig.isQAxisEnabled()) || gFeatureList->getCount() < 1)
        return;
    ScrRect box(mRect);
    box.offset(x, y);
    const int32_t left = box.getLeft();
    const int32_t top = box.getTop();
    drawFrame(context, left, box.getRight(), top, box.getBottom(), kFrameColor, false, 0, 0, 1, 0);
    context.setColor(0);
    CountPtr<Feature> feature;
    // Indexes start at 0, so the newest feature is at count - 1; the count was checked above to be
    // at least 1.
    if (!gFeatureList->getAt(gFeatureList->getCount() - 1, feature) || !feature.isValid())
        return;
    int32_t penX = left + 3;
    int32_t penY = top + 18;
    drawString(context, feature->getLabel(), penX, penY);
    context.setFont(0);

    String label;
    String second;
    String value;
    QuickString valueAction;
    LabelToggle labelToggle = LabelToggle::kNone;
    int32_t kind = 0;
    for (int32_t column = 0; column < 2; ++column) {
        // Column 0 starts at 3 and its values end at 143, which leaves 10 pixels before column 1
        // at 153.
        const int32_t cx = left + (column == 0 ? 3 : 153);
        for (int32_t row = 0;; ++row) {
            // The row getters mark the end by returning false, so the number of rows isn't needed
            // beforehand.
            const bool has = column == 0
                                 ? feature->getResultRow(row, label, second, value, valueAction, kind, labelToggle)
                                 : feature->getInfoRow(row, label, second, value, kind);
            if (!has)
                break;
            // The first row starts 24 below the top edge, clear of the feature's label at 18.
            const int32_t cy = top + 6 + 18 * (row + 1);
            context.setJustification(DeviceContext::kLeft);
            context.setFont(0);
            // The label has 20 pixels and the value the next 120, set to the right so that the
            // values line up.
            drawText(context, label, cx, cx + 20, cy, cy + 18, false, false, 0);
            context.setJustification(DeviceContext::kRight);
            context.setFont(4);
            drawText(context, value, cx + 20, cx + 140, cy, cy + 18, false, false, 0);
            context.setJustification(DeviceContext::kLeft);
            context.setFont(0);
        }
    }
    context.setFont(0);
    Control::setDirty(false);
}
