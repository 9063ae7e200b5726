#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// beside the target, which is synced and then renamed over it. A unit that loses power part-way
// keeps either the old file or the new one.

#include <cstddef>

namespace platform {

// Writes length bytes as the whole content of path. False when any step fails (open, a short or
// failed write, sync, close, rename); the previous file, if any, is then left as it was and the
// temporary file is removed.
bool writeFileAtomically(const char* path, const void* data, std::size_t length);

// Removes the temporary files that saves of path cut short (the process killed or the power lost)
// left beside it: "<path>.tmp<pid>" of a process that no longer runs, or of this one. Called at
// start-up, before any save of path. Answers how many were removed.
int removeStaleTemporaries(const char* path);

}  // namespace platform
