/*
 * Drives the motorised zoom through the CNC board and keeps its table of positions, in counts, in
 * memory and in Sram. load reads the settings, initialises the board, starts homing and then
 * listens for magnification changes. A move sets a state and a deadline and returns at once; it
 * ends in onMoveComplete when the board reports, in checkTimeout when the deadline passes, or in
 * stop. Only one move can be under way, and home and moveToPosition refuse while the state is not
 * idle.
 */
#include "cnc/Zoom.h"
#include "probes/core/BusNames.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "containers/CountPtr.h"
#include "devices/DeviceHost.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "screens/core/MainTopLeftWindow.h"
#include "storage/SettingKey.h"
#include "storage/SramApi.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/Magnification.h"

#include <cmath>
#include <cstdio>

Zoom gZoom;

namespace {

constexpr uint16_t kZoomSection = 22;
// As many positions as a magnification can name; a larger stored count is a damaged image.
constexpr int32_t kMaxZoomPositions = 1000;

bool zoomOnCncBoard() { return gAxisBd != nullptr && gCncBd != nullptr && gAxisBd->isCncBoard(); }

// The positions of section 22 beside the table's keys: their count, then "Position0" on.
constexpr SettingKey<int32_t> kPositionCountKey{kZoomSection, "numPositions", 0};
constexpr SettingKey<uint16_t> kPositionKey{kZoomSection, "Position", 0};

}  // namespace

#include "ZoomTable.inc"

// A failed write is only logged; the caller is not told.
void Zoom::save(uint16_t section, const char* key, bool value, const char* item) const
{
    if (!sramWrite(section, key, value))
        gOtLog << "Unable to save " << item << " to Sram" << '\n';
}

void Zoom::save(uint16_t section, const char* key, int32_t value, const char* item) const
{
    if (!sramWrite(section, key, value))
        gOtLog << "Unable to save " << item << " to Sram" << '\n';
}

void Zoom::save(uint16_t section, const char* key, double value, const char* item) const
{
    if (!sramWrite(section, key, value))
        gOtLog << "Unable to save " << item << " to Sram" << '\n';
}

void Zoom::reportInvalid(const char* key) const
{
    gOtLog << "Zoom setting " << key << " invalid, default used" << '\n';
}

void Zoom::setLimitActiveState(bool which, bool value)
{
    if (which)
        setLimitActiveState1(value);
    else
        setLimitActiveState0(value);
}

// An index outside the table gives 0, which cannot be told from a stored position of 0 counts.
uint16_t Zoom::getPosition(int32_t index) const
{
    uint16_t counts = 0;
    if (index < 0 || !mPositions.get(uint32_t(index), counts))
        return 0;
    return counts;
}

// Replaces an existing position or appends exactly one at the end, so the table never has gaps.
// With 3 positions, indexes 0 to 2 replace, 3 appends and 4 is refused.
bool Zoom::setPosition(int32_t index, uint16_t counts)
{
    const int32_t count = getNumPositions();
    if (index < 0 || index > count || (index == count && count >= kMaxZoomPositions))
        return false;
    if (index < count ? !mPositions.setAt(uint32_t(index), counts) : !mPositions.append(counts))
        return false;
    // The position is written before the count, so a failure here never leaves a stored count that
    // includes an unwritten entry. The list in memory already has the new value when either write
    // fails.
    if (!kPositionKey.writeAt(index, counts)) {
        gOtLog << "Unable to save Zoom " << IndexedKeyText(kPositionKey.key, index).text << " to Sram" << '\n';
        return false;
    }
    if (!kPositionCountKey.write(getNumPositions())) {
        gOtLog << "Unable to save Zoom numPositions to Sram" << '\n';
        return false;
    }
    return true;
}

// An id of 0 means that no event is registered, so this may be called repeatedly and before the
// first load.
void Zoom::unhook()
{
    removeIdleCallback(&Zoom::idleCallback);
    if (mMagChangeId != 0)
        EVT_Unregister(mMagChangeId);
    mMagChangeId = 0;
}

// Unhooking first keeps a second load from registering the callback and the event twice. The
// positions are read before homing starts, because the first completed homing looks one up for the
// current magnification.
void Zoom::load()
{
    unhook();
    loadKeys();
    mPositions.removeAll();
    int32_t count = kPositionCountKey.read();
    // A count out of range empties the table rather than being cut to the limit, since the entries
    // behind it cannot be relied on either.
    if (count < 0 || count > kMaxZoomPositions) {
        reportInvalid("numPositions");
        count = 0;
    }
    for (int32_t i = 0; i < count; ++i)
        mPositions.append(kPositionKey.readAt(i));
    addIdleCallback(&Zoom::idleCallback, this);
    if (zoomOnCncBoard())
        gCncBd->zoom().setZoomMode(0);
    initialize();
    home();
    mMagChangeId = EVT_Register(evt::kMagChangeEvent, 128, true, &Zoom::onMagChange);
}

void Zoom::initialize()
{
    if (zoomOnCncBoard())
        gCncBd->zoom().initializeZoom(mMaxCounts, double(float(mMaxVelocity)), mBacklashCounts, mBacklashDir,
                                      mMotorReversed, !mStepAndDir, mStepDuration, mSwappedLimits, mNumLimits,
                                      mLimitActiveState0, mLimitActiveState1, mLimitBacklash, mParkPosition);
    gOtLog << "Zoom initializing" << '\n';
}

void Zoom::showBox(const char* key) const
{
    showMessageBox(lookupText(key), MessageBoxWindow::kOk, MessageBoxWindow::kKindGrey, 10, nullptr, true, 400, 170);
}

void Zoom::setDeadline()
{
    // A timeout too long for the tick's signed range waits as long as it can.
    const double ms = std::floor(mTimeout * 1000.0);
    // This is the largest distance that the signed difference in checkTimeout still sees as lying
    // ahead. A timeout of 2.5 gives 2500 ticks.
    const double longest = 2147483647.0;
    mDeadline = deviceTickCount() + uint32_t(ms < longest ? ms : longest);
}

// True means only that homing was started; the result arrives later in onMoveComplete.
bool Zoom::home()
{
    if (mState != kIdle) {
        showBox("ZoomMoveInProgress");
        return false;
    }
    if (!zoomOnCncBoard())
        return false;
    setDeadline();
    mState = kHoming;
    // The zoom ends at its home: a move back to the counts commanded before must go out again.
    mTargetKnown = false;
    gCncBd->zoom().zoomHome(0);
    pushTitleMessage(lookupText("ZoomMoving"));
    gOtLog << "Zoom homing" << '\n';
    return true;
}

// False covers a refusal and also a zoom already commanded to these counts, so it does not always
// mean an error. The comparison is by counts and not by index: two positions with equal counts
// need no move between them.
bool Zoom::moveToPosition(int32_t index)
{
    if (mState != kIdle) {
        showBox("ZoomMoveInProgress");
        return false;
    }
    if (index < 0 || index >= getNumPositions()) {
        gOtLog << "Zoom attempted to move to non-existant position = " << index << '\n';
        return false;
    }
    const uint16_t counts = getPosition(index);
    if (mTargetKnown && counts == mTarget) {
        gOtLog << "Zoom already at target count = " << int32_t(counts) << '\n';
        return false;
    }
    mTarget = counts;
    mTargetKnown = true;
    setDeadline();
    if (!zoomOnCncBoard())
        return false;
    mState = kMoving;
    gCncBd->zoom().zoomGoto(0, counts);
    pushTitleMessage(lookupText("ZoomMoving"));
    // The log numbers positions from 1, so index 0 appears as position 1.
    gOtLog << "Zoom moving to zoom position " << index + 1 << " at " << int32_t(counts) << " counts" << '\n';
    return true;
}

bool Zoom::moveToCurrentMag()
{
    gOtLog << "Zoom moving to current magnification" << '\n';
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag) || !mag.isValid()) {
        gOtLog << "Zoom is unable to get current magnification" << '\n';
        return false;
    }
    // The stored position is unsigned. A value above 1000 becomes -1, which moveToPosition
    // rejects, instead of being converted to a signed number; 1000 itself passes here but fails
    // there, as the table ends at index 999 at the latest.
    const uint32_t position = mag->mZoomPosition;
    return moveToPosition(position > uint32_t(kMaxZoomPositions) ? -1 : int32_t(position));
}

// The state is idle before the board is told, so a completion that still arrives is logged as an
// extra one and raises no failure box.
void Zoom::stop()
{
    mState = kIdle;
    clearTitleMessages();
    if (zoomOnCncBoard()) {
        gCncBd->zoom().zoomEmergencyStop(0);
        gOtLog << "Zoom stopping" << '\n';
    }
}

bool Zoom::isMoving() const { return gSystemConfig.isZoomAvailable() && mState != kIdle; }

// Accepts only a message of two words whose first is 0; the second is the result code, where 1
// means success. What the code refers to is taken from mState, as the message itself does not say
// whether a homing or a move has ended.
void Zoom::onMoveComplete(const uint16_t* words, int32_t count)
{
    if (words == nullptr || count != 2 || words[0] != 0)
        return;
    const uint16_t code = words[1];
    if (mState == kIdle) {
        gOtLog << "Recevied extra Zoom move completion event, result = " << resultText(code) << '\n';
    } else if (mState == kHoming) {
        // Must be idle before moveToCurrentMag below, which would otherwise be refused as a move
        // in progress. That follow-up move is made only after the first successful homing.
        mState = kIdle;
        if (code == 1) {
            gOtLog << "Zoom homing completed" << '\n';
            if (!mHomedOnce) {
                mHomedOnce = true;
                moveToCurrentMag();
            }
        } else {
            gOtLog << "Unable to home zoom, result = " << resultText(code) << '\n';
            showBox("ZoomHomeFailure");
        }
    } else {
        mState = kIdle;
        if (code == 1) {
            gOtLog << "Zoom move completed" << '\n';
        } else {
            gOtLog << "Unable to move zoom, result = " << resultText(code) << '\n';
            showBox("ZoomMoveFailure");
        }
    }
    clearTitleMessages();
}

// The state is cleared before the box is shown, so checkTimeout cannot report the same move again.
void Zoom::fail(const char* key)
{
    mState = kIdle;
    // The board may still drive the motor: stop it before the operator is told.
    if (zoomOnCncBoard()) {
        gCncBd->zoom().zoomEmergencyStop(0);
        gOtLog << "Zoom stopping" << '\n';
    }
    showBox(key);
    clearTitleMessages();
}

// For example, a deadline of 16 set just before the wrap, seen at tick 4294967280, gives a
// difference of -32 and keeps waiting. The exact deadline tick still counts as in time.
void Zoom::checkTimeout()
{
    // By signed difference: a deadline past the tick's wrap is still ahead.
    if (mState == kIdle || int32_t(deviceTickCount() - mDeadline) <= 0)
        return;
    fail(mState == kHoming ? "ZoomHomeFailure" : "ZoomMoveFailure");
}

// userData is the object that load registered together with this callback.
void Zoom::idleCallback(void* userData)
{
    if (userData != nullptr)
        static_cast<Zoom*>(userData)->checkTimeout();
}

// The event handler has no object passed to it, so it acts on the global gZoom.
int32_t Zoom::onMagChange(ParamList&, ParamList&)
{
    gZoom.moveToCurrentMag();
    return 0;
}

// The code is the index into the table, so the order of the texts must not change. The ten texts
// cover 0 to 9; 10 and above give the unknown text.
const char* Zoom::resultText(uint16_t code)
{
    static const char* const kTexts[] = {"Zoom is uninitialized ",
                                         "No error found",
                                         "Home attempted while not idle",
                                         "Move attempted while not idle",
                                         "Limit encountered during move",
                                         "Limit not found while homing",
                                         "Stepped back away from limit but it stayed on",
                                         "Stepped into limit but it was not there",
                                         "Stepped back away from limit but it did not open",
                                         "Failed to get off of limit while homing"};
    return code < sizeof kTexts / sizeof kTexts[0] ? kTexts[code] : "Unknown error";
}
