/*
 * Lets the operator pick, run, record or delete a part program. The constructor lays out the
 * background, the buttons and the column rules once as children. Each paint then asks the store
 * for its program count and shows either those children or a message on the bare background. The
 * key handler uses the same count to choose between running and recording, asks for confirmation,
 * and hands the work to the program pane's client or to the store.
 */
#include "screens/core/ProgramOpenWindow.h"
#include "devices/BusNames.h"
#include "screens/core/BusNames.h"
#include "screens/core/ScreenClients.h"

#include "devices/InputEvents.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainWindow.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/GraphicalItem.h"
#include "ui/ListButtons.h"
#include "ui/MessageBoxWindow.h"

namespace {

constexpr uint16_t kRuleColour = 0x18C6;
constexpr int32_t kBoxEditType = 10;

// Only an explicit yes counts; whatever else the box returns is taken as a no.
bool askedYes(const String& text)
{
    return showMessageBox(text, MessageBoxWindow::kYesNo, MessageBoxWindow::kKindBlue, kBoxEditType, nullptr, true, 400,
                          170) == MessageBoxWindow::kAnswerYes;
}

// The tab bar is drawn over the pane's top edge after it.
void paintTabBar(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The bar is looked up by its id at each paint, so no reference to it is kept here; without a
    // desktop or a bar nothing is drawn.
    CountPtr<Control> tabs;
    if (gDesktop.isValid() && gDesktop->findChildById(WID_MAIN_TABS, tabs))
        tabs->paint(context, x, y, mode);
}

}  // namespace

ProgramOpenWindow::ProgramOpenWindow() : Window(ScrRect(10, 95, 799, 508), WID_CENTRE_AREA)
{
    // Children are placed relative to the window: 789 x 413 is the window's own extent, 799 - 10
    // by 508 - 95.
    mBackground = new ThreeSidedDeepControl(ScrRect(0, 0, 789, 413));
    addChild(mBackground);
    for (int16_t column = 0; column < kColumns; ++column) {
        for (int16_t row = 0; row < kRows; ++row) {
            // Column 2, row 3 gives left 560, top 175 and number 7 * 2 + 3 = 17. The last column
            // ends at 560 + 225 = 785, just inside the 789 of the background, so wider buttons or
            // a fourth column would not fit.
            const int16_t left = static_cast<int16_t>(10 + 275 * column);
            const int16_t top = static_cast<int16_t>(25 + 50 * row);
            addChild(CountPtr<Control>(new TextListButton(ScrRect(left, top, 225, 30, ScrRect::kOriginSize),
                                                          static_cast<int16_t>(kRows * column + row),
                                                          cmd::kSelectProgram.text, cmd::kGetProgramInfo.text, 0, 18)));
        }
    }
    // One rule fewer than columns: they stand at 250 and 525, in the gaps 235 to 285 and 510 to
    // 560 between the buttons.
    for (int16_t column = 0; column < kColumns - 1; ++column)
        addChild(CountPtr<Control>(
            new LineGraphicalItem(ScrRect(250 + 275 * column, 10, 2, 373, ScrRect::kOriginSize), 0, kRuleColour, "")));
}

ProgramOpenWindow::~ProgramOpenWindow() { mBackground = CountPtr<Control>(); }

void ProgramOpenWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (gProgramStore.getProgramCount() > 0) {
        Window::paint(context, x, y, mode);
        paintTabBar(context, x, y, mode);
        return;
    }
    const ScrRect& own = *getRect();
    // Window::paint is bypassed here because it would bring in the buttons as well, so the
    // window's own offset has to be added by hand for the background and the text.
    mBackground->paint(context, static_cast<int16_t>(x + own.getLeft()), static_cast<int16_t>(y + own.getTop()), mode);
    context.pushState();
    context.setFont(0);
    context.setFontSize(48);
    context.setColor(0);
    context.setJustification(2);
    drawText(context, lookupText("NoPrograms"), x + own.getLeft(), x + own.getRight(), y + own.getTop(),
             y + own.getBottom(), true, false, 0);
    context.popState();
    // With Window::paint bypassed, the pane's dirty mark is cleared here.
    Control::setDirty(false);
    paintTabBar(context, x, y, mode);
}

bool ProgramOpenWindow::keyPress(int32_t key)
{
    const bool anyProgram = gProgramStore.getProgramCount() > 0;
    switch (key) {
    case kKeyEnter:
        if (anyProgram) {
            String question = lookupText("RunProgram");
            // The '#' in the translated question stands for the program's name.
            question.strReplace('#', gProgramStore.getProgramName());
            if (askedYes(question))
                programPaneClient().runProgram();
        } else if (askedYes(lookupText("RecordProgram"))) {
            programPaneClient().recordProgram();
        }
        return true;
    case kKeyCancel:
        // The lock is tested before the count, so a locked manager gives the warning even with an
        // empty store, and the delete question is not reached.
        if (gProgramManager.isLocked()) {
            showMessageBox(lookupText("ProgLockedWarn"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                           kBoxEditType, nullptr, true, 400, 170);
        } else if (anyProgram && askedYes(lookupText("DeleteProgramWarning"))) {
            gProgramStore.deleteProgram();
        }
        return true;
    case kKeyFinish:
    case kKeyQuit:
        EVT_SetEventName(evt::kShowDroEvent);
        return true;
    case kKeyPower:
        // Answering false leaves POWER unhandled by this pane; the default below swallows unknown
        // keys.
        return false;
    default:
        return true;
    }
}
