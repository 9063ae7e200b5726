#pragma once
// The writing end of the log viewer's protocol, shared by the application's log stream and the
// board clients. A text is appended to the shared block under the named lock, and the viewer is
// woken through the named event once the block holds a line end. While no viewer runs, texts are
// dropped: the client keeps only the small lock object open, whose viewer mark it reads for each
// text, and opens the block and the event when a viewer appears.
//
// The client never waits on the viewer: it takes the lock with a short deadline, and a text that
// cannot be placed then (lock not had, or the viewer not taking the texts past a full block) is
// dropped and counted; the count is logged once the viewer takes texts again.
//
// The client's own problems never reach the log: they go as records "\n<source path>\t<message>"
// to the error file in the unit's folder.

#include "platform/shmlog/ShmLog.h"

#include <cstddef>
#include <mutex>

class LogChannel {
public:
    // Which characters in the block make a writer wake the viewer.
    enum class Wake { LineFeedOrReturn, LineFeedOnly };

    constexpr LogChannel(const char* sourcePath, Wake wake) : mSourcePath(sourcePath), mWake(wake) {}
    ~LogChannel() { close(); }
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    // Appends a text to the block; 0, the error code of a failed block opening, or -1 for a text
    // that does not fit the block with its terminator.
    int write(const char* text);

    // Unmaps the block and closes the lock, event and block handles, in that order.
    void close();

    // Writes one record to the error file.
    void reportError(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    int openBlock();
    bool getLock();
    bool createLock();
    void freeLock();
    void signal();
    bool moveTextToViewer(std::size_t used);
    bool viewerRuns();
    void reportDropped(std::size_t& used);
    void closeBlockHandles();
    void closeHandles();

    const char* mSourcePath;
    Wake mWake;
    // Threads of one process share the handles; the named lock only orders processes.
    std::mutex mGuard;
    shmlog::BlockHandle mBlock;
    shmlog::LockHandle mLock;
    shmlog::EventHandle mEvent;
    unsigned mGeneration = 0;  // of the viewer whose block is open
    unsigned mDropped = 0;     // texts dropped since the viewer last took one
    bool mLockFailed = false;  // the lock object could not be had; tried again after a while
    unsigned mRetryCountdown = 0;
    bool mWaitedInVain = false;  // the last wait for the lock ran out: do not wait again
};
