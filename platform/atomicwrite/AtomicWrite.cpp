#include "platform/atomicwrite/AtomicWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace platform {
namespace {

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

}  // namespace

bool writeFileAtomically(const char* path, const void* data, std::size_t length)
{
    if (path == nullptr || path[0] == '\0' || (data == nullptr && length != 0))
        return false;
    char temporary[4096];
    int written = std::snprintf(temporary, sizeof temporary, "%s.tmp%ld", path, static_cast<long>(::getpid()));
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof temporary)
        return false;

    int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), length);
    ok = ok && ::fsync(fd) == 0;
    // A failing close can be the first report of a failed write.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary, path) == 0;
    if (!ok) {
        ::unlink(temporary);
        return false;
    }
    syncFolderOf(path);
    return true;
}

int removeStaleTemporaries(const char* path)
{
    char folder[4096];
    if (path == nullptr || path[0] == '\0' || !folderOf(path, folder))
        return 0;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const std::size_t nameLength = std::strlen(name);
    DIR* dir = ::opendir(folder);
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* entryName = entry->d_name;
        if (std::strncmp(entryName, name, nameLength) != 0 || std::strncmp(entryName + nameLength, ".tmp", 4) != 0)
            continue;
        const char* digits = entryName + nameLength + 4;
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        if (digits[0] < '0' || digits[0] > '9' || *end != '\0' || errno != 0 || pid <= 0 || pid > 0x3FFFFFFF)
            continue;
        // A save of a process that still runs may be under way.
        if (pid != static_cast<long>(::getpid()) && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            continue;
        char full[4096];
        const int written = std::snprintf(full, sizeof full, "%s/%s", folder, entryName);
        if (written > 0 && static_cast<std::size_t>(written) < sizeof full && ::unlink(full) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace platform
