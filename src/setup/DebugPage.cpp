/*
 * Draws the log history as a page of scrolling text and copies it to a file on the USB drive.
 * gDebugTopLine links the parts: scroll() moves it within the history's range and asks for a
 * repaint, and paint() draws from that line on. Scroll requests arrive as a bus command, which
 * finds the page through gSetupDebugWindow. The print key runs writeDebugLog() and reports the
 * outcome in a message box.
 */
#include "setup/DebugPage.h"

#include "clientex/UsbDrive.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/SystemConfig.h"
#include "module/LogHistory.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "setup/BusNames.h"
#include "setup/PageRows.h"
#include "storage/File.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"
#include "ui/VerticalScrollBar.h"

#include <cmath>
#include <new>
#include <string>

// Set by the constructor and given up by the destructor; the scroll command tests it for null
// before use.
SetupCenterDebugWindow* gSetupDebugWindow = nullptr;
int32_t gDebugTopLine = 0;

namespace {

constexpr const char* kDebugFileName = "TarvoDebug.log";
constexpr int32_t kDebugTextLeft = 5;
constexpr int32_t kDebugTextRightGap = 13;  // the scroll bar's width
constexpr std::size_t kDebugLineBuffer = logHistory::kLineLength + 16;

int32_t debugHistoryCount() { return static_cast<int32_t>(logHistoryCount()); }

void showDebugSaveResult(const char* key, int32_t kind)
{
    showMessageBox(currentText(key), MessageBoxWindow::kNoButtons, kind, 10, nullptr, true, 400, 170);
}

}  // namespace

SetupCenterDebugWindow::SetupCenterDebugWindow()
{
    addIfMade(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    mScrollBar = new (std::nothrow) VerticalScrollBar(ScrRect(0, 3, 634, 493), 0, cmd::kScrollDebugWindow.text, true);
    addIfMade(*this, mScrollBar);
    gSetupDebugWindow = this;
}

SetupCenterDebugWindow::~SetupCenterDebugWindow()
{
    releasePagePointer(gSetupDebugWindow, this);
    mScrollBar = CountPtr<Control>();
}

void SetupCenterDebugWindow::scroll(int32_t part, double position)
{
    // An empty history has nothing to scroll, and leaving here also keeps the division by count
    // below from dividing by zero.
    const int32_t count = debugHistoryCount();
    if (count == 0)
        return;
    int32_t top = gDebugTopLine;
    switch (part) {
    case VerticalScrollBar::kDrag:
        if (std::isfinite(position))
            top = static_cast<int32_t>(count * std::fmin(std::fmax(position, 0.0), 1.0));
        break;
    case VerticalScrollBar::kPageUp:
        top -= kPageLines;
        break;
    case VerticalScrollBar::kPageDown:
        top += kPageLines;
        break;
    case VerticalScrollBar::kLineUp:
        top -= 1;
        break;
    case VerticalScrollBar::kLineDown:
        top += 1;
        break;
    default:
        break;
    }
    // The upper limit must come before the lower one. With 100 lines the last top line is 73; with
    // 10 lines this gives -17, which the next test raises to 0.
    if (top > count - kPageLines)
        top = count - kPageLines;
    if (top < 0)
        top = 0;
    gDebugTopLine = top;
    // The position is again a fraction of all lines, so the last page of 100 lines puts the bar at
    // 0.73 and not at 1.
    if (auto* bar = dynamic_cast<VerticalScrollBar*>(scrollBar()))
        bar->setPosition(static_cast<double>(top) / count);
    setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

void SetupCenterDebugWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    const int32_t count = debugHistoryCount();
    // Decided anew at each paint, before the base class paints, because the history can grow while
    // the page is open.
    if (Control* bar = scrollBar())
        bar->setHidden(count <= kPageLines);
    Window::paint(context, x, y, mode);
    ScrRect* rect = getRect();
    const int32_t left = rect->getLeft() + x;
    const int32_t right = rect->getRight() + x;
    context.pushState();
    context.setFont(4);
    context.setColor(0);
    context.setFontSize(10);
    context.setJustification(DeviceContext::kLeft);
    context.setMargin(1);
    FontMetrics metrics;
    getFontMetrics(context, metrics);
    // Once the history is empty, the old top line would point past the lines logged next.
    if (count == 0)
        gDebugTopLine = 0;
    int32_t lineTop = rect->getTop() + y + metrics.lineSpacing;
    char line[kDebugLineBuffer];
    for (int32_t i = 0; i < kPageLines; ++i) {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        // The first index without a line ends the list, so a short history leaves the rest of the
        // page blank.
        if (gDebugTopLine + i < 0 || !logHistoryLine(static_cast<uint32_t>(gDebugTopLine + i), line, sizeof line))
            break;
        uiLinks().drawTextLine(context, String(line), left + kDebugTextLeft, right - kDebugTextRightGap, lineTop,
                               lineTop + metrics.lineSpacing, false, false);
        lineTop += metrics.lineSpacing;
    }
    context.popState();
    setDirty(false);
}

bool writeDebugLog()
{
    if (gUsbDriveInstalled == 0) {
        gOtLog << "Unable to open " << kDebugFileName << " because thumb drive was not installed" << '\n';
        return false;
    }
    File file;
    if (!file.open(kDebugFileName, "w", File::kUsb)) {
        gOtLog << "Unable to open " << kDebugFileName << '\n';
        return false;
    }
    // Each line is read under the history's lock; lines logged meanwhile may join at the end.
    bool written = true;
    char line[kDebugLineBuffer];
    // A failed write ends the copy at once, since written is tested before the next line is
    // fetched.
    for (uint32_t i = 0; written && logHistoryLine(i, line, sizeof line); ++i) {
        const uint32_t length = static_cast<uint32_t>(std::char_traits<char>::length(line));
        // An empty line skips the text write but still gets its line end, so blank lines survive
        // in the file.
        written = (length == 0 || file.write(line, 1, length) == length) && file.write("\r\n", 1, 2) == 2;
    }
    // finish() stands first so that it runs even after a failed write; with the operands swapped
    // it would be skipped.
    written = file.finish() && written;
    if (!written)
        gOtLog << "Unable to write " << kDebugFileName << '\n';
    return written;
}

bool SetupCenterDebugWindow::keyPress(int32_t key)
{
    // The base class gets the key first, and just the keys it leaves unhandled are compared with
    // the print key.
    if (Window::keyPress(key))
        return true;
    if (key != kPrintKey)
        return false;
    pushTitleMessage(currentText("SavingFile"));
    if (writeDebugLog())
        showDebugSaveResult("SavingFileSuccess", MessageBoxWindow::kKindBlue);
    else
        showDebugSaveResult("SavingFileFailure", MessageBoxWindow::kKindGrey);
    clearTitleMessages();
    return true;
}

bool debugHistoryGate() { return gSystemConfig.isDebugEnabled() && !gSystemConfig.isMitutoyoSerialAvailable(); }

int32_t scrollDebugWindowCommand(ParamList& input, ParamList&, ParamList&)
{
    if (!gSetupActive || gSetupDebugWindow == nullptr)
        return 0;
    // -1 matches no case in scroll(), so a command without a usable part leaves the top line where
    // it is, apart from the range limits.
    int16_t part = -1;
    double position = 0.0;
    // The part is accepted as a short or, failing that, as an int.
    if (!input.getShort(1, part)) {
        int32_t wide = -1;
        part = input.getInt(1, wide) ? static_cast<int16_t>(wide) : -1;
    }
    // Just a thumb drag uses the position; the other parts ignore it.
    input.getDouble(2, position);
    gSetupDebugWindow->scroll(part, position);
    return 0;
}

CountPtr<Control> makeDebugPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterDebugWindow); }
