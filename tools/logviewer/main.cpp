// tarvo-log: the log viewer. It owns the shared block, lock and event through which the
// application and its boards write their log, and announces itself so that the clients start
// writing. Each line is printed to stdout as it arrives and, with --file PATH, appended to a file.
// It ends on SIGINT or SIGTERM and removes its shared objects.

#include "platform/shmlog/ShmLog.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int)
{
    gStop = 1;
}

class LineWriter {
public:
    explicit LineWriter(std::FILE* file) : mFile(file) {}

    // Texts arrive in pieces; a line is printed once its end has come.
    void feed(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            char c = text[i];
            if (c == '\n' || c == '\r')
                flush();
            else if (c != '\0')
                mPending.push_back(c);
        }
    }

    void flush()
    {
        if (mPending.empty())
            return;
        std::fprintf(stdout, "%s\n", mPending.c_str());
        std::fflush(stdout);
        if (mFile != nullptr) {
            std::fprintf(mFile, "%s\n", mPending.c_str());
            std::fflush(mFile);
        }
        mPending.clear();
    }

private:
    std::FILE* mFile;
    std::string mPending;
};

// Takes what the writers left: first the texts handed over directly (they are older), then the block.
void collect(shmlog::Viewer& viewer, LineWriter& writer)
{
    int error = 0;
    shmlog::LockResult result = shmlog::acquireLock(viewer.lock, error);
    if (result == shmlog::LockResult::Failed || result == shmlog::LockResult::TimedOut) {
        std::fprintf(stderr, "tarvo-log: cannot take the lock: %s\n", std::strerror(error));
        return;
    }
    static char direct[shmlog::kBlockSize + 1];
    long n;
    while ((n = shmlog::receiveDirect(viewer, direct, shmlog::kBlockSize)) >= 0)
        writer.feed(direct, static_cast<std::size_t>(n));
    char* view = viewer.block.view;
    std::size_t used = strnlen(view, shmlog::kBlockSize);
    writer.feed(view, used);
    view[0] = '\0';
    shmlog::releaseLock(viewer.lock);
}

void usage()
{
    std::fprintf(stderr, "usage: tarvo-log [--file PATH]\n");
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else {
            usage();
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    std::FILE* file = nullptr;
    if (path != nullptr) {
        file = std::fopen(path, "a");
        if (file == nullptr) {
            std::fprintf(stderr, "tarvo-log: cannot open %s: %s\n", path, std::strerror(errno));
            return 1;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    shmlog::Viewer viewer;
    int rc = shmlog::createViewer(viewer);
    if (rc != 0) {
        std::fprintf(stderr, "tarvo-log: cannot create the log objects: %s\n", std::strerror(rc));
        if (file != nullptr)
            std::fclose(file);
        return 1;
    }
    LineWriter writer(file);
    while (gStop == 0) {
        // The time limit also picks up text whose writer has not ended its line yet.
        shmlog::waitEvent(viewer, 200);
        collect(viewer, writer);
    }
    collect(viewer, writer);
    writer.flush();
    shmlog::destroyViewer(viewer);
    if (file != nullptr)
        std::fclose(file);
    return 0;
}
