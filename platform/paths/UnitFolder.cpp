/*
 * Finds, creates and checks the folder that holds the unit's files, and builds paths into it.
 * unitFolder picks the base from the environment, joins the pieces with appendText and passes the
 * result to makeFolders; unitFilePath adds a checked file name. Paths are built in the caller's
 * buffer, with used as the running length, and the public builders empty that buffer on failure so
 * that no partial path is used.
 */
#include "platform/paths/UnitFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The result points into the environment or getpwuid's own storage, so it is copied at once by the
// caller and never freed. A relative home is passed over.
const char* homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    // getpwuid may allocate; it is only reached when HOME is unusable.
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
}

}  // namespace

bool appendText(char* out, std::size_t size, std::size_t& used, const char* text)
{
    std::size_t n = std::strlen(text);
    // The 1 is the terminator: with used 5 and a text of 4, size must be at least 10. On failure
    // neither out nor used changes.
    if (used + n + 1 > size)
        return false;
    std::memcpy(out + used, text, n + 1);
    used += n;
    return true;
}

// The path is cut in place at each '/' and restored after the mkdir, so it must be writable. For
// "/a/b" this makes "/a", then "/a/b"; starting at path + 1 skips the root.
bool makeFolders(char* path)
{
    for (char* p = path + 1;; ++p) {
        if (*p != '/' && *p != '\0')
            continue;
        char saved = *p;
        *p = '\0';
        bool ok = mkdir(path, 0700) == 0 || errno == EEXIST;
        *p = saved;
        if (!ok)
            return false;
        if (saved == '\0')
            break;
    }
    // EEXIST also comes back for a plain file of that name, so the last element is checked to be a
    // folder.
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool absolutePath(const char* path, char* out, std::size_t size, std::size_t& used)
{
    used = 0;
    if (path[0] == '/')
        return appendText(out, size, used, path);
    // As a shell user means it: from the folder the program was started in.
    while (path[0] == '.' && path[1] == '/')
        path += 2;
    if (getcwd(out, size) == nullptr)
        return false;
    used = std::strlen(out);
    // At the root, getcwd already ends in '/', so none is added. From "/home", "./data" becomes
    // "/home/data".
    return (used > 1 ? appendText(out, size, used, "/") : true) &&
           (std::strcmp(path, ".") == 0 || appendText(out, size, used, path));
}

bool unitFolder(char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    std::size_t used = 0;
    bool ok;
    const char* home = std::getenv("TARVO_HOME");
    // An empty TARVO_HOME counts as unset. A set one is the folder itself, without the "/tarvo"
    // that the other two bases get.
    if (home != nullptr && home[0] != '\0') {
        ok = absolutePath(home, out, size, used);
    } else {
        const char* data = std::getenv("XDG_DATA_HOME");
        if (data != nullptr && data[0] == '/') {
            ok = appendText(out, size, used, data);
        } else {
            const char* user = homeFolder();
            ok = user != nullptr && appendText(out, size, used, user) && appendText(out, size, used, "/.local/share");
        }
        ok = ok && appendText(out, size, used, "/tarvo");
    }
    // Stopping at length 1 keeps the root "/" from becoming an empty text.
    while (ok && used > 1 && out[used - 1] == '/')
        out[--used] = '\0';
    if (!ok || !makeFolders(out)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool checkUnitFolder(char* message, std::size_t size)
{
    if (message != nullptr && size > 0)
        message[0] = '\0';
    char folder[4096];
    const char* home = std::getenv("TARVO_HOME");
    if (!unitFolder(folder, sizeof folder)) {
        if (message != nullptr)
            std::snprintf(message, size, "Unable to make the unit folder %s",
                          home != nullptr && home[0] != '\0' ? home : "(from XDG_DATA_HOME or HOME)");
        return false;
    }
    // A folder the owner cannot write takes no settings image: found before the unit runs. The
    // name is a new one each time, so a check killed half way stands in the way of no later one.
    char probe[4096 + 64];
    std::snprintf(probe, sizeof probe, "%s/.write-check-XXXXXX", folder);
    // mkostemp replaces the six X in probe with the name it made, which is why unlink below can
    // use the same buffer.
    const int fd = mkostemp(probe, O_CLOEXEC);
    if (fd < 0) {
        if (message != nullptr)
            std::snprintf(message, size, "Unable to write in the unit folder %s: %s", folder, std::strerror(errno));
        return false;
    }
    close(fd);
    unlink(probe);
    // The image is written by a rename onto its name, which a folder of that name refuses.
    char image[4096 + 16];
    std::snprintf(image, sizeof image, "%s/sram.bin", folder);
    struct stat st;
    // lstat does not follow a link: a rename replaces the link itself, so a link to a folder does
    // not stand in the way.
    if (lstat(image, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (message != nullptr)
            std::snprintf(message, size, "Unable to write the settings image %s: it is a folder", image);
        return false;
    }
    return true;
}

bool isPlainFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    // ".." is refused anywhere in the name, so "a..b" fails too.
    return std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr &&
           std::strstr(name, "..") == nullptr;
}

bool unitFilePath(const char* name, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    // The name is tested first, so a refused one creates no folder.
    return isPlainFileName(name) && unitFolder(out, size) && appendFileName(out, size, name);
}

bool appendFileName(char* out, std::size_t size, const char* name)
{
    std::size_t used = std::strlen(out);
    if (!appendText(out, size, used, "/") || !appendText(out, size, used, name)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace platform
