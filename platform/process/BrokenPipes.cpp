/*
 * Keeps a write to a closed pipe from killing this process, while spawned programs get the default
 * SIGPIPE back.
 */
#include "platform/process/BrokenPipes.h"

#include <csignal>

namespace platform {

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

// Only after true must the caller destroy the attributes.
bool spawnDefaults(posix_spawnattr_t& attributes)
{
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An ignored signal stays ignored across exec; the set needs the flag to count.
    if (posix_spawnattr_setsigdefault(&attributes, &defaults) != 0 ||
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) != 0) {
        posix_spawnattr_destroy(&attributes);
        return false;
    }
    return true;
}

}  // namespace platform
