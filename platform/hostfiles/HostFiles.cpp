#include "platform/hostfiles/HostFiles.h"

#include "platform/paths/UnitFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace platform {
namespace {

bool append(char* out, std::size_t size, std::size_t& used, const char* text)
{
    std::size_t n = std::strlen(text);
    if (used + n + 1 > size)
        return false;
    std::memcpy(out + used, text, n + 1);
    used += n;
    return true;
}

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
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool usbFolder(char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    std::size_t used = 0;
    const char* usb = std::getenv("TARVO_USB");
    bool ok;
    if (usb != nullptr && usb[0] == '/') {
        ok = append(out, size, used, usb);
    } else {
        ok = unitFolder(out, size);
        used = std::strlen(out);
        ok = ok && append(out, size, used, "/usb");
    }
    while (ok && used > 1 && out[used - 1] == '/')
        out[--used] = '\0';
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
    if (!isPlainFileName(name) || !usbFolder(out, size))
        return false;
    std::size_t used = std::strlen(out);
    if (!append(out, size, used, "/") || !append(out, size, used, name)) {
        out[0] = '\0';
        return false;
    }
    return true;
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
        if (fnmatch(pattern, name, FNM_PERIOD | FNM_CASEFOLD) == 0)
            sink(name, user);
    }
    closedir(dir);
    return true;
}

} // namespace platform
