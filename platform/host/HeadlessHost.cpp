#include "platform/host/HeadlessHost.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {

// SIGHUP: the terminal or the ssh session that started the unit has gone. (SIGPIPE is ignored by
// the program as a whole: a write to a gone reader fails where it is made.)
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// The pipe the handlers write to; -1 while no headless host is open.
int gSignalRead = -1;
volatile sig_atomic_t gSignalWrite = -1;
struct sigaction gPrevious[kSignalCount];

void onStopSignal(int signal)
{
    const int saved = errno;
    const int fd = gSignalWrite;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a stop: losing this byte loses nothing.
        [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

HeadlessHost::~HeadlessHost() { closePanel(); }

bool HeadlessHost::openPanel()
{
    if (mOpen)
        return true;
    if (gSignalRead >= 0)
        return false;
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    gSignalRead = fds[0];
    gSignalWrite = fds[1];
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kStopSignals[i], &action, &gPrevious[i]) != 0) {
            for (int k = 0; k < i; ++k)
                sigaction(kStopSignals[k], &gPrevious[k], nullptr);
            gSignalWrite = -1;
            close(fds[0]);
            close(fds[1]);
            gSignalRead = -1;
            return false;
        }
    }
    mOpen = true;
    mSignal = 0;
    startTimer(tickCount());
    return true;
}

void HeadlessHost::closePanel()
{
    mStageOpen = false;
    if (!mOpen)
        return;
    mOpen = false;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kStopSignals[i], &gPrevious[i], nullptr);
    const int writeFd = gSignalWrite;
    gSignalWrite = -1;
    close(writeFd);
    close(gSignalRead);
    gSignalRead = -1;
}

uint32_t HeadlessHost::tickCount() { return monotonicTickMs(); }

void HeadlessHost::sleepMs(uint32_t ms)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ms / 1000u);
    ts.tv_nsec = static_cast<long>(ms % 1000u) * 1000000L;
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool HeadlessHost::drainSignals()
{
    if (gSignalRead < 0 || !mOpen)
        return mSignal != 0;
    unsigned char bytes[16];
    ssize_t n;
    while ((n = read(gSignalRead, bytes, sizeof bytes)) > 0)
        if (mSignal == 0)
            mSignal = bytes[0];
    if (mSignal != 0)
        postQuit(0);
    return mSignal != 0;
}

void HeadlessHost::waitSignal(int timeoutMs)
{
    if (gSignalRead < 0 || !mOpen) {
        sleepMs(static_cast<uint32_t>(timeoutMs));
        return;
    }
    pollfd fd = {gSignalRead, POLLIN, 0};
    poll(&fd, 1, timeoutMs);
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
        waitSignal(static_cast<int>(timerDeadline() - now));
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
