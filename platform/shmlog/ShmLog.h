#pragma once
// The shared objects through which log clients hand their text to the log viewer, on Linux.
//
//   block     "otlog_map_001": POSIX shared memory of kBlockSize bytes holding one NUL-terminated
//             text. The viewer creates it; clients only open it.
//   lock      "otlog_lock": a robust, process-shared mutex in a small shared-memory object of its
//             own. Whoever needs it first creates it; a holder that dies leaves it "abandoned".
//   event     "OTLOG_EVENT": a named semaphore standing in for an auto-reset event: it is posted
//             only while its value is 0, so waiting takes it back to "not signalled".
//   presence  "OtLog Window": an abstract Unix datagram socket bound by the viewer. Clients test
//             for it before touching anything else, and hand it whole block texts directly when
//             the block would overflow.
//
// Every name gets $TARVO_LOG_NAMESPACE appended, so that concurrent test runs stay apart. Objects
// are created with mode 0600. Results are 0 or an errno value; nothing here allocates.

#include <cstddef>

namespace shmlog {

constexpr std::size_t kBlockSize = 4096;

enum class Object { Block, Lock, Event, Presence };

// The object's full name, namespace included. False when it does not fit or the namespace is unusable.
bool objectName(Object object, char* out, std::size_t size);

struct BlockHandle {
    int fd = -1;
    char* view = nullptr;
};

struct LockHandle {
    int fd = -1;
    void* shared = nullptr;
};

struct EventHandle {
    void* sem = nullptr;
};

enum class LockResult { Locked, Abandoned, TimedOut, Failed };

// --- Client side ---

bool viewerPresent();

int openBlock(BlockHandle& block);   // opens the existing block (the shm_open step)
int mapBlock(BlockHandle& block);    // maps its first kBlockSize bytes
// True when the viewer has removed the block since it was opened: the handles are stale.
bool blockRemoved(const BlockHandle& block);
int unmapBlock(BlockHandle& block);
int closeBlock(BlockHandle& block);

int createLock(LockHandle& lock);    // creates or opens
LockResult acquireLock(LockHandle& lock, int& error);
int releaseLock(LockHandle& lock);
int closeLock(LockHandle& lock);

int createEvent(EventHandle& event); // creates or opens, not signalled
int signalEvent(EventHandle& event);
int closeEvent(EventHandle& event);

// Hands a text straight to the viewer, bypassing the block.
int sendDirect(const char* text, std::size_t length);

// Appends bytes to the unit folder's "otlog.err".
int appendErrorFile(const char* text, std::size_t length);

// The system's description of an error code.
void describeError(int code, char* out, std::size_t size);

// --- Viewer side ---

// Creates the block (replacing a stale one), the lock and the event, and binds the presence.
// On failure whatever was made is removed again.
struct Viewer {
    BlockHandle block;
    LockHandle lock;
    EventHandle event;
    int presence = -1;
};
int createViewer(Viewer& viewer);
// Waits up to timeoutMs for the event; true when it was signalled.
bool waitEvent(Viewer& viewer, int timeoutMs);
// Takes a text handed over directly, without waiting; its length, or -1 when none is waiting.
long receiveDirect(Viewer& viewer, char* out, std::size_t size);
// The event's current count (0 or 1 while the post-only-when-0 rule holds).
int eventCount(Viewer& viewer);
// Closes everything and removes the named objects.
void destroyViewer(Viewer& viewer);

} // namespace shmlog
