/*
 * Turns a failure reported by a direct call or a named command into a message box. Both routes end
 * in the notice functions, which leave a kind and a fit status on the desktop; a construction's
 * reason key waits in gFailureNotices instead. The desktop's paint path later collects all of it
 * in paintStep, builds the text, runs the box and clears the pending kind. The reason must
 * therefore be stored before the kind is signalled.
 */
#include "ui/FailureNotices.h"
#include "ui/BusNames.h"

#include "module/CommandBus.h"
#include "services/UnitState.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/TimedWindow.h"
#include "ui/UiLinks.h"

#include <cstring>

FailureNotices gFailureNotices;

namespace {

constexpr int32_t kKindMeasurement = 1;
constexpr int32_t kKindConstruction = 3;
constexpr int32_t kKindChangeType = 4;
constexpr int32_t kFitBelow185Degrees = 8;

// Clears the open flag however the box ends, an exception from its loop included.
class ShowingGuard {
public:
    // The guard keeps a reference, so the flag must outlive it; a copy would clear the flag while
    // the box is still open, hence no copying.
    explicit ShowingGuard(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ShowingGuard() { mFlag = false; }
    ShowingGuard(const ShowingGuard&) = delete;
    ShowingGuard& operator=(const ShowingGuard&) = delete;

private:
    bool& mFlag;
};

void signal(int32_t kind, int32_t fitStatus = 0)
{
    if (gDesktop.isValid())
        gDesktop->signalFailure(kind, fitStatus);
}

// Cell 0 as a 32-bit value, whichever of the two 32-bit cell types the caller used; 0 when
// there is none.
int32_t readWord(ParamList& input)
{
    // The tag picks the matching getter, and a cell of another type also reads as 0.
    Param cell;
    if (!input.getParam(0, cell))
        return 0;
    int32_t value = 0;
    if (cell.tag() == Param::kLong)
        input.getLong(0, value);
    else if (cell.tag() == Param::kInt)
        input.getInt(0, value);
    return value;
}

int32_t signalMeasurementFailure(ParamList& input, ParamList&, ParamList&)
{
    // Only exactly 1 means a program run; a missing cell or a value of 2 gives the ordinary
    // notice.
    noticeMeasurementFailure(readWord(input) == 1);
    return 0;
}

int32_t signalConstructionFailure(ParamList& input, ParamList&, ParamList&)
{
    Param cell;
    const char* reason = nullptr;
    // The tag is tested before the cell is read as a pointer; otherwise the reason stays null,
    // which also wipes an earlier reason.
    if (input.getParam(1, cell) && cell.tag() == Param::kPointer)
        input.getPointer(1, reason);
    noticeConstructionFailure(reason);
    return 0;
}

int32_t signalChangeTypeFailure(ParamList& input, ParamList&, ParamList&)
{
    noticeChangeTypeFailure(readWord(input));
    return 0;
}

}  // namespace

void noticeMeasurementFailure(bool inProgramRun) { signal(inProgramRun ? 2 : kKindMeasurement); }

void noticeConstructionFailure(const char* reasonKey)
{
    gFailureNotices.setReason(reasonKey);
    signal(kKindConstruction);
}

void noticeChangeTypeFailure(int32_t fitStatus) { signal(kKindChangeType, fitStatus); }

const char* FailureNotices::textKey(int32_t kind, int32_t fitStatus)
{
    switch (kind) {
    case kKindMeasurement:
        return "MeasurementFailure";
    case kKindConstruction:
        return "ConstructionFailure";
    case kKindChangeType:
        return fitStatus == kFitBelow185Degrees ? "ChangeTypeBadAngle" : "ChangeTypeFailure";
    // Takes kind 2 and also every kind not listed above.
    default:
        return "MeasurementFailureProg";
    }
}

void FailureNotices::setReason(const char* key)
{
    mReason[0] = 0;
    if (key == nullptr)
        return;
    // The bounded count never reads past 40 characters: a key of 39 fits with its terminator, one
    // of 40 or more leaves the reason empty.
    const size_t length = strnlen(key, sizeof mReason);
    if (length < sizeof mReason)
        std::memcpy(mReason, key, length + 1);
}

String FailureNotices::noticeText(int32_t kind, int32_t fitStatus, const char* reasonKey)
{
    if (kind != kKindConstruction || reasonKey == nullptr || reasonKey[0] == 0)
        return currentText(textKey(kind, fitStatus));
    String text = currentText("CFGeneric");
    text += " ";
    text += currentText(reasonKey);
    return text;
}

void FailureNotices::paintStep(DesktopWindow& desktop, DeviceContext& context, int16_t x, int16_t y, int32_t mode,
                               bool all)
{
    int32_t kind = desktop.getPendingFailure();
    // The box's loop can paint the desktop again; the flag stops that nested paint from opening a
    // second box for the same kind.
    if (mShowing || kind == 0)
        return;
    {
        ShowingGuard guard(mShowing);
        String text = noticeText(kind, desktop.getPendingFitStatus(), mReason);
        mReason[0] = 0;
        showMessageBox(text, MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow, 10, nullptr, false, 400, 170);
        // A kind signalled while the box was open goes with it.
        desktop.signalFailure(0);
    }
    // The guard has ended and the kind is 0 by now, so the failure step of this repaint returns at
    // once instead of showing the box again.
    if (all)
        desktop.paintAll(context, x, y, mode);
    else
        desktop.paint(context, x, y, mode);
}

void FailureNotices::paintIfNecessaryCheck(DesktopWindow& desktop)
{
    int32_t kind = desktop.getPendingFailure();
    if (kind == mLastSeen)
        return;
    // Stored before the flush, so a check reached from that paint finds no change. A return to 0
    // counts as a change too: after 3 then 0, a new 3 is noticed, but not if no check ran in
    // between.
    mLastSeen = kind;
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
}

bool openPowerKeyWindow()
{
    if (gTimedWindowOpen || !gUnitState.programIdle() || !gDesktop.isValid())
        return false;
    gDesktop->addChild(CountPtr<Control>(new PowerKeyTimedWindow()));
    gPaintScheduler.requestPaintIfNecessary();
    return true;
}

void registerFailureCommands()
{
    CMD_Register(cmd::kSignalMeasurementFailure, signalMeasurementFailure);
    CMD_Register(cmd::kSignalConstructionFailure, signalConstructionFailure);
    CMD_Register(cmd::kSignalChangeTypeFailure, signalChangeTypeFailure);
}

int32_t signalMeasurementFailureCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return signalMeasurementFailure(input, output, registered);
}

int32_t signalConstructionFailureCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return signalConstructionFailure(input, output, registered);
}

int32_t signalChangeTypeFailureCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    return signalChangeTypeFailure(input, output, registered);
}
