#pragma once
// Automatic homing of the CNC axes: one axis at a time, searching the end of travel, one or two
// reference marks. The board event dispatch feeds it the messages below while it is active, the
// reference-mark window the crossings of its axis; each axis ends with the event "AutoHomeNext"
// (a long: 1 homed, 0 aborted).

#include <cstdint>

enum HomingMessage : int32_t {
    HAM_REF_MARK = 0,
    HAM_STOPPED = 1,
    HAM_FOLLOWING_ERROR = 2,
    HAM_LIMIT_SWITCH = 3,
    // A CNC move ended with an error or the operator cancelled: no name, every state aborts on it.
    HAM_UNNAMED_ERROR = 4,
};

class AutoHome {
public:
    enum State : int32_t {
        HAS_INIT = 0,
        HAS_SEARCH_END_OF_TRAVEL = 1,
        HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK = 2,
        HAS_SEARCH_FIRST_REF_MARK = 3,
        HAS_SEARCH_SECOND_REF_MARK = 4,
        HAS_NEXT_AXIS_WAITING_FOR_STOP = 5,
        HAS_NEXT_AXIS_WAITING_FOR_STOP_AFTER_SAFE_MOVE = 6,
        HAS_WAITING_FOR_ABORTED_STOP = 7,
        HAS_DONE = 8,
    };
    // Goal 0 searches nothing: the axis is done at once.
    enum FinalGoal : int32_t { HAFG_HARD_STOP = 1, HAFG_ONE_REF_MARK = 2, HAFG_TWO_REF_MARKS = 3 };

    // A name as the log prints it; unknown values print with their number.
    struct Name {
        char text[48];
    };
    static Name stateName(int32_t state);
    static Name messageName(int32_t message);
    static Name goalName(int32_t goal);

    // Ignored unless the axis is 0 to 3. initialDirection true searches towards negative counts;
    // velocity is in percent of maxVelocity (counts per second); safePosition in counts.
    void start(int32_t axis, int32_t finalGoal, bool initialDirection, double velocity, double maxVelocity,
               bool useLimitSwitch, bool searchEndOfTravelFirst, bool moveToSafePosition, double safePosition);
    void handleInConZoneMessage(int32_t message);
    void abort();

    // Neither idle nor done (so also while an abort waits for the stop).
    bool isActive() const { return mState != HAS_INIT && mState != HAS_DONE; }
    // A reference-mark goal in a state that looks for marks.
    bool isSearchingRefMark() const;
    void setState(int32_t state);
    // The board velocity of the axis, in percent of its full velocity (held within 0 to 100).
    void SetVelocity(double percent);

    int32_t getState() const { return mState; }
    int32_t getAxis() const { return mAxis; }
    int32_t getFinalGoal() const { return mFinalGoal; }
    bool isAborted() const { return mAborted; }

private:
    void evaluateStateInit();
    void evaluateStateSearchEndOfTravel(int32_t message);
    void evaluateStateSearchFirstRefMark(int32_t message);
    void evaluateStateSearchSecondRefMark(int32_t message);
    void homeFound(bool stopFirst);
    void move(double velocity, bool direction);
    // The search target of the axis in counts; false when it cannot be had.
    bool searchTarget(bool direction, double& target) const;
    bool moveSafePosition();
    void callAutoHome();
    // The debug trace of a step: its name, the goal, the state and the message (when there is one).
    void traceStep(const char* step, const int32_t* message) const;
    // Logs "<step> called with mAborted == true" while aborted.
    bool refusedWhileAborted(const char* step) const;
    // Logs the line (always) and aborts.
    void unknown(const char* text, const char* name);
    void reverse() { move(mVelocity, !mInitialDirection); }

    int32_t mAxis = 0;
    int32_t mState = HAS_INIT;
    int32_t mFinalGoal = 0;
    bool mAborted = false;
    bool mInitialDirection = false;
    bool mUseLimitSwitch = false;
    bool mSearchEndOfTravelFirst = false;
    bool mMoveToSafePosition = false;
    double mSafePosition = 0.0;
    double mSearchDistance = 100000.0;
    double mVelocity = 0.0;
    double mMaxVelocity = 0.0;
};

extern AutoHome gAutoHome;
