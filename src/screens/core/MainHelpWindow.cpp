/*
 * Runs the modal box that tells what the unit is and leads into setup. helpCommand builds the
 * window, puts it on the desktop and stays in runModal until it closes; meanwhile each button
 * press comes back as a bus command through aboutButtonCommand, which finds the window by
 * gHelpWindow and calls handleButton. gHelpOpen covers the time from construction to close,
 * gHelpWindow the time from construction to destruction. mSetupInfoShown links the two halves:
 * handleButton sets it on the first setup press, and paint picks its text by it.
 */
#include "screens/core/MainHelpWindow.h"
#include "screens/core/BusNames.h"
#include "ui/SetupFrameClient.h"

#include "devices/Sound.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "measure/PointEntry.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainState.h"
#include "screens/core/PadIcons.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <algorithm>
#include <new>

bool gHelpOpen = false;
MainHelpWindow* gHelpWindow = nullptr;

namespace {

constexpr int32_t kQuit = 19;
// Counted from the box's own top, like all child positions here. The box is 450 high and paint
// ends its long texts at bottom - 100, which is 350 in the same count, so they stop 10 lines above
// the buttons.
constexpr int32_t kButtonY = 360;
// The texts keep clear of the box's rounded frame.
constexpr int32_t kAboutInset = 20;
constexpr int32_t kHelpButtonWidth = 133;
constexpr int32_t kHelpButtonHeight = 66;
// Small enough that the longest language's label fits the button.
constexpr int32_t kHelpButtonFontSize = 20;
constexpr int32_t kPasswordEntryType = 9;

// A button that cannot be allocated is left out and the box opens without it.
void addButton(Window& window, int32_t x, int16_t id, const char* key)
{
    const ScrRect label(0, 0, kHelpButtonWidth, kHelpButtonHeight, ScrRect::kOriginSize);
    auto* button = new (std::nothrow)
        TextButtonIcon(ScrRect(x, kButtonY, kHelpButtonWidth, kHelpButtonHeight, ScrRect::kOriginSize), id,
                       cmd::kAboutButton.text, padIcon(PadIcon::HelpButton), key, DeviceContext::kCentre,
                       kHelpButtonFontSize, 25, 0xFFFF, &label, false, false, 0, nullptr, nullptr, false, false);
    if (button != nullptr)
        window.addChild(CountPtr<Control>(button));
}

// The typed text is compared and then wiped, never kept or logged.
void wipe(String& text)
{
    // The characters are blanked before the string is emptied, since emptying alone need not erase
    // them.
    for (uint32_t i = 0; i < text.length(); ++i)
        text.strSetAt(i, ' ');
    text = "";
}

}  // namespace

MainHelpWindow::MainHelpWindow() : ModalWindow(ScrRect(100, 75, 700, 525), 0, true, 0.0)
{
    gHelpOpen = true;
    gHelpWindow = this;
    // The set of buttons is fixed here for the life of the box. In its width of 600 the single
    // button at 235 ends at 368 and so sits in the middle; the pair at 110 and 360 leaves about
    // the same margin on both sides.
    if (gSetupActive) {
        addButton(*this, 235, 0, "Ok");
    } else {
        addButton(*this, 110, 0, "Setup");
        addButton(*this, 360, kExit, "Exit");
    }
}

// The test keeps an older window that is destroyed late from clearing the pointer of a newer one.
MainHelpWindow::~MainHelpWindow()
{
    if (gHelpWindow == this)
        gHelpWindow = nullptr;
}

// The flag falls before the base class closes the box, while gHelpWindow stays set until the
// object is destroyed, so a press that arrives in between still finds a window.
void MainHelpWindow::close(bool repaint)
{
    gHelpOpen = false;
    ModalWindow::close(repaint);
}

// Answers true for each key, so nothing typed over the box passes on as untaken. QUIT goes through
// handleButton and so clicks and closes just as the Exit button does.
bool MainHelpWindow::keyPress(int32_t key)
{
    if (key == kQuit)
        handleButton(kExit);
    return true;
}

// Without settings the answer is no. An unlocked setup, or a password level of 1 or more, needs no
// question; otherwise the typed password decides.
bool MainHelpWindow::setupEntryGranted()
{
    if (!gSetupSettings.isValid())
        return false;
    if (gSetupSettings->getLockSetup() == 0 || gSystemConfig.getPasswordLevel() >= 1)
        return true;
    String typed;
    const int32_t answer = showMessageBox(currentText("SetupPassword"), MessageBoxWindow::kEntryOkCancel,
                                          MessageBoxWindow::kKindPassword, kPasswordEntryType, &typed, true, 400, 170);
    // Only a text confirmed with OK is compared. The wipe follows on either outcome, so a
    // cancelled entry is cleared too.
    const bool granted = answer == MessageBoxWindow::kAnswerOk && gSetupSettings->isSetupPassword(typed);
    wipe(typed);
    return granted;
}

// The order of the tests matters: Exit works in every state, an open setup turns any other button
// into a plain close, and a running program refuses setup before the explanation or the password
// question comes up.
void MainHelpWindow::handleButton(int32_t id)
{
    playSound(kKeyClick);
    if (id == kExit) {
        close(true);
        return;
    }
    if (gSetupActive) {
        close(true);
        return;
    }
    if (gProgramManager.isRunning()) {
        showMessageBox(currentText("SetupProhibited"), MessageBoxWindow::kOk, MessageBoxWindow::kKindGrey, 10, nullptr,
                       true, 400, 170);
        return;
    }
    // The flag set below changes what paint draws, so the box has to be marked dirty for the
    // explanation to replace the version text.
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
    if (!mSetupInfoShown) {
        mSetupInfoShown = true;
        return;
    }
    // A refusal leaves the box open with the explanation still shown, so the next press asks for
    // the password again at once.
    if (!setupEntryGranted())
        return;
    // Held until the command returns: closing takes the window off the desktop.
    CountPtr<Control> self;
    ControlIterator it(*gDesktop->getChildren());
    for (it.first(); it.get(self); it.next())
        if (&*self == this)
            break;
    close(false);
    // gSetupActive is a reference to the live unit state, so the second test sees whether the
    // toggle really opened setup.
    if (!gSetupActive)
        setupFrameClient().toggleSetup();
    // The setup frame paints over the box; anything else leaves it on the screen until repainted.
    if (!gSetupActive)
        repaintDesktop();
}

// Only the first '#' is replaced: on a full 3D machine "# #" becomes "7410 #". A text without the
// sign comes back unchanged.
String MainHelpWindow::titleText()
{
    const String about = currentText("About");
    const char* model = gSystemConfig.isFull3D() ? "7410" : "7310";
    String title;
    bool replaced = false;
    for (uint32_t i = 0; i < about.length(); ++i) {
        if (!replaced && about[i] == '#') {
            title += model;
            replaced = true;
        } else {
            title += about[i];
        }
    }
    return title;
}

void MainHelpWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden()) {
        Control::setDirty(false);
        return;
    }
    ScrRect r(mRect);
    r.offset(x, y);
    const int32_t left = r.getLeft();
    const int32_t right = r.getRight();
    const int32_t top = r.getTop();
    const int32_t bottom = r.getBottom();
    context.pushState();
    drawRoundedPanel(context, left, right, top, bottom, 0, 1, 15);
    context.setColor(0);
    context.setFont(0);
    context.setFontSize(30);
    context.setJustification(DeviceContext::kCentre);
    drawText(context, titleText(), left, right, top + 25, top + 65, true, false, 0);
    // For a word 90 wide and a blank 5 wide the paragraph starts with 90 / 5 + 2 = 20 blanks, 100
    // in width. The two extra ones make up for the remainder the division drops and leave a gap
    // after the word.
    if (mSetupInfoShown) {
        // The paragraph starts with the large word: its first line leaves the word's width in
        // blanks, as many as the word takes in this language.
        const String word = currentText("Setup");
        context.setFontSize(30);
        TextExtent extent;
        getTextExtent(context, word, extent);
        const int32_t wordWidth = extent.width;
        context.setFontSize(18);
        getTextExtent(context, String(" "), extent);
        // At least 1, because the width is a divisor below.
        const int32_t blank = std::max<int32_t>(1, extent.width);
        String text = currentText("AboutSetup");
        // Blanks the translated text brings along are removed first, so that only the computed
        // ones set the indent.
        uint32_t lead = 0;
        while (lead < text.length() && text[lead] == ' ')
            ++lead;
        text.strDelete(0, lead);
        String paragraph;
        for (int32_t n = 0; n < wordWidth / blank + 2; ++n)
            paragraph += static_cast<String::Char>(' ');
        paragraph += text;
        context.setJustification(DeviceContext::kLeft);
        drawMultilineText(context, paragraph, left + 50, right - 40, top + 95, bottom - 100, false, 0);
        context.setFontSize(30);
        int32_t px = left + 53;
        int32_t py = top + 113;
        drawString(context, word, px, py);
    } else {
        String version = currentText("SoftVer");
        version += " ";
        version += gSystemConfig.getSoftwareVersion();
        drawText(context, version, left, right, top + 90, top + 130, true, false, 0);
        // Inside the rounded frame, on one line: a long notice is drawn smaller.
        context.setFontSize(20);
        drawShrinkingText(context, currentText("Copyright"), left + kAboutInset, right - kAboutInset, top + 140,
                          top + 180, 14);
        context.setFontSize(24);
        drawMultilineText(context, gSystemConfig.getFeatureSummary(), left + kAboutInset, right - kAboutInset,
                          top + 195, bottom - 100, false, 0);
    }
    // The font, colour and justification set above end here, before the base class paints the
    // buttons; these come last because the panel would cover them.
    context.popState();
    Window::paint(context, x, y, mode);
    setDirty(false);
}

int32_t helpCommand(ParamList&, ParamList&, ParamList&)
{
    // When the test-data input is not taken up, the ordinary help window follows.
    if (isMeasuring() && runNistTest())
        return 0;
    if (gHelpOpen || gProgramManager.isRunning() || !gDesktop.isValid())
        return 0;
    // If the allocation fails the constructor has not run, so gHelpOpen is still false and a later
    // press can try again.
    auto* window = new (std::nothrow) MainHelpWindow;
    if (window == nullptr)
        return 0;
    // Keeps the window alive until runModal has returned; closing takes it off the desktop, whose
    // reference could otherwise be the last.
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    window->runModal();
    return 0;
}

int32_t aboutButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // A press that arrives after the window is gone is dropped.
    if (gHelpWindow != nullptr)
        gHelpWindow->handleButton(readShortOr(input, 0, -1));
    return 1;
}
