/*
 * Works through the axes as a small state machine on mAxis: the constructor and each completed
 * axis call nextAxis, which picks the next lower one, arms the board unless the type is manual,
 * and may start the homing. An axis is completed by onReferenceMark, by onAutoHomeNext when the
 * homing drives it, or by keyPress taking the current count. The crossings in mMarks are gathered
 * by the first and may be evaluated by the second. When no axis is left, a step fails or the
 * operator quits, finish restores the changed settings and clears gRefMarkWindow.
 */
#include "axisbd/windows/RefMarkWindow.h"
#include "axisbd/windows/BusNames.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "axisbd/windows/DistanceCoded.h"
#include "axisbd/windows/WindowArguments.h"
#include "devices/Sound.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

RefMarkWindow* gRefMarkWindow = nullptr;

namespace {

enum Key : int32_t { kEnter = 16, kFinish = 17, kCancel = 18, kQuit = 19 };
constexpr int32_t kRefMarkMessage = 0;  // the homing's HAM_REF_MARK
constexpr int32_t kAbortMessage = 4;    // unknown to the homing, which aborts
constexpr int32_t kHomingDone = 8;      // HAS_DONE
constexpr int32_t kOeProbeDuringSearch = 3;

// What the window changed while it is open, put back by finish.
int32_t gSavedToolMode = 0;
int32_t gSavedOeProbe = 0;

String refMarkText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

int32_t ask(const char* key, int32_t buttonSet, int32_t kind, bool repaint)
{
    return showMessageBox(refMarkText(key), buttonSet, kind, 10, nullptr, repaint, 400, 170);
}

bool isTtlScale(int32_t axis) { return gSetupSettings.isValid() && gSetupSettings->getEncoderType(axis) == 0; }

// Axes 0 and 1 always take part, 2 and 3 only when the configuration has them, and any other
// number is refused.
bool isAxisEnabled(int32_t axis)
{
    return axis == 0 || axis == 1 || (axis == 2 && gSystemConfig.isZAxisEnabled()) ||
           (axis == 3 && gSystemConfig.isQAxisEnabled());
}

bool isAutoHoming() { return gSystemConfig.isCncEnabled() && axisWindowClient().isAutoHomeEnabled(); }

// Tick counts wrap; the deadline is at most a few seconds away.
bool isPast(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) > 0; }

}  // namespace

// The setting is read afresh at each call. The 0 given without settings equals kNone, so the
// window then finishes within its constructor in both modes.
int32_t refMarkType(int32_t axis) { return gSetupSettings.isValid() ? gSetupSettings->getRefMarkType(axis) : 0; }

RefMarkWindow::RefMarkWindow(bool teach, int32_t axis)
    : ModalWindow(ScrRect(20, 60, 350, 100, ScrRect::kOriginSize), 0, false, 0.0), mTeach(teach)
{
    // Set before anything that can call finish, because finish clears it and the creator tells
    // from the null pointer that there is nothing to run.
    gRefMarkWindow = this;
    if (MainViewStandIn::sViewMode == 0) {
        gSavedToolMode = axisWindowClient().toolMode();
        axisWindowClient().setToolMode(0, false);
    }
    if (gSystemConfig.isOeEnabled() && gDisplaySettings.isValid()) {
        gSavedOeProbe = gDisplaySettings->getOeProbe();
        gDisplaySettings->setOeProbe(kOeProbeDuringSearch);
    }
    if (teach) {
        mAxis = axis;
        if (refMarkType(axis) != kDistanceCoded) {
            // During construction this virtual call runs RefMarkWindow's own finish, even if a
            // derived class overrides it.
            finish();
            return;
        }
        armSearch(axis, false);
        return;
    }
    if (!nextAxis())
        finish();
}

RefMarkWindow::~RefMarkWindow()
{
    if (gRefMarkWindow == this)
        gRefMarkWindow = nullptr;
}

// Starts a fresh collection for one axis; marks of the previous axis are forgotten by resetting
// the count alone. With limitRule set, an axis that auto-homing references by its limits is passed
// to the board with its search disabled.
void RefMarkWindow::armSearch(int32_t axis, bool limitRule)
{
    mMarkCount = 0;
    bool enable[4] = {false, false, false, false};
    bool direction[4] = {false, false, false, false};
    bool ttl[4] = {false, false, false, false};
    enable[axis] = true;
    direction[axis] = true;
    ttl[axis] = isTtlScale(axis);
    if (limitRule && isAutoHoming() && axisWindowClient().getAutoHomeUseLimits(axis))
        enable[axis] = false;
    // Set before the board is started, so a crossing reported at once already meets the new
    // deadline. A crossing exactly 500 ms later is still dropped, since isPast needs a positive
    // difference.
    mSearchDeadline = uiTickCount() + kArmingDelayMs;
    gAxisBd->startReferenceMarkSearch(enable, direction, ttl, false, false);
}

// Switches the search off for all four axes, using the same board call that starts it.
void RefMarkWindow::stopSearch()
{
    const bool none[4] = {false, false, false, false};
    gAxisBd->startReferenceMarkSearch(none, none, none, false, false);
}

// Returns false when no eligible axis is left, and always in teach mode, which handles a single
// axis. In that case mAxis keeps its last value, which finish still needs for isCncAxis.
bool RefMarkWindow::nextAxis()
{
    if (mTeach)
        return false;
    // The first call finds kNoAxis, 5, and starts at 3; after axis 2 the search goes on at 1.
    // After axis 0 the loop does not run at all.
    for (int32_t i = (mAxis > kMaxMarks ? 4 : mAxis) - 1; i >= 0; --i) {
        if (!isAxisEnabled(i) || refMarkType(i) == kNone)
            continue;
        mAxis = i;
        if (refMarkType(i) != kManual) {
            // The board is armed before the homing may set the axis in motion. A manual axis skips
            // both and waits for ENTER.
            armSearch(i, true);
            startAutoHome();
        }
        setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
        gPaintScheduler.flush();
        return true;
    }
    return false;
}

// Sets mHoming anew for the current axis. It also becomes true for an axis the CNC layer does not
// drive, so the other methods test it together with isCncAxis.
void RefMarkWindow::startAutoHome()
{
    mHoming = false;
    if (!isAutoHoming() || mHomingDeclined)
        return;
    if (mAskBeforeHoming) {
        // Cleared before the box opens, so the question comes once per window; a No is kept in
        // mHomingDeclined and holds for the remaining axes too.
        mAskBeforeHoming = false;
        // The answer moves the machine: only Yes homes, and a touch beside the box answers nothing.
        if (showButtonsOnlyBox(refMarkText("AutoHomeQuery"), MessageBoxWindow::kYesNo, true, 400, 170) !=
            MessageBoxWindow::kAnswerYes) {
            mHomingDeclined = true;
            return;
        }
    }
    mHoming = true;
    if (!isCncAxis())
        return;
    AxisWindowClient& homing = axisWindowClient();
    double maxVelocity = 0.0;
    const double resolution = gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(mAxis) : 0.0;
    // Dividing by the length of one count turns the velocity into counts: 50 at a resolution of
    // 0.005 gives 10000. A resolution of zero leaves 0.0 instead of dividing by it.
    if (resolution != 0.0)
        maxVelocity = homing.getVelocity(mAxis) / resolution;
    homing.startAutoHome(mAxis, refMarkType(mAxis), maxVelocity);
}

bool RefMarkWindow::isCncAxis() const { return gSystemConfig.isCncAxis(mAxis); }

// Drops crossings of other axes, those the homing is not looking for, and those within the arming
// delay. What remains is either the reference itself (one mark) or one more entry in mMarks
// (distance-coded).
void RefMarkWindow::onReferenceMark(int32_t axis, int32_t count)
{
    if (axis != mAxis)
        return;
    const bool homingThisAxis = mHoming && isCncAxis();
    if (homingThisAxis && !axisWindowClient().isSearchingRefMark())
        return;
    if (!isPast(uiTickCount(), mSearchDeadline))
        return;
    const int32_t type = refMarkType(axis);
    if (type == kOneMark) {
        playSound(kKeyClick);
        if (gDatum.isValid())
            gDatum->setReferenceOffset(axis, static_cast<double>(count));
        stopSearch();
        // While the homing drives the axis it is only told of the mark; the step to the next axis
        // waits for onAutoHomeNext.
        if (homingThisAxis) {
            axisWindowClient().handleInConZoneMessage(kRefMarkMessage);
            return;
        }
        if (!nextAxis())
            finish();
        return;
    }
    if (type != kDistanceCoded)
        return;
    playSound(kKeyClick);
    // A crossing already under way when the search was switched off has no place left.
    if (mMarkCount >= kMaxMarks)
        return;
    // Stored provisionally: the count grows only after the distance check, so a rejected value is
    // overwritten by the next crossing.
    mMarks[mMarkCount] = count;
    for (int32_t i = 0; i < mMarkCount; ++i) {
        // Widened to 64 bits because the difference of two counts can exceed 32 bits. With a mark
        // at 1000, a crossing at 1050 is dropped and one at 1100 is kept.
        const int64_t distance = static_cast<int64_t>(mMarks[i]) - count;
        if (distance > -kMinMarkDistance && distance < kMinMarkDistance)
            return;
    }
    ++mMarkCount;
    if (homingThisAxis)
        axisWindowClient().handleInConZoneMessage(kRefMarkMessage);
    if (mMarkCount < (mTeach ? kMaxMarks : 2))
        return;
    stopSearch();
    if (mTeach) {
        if (teachDistanceCodedScale(mAxis, mMarks))
            ask("TeachPassed", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue, true);
        else
            ask("TeachFailed", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindGrey, true);
        finish();
        return;
    }
    // The homing has not reported its end yet, so onAutoHomeNext evaluates the two marks later.
    if (homingThisAxis)
        return;
    // If the zero cannot be derived from the marks, the remaining axes are not visited and the
    // window ends.
    if (!absoluteRefMarkZero(mAxis, mMarks) || !nextAxis())
        finish();
}

// A one-mark axis already received its offset in onReferenceMark, so only a distance-coded one has
// its marks evaluated here before the window moves on.
void RefMarkWindow::onAutoHomeNext(bool homed)
{
    if (!homed) {
        // The end of the run the operator aborted; a later run's failure is shown.
        if (mHomingCancelled) {
            mHomingCancelled = false;
            return;
        }
        ask("AutoHomeFailure", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindGrey, true);
        finish();
        return;
    }
    if (refMarkType(mAxis) == kDistanceCoded) {
        if (!absoluteRefMarkZero(mAxis, mMarks) || !nextAxis())
            finish();
        return;
    }
    if (!nextAxis())
        finish();
}

// Anything but Yes returns false and leaves the search and the window as they were. After true the
// window is finished, so callers must not carry on with the axis.
bool RefMarkWindow::askAreYouSure(bool repaint)
{
    if (ask("Areyousure", MessageBoxWindow::kYesNo, 1, repaint) != MessageBoxWindow::kAnswerYes)
        return false;
    stopSearch();
    finish();
    return true;
}

// Every path returns true, so no key is passed on, not even while the window is hidden.
bool RefMarkWindow::keyPress(int32_t key)
{
    if (isHidden())
        return true;
    if (key == kCancel || key == kQuit) {
        playSound(kKeyClick);
        bool aborted = false;
        if (isAutoHoming() && axisWindowClient().isAutoHomeActive()) {
            // Set before the abort message, so that a failure reported in response is taken as the
            // operator's abort and shows no error box.
            mHomingCancelled = true;
            aborted = true;
            axisWindowClient().handleInConZoneMessage(kAbortMessage);
        }
        // The aborted run may report its end while the question is open.
        if (!askAreYouSure(true) && (aborted || mHomingCancelled))
            startAutoHome();
        return true;
    }
    if (key != kEnter && key != kFinish)
        return true;
    // kMaxMarks, 4, serves here as the number of axes; the initial kNoAxis is turned away.
    if (mAxis < 0 || mAxis >= kMaxMarks)
        return true;
    // While the homing drives an axis to its marks, ENTER must not take an arbitrary position as
    // the reference.
    if (mHoming && isCncAxis() && refMarkType(mAxis) != kManual)
        return true;
    int32_t count = 0;
    bool error = false;
    double time = 0.0;
    // A failed reading keeps the window on the same axis, so the operator can press the key again.
    if (!gAxisBd->readReferenceMark(mAxis, count, error, time)) {
        gOtLog << "RefMarkWindow: the count of axis " << mAxis << " could not be read" << '\n';
        return true;
    }
    playSound(kKeyClick);
    if (gDatum.isValid())
        gDatum->setReferenceOffset(mAxis, static_cast<double>(count));
    if (!nextAxis())
        finish();
    return true;
}

bool RefMarkWindow::touchPress(const ScrPoint&, int32_t)
{
    playSound(kKeyClick);
    // The question is asked without a repaint, so after a refusal the window draws itself again.
    if (!askAreYouSure(false))
        repaintNow();
    return true;
}

void RefMarkWindow::repaintNow()
{
    ScrContext context;
    paint(context, 0, 0, 0);
}

// Puts the axis letter between two translated texts. The result is empty for an axis number
// outside 0 to 3 and for type kNone.
String RefMarkWindow::prompt() const
{
    static const char* const kLabels[] = {" X ", " Y ", " Z ", " Q "};
    String result;
    if (mAxis < 0 || mAxis >= kMaxMarks)
        return result;
    const String label(kLabels[mAxis]);
    switch (refMarkType(mAxis)) {
    case kManual:
        result = refMarkText("RefMarkManualText1");
        result += label;
        result += refMarkText("RefMarkManualText2");
        break;
    case kOneMark:
        result = refMarkText("RefMarkOneText1");
        result += label;
        result += refMarkText("RefMarkOneText2");
        break;
    case kDistanceCoded:
        result = refMarkText("RefMarkOneText1");
        result += label;
        result += refMarkText(mTeach ? "RefMarkFourText" : "RefMarkTwoText");
        break;
    default:
        break;
    }
    return result;
}

void RefMarkWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrRect rect(mRect);
    rect.offset(x, y);
    const int32_t left = rect.getLeft();
    const int32_t right = rect.getRight();
    const int32_t top = rect.getTop();
    const int32_t bottom = rect.getBottom();
    if (isHidden()) {
        context.fillRect(left, right, top, bottom, context.getBackgroundColor());
    } else {
        context.pushState();
        context.setFontSize(16);
        context.setJustification(2);
        context.setColor(0);
        drawRoundedPanel(context, left, right, top, bottom, 0, 1, 15);
        uiLinks().drawMultilineText(context, prompt(), left + 10, right - 10, top + 10, bottom - 10, false, 0);
        context.popState();
    }
    Control::paint(context, x, y, mode);
}

// Restores under the same conditions the constructor saved under. The homing state is settled
// first, while mAxis still names the driven axis, and the pointer is cleared before close so that
// later board events find no window.
void RefMarkWindow::finish()
{
    if (mHoming && isCncAxis()) {
        axisWindowClient().setAutoHomeState(kHomingDone);
        axisWindowClient().setAutoHomeVelocity(100.0);
    }
    if (MainViewStandIn::sViewMode == 0)
        axisWindowClient().setToolMode(gSavedToolMode, true);
    if (gSystemConfig.isOeEnabled() && gDisplaySettings.isValid())
        gDisplaySettings->setOeProbe(gSavedOeProbe);
    if (gSystemConfig.isCncEnabled())
        axisWindowClient().sendSoftFences();
    gRefMarkWindow = nullptr;
    close(true);
    EVT_SetEventName(evt::kRefMarksComplete);
}

int32_t onAutoHomeNextEvent(ParamList& arguments, ParamList&)
{
    if (gRefMarkWindow == nullptr)
        return 0;
    int32_t homed = 0;
    // A failed read leaves homed at 0, which is what makes a missing argument a failure.
    if (!readWholeArgument(arguments, 0, homed))
        gOtLog << "AutoHomeNext without its argument: the homing counts as failed" << '\n';
    gRefMarkWindow->onAutoHomeNext(homed != 0);
    return 0;
}
