// tarvo-log: the log viewer. It owns the shared block, lock and event through which the
// application and its boards write their log, and announces itself so that the clients start
// writing. Each line is printed to stdout as it arrives and, with --file PATH, appended to a file,
// which at 1 MiB becomes PATH.1 (an older one replaced) for a new one, as the serial port's file.
// It ends on SIGINT or SIGTERM and removes its shared objects.
//
// The lock is held only to copy the block out: printing may block (a paused pager, a stopped
// terminal), and the program's log calls must never wait for that.

#include "LineWriter.h"
#include "platform/shmlog/ShmLog.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) { gStop = 1; }

void usage() { std::fprintf(stderr, "usage: tarvo-log [--file PATH]\n"); }

}  // namespace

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
    logviewer::LineWriter writer(nullptr);
    if (path != nullptr && !writer.appendTo(path)) {
        std::fprintf(stderr, "tarvo-log: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    shmlog::Viewer viewer;
    int rc = shmlog::createViewer(viewer);
    if (rc != 0) {
        std::fprintf(stderr, "tarvo-log: cannot create the log objects: %s\n", std::strerror(rc));
        return 1;
    }
    while (gStop == 0) {
        // The time limit also picks up text whose writer has not ended its line yet.
        shmlog::waitEvent(viewer, 200);
        logviewer::collect(viewer, writer);
    }
    logviewer::collect(viewer, writer);
    writer.flush();
    shmlog::destroyViewer(viewer);
    return 0;
}
