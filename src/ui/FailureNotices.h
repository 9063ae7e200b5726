#pragma once
// The desktop's failure notices and its power key. Code that fails to measure, construct or
// change a feature's type only records the kind on the desktop (DesktopWindow::signalFailure);
// the notice is shown from the desktop's paint path after that code has returned, as a yellow
// box without buttons that waits for ENTER, FINISH, QUIT or a touch.
//
// The desktop calls in here at three places: the failure step at the end of paint and paintAll,
// the failure check at the end of paintIfNecessary, and the POWER row of its key table.
//
// Failure kinds: 0 none, 1 measurement, 2 measurement during a part-program run,
// 3 construction, 4 change type.

#include <cstdint>

#include "string/String.h"

class DesktopWindow;
class DeviceContext;

class FailureNotices {
public:
    // The text key of a kind; fitStatus is that of the fit that failed, which the signal carried
    // (8: a minimum or maximum circle over less than 185 degrees).
    static const char* textKey(int32_t kind, int32_t fitStatus);

    // Shows the pending notice, if any and none is open, then paints the desktop again through
    // the same operation (paintAll when all is set).
    void paintStep(DesktopWindow& desktop, DeviceContext& context, int16_t x, int16_t y, int32_t mode, bool all);
    // A kind not seen yet asks for a full paint, which shows it.
    void paintIfNecessaryCheck(DesktopWindow& desktop);

    // The text a kind's notice shows: a construction refused for a reason names it after the
    // general line, so the operator knows the same parents will be refused again.
    static String noticeText(int32_t kind, int32_t fitStatus, const char* reasonKey);

    bool isShowing() const { return mShowing; }
    int32_t lastSeen() const { return mLastSeen; }
    // The text key of the reason the last construction failure carried; empty without one.
    const char* reason() const { return mReason; }
    // A key is copied (one longer than the room is no key: the general notice stands).
    void setReason(const char* key);
    void reset()
    {
        mLastSeen = 0;
        mShowing = false;
        mReason[0] = 0;
    }

private:
    // The kind that paintIfNecessary last noticed; kept after the notice was shown, so a second
    // failure of the same kind waits for the next full paint.
    int32_t mLastSeen = 0;
    bool mShowing = false;
    char mReason[40] = {};
};

extern FailureNotices gFailureNotices;

// The POWER row of the desktop's key table, for a key that nobody took: opens the power
// countdown unless a timed window is open or a part program is not idle. True when it opened.
bool openPowerKeyWindow();

// The notices a failure asks for, recorded on the desktop (nothing without one): a measurement's,
// during a program run or not; a construction's, with the text key of the refusal's reason (null:
// none); a type change's, with the status of the fit that failed.
void noticeMeasurementFailure(bool inProgramRun);
void noticeConstructionFailure(const char* reasonKey = nullptr);
void noticeChangeTypeFailure(int32_t fitStatus);

// By name: "Signal Measurement Failure" (input cell 0: 1 during a program run), "Signal Construction
// Failure" (input cell 1, when given: a pointer to the text key of the refusal's reason, a
// zero-terminated text) and "Signal Change Type Failure" (input cell 0: the fit's status, 0
// without).
void registerFailureCommands();

// The three handlers, for the library that registers them.
class ParamList;
int32_t signalMeasurementFailureCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t signalConstructionFailureCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t signalChangeTypeFailureCommand(ParamList& input, ParamList& output, ParamList& registered);
