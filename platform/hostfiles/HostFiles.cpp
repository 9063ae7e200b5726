#include "platform/hostfiles/HostFiles.h"

#include "platform/paths/UnitFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace platform {
bool usbFolder(char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    std::size_t used = 0;
    const char* usb = std::getenv("TARVO_USB");
    bool ok;
    if (usb != nullptr && usb[0] == '/') {
        ok = appendText(out, size, used, usb);
    } else {
        ok = unitFolder(out, size);
        used = std::strlen(out);
        ok = ok && appendText(out, size, used, "/usb");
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
        if (fnmatch(pattern, name, FNM_PERIOD | FNM_CASEFOLD) == 0)
            sink(name, user);
    }
    closedir(dir);
    return true;
}

}  // namespace platform
