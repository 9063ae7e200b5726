/*
 * Draws the strip of main tabs and turns touches on it into "Select Main Tab" commands. The
 * strip's constructor fills gMainTabKinds from the configuration, and a tab's id is its position
 * in that table, from which the commands look up its kind. Two notions of selection run side by
 * side: the look, kept in the Tab objects and moved by touchPress and selectTab, and
 * gCurrentMainTab, moved by selectMainTabCommand. A tab's name is fetched by command while it is
 * painted, so a changed light face needs just a repaint.
 */
#include "screens/core/MainTabsWindow.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/BusNames.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/LampSettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "services/Archive.h"
#include "string/String.h"
#include "ui/ModalWindow.h"

int16_t gMainTabKinds[MainTabsWindow::kMaxTabs] = {kTabNone, kTabNone, kTabNone, kTabNone, kTabNone};
int32_t gMainTabCount = 0;
// A position, not a kind: with kinds 0, 1 and 4 present, the value 2 means kind 4.
int16_t gCurrentMainTab = 0;
int16_t gLightTabFace = 0;
int16_t gMeasureTab3D = 0;
MainTabsWindow* gMainTabs = nullptr;

namespace {

constexpr uint16_t kSelectedFill = 22933;
constexpr uint16_t kPlainFill = 6342;
constexpr uint16_t kFaceColor = 0xFFFF;
constexpr int32_t kArchiveImageMode = 6;
// How far a tab's slanted side reaches in at its top: the overlap of two neighbouring tabs.
constexpr int32_t kTabSlant = MainTabsWindow::kTabWidth - MainTabsWindow::kTabStep;
constexpr int32_t kSmallestTabText = 12;

bool archiveShowsImage()
{
    // The archive exists only with video edge detection; its links are not asked otherwise.
    if (!gSystemConfig.isVedEnabled())
        return false;
    return archiveViewClient().isImageFeatureShown() && archiveViewClient().archiveMode() == kArchiveImageMode;
}

bool lightTabWanted()
{
    // Without video edge detection the tab is not wanted, whatever the lamps offer; with it, one
    // of the two faces is enough.
    return gSystemConfig.isVedEnabled() &&
           (gSystemConfig.isLightControlAvailable() || gLampSettings.isImageControlAllowed());
}

}  // namespace

Tab::Tab(const ScrRect& rect, int16_t id, const char* pressCommand, const char* textCommand, bool selected,
         bool recordingHighlight)
    : ButtonControl(rect, id, pressCommand, kFaceColor, 0, 0, false, "", 0, "", "", false, "", true),
      mTextCommand(textCommand), mSelected(selected), mRecordingHighlight(recordingHighlight)
{}

Tab::~Tab() = default;

void Tab::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r = *getRect();
    r.offset(x, y);
    drawTabShape(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mSelected ? kSelectedFill : kPlainFill,
                 !mSelected, 0);
    // Filled by the command through the pointer, which is good only during this call. For a
    // position without a kind the command writes nothing and the tab is drawn without a label.
    // Asking for the light tab's name may also correct gLightTabFace.
    String text;
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(getId()));
    input.setPointer(1, &text);
    ParamList output;
    CMD_Execute(mTextCommand.c_str(), input, output);
    if (text.length() > 0) {
        int32_t scheme = mSelected ? 5 : 6;
        if (mRecordingHighlight && gProgramManager.isRecording())
            scheme = mSelected ? 20 : 21;
        context.setColor(scheme);
        context.setFontSize(16);
        context.setJustification(DeviceContext::kCentre);
        // Between the slanted sides, which the neighbouring tabs overlap; a long word is drawn smaller.
        drawShrinkingText(context, text, r.getLeft() + kTabSlant, r.getRight() - kTabSlant, r.getTop(), r.getBottom(),
                          kSmallestTabText);
    }
    setDirty(false);
}

MainTabsWindow::MainTabsWindow() : Window(ScrRect(136, 484, 799, 508), WID_MAIN_TABS)
{
    gMainTabCount = 0;
    for (int16_t& kind : gMainTabKinds)
        kind = kTabNone;
    const bool ved = gSystemConfig.isVedEnabled();
    // Indexed by kind. Unwanted kinds leave no gap: without video edge detection but with the
    // extra tab, kinds 0, 1 and 4 take positions 0, 1 and 2. The first two are wanted
    // unconditionally, which lets position 1 stand for the program tab in appendTab.
    const bool wanted[kMaxTabs] = {
        true, true, lightTabWanted(), ved, gSetupSettings.isValid() && gSetupSettings->isShowExtraTab(),
    };
    const auto lastColumn = static_cast<int16_t>(getMaxX());
    // Position 0 lies at the right and the later ones step left by 110: with a last column of 663
    // the left edges run 520, 410, 300, 190, 80.
    auto x = static_cast<int16_t>(lastColumn - 143);
    int16_t lastLeft = x;
    for (int16_t kind = 0; kind < kMaxTabs; ++kind) {
        if (!wanted[kind])
            continue;
        const auto position = static_cast<int16_t>(gMainTabCount);
        appendTab(x, position);
        gMainTabKinds[position] = kind;
        ++gMainTabCount;
        lastLeft = x;
        x = static_cast<int16_t>(x - kTabStep);
    }
    // lastLeft is the edge of the leftmost tab built, so the empty left part of the strip stays
    // outside the exclusion.
    gVideoTouchExclusions.push(CountPtr<ScrRect>(new ScrRect(static_cast<int16_t>(mRect.getLeft() + lastLeft),
                                                             mRect.getTop(), mRect.getRight(), mRect.getBottom())));
}

MainTabsWindow::~MainTabsWindow()
{
    // Cleared only if it still points here; a strip that has already taken this one's place keeps
    // the pointer.
    if (gMainTabs == this)
        gMainTabs = nullptr;
    mTabs.removeAll();
}

void MainTabsWindow::appendTab(int16_t x, int16_t position)
{
    // Relative to the strip, last column included: x to x + 124. The next tab starts 110 further
    // left, so neighbours share 15 columns.
    const ScrRect rect(x, 0, static_cast<int16_t>(x + kTabWidth - 1), static_cast<int16_t>(getMaxY()));
    CountPtr<Tab> tab(
        new Tab(rect, position, cmd::kSelectMainTab.text, cmd::kGetTabName.text, position == 0, position == 1));
    if (tab.isValid()) {
        tab->setOrigin(static_cast<int16_t>(mOriginX + mRect.getLeft()),
                       static_cast<int16_t>(mOriginY + mRect.getTop()));
        mTabs.append(tab);
    }
}

// The pointer does not keep the tab alive, so it must not be held across updateLightTab or the
// strip's destruction.
Tab* MainTabsWindow::tabAt(int32_t index)
{
    int32_t i = 0;
    for (auto* node = mTabs.firstPos(); mTabs.validPos(node); node = mTabs.nextPos(node), ++i) {
        CountPtr<Tab> tab;
        if (i == index && mTabs.getPos(node, tab))
            return &*tab;
    }
    return nullptr;
}

void MainTabsWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (!isHidden() && !archiveShowsImage()) {
        const auto cx = static_cast<int16_t>(x + mRect.getLeft());
        const auto cy = static_cast<int16_t>(y + mRect.getTop());
        CountPtr<Tab> selected;
        for (auto* node = mTabs.firstPos(); mTabs.validPos(node); node = mTabs.nextPos(node)) {
            CountPtr<Tab> tab;
            mTabs.getPos(node, tab);
            if (!tab->isSelected())
                tab->paint(context, cx, cy, mode);
            else
                selected = tab;
        }
        if (selected.isValid())
            selected->paint(context, cx, cy, mode);
    }
    // Cleared even when nothing was drawn, so a hidden strip, or one giving way to the archive's
    // image, does not stay dirty.
    setDirty(false);
}

bool MainTabsWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (isHidden())
        return false;
    const ScrPoint local(static_cast<int16_t>(point.getX() - mRect.getLeft()),
                         static_cast<int16_t>(point.getY() - mRect.getTop()));
    // The limit for a near miss: a tab must be strictly closer than this. With a zone of 10, tabs
    // at 7 and 4 leave the one at 4; without settings the limit is 0 and only a direct hit counts.
    uint32_t best = gSetupSettings.isValid() ? static_cast<uint32_t>(gSetupSettings->getTouchZone()) : 0;
    CountPtr<Tab> pressed;
    CountPtr<Tab> nearest;
    for (auto* node = mTabs.firstPos(); mTabs.validPos(node); node = mTabs.nextPos(node)) {
        CountPtr<Tab> tab;
        mTabs.getPos(node, tab);
        const uint32_t distance = tab->distanceTo(local);
        // In the columns two neighbours share, both are at distance 0; the one earlier in the list
        // is asked first, and the walk goes on if it does not take the press.
        if (distance == 0) {
            if (tab->touchPress(local, touchFlag)) {
                pressed = tab;
                break;
            }
        } else if (distance < best) {
            best = distance;
            nearest = tab;
        }
    }
    if (!pressed.isValid() && nearest.isValid() && nearest->touchPress(local, touchFlag))
        pressed = nearest;
    // While measuring, the program tab's press is refused by its command: the look stays.
    if (pressed.isValid() && !(gMeasuring && pressed->hasRecordingHighlight())) {
        for (auto* node = mTabs.firstPos(); mTabs.validPos(node); node = mTabs.nextPos(node)) {
            CountPtr<Tab> tab;
            mTabs.getPos(node, tab);
            tab->setSelected(tab == pressed);
        }
        setDirty(true);
    }
    return false;
}

void MainTabsWindow::selectTab(int16_t kind, bool notify)
{
    const int16_t position = tabIndexOfKind(kind);
    if (position >= kMaxTabs)
        return;
    for (auto* node = mTabs.firstPos(); mTabs.validPos(node); node = mTabs.nextPos(node)) {
        CountPtr<Tab> tab;
        mTabs.getPos(node, tab);
        tab->setSelected(tab->getId() == position);
    }
    setDirty(true);
    // Without notify only the look moves; gCurrentMainTab and the bottom bar are left alone.
    if (notify) {
        ParamList input;
        // 256 is the command's 0x100 bit: position 1 is sent as 257 and masked back to 1. Without
        // the bit, selecting the current measure tab again would count as a touch and could flip
        // gMeasureTab3D.
        input.setShort(0, static_cast<uint16_t>(position + 256));
        ParamList output;
        CMD_Execute(cmd::kSelectMainTab, input, output);
    }
}

void MainTabsWindow::updateLightTab()
{
    if (lightTabWanted()) {
        if (gMainTabCount < 3) {
            // The third place from the right by the constructor's measure: 143 for the first tab
            // plus two steps of 110.
            const auto x = static_cast<int16_t>(getMaxX() - 363);
            const ScrRect rect(x, 0, static_cast<int16_t>(x + kTabWidth - 1), static_cast<int16_t>(getMaxY()));
            CountPtr<Tab> tab(new Tab(rect, 2, cmd::kSelectMainTab.text, cmd::kGetTabName.text, false, false));
            if (tab.isValid()) {
                tab->setOrigin(static_cast<int16_t>(mOriginX + mRect.getLeft()),
                               static_cast<int16_t>(mOriginY + mRect.getTop()));
                mTabs.append(tab);
                ++gMainTabCount;
            }
        }
        return;
    }
    const int16_t position = tabIndexOfKind(kTabLight);
    if (position < kMaxTabs) {
        for (auto* node = mTabs.firstPos(); mTabs.validPos(node); node = mTabs.nextPos(node)) {
            CountPtr<Tab> tab;
            mTabs.getPos(node, tab);
            if (tab->getId() == position) {
                // The node is gone after this, so the walk must end here rather than ask for its
                // successor.
                mTabs.removeNode(node);
                --gMainTabCount;
                break;
            }
        }
    }
    if (currentMainTabKind() == kTabLight && gCurrentMainTab > 0)
        --gCurrentMainTab;
}

int16_t tabIndexOfKind(int16_t kind)
{
    for (int16_t position = 0; position < MainTabsWindow::kMaxTabs; ++position) {
        if (gMainTabKinds[position] == kind)
            return position;
    }
    // Not a valid index into the table: callers compare with kMaxTabs before using the answer.
    return MainTabsWindow::kMaxTabs;
}

int16_t currentMainTabKind()
{
    if (gCurrentMainTab < 0 || gCurrentMainTab >= MainTabsWindow::kMaxTabs)
        return kTabNone;
    return gMainTabKinds[gCurrentMainTab];
}
