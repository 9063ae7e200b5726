#pragma once
// The writing end of the log viewer's protocol, shared by the application's log stream and the
// board clients. A text is appended to the shared block under the named lock, and the viewer is
// woken through the named event once the block holds a line end. While no viewer runs, texts are
// dropped and nothing is opened.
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
    void moveTextToViewer(std::size_t used);
    void closeHandles();

    const char* mSourcePath;
    Wake mWake;
    // Threads of one process share the handles; the named lock only orders processes.
    std::mutex mGuard;
    shmlog::BlockHandle mBlock;
    shmlog::LockHandle mLock;
    shmlog::EventHandle mEvent;
};
