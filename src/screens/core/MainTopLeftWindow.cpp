/*
 * Runs the top left of the main screen: the title pane, the status bar beside it and the row of
 * view buttons below. The title shows the newest title message if there is one, else the text
 * promptText chooses from the measurement, the view mode and the feature list. The message
 * functions change a list shared by the whole module and paint the title at once, while other
 * changes mark windows dirty and wait for the next paint. The view buttons are built once; setMode
 * then adds them to the row or takes them out.
 */
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/BusNames.h"

#include "axisbd/core/LatchedPoint.h"
#include "containers/DeQueue.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/FeatureRows.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/GuidePositions.h"
#include "misc/SystemConfig.h"
#include "probes/core/OpticalEdge.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "programs/core/ProgramStep.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/MainTopStatusBar.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadIcons.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"

#include <new>

namespace {

constexpr uint16_t kTopLeftPaneColor = 22933;
constexpr int32_t kTopLeftProgramView = 5;
constexpr int32_t kTopLeftArchiveView = 6;
constexpr int32_t kButtonStep = 125;
constexpr int32_t kMessageScheme = 22;
constexpr int32_t kPromptScheme = 5;
constexpr int32_t kPromptSize = 28;
constexpr int32_t kSmallestPromptSize = 18;
constexpr int32_t kSmallestViewLabelSize = 10;
constexpr int32_t kMessageSize = 17;

// Used as a stack: the last entry is shown, and removing it brings back the one beneath. It lives
// outside the window, so messages can be pushed while no title pane exists.
DeQueue<CountPtr<String>> gTitleMessages;

// An empty key gives an empty text without a lookup.
String textOf(const QuickString& key) { return key.length() > 0 ? currentText(key.c_str()) : String(""); }

// The title pane painted at once, outside the paint scheduler.
void paintTitleNow()
{
    CountPtr<Control> title;
    // Without a title pane nothing is painted, but the message list has already changed and a
    // later paint will show it.
    if (!gDesktop.isValid() || !gDesktop->findChildById(WID_MAIN_TITLE, title) || !title.isValid())
        return;
    ScrContext context;
    title->paint(context, 0, 0, 0);
}

CountPtr<Control> makeViewButton(int16_t mode, int32_t x)
{
    ScrBitmap* face = padIcon(PadIcon::ViewButton);
    // The last column and row belong to the rectangle, hence the - 1: a face 100 wide at x = 10
    // ends at 109. The bitmap is read without a test, so the icon must exist.
    ScrRect rect(x, 60, x + static_cast<int32_t>(face->width) - 1, 60 + static_cast<int32_t>(face->height) - 1);
    auto* button = new (std::nothrow)
        TextButtonIcon(rect, mode, cmd::kViewMode.text, face, cmd::kUpdateViewModeButtons.text, DeviceContext::kCentre,
                       12, 25, kTopLeftPaneColor, nullptr, false, true, 0, nullptr, nullptr, false, false);
    // A long label ("MÉTADONNÉES") is drawn smaller rather than cut.
    if (button != nullptr)
        button->setLabelSmallest(kSmallestViewLabelSize);
    return CountPtr<Control>(button);
}

}  // namespace

int32_t getTopRightPadLeft() { return getTopRightPadX(); }

// MainDroTitleWindow

MainDroTitleWindow::MainDroTitleWindow(const ScrRect& rect) : Window(rect, WID_MAIN_TITLE) {}

namespace {

// The probe prompt and " # of $": the 1-based number of the target and the total.
String guideProgressPrompt(Feature& feature)
{
    String text = textOf(feature.getProbePrompt());
    const String progress = currentText("Progress");
    // The marks are replaced one by one as they are met, so a translation may put them in either
    // order. At target 3 of 8, " # of $" becomes " 3 of 8".
    for (uint32_t i = 0; i < progress.length(); ++i) {
        const String::Char c = progress[i];
        if (c == '#' || c == '$') {
            text += int(c == '#' ? gGuidePositions.getCurrentNumber() : gGuidePositions.getTotal());
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

// The first case that applies wins, so the order of the tests is the priority. While measuring:
// the running program's prompt, guided positions, construction, creation, repeat, then the angle
// and plain probing. Otherwise the archive and program views come before the feature list, and the
// last edge or current position is what remains. fontSize is set on all paths.
String MainDroTitleWindow::promptText(int32_t& fontSize)
{
    fontSize = kPromptSize;
    if (gMeasuring && gMeasuredFeature.isValid()) {
        Feature& feature = *gMeasuredFeature;
        if (gProgramManager.isRunning()) {
            String prompt;
            gProgramRun.promptCurrent(prompt);
            return prompt;
        }
        if (gGuidePositions.isActive())
            return guideProgressPrompt(feature);
        if (gMeasurement.constructionSelect())
            return textOf(feature.getConstructPrompt());
        if (gMeasurement.createMode()) {
            const CountPtr<String>& prompt =
                gMeasurement.repeat() ? gMeasurement.createTitlePlural() : gMeasurement.createTitle();
            // A missing or empty title is no answer: the tests below then choose the prompt as if
            // nothing were being created.
            if (prompt.isValid() && prompt->length() > 0)
                return *prompt;
        }
        if (gMeasurement.repeat())
            return textOf(featureRows::getProbeAllPrompt(feature));
        // Once the angle has a leg the prompt changes to the second one; before that the feature's
        // own prompt serves.
        if (isMeasuringAngle())
            return feature.getLegCount() != 0 ? currentText("ProbeAngle2") : textOf(feature.getProbePrompt());
        return textOf(feature.getProbePrompt());
    }
    if (gViewMode == kTopLeftArchiveView) {
        String name;
        archiveViewClient().selectedImageTitle(name);
        return name;
    }
    if (gViewMode == kTopLeftProgramView)
        return currentText("ProgramList");
    if (gFeatureList.isValid() && gFeatureList->getDisp()) {
        if (gFeatureList->getDprog()) {
            CountPtr<ProgramStep> step;
            if (gProgramCursor.getCurrentStep(step) && step.isValid())
                return step->getDisplayName();
            return currentText("ProgramStep");
        }
        // Without a last feature this falls through to the edge or position title.
        if (gLastFeature.isValid())
            return gLastFeature->getLabel();
    }
    return currentText(hasLastEdge() ? "LastEdge" : "CurrentPosition");
}

void MainDroTitleWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden()) {
        Window::paint(context, x, y, mode);
        return;
    }
    // Keeps the colour, font and justification set below from reaching Window::paint and whatever
    // is painted afterwards.
    context.pushState();
    ScrRect r(mRect);
    r.offset(x, y);
    fillRect(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kTopLeftPaneColor);
    CountPtr<String> message;
    // With no message in the list getPos fails and the prompt is drawn instead.
    if (gTitleMessages.getPos(gTitleMessages.lastPos(), message) && message.isValid()) {
        ScrBitmap* icon = padIcon(PadIcon::TitleMessage);
        const int32_t width = static_cast<int32_t>(icon->width);
        context.setColor(kMessageScheme);
        // Placed by its middle: an icon 40 wide in a pane starting at 0 has its middle at 31, and
        // the text starts at 55, clear of it.
        drawBitmap(context, icon, static_cast<uint32_t>(r.getLeft() + width / 2 + 11),
                   static_cast<uint32_t>((r.getTop() + r.getBottom()) / 2), true, true, 0, false);
        context.setJustification(DeviceContext::kLeft);
        int32_t size = kMessageSize;
        context.setFontSize(size);
        drawScaledMultilineText(context, *message, r.getLeft() + width + 15, r.getRight(), r.getTop(), r.getBottom(),
                                size);
    } else {
        int32_t size = kPromptSize;
        const String text = promptText(size);
        context.setColor(kPromptScheme);
        context.setFontSize(size);
        context.setJustification(DeviceContext::kLeft);
        // A long prompt ("Probe Angle (1st leg)" in Russian or French) is drawn smaller rather
        // than cut.
        drawShrinkingText(context, text, r.getLeft() + 6, r.getRight() + 6, r.getTop(), r.getBottom(),
                          kSmallestPromptSize);
    }
    context.popState();
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// MainDroTopLeftWindow

MainDroTopLeftWindow::MainDroTopLeftWindow() : Window(ScrRect(0, 0, getTopRightPadLeft() - 10, 94), 0)
{
    // All widths follow from the left edge of the top right pad. With 400, the title covers
    // columns 0 to 324, the status bar 325 to 390, and the button band 0 to 390 beneath them.
    const int32_t padLeft = getTopRightPadLeft();
    addChild(CountPtr<Control>(new (std::nothrow) MainDroTitleWindow(ScrRect(0, 0, padLeft - 76, 59))));
    addChild(CountPtr<Control>(new (std::nothrow) MainTopStatusBar(ScrRect(padLeft - 75, 0, padLeft - 10, 59))));
    addChild(CountPtr<Control>(
        new (std::nothrow) FillControl(ScrRect(0, 60, padLeft - 10, 94), 0, kTopLeftPaneColor, kTopLeftPaneColor)));
    int32_t x = 10;
    // Without video edge detection mButton0 stays empty and the others move up: the part view
    // button stands at 10 instead of 135.
    if (gSystemConfig.isVedEnabled()) {
        mButton0 = makeViewButton(0, x);
        x += kButtonStep;
        if (mButton0.isValid())
            addChild(mButton0);
    }
    mButton1 = makeViewButton(1, x);
    x += kButtonStep;
    if (mButton1.isValid())
        addChild(mButton1);
    // Buttons 2 and 4 are built with their places but not added; setMode puts them in the row when
    // they apply.
    mButton2 = makeViewButton(2, x);
    x += kButtonStep;
    mButton4 = makeViewButton(4, x);
}

Control* MainDroTopLeftWindow::viewButton(int32_t mode) const
{
    const CountPtr<Control>* button = nullptr;
    switch (mode) {
    case 0:
        button = &mButton0;
        break;
    case 1:
        button = &mButton1;
        break;
    case 2:
        button = &mButton2;
        break;
    case 4:
        button = &mButton4;
        break;
    default:
        return nullptr;
    }
    // A button that is built but currently out of the row is returned as well; null means there is
    // none for that mode.
    return button->isValid() ? &**button : nullptr;
}

// Adds or removes a built button; true when that changed the row.
bool MainDroTopLeftWindow::showButton(CountPtr<Control>& button, bool shown)
{
    // Leaving early when nothing changes keeps repeated setMode calls from asking for needless
    // repaints.
    if (!button.isValid() || hasChild(button) == shown)
        return false;
    // The member pointer still holds a removed button, so it can come back later at the same
    // place.
    if (shown)
        addChild(button);
    else
        removeChild(&*button);
    setDirty(true);
    return true;
}

void MainDroTopLeftWindow::setMode(int32_t modeWord)
{
    // The lowest two bits are dropped: words 12 to 15 all give key 3, and moving among them asks
    // no repaint here. The row itself is decided by gViewMode, which must be up to date before the
    // call.
    const int32_t key = modeWord >> 2;
    if (key != mModeKey) {
        mModeKey = key;
        setDirty(true);
    }
    if (gViewMode == kTopLeftProgramView || gViewMode == kTopLeftArchiveView) {
        for (CountPtr<Control>* button : {&mButton1, &mButton0, &mButton2, &mButton4})
            showButton(*button, false);
        return;
    }
    showButton(mButton0, true);
    showButton(mButton1, true);
    const bool disp = gFeatureList.isValid() && gFeatureList->getDisp();
    showButton(mButton2, disp);
    showButton(mButton4, disp);
    // A running program's measurement gets button 2 even when the feature list is not displayed
    // and the lines above took it out.
    if (gProgramManager.isRunning() && gMeasuring)
        showButton(mButton2, true);
}

// Title messages

void pushTitleMessage(String text)
{
    CountPtr<String> copy(new (std::nothrow) String(text));
    // If the copy could not be made the message is dropped, and the title is painted as it stood.
    if (copy.isValid())
        gTitleMessages.append(copy);
    paintTitleNow();
}

void popTitleMessage()
{
    // Pops take the newest message, whoever pushed it, so pushes and pops must pair up in nested
    // order.
    if (gTitleMessages.count() == 0)
        return;
    gTitleMessages.removeLast();
    paintTitleNow();
}

void clearTitleMessages()
{
    gTitleMessages.removeAll();
    paintTitleNow();
}

int32_t titleMessageCount() { return gTitleMessages.count(); }

bool topTitleMessage(String& out)
{
    CountPtr<String> message;
    // On false, out is left untouched.
    if (!gTitleMessages.getPos(gTitleMessages.lastPos(), message) || !message.isValid())
        return false;
    out = *message;
    return true;
}

bool hasLastEdge() { return isOpticalEdgeActive() && gLatchedPointSeen; }

void refreshTitleForLastEdge()
{
    // Marks the title dirty instead of painting at once as the message functions do, so several
    // edges before the next paint cost one repaint.
    if (hasLastEdge())
        markWindowDirty(WID_MAIN_TITLE);
}
