#pragma once
// The shared objects through which log clients hand their text to the log viewer, on Linux.
//
//   block     "otlog_map_001": POSIX shared memory of kBlockSize bytes holding one NUL-terminated
//             text. The viewer creates it; clients only open it.
//   lock      "otlog_lock": a robust, process-shared mutex in a small shared-memory object of its
//             own, which also holds the process id of the running viewer (0 while none runs).
//             Whoever needs it first creates it; a holder that dies leaves it "abandoned". It
//             outlives the viewer, so that a client keeps it mapped and tells with one memory
//             read whether a viewer runs, and sees a viewer that starts later at once.
//   event     "OTLOG_EVENT": a named semaphore standing in for an auto-reset event: it is posted
//             only while its value is 0, so waiting takes it back to "not signalled".
//   presence  "OtLog Window": a Unix datagram socket bound by the viewer, to which clients hand
//             whole block texts directly when the block would overflow. It is a socket file in
//             $XDG_RUNTIME_DIR (the abstract namespace when that is not usable), and the viewer
//             takes datagrams only from processes of its own user.
//
// Every name gets $TARVO_LOG_NAMESPACE appended, so that concurrent test runs stay apart. Objects
// are created with mode 0600, and objects of another user are refused. Results are 0 or an errno
// value; nothing here allocates.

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

// How long a client waits for the lock before it drops its text: the viewer holds it only to copy
// the block, so a longer wait means the viewer is stopped, and the program must not stop with it.
constexpr int kLockWaitMs = 20;

struct EventHandle {
    void* sem = nullptr;
};

enum class LockResult { Locked, Abandoned, TimedOut, Failed };

// --- Client side ---

// Opens the lock object when it exists (never creating it) and tells whether a viewer runs.
bool viewerPresent();
// One memory read of an open lock object: the id of the running viewer, or 0.
int viewerOf(const LockHandle& lock);
// Marks the viewer gone when its process has ended without saying so; true when it had.
bool clearDeadViewer(LockHandle& lock);
// Changes whenever a viewer starts: a client whose block is of an older start reopens it.
unsigned viewerGeneration(const LockHandle& lock);

int openBlock(BlockHandle& block);  // opens the existing block (the shm_open step)
int mapBlock(BlockHandle& block);   // maps its first kBlockSize bytes
// True when the viewer has removed the block since it was opened: the handles are stale.
bool blockRemoved(const BlockHandle& block);
int unmapBlock(BlockHandle& block);
int closeBlock(BlockHandle& block);

int createLock(LockHandle& lock);  // creates or opens
// Waits up to timeoutMs (0: no wait at all) for the lock.
LockResult acquireLock(LockHandle& lock, int& error, int timeoutMs = kLockWaitMs);
int releaseLock(LockHandle& lock);
int closeLock(LockHandle& lock);

int createEvent(EventHandle& event);  // creates or opens, not signalled
int signalEvent(EventHandle& event);
int closeEvent(EventHandle& event);

// Hands a text straight to the viewer, bypassing the block.
int sendDirect(const char* text, std::size_t length);

// Appends bytes to the unit folder's "otlog.err"; EINVAL when that is not a regular file.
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
// Datagrams of other users are dropped unread.
long receiveDirect(Viewer& viewer, char* out, std::size_t size);
// The event's current count (0 or 1 while the post-only-when-0 rule holds).
int eventCount(Viewer& viewer);
// Marks the viewer gone, closes everything and removes the named objects but the lock.
void destroyViewer(Viewer& viewer);
// Removes the lock object as well (tests, when their namespace is done with).
void removeLock();

}  // namespace shmlog
