#include "platform/shmlog/ShmLog.h"

#include "platform/paths/UnitFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the lock's ready flag is shared between processes");

namespace shmlog {
namespace {

constexpr std::size_t kNameSize = 128;
constexpr std::size_t kMaxNamespace = 64;
constexpr std::uint32_t kReady = 0x4f544c4bu;

// The lock object: the creator sets ready last, so openers never use a mutex being initialised.
struct SharedLock {
    std::atomic<std::uint32_t> ready;
    pthread_mutex_t mutex;
};

const char* baseName(Object object)
{
    switch (object) {
    case Object::Block: return "/otlog_map_001";
    case Object::Lock: return "/otlog_lock";
    case Object::Event: return "/OTLOG_EVENT";
    case Object::Presence: return "OtLog Window";
    }
    return "";
}

int lastError(int fallback = EIO)
{
    return errno != 0 ? errno : fallback;
}

// Abstract-namespace address: a leading NUL, then the name without a terminator.
bool presenceAddress(sockaddr_un& addr, socklen_t& length)
{
    char name[kNameSize];
    if (!objectName(Object::Presence, name, sizeof name))
        return false;
    std::size_t n = std::strlen(name);
    if (n + 1 > sizeof addr.sun_path)
        return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name, n);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return true;
}

void pause(int milliseconds)
{
    timespec ts = {0, milliseconds * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

SharedLock* sharedLock(LockHandle& lock)
{
    return static_cast<SharedLock*>(lock.shared);
}

int initialiseLock(SharedLock* shared)
{
    pthread_mutexattr_t attr;
    int rc = pthread_mutexattr_init(&attr);
    if (rc != 0)
        return rc;
    rc = pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    if (rc == 0)
        rc = pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (rc == 0)
        rc = pthread_mutex_init(&shared->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc == 0)
        shared->ready.store(kReady, std::memory_order_release);
    return rc;
}

} // namespace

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
    if (baseLength + spaceLength + 1 > size)
        return false;
    std::memcpy(out, base, baseLength);
    std::memcpy(out + baseLength, space, spaceLength + 1);
    return true;
}

bool viewerPresent()
{
    sockaddr_un addr;
    socklen_t length;
    if (!presenceAddress(addr, length))
        return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A datagram connect succeeds only when a socket is bound at the address; nothing is sent.
    bool present = connect(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
    close(fd);
    return present;
}

int openBlock(BlockHandle& block)
{
    char name[kNameSize];
    if (!objectName(Object::Block, name, sizeof name))
        return ENAMETOOLONG;
    errno = 0;
    int fd = shm_open(name, O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return lastError();
    block.fd = fd;
    return 0;
}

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
    block.view = nullptr;
    return rc;
}

int closeBlock(BlockHandle& block)
{
    if (block.fd < 0)
        return 0;
    int rc = close(block.fd) == 0 ? 0 : lastError();
    block.fd = -1;
    return rc;
}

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
    if (creator) {
        if (ftruncate(fd, sizeof(SharedLock)) != 0)
            rc = lastError();
    } else {
        // The creator may not have sized it yet.
        struct stat st;
        for (int i = 0; rc == 0; ++i) {
            if (fstat(fd, &st) != 0)
                rc = lastError();
            else if (st.st_size >= static_cast<off_t>(sizeof(SharedLock)))
                break;
            else if (i >= 200)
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
                if (i >= 200) {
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
        if (creator)
            shm_unlink(name);
        return rc;
    }
    lock.fd = fd;
    lock.shared = view;
    return 0;
}

LockResult acquireLock(LockHandle& lock, int& error)
{
    error = 0;
    SharedLock* shared = sharedLock(lock);
    if (shared == nullptr) {
        error = EINVAL;
        return LockResult::Failed;
    }
    int rc = pthread_mutex_lock(&shared->mutex);
    if (rc == 0)
        return LockResult::Locked;
    if (rc == EOWNERDEAD) {
        // The holder died inside its update; the text in the block is still usable.
        pthread_mutex_consistent(&shared->mutex);
        return LockResult::Abandoned;
    }
    error = rc;
    return LockResult::Failed;
}

int releaseLock(LockHandle& lock)
{
    SharedLock* shared = sharedLock(lock);
    if (shared == nullptr)
        return EINVAL;
    return pthread_mutex_unlock(&shared->mutex);
}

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
    event.sem = nullptr;
    if (sem == nullptr)
        return 0;
    errno = 0;
    return sem_close(sem) == 0 ? 0 : lastError();
}

int sendDirect(const char* text, std::size_t length)
{
    sockaddr_un addr;
    socklen_t addrLength;
    if (!presenceAddress(addr, addrLength))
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
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return lastError();
    int rc = 0;
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            rc = lastError();
            break;
        }
        text += n;
        length -= static_cast<std::size_t>(n);
    }
    close(fd);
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
    if (n >= size)
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

int createViewer(Viewer& viewer)
{
    if (viewerPresent())
        return EADDRINUSE;
    char name[kNameSize];
    if (!objectName(Object::Block, name, sizeof name))
        return ENAMETOOLONG;
    // A block left by a viewer that died is replaced; clients notice and reopen.
    shm_unlink(name);
    errno = 0;
    int rc = 0;
    int fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return lastError();
    viewer.block.fd = fd;
    if (ftruncate(fd, kBlockSize) != 0)
        rc = lastError();
    if (rc == 0)
        rc = mapBlock(viewer.block);
    if (rc == 0) {
        viewer.block.view[0] = '\0';
        rc = createLock(viewer.lock);
    }
    if (rc == 0)
        rc = createEvent(viewer.event);
    if (rc == 0) {
        while (sem_trywait(static_cast<sem_t*>(viewer.event.sem)) == 0) {
        }
        sockaddr_un addr;
        socklen_t length;
        viewer.presence = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (viewer.presence < 0)
            rc = lastError();
        else if (!presenceAddress(addr, length))
            rc = ENAMETOOLONG;
        else if (bind(viewer.presence, reinterpret_cast<sockaddr*>(&addr), length) != 0)
            rc = lastError();
    }
    if (rc != 0)
        destroyViewer(viewer);
    return rc;
}

bool waitEvent(Viewer& viewer, int timeoutMs)
{
    auto* sem = static_cast<sem_t*>(viewer.event.sem);
    if (sem == nullptr)
        return false;
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += (timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return sem_timedwait(sem, &deadline) == 0;
}

long receiveDirect(Viewer& viewer, char* out, std::size_t size)
{
    if (viewer.presence < 0)
        return -1;
    ssize_t n = recv(viewer.presence, out, size, MSG_DONTWAIT);
    return n < 0 ? -1 : static_cast<long>(n);
}

int eventCount(Viewer& viewer)
{
    int value = 0;
    auto* sem = static_cast<sem_t*>(viewer.event.sem);
    if (sem == nullptr || sem_getvalue(sem, &value) != 0)
        return -1;
    return value;
}

void destroyViewer(Viewer& viewer)
{
    char name[kNameSize];
    if (viewer.presence >= 0)
        close(viewer.presence);
    viewer.presence = -1;
    bool hadBlock = viewer.block.fd >= 0;
    unmapBlock(viewer.block);
    closeBlock(viewer.block);
    if (hadBlock && objectName(Object::Block, name, sizeof name))
        shm_unlink(name);
    bool hadLock = viewer.lock.fd >= 0;
    closeLock(viewer.lock);
    if (hadLock && objectName(Object::Lock, name, sizeof name))
        shm_unlink(name);
    bool hadEvent = viewer.event.sem != nullptr;
    closeEvent(viewer.event);
    if (hadEvent && objectName(Object::Event, name, sizeof name))
        sem_unlink(name);
}

} // namespace shmlog
