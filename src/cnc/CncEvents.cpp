/*
 * Takes the CNC board's events from the queue to the parts of the program that wait for them. The
 * board's callback only queues; the dispatcher later picks a handler by event index, and each
 * handler checks the word count before it reads. Probe and edge events become latched and measured
 * points. Events that end a move meet in cncMotionEnded, which tells the running program, homing,
 * the edge calibration or test move, and the auto focus. Warnings to the operator come last and
 * share gCncWarningShown, so that one box is open at a time.
 */
#include "cnc/CncEvents.h"

#include "axisbd/core/BoardEventQueue.h"
#include "axisbd/core/LatchedPoint.h"
#include "axisbd/windows/RefMarkWindow.h"
#include "cnc/AutoHome.h"
#include "cnc/CncCommands.h"
#include "cnc/CncSettings.h"
#include "cnc/CncTestMotion.h"
#include "cnc/EdgePositionOutput.h"
#include "cnc/Zoom.h"
#include "devices/DeviceHost.h"
#include "devices/Sound.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/PointEntry.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "posvec/PosVec.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeState.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainTopLeftWindow.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/AutoFocus.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// True while a CNC warning box is open. The handlers read it before they open a box and still do
// their logging and motion handling when it is set.
std::atomic<bool> gCncWarningShown{false};

namespace {

// A probe event has four 32-bit counts in words 0 to 7, four floats of direction in words 8 to 15
// and an error word: 8 + 8 + 1 = 17. An edge event adds four floats of velocity before its error
// word, which makes 25. A mark event is an axis word and one 32-bit count.
constexpr int32_t kProbeWords = 17;
constexpr int32_t kEdgeWords = 25;
constexpr int32_t kMarkWords = 3;
// Counts the stage travels during the edge's latency, per count a second of velocity.
constexpr double kEdgeLatency = 0.00036;
// An edge sooner than this after the last accepted one is the same crossing again.
constexpr uint32_t kEdgeDebounceMs = 20;
constexpr int32_t kSoundClick = 1;
constexpr int32_t kSoundPoint = 3;
// The program manager's run events.
constexpr int32_t kRunInConZone = 0;
constexpr int32_t kRunEdgeEvent = 1;
constexpr int32_t kRunError = 3;
// The auto focus's motion states.
constexpr int32_t kMotionEnded = 0;
constexpr int32_t kMotionError = 2;

// The low word comes first: the words 1 and 2 give 2 * 65536 + 1 = 131073. The value is put
// together unsigned, so a high word with its top bit set is not shifted into a sign bit; two words
// of 0xFFFF give -1.
int32_t int32At(const uint16_t* words, int32_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(words[at]) | (static_cast<uint32_t>(words[at + 1]) << 16));
}

// The two words hold the bits of a 32-bit float, so they are copied and not converted: 0x0000
// followed by 0x3F80 reads as 1.0.
double floatAt(const uint16_t* words, int32_t at)
{
    const uint32_t bits = static_cast<uint32_t>(int32At(words, at));
    float value = 0.0F;
    static_assert(sizeof(value) == sizeof(bits));
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Toward zero, held inside the 32-bit range.
int32_t truncated(double value)
{
    // Casting a double outside the range of int32_t is undefined, hence the limits before the
    // cast. A NaN would pass both tests, so values must be known to be finite first, which
    // fourFloats reports.
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Four values from consecutive word pairs starting at a word.
void fourCounts(const uint16_t* words, int32_t at, double out[4])
{
    for (int32_t i = 0; i < 4; ++i)
        out[i] = int32At(words, at + 2 * i);
}

// Fills all four values even when one is infinite or NaN; the caller must drop the event when this
// returns false.
bool fourFloats(const uint16_t* words, int32_t at, double out[4])
{
    bool finite = true;
    for (int32_t i = 0; i < 4; ++i) {
        out[i] = floatAt(words, at + 2 * i);
        finite = finite && std::isfinite(out[i]);
    }
    return finite;
}

void logInvalid(int32_t index) { gOtLog << "Board event " << index << ": invalid values, ignored" << '\n'; }

void latch(const double counts[4], const double direction[4])
{
    gLatchedPointSeen = true;
    for (int32_t i = 0; i < 4; ++i) {
        gLatchedCounts[i] = truncated(counts[i]);
        gLatchedDirection[i] = truncated(direction[i]);
    }
}

// A point without an approach direction is taken along +X.
void defaultDirection(double direction[4])
{
    // The fourth component is not looked at, so a direction along Q alone also gets +X.
    if (direction[0] == 0.0 && direction[1] == 0.0 && direction[2] == 0.0)
        direction[0] = 1.0;
}

// Any number outside 1 to 3 gives the first key. The following error's axis comes straight from
// the board, so this also keeps the index inside the table.
const char* axisKey(int32_t axis, const char* const keys[4]) { return keys[axis >= 1 && axis <= 3 ? axis : 0]; }

// The box of a CNC warning; true when the operator chose "Disable".
bool showCncWarning(const char* key, int32_t buttonSet)
{
    // Set for as long as the box waits for its answer, since further events can arrive in that
    // time and must not open another box.
    gCncWarningShown = true;
    const int32_t answer =
        showMessageBox(lookupText(key), buttonSet, MessageBoxWindow::kKindGrey, 10, nullptr, true, 400, 170);
    gCncWarningShown = false;
    return answer == MessageBoxWindow::kAnswerDisable;
}

// The texts of the axis limit switches, in the order of their bits 5 to 12 of word 0.
const char* const kLimitTexts[] = {
    "Warning: X Axis Limit Switch #1 has been activated", "Warning: X Axis Limit Switch #2 has been activated",
    "Warning: Y Axis Limit Switch #1 has been activated", "Warning: Y Axis Limit Switch #2 has been activated",
    "Warning: Z Axis Limit Switch #1 has been activated", "Warning: Z Axis Limit Switch #2 has been activated",
    "Warning: Q Axis Limit Switch #1 has been activated", "Warning: Q Axis Limit Switch #2 has been activated",
};
constexpr int32_t kFirstLimitBit = 5;
// Bits 0 to 4 of word 0.
constexpr int32_t kProgrammableButtons = 5;

// Bits 0 to 6 of word 1.
const char* const kOtherInputTexts[] = {
    "Warning: Zoom Limit Switch #1 has been activated",   "Warning: Zoom Limit Switch #2 has been activated",
    "Warning: Mirror Limit Switch #1 has been activated", "Warning: Mirror Limit Switch #2 has been activated",
    "Warning: Input Button #4 Sensed Unexpectedly",       "Warning: Input Button #5 Sensed Unexpectedly",
    "Warning: Input Button #6 Sensed Unexpectedly",
};

// One row for each stop code. The error flag chooses what cncMotionEnded reports, and notifyHoming
// whether homing hears of it from there.
struct ContinuationCode {
    uint16_t code;
    const char* text;  // null: nothing logged
    bool error;
    bool notifyHoming;
};

// Code 5 does not notify homing, because cncFollowingErrorHandler sends it the more exact
// HAM_FOLLOWING_ERROR.
const ContinuationCode kContinuationCodes[] = {
    {0, nullptr, false, false},
    // A stop the program asked for (homing stops on each mark): no error, and not logged as one.
    {1, "CNC: The Stage is in continuation zone; issued a stop before target achieved.", false, true},
    {2, "CNC ERROR: The Joystick was hit in the middle of a cnc move.", true, true},
    {3, "CNC ERROR: The Digital Positioner was hit in the middle of a cnc move.", true, true},
    {4,
     "CNC ERROR: Stage is in continuation zone, probe hit occured in the middle of cnc move. The stage has already "
     "retracted.",
     true, true},
    {5, "CNC ERROR: Stage is in continuation zone, a following error occured.", true, false},
    {6, "CNC ERROR: XRay Door opened.", true, true},
    {7, "CNC ERROR: XRay Door closed.", true, true},
    {10, "CNC Warning: Stage stopped when already stopped.", false, true},
    {14, "CNC ERROR: Continuation zone timeout occurred.", true, true},
};

// The word copy of a dispatched entry goes whatever the handler does, also when it throws.
class WordsRelease {
public:
    explicit WordsRelease(void* words) : mWords(words) {}
    ~WordsRelease() { releaseBoardEventWords(mWords); }
    // Not copyable, since two objects holding the same block would release it twice.
    WordsRelease(const WordsRelease&) = delete;
    WordsRelease& operator=(const WordsRelease&) = delete;

private:
    void* mWords;
};

}  // namespace

void cncBoardReturnFunction(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count)
{
    // Also while a warning box is open: the handlers open no second box, but a running program and
    // homing must hear that the move failed.
    queueBoardEvent(index, userData, words, count);
}

// Reads the event index from cell 0, the word block from cell 2 and the word count from cell 3. It
// returns 0 whether or not the event was handled.
int32_t cncEventDispatcher(ParamList& arguments, ParamList&)
{
    void* block = nullptr;
    // The block is fetched and guarded before the other cells are checked, so the early return
    // below releases it too.
    arguments.getPointer(2, block);
    WordsRelease release(block);
    int32_t index = -1;
    int32_t count = 0;
    if (!arguments.getInt(0, index) || !arguments.getInt(3, count))
        return 0;
    const auto* words = static_cast<const uint16_t*>(block);
    // A missing block or a negative count is treated as no words. The null event and the software
    // fence rely on this, as they act only on a count of 0.
    if (words == nullptr || count < 0)
        count = 0;
    switch (index) {
    case kEventProbe:
        cncProbedPointEventHandler(words, count);
        break;
    case kEventInput:
        cncInputEventHandler(words, count);
        break;
    case kEventOpticalEdge:
        RetrieveOpticalEdgeCounts(words, count);
        break;
    case kEventDspLog:
        cncLogOfDoublesHandler(words, count);
        break;
    case kEventFollowingError:
        cncFollowingErrorHandler(words, count);
        break;
    case kEventContinuationZone:
        cncContinuationZoneEventHandler(words, count);
        break;
    case kEventZoomMoveComplete:
        gZoom.onMoveComplete(words, count);
        break;
    case kEventReferenceMark:
        cncReferenceMarkEventHandler(words, count);
        break;
    case kEventNull:
        cncNullEventHandler(words, count);
        break;
    case kEventHardwareError:
        cncHardwareErrorHandler(words, count);
        break;
    case kEventSoftwareFence:
        cncSoftwareFenceHandler(words, count);
        break;
    default:
        gOtLog << "Warning: Recieved an unknown event = " << index << '\n';
        break;
    }
    return 0;
}

void cncProbedPointEventHandler(const uint16_t* words, int32_t count)
{
    if (words == nullptr || count != kProbeWords)
        return;
    double counts[4];
    double direction[4];
    fourCounts(words, 0, counts);
    // An event with a value that is not finite is dropped before anything is latched, so the last
    // good point stays in place.
    if (!fourFloats(words, 8, direction)) {
        logInvalid(kEventProbe);
        return;
    }
    // Done before latch(), so the latched direction is +X as well.
    defaultDirection(direction);
    latch(counts, direction);
    // The error word is only logged; the point is still entered.
    if (words[16] != 0)
        gOtLog << "cncProbedPointEventHandler: Probed Point Error = " << words[16] << '\n';
    // A hit during a running CNC program stops it, unless the program's target is in edge view. In
    // that case the hit is reported to the program at the end, once the point has been entered.
    if (gSystemConfig.isCncEnabled() && gProgramManager.isRunning() && !gProgramControl.isTargetInEdgeView())
        gProgramControl.stop();
    playSound(kSoundPoint);
    enterProbePoint(counts, direction, false);
    if (gProgramControl.isTargetInEdgeView())
        gProgramControl.handleRunEvent(kRunEdgeEvent);
}

// Corrects the latched position for the travel during the latency, then decides whether the edge
// counts as a new point. At 10000 counts a second the travel is 3.6 counts, cut to 3, so a latched
// 5000 becomes 4997. A negative velocity moves the position the other way.
void RetrieveOpticalEdgeCounts(const uint16_t* words, int32_t count)
{
    if (!isOpticalEdgeEventAccepted() || !isOpticalEdgeActive() || words == nullptr || count != kEdgeWords)
        return;
    double position[4];
    double direction[4];
    double velocity[4];
    fourCounts(words, 0, position);
    if (!fourFloats(words, 8, direction) || !fourFloats(words, 16, velocity)) {
        logInvalid(kEventOpticalEdge);
        return;
    }
    // The stage moved on while the board latched: take back whole counts of that travel.
    for (int32_t axis = 0; axis < 4; ++axis)
        position[axis] = truncated(position[axis] - truncated(velocity[axis] * kEdgeLatency));
    // Latched before the debounce test, so an edge that is then dropped as a repeat still updates
    // the latched position.
    latch(position, direction);
    // Values 0 and 2 are not logged. Any other value is, but the edge is still used.
    if (words[24] != 0 && words[24] != 2)
        gOtLog << "RetrieveOpticalEdgeCounts: Edge Error = " << words[24] << '\n';
    refreshTitleForLastEdge();
    const uint32_t now = deviceTickCount();
    // An edge exactly 20 ms after the last is still dropped, one after 21 ms passes. gLastEdgeTick
    // changes only for an accepted edge, so a run of repeats does not stretch the window.
    if (now - gLastEdgeTick <= kEdgeDebounceMs)
        return;
    // A running program whose target is not in edge view takes no edge points. The flag that
    // latch() has just set is taken back, and the debounce time stays as it was.
    if (gProgramManager.isRunning() && !gProgramControl.isTargetInEdgeView()) {
        gLatchedPointSeen = false;
        return;
    }
    gLastEdgeTick = now;
    defaultDirection(direction);
    playSound(kSoundPoint);
    AddOePoint(position, direction, false);
    // Sends X and then Y of the part position, each as a line of its own ending in a carriage
    // return. Z goes into the conversion as 0.
    if (gSetupSettings.isValid() && gSetupSettings->isPoeEnabled()) {
        PosVec part;
        gCoordinateConverter.countsToPartPosition(part, position[0], position[1], 0.0);
        char text[64];
        std::snprintf(text, sizeof text, "%f\r", part.x());
        edgePositionOutput().sendLine(text);
        std::snprintf(text, sizeof text, "%f\r", part.y());
        edgePositionOutput().sendLine(text);
    }
    // Comes last, so the point has been added by the time the program hears of the edge.
    if (gProgramControl.isTargetInEdgeView())
        gProgramControl.handleRunEvent(kRunEdgeEvent);
}

void cncInputEventHandler(const uint16_t* words, int32_t count)
{
    if (words == nullptr || count < 2)
        return;
    // One event can carry several bits, and each is handled, the lowest first. Inputs 5 and 6
    // cannot come from this word, whose bits from 5 on are the limit switches.
    for (int32_t button = 0; button < kProgrammableButtons; ++button) {
        if ((words[0] & (1U << button)) != 0)
            handleProgrammableKey(button);
    }
    for (int32_t i = 0; i < 8; ++i) {
        if ((words[0] & (1U << (kFirstLimitBit + i))) == 0)
            continue;
        gOtLog << kLimitTexts[i] << '\n';
        // Homing gets the limit switch as a message in place of the box. Otherwise i / 2 gives the
        // axis, as each has two switches: bits 5 and 6 are X, bits 11 and 12 are Q.
        if (gAutoHome.isActive())
            gAutoHome.handleInConZoneMessage(HAM_LIMIT_SWITCH);
        else
            cncLimitSwitchWarning(i / 2);
    }
    for (int32_t i = 0; i < 7; ++i) {
        // These inputs are only logged; no motion is ended and no box opens.
        if ((words[1] & (1U << i)) != 0)
            gOtLog << kOtherInputTexts[i] << '\n';
    }
}

void cncLimitSwitchWarning(int32_t axis)
{
    // The argument picks the warning: false for the limit switches, true for the following error.
    // "Disable" in the box turns off just the one shown.
    if (gCncWarningShown || !gCncSettings.isWarningEnabled(false))
        return;
    static const char* const kKeys[4] = {"XLimitSwitch", "YLimitSwitch", "ZLimitSwitch", "QLimitSwitch"};
    if (showCncWarning(axisKey(axis, kKeys), MessageBoxWindow::kOkDisable))
        gCncSettings.disableWarning(false);
}

void cncFollowingErrorHandler(const uint16_t* words, int32_t count)
{
    if (words == nullptr || count < 1)
        return;
    gOtLog << "Following error on axis number: " << words[0] << '\n';
    // Homing is left out here because it gets its own message just below and would otherwise hear
    // of the same error twice. The call comes before any box, so the program does not wait for the
    // operator's answer.
    cncMotionEnded(true, false);
    if (gAutoHome.isActive()) {
        gAutoHome.handleInConZoneMessage(HAM_FOLLOWING_ERROR);
        return;
    }
    // These settings suppress only the sound and the box. The error has been logged and the motion
    // ended by now.
    if (gCncWarningShown || !gCncSettings.isWarningEnabled(true) || gCncSettings.getDisableFollowErrAtStart())
        return;
    static const char* const kKeys[4] = {"XFolllowErrorMsg", "YFolllowErrorMsg", "ZFolllowErrorMsg",
                                         "QFolllowErrorMsg"};
    playSound(kSoundClick);
    if (showCncWarning(axisKey(words[0], kKeys), MessageBoxWindow::kOkDisable))
        gCncSettings.disableWarning(true);
}

// Looks up the stop code and passes its flags on. Code 0 logs nothing and reports a move that
// ended well; code 2, the joystick, logs its text and reports an error to the program, to homing
// if active and to the auto focus.
void cncContinuationZoneEventHandler(const uint16_t* words, int32_t count)
{
    if (words == nullptr || count < 1)
        return;
    for (const ContinuationCode& code : kContinuationCodes) {
        if (code.code != words[0])
            continue;
        if (code.text != nullptr)
            gOtLog << code.text << '\n';
        cncMotionEnded(code.error, code.notifyHoming);
        return;
    }
    // A code that is not in the table is logged only: cncMotionEnded is not called, so nothing
    // waiting for the move is told.
    gOtLog << "CNC ERROR: Continuation zone event, data = " << words[0] << '\n';
}

// The common end of a move, good or bad. The program hears first, then homing if it is active and
// the caller asks for it.
void cncMotionEnded(bool error, bool notifyHoming)
{
    gProgramControl.handleRunEvent(error ? kRunError : kRunInConZone);
    if (notifyHoming && gAutoHome.isActive())
        gAutoHome.handleInConZoneMessage(error ? HAM_UNNAMED_ERROR : HAM_STOPPED);
    // The optical edge's CNC calibration is its automatic circle; the random-move test waits
    // while it runs.
    if (gOpticalEdgeState.isAutoCircleRunning()) {
        // A good end starts the next part of the circle, an error ends it. The random-move test
        // below follows the same pattern.
        if (error)
            gOpticalEdgeState.endAutoCircle();
        else
            gOpticalEdgeState.continueAutoCircle();
    } else if (gRandomMoveTest.isRunning()) {
        if (error)
            gRandomMoveTest.stop();
        else
            gRandomMoveTest.nextMove();
    }
    // Set on every call, whether or not a focus scan is under way.
    gAutoFocus.setMotionState(error ? kMotionError : kMotionEnded);
}

void cncReferenceMarkEventHandler(const uint16_t* words, int32_t count)
{
    if (words == nullptr || count != kMarkWords)
        return;
    const int32_t axis = words[0];
    // The axis is word 0, so the count starts at word 1 and takes words 1 and 2.
    const int32_t at = int32At(words, 1);
    gOtLog << "FTO occurred on axis " << axis << " count = " << at << '\n';
    // The pointer is null when there is no such window; the mark is then only logged.
    if (gRefMarkWindow != nullptr)
        gRefMarkWindow->onReferenceMark(axis, at);
}

void cncLogOfDoublesHandler(const uint16_t* words, int32_t count)
{
    if (words == nullptr)
        return;
    // Each value is a 32-bit float in two words, whatever the log text says. An odd last word is
    // left out: 5 words give 2 values.
    for (int32_t i = 0; i < count / 2; ++i)
        gOtLog << "Double Value " << i << ":" << floatAt(words, 2 * i) << '\n';
}

void cncNullEventHandler(const uint16_t*, int32_t count)
{
    // Only an event without words is logged; one that carries words is ignored.
    if (count == 0)
        gOtLog << "Warning: Received a Null Return Event from Cnc Board" << '\n';
}

void cncHardwareErrorHandler(const uint16_t* words, int32_t count)
{
    if (words == nullptr || count < 1)
        return;
    // The words are written out as plain numbers, counted from 1, and nothing else is done with
    // them.
    gOtLog << "Received DSP Log message:" << '\n';
    for (int32_t i = 0; i < count; ++i)
        gOtLog << "Word " << (i + 1) << " of " << count << " = " << words[i] << '\n';
}

// Acts only on an event without words. The move is ended as an error before the check for an open
// box, so a fence hit behind a warning still reaches the program. Homing is not told from here.
void cncSoftwareFenceHandler(const uint16_t*, int32_t count)
{
    if (count != 0)
        return;
    gOtLog << "The software fence has been hit" << '\n';
    cncMotionEnded(true, false);
    if (gCncWarningShown)
        return;
    playSound(kSoundClick);
    // Shown with kNoButtons and its answer is not used, so this warning cannot be turned off from
    // its box as the other two can.
    showCncWarning("SoftwareFenceErrorMsg", MessageBoxWindow::kNoButtons);
}
