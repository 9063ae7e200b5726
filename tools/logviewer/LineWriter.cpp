/*
 * Turns collected log text into whole lines on an output stream and in a file kept near a size
 * cap. collect() copies text out of shared memory under the lock and feeds it to the writer, whose
 * flush() prints each finished line. Before a file write, flush() asks roomFor(), which may swap
 * mFile for a new one. A non-empty mPath marks the file as the writer's own, to be rotated and
 * closed here.
 */
#include "LineWriter.h"

#include <cerrno>
#include <cstring>

namespace logviewer {

// Text still pending is not written here, so the owner calls flush() first.
LineWriter::~LineWriter()
{
    if (!mPath.empty() && mFile != nullptr)
        std::fclose(mFile);
}

bool LineWriter::appendTo(const char* path, std::size_t capBytes)
{
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr)
        return false;
    // The former file is closed only once the new one is open, so a failed call leaves the writer
    // as it was.
    if (!mPath.empty() && mFile != nullptr)
        std::fclose(mFile);
    mFile = file;
    mPath = path;
    mCap = capBytes;
    mStuck = false;
    // What an earlier viewer left counts towards the cap.
    const long at = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    mFileBytes = at > 0 ? static_cast<std::size_t>(at) : 0;
    return true;
}

bool LineWriter::roomFor(std::size_t n)
{
    // With a cap of 100 and 90 bytes held, n = 10 still fits and n = 11 rotates. An empty file
    // takes a line of any length, since rotating would gain nothing. Once stuck, even a short line
    // that would fit is refused.
    if (mPath.empty() || mCap == 0 || mFileBytes == 0 || mFileBytes + n <= mCap)
        return !mStuck || mPath.empty();
    if (mStuck)
        return false;
    const std::string older = mPath + ".1";
    std::fflush(mFile);
    if (std::rename(mPath.c_str(), older.c_str()) != 0) {
        std::fprintf(stderr, "tarvo-log: cannot move %s to %s: %s; the file stays at its size\n", mPath.c_str(),
                     older.c_str(), std::strerror(errno));
        mStuck = true;
        return false;
    }
    std::FILE* fresh = std::fopen(mPath.c_str(), "a");
    if (fresh == nullptr) {
        std::fprintf(stderr, "tarvo-log: cannot open %s: %s\n", mPath.c_str(), std::strerror(errno));
        mStuck = true;
        return false;
    }
    // The old stream stays open until its successor exists, so mFile remains valid on the failure
    // paths above.
    std::fclose(mFile);
    mFile = fresh;
    mFileBytes = 0;
    return true;
}

void LineWriter::flush()
{
    // The second half of a "\r\n" pair ends up here, and blank lines are dropped the same way.
    if (mPending.empty())
        return;
    if (mOut != nullptr) {
        std::fprintf(mOut, "%s\n", mPending.c_str());
        std::fflush(mOut);
    }
    if (mFile != nullptr && roomFor(mPending.size() + 1)) {
        std::fprintf(mFile, "%s\n", mPending.c_str());
        std::fflush(mFile);
        mFileBytes += mPending.size() + 1;
    }
    mPending.clear();
}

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
    // Stopping while a full block still fits below kMaxCollected leaves the array's last
    // kBlockSize bytes for the shared block.
    while (used + shmlog::kBlockSize <= kMaxCollected &&
           (n = shmlog::receiveDirect(viewer, taken + used, shmlog::kBlockSize)) >= 0) {
        used += static_cast<std::size_t>(n);
    }
    char* view = viewer.block.view;
    std::size_t inBlock = strnlen(view, shmlog::kBlockSize);
    std::memcpy(taken + used, view, inBlock);
    used += inBlock;
    // Emptied before the lock is released, or the next call would collect the same text again.
    view[0] = '\0';
    shmlog::releaseLock(viewer.lock);
    writer.feed(taken, used);
}

}  // namespace logviewer
