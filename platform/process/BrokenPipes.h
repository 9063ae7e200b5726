#pragma once
// A write to a pipe or socket whose reader has gone fails with EPIPE where it is made (the log's
// terminal, a spooler's pipe), so the writer handles it, instead of SIGPIPE ending the process
// without its shutdown. Programs it starts get the default back (spawnDefaults).

#include <spawn.h>

namespace platform {

// SIGPIPE ignored in the whole process.
void ignoreBrokenPipes();

// The attributes that give a started program the default SIGPIPE; false when they could not be
// made (then start it without).
bool spawnDefaults(posix_spawnattr_t& attributes);

}  // namespace platform
