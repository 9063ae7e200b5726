/*
 * Runs the setup centre's item list: which pages are on offer, the title bar, the left pane with
 * its rows and scroll buttons, and the commands behind them. buildSetupItems filters a fixed table
 * by the system configuration and makes the pages. Choosing a row leads to selectSetupItemCommand,
 * which saves the page being left, switches to the new one and marks what must be repainted; both
 * scroll commands end in that same command. They share the item list, top item, current item and
 * selected row as globals, the last held as a button id.
 */
#include "setup/SetupItemList.h"
#include "setup/BusNames.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/MainTopStatusBar.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadIcons.h"
#include "screens/core/SetupPage.h"
#include "setup/ClockPage.h"
#include "setup/DebugPage.h"
#include "setup/DisplayPage.h"
#include "setup/EncodersPage.h"
#include "setup/ErrorMapPage.h"
#include "setup/HardwarePage.h"
#include "setup/HeaderPage.h"
#include "setup/HotKeysPage.h"
#include "setup/LampsPage.h"
#include "setup/LanguagePage.h"
#include "setup/MagnificationsPage.h"
#include "setup/MeasurePage.h"
#include "setup/MemoryPage.h"
#include "setup/MiscellaneousPage.h"
#include "setup/NlecPage.h"
#include "setup/OemPage.h"
#include "setup/OpticalEdgeValuesPage.h"
#include "setup/PortsPage.h"
#include "setup/PrintPage.h"
#include "setup/ProbePage.h"
#include "setup/ProgrammingPage.h"
#include "setup/SetupWindow.h"
#include "setup/SlecPage.h"
#include "setup/SoundPage.h"
#include "setup/SquarenessPage.h"
#include "setup/SupervisorPage.h"
#include "setup/VedPage.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DeepControl.h"
#include "ui/DynamicTextButton.h"
#include "ui/PaintScheduler.h"

#include <new>

namespace {

// The title's box, as the main screen's title has it.
constexpr int32_t kTitleBottom = 59;

constexpr uint16_t kListPaneColor = 22933;
constexpr uint16_t kRowColor = 65535;
constexpr uint16_t kSelectedRowColor = 61951;
constexpr int32_t kSelectedRowScheme = 4;
constexpr int32_t kWide1Key = 1;
constexpr int32_t kPage = SetupLeftSideWindow::kRows;

enum class When {
    Always,
    Full3D,
    Video,
    OpticalEdgeOnly,
    Cnc,
    CncJoystickPid,
    CncOpticalEdge,
    NotCnc,
    Lights,
    Zoom,
    Level2,
    Level2CncBoard,
    Level2OpticalEdge,
    Level2Debug,
};

struct ItemRow {
    const char* key;
    When when;
    SetupPageMaker own;  // the setup centre's own page; null while not built or a lower module's
};

// The fixed order of the list. Items of the modules below (the CNC pages, "Zoom") come through
// their registered makers; so may a test's pages for any row.
const ItemRow kItemRows[] = {
    {"SetupLanguage", When::Always, makeLanguagePage},
    {"SetupSupervisor", When::Always, makeSupervisorPage},
    {"SetupEncoders", When::Always, makeEncodersPage},
    {"SetupSquareness", When::Always, makeSquarenessPage},
    {"SetupSLEC", When::Always, makeSlecPage},
    {"NlecOption", When::Always, makeNlecPage},
    {"3DErrorComp", When::Full3D, makeErrorMapPage},
    {"SetupProbe", When::Full3D, makeProbePage},
    {"SetupVed", When::Video, makeVedPage},
    {"Magnifications", When::Video, makeMagnificationsPage},
    {"Programming", When::Video, makeProgrammingPage},
    {"Magnifications", When::OpticalEdgeOnly, makeMagnificationsPage},
    {"SetupMeasure", When::Always, makeMeasurePage},
    {"SetupDisplay", When::Always, makeDisplayPage},
    {"SetupHeader", When::Always, makeHeaderPage},
    {"SetupPrint", When::Always, makePrintPage},
    {"SetupPorts", When::Always, makePortsPage},
    {"SetupClock", When::Always, makeClockPage},
    {"SetupSound", When::Always, makeSoundPage},
    {"Lamps", When::Lights, makeLampsPage},
    {"SetupMiscellaneous", When::Always, makeMiscellaneousPage},
    {"CncGeneral", When::Cnc, nullptr},
    {"Buttons", When::Cnc, nullptr},
    {"CncSetup", When::Cnc, nullptr},
    {"CncTest", When::Cnc, nullptr},
    {"Joystick", When::Cnc, nullptr},
    {"JoystickPid", When::CncJoystickPid, nullptr},
    {"DigPos", When::Cnc, nullptr},
    {"SoftwareFence", When::Cnc, nullptr},
    {"AutoHome", When::Cnc, nullptr},
    {"ProbePath", When::CncOpticalEdge, nullptr},
    {"HotKeys", When::NotCnc, makeHotKeysPage},
    {"Zoom", When::Zoom, nullptr},
    {"Hardware", When::Always, makeHardwarePage},
    {"Oem", When::Level2, makeOemPage},
    {"LimitSwitch", When::Level2CncBoard, nullptr},
    {"EdgeValues", When::Level2OpticalEdge, makeOpticalEdgeValuesPage},
    {"Memory", When::Level2, makeMemoryPage},
    {"Debug", When::Level2Debug, makeDebugPage},
};

// Video and OpticalEdgeOnly exclude each other, so of the two "Magnifications" rows at most one is
// listed.
bool holds(When when)
{
    const SystemConfig& config = gSystemConfig;
    // CNC counts here when it is enabled and at least one of XY or Z is too. Level2CncBoard asks
    // only for the enabled flag besides the level, so the limit switch item can appear without the
    // other CNC items.
    const bool cnc = config.isCncEnabled() && (config.isXyCncEnabled(true) || config.isZAxisEnabled());
    const bool level2 = config.getPasswordLevel() >= 2;
    switch (when) {
    case When::Always:
        return true;
    case When::Full3D:
        return config.isFull3D();
    case When::Video:
        return !config.isFull3D() && config.isVedEnabled();
    case When::OpticalEdgeOnly:
        return !config.isFull3D() && !config.isVedEnabled() && config.isOeEnabled();
    case When::Cnc:
        return cnc;
    case When::CncJoystickPid:
        return cnc && config.isJoystickPidEnabled();
    case When::CncOpticalEdge:
        return cnc && config.isOeEnabled();
    case When::NotCnc:
        return !cnc;
    case When::Lights:
        return config.isBottomLightEnabled() || config.isTopLightEnabled() || config.isQuadLightEnabled();
    case When::Zoom:
        return config.isZoomAvailable();
    case When::Level2:
        return level2;
    case When::Level2CncBoard:
        return level2 && config.isCncEnabled();
    case When::Level2OpticalEdge:
        return level2 && config.isOeEnabled();
    case When::Level2Debug:
        return level2 && config.isDebugEnabled();
    }
    return false;
}

int32_t itemCount() { return static_cast<int32_t>(gSetupItems.count()); }

// The smaller of the item count and a page: if a page had 10 rows, 7 items would give 7 and 25
// would give 10.
int32_t visibleRows() { return itemCount() > kPage - 1 ? kPage : itemCount(); }

// Goes through the select command as a touch on that row would, so that scrolling also saves the
// page left and loads the new one. The command expects a button id, hence the added kFirstRow.
int32_t selectRowAgain(int32_t row)
{
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(row + SetupWindow::kFirstRow));
    ParamList output;
    ParamList registered;
    return selectSetupItemCommand(input, output, registered);
}

int32_t selectedRow() { return gSetupSelectedRow - SetupWindow::kFirstRow; }

}  // namespace

// Empties the list and fills it again, so positions held from before may no longer fit;
// selectSetupItemCommand tests its index again after a save for this reason.
void buildSetupItems()
{
    gSetupItems.removeAll();
    for (const ItemRow& row : kItemRows) {
        if (!holds(row.when))
            continue;
        // A registered maker goes before the table's own; a row with neither is left out.
        SetupPageMaker maker = setupPageMaker(row.key);
        if (maker == nullptr)
            maker = row.own;
        if (maker == nullptr)
            continue;
        SetupItem item;
        item.text = new (std::nothrow) String(currentText(row.key));
        item.page = maker();
        // Only items with a page are listed, but the text may be missing if its allocation failed,
        // so readers test it.
        if (item.page.isValid())
            gSetupItems.append(item);
    }
}

// SetupTopLeftWindow

SetupTopLeftWindow::SetupTopLeftWindow() : Window(ScrRect(0, 0, getTopRightPadX() - 10, 94), kId)
{
    // The status bar takes x0 - 80 to x0 - 10; paint keeps the title to x0 - 81, one pixel short
    // of it.
    const int32_t x0 = getTopRightPadX();
    addChild(CountPtr<Control>(new (std::nothrow) MainTopStatusBar(ScrRect(x0 - 80, 0, x0 - 10, 59))));
}

SetupTopLeftWindow::~SetupTopLeftWindow() = default;

void SetupTopLeftWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrRect r(mRect);
    r.offset(x, y);
    const int32_t textRight = getTopRightPadX() - 81;
    context.pushState();
    // Stops at textRight so that the status bar's area is not filled.
    fillRect(context, static_cast<uint32_t>(r.getLeft()), static_cast<uint32_t>(textRight),
             static_cast<uint32_t>(r.getTop()), static_cast<uint32_t>(r.getBottom()), kListPaneColor);
    String message;
    if (topTitleMessage(message)) {
        context.setColor(22);
        drawBitmap(context, padIcon(PadIcon::TitleMessage), static_cast<uint32_t>(r.getLeft() + 18),
                   static_cast<uint32_t>((r.getTop() + r.getBottom()) / 2), true, true, 0, false);
        context.setJustification(DeviceContext::kLeft);
        context.setFontSize(17);
        drawMultilineText(context, message, r.getLeft() + 30, textRight, r.getTop(), r.getBottom(), false, 0);
    } else {
        context.setColor(5);
        context.setFontSize(24);
        String title = currentText("SetupColon");
        SetupItem item;
        // The negative test comes first because the cast would turn -1 into a huge index. Without
        // a valid item the title is just the "SetupColon" text.
        if (gSetupCurrentItem >= 0 && gSetupItems.get(static_cast<uint32_t>(gSetupCurrentItem), item) &&
            item.text.isValid())
            title += *item.text;
        // In a box whose baseline leaves room for the tallest letter (the accent of "Équerrage"),
        // and which a title too long for it is seen to be cut in.
        context.setJustification(DeviceContext::kLeft);
        drawText(context, title, r.getLeft() + 4, textRight, r.getTop(), r.getTop() + kTitleBottom, true, false, 0);
    }
    context.popState();
    // Children are painted last, after the fill and with the drawing state restored.
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// SetupLeftSideWindow

namespace {

// The id doubles as the direction: the scroll commands take 0 as up and anything else as down.
CountPtr<Control> scrollButton(int16_t id, int32_t left, PadIcon icon)
{
    return CountPtr<Control>(new (std::nothrow) ButtonIcon(
        ScrRect(left, 426, 63, 70, ScrRect::kOriginSize), id, cmd::kScrollSetup.text, padIcon(icon), true,
        kListPaneColor, true, cmd::kPageScrollSetup.text, 0, nullptr, nullptr, false));
}

}  // namespace

SetupLeftSideWindow::SetupLeftSideWindow() : Window(ScrRect(0, 95, 155, 599), kId)
{
    addChild(CountPtr<Control>(new (std::nothrow) DeepControl(ScrRect(10, 0, 155, 416), 0)));
    const int32_t upWidth = static_cast<int32_t>(padIcon(PadIcon::ScrollUpArrow)->width);
    addChild(scrollButton(1, upWidth + 20, PadIcon::ScrollDownArrow));
    addChild(scrollButton(0, 20, PadIcon::ScrollUpArrow));
    // Rows are 31 high and start at 23, so row 2 begins at 85. The button ids run on from
    // kFirstRow, which the select and get commands subtract again.
    for (int32_t r = 0; r < kRows; ++r)
        addChild(CountPtr<Control>(new (std::nothrow) DynamicTextButton(
            ScrRect(15, 23 + 31 * r, 135, 31, ScrRect::kOriginSize), static_cast<int16_t>(SetupWindow::kFirstRow + r),
            cmd::kSelectSetupItem.text, cmd::kGetSetupItem.text, DynamicTextButton::kFilled, 14, DeviceContext::kLeft,
            kRowColor)));
}

SetupLeftSideWindow::~SetupLeftSideWindow() = default;

bool SetupLeftSideWindow::keyPress(int32_t key)
{
    if (Window::keyPress(key))
        return true;
    if (key != kWide1Key)
        return false;
    ParamList input;
    input.setShort(0, 1);
    ParamList output;
    CMD_Execute(cmd::kScrollSetup, input, output);
    return true;
}

void SetupLeftSideWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    Window::paint(context, x, y, mode);
    ScrRect r(mRect);
    r.offset(x, y);
    const auto middle = static_cast<uint32_t>((r.getLeft() + r.getRight()) / 2);
    if (gSetupTopItem > 0)
        drawBitmap(context, padIcon(PadIcon::ListUpChevron), middle, static_cast<uint32_t>(r.getTop() + 13), true, true,
                   kRowColor, false);
    // Shown while an item lies below the pane: with 10 rows and a top item of 2, from 13 items on.
    if (gSetupTopItem + kPage < itemCount())
        drawBitmap(context, padIcon(PadIcon::ListDownChevron), middle, static_cast<uint32_t>(r.getBottom() - 98), true,
                   true, kRowColor, false);
    setDirty(false);
}

// The commands

int32_t selectSetupItemCommand(ParamList& input, ParamList&, ParamList&)
{
    const int32_t row = readShortOr(input, 0, 0) - SetupWindow::kFirstRow;
    const int32_t index = row + gSetupTopItem;
    if (row < 0 || row >= visibleRows() || index < 0 || index >= itemCount())
        return 1;
    SetupItem left;
    // Saved while gSetupCurrentItem still names the old page, so this must precede the assignment
    // below.
    if (gSetupActive && currentSetupItem(left))
        left.page->save();
    // The save may have rebuilt a shorter list.
    if (index >= itemCount())
        return 1;
    gSetupCurrentItem = static_cast<int16_t>(index);
    SetupItem item;
    if (currentSetupItem(item)) {
        ScrContext context;
        paintSetupPage(*item.page, context, true);
    }
    markSetupWindowDirty(SetupTopLeftWindow::kId);
    // If the list has not scrolled since it was last painted, marking the old and the new row is
    // enough; otherwise the rows show other items and the whole pane is marked.
    if (gSetupPaintedTop == gSetupTopItem) {
        // Still the old row's id: the new one is assigned further down, after this mark.
        markSetupWindowDirty(gSetupSelectedRow);
        markSetupWindowDirty(static_cast<int16_t>(row + SetupWindow::kFirstRow));
    } else {
        gSetupPaintedTop = gSetupTopItem;
        markSetupWindowDirty(SetupLeftSideWindow::kId);
    }
    gSetupSelectedRow = static_cast<int16_t>(row + SetupWindow::kFirstRow);
    SetupWindow::loadCurrentPage();
    gPaintScheduler.requestPaintIfNecessary();
    return 1;
}

// Answers a row button with its colour, scheme and text; the text goes straight into the caller's
// String, passed as the second parameter.
int32_t getSetupItemCommand(ParamList& input, ParamList& output, ParamList&)
{
    const int16_t id = readShortOr(input, 0, 0);
    const bool selected = id == gSetupSelectedRow;
    output.setLong(0, selected ? kSelectedRowColor : kRowColor);
    output.setLong(1, selected ? kSelectedRowScheme : 0);
    output.setLong(2, 0);
    output.setLong(3, 0);
    String* text = nullptr;
    // The String is optional: without it, or if reading it throws ParamError, just the four
    // numbers are returned.
    try {
        if (input.count() > 1)
            input.getPointer(1, text);
    } catch (const ParamError&) {
        text = nullptr;
    }
    if (text == nullptr)
        return 1;
    const int32_t index = id - SetupWindow::kFirstRow + gSetupTopItem;
    SetupItem item;
    // A row past the end of the list gets an empty text, so a shorter list leaves no old names
    // behind.
    if (index >= 0 && gSetupItems.get(static_cast<uint32_t>(index), item) && item.text.isValid())
        *text = *item.text;
    else
        *text = String();
    return 1;
}

// Moves the selection inside the pane first, and shifts the list only when the selection is at the
// edge. With the first item selected, scrolling up moves nothing but still selects the row again,
// so its page is loaded again.
int32_t scrollSetupCommand(ParamList& input, ParamList&, ParamList&)
{
    int32_t row = selectedRow();
    if (readShortOr(input, 0, 0) == 0) {
        if (row > 0)
            --row;
        else if (gSetupTopItem > 0)
            --gSetupTopItem;
    } else if (row < kPage - 1) {
        // In a list shorter than a page this can pass the last item; the select command then
        // refuses the row and the selection stays.
        ++row;
    } else if (gSetupTopItem < static_cast<int16_t>(itemCount() - kPage)) {
        ++gSetupTopItem;
    }
    return selectRowAgain(row);
}

int32_t pageScrollSetupCommand(ParamList& input, ParamList&, ParamList&)
{
    int32_t row = selectedRow();
    const auto last = static_cast<int16_t>(itemCount() - kPage);
    if (readShortOr(input, 0, 0) == 0) {
        // The first press goes to the top row, and a further one shifts the list, by a full page
        // or by what is left above.
        if (row > 0)
            row = 0;
        else if (gSetupTopItem > 0)
            gSetupTopItem = gSetupTopItem >= kPage ? static_cast<int16_t>(gSetupTopItem - kPage) : 0;
    } else if (row < kPage - 1) {
        row = kPage - 1;
    } else if (gSetupTopItem < last) {
        // With 30 items and 10 rows, last is 20: a top item of 4 goes to 14, and one of 14 goes to
        // 20, not 24.
        gSetupTopItem = gSetupTopItem + kPage < last ? static_cast<int16_t>(gSetupTopItem + kPage) : last;
    }
    // The top item is set by now, so the command resolves the row to the new item and sees from
    // gSetupPaintedTop whether the pane has shifted.
    return selectRowAgain(row);
}
