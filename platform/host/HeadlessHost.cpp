/*
 * Runs the pump on the real clock, with stop signals as the one source of outside events.
 * openPanel takes the signals and starts the timer; waitEvent and pollEvent then turn a received
 * signal into a quit through drainSignals before they look at the timer. present shows nothing and
 * only records that the damage is dealt with.
 */
#include "platform/host/HeadlessHost.h"

#include <cerrno>
#include <cstdio>
#include <time.h>

HeadlessHost::~HeadlessHost() { closePanel(); }

bool HeadlessHost::openPanel()
{
    if (mOpen)
        return true;
    if (!mSignals.open())
        return false;
    mOpen = true;
    startTimer(tickCount());
    return true;
}

void HeadlessHost::closePanel()
{
    // Cleared even without an open panel, because openStageWindow does not require one.
    mStageOpen = false;
    if (!mOpen)
        return;
    mOpen = false;
    mSignals.close();
}

uint32_t HeadlessHost::tickCount() { return monotonicTickMs(); }

void HeadlessHost::sleepMs(uint32_t ms)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ms / 1000u);
    ts.tv_nsec = static_cast<long>(ms % 1000u) * 1000000L;
    // An interrupted nanosleep leaves the remaining time in ts, so the loop sleeps out the full
    // span.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool HeadlessHost::drainSignals()
{
    const bool stop = mSignals.take() != 0;
    if (stop)
        postQuit(0);
    return stop;
}

HostEvent HeadlessHost::waitEvent()
{
    if (presentPending())
        present();
    HostEvent out;
    for (;;) {
        drainSignals();
        if (quitPending())
            return quitEvent();
        const uint32_t now = tickCount();
        if (timerDue(now, out))
            return out;
        // timerDue has just found the deadline ahead of now, so the difference is positive, also
        // across the tick's wrap: 1050 - 1030 waits 20 ms at most.
        mSignals.wait(static_cast<int>(timerDeadline() - now));
    }
}

bool HeadlessHost::pollEvent(HostEvent& out)
{
    drainSignals();
    if (quitPending()) {
        out = quitEvent();
        return true;
    }
    return timerDue(tickCount(), out);
}

void HeadlessHost::present() { notePresented(tickCount()); }

bool HeadlessHost::openStageWindow(const char*, int, int, int, int)
{
    mStageOpen = true;
    return true;
}

void HeadlessHost::showStage(const uint32_t* pixels, int width, int height)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    mStagePixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
}

void HeadlessHost::showWarningBox(const char* title, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
}
