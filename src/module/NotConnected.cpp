#include "module/NotConnected.h"

#include "module/OtLog.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// More than every default of every links object together; past it, a name logs each time.
constexpr int kMaxNames = 256;

std::atomic<bool> gOn{false};
std::mutex gGuard;
const char* gLogged[kMaxNames] = {};
int gCount = 0;

// True when the name is new (and now remembered).
bool firstTime(const char* function)
{
    std::lock_guard<std::mutex> lock(gGuard);
    for (int i = 0; i < gCount; ++i)
        if (gLogged[i] == function || std::strcmp(gLogged[i], function) == 0)
            return false;
    if (gCount < kMaxNames)
        gLogged[gCount++] = function;
    return true;
}

}  // namespace

void logNotConnected(const char* function)
{
    if (!gOn.load(std::memory_order_relaxed) || function == nullptr || !firstTime(function))
        return;
    gOtLog << function << " not connected" << '\n';
}

void setNotConnectedNotices(bool on)
{
    if (on) {
        std::lock_guard<std::mutex> lock(gGuard);
        gCount = 0;
    }
    gOn = on;
}

bool notConnectedNotices() { return gOn.load(); }
