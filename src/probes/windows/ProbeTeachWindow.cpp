/*
 * Shows the Teach Probe window, where the operator picks a tip, edits its properties and follows
 * the points taken while it is taught. The current holder supplies the controls, tabs and
 * selector, and the probe holder manager owns the calibration. While it calibrates, keys go to the
 * manager and paint() shows a progress panel instead of controls. gProbeWindow marks the open
 * window and gProbeWindowPage its page; close() resets both. runProbeWindow() opens the window and
 * blocks until it is closed.
 */
#include "probes/windows/ProbeTeachWindow.h"
#include "probes/windows/BusNames.h"
#include "screens/core/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrPoint.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "text/CountedText.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"

#include <cstdio>
#include <new>

ProbeWindow* gProbeWindow = nullptr;

namespace {

// False also when there is no manager, so code behind this test may use the manager without
// checking it again.
bool isCalibrating() { return probeHolderManager() != nullptr && probeHolderManager()->isCalibrating(); }

// At the pen, which moves to the text's end. A text that would reach the panel's inner edge is cut
// there (and told so, as any cut text is) rather than drawn over the window's frame.
void drawText(DeviceContext& context, const String& text, int32_t size, int32_t& x, int32_t& y, int32_t right)
{
    context.setFontSize(size);
    TextExtent extent;
    getTextExtent(context, text, extent);
    // The text must end before the right edge: from pen 30 with an edge at 275, a width of 244
    // fits and 245 is cut. After a cut the pen stands at the edge, so later pieces on that line
    // fail this test too.
    if (x + extent.width < right) {
        drawString(context, text, x, y);
        return;
    }
    context.pushState();
    context.setMargin(0);
    // A line box whose baseline is the pen's.
    drawTextLine(context, text, x, right, y - 3 * size, y + size, false, false);
    context.popState();
    x = right;
}

String decimalText(long value)
{
    // The longest 64-bit value takes 20 characters with its sign, plus the ending zero.
    char text[24];
    std::snprintf(text, sizeof(text), "%ld", value);
    return String(text);
}

}  // namespace

ProbeWindow::ProbeWindow() : ModalWindow(ScrRect(280, 260, 0, 0, ScrRect::kCentred), 0, false, 0.0)
{
    gProbeWindow = this;
    setDirty(true);
}

ProbeWindow::~ProbeWindow()
{
    // Covers a window destroyed without a completed close(); the comparison keeps another window's
    // pointer.
    if (gProbeWindow == this)
        gProbeWindow = nullptr;
}

void ProbeWindow::repaintNow()
{
    ScrContext context;
    paint(context, 0, 0, 0);
}

void ProbeWindow::showPage(int32_t page)
{
    // Any page other than 0 counts as 1, the only two pages there are.
    gProbeWindowPage = page == 0 ? 0 : 1;
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    if (holder.isValid())
        holder->showPage(*this, gProbeWindowPage);
    // Painted at once, because the holder has just exchanged the controls.
    repaintNow();
}

void ProbeWindow::accept()
{
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    // Properties are taken over only when their page is showing: page 1, or the sole page of a
    // holder without a tip selector.
    if (holder.isValid() && (!holder->hasTipSelector() || gProbeWindowPage == 1))
        holder->applyProperties();
    CountPtr<ProbeTip> tip;
    if (ProbeHolderManager* m = probeHolderManager())
        m->getCurrentTip(tip);
    // A tip not yet qualified goes straight on to teaching. The posted command runs after this
    // window has closed, so teachProbeCommand() opens a new one and, with flag 1, shows its
    // prompt.
    if (tip.isValid() && !tip->isQualified()) {
        ParamList input;
        input.setShort(0, 1);
        CMD_Post(cmd::kTeachProbe, input, ParamList());
    }
    close(true);
}

void ProbeWindow::close(bool)
{
    // A second close is ignored, so saving and endTeaching() run once. The repaint argument is not
    // used; closing always repaints.
    if (!isRunning())
        return;
    clearTitleMessages();
    if (ProbeHolderManager* m = probeHolderManager())
        m->save();
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    if (holder.isValid())
        holder->endTeaching();
    // The page is a global, so without this the next window would open on the page last used.
    gProbeWindowPage = 0;
    if (gProbeWindow == this)
        gProbeWindow = nullptr;
    ModalWindow::close(true);
}

bool ProbeWindow::keyPress(int32_t key)
{
    // While calibrating, the keys edit the measurement: ENTER adds a point for a hard probe only,
    // FINISH qualifies, CANCEL drops the last point and QUIT ends the calibration but leaves the
    // window open. Otherwise FINISH accepts and QUIT closes. Keys not taken here go to the base
    // class.
    if (isCalibrating()) {
        ProbeHolderManager& m = *probeHolderManager();
        if (key == kKeyEnter && gProbeSettings.getHardProbe()) {
            m.addStageQualificationPoint();
            return true;
        }
        if (key == kKeyFinish) {
            m.qualify();
            return true;
        }
        if (key == kKeyCancel) {
            m.removeLastQualificationPoint();
            return true;
        }
        if (key == kKeyQuit) {
            m.cancelCalibration();
            // The teaching showed no controls: the page comes back as it was.
            showPage(gProbeWindowPage);
            return true;
        }
    } else if (key == kKeyFinish) {
        accept();
        return true;
    } else if (key == kKeyQuit) {
        close(true);
        return true;
    }
    return ModalWindow::keyPress(key);
}

bool ProbeWindow::selectorTakes(const ScrPoint& point, int32_t touchFlag)
{
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    // A false result means the touch was not on the selector, and the caller hands it to the child
    // controls.
    if (!holder.isValid() || !holder->touchSelector(point, touchFlag, gProbeWindowPage))
        return false;
    playSound(1);
    // The probe button's pad shows the current tip. Under a modal window the scheduler paints
    // only the window, so the pad is painted here, at its own place.
    CountPtr<Control> pad;
    if (gDesktop.isValid() && gDesktop->findChildById(WID_TOP_RIGHT_PAD, pad) && pad.isValid()) {
        ScrContext context;
        pad->paint(context, pad->getOriginX(), pad->getOriginY(), 0);
    }
    repaintNow();
    if (ProbeHolderManager* m = probeHolderManager())
        m->rearmNotQualifiedWarning();
    return true;
}

bool ProbeWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    // Tabs and selector work in window coordinates, while the base class below gets the original
    // point.
    const ScrPoint local(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    if (holder.isValid() && holder->hasTipSelector()) {
        // The tabs split at 100: a touch at local (150, 10) picks page 1. The areas reach 10
        // pixels past the window's top and left edges to catch touches that land slightly outside.
        const ScrRect tabs[2] = {ScrRect(-10, -10, 99, 29), ScrRect(100, -10, 209, 29)};
        for (int32_t page = 0; page < 2; ++page) {
            if (!tabs[page].containsTouch(local))
                continue;
            // Leaving page 1 stores its edits before showPage() replaces the controls that hold
            // them.
            if (gProbeWindowPage == 1)
                holder->applyProperties();
            gProbeWindowPage = page;
            holder->showPage(*this, page);
            repaintNow();
            return true;
        }
    }
    if (selectorTakes(local, touchFlag))
        return true;
    return Window::touchPress(point, touchFlag);
}

bool ProbeWindow::touchMove(const ScrPoint& point, int32_t touchFlag)
{
    const ScrPoint local(point.getX() - mRect.getLeft(), point.getY() - mRect.getTop());
    // Dragging works on the selector only; tabs react to a press.
    if (selectorTakes(local, touchFlag))
        return true;
    return Window::touchMove(point, touchFlag);
}

void ProbeWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    context.pushState();
    context.setFont(0);
    context.setFontSize(12);
    context.setJustification(0);
    context.setColor(0);
    ScrRect area(mRect);
    area.offset(x, y);
    const bool calibrating = isCalibrating();
    if (calibrating) {
        // Teaching shows no controls: the page's would be painted over the panel (a button as it
        // is let go). The page is built again when the teaching ends.
        removeAllChildren();
        Control::setDirty(false);
        CountPtr<ProbeHolder> first;
        const bool hasHolder = probeHolderManager()->getFirstHolder(first);
        if (hasHolder)
            first->drawPageTabs(context, area, mode);
        // The panel starts 22 pixels down, which leaves the page tabs above it visible.
        drawShadedBox(context, area.getLeft() + 2, area.getRight() - 2, area.getTop() + 22, area.getBottom() - 2, 0,
                      0xFFFF, 2, 0);
        // Inside the shaded panel's two steps.
        const int32_t inner = area.getRight() - 5;
        int32_t penX = area.getLeft() + 30;
        int32_t penY = area.getTop() + 100;
        if (hasHolder)
            drawText(context, currentText(first->hasTipSelector() ? "TeachingPosition" : "TeachingProbe"), 20, penX,
                     penY, inner);
        penX = area.getLeft() + 30;
        penY += 30;
        String name;
        probeHolderManager()->getCurrentTipName(name);
        drawText(context, name, 20, penX, penY, inner);
        penX = area.getLeft() + 30;
        penY += 50;
        // The noun takes the form of the number before it: the count, or the total it is out of.
        long counted = long(probeHolderManager()->getQualificationPointCount());
        drawText(context, decimalText(counted), 30, penX, penY, inner);
        // With annotation 0 the total follows the count, and counted then holds the total, so the
        // noun agrees with it: 1 of 5 ends in the plural.
        if (gSetupSettings.isValid() && gSetupSettings->getAnnotation() == 0) {
            counted = long(gSetupSettings->getFwdSphere());
            // "of #" in the unit's language, its total drawn in the count's larger size.
            const String of = currentText("OfNeeded");
            uint32_t mark = 0;
            // Splits the text at the '#'. For "of #" the mark is 3, before is "of " and after is
            // empty. Without a '#', mark is the length, so the whole text comes before the number
            // and nothing after it.
            while (mark < of.length() && of[mark] != '#')
                ++mark;
            String before(of);
            before.strDelete(mark, of.length() - mark);
            String after(of);
            after.strDelete(0, mark < of.length() ? mark + 1 : mark);
            String lead("  ");
            lead += before;
            lead += " ";
            drawText(context, lead, 20, penX, penY, inner);
            drawText(context, decimalText(counted), 30, penX, penY, inner);
            if (!after.isEmpty())
                drawText(context, after, 20, penX, penY, inner);
        }
        penX += 10;
        drawText(context, countedText(counted, "Point", "Points"), 20, penX, penY, inner);
    } else {
        CountPtr<ProbeHolder> holder = currentProbeHolder();
        if (holder.isValid()) {
            holder->drawPageTabs(context, area, mode);
            holder->drawSelector(context, int16_t(area.getLeft()), int16_t(area.getTop() + 20), mode, gProbeWindowPage);
        }
    }
    context.popState();
    Control::setDirty(false);
    // The base class paints the child controls, which must come after the tabs and selector and
    // not at all during teaching.
    if (!calibrating)
        Window::paint(context, x, y, mode);
}

CountPtr<Control> openProbeWindow()
{
    // An empty result means that a window is already open, memory ran out or there is no desktop;
    // runProbeWindow() then does nothing.
    if (gProbeWindow != nullptr)
        return CountPtr<Control>();
    ProbeWindow* window = new (std::nothrow) ProbeWindow;
    if (window == nullptr)
        return CountPtr<Control>();
    CountPtr<Control> held(window);
    CountPtr<ProbeHolder> holder = currentProbeHolder();
    // The holder fills the page directly instead of through ProbeWindow::showPage(), which would
    // paint the window before it is on the desktop.
    if (holder.isValid())
        holder->showPage(*window, gProbeWindowPage);
    if (!gDesktop.isValid()) {
        // Nothing could route input to it, so its loop would never end.
        window->close(false);
        return CountPtr<Control>();
    }
    gDesktop->addChild(held);
    return held;
}

void runProbeWindow()
{
    // This reference keeps the window alive until runModal() has returned, even though close() may
    // already have taken it off the desktop.
    CountPtr<Control> held = openProbeWindow();
    if (held.isValid())
        static_cast<ProbeWindow&>(*held).runModal();
}
