/*
 * Runs a row of touch icons arranged in pages, where a page is a list of integer icon types. The
 * load method fills the pages from the settings; adding, removing and paging change only memory
 * until save writes them back. Both paint and touchPress walk the current page from the left with
 * the same slot rule, so a touch finds the icon drawn there. A bitmap lookup driven by the system
 * configuration decides whether an icon is shown and may be pressed, and a press is then passed on
 * to a client, the command bus or the display settings.
 */
#include "screens/core/ExtraMenu.h"
#include "devices/BusNames.h"
#include "screens/core/BusNames.h"

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "devices/Sound.h"
#include "features/core/FeatureList.h"
#include "geometry/windows/RotateOffsetWindows.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "screens/core/ExtraMenuClient.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/MotionClient.h"
#include "screens/core/ToolBarIcons.h"
#include "storage/SettingKey.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"

#include <cstdio>
#include <new>

CountPtr<Control> gExtraMenu;

// The cast is unchecked, so gExtraMenu may hold nothing but an ExtraMenu. The answer is null while
// it is unset, and callers have to test for that.
ExtraMenu* extraMenu() { return gExtraMenu.isValid() ? static_cast<ExtraMenu*>(&*gExtraMenu) : nullptr; }

namespace {

// The extra menu's keys of section 12; per page "EM_nIcons0", per icon "EM_icons0_1".
struct ExtraMenuKeys {
    static constexpr uint16_t kSection = 12;
    static constexpr SettingKey<uint32_t> kPageCount{kSection, "EM_nPages", 0};
    static constexpr SettingKey<uint32_t> kIconCount{kSection, "EM_nIcons", 0};
    static constexpr SettingKey<uint32_t> kIcon{kSection, "EM_icons", 0};
    // Tells a menu the user has emptied from one never touched; a page count of 0 alone cannot
    // show the difference.
    static constexpr SettingKey<bool> kUserUpdated{kSection, "EM_userUpdated", false};
};

// Types above the last and the separator take no slot.
bool takesSlot(int32_t type)
{
    // The unsigned cast turns a negative type into a huge number, so one comparison rejects both
    // ends: -1 becomes 4294967295 and takes no slot.
    return static_cast<uint32_t>(type) <= static_cast<uint32_t>(ExtraMenu::kLastType) && type != ExtraMenu::kSeparator;
}

bool zCnc() { return gSystemConfig.isZCncEnabled(true); }

bool cncSwitchOn(ExtraMenuClient::CncSwitch which) { return extraMenuClient().isCncSwitchOn(which); }

// The letters of the send icons 2-10.
const char kSendLetters[] = "XYZQRDLWA";

void logSaveFailure(const char* key)
{
    // A key too long for the 80 bytes is cut short by snprintf, never written past the end.
    char line[80];
    std::snprintf(line, sizeof line, "Unable to save %s to Sram", key);
    logLine(line);
}

}  // namespace

ExtraMenu::ExtraMenu() : Window(ScrRect(136, 509, 799, 599), WID_MAIN_BOTTOM)
{
    addChild(CountPtr<Control>(new (std::nothrow) DeepControl(ScrRect(0, 11, getMaxX() - 10, getMaxY() - 10), 0)));
}

ExtraMenu::~ExtraMenu() { mPages.removeAll(); }

// Null means the icon is not available under the present configuration: paint then leaves its slot
// blank and touchPress ignores it. The state is read anew on each call, so a toggled switch shows
// its other bitmap at the next paint.
ScrBitmap* ExtraMenu::getIconBitmap(int32_t type)
{
    const SystemConfig& config = gSystemConfig;
    const bool cnc = config.isCncEnabled();
    switch (type) {
    case 2:
        return &gEmSendXBitmap;
    case 3:
        return &gEmSendYBitmap;
    case 4:
        return config.isZAxisEnabled() ? &gEmSendZBitmap : nullptr;
    case 5:
        return config.isQAxisEnabled() ? &gEmSendQBitmap : nullptr;
    case 6:
        return &gEmSendRBitmap;
    case 7:
        return &gEmSendDBitmap;
    case 8:
        return &gEmSendLBitmap;
    case 9:
        return &gEmSendWBitmap;
    case 10:
        return &gEmSendThetaBitmap;
    case 11:
        return &gEmSendPromptBitmap;
    case 12:
        if (!config.isLaserPointerEnabled())
            return nullptr;
        return extraMenuClient().isLaserPointerOn() ? &gEmLaserOnBitmap : &gEmLaserOffBitmap;
    case 13:
        return config.isOeEnabled() ? &gEmTeachCapBitmap : nullptr;
    case 14:
        if (!cnc)
            return nullptr;
        return cncSwitchOn(ExtraMenuClient::CncSwitch::FineSpeed) ? &gEmSpeedOneBitmap : &gEmSpeedThreeBitmap;
    case 15:
        if (!cnc)
            return nullptr;
        return cncSwitchOn(ExtraMenuClient::CncSwitch::AxisLock) ? &gEmAxisLockOnBitmap : &gEmAxisLockOffBitmap;
    case 16:
        if (!cnc)
            return nullptr;
        return cncSwitchOn(ExtraMenuClient::CncSwitch::PartFollow) ? &gEmPartFollowOnBitmap : &gEmPartFollowOffBitmap;
    case 17:
        if (!cnc)
            return nullptr;
        return cncSwitchOn(ExtraMenuClient::CncSwitch::Motors) ? &gEmMotorsOnBitmap : &gEmMotorsOffBitmap;
    case 18:
        return cnc ? &gEmGotoFeatureBitmap : nullptr;
    case 19:
        return config.isFull3D() ? &gEmRotateAxisBitmap : nullptr;
    case 20:
        return config.isAutoFocusAvailable() && zCnc() ? &gEmAutoFocusBitmap : nullptr;
    case 21:
        return cnc ? &gEmGotoPositionBitmap : nullptr;
    case 22:
        return &gEmSendTwoBitmap;
    case 23:
        return &gEmZeroTwoBitmap;
    case 24:
        return zCnc() ? &gEmJogUpBitmap : nullptr;
    case 25:
        return zCnc() ? &gEmJogDownBitmap : nullptr;
    case 26:
        // Without display settings the decimal picture is used.
        return gDisplaySettings.isValid() && gDisplaySettings->isDms() ? &gEmAngleDmsBitmap : &gEmAngleDecimalBitmap;
    case 27:
        return &gEmReportHeaderBitmap;
    case 28:
        // Needs the Z and Q axes together, plus at least one of VED and OE. With Z, Q and OE on
        // and VED off the icon is available; with Z and Q alone it is not.
        if (!config.isZAxisEnabled() || !config.isQAxisEnabled() || !(config.isVedEnabled() || config.isOeEnabled()))
            return nullptr;
        return &gEmSendFourBitmap;
    default:
        return nullptr;
    }
}

ScrBitmap* ExtraMenu::getFirstLookBitmap(int32_t type)
{
    // Asking getIconBitmap first keeps unavailable icons null here too. After that the switchable
    // types get one fixed picture, whatever their present state.
    ScrBitmap* bitmap = getIconBitmap(type);
    if (bitmap == nullptr)
        return nullptr;
    switch (type) {
    case 12:
        return &gEmLaserOnBitmap;
    case 14:
        return &gEmSpeedOneBitmap;
    case 15:
        return &gEmAxisLockOnBitmap;
    case 16:
        return &gEmPartFollowOnBitmap;
    case 17:
        return &gEmMotorsOnBitmap;
    case 26:
        return &gEmAngleDmsBitmap;
    default:
        return bitmap;
    }
}

bool ExtraMenu::currentPageOf(CountPtr<Page>& out) const
{
    // True guarantees that out holds a valid page, though it may be an empty one. The sign is
    // tested before the cast because a negative index would turn into a large unsigned one.
    return mCurrentPage >= 0 && mPages.get(static_cast<uint32_t>(mCurrentPage), out) && out.isValid();
}

// Answers a copy, so changing the result does not change the menu; an index past the end gives an
// empty array.
Array<int32_t> ExtraMenu::page(uint32_t index) const
{
    CountPtr<Page> p;
    if (mPages.get(index, p) && p.isValid())
        return *p;
    return Array<int32_t>();
}

void ExtraMenu::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    Window::paint(context, x, y, mode);
    const ScrRect& r = *getRect();
    const int32_t half = static_cast<int32_t>(mIconSpacing / 2);
    // The centre of the current slot, half a spacing in from its left edge. Icons are placed from
    // getRect alone; x and y go only to Window::paint.
    int32_t cx = r.getLeft() + half;
    const int32_t cy = (r.getTop() + r.getBottom()) / 2;
    Control::setDirty(false);
    CountPtr<Page> current;
    if (!currentPageOf(current))
        return;
    for (uint32_t i = 0; i < current->count(); ++i) {
        int32_t type = 0;
        current->get(i, type);
        if (type == kSeparator) {
            // After an icon the bar sits on the border between two slots. With a left edge of 136
            // and a spacing of 80, cx is 256 after one icon, the border is at 216 and the bar
            // starts at 215. A separator does not advance cx, so it uses up no width.
            const int32_t left = cx > r.getLeft() + half + 2 ? cx - half - 1 : cx;
            context.fillRect(static_cast<uint32_t>(left), static_cast<uint32_t>(left + 2),
                             static_cast<uint32_t>(r.getTop() + 16), static_cast<uint32_t>(r.getBottom() - 12),
                             kSeparatorColour);
            continue;
        }
        if (!takesSlot(type))
            continue;
        // A missing bitmap still advances cx below, so the icons after it keep their places and
        // match the slots touchPress counts.
        if (ScrBitmap* bitmap = getIconBitmap(type))
            drawBitmap(context, bitmap, static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), true, true, 0, false);
        cx += static_cast<int32_t>(mIconSpacing);
        // cx - half is the left edge of the next slot; once that lies beyond the row, nothing
        // further is drawn.
        if (cx - half > r.getRight())
            break;
    }
}

// Only the horizontal position picks the icon. The touch counts as handled even when it hits a
// blank slot or there is no page, and the sound is played in those cases too.
bool ExtraMenu::touchPress(const ScrPoint& point, int32_t)
{
    playSound(1);
    const int32_t x = point.getX() - getRect()->getLeft();
    CountPtr<Page> current;
    if (!currentPageOf(current))
        return true;
    int32_t slot = 0;
    for (uint32_t i = 0; i < current->count(); ++i) {
        int32_t type = 0;
        current->get(i, type);
        if (!takesSlot(type))
            continue;
        // Slots are half-open, so a border belongs to the icon on its right. With a spacing of 80,
        // x = 160 falls in the third slot, 160 to 239.
        if (x >= slot && x < slot + static_cast<int32_t>(mIconSpacing)) {
            if (getIconBitmap(type) != nullptr) {
                // Noted before the action runs, so that touchRelease can tell whether a jog icon
                // was the one pressed.
                mLastPressed = type;
                carryOut(type);
            }
            break;
        }
        slot += static_cast<int32_t>(mIconSpacing);
    }
    return true;
}

// The first log line is written for any release, whichever icon was pressed. Only types 24 and 25
// clear mLastPressed; after other icons it keeps its value.
void ExtraMenu::touchRelease(const ScrPoint&)
{
    logLine("Released Jog Button");
    if (mLastPressed == 24 || mLastPressed == 25) {
        mLastPressed = 0;
        logLine("Button was jog");
    }
}

// Relies on touchPress having found a bitmap for the type: apart from the tests for 11 and 26,
// availability is not checked again here. A new caller has to make that check first.
void ExtraMenu::carryOut(int32_t type)
{
    if (type >= 2 && type <= 10) {
        // The letters start at type 2: type 5 gives index 3, which is Q, and type 10 gives index
        // 8, which is A.
        extraMenuClient().sendValue(kSendLetters[type - 2]);
        return;
    }
    switch (type) {
    case 11:
        if (gLastFeature.isValid())
            extraMenuClient().openSendPrompt();
        return;
    case 12:
        extraMenuClient().toggleLaserPointer();
        return;
    case 13:
        extraMenuClient().teachOpticalEdge();
        return;
    case 14:
        extraMenuClient().toggleCncSwitch(ExtraMenuClient::CncSwitch::FineSpeed);
        return;
    case 15:
        extraMenuClient().toggleCncSwitch(ExtraMenuClient::CncSwitch::AxisLock);
        return;
    case 16:
        extraMenuClient().toggleCncSwitch(ExtraMenuClient::CncSwitch::PartFollow);
        return;
    case 17:
        extraMenuClient().toggleCncSwitch(ExtraMenuClient::CncSwitch::Motors);
        return;
    case 18:
        motionClient().gotoSelectedFeature();
        return;
    case 19:
        openRotateAxisWindow();
        return;
    case 20:
        motionClient().autoFocus();
        return;
    case 21:
        motionClient().openGotoPosition();
        return;
    case 22:
        EVT_SetEventName(evt::kSendTwo);
        return;
    case 23:
        EVT_SetEventName(evt::kZeroTwo);
        return;
    case 24:
        motionClient().jogUp();
        return;
    case 25:
        motionClient().jogDown();
        return;
    case 26:
        if (gDisplaySettings.isValid())
            gDisplaySettings->setDms(!gDisplaySettings->isDms());
        // The angle setting is shared, not private to this row, so the whole desktop is painted
        // and not just the icon.
        if (gDesktop.isValid()) {
            ScrContext context;
            gDesktop->paint(context, 0, 0, 0);
        }
        return;
    case 27:
        extraMenuClient().openReportHeader();
        return;
    case 28:
        EVT_SetEventName(evt::kSendFourPlus);
        return;
    default:
        return;
    }
}

// Draws at once through a context of its own instead of waiting for a later paint.
void ExtraMenu::repaintNow()
{
    ScrContext context;
    paint(context, 0, 0, 0);
}

void ExtraMenu::load()
{
    mCurrentPage = 0;
    mPages.removeAll();
    const uint32_t stored = ExtraMenuKeys::kPageCount.read();
    // Both counts are capped before their loops, so a damaged stored number cannot cause an
    // endless run of reads.
    const uint32_t pages = stored < kMaxPages ? stored : kMaxPages;
    for (uint32_t i = 0; i < pages; ++i) {
        const uint32_t icons = ExtraMenuKeys::kIconCount.readAt(int32_t(i));
        // Empty pages are skipped and the later ones move up: stored icon counts of 3, 0 and 2
        // give two pages, with indexes 0 and 1.
        if (icons == 0)
            continue;
        CountPtr<Page> page(new (std::nothrow) Page);
        if (!page.isValid())
            continue;
        const uint32_t count = icons < kMaxIcons ? icons : kMaxIcons;
        for (uint32_t j = 0; j < count; ++j) {
            page->append(static_cast<int32_t>(ExtraMenuKeys::kIcon.readAt(int32_t(i), int32_t(j))));
        }
        mPages.append(page);
    }
    mUserUpdated = ExtraMenuKeys::kUserUpdated.read();
    // A full 3D system with nothing stored starts with one page holding the rotate icon. The user
    // flag stops that page from coming back after the user has cleared the menu.
    if (stored == 0 && !mUserUpdated && gSystemConfig.isFull3D()) {
        CountPtr<Page> page(new (std::nothrow) Page);
        if (page.isValid()) {
            page->append(19);
            mPages.append(page);
        }
    }
}

void ExtraMenu::save()
{
    // Runs from the end because removeAt shifts the later pages down; going forwards would skip
    // the page after a removed one. Empty pages have to go before the count is written, so that
    // count and indexes agree.
    for (uint32_t i = mPages.count(); i-- > 0;) {
        CountPtr<Page> page;
        if (!mPages.get(i, page) || !page.isValid() || page->count() == 0)
            mPages.removeAt(i);
    }
    if (!ExtraMenuKeys::kPageCount.write(mPages.count()))
        logLine("Unable to save EM_nPages to Sram");
    // Keys of pages dropped since the last save are not erased; load does not reach them because
    // it stops at the stored page count. A failed write is logged and the rest are still
    // attempted.
    for (uint32_t i = 0; i < mPages.count(); ++i) {
        CountPtr<Page> page;
        mPages.get(i, page);
        if (!ExtraMenuKeys::kIconCount.writeAt(int32_t(i), page->count()))
            logSaveFailure(IndexedKeyText(ExtraMenuKeys::kIconCount.key, int32_t(i)).text);
        for (uint32_t j = 0; j < page->count(); ++j) {
            int32_t type = 0;
            page->get(j, type);
            if (!ExtraMenuKeys::kIcon.writeAt(int32_t(i), int32_t(j), static_cast<uint32_t>(type)))
                logSaveFailure(IndexedKeyText(ExtraMenuKeys::kIcon.key, int32_t(i), int32_t(j)).text);
        }
    }
    if (!ExtraMenuKeys::kUserUpdated.write(mUserUpdated))
        logLine("Unable to save mUserUpdated to Sram");
}

void ExtraMenu::addIcon(int32_t type)
{
    if (mPages.count() == 0) {
        CountPtr<Page> page(new (std::nothrow) Page);
        if (page.isValid())
            mPages.append(page);
    }
    CountPtr<Page> current;
    if (currentPageOf(current)) {
        int32_t slots = 0;
        for (uint32_t i = 0; i < current->count(); ++i) {
            int32_t t = 0;
            current->get(i, t);
            slots += takesSlot(t) ? 1 : 0;
        }
        const int32_t spacing = static_cast<int32_t>(mIconSpacing);
        int32_t width = spacing / 2 + slots * spacing;
        if (type != kSeparator)
            width += spacing;
        // The half spacing cancels out, leaving the slots in use plus the new one, times the
        // spacing. With a spacing of 80 and a limit of 663, an eighth icon fits at 640 and a ninth
        // at 720 is refused, while a separator adds no width.
        if (width - spacing / 2 < getMaxX()) {
            current->append(type);
            repaintNow();
        }
    }
    // Set even when the icon found no room; it reaches the settings only through save.
    mUserUpdated = true;
}

// Unlike addIcon this neither tests the width nor repaints, and the current page stays as it was.
// Types beyond kMaxIcons are dropped.
void ExtraMenu::appendPage(const int32_t* types, uint32_t count)
{
    CountPtr<Page> page(new (std::nothrow) Page);
    if (!page.isValid())
        return;
    for (uint32_t i = 0; i < count && i < kMaxIcons; ++i)
        page->append(types[i]);
    if (mPages.append(page))
        mUserUpdated = true;
}

void ExtraMenu::removeLastIcon()
{
    CountPtr<Page> current;
    if (currentPageOf(current)) {
        int32_t last = 0;
        // A separator counts as an entry of its own here. A page emptied this way stays in the
        // list until save drops it.
        if (current->removeLast(last))
            repaintNow();
    }
    mUserUpdated = true;
}

void ExtraMenu::nextPage(bool allowNewPage)
{
    CountPtr<Page> left;
    // Has to be read before the index moves, as it describes the page being left. Requiring icons
    // on it stops repeated presses from piling up empty pages.
    const bool leftHeldIcons = currentPageOf(left) && left->count() > 0;
    ++mCurrentPage;
    // With two pages and the second one showing, the index becomes 2: a new page is added there if
    // allowed, otherwise the view wraps to page 0. It also wraps when the new page cannot be
    // created or appended.
    if (static_cast<uint32_t>(mCurrentPage) >= mPages.count()) {
        CountPtr<Page> page;
        if (allowNewPage && leftHeldIcons)
            page = new (std::nothrow) Page;
        if (page.isValid() && mPages.append(page))
            mCurrentPage = static_cast<int32_t>(mPages.count()) - 1;
        else
            mCurrentPage = 0;
    }
    repaintNow();
}

void ExtraMenu::previousPage(bool allowNewPage)
{
    CountPtr<Page> last;
    // Looks at the last page, not the current one, because a new page would follow it. No pages at
    // all counts as filled, so the first page can be created here, which nextPage does not do.
    const bool lastHeldIcons =
        mPages.count() == 0 || (mPages.get(mPages.count() - 1, last) && last.isValid() && last->count() > 0);
    if (mCurrentPage > 0) {
        --mCurrentPage;
    } else {
        if (allowNewPage && lastHeldIcons) {
            CountPtr<Page> page(new (std::nothrow) Page);
            if (page.isValid())
                mPages.append(page);
        }
        // From page 0 of three this shows index 3 if a page was just added, otherwise index 2.
        mCurrentPage = mPages.count() > 0 ? static_cast<int32_t>(mPages.count()) - 1 : 0;
    }
    repaintNow();
}

void repaintExtraMenu()
{
    ExtraMenu* menu = extraMenu();
    // The paint below goes straight to the screen, so it is held back during setup and while
    // another main tab is showing, where it would draw over other content.
    if (menu == nullptr || gSetupActive || currentMainTabKind() != kTabUser)
        return;
    ScrContext context;
    menu->paint(context, 0, 0, 0);
}
