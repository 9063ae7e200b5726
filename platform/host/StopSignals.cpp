/*
 * Turns the stop signals into bytes on a non-blocking pipe, so ordinary code can learn of them by
 * polling or reading. Opening a set makes the pipe and installs one handler for the signals; the
 * handler writes the signal's number, waiting polls the read end and taking drains it. The pipe
 * ends and the earlier handlers are shared by the whole process, since a handler is given no
 * object, while each set keeps its own open flag and first signal.
 */
#include "platform/host/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// The pipe the handlers write to; -1 while no set is open.
int gSignalRead = -1;
volatile sig_atomic_t gSignalWrite = -1;
struct sigaction gPrevious[kSignalCount];

void onStopSignal(int signal)
{
    // write may change errno, which the interrupted code may be about to test.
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

bool StopSignals::open()
{
    if (mOpen)
        return true;
    if (gSignalRead >= 0)
        return false;
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    // Both ends are in place before the first handler, so a signal between two sigaction calls
    // already has its pipe.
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
            ::close(fds[0]);
            ::close(fds[1]);
            gSignalRead = -1;
            return false;
        }
    }
    mOpen = true;
    mSignal = 0;
    return true;
}

void StopSignals::close()
{
    if (!mOpen)
        return;
    mOpen = false;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kStopSignals[i], &gPrevious[i], nullptr);
    // The handlers are put back first, and the descriptor is withdrawn before it is closed.
    const int writeFd = gSignalWrite;
    gSignalWrite = -1;
    ::close(writeFd);
    ::close(gSignalRead);
    gSignalRead = -1;
}

int StopSignals::take()
{
    if (!mOpen)
        return mSignal;
    unsigned char bytes[16];
    ssize_t n;
    // Ends when the empty pipe makes read return -1; later signals are drained but do not replace
    // the first.
    while ((n = read(gSignalRead, bytes, sizeof bytes)) > 0)
        if (mSignal == 0)
            mSignal = bytes[0];
    return mSignal;
}

void StopSignals::wait(int timeoutMs)
{
    if (!mOpen) {
        timespec ts;
        ts.tv_sec = static_cast<time_t>(timeoutMs / 1000);
        // 1500 ms gives 1 s and 500000000 ns; an interrupted nanosleep leaves the rest in ts for
        // the next round.
        ts.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
        return;
    }
    pollfd fd = {gSignalRead, POLLIN, 0};
    poll(&fd, 1, timeoutMs);
}

}  // namespace platform
