#include "LineWriter.h"

#include <cerrno>
#include <cstring>

namespace logviewer {

// Takes what the writers left: first the texts handed over directly (they are older), then the
// block. Both are copied under the lock and printed after it is released.
void collect(shmlog::Viewer& viewer, LineWriter& writer)
{
    static char taken[kMaxCollected + shmlog::kBlockSize];
    std::size_t used = 0;
    int error = 0;
    shmlog::LockResult result = shmlog::acquireLock(viewer.lock, error, 1000);
    if (result == shmlog::LockResult::Failed || result == shmlog::LockResult::TimedOut) {
        std::fprintf(stderr, "tarvo-log: cannot take the lock: %s\n", std::strerror(error != 0 ? error : ETIMEDOUT));
        return;
    }
    long n;
    while (used + shmlog::kBlockSize <= kMaxCollected &&
           (n = shmlog::receiveDirect(viewer, taken + used, shmlog::kBlockSize)) >= 0) {
        used += static_cast<std::size_t>(n);
    }
    char* view = viewer.block.view;
    std::size_t inBlock = strnlen(view, shmlog::kBlockSize);
    std::memcpy(taken + used, view, inBlock);
    used += inBlock;
    view[0] = '\0';
    shmlog::releaseLock(viewer.lock);
    writer.feed(taken, used);
}

}  // namespace logviewer
