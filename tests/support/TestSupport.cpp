/*
 * Captures log lines, measures a thread's processor time, makes temporary folders and holds a file
 * lock from a forked child. LogCapture, HeldLock and TempDir take what they need in the
 * constructor and give it back in the destructor. The program home set by setTestProgramHome()
 * decides where a TempDir goes by default, so it is set before the first one is made.
 */
#include "support/TestSupport.h"

#include "module/OtLog.h"
#include "platform/memory/StdAllocation.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

LogCapture::LogCapture()
{
    // The old sink is read before it is replaced, or sink() would hand each line to itself.
    OtLog::currentSink(mPreviousSink, mPreviousUser);
    OtLog::setSink(&LogCapture::sink, this);
}

LogCapture::~LogCapture() { OtLog::setSink(mPreviousSink, mPreviousUser); }

void LogCapture::sink(const char* line, std::size_t length, void* user)
{
    LogCapture* capture = static_cast<LogCapture*>(user);
    // The line may tell that the heap is exhausted: a copy that cannot be had is left out, where
    // a null from the heap would have been written through.
    try {
        platform::StdAllocationScope throwing;
        capture->mLines.emplace_back(line, length);
    } catch (const std::bad_alloc&) {
    }
    if (capture->mPreviousSink != nullptr)
        capture->mPreviousSink(line, length, capture->mPreviousUser);
}

double threadCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool LogCapture::contains(const std::string& text) const
{
    for (const std::string& l : mLines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

namespace {
std::string sProgramHome;
}

const char* testProgramHome() { return sProgramHome.empty() ? nullptr : sProgramHome.c_str(); }

void setTestProgramHome(const std::string& home) { sProgramHome = home; }

TempDir::TempDir() : TempDir(nullptr) {}

TempDir::TempDir(const char* under)
{
    const char* home = testProgramHome();
    std::filesystem::path base = home ? home : std::filesystem::temp_directory_path().string();
    if (under != nullptr && ::access(under, W_OK | X_OK) == 0 && std::filesystem::is_directory(under))
        base = under;
    std::random_device rd;
    for (;;) {
        std::filesystem::path p = base / ("t" + std::to_string(rd()));
        std::error_code ec;
        std::filesystem::create_directories(base, ec);
        // False also when the name is already taken, so another number is tried and no folder is
        // shared.
        if (std::filesystem::create_directory(p, ec)) {
            mPath = p.string();
            break;
        }
    }
}

HeldLock::HeldLock(const std::string& path)
{
    int ready[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(mRelease) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    mPid = fork();
    if (mPid == 0) {
        const int fd = open(path.c_str(), O_RDONLY);
        char byte;
        // The child reports "l" once it has the lock, then holds it until a byte comes. _exit()
        // keeps it from running the test program's exit handlers.
        _exit(fd >= 0 && flock(fd, LOCK_EX) == 0 && write(ready[1], "l", 1) == 1 && read(mRelease[0], &byte, 1) == 1
                  ? 0
                  : 1);
    }
    // With this copy closed, a child that ends without the lock gives end of file below instead of
    // a hang.
    close(ready[1]);
    char byte = 0;
    mLocked = mPid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
}

HeldLock::~HeldLock()
{
    if (mPid > 0) {
        // Closing the pipe would not wake the child, which holds a copy of the write end too; it
        // needs the byte.
        if (write(mRelease[1], "g", 1) != 1)
            kill(mPid, SIGKILL);
        // Once the child is reaped its lock is gone, so the file is free when the destructor
        // returns.
        waitpid(mPid, nullptr, 0);
    }
    for (int fd : mRelease)
        if (fd >= 0)
            close(fd);
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string defaultLinearText(double mm)
{
    char text[64];
    // 12.5 gives "12.5000" after three spaces; a longer number widens the text and is not cut.
    std::snprintf(text, sizeof text, "%10.4f", mm);
    return text;
}
