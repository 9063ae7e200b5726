/*
 * Homes one axis at a time with a state machine driven by messages from the stage. start() stores
 * the request and sends the axis towards a distant target; messages then arrive through
 * handleInConZoneMessage(), which picks the evaluator for mState. A found home passes through
 * homeFound(), which may stop the axis and move it to a safe position, and callAutoHome() closes
 * the run by raising kAutoHomeNext with 1, or with 0 after an abort. Once mAborted is set the
 * evaluators refuse to run until the next start() clears it.
 */
#include "cnc/AutoHome.h"
#include "axisbd/windows/BusNames.h"

#include "axisbd/core/CncBd.h"
#include "cnc/CncSettings.h"
#include "containers/CountPtr.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"

#include <cmath>
#include <cstdio>
#include <limits>

AutoHome gAutoHome;

namespace {

bool debugOn() { return gSystemConfig.isDebugEnabled(); }

// The text is copied into a Name returned by value, cut to its size if too long. Callers that use
// .text of the returned temporary may do so only within the same full expression.
AutoHome::Name named(const char* text)
{
    AutoHome::Name n;
    std::snprintf(n.text, sizeof n.text, "%s", text);
    return n;
}

// The format must hold exactly one %d, as value is its only argument.
AutoHome::Name numbered(const char* format, int32_t value)
{
    AutoHome::Name n;
    std::snprintf(n.text, sizeof n.text, format, static_cast<int>(value));
    return n;
}

void homeLog(const char* text) { gOtLog << text << '\n'; }

void homeLog(const char* text, const char* name) { gOtLog << text << name << '\n'; }

void homeLogValue(const char* text, double value) { gOtLog.printf("%s%.15g", text, value); }

// A stop or a stage that ended its move at an end of travel.
bool isStopLike(int32_t message)
{
    return message == HAM_STOPPED || message == HAM_FOLLOWING_ERROR || message == HAM_LIMIT_SWITCH;
}

}  // namespace

AutoHome::Name AutoHome::stateName(int32_t state)
{
    // Indexed by the state's value, so the names must stay in the order of the HAS_ values, with
    // HAS_DONE last.
    static const char* const kNames[] = {"HAS_INIT",
                                         "HAS_SEARCH_END_OF_TRAVEL",
                                         "HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK",
                                         "HAS_SEARCH_FIRST_REF_MARK",
                                         "HAS_SEARCH_SECOND_REF_MARK",
                                         "HAS_NEXT_AXIS_WAITING_FOR_STOP",
                                         "HAS_NEXT_AXIS_WAITING_FOR_STOP_AFTER_SAFE_MOVE",
                                         "HAS_WAITING_FOR_ABORTED_STOP",
                                         "HAS_DONE"};
    if (state >= 0 && state <= HAS_DONE)
        return named(kNames[state]);
    return numbered("UNKNOWN STATE: %d", state);
}

AutoHome::Name AutoHome::messageName(int32_t message)
{
    static const char* const kNames[] = {"HAM_REF_MARK", "HAM_STOPPED", "HAM_FOLLOWING_ERROR", "HAM_LIMIT_SWITCH"};
    if (message >= 0 && message <= HAM_LIMIT_SWITCH)
        return named(kNames[message]);
    return numbered("UNKNOWN message: %d", message);
}

AutoHome::Name AutoHome::goalName(int32_t goal)
{
    static const char* const kNames[] = {"HAFG_HARD_STOP", "HAFG_ONE_REF_MARK", "HAFG_TWO_REF_MARKS"};
    // Goals count from 1 here, hence goal - 1 as the index. Goal 0, which evaluateStateInit
    // accepts as "nothing to search", is printed as unknown.
    if (goal >= HAFG_HARD_STOP && goal <= HAFG_TWO_REF_MARKS)
        return named(kNames[goal - 1]);
    return numbered("UNKNOWN FINAL GOAL: %d", goal);
}

// The velocity is a percentage of maxVelocity, not a speed, because move() hands it to
// SetVelocity(). An axis outside 0 to 3 is dropped without raising kAutoHomeNext, so a caller
// waiting for that event would wait in vain.
void AutoHome::start(int32_t axis, int32_t finalGoal, bool initialDirection, double velocity, double maxVelocity,
                     bool useLimitSwitch, bool searchEndOfTravelFirst, bool moveToSafePosition, double safePosition)
{
    if (axis < 0 || axis > 3)
        return;
    // Must be cleared before evaluateStateInit(), which refuses to run while it is set. mState is
    // left alone: it has to be HAS_INIT or HAS_DONE already.
    mAborted = false;
    mAxis = axis;
    mFinalGoal = finalGoal;
    mInitialDirection = initialDirection;
    mVelocity = velocity;
    mMaxVelocity = maxVelocity;
    mUseLimitSwitch = useLimitSwitch;
    mSearchEndOfTravelFirst = searchEndOfTravelFirst;
    mMoveToSafePosition = moveToSafePosition;
    mSafePosition = safePosition;
    if (debugOn()) {
        homeLog(" ");
        homeLog("AutoHome::start () ");
        homeLog("mFinalGoal = ", goalName(mFinalGoal).text);
        gOtLog << "mAxis = " << int(mAxis) << '\n';
        gOtLog << "mInitialDirection = " << int(mInitialDirection) << '\n';
        homeLogValue("mVelocity = ", mVelocity);
        homeLogValue("mMaxVelocity = ", mMaxVelocity);
        gOtLog << "mUseLimitSwitch = " << int(mUseLimitSwitch) << '\n';
    }
    evaluateStateInit();
}

// True only in the states where a reference mark is being looked for under a goal that wants one.
// The plain HAS_SEARCH_END_OF_TRAVEL state does not count, even when the goal is a mark.
bool AutoHome::isSearchingRefMark() const
{
    return (mFinalGoal == HAFG_ONE_REF_MARK || mFinalGoal == HAFG_TWO_REF_MARKS) &&
           (mState == HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK || mState == HAS_SEARCH_FIRST_REF_MARK ||
            mState == HAS_SEARCH_SECOND_REF_MARK);
}

// The message is null for a step that was not caused by one, such as the initial evaluation.
void AutoHome::traceStep(const char* step, const int32_t* message) const
{
    if (!debugOn())
        return;
    homeLog(" ");
    homeLog(step);
    homeLog("mFinalGoal = ", goalName(mFinalGoal).text);
    homeLog("mState = ", stateName(mState).text);
    if (message != nullptr)
        homeLog("message = ", messageName(*message).text);
}

// Guard at the head of the steps: true means the caller must return at once. Its line is logged
// even with debugging off.
bool AutoHome::refusedWhileAborted(const char* step) const
{
    if (mAborted)
        gOtLog << step << " called with mAborted == true" << '\n';
    return mAborted;
}

void AutoHome::setState(int32_t state)
{
    mState = state;
    if (debugOn())
        homeLog("New state = ", stateName(state).text);
}

// Takes a percentage of mMaxVelocity for the current axis. The negated test also catches NaN,
// which fails every comparison and so becomes 0.
void AutoHome::SetVelocity(double percent)
{
    // A stored percent beyond 100 (an old image's 500) would drive the axis past its full velocity.
    if (!(percent >= 0.0))
        percent = 0.0;
    else if (percent > 100.0)
        percent = 100.0;
    if (debugOn()) {
        homeLog("SetVelocity ()");
        homeLogValue("percentOfMax = ", percent);
    }
    // With mMaxVelocity 8, 25 percent gives 2. The percentage is bounded by now, so a result that
    // is not finite comes from mMaxVelocity, and the board then keeps the velocity it had.
    const double velocity = percent * mMaxVelocity / 100.0;
    if (!std::isfinite(velocity)) {
        gOtLog << "AutoHome::SetVelocity: the velocity of axis " << int(mAxis) << " is not finite, not sent" << '\n';
        return;
    }
    if (gCncBd != nullptr)
        gCncBd->motion().setVelocity(mAxis, velocity);
}

// Begins the abort but does not report it: kAutoHomeNext follows when HAM_STOPPED reaches
// handleInConZoneMessage(). A second call only logs, so the stop is not issued twice.
void AutoHome::abort()
{
    if (debugOn())
        homeLog("AutoHome::abort ()");
    if (mAborted) {
        homeLog("Abort called with mAborted == true");
        return;
    }
    mAborted = true;
    SetVelocity(100.0);
    // Set before the stop is issued, so that the stop's message finds the state that waits for it,
    // however early it comes.
    setState(HAS_WAITING_FOR_ABORTED_STOP);
    if (gCncBd != nullptr)
        gCncBd->motion().stopCnc();
}

// Common end for a message, state or goal that a step cannot handle: it is logged even with
// debugging off, and the homing is aborted.
void AutoHome::unknown(const char* text, const char* name)
{
    homeLog(text, name);
    abort();
}

void AutoHome::evaluateStateInit()
{
    traceStep("AutoHome::evaluateStateInit () ", nullptr);
    if (refusedWhileAborted("AutoHome::evaluateStateInit"))
        return;
    // A run may begin only when none is under way. A start() during a search or while waiting for
    // a stop ends here in an abort.
    if (mState != HAS_INIT && mState != HAS_DONE) {
        unknown("AutoHome::evaluateStateInit called with state == ", stateName(mState).text);
        return;
    }
    switch (mFinalGoal) {
    // No search is asked for, so nothing has to be stopped: the axis goes straight to its safe
    // position or is reported as done.
    case 0:
        homeFound(false);
        return;
    case HAFG_HARD_STOP:
        setState(HAS_SEARCH_END_OF_TRAVEL);
        break;
    case HAFG_ONE_REF_MARK:
    case HAFG_TWO_REF_MARKS:
        // Both states use the same evaluator; the second is the one in which isSearchingRefMark()
        // answers true from the first move on.
        setState(mSearchEndOfTravelFirst ? HAS_SEARCH_END_OF_TRAVEL : HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK);
        break;
    default:
        unknown("Unknown home axis final goal = ", goalName(mFinalGoal).text);
        return;
    }
    // Comes after setState() because a move without a target ends the run in HAS_DONE, which a
    // later state change would overwrite.
    move(mVelocity, mInitialDirection);
}

// Entry point for the stage's messages. What a message means depends on mState: HAM_STOPPED, for
// instance, completes a waiting state but aborts an end-of-travel search.
void AutoHome::handleInConZoneMessage(int32_t message)
{
    traceStep("AutoHome::handleInConZoneMessage() ", &message);
    if (refusedWhileAborted("AutoHome::handleInConZoneMessage")) {
        // After an abort only the awaited stop still counts, and it reports the failure. Once that
        // has set HAS_DONE, further stops are dropped, so the event is not raised twice.
        if (mState == HAS_WAITING_FOR_ABORTED_STOP && message == HAM_STOPPED)
            callAutoHome();
        return;
    }
    switch (mState) {
    case HAS_INIT:
        homeLog("Should not be in HAS_INIT state for AutoHome::handleInConZoneMessage");
        abort();
        return;
    case HAS_SEARCH_END_OF_TRAVEL:
    case HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK:
        evaluateStateSearchEndOfTravel(message);
        return;
    case HAS_SEARCH_FIRST_REF_MARK:
        evaluateStateSearchFirstRefMark(message);
        return;
    case HAS_SEARCH_SECOND_REF_MARK:
        evaluateStateSearchSecondRefMark(message);
        return;
    case HAS_NEXT_AXIS_WAITING_FOR_STOP:
        // The axis has come to rest at home. The safe move, if asked for, starts only now, and its
        // own stop is awaited in the next state; otherwise the run is reported here.
        if (!isStopLike(message))
            unknown("AutoHome::handleInConZoneMessage state = HAS_NEXT_AXIS_WAITING_FOR_STOP unknown message ",
                    messageName(message).text);
        else if (!moveSafePosition())
            callAutoHome();
        return;
    case HAS_NEXT_AXIS_WAITING_FOR_STOP_AFTER_SAFE_MOVE:
        // The safe move has ended. A following error or limit switch counts as its end too, so the
        // run is still reported as successful.
        if (!isStopLike(message))
            unknown("AutoHome::handleInConZoneMessage state = HAS_NEXT_AXIS_WAITING_FOR_STOP_AFTER_SAFE_MOVE unknown "
                    "message ",
                    messageName(message).text);
        else
            callAutoHome();
        return;
    // A late message after the run is logged and otherwise ignored; aborting here would disturb a
    // finished axis.
    case HAS_DONE:
        homeLog("AutoHome::handleInConZoneMessage should not process any HAS_DONE messages");
        return;
    default:
        unknown("Unknown AutoHome::handleInConZoneMessage state ", stateName(mState).text);
        return;
    }
}

// Handles both end-of-travel states, where the goal decides what a mark, a following error or a
// limit switch means. HAM_STOPPED has no branch under any goal: the axis came to rest without
// finding anything, and the run is aborted.
void AutoHome::evaluateStateSearchEndOfTravel(int32_t message)
{
    traceStep("AutoHome::evaluateStateSearchEndOfTravel () ", &message);
    if (refusedWhileAborted("AutoHome::evaluateStateSearchEndOfTravel"))
        return;
    if (mState != HAS_SEARCH_END_OF_TRAVEL && mState != HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK) {
        unknown("AutoHome::evaluateStateSearchEndOfTravel called with state == ", stateName(mState).text);
        return;
    }
    const bool searchedFirst = mSearchEndOfTravelFirst || mState == HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK;
    char text[160];
    switch (mFinalGoal) {
    case HAFG_HARD_STOP:
        // For a hard stop, the end of travel is itself the home, whether it shows as a following
        // error or as a limit switch.
        if (message == HAM_FOLLOWING_ERROR || message == HAM_LIMIT_SWITCH) {
            homeFound(true);
            return;
        }
        break;
    case HAFG_ONE_REF_MARK:
        if (message == HAM_REF_MARK) {
            // The argument decides whether homeFound() issues a stop: without the limit switch the
            // axis is stopped and its message awaited, with it the run goes on at once.
            if (searchedFirst)
                homeFound(!mUseLimitSwitch);
            return;
        }
        // Without the limit switch, an end of travel only means that the mark was not met on this
        // side, so the search goes on from there. With it in use, a following error matches no
        // branch and falls through to the abort at the end.
        if ((message == HAM_FOLLOWING_ERROR || message == HAM_LIMIT_SWITCH) && !mUseLimitSwitch) {
            setState(HAS_SEARCH_FIRST_REF_MARK);
            reverse();
            return;
        }
        // Only reached with mUseLimitSwitch set: the switch itself is taken as home.
        if (message == HAM_LIMIT_SWITCH) {
            if (searchedFirst)
                homeFound(false);
            return;
        }
        break;
    case HAFG_TWO_REF_MARKS:
        if (message == HAM_REF_MARK) {
            if (searchedFirst)
                setState(HAS_SEARCH_SECOND_REF_MARK);
            return;
        }
        // A following error starts the first-mark search whatever mUseLimitSwitch says; a limit
        // switch does so only when it is not in use as a reference.
        if (message == HAM_FOLLOWING_ERROR || (message == HAM_LIMIT_SWITCH && !mUseLimitSwitch)) {
            setState(HAS_SEARCH_FIRST_REF_MARK);
            reverse();
            return;
        }
        // With the limit switch in use, the switch takes the place of the first mark, so only one
        // more mark is needed.
        if (message == HAM_LIMIT_SWITCH) {
            if (searchedFirst)
                setState(HAS_SEARCH_SECOND_REF_MARK);
            return;
        }
        std::snprintf(text, sizeof text, "AutoHome::evaluateStateSearchEndOfTravel final goal = %s unknown message ",
                      goalName(mFinalGoal).text);
        unknown(text, messageName(message).text);
        return;
    default:
        unknown("AutoHome::evaluateStateSearchEndOfTravel Unknown home axis final goal = ", goalName(mFinalGoal).text);
        return;
    }
    std::snprintf(text, sizeof text, "AutoHome::evaluateStateSearchEndOfTravel mFinalGoal = %s unknown message ",
                  goalName(mFinalGoal).text);
    unknown(text, messageName(message).text);
}

// Runs after the search has met an end of travel and called reverse(). The first mark completes a
// one-mark goal and leads a two-mark goal on to the second. A following error or limit switch here
// means the mark was missed, and the run is aborted.
void AutoHome::evaluateStateSearchFirstRefMark(int32_t message)
{
    traceStep("AutoHome::evaluateStateSearchFirstRefMark() ", &message);
    if (refusedWhileAborted("AutoHome::evaluateStateSearchFirstRefMark"))
        return;
    if (mFinalGoal != HAFG_ONE_REF_MARK && mFinalGoal != HAFG_TWO_REF_MARKS) {
        unknown("Unknown home axis final goal for AutoHome::evaluateStateSearchFirstRefMark final goal = ",
                goalName(mFinalGoal).text);
        return;
    }
    if (message == HAM_STOPPED)
        return;  // the stop of the end-of-travel hit
    if (message == HAM_REF_MARK) {
        if (mFinalGoal == HAFG_ONE_REF_MARK)
            homeFound(!mUseLimitSwitch);
        else
            setState(HAS_SEARCH_SECOND_REF_MARK);
        return;
    }
    unknown(mFinalGoal == HAFG_ONE_REF_MARK
                ? "AutoHome::evaluateStateSearchFirstRefMark final goal = HAFG_ONE_REF_MARK unknown message "
                : "AutoHome::evaluateStateSearchFirstRefMark final goal = HAFG_TWO_REF_MARKS unknown message ",
            messageName(message).text);
}

// The last leg of a two-mark goal, entered after a first mark or after the limit switch that
// replaced it.
void AutoHome::evaluateStateSearchSecondRefMark(int32_t message)
{
    traceStep("AutoHome::evaluateStateSearchSecondRefMark () ", &message);
    if (refusedWhileAborted("AutoHome::evaluateStateSearchSecondRefMark"))
        return;
    if (mFinalGoal != HAFG_TWO_REF_MARKS) {
        unknown("Unknown home axis final goal for AutoHome::evaluateStateSearchSecondRefMark final_goal = ",
                goalName(mFinalGoal).text);
        return;
    }
    if (message == HAM_REF_MARK) {
        homeFound(true);
    } else if (message == HAM_LIMIT_SWITCH && mUseLimitSwitch) {
        // Tested before the general end-of-travel branch below, which would otherwise take this
        // message and go on searching instead of accepting the switch as home.
        homeFound(false);
    } else if (message == HAM_FOLLOWING_ERROR || message == HAM_LIMIT_SWITCH) {
        // The state stays the same, so the next mark met after reverse() completes the goal.
        setState(HAS_SEARCH_SECOND_REF_MARK);
        reverse();
    } else {
        unknown("AutoHome::evaluateStateSearchSecondRefMark final_goal = HAFG_TWO_REF_MARKS unknown message ",
                messageName(message).text);
    }
}

// With stopFirst the method only issues the stop, and handleInConZoneMessage() carries on when the
// stop's message arrives. Without it, the safe move or the final report follows within this call.
void AutoHome::homeFound(bool stopFirst)
{
    if (debugOn())
        homeLog("AutoHome::homeFound ()");
    if (refusedWhileAborted("AutoHome::homeFound"))
        return;
    if (!stopFirst) {
        if (!moveSafePosition())
            callAutoHome();
        return;
    }
    // As in abort(), the waiting state is in place before the stop is issued.
    setState(HAS_NEXT_AXIS_WAITING_FOR_STOP);
    if (gCncBd != nullptr)
        gCncBd->motion().stopCnc();
    if (debugOn())
        homeLog("gCncBd->stopCnc () issued()");
}

// Works out a target in counts, one turn or mSearchDistance away from the current position; a true
// direction means towards smaller values. Returns false when the datum or reference frame is
// missing or the result is not finite, and the caller must then not move.
bool AutoHome::searchTarget(bool direction, double& target) const
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Set first, so that a failed search leaves NaN and never a number that could pass for a
    // position.
    target = nan;
    if (!gDatum.isValid())
        return false;
    if (mAxis == 3) {
        // The rotary axis searches one full turn from where it stands: from 30 degrees, a true
        // direction gives -330 and a false one 390.
        const double angle = gCoordinateConverter.getCurrentQ() + (direction ? -360.0 : 360.0);
        target = std::isfinite(angle) ? gCoordinateConverter.qAngleToCounts(angle) : nan;
        return std::isfinite(target);
    }
    CountPtr<RefFrame> frame;
    // The frame serves only as a precondition; its contents are not read here.
    if (!findCurrentRefFrame(frame))
        return false;
    // Starts as NaN, so a coordinate that is not filled in carries through the sums to the finite
    // test at the end.
    PosVec part(nan, nan, nan);
    gCoordinateConverter.getPartPosition(part);
    const double step = direction ? -mSearchDistance : mSearchDistance;
    // Only the homed axis is shifted. With mAxis 1, a distance of 1000 and a true direction, part
    // position (10, 20, 5) becomes (10, -980, 5).
    part = PosVec(part.x() + (mAxis == 0 ? step : 0.0), part.y() + (mAxis == 1 ? step : 0.0),
                  part.z() + (mAxis == 2 ? step : 0.0));
    double counts[3] = {nan, nan, nan};
    gCoordinateConverter.partToCounts(part, counts[0], counts[1], counts[2]);
    // All three counts are computed together, but just the homed axis is checked and sent.
    target = counts[mAxis];
    return std::isfinite(target);
}

void AutoHome::move(double velocity, bool direction)
{
    // Goes out before the target, so the axis does not set off at the velocity left by an earlier
    // step.
    SetVelocity(velocity);
    if (debugOn()) {
        homeLog("AutoHome::move ()");
        gOtLog << "direction = " << int(direction) << '\n';
    }
    double target = 0.0;
    if (!searchTarget(direction, target)) {
        // A garbage target would send the axis anywhere: nothing moves and the axis ends failed.
        gOtLog << "AutoHome::move: no search target for axis " << int(mAxis) << ", homing aborted" << '\n';
        // No move was issued, so no stop message can be relied on to finish the run.
        // callAutoHome() therefore reports at once, and since abort() has set mAborted the event
        // carries 0.
        abort();
        callAutoHome();
        return;
    }
    if (gCncBd != nullptr)
        gCncBd->motion().absoluteGotoAxis(mAxis, target);
    if (debugOn())
        gOtLog << "AutoHome::move () called on axis " << int(mAxis) << " in direction " << int(direction) << '\n';
}

// True means the safe move is under way and its stop will finish the run; on false the caller must
// call callAutoHome() itself, or the run would never be reported.
bool AutoHome::moveSafePosition()
{
    if (debugOn())
        homeLog("AutoHome::moveSafePosition()");
    if (!mMoveToSafePosition)
        return false;
    setState(HAS_NEXT_AXIS_WAITING_FOR_STOP_AFTER_SAFE_MOVE);
    SetVelocity(100.0);
    // mSafePosition is sent unconverted through the same call as the search target, so it has to
    // be in counts, not in part units.
    if (gCncBd != nullptr)
        gCncBd->motion().absoluteGotoAxis(mAxis, mSafePosition);
    if (debugOn())
        gOtLog.printf("AutoHome::moveSafePosition () called on axis %d to position %.15g", int(mAxis), mSafePosition);
    return true;
}

// Every reported run ends here. Full velocity is put back, since the search may have left the axis
// at a lower percentage.
void AutoHome::callAutoHome()
{
    if (debugOn())
        homeLog("AutoHome::callAutoHome");
    // Set before the event is raised, so a listener that starts the next axis passes the state
    // check in evaluateStateInit().
    setState(HAS_DONE);
    SetVelocity(100.0);
    ParamList arguments;
    // Cell 0 tells only whether the run was aborted: goal 0, which searches nothing, also reports
    // 1.
    arguments.setLong(0, mAborted ? 0 : 1);
    EVT_SetEventName(evt::kAutoHomeNext, arguments);
}
