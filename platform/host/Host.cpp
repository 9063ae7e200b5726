/*
 * Keeps the state shared by the hosts built on HostBase: the sticky quit, the beat and wake-up
 * deadlines, and the screen with its damage. A derived host calls startTimer when its panel opens
 * and asks timerDue from its pump. Drawing reaches present through screenDrawn, and present must
 * call notePresented, which clears the damage and restarts the pacing.
 */
#include "platform/host/Host.h"

#include <time.h>

uint32_t monotonicTickMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

HostBase::HostBase() : mScreen(new uint32_t[kScreenWidth * kScreenHeight]()), mDamage(new ScreenDamage)
{
    // The first presentation shows the whole screen.
    mDamage->addAll();
}

void HostBase::postQuit(int32_t exitCode)
{
    if (mQuit)
        return;
    mQuit = true;
    mExitCode = exitCode;
}

HostEvent HostBase::quitEvent() const
{
    HostEvent e;
    e.kind = HostEvent::Quit;
    e.exitCode = mExitCode;
    return e;
}

void HostBase::startTimer(uint32_t now)
{
    mDeadline = now + kTimerPeriodMs;
    mLastPresent = now;
}

void HostBase::wakeAt(uint32_t tick)
{
    if (!mWakeAsked || tickReached(mWake, tick))
        mWake = tick;
    mWakeAsked = true;
}

bool HostBase::timerDue(uint32_t now, HostEvent& out)
{
    if (mWakeAsked && tickReached(now, mWake)) {
        // The beat's own deadline is left alone, so a wake-up does not shift the beat.
        mWakeAsked = false;
        out = HostEvent();
        out.kind = HostEvent::Timer;
        return true;
    }
    if (!tickReached(now, mDeadline))
        return false;
    // Beats missed while the program was busy are not made up; one is enough to wake the loop.
    mDeadline += kTimerPeriodMs;
    // Called at 130 for a beat due at 100, the next stays in rhythm at 150; called at 260, 150 is
    // already past and the next is 310.
    if (tickReached(now, mDeadline))
        mDeadline = now + kTimerPeriodMs;
    out = HostEvent();
    out.kind = HostEvent::Timer;
    return true;
}

void HostBase::notePresented(uint32_t now)
{
    mLastPresent = now;
    mScreenDirty = false;
    mDamage->clear();
}

void HostBase::screenDrawn()
{
    mScreenDirty = true;
    if (tickReached(tickCount(), mLastPresent + kPresentPeriodMs))
        present();
}

void HostBase::screenDrawnHook(void* host) { static_cast<HostBase*>(host)->screenDrawn(); }
