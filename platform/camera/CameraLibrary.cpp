/*
 * Wraps the dynamic loader for a module and finds asset files relative to the running program. A
 * caller opens the library, looks up its entry and closes it last, because the entry must not be
 * called once the library is unloaded. Failures come back as null or false, with the loader's text
 * cut to the caller's buffer.
 */
#include "platform/camera/CameraLibrary.h"

#include "platform/paths/UnitFolder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

void setWhy(char* why, std::size_t size, const char* text)
{
    if (why == nullptr || size == 0)
        return;
    std::snprintf(why, size, "%s", text != nullptr ? text : "unknown error");
}

}  // namespace

void* openCameraLibrary(const char* absolutePath, char* why, std::size_t whySize)
{
    if (absolutePath == nullptr || absolutePath[0] != '/') {
        setWhy(why, whySize, "the module path is not absolute");
        return nullptr;
    }
    dlerror();
    // RTLD_NOW resolves the module's functions here, so a missing one fails the load and not a
    // later call.
    void* library = dlopen(absolutePath, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        setWhy(why, whySize, dlerror());
    return library;
}

void* findCameraEntry(void* library, const char* name, char* why, std::size_t whySize)
{
    if (library == nullptr || name == nullptr) {
        setWhy(why, whySize, "no library");
        return nullptr;
    }
    dlerror();
    void* entry = dlsym(library, name);
    // A symbol whose address is null counts as missing too; dlerror may then have no text, and
    // "unknown error" is given.
    if (entry == nullptr)
        setWhy(why, whySize, dlerror());
    return entry;
}

void closeCameraLibrary(void* library)
{
    if (library != nullptr)
        dlclose(library);
}

bool assetFilePath(const char* name, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    if (!isPlainFileName(name))
        return false;
    char exe[4096];
    // readlink writes no terminator, so one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return false;
    exe[n] = '\0';
    // Two levels up from the program: <prefix>/bin/tarvo -> <prefix>.
    for (int level = 0; level < 2; ++level) {
        char* slash = std::strrchr(exe, '/');
        if (slash == nullptr)
            return false;
        *slash = '\0';
    }
    int written = std::snprintf(out, size, "%s/share/tarvo/%s", exe, name);
    if (written < 0 || static_cast<std::size_t>(written) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace platform
