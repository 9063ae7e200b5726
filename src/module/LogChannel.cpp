#include "module/LogChannel.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kRecordSize = 768;

} // namespace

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
    switch (shmlog::acquireLock(mLock, error)) {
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

// The block would overflow: its text goes to the viewer past the block, so nothing is lost.
void LogChannel::moveTextToViewer(std::size_t used)
{
    if (used > 0) {
        int rc = shmlog::sendDirect(mBlock.view, used);
        if (rc != 0)
            reportError("Log: Unable to hand the waiting text to the viewer: %d.", rc);
    }
    mBlock.view[0] = '\0';
}

int LogChannel::write(const char* text)
{
    if (text == nullptr || !shmlog::viewerPresent())
        return 0;
    std::lock_guard<std::mutex> guard(mGuard);
    // A viewer that ended removed its objects; the next one made new ones.
    if (shmlog::blockRemoved(mBlock))
        closeHandles();
    if (mBlock.view == nullptr) {
        int rc = openBlock();
        if (rc != 0)
            return rc;
    }
    std::size_t length = std::strlen(text);
    if (length + 1 > shmlog::kBlockSize) {
        reportError("Log received large string: %zu", length);
        return -1;
    }
    if (!getLock())
        return 0;
    char* view = mBlock.view;
    // The block comes from another process: never trust it to hold a terminator.
    std::size_t used = strnlen(view, shmlog::kBlockSize);
    if (used >= shmlog::kBlockSize)
        used = shmlog::kBlockSize - 1;
    if (used + length + 1 > shmlog::kBlockSize) {
        moveTextToViewer(used);
        used = 0;
    }
    std::memcpy(view + used, text, length + 1);
    used += length;
    bool wake = std::memchr(view, '\n', used) != nullptr
        || (mWake == Wake::LineFeedOrReturn && std::memchr(view, '\r', used) != nullptr);
    freeLock();
    if (wake)
        signal();
    return 0;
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
