/*
 * Links processes that write log text to the one viewer that shows it, through a shared text
 * block, a process-shared mutex, a semaphore as wake-up and a datagram socket for direct messages.
 * createViewer makes the block and the socket anew and publishes its process id last; clients open
 * the block, take the lock around their access and signal the event. The lock object also carries
 * the viewer's id and start count, so it outlives each viewer and either side may create it. Both
 * sides must run with the same namespace and runtime folder in their environment, as names are
 * derived again at each use.
 */
#include "platform/shmlog/ShmLog.h"

#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the lock's ready flag is shared between processes");

namespace shmlog {
namespace {

constexpr std::size_t kNameSize = 128;
// Even the longest base name with a full namespace and its NUL stays within kNameSize.
constexpr std::size_t kMaxNamespace = 64;
// Not zero, because a lock object that has just been sized reads as zeros and must count as not
// ready.
constexpr std::uint32_t kReady = 0x4f544c32u;
// Waits for a lock object that its creator is still setting up: 40 x 5 ms.
constexpr int kSetupPolls = 40;

// The lock object: the creator sets ready last, so openers never use a mutex being initialised.
struct SharedLock {
    std::atomic<std::uint32_t> ready;
    std::atomic<std::int32_t> viewer;       // process id of the running viewer, 0 while none
    std::atomic<std::uint32_t> generation;  // counts viewer starts
    pthread_mutex_t mutex;
};
static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the presence flag is shared between processes");

// Shared memory and semaphore names need the leading '/'; the presence name has none because it
// becomes the last part of a socket path or an abstract name.
const char* baseName(Object object)
{
    switch (object) {
    case Object::Block:
        return "/otlog_map_001";
    case Object::Lock:
        return "/otlog_lock";
    case Object::Event:
        return "/OTLOG_EVENT";
    case Object::Presence:
        return "OtLog Window";
    }
    return "";
}

// Callers clear errno before the call they check; the fallback keeps a failure that set no errno
// from being returned as 0, which means success here.
int lastError(int fallback = EIO) { return errno != 0 ? errno : fallback; }

// An object made by another user, or open to others, may be a trap: it is refused.
bool ownedPrivately(int fd)
{
    // Any permission bit for group or others refuses the object: 0600 passes, 0640 leaves 040 and
    // fails.
    struct stat st;
    return fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The presence socket: a file in the user's runtime folder, which only the user can enter; when
// there is none, the abstract namespace (a leading NUL), where the sender's credentials decide.
bool presenceAddress(sockaddr_un& addr, socklen_t& length, bool& isFile)
{
    char name[kNameSize];
    if (!objectName(Object::Presence, name, sizeof name))
        return false;
    std::size_t n = std::strlen(name);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    std::size_t folder = runtime != nullptr ? std::strlen(runtime) : 0;
    if (folder > 0 && runtime[0] == '/' && folder + 1 + n < sizeof addr.sun_path && stat(runtime, &st) == 0 &&
        S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0) {
        std::memcpy(addr.sun_path, runtime, folder);
        addr.sun_path[folder] = '/';
        std::memcpy(addr.sun_path + folder + 1, name, n + 1);
        // The length covers the folder, the slash, the name and its NUL: "/run/user/1000" (14)
        // with a 12-byte name gives 28 path bytes.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + folder + 2 + n);
        isFile = true;
        return true;
    }
    if (n + 1 > sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path + 1, name, n);
    // In the abstract namespace each byte within the length belongs to the name, so the leading
    // NUL is counted and no trailing one is added; both ends must compute the same length.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    isFile = false;
    return true;
}

// Signal 0 only tests for existence, and EPERM means the process exists but belongs to someone
// else. Ids of 0 and below are ruled out first, since kill would take them as process groups.
bool processAlive(std::int32_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

void pause(int milliseconds)
{
    // Durations must stay below 1000 ms, as tv_nsec has to be less than one second. An interrupted
    // sleep writes the remaining time back into ts, so the loop continues with the rest instead of
    // starting over.
    timespec ts = {0, milliseconds * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

SharedLock* sharedLock(LockHandle& lock) { return static_cast<SharedLock*>(lock.shared); }

int initialiseLock(SharedLock* shared)
{
    pthread_mutexattr_t attr;
    int rc = pthread_mutexattr_init(&attr);
    if (rc != 0)
        return rc;
    // Sharing lets other processes lock the mutex through their own mappings. Robustness makes the
    // next locker get EOWNERDEAD when a holder dies, where a plain mutex would block it for good.
    rc = pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    if (rc == 0)
        rc = pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (rc == 0)
        rc = pthread_mutex_init(&shared->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc == 0) {
        shared->viewer.store(0, std::memory_order_relaxed);
        shared->generation.store(0, std::memory_order_relaxed);
        // The release store pairs with the acquire loads of ready: whoever reads kReady also sees
        // the finished mutex and the cleared fields.
        shared->ready.store(kReady, std::memory_order_release);
    }
    return rc;
}

}  // namespace

// Appends the namespace to the base name, so "-t1" turns "/otlog_lock" into "/otlog_lock-t1" and
// separate groups of processes do not meet. On failure out is an empty string, provided it has
// room for one.
bool objectName(Object object, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    const char* space = std::getenv("TARVO_LOG_NAMESPACE");
    if (space == nullptr)
        space = "";
    std::size_t spaceLength = std::strlen(space);
    // A '/' would turn the shared-memory name into a path.
    if (spaceLength > kMaxNamespace || std::strchr(space, '/') != nullptr)
        return false;
    const char* base = baseName(object);
    std::size_t baseLength = std::strlen(base);
    // The one extra byte is the NUL, which the second copy below brings along.
    if (baseLength + spaceLength + 1 > size)
        return false;
    std::memcpy(out, base, baseLength);
    std::memcpy(out + baseLength, space, spaceLength + 1);
    return true;
}

// Looks without creating anything and keeps nothing open, so it can be called before any handle
// exists. A missing, foreign, undersized or unfinished lock object counts as no viewer, and so
// does an id whose process has ended.
bool viewerPresent()
{
    char name[kNameSize];
    if (!objectName(Object::Lock, name, sizeof name))
        return false;
    int fd = shm_open(name, O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat st;
    bool present = false;
    if (ownedPrivately(fd) && fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(sizeof(SharedLock))) {
        void* view = mmap(nullptr, sizeof(SharedLock), PROT_READ, MAP_SHARED, fd, 0);
        if (view != MAP_FAILED) {
            auto* shared = static_cast<SharedLock*>(view);
            present = shared->ready.load(std::memory_order_acquire) == kReady &&
                      processAlive(shared->viewer.load(std::memory_order_acquire));
            munmap(view, sizeof(SharedLock));
        }
    }
    close(fd);
    return present;
}

// Gives the stored id without testing whether that process still lives; 0 stands both for no
// viewer and for a lock that is not open.
int viewerOf(const LockHandle& lock)
{
    auto* shared = static_cast<const SharedLock*>(lock.shared);
    return shared != nullptr ? shared->viewer.load(std::memory_order_acquire) : 0;
}

bool clearDeadViewer(LockHandle& lock)
{
    SharedLock* shared = sharedLock(lock);
    if (shared == nullptr)
        return false;
    std::int32_t pid = shared->viewer.load(std::memory_order_acquire);
    if (pid == 0 || processAlive(pid))
        return false;
    // The exchange succeeds only while the dead id is still there. If a new viewer has registered
    // since the load, its id stays and the result is false; of several clients that notice the
    // death, one gets true.
    return shared->viewer.compare_exchange_strong(pid, 0, std::memory_order_acq_rel);
}

// A caller that remembers this number can tell that a viewer has started since, even if it missed
// the time without one.
unsigned viewerGeneration(const LockHandle& lock)
{
    auto* shared = static_cast<const SharedLock*>(lock.shared);
    return shared != nullptr ? shared->generation.load(std::memory_order_acquire) : 0;
}

// Never creates the block: without a viewer's block the open fails and its errno is returned. The
// handle is filled only on success.
int openBlock(BlockHandle& block)
{
    char name[kNameSize];
    if (!objectName(Object::Block, name, sizeof name))
        return ENAMETOOLONG;
    errno = 0;
    int fd = shm_open(name, O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return lastError();
    if (!ownedPrivately(fd)) {
        close(fd);
        return EACCES;
    }
    block.fd = fd;
    return 0;
}

// Needs the descriptor from openBlock or createViewer. On failure the descriptor stays open and
// remains the caller's to close.
int mapBlock(BlockHandle& block)
{
    struct stat st;
    errno = 0;
    if (fstat(block.fd, &st) != 0)
        return lastError();
    // Mapping past the object's end would fault on first touch.
    if (st.st_size < static_cast<off_t>(kBlockSize))
        return EINVAL;
    void* view = mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, block.fd, 0);
    if (view == MAP_FAILED)
        return lastError();
    block.view = static_cast<char*>(view);
    return 0;
}

// A removed block stays mapped and writable for those who hold it, but nobody can open it by name
// any more. The link count of 0 tells a client that it is writing to a block the next viewer will
// not read.
bool blockRemoved(const BlockHandle& block)
{
    struct stat st;
    return block.fd >= 0 && fstat(block.fd, &st) == 0 && st.st_nlink == 0;
}

int unmapBlock(BlockHandle& block)
{
    if (block.view == nullptr)
        return 0;
    int rc = munmap(block.view, kBlockSize) == 0 ? 0 : lastError();
    // Cleared even after a failed munmap, so a second call does nothing and returns 0.
    block.view = nullptr;
    return rc;
}

int closeBlock(BlockHandle& block)
{
    if (block.fd < 0)
        return 0;
    int rc = close(block.fd) == 0 ? 0 : lastError();
    // The number is given up even when close reports an error: Linux has released it by then, and
    // closing it again could hit a descriptor opened meanwhile.
    block.fd = -1;
    return rc;
}

// Opens the lock object or creates it, whichever applies. O_EXCL makes exactly one process the
// creator; the others wait first for its size and then for its ready flag, at most about 200 ms
// each. The handle is filled only when everything has succeeded.
int createLock(LockHandle& lock)
{
    char name[kNameSize];
    if (!objectName(Object::Lock, name, sizeof name))
        return ENAMETOOLONG;
    errno = 0;
    bool creator = true;
    int fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        creator = false;
        fd = shm_open(name, O_RDWR | O_CLOEXEC, 0);
    }
    if (fd < 0)
        return lastError();
    int rc = 0;
    if (!creator && !ownedPrivately(fd))
        rc = EACCES;
    if (rc != 0) {
    } else if (creator) {
        // Growing the object fills it with zeros, so ready is 0 until initialiseLock has finished.
        if (ftruncate(fd, sizeof(SharedLock)) != 0)
            rc = lastError();
    } else {
        // The creator may not have sized it yet.
        struct stat st;
        // The size must be there before mapping, because touching a page past the object's end
        // raises SIGBUS. After 40 pauses the next check that still finds it short gives ETIMEDOUT.
        for (int i = 0; rc == 0; ++i) {
            if (fstat(fd, &st) != 0)
                rc = lastError();
            else if (st.st_size >= static_cast<off_t>(sizeof(SharedLock)))
                break;
            else if (i >= kSetupPolls)
                rc = ETIMEDOUT;
            else
                pause(5);
        }
    }
    void* view = MAP_FAILED;
    if (rc == 0) {
        view = mmap(nullptr, sizeof(SharedLock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (view == MAP_FAILED)
            rc = lastError();
    }
    if (rc == 0) {
        auto* shared = static_cast<SharedLock*>(view);
        if (creator) {
            rc = initialiseLock(shared);
        } else {
            for (int i = 0; shared->ready.load(std::memory_order_acquire) != kReady; ++i) {
                if (i >= kSetupPolls) {
                    rc = ETIMEDOUT;
                    break;
                }
                pause(5);
            }
        }
    }
    if (rc != 0) {
        if (view != MAP_FAILED)
            munmap(view, sizeof(SharedLock));
        close(fd);
        // A creator that failed takes the name away, otherwise later processes would find an
        // object that never becomes ready. An opener leaves it, as it belongs to someone else.
        if (creator)
            shm_unlink(name);
        return rc;
    }
    lock.fd = fd;
    lock.shared = view;
    return 0;
}

// Locked and Abandoned both mean that the caller now holds the lock and must call releaseLock;
// after TimedOut and Failed it does not. The error is nonzero only with Failed.
LockResult acquireLock(LockHandle& lock, int& error, int timeoutMs)
{
    error = 0;
    SharedLock* shared = sharedLock(lock);
    if (shared == nullptr) {
        error = EINVAL;
        return LockResult::Failed;
    }
    int rc;
    // Zero or a negative time tries once without waiting.
    if (timeoutMs <= 0) {
        rc = pthread_mutex_trylock(&shared->mutex);
    } else {
        timespec deadline;
        // The monotonic clock keeps a change of the system time from stretching or cutting the
        // wait; the lock call must name the same clock.
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += (timeoutMs % 1000) * 1000000L;
        // The nanoseconds must stay below one second: 1500 ms added to 0.7 s gives 1 s and
        // 1,200,000,000 ns, which becomes 2 s and 200,000,000 ns.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        rc = pthread_mutex_clocklock(&shared->mutex, CLOCK_MONOTONIC, &deadline);
    }
    if (rc == 0)
        return LockResult::Locked;
    if (rc == EBUSY || rc == ETIMEDOUT)
        return LockResult::TimedOut;
    // The mutex has to be marked consistent before it is unlocked; otherwise it becomes unusable
    // and every later attempt fails with ENOTRECOVERABLE.
    if (rc == EOWNERDEAD) {
        // The holder died inside its update; the text in the block is still usable.
        pthread_mutex_consistent(&shared->mutex);
        return LockResult::Abandoned;
    }
    error = rc;
    return LockResult::Failed;
}

// To be called by the thread that acquired the lock; a robust mutex answers any other with EPERM.
int releaseLock(LockHandle& lock)
{
    SharedLock* shared = sharedLock(lock);
    if (shared == nullptr)
        return EINVAL;
    return pthread_mutex_unlock(&shared->mutex);
}

// Gives up this process's mapping and descriptor but neither unlocks the mutex nor removes the
// name. Both steps run even if the first fails, and the first error is the one returned. Empty or
// half-filled handles are accepted.
int closeLock(LockHandle& lock)
{
    int rc = 0;
    if (lock.shared != nullptr && munmap(lock.shared, sizeof(SharedLock)) != 0)
        rc = lastError();
    lock.shared = nullptr;
    if (lock.fd >= 0 && close(lock.fd) != 0 && rc == 0)
        rc = lastError();
    lock.fd = -1;
    return rc;
}

int createEvent(EventHandle& event)
{
    char name[kNameSize];
    if (!objectName(Object::Event, name, sizeof name))
        return ENAMETOOLONG;
    errno = 0;
    // Without O_EXCL the first caller creates the semaphore with count 0, and later ones get the
    // existing one with its count as it stands.
    sem_t* sem = sem_open(name, O_CREAT, 0600, 0);
    if (sem == SEM_FAILED)
        return lastError();
    event.sem = sem;
    return 0;
}

int signalEvent(EventHandle& event)
{
    auto* sem = static_cast<sem_t*>(event.sem);
    if (sem == nullptr)
        return EINVAL;
    int value = 0;
    errno = 0;
    if (sem_getvalue(sem, &value) != 0)
        return lastError();
    // An auto-reset event is either set or not; repeated signals do not pile up.
    if (value <= 0 && sem_post(sem) != 0)
        return lastError();
    return 0;
}

int closeEvent(EventHandle& event)
{
    auto* sem = static_cast<sem_t*>(event.sem);
    // The handle is emptied first, so closing twice is harmless. The name stays; destroyViewer
    // removes it.
    event.sem = nullptr;
    if (sem == nullptr)
        return 0;
    errno = 0;
    return sem_close(sem) == 0 ? 0 : lastError();
}

// Sends the text as one datagram, whole or not at all, over a socket made for this message. With
// no viewer bound, or with its queue full, it returns the errno at once instead of waiting.
int sendDirect(const char* text, std::size_t length)
{
    sockaddr_un addr;
    socklen_t addrLength;
    bool isFile = false;
    if (!presenceAddress(addr, addrLength, isFile))
        return ENAMETOOLONG;
    errno = 0;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return lastError();
    int rc = 0;
    if (sendto(fd, text, length, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr), addrLength) < 0)
        rc = lastError();
    close(fd);
    return rc;
}

int appendErrorFile(const char* text, std::size_t length)
{
    char path[4096];
    if (!platform::unitFilePath("otlog.err", path, sizeof path))
        return ENOENT;
    errno = 0;
    // A FIFO or a device in its place would block the log; it is refused as not a file.
    bool notRegular = false;
    std::FILE* file = platform::openRegularFile(path, "ab", &notRegular);
    if (file == nullptr)
        return notRegular ? EINVAL : lastError();
    int rc = length == 0 || std::fwrite(text, 1, length, file) == length ? 0 : lastError();
    // fwrite may only have filled the buffer, so a full disk can first show up at fclose; an
    // earlier error takes precedence.
    if (std::fclose(file) != 0 && rc == 0)
        rc = lastError();
    return rc;
}

void describeError(int code, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return;
    char buffer[256];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    std::size_t n = std::strlen(text);
    // A text that is too long is cut to leave room for the NUL: a size of 8 keeps 7 bytes.
    if (n >= size)
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Takes the viewer role and builds its objects. The lock comes first because it holds the id that
// shows whether another viewer runs. Once the block exists, any failure goes through
// destroyViewer, which copes with a partly filled Viewer.
int createViewer(Viewer& viewer)
{
    char name[kNameSize];
    if (!objectName(Object::Block, name, sizeof name))
        return ENAMETOOLONG;
    int rc = createLock(viewer.lock);
    if (rc != 0)
        return rc;
    SharedLock* shared = sharedLock(viewer.lock);
    std::int32_t self = static_cast<std::int32_t>(getpid());
    std::int32_t previous = shared->viewer.load(std::memory_order_acquire);
    // A viewer that died without saying so is replaced.
    if (previous != 0 && previous != self && processAlive(previous)) {
        // Nothing but the lock has been opened so far, and the running viewer's objects must stay.
        closeLock(viewer.lock);
        return EADDRINUSE;
    }
    // A block left by a viewer that died is replaced; clients notice and reopen.
    shm_unlink(name);
    errno = 0;
    int fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        rc = lastError();
        closeLock(viewer.lock);
        return rc;
    }
    // Stored before the next step can fail, so that destroyViewer finds the descriptor and removes
    // the name.
    viewer.block.fd = fd;
    if (ftruncate(fd, kBlockSize) != 0)
        rc = lastError();
    if (rc == 0)
        rc = mapBlock(viewer.block);
    if (rc == 0) {
        viewer.block.view[0] = '\0';
        rc = createEvent(viewer.event);
    }
    if (rc == 0) {
        // The semaphore may be left from an earlier run with signals in it; they are used up so
        // that the first waitEvent does not wake for old text.
        while (sem_trywait(static_cast<sem_t*>(viewer.event.sem)) == 0) {
        }
        sockaddr_un addr;
        socklen_t length;
        bool isFile = false;
        int on = 1;
        viewer.presence = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (viewer.presence < 0) {
            rc = lastError();
        } else if (!presenceAddress(addr, length, isFile)) {
            rc = ENAMETOOLONG;
        } else {
            // The sender's credentials come with every datagram; see receiveDirect.
            if (setsockopt(viewer.presence, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
                rc = lastError();
            // bind fails with EADDRINUSE while a file has this name, even if the process that
            // bound it is gone.
            if (rc == 0 && isFile)
                unlink(addr.sun_path);
            // bind creates the socket file with the rights the umask leaves, here the user's only.
            // The umask belongs to the whole process, so it is put back right after.
            mode_t mask = umask(077);
            if (rc == 0 && bind(viewer.presence, reinterpret_cast<sockaddr*>(&addr), length) != 0)
                rc = lastError();
            umask(mask);
        }
    }
    if (rc != 0) {
        destroyViewer(viewer);
        return rc;
    }
    // Counted before the id is published: a client that reads the new id then also sees the new
    // generation.
    shared->generation.fetch_add(1, std::memory_order_acq_rel);
    // Last: clients start writing once they see it.
    shared->viewer.store(self, std::memory_order_release);
    return 0;
}

// True when a signal was taken, which lowers the count by one; false on a time-out, an
// interrupting signal handler or an event that is not open.
bool waitEvent(Viewer& viewer, int timeoutMs)
{
    auto* sem = static_cast<sem_t*>(viewer.event.sem);
    if (sem == nullptr)
        return false;
    timespec deadline;
    // sem_timedwait measures against the real-time clock, so the deadline must come from that
    // clock too.
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += (timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return sem_timedwait(sem, &deadline) == 0;
}

// Returns the next datagram sent by this user, skipping those of others, or -1 when none is
// waiting. The text gets no NUL, and one longer than size is cut. An empty datagram returns 0, so
// 0 does not mean that the queue is empty.
long receiveDirect(Viewer& viewer, char* out, std::size_t size)
{
    if (viewer.presence < 0)
        return -1;
    for (;;) {
        iovec io = {out, size};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        // Set up anew in each round, because recvmsg overwrites the control length with what it
        // delivered.
        msghdr message = {};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t n = recvmsg(viewer.presence, &message, MSG_DONTWAIT);
        if (n < 0)
            return -1;
        // A datagram without credentials counts as foreign and is dropped.
        bool ours = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred credentials;
                std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
                ours = credentials.uid == geteuid();
            }
        }
        if (ours)
            return static_cast<long>(n);
    }
}

// Reads the count without taking a signal; -1 when the event is not open.
int eventCount(Viewer& viewer)
{
    int value = 0;
    auto* sem = static_cast<sem_t*>(viewer.event.sem);
    if (sem == nullptr || sem_getvalue(sem, &value) != 0)
        return -1;
    return value;
}

// Undoes createViewer from any stage it reached, and can be called again on the emptied Viewer.
// The id is withdrawn first, so that clients no longer see a viewer whose objects are about to
// disappear.
void destroyViewer(Viewer& viewer)
{
    char name[kNameSize];
    if (SharedLock* shared = sharedLock(viewer.lock)) {
        std::int32_t self = static_cast<std::int32_t>(getpid());
        // Cleared only if it is this process's own id; another viewer's registration stays.
        shared->viewer.compare_exchange_strong(self, 0, std::memory_order_acq_rel);
    }
    if (viewer.presence >= 0) {
        close(viewer.presence);
        sockaddr_un addr;
        socklen_t length;
        bool isFile = false;
        // Only a socket file outlives its socket; an abstract name disappears when the socket is
        // closed.
        if (presenceAddress(addr, length, isFile) && isFile)
            unlink(addr.sun_path);
    }
    viewer.presence = -1;
    // Remembered before closeBlock resets the descriptor: the name may be removed only by a viewer
    // that made the block, or another one's would vanish.
    bool hadBlock = viewer.block.fd >= 0;
    unmapBlock(viewer.block);
    closeBlock(viewer.block);
    if (hadBlock && objectName(Object::Block, name, sizeof name))
        shm_unlink(name);
    // The lock stays: clients keep it mapped to see the next viewer start.
    closeLock(viewer.lock);
    bool hadEvent = viewer.event.sem != nullptr;
    closeEvent(viewer.event);
    if (hadEvent && objectName(Object::Event, name, sizeof name))
        sem_unlink(name);
}

// Processes that have the lock mapped keep using the old object, while the next createLock makes a
// separate one; the two groups then no longer exclude or see each other.
void removeLock()
{
    char name[kNameSize];
    if (objectName(Object::Lock, name, sizeof name))
        shm_unlink(name);
}

}  // namespace shmlog
