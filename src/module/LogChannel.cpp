#include "module/LogChannel.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kRecordSize = 768;
// Texts logged between two attempts to open a lock object that could not be had.
constexpr unsigned kRetryAfter = 1000;

unsigned lineEnds(const char* text, std::size_t length)
{
    unsigned count = 0;
    for (std::size_t i = 0; i < length; ++i)
        count += text[i] == '\n';
    return count > 0 ? count : 1;
}

}  // namespace

void LogChannel::reportError(const char* format, ...) const
{
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    char record[kRecordSize];
    int n = std::snprintf(record, sizeof record, "\n%s\t%s", mSourcePath, message);
    if (n <= 0)
        return;
    std::size_t length = static_cast<std::size_t>(n) < sizeof record ? static_cast<std::size_t>(n) : sizeof record - 1;
    shmlog::appendErrorFile(record, length);
}

int LogChannel::openBlock()
{
    char description[256];
    int rc = shmlog::openBlock(mBlock);
    const char* operation = "OpenFileMapping";
    if (rc == 0) {
        rc = shmlog::mapBlock(mBlock);
        operation = "MapViewOfFile";
        if (rc != 0)
            shmlog::closeBlock(mBlock);
    }
    if (rc == 0)
        return 0;
    shmlog::describeError(rc, description, sizeof description);
    reportError("%s: %s", operation, description);
    reportError("Log: Unable to get map: %d. %s", rc, description);
    return rc;
}

bool LogChannel::createLock()
{
    int rc = shmlog::createLock(mLock);
    if (rc != 0)
        reportError("CreateLock: Unable to CreateMutex: %d.", rc);
    return rc == 0;
}

bool LogChannel::getLock()
{
    if (mLock.shared == nullptr && !createLock())
        return false;
    int error = 0;
    // After one wait ran out, the viewer is stuck: only try, until the lock is had again.
    shmlog::LockResult result = shmlog::acquireLock(mLock, error, mWaitedInVain ? 0 : shmlog::kLockWaitMs);
    mWaitedInVain = result == shmlog::LockResult::TimedOut;
    switch (result) {
    case shmlog::LockResult::Locked:
        return true;
    case shmlog::LockResult::Abandoned:
        reportError("GetLock: Fatal development error - Abandoned mutex detected.");
        return true;
    case shmlog::LockResult::TimedOut:
        return false;
    case shmlog::LockResult::Failed:
        reportError("GetLock: WaitForSingleObject failure: %d", error);
        return false;
    }
    return false;
}

void LogChannel::freeLock()
{
    int rc = shmlog::releaseLock(mLock);
    if (rc != 0)
        reportError("FreeLock: Unable to release mutex: %d.", rc);
}

void LogChannel::signal()
{
    if (mEvent.sem == nullptr) {
        int rc = shmlog::createEvent(mEvent);
        if (rc != 0) {
            reportError("Unable to CreateEvent1: %d.", rc);
            return;
        }
    }
    int rc = shmlog::signalEvent(mEvent);
    if (rc != 0)
        reportError("Close: Unable to SetEvent: %d.", rc);
}

// The block would overflow: its text goes to the viewer past the block, so nothing is lost while
// the viewer takes it. False when the viewer does not: the text is then dropped and counted.
bool LogChannel::moveTextToViewer(std::size_t used)
{
    bool moved = true;
    if (used > 0) {
        int rc = shmlog::sendDirect(mBlock.view, used);
        if (rc != 0) {
            moved = false;
            mDropped += lineEnds(mBlock.view, used);
            // A viewer that was killed cannot clear its mark; its socket is gone.
            if (rc == ECONNREFUSED || rc == ENOENT)
                shmlog::clearDeadViewer(mLock);
        }
    }
    mBlock.view[0] = '\0';
    return moved;
}

// The lock object is opened on the first text; afterwards the test is one memory read.
bool LogChannel::viewerRuns()
{
    if (mLock.shared == nullptr) {
        if (mLockFailed && mRetryCountdown-- > 0)
            return false;
        int rc = shmlog::createLock(mLock);
        if (rc != 0) {
            if (!mLockFailed)
                reportError("CreateLock: Unable to CreateMutex: %d.", rc);
            mLockFailed = true;
            mRetryCountdown = kRetryAfter;
            return false;
        }
        mLockFailed = false;
    }
    return shmlog::viewerOf(mLock) != 0;
}

// Called with the lock held: tells the viewer how many texts it missed, once.
void LogChannel::reportDropped(std::size_t& used)
{
    if (mDropped == 0)
        return;
    char notice[96];
    int n =
        std::snprintf(notice, sizeof notice, "Log: %u texts dropped while the viewer was not taking them\n", mDropped);
    if (n <= 0 || used + static_cast<std::size_t>(n) + 1 > shmlog::kBlockSize)
        return;
    std::memcpy(mBlock.view + used, notice, static_cast<std::size_t>(n) + 1);
    used += static_cast<std::size_t>(n);
    reportError("Log: %u texts dropped while the viewer was not taking them", mDropped);
    mDropped = 0;
}

int LogChannel::write(const char* text)
{
    if (text == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(mGuard);
    if (!viewerRuns())
        return 0;
    // A viewer that ended removed its block; the next one made a new one.
    unsigned generation = shmlog::viewerGeneration(mLock);
    if (mBlock.view != nullptr && generation != mGeneration)
        closeBlockHandles();
    if (mBlock.view == nullptr) {
        int rc = openBlock();
        if (rc != 0)
            return rc;
        mGeneration = generation;
    }
    std::size_t length = std::strlen(text);
    if (length + 1 > shmlog::kBlockSize) {
        reportError("Log received large string: %zu", length);
        return -1;
    }
    if (!getLock()) {
        ++mDropped;
        return 0;
    }
    char* view = mBlock.view;
    // The block comes from another process: never trust it to hold a terminator.
    std::size_t used = strnlen(view, shmlog::kBlockSize);
    if (used >= shmlog::kBlockSize)
        used = shmlog::kBlockSize - 1;
    view[used] = '\0';
    if (used + length + 1 > shmlog::kBlockSize) {
        if (!moveTextToViewer(used)) {
            // Still not taken: this text goes the same way, so that the order holds.
            freeLock();
            ++mDropped;
            return 0;
        }
        used = 0;
    }
    reportDropped(used);
    if (used + length + 1 > shmlog::kBlockSize && moveTextToViewer(used))
        used = 0;
    if (used + length + 1 > shmlog::kBlockSize) {
        freeLock();
        ++mDropped;
        return 0;
    }
    std::memcpy(view + used, text, length + 1);
    used += length;
    bool wake = std::memchr(view, '\n', used) != nullptr ||
                (mWake == Wake::LineFeedOrReturn && std::memchr(view, '\r', used) != nullptr);
    freeLock();
    if (wake)
        signal();
    return 0;
}

void LogChannel::closeBlockHandles()
{
    int rc = shmlog::unmapBlock(mBlock);
    if (rc != 0)
        reportError("Close: Unable to UnmapViewOfFile: %d.", rc);
    if (mEvent.sem != nullptr && (rc = shmlog::closeEvent(mEvent)) != 0)
        reportError("Close: Unable to CloseHandle event: %d.", rc);
    if (mBlock.fd >= 0 && (rc = shmlog::closeBlock(mBlock)) != 0)
        reportError("Close: Unable to CloseHandle map: %d.", rc);
}

void LogChannel::closeHandles()
{
    int rc = shmlog::unmapBlock(mBlock);
    if (rc != 0)
        reportError("Close: Unable to UnmapViewOfFile: %d.", rc);
    if (mLock.fd >= 0 && (rc = shmlog::closeLock(mLock)) != 0)
        reportError("Close: Unable to CloseHandle mutex: %d.", rc);
    if (mEvent.sem != nullptr && (rc = shmlog::closeEvent(mEvent)) != 0)
        reportError("Close: Unable to CloseHandle event: %d.", rc);
    if (mBlock.fd >= 0 && (rc = shmlog::closeBlock(mBlock)) != 0)
        reportError("Close: Unable to CloseHandle map: %d.", rc);
}

void LogChannel::close()
{
    std::lock_guard<std::mutex> guard(mGuard);
    closeHandles();
}
