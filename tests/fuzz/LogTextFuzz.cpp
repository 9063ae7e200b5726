// Log texts on their way to a running viewer: the input, split at each 0xFF byte, is a series of
// texts that a client logs (some longer than the block, some without a line end, some with
// control bytes); the viewer collects after every few and at the end. The same pieces also reach
// the viewer's line assembly directly, as datagrams would.
#include "FuzzSupport.h"

#include "LineWriter.h"
#include "module/OtLog.h"
#include "platform/shmlog/ShmLog.h"

#include <cstring>

namespace {

shmlog::Viewer gViewer;

bool setUp()
{
    fuzz::home();
    std::string space = "_fuzz" + std::to_string(getpid());
    setenv("TARVO_LOG_NAMESPACE", space.c_str(), 1);
    if (shmlog::createViewer(gViewer) != 0)
        return false;
    std::atexit([] {
        shmlog::destroyViewer(gViewer);
        shmlog::removeLock();
    });
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    if (!ready || size > (1u << 16))
        return 0;
    static char text[OtLog::kMaxText + 64];
    OtLog client;
    logviewer::LineWriter fromViewer(nullptr, nullptr);
    logviewer::LineWriter direct(nullptr, nullptr);
    std::size_t start = 0;
    int pieces = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0xFF)
            continue;
        std::size_t n = i - start;
        if (n > sizeof text - 1)
            n = sizeof text - 1;
        if (n > 0)
            std::memcpy(text, data + start, n);
        text[n] = '\0';
        direct.feed(text, n);
        client.Log(text);
        if (++pieces % 4 == 0)
            logviewer::collect(gViewer, fromViewer);
        if (direct.pending() > logviewer::kMaxPending || fromViewer.pending() > logviewer::kMaxPending)
            std::abort();
        start = i + 1;
    }
    logviewer::collect(gViewer, fromViewer);
    fromViewer.flush();
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const char lines[] = "Main begin: tarvo/tarvo\n\xFFsplit \xFFline\n\xFF"
                         "CR ends it too\r\xFF\xFFno end";
    fuzz::writeFile(std::string(folder) + "/lines.txt", reinterpret_cast<const uint8_t*>(lines), sizeof lines - 1);
    std::string big(5000, 'x');
    big += "\xFF" + std::string(3000, 'y') + "\n\xFF" + std::string(3000, 'z') + "\n";
    fuzz::writeFile(std::string(folder) + "/overflow.txt", reinterpret_cast<const uint8_t*>(big.data()), big.size());
    // Regression: 20,000 texts without a line end grew the viewer's pending line without bound.
    std::string endless;
    for (int i = 0; i < 20000; ++i)
        endless += "x\xFF";
    fuzz::writeFile(std::string(folder) + "/regression_no_line_end.txt",
                    reinterpret_cast<const uint8_t*>(endless.data()), endless.size());
}
