/*
 * Runs a modal grid from which types are appended to the extra menu. The command at the end of the
 * file leaves setup, opens the window, and toggles setup again when the modal loop returns.
 * Painting fills mShown with the types that got a cell, and a touch uses that record to turn a
 * grid position back into a type, so a paint has to come before a touch can add anything. The four
 * buttons act through a bus command, which finds the open window by the global pointer. The menu
 * is saved in the destructor.
 */
#include "screens/shell/ExtraMenuConfigurator.h"
#include "screens/core/BusNames.h"
#include "ui/BusNames.h"
#include "ui/SetupFrameClient.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/MainWindow.h"
#include "setup/SetupWindow.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/UiLinks.h"

#include <new>

// Set by the constructor and cleared by the destructor, so that the button command can close the
// window without holding a reference.
ExtraMenuConfigurator* gExtraMenuConfigurator = nullptr;

namespace {

constexpr int16_t kButtonWidth = 106;
constexpr int16_t kButtonHeight = 49;
constexpr uint16_t kButtonFace = 0xFFFF;
constexpr int32_t kButtonScheme = 0;

struct Button {
    int16_t left;
    const char* key;
};

// The index here is the id each button is created with, and emiConfigButtonCommand switches on
// those ids, so the order must match its cases. The left edges are 156 apart, which leaves 50
// between buttons 106 wide: 100 + 106 = 206, and the next starts at 256.
const Button kButtons[] = {{100, "<Back"}, {256, "Next>"}, {412, "Remove"}, {568, "Done"}};

}  // namespace

ExtraMenuConfigurator::ExtraMenuConfigurator() : ModalWindow(ScrRect(25, 15, 775, 475), 0, false, 0.0)
{
    // The rows share the height above the buttons, and integer division drops the remainder. With
    // a getMaxY of 460 that is (460 - 10 - 49) / 6 = 401 / 6 = 66.
    mRowHeight = static_cast<uint32_t>(getMaxY() - 10 - kButtonHeight) / mRows;
    mColumnWidth = static_cast<uint32_t>(getMaxX()) / mColumns;
    gExtraMenuConfigurator = this;
    const auto top = static_cast<int16_t>(getMaxY() - 10 - kButtonHeight);
    for (int16_t id = 0; id < 4; ++id) {
        const Button& b = kButtons[id];
        addChild(CountPtr<Control>(new (std::nothrow) TextButtonIcon(
            ScrRect(b.left, top, kButtonWidth, kButtonHeight, ScrRect::kOriginSize), id, cmd::kEmiConfigButton.text,
            nullptr, b.key, DeviceContext::kCentre, 14, kButtonScheme, kButtonFace, nullptr, false, false, 0, nullptr,
            nullptr, false, false)));
    }
}

ExtraMenuConfigurator::~ExtraMenuConfigurator()
{
    if (ExtraMenu* menu = extraMenu())
        menu->save();
    // Cleared only if it still points here, so destroying an older window does not hide a newer
    // one.
    if (gExtraMenuConfigurator == this)
        gExtraMenuConfigurator = nullptr;
}

void ExtraMenuConfigurator::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    const ScrRect& r = *getRect();
    // Drawn before the base class paints, so that the panel does not cover what that draws.
    drawRoundedPanel(context, r.getLeft() + x, r.getRight() + x, r.getTop() + y, r.getBottom() + y, 0, 1, 15);
    ModalWindow::paint(context, x, y, mode);
    Control::setDirty(false);
    // Rebuilt on each paint, because the set of types with an icon may differ from the last time.
    for (bool& shown : mShown)
        shown = false;
    int32_t type = 0;
    for (uint32_t row = 0; row < mRows && type < kTypeCount; ++row) {
        for (uint32_t column = 0; column < mColumns && type < kTypeCount; ++column) {
            const auto cx = static_cast<int32_t>(mGridLeft + column * mColumnWidth);
            const auto cy = static_cast<int32_t>(mGridTop + row * mRowHeight);
            const auto w4 = static_cast<int32_t>(mColumnWidth / 4);
            const auto h4 = static_cast<int32_t>(mRowHeight / 4);
            if (type == ExtraMenu::kEmpty)
                drawShadedBox(context, cx - w4, cx + w4, cy - h4, cy + h4, 0, 0xFFFF, 1, 0);
            else if (type == ExtraMenu::kSeparator)
                context.fillRect(static_cast<uint32_t>(cx - 1), static_cast<uint32_t>(cx + 1),
                                 static_cast<uint32_t>(cy - h4), static_cast<uint32_t>(cy + h4),
                                 ExtraMenu::kSeparatorColour);
            else if (ScrBitmap* bitmap = ExtraMenu::getFirstLookBitmap(type))
                drawBitmap(context, bitmap, static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), true, true, 0, false);
            mShown[type] = true;
            ++type;
            // Types without an icon take no cell, so later ones move up. Types 0 and 1 are exempt
            // and keep the first two cells.
            while (type >= 2 && type < kTypeCount && ExtraMenu::getIconBitmap(type) == nullptr)
                ++type;
        }
    }
}

bool ExtraMenuConfigurator::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    // Outside: the modal window's own rule closes it.
    if (!getRect()->contains(point, uiTouchZone()))
        return ModalWindow::touchPress(point, touchFlag);
    // Window's handler is called directly, past ModalWindow's, and a touch it takes does not reach
    // the grid.
    if (Window::touchPress(point, touchFlag))
        return true;
    // Unsigned, so a point left of or above the first half cell lands far beyond the grid.
    const uint32_t column = (static_cast<uint32_t>(point.getX()) - mColumnWidth / 2) / mColumnWidth;
    const uint32_t row = (static_cast<uint32_t>(point.getY()) - mRowHeight / 2) / mRowHeight;
    if (column >= mColumns || row >= mRows)
        return true;
    uint32_t cell = column + row * mColumns;
    if (cell >= kTypeCount)
        return true;
    // The i-th shown cell is the i-th shown type.
    for (uint32_t j = 0; j <= cell && cell < kTypeCount; ++j)
        if (!mShown[j])
            ++cell;
    if (cell < kTypeCount) {
        playSound(1);
        if (ExtraMenu* menu = extraMenu())
            menu->addIcon(static_cast<int32_t>(cell));
    }
    return true;
}

int32_t configureExtraMenuCommand(ParamList&, ParamList&, ParamList&)
{
    finishAndLeaveSetup();
    if (MainWindow* window = mainWindow())
        window->selectTab(kTabUser);
    EVT_SendEventName(evt::kPaint);
    {
        ScrContext context;
        context.clearAlphaLayer();
    }
    // If the allocation fails the modal loop is skipped, but setup is still toggled below.
    CountPtr<Control> window(new (std::nothrow) ExtraMenuConfigurator);
    if (window.isValid() && gDesktop.isValid()) {
        gDesktop->addChild(window);
        static_cast<ExtraMenuConfigurator*>(&*window)->runModal();
    }
    // This reference is dropped before setup is toggled; the menu is saved when the last reference
    // goes.
    window = nullptr;
    setupFrameClient().toggleSetup();
    return 1;
}

int32_t emiConfigButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    const int16_t id = readShortOr(input, 0, -1);
    ExtraMenu* menu = extraMenu();
    switch (id) {
    case 0:
        if (menu != nullptr)
            menu->previousPage(true);
        break;
    case 1:
        if (menu != nullptr)
            menu->nextPage(true);
        break;
    case 2:
        if (menu != nullptr)
            menu->removeLastIcon();
        break;
    // Takes Done (3), and also a missing id, which is read as -1.
    default:
        if (gExtraMenuConfigurator != nullptr)
            gExtraMenuConfigurator->close(true);
        break;
    }
    return 1;
}
