/*
 * Each check takes one reading of four axis counts and uses it three ways: to detect movement, to
 * hand the counts on through gLinks, and to record axis errors. Movement beyond a limit posts a
 * bus event and, in the ordinary case, counts as user activity. Errors are only flagged, logged
 * and queued by the check; showAxisErrorMessages later gathers the queued axes into one box. The
 * links must be set beforehand, since without readCounts a check does nothing. Motion and error
 * state live in two file-wide structs that resetAxisMotionState restores.
 */
#include "devices/AxisMotion.h"
#include "devices/BusNames.h"

#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "devices/ScreenSaver.h"
#include "devices/Sound.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "platform/host/Host.h"
#include "services/UnitState.h"
#include "text/TextList.h"

#include <atomic>

namespace {

// An error sets flagged, which lasts until it is cleared or a gauge recovers, and separately
// messageWaiting, which lasts only until the next box. Switching messages off therefore leaves the
// flags working.
struct AxisErrorState {
    bool reporting[4] = {true, true, true, true};
    bool flagged[4] = {};
    bool messageOn = true;
    bool messageShowing = false;
    bool messageWaiting[4] = {};
    uint32_t lastErrorMs[4] = {};
};

// A gauge box reads its scales whole at each reply: an axis it has read without an error for this
// long shows its position again, where an encoder's lost counts wait for the axis's zeroing.
constexpr uint32_t kGaugeRecoveryMs = 300;

// Two reference points are kept: lastCounts moves along with each detected movement, while
// baseline stays where the axes stood when the watch was armed.
struct MotionState {
    bool armed = false;
    bool baselineTaken = false;
    int32_t lastCounts[4] = {};
    int32_t baseline[4] = {};
    bool bypassHold = false;
};

AxisErrorState gErrors;
MotionState gMotion;
AxisMotionLinks gLinks;

const char* const kAxisNameKeys[4] = {"ListX", "ListY", "ListZ", "ListQ"};

bool axisInUse(int32_t axis)
{
    if (axis == 2 && !gSystemConfig.isZAxisEnabled())
        return false;
    if (axis == 3 && !gSystemConfig.isQAxisEnabled())
        return false;
    return true;
}

// The movement limit of an axis in counts; false for an axis that is not watched.
bool axisLimit(int32_t axis, double& limit)
{
    if (!axisInUse(axis) || !gSetupSettings.isValid())
        return false;
    double resolution = gSetupSettings->getEncoderResolution(axis);
    if (resolution <= 0)
        return false;
    // Turns the threshold into counts: a threshold of 0.5 at a resolution of 0.001 gives 500
    // counts.
    limit = gSetupSettings->getAutoDroThreshold() / resolution;
    return true;
}

// Subtracting as double avoids the overflow that two int32_t counts far apart would cause.
double distance(int32_t a, int32_t b) { return a > b ? double(a) - double(b) : double(b) - double(a); }

void axisMoved(int32_t axis, const int32_t counts[4])
{
    gLastActivityTick = deviceTickCount();
    wakeScreenSaver();
    if (axis == 0 || axis == 1)
        EVT_SetEventName(evt::kVideoDroMoveEvent, ParamList());
    // All four axes get a new reference, not just the one that moved. Without a detected movement
    // the reference stays put, so slow travel adds up until it passes the limit.
    for (int i = 0; i < 4; ++i)
        gMotion.lastCounts[i] = counts[i];
}

void watchMotion(const int32_t counts[4], bool withBaseline)
{
    for (int32_t axis = 0; axis < 4; ++axis) {
        double limit = 0;
        if (!axisLimit(axis, limit))
            continue;
        // Comes before the ordinary test and returns without touching lastCounts, so for the same
        // axis a move away from the baseline takes precedence over plain activity.
        if (withBaseline && gMotion.armed && distance(counts[axis], gMotion.baseline[axis]) > limit) {
            EVT_SetEventName(evt::kShowDroEvent, ParamList());
            return;
        }
        if (distance(counts[axis], gMotion.lastCounts[axis]) > limit) {
            axisMoved(axis, counts);
            return;
        }
    }
}

}  // namespace

void setAxisMotionLinks(const AxisMotionLinks& links) { gLinks = links; }

void serviceAxisMotion()
{
    if (gLinks.pollBoard != nullptr)
        gLinks.pollBoard();
    checkAxisMotion();
}

void checkAxisMotion()
{
    int32_t counts[4] = {};
    int32_t status[4] = {};
    bool errors[4] = {};
    // Without a reading there is nothing to compare: zeros would look like a move.
    if (gLinks.readCounts == nullptr || !gLinks.readCounts(counts, status, errors))
        return;
    const UnitState& unit = gUnitState;

    bool armed = gLinks.featureListShown != nullptr && gLinks.featureListShown() && !unit.measuring();
    // Arming and disarming both drop the baseline, so a newly armed watch measures from the
    // present position and not from an earlier one.
    if (armed != gMotion.armed) {
        gMotion.armed = armed;
        gMotion.baselineTaken = false;
    }

    // While a modal state is active no movement is watched at all, and the baseline is taken anew
    // afterwards.
    if (unit.modalActive()) {
        gMotion.baselineTaken = false;
    } else if (unit.autoDroEnabled() && !unit.programRunning()) {
        // Taken just before watchMotion, so the first armed pass measures a distance of 0 from the
        // baseline.
        if (gMotion.armed && !gMotion.baselineTaken) {
            for (int i = 0; i < 4; ++i)
                gMotion.baseline[i] = counts[i];
            gMotion.baselineTaken = true;
        }
        watchMotion(counts, true);
    } else {
        gMotion.baselineTaken = false;
        watchMotion(counts, false);
    }

    int32_t heldCounts[4];
    int32_t heldStatus[4];
    // The bypass is used up by this check even if no hold would have applied. A check that got no
    // reading has returned earlier and leaves it pending.
    bool bypass = gMotion.bypassHold;
    gMotion.bypassHold = false;
    // The held values replace the live ones only after the movement watch, which thus always works
    // on live counts. The error flags also stay those of the live reading.
    if (!bypass && gSystemConfig.isOeEnabled() && gLinks.readOpticalEdgeHold != nullptr &&
        gLinks.readOpticalEdgeHold(heldCounts, heldStatus)) {
        for (int i = 0; i < 4; ++i) {
            counts[i] = heldCounts[i];
            status[i] = heldStatus[i];
        }
    }

    // The coordinate system keeps the reading; its position queries read it and move nothing.
    const bool withCounts = unit.mainScreensBuilt();
    if (gLinks.countsRead != nullptr)
        gLinks.countsRead(counts, status, withCounts);
    if (withCounts) {
        const bool gauge = gSystemConfig.isMitutoyoSerialAvailable();
        const uint32_t now = deviceTickCount();
        for (int32_t axis = 0; axis < 4; ++axis) {
            if (errors[axis]) {
                reportAxisError(axis, counts[axis]);
                // The time is renewed at each faulty reading, so the recovery period runs from the
                // last error: one at 1000 ms lets a gauge axis clear its flag from 1300 ms on,
                // provided no other follows.
                gErrors.lastErrorMs[axis] = now;
            } else if (gauge && gErrors.flagged[axis] && now - gErrors.lastErrorMs[axis] >= kGaugeRecoveryMs) {
                gErrors.flagged[axis] = false;
            }
        }
    }
}

void reportAxisError(int32_t axis, int32_t count)
{
    if (axis < 0 || axis > 3 || gUnitState.mainStartupPending())
        return;
    // An axis with reporting off, or not in use, is neither flagged nor logged nor queued.
    if (!gErrors.reporting[axis] || !axisInUse(axis))
        return;
    gErrors.flagged[axis] = true;
    gOtLog << "***** Axis Error occurred on the " << lookupText(kAxisNameKeys[axis]) << " axis, count = " << int(count)
           << '\n';
    // What the checks run by an open box's own loop find is not queued behind it.
    if (gErrors.messageOn && !gErrors.messageShowing)
        gErrors.messageWaiting[axis] = true;
}

void showAxisErrorMessages()
{
    if (gErrors.messageShowing)
        return;
    gErrors.messageShowing = true;
    // The axes that erred by the same step are named in one box, whose Cancel answers for all.
    String axes;
    int32_t named = 0;
    // With messages off nothing is named, so neither sound nor box follows.
    for (int32_t axis = 0; axis < 4 && gErrors.messageOn; ++axis) {
        if (!gErrors.messageWaiting[axis])
            continue;
        // Cleared before the box opens, so an error reported after it closes can queue the axis
        // again.
        gErrors.messageWaiting[axis] = false;
        if (named++ > 0)
            axes += ", ";
        axes += lookupText(kAxisNameKeys[axis]);
    }
    if (named > 0) {
        playSound(1);
        // Two axes or more take the plural's own sentence: each language declines it apart.
        String text = lookupText(named > 1 ? "ScaleErrorMsgAxes" : "ScaleErrorMsg");
        // The joined names replace the '#' in the sentence, with ", " between them when several
        // axes erred.
        text.strReplace('#', axes);
        // The answer 4 turns the message off for all axes; flagging and logging in reportAxisError
        // go on.
        if (gLinks.showScaleError != nullptr && gLinks.showScaleError(text) == 4)
            setScaleErrorMessageOn(false);
    }
    gErrors.messageShowing = false;
}

void setAxisErrorReporting(int32_t axis, bool on)
{
    if (axis >= 0 && axis < 4)
        gErrors.reporting[axis] = on;
}

bool isAxisErrorFlagged(int32_t axis) { return axis >= 0 && axis < 4 && gErrors.flagged[axis]; }

void clearAxisErrorFlag(int32_t axis)
{
    if (axis >= 0 && axis < 4)
        gErrors.flagged[axis] = false;
}

void clearAxisErrorFlags()
{
    for (bool& f : gErrors.flagged)
        f = false;
}

bool isScaleErrorMessageOn() { return gErrors.messageOn; }
void setScaleErrorMessageOn(bool on)
{
    gErrors.messageOn = on;
    // Dropping the queue keeps old errors from appearing once messages are switched on again.
    if (!on) {
        for (bool& waiting : gErrors.messageWaiting)
            waiting = false;
    }
}
void bypassOpticalEdgeHoldOnce() { gMotion.bypassHold = true; }

// Assigning fresh structs brings back the defaults, with reporting and messages on; the links and
// a pending restart request are untouched.
void resetAxisMotionState()
{
    gErrors = AxisErrorState();
    gMotion = MotionState();
}

void closeMainWindow()
{
    if (Host* host = deviceHost())
        host->postQuit(0);
}

namespace {
std::atomic<bool> gRestartRequested{false};
}  // namespace

void requestRestart() { gRestartRequested = true; }
// Reading and clearing in one atomic step means a request is handed out only once, even if it
// arrives from another thread.
bool takeRestartRequest() { return gRestartRequested.exchange(false); }
