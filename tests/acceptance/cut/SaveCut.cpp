// A power cut at one exact point of a drive save, for the scenarios that run the built program: a
// library put in front of the C library (LD_PRELOAD) that kills its own process with SIGKILL at the
// step of the save named by TARVO_CUT_AT: "opened" the temporary just made, "half" part way through
// the bytes (half of the first write's written), "rename" the bytes synced and the rename not made,
// "renamed" the rename made. It cuts the first save whose temporary's name holds TARVO_CUT_NAME
// (".prg.tmp"). Nothing of the program knows of it: a unit not started with the library cannot be
// cut by it. The same library makes a slow drive: with TARVO_SLOW_REMOVE_MS, each removal of a file
// whose name holds TARVO_SLOW_REMOVE_NAME takes that many milliseconds more.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class At { kNone, kOpened, kHalf, kRename, kRenamed };

At cutAt()
{
    const char* at = std::getenv("TARVO_CUT_AT");
    if (at == nullptr)
        return At::kNone;
    if (std::strcmp(at, "opened") == 0)
        return At::kOpened;
    if (std::strcmp(at, "half") == 0)
        return At::kHalf;
    if (std::strcmp(at, "rename") == 0)
        return At::kRename;
    if (std::strcmp(at, "renamed") == 0)
        return At::kRenamed;
    return At::kNone;
}

// A temporary of a save, "<name>.tmp<digits>", whose name holds the cut's text.
bool isCutSave(const char* path)
{
    const char* name = std::getenv("TARVO_CUT_NAME");
    if (path == nullptr || name == nullptr || name[0] == '\0' || std::strstr(path, name) == nullptr)
        return false;
    const char* tmp = std::strstr(path, ".tmp");
    if (tmp == nullptr)
        return false;
    const char* digits = tmp + 4;
    if (*digits == '\0')
        return false;
    for (const char* d = digits; *d != '\0'; ++d)
        if (*d < '0' || *d > '9')
            return false;
    return true;
}

int gSaveFd = -1;

[[noreturn]] void cut()
{
    static const char line[] = "power cut\n";
    (void)!::write(2, line, sizeof line - 1);
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int opened(int fd, const char* path, int flags)
{
    if (fd >= 0 && (flags & O_CREAT) != 0 && isCutSave(path)) {
        gSaveFd = fd;
        if (cutAt() == At::kOpened)
            cut();
    }
    return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    static auto real = next<int (*)(const char*, int, ...)>("open");
    return opened(real(path, flags, mode), path, flags);
}

int open64(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    static auto real = next<int (*)(const char*, int, ...)>("open64");
    return opened(real(path, flags, mode), path, flags);
}

ssize_t write(int fd, const void* data, size_t length)
{
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    // Half the bytes of the save's first write reach the file, then the cut: the temporary holds
    // part of the program, however the program splits its writes.
    if (fd == gSaveFd && gSaveFd >= 0 && cutAt() == At::kHalf && length >= 2) {
        (void)!real(fd, data, length / 2);
        cut();
    }
    return real(fd, data, length);
}

int close(int fd)
{
    static auto real = next<int (*)(int)>("close");
    if (fd == gSaveFd)
        gSaveFd = -1;
    return real(fd);
}

int remove(const char* path)
{
    static auto real = next<int (*)(const char*)>("remove");
    const char* ms = std::getenv("TARVO_SLOW_REMOVE_MS");
    const char* name = std::getenv("TARVO_SLOW_REMOVE_NAME");
    if (ms != nullptr && name != nullptr && path != nullptr && std::strstr(path, name) != nullptr)
        ::usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
    return real(path);
}

int rename(const char* from, const char* to)
{
    static auto real = next<int (*)(const char*, const char*)>("rename");
    const bool save = isCutSave(from);
    if (save && cutAt() == At::kRename)
        cut();
    const int result = real(from, to);
    if (save && result == 0 && cutAt() == At::kRenamed)
        cut();
    return result;
}

}  // extern "C"
