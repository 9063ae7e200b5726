/*
 * Locates the drive folder, builds paths in it, lists folders by pattern and opens files without
 * waiting on a peer. A file path is built by checking the name, then finding or creating the drive
 * folder, then joining the two. Results go to the caller's buffer, callback or stream, and no
 * state is kept between calls.
 */
#include "platform/hostfiles/HostFiles.h"

#include "platform/paths/UnitFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
bool usbFolder(char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    std::size_t used = 0;
    const char* usb = std::getenv("TARVO_USB");
    bool ok;
    if (usb != nullptr && usb[0] != '\0') {
        ok = absolutePath(usb, out, size, used);
    } else {
        ok = unitFolder(out, size);
        used = std::strlen(out);
        ok = ok && appendText(out, size, used, "/usb");
    }
    // "/media/stick//" becomes "/media/stick"; stopping at length 1 keeps the root "/" whole.
    while (ok && used > 1 && out[used - 1] == '/')
        out[--used] = '\0';
    // A path that could not be built never reaches makeFolders.
    if (!ok || !makeFolders(out)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool usbFilePath(const char* name, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    // The name is tested first, so a refused one creates no folder.
    return isPlainFileName(name) && usbFolder(out, size) && appendFileName(out, size, name);
}

bool listFolder(const char* folder, const char* pattern, FolderEntrySink sink, void* user)
{
    if (folder == nullptr || pattern == nullptr || sink == nullptr || std::strchr(pattern, '/') != nullptr)
        return false;
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return false;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Case is ignored, so "*.prg" takes "A.PRG", but a leading dot must be matched by a dot:
        // "*" passes over ".x". The name is lent for the call only, as the next readdir may
        // overwrite it.
        if (fnmatch(pattern, name, FNM_PERIOD | FNM_CASEFOLD) == 0)
            sink(name, user);
    }
    closedir(dir);
    return true;
}

std::FILE* openRegularFile(const char* path, const char* mode, bool* notRegular)
{
    if (notRegular != nullptr)
        *notRegular = false;
    if (path == nullptr || path[0] == '\0' || mode == nullptr)
        return nullptr;
    const bool update = std::strchr(mode, '+') != nullptr;
    // With O_NONBLOCK, opening a FIFO returns at once instead of waiting for its other end.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool truncate = false;
    switch (mode[0]) {
    case 'r':
        flags |= update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT;
        // O_TRUNC is left out of the flags; the emptying waits until fstat has shown a regular
        // file.
        truncate = true;
        break;
    case 'a':
        flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return nullptr;
    }
    const int fd = ::open(path, flags, 0666);
    if (fd < 0) {
        // A FIFO opened for writing with no reader.
        if (errno == ENXIO && notRegular != nullptr)
            *notRegular = true;
        return nullptr;
    }
    struct stat info;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // The order matters: the type is tested before ftruncate runs, and O_NONBLOCK, needed only for
    // the open, is cleared last so the stream gets an ordinary descriptor.
    if (!regular || (truncate && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        if (!regular && notRegular != nullptr)
            *notRegular = true;
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    std::FILE* file = ::fdopen(fd, mode);
    if (file == nullptr)
        ::close(fd);
    return file;
}

}  // namespace platform
