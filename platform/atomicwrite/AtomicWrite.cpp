#include "platform/atomicwrite/AtomicWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

void (*gStepHook)(AtomicWriteStep) = nullptr;

void step(AtomicWriteStep at)
{
    if (gStepHook != nullptr)
        gStepHook(at);
}

bool writeAll(int fd, const unsigned char* data, std::size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder of path into folder; false when it does not fit.
bool folderOf(const char* path, char (&folder)[4096])
{
    std::size_t n = std::strlen(path);
    if (n >= sizeof folder)
        return false;
    std::memcpy(folder, path, n + 1);
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr)
        std::strcpy(folder, ".");
    else if (slash == folder)
        folder[1] = '\0';
    else
        *slash = '\0';
    return true;
}

// The rename is only durable once the folder itself is synced.
void syncFolderOf(const char* path)
{
    char folder[4096];
    if (!folderOf(path, folder))
        return;
    int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The temporary of a save, open and locked: its lock tells a sweep that a live write owns it. A
// sweep may have removed the name between the open and the lock; the open is then made again.
int openLockedTemporary(const char* temporary)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        struct stat held;
        struct stat named;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::stat(temporary, &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            // Emptied again: a sweep's open may have met the old content.
            if (::ftruncate(fd, 0) == 0)
                return fd;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace

void setAtomicWriteStepHook(void (*hook)(AtomicWriteStep step)) { gStepHook = hook; }

bool writeFileAtomically(const char* path, const void* data, std::size_t length)
{
    if (path == nullptr || path[0] == '\0' || (data == nullptr && length != 0))
        return false;
    char temporary[4096];
    int written = std::snprintf(temporary, sizeof temporary, "%s.tmp%ld", path, static_cast<long>(::getpid()));
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof temporary)
        return false;

    // The lock is held until the temporary is renamed or removed, and goes with the process.
    int fd = openLockedTemporary(temporary);
    if (fd < 0)
        return false;
    step(AtomicWriteStep::kOpened);
    const auto* bytes = static_cast<const unsigned char*>(data);
    bool ok = writeAll(fd, bytes, length / 2);
    step(AtomicWriteStep::kHalfWritten);
    ok = ok && writeAll(fd, bytes + length / 2, length - length / 2);
    ok = ok && ::fsync(fd) == 0;
    step(AtomicWriteStep::kBeforeRename);
    ok = ok && ::rename(temporary, path) == 0;
    if (!ok)
        ::unlink(temporary);
    // The synced bytes are the report of the write; the close only lets the lock go.
    ::close(fd);
    if (!ok)
        return false;
    step(AtomicWriteStep::kRenamed);
    syncFolderOf(path);
    return true;
}

bool writeFilesAtomically(const AtomicFile* files, std::size_t count, std::size_t& failed)
{
    constexpr std::size_t kMaxFiles = 4;
    if (files == nullptr || count == 0 || count > kMaxFiles) {
        failed = 0;
        return false;
    }
    char temporaries[kMaxFiles][4096];
    int fds[kMaxFiles];
    std::size_t made = 0;
    bool ok = true;
    for (; ok && made < count; ++made) {
        const AtomicFile& f = files[made];
        const int written = f.path != nullptr && f.path[0] != '\0' && (f.data != nullptr || f.length == 0)
                                ? std::snprintf(temporaries[made], sizeof temporaries[made], "%s.tmp%ld", f.path,
                                                static_cast<long>(::getpid()))
                                : -1;
        fds[made] = written >= 0 && static_cast<std::size_t>(written) < sizeof temporaries[made]
                        ? openLockedTemporary(temporaries[made])
                        : -1;
        if (fds[made] < 0) {
            failed = made;
            ok = false;
            break;
        }
        step(AtomicWriteStep::kOpened);
        const auto* bytes = static_cast<const unsigned char*>(f.data);
        ok = writeAll(fds[made], bytes, f.length / 2);
        step(AtomicWriteStep::kHalfWritten);
        ok = ok && writeAll(fds[made], bytes + f.length / 2, f.length - f.length / 2) && ::fsync(fds[made]) == 0;
        if (!ok)
            failed = made;
    }
    if (ok)
        step(AtomicWriteStep::kBeforeRename);
    // A rename refused part way (a folder in a file's place) takes back the files it made.
    bool existed[kMaxFiles] = {};
    struct stat st;
    for (std::size_t i = 0; ok && i < count; ++i)
        existed[i] = ::lstat(files[i].path, &st) == 0;
    std::size_t renamed = 0;
    for (; ok && renamed < count; ++renamed)
        if (::rename(temporaries[renamed], files[renamed].path) != 0) {
            failed = count;
            ok = false;
            for (std::size_t i = 0; i < renamed; ++i)
                if (!existed[i])
                    ::unlink(files[i].path);
            break;
        }
    // What was not renamed goes; the closes only let the locks go.
    for (std::size_t i = 0; i < made; ++i) {
        if (i >= renamed)
            ::unlink(temporaries[i]);
        ::close(fds[i]);
    }
    if (!ok)
        return false;
    step(AtomicWriteStep::kRenamed);
    syncFolderOf(files[0].path);
    return true;
}

namespace {

// The length of the saved file's name in "<name>.tmp<pid>"; 0 for any other name.
std::size_t savedNameLength(const char* name)
{
    const std::size_t length = std::strlen(name);
    std::size_t digits = 0;
    while (digits < length && name[length - 1 - digits] >= '0' && name[length - 1 - digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 10 || length < digits + 5 || std::strncmp(name + length - digits - 4, ".tmp", 4) != 0)
        return 0;
    return length - digits - 4;
}

// A temporary of a save of the file named base, or (base null) of a name the pattern matches.
bool isTemporaryOf(const char* entry, const char* base, const char* pattern)
{
    const std::size_t saved = savedNameLength(entry);
    if (saved == 0 || saved >= 4096)
        return false;
    if (base != nullptr)
        return std::strlen(base) == saved && std::strncmp(entry, base, saved) == 0;
    char name[4096];
    std::memcpy(name, entry, saved);
    name[saved] = '\0';
    return ::fnmatch(pattern, name, FNM_PERIOD) == 0;
}

struct StaleCall {
    void (*stale)(const char* path, void* user);
    void* user;
};

bool removeIfNotOwned(const char* path, const StaleCall& call)
{
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held;
    struct stat named;
    bool removed = false;
    // A live write holds its temporary's lock; the lock of a killed one went with its process.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::stat(path, &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
        if (call.stale != nullptr)
            call.stale(path, call.user);
        removed = ::unlink(path) == 0;
    }
    ::close(fd);
    return removed;
}

int sweepFolder(const char* folder, const char* base, const char* pattern, const StaleCall& call = {})
{
    DIR* dir = ::opendir(folder);
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, base, pattern))
            continue;
        char full[4096];
        const int written = std::snprintf(full, sizeof full, "%s/%s", folder, entry->d_name);
        if (written > 0 && static_cast<std::size_t>(written) < sizeof full && removeIfNotOwned(full, call))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace

int removeStaleTemporaries(const char* path)
{
    char folder[4096];
    if (path == nullptr || path[0] == '\0' || !folderOf(path, folder))
        return 0;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    return name[0] == '\0' ? 0 : sweepFolder(folder, name, nullptr);
}

int removeStaleTemporariesIn(const char* folder, const char* pattern)
{
    return removeStaleTemporariesIn(folder, pattern, nullptr, nullptr);
}

int removeStaleTemporariesIn(const char* folder, const char* pattern, void (*stale)(const char* path, void* user),
                             void* user)
{
    return folder == nullptr || folder[0] == '\0' || pattern == nullptr
               ? 0
               : sweepFolder(folder, nullptr, pattern, StaleCall{stale, user});
}

}  // namespace platform
