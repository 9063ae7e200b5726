/*
 * Plays the far end of a serial line on a pseudo terminal's master, and counts the process's
 * threads from /proc. The constructor leaves the descriptor at -1 when a step of opening fails, so
 * a test checks isOpen() first: send() would otherwise retry until its deadline. The descriptor
 * does not block, so send() and read() wait in poll().
 */
#include "support/PseudoTerminal.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer()
{
    mFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mFd < 0 || grantpt(mFd) != 0 || unlockpt(mFd) != 0) {
        close();
        return;
    }
    char name[128];
    if (ptsname_r(mFd, name, sizeof name) != 0) {
        close();
        return;
    }
    mSlave = name;
    termios t;
    // On Linux these calls on the master change the slave's settings. Without raw mode the line
    // would echo bytes and translate line ends.
    if (tcgetattr(mFd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(mFd, TCSANOW, &t);
    }
    fcntl(mFd, F_SETFL, fcntl(mFd, F_GETFL) | O_NONBLOCK);
}

PtyPeer::~PtyPeer() { close(); }

void PtyPeer::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

bool PtyPeer::send(const std::string& bytes)
{
    std::size_t done = 0;
    // A port that reads at its loop's pace may leave the pseudo terminal full for a while.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (done < bytes.size() && std::chrono::steady_clock::now() < end) {
        const ssize_t n = ::write(mFd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else {
            // The wait is at most 10 ms, so the deadline above is still looked at when no room
            // comes.
            pollfd p{mFd, POLLOUT, 0};
            poll(&p, 1, 10);
        }
    }
    return done == bytes.size();
}

std::string PtyPeer::read(std::size_t bytes, int32_t timeoutMs)
{
    std::string out;
    while (out.size() < bytes) {
        pollfd p{mFd, POLLIN, 0};
        // The timeout starts anew for each chunk, so a slow trickle can take longer than timeoutMs
        // in all.
        if (poll(&p, 1, timeoutMs) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(mFd, buffer, std::min(sizeof buffer, bytes - out.size()));
        if (n <= 0)
            break;
        out.append(buffer, std::size_t(n));
    }
    return out;
}

// The count is too large to be reached, so only silence or a failed read ends it.
std::string PtyPeer::drain(int32_t quietMs) { return read(std::size_t(-1) / 2, quietMs); }

int32_t threadsNamed(const char* prefix)
{
    int32_t count = 0;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return count;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        // A thread that ended since readdir() gives an empty name, which no non-empty prefix
        // matches.
        count += name.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    closedir(dir);
    return count;
}

int32_t threadsNamedOnceSettled(const char* prefix, int32_t expected, int32_t waitMs)
{
    int32_t count = threadsNamed(prefix);
    for (int32_t waited = 0; count != expected && waited < waitMs; waited += 10) {
        usleep(10000);
        count = threadsNamed(prefix);
    }
    return count;
}
