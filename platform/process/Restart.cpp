#include "platform/process/Restart.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {

bool restartAllowed()
{
    const char* off = std::getenv("TARVO_NO_REEXEC");
    return off == nullptr || std::strcmp(off, "1") != 0;
}

void restartSelf(char* const argv[], char* reason, unsigned long size)
{
    // The path of the image that runs, not argv[0], which need not name a file at all.
    char* const fallback[] = {const_cast<char*>("tarvo"), nullptr};
    char* const* args = argv != nullptr && argv[0] != nullptr ? argv : fallback;
    std::fflush(nullptr);
    execv("/proc/self/exe", args);
    if (reason != nullptr && size > 0)
        std::snprintf(reason, size, "%s", std::strerror(errno));
}

}  // namespace platform
