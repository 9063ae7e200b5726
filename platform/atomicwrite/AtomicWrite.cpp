#include "platform/atomicwrite/AtomicWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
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

namespace {

bool copyFile(const char* from, const char* to)
{
    const int in = ::open(from, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return false;
    const int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        ok = n > 0 && ::write(out, buffer, std::size_t(n)) == n;
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    if (!ok && out >= 0)
        ::unlink(to);
    return ok;
}

// Of two kept names, the older: by the time, then by the number after it within its second.
bool keptBefore(const char* a, const char* b, std::size_t prefix)
{
    constexpr std::size_t kStamp = 15;  // YYYYMMDD-HHMMSS
    if (std::strlen(a) < prefix + kStamp || std::strlen(b) < prefix + kStamp)
        return std::strcmp(a, b) < 0;
    if (int c = std::strncmp(a + prefix, b + prefix, kStamp))
        return c < 0;
    const char* ra = a + prefix + kStamp;
    const char* rb = b + prefix + kStamp;
    return (*ra == '-' ? std::atoi(ra + 1) : 1) < (*rb == '-' ? std::atoi(rb + 1) : 1);
}

}  // namespace

bool keepFileAside(const char* path, const char* mark, int keep, char* keptName, std::size_t size)
{
    if (keptName != nullptr && size > 0)
        keptName[0] = '\0';
    if (path == nullptr || mark == nullptr || keep < 1)
        return false;
    const char* slash = std::strrchr(path, '/');
    const std::string folder = slash != nullptr ? std::string(path, std::size_t(slash - path)) : std::string(".");
    const char* base = slash != nullptr ? slash + 1 : path;
    const std::string prefix = std::string(base) + "." + mark + "-";
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", localtime_r(&now, &local));
    // A file kept already (its own link: loaded twice before a save replaced it) is not kept again.
    struct stat original;
    if (::stat(path, &original) != 0)
        return false;
    // After every name of this second, so that the names keep sorting by their time.
    int first = 1;
    if (DIR* d = ::opendir(folder.c_str())) {
        const std::string same = prefix + stamp;
        while (const dirent* e = ::readdir(d)) {
            struct stat st;
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0 &&
                ::lstat((folder + "/" + e->d_name).c_str(), &st) == 0 && st.st_dev == original.st_dev &&
                st.st_ino == original.st_ino) {
                if (keptName != nullptr && size > 0)
                    std::snprintf(keptName, size, "%s", e->d_name);
                ::closedir(d);
                return true;
            }
            if (std::strncmp(e->d_name, same.c_str(), same.size()) != 0)
                continue;
            const char* rest = e->d_name + same.size();
            const int n = rest[0] == '\0' ? 1 : (rest[0] == '-' ? std::atoi(rest + 1) : 0);
            first = std::max(first, n + 1);
        }
        ::closedir(d);
    }
    std::string kept;
    bool ok = false;
    for (int n = first; n <= first + 100 && !ok; ++n) {
        kept = prefix + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
        const std::string target = folder + "/" + kept;
        if (::link(path, target.c_str()) == 0) {
            ok = true;
        } else if (errno == EEXIST) {
            continue;
        } else {
            struct stat st;
            if (::lstat(target.c_str(), &st) == 0)
                continue;
            ok = copyFile(path, target.c_str());
            if (!ok)
                return false;
        }
    }
    if (!ok)
        return false;
    if (keptName != nullptr && size > 0)
        std::snprintf(keptName, size, "%s", kept.c_str());
    // The oldest beyond the bound go; the names sort by their time.
    for (;;) {
        DIR* d = ::opendir(folder.c_str());
        if (d == nullptr)
            break;
        int count = 0;
        std::string oldest;
        while (const dirent* e = ::readdir(d)) {
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
                continue;
            ++count;
            if (kept != e->d_name && (oldest.empty() || keptBefore(e->d_name, oldest.c_str(), prefix.size())))
                oldest = e->d_name;
        }
        ::closedir(d);
        if (count <= keep || oldest.empty() || ::unlink((folder + "/" + oldest).c_str()) != 0)
            break;
    }
    return true;
}

}  // namespace platform
