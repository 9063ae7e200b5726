/*
 * Routes time, waits and wake-ups to the installed host, with the monotonic clock and a real sleep
 * in its place while there is none.
 */
#include "devices/DeviceHost.h"

#include "platform/host/Host.h"

#include <chrono>
#include <thread>

namespace {
Host* gHost = nullptr;
}

void setDeviceHost(Host* host) { gHost = host; }

Host* deviceHost() { return gHost; }

uint32_t deviceTickCount() { return gHost != nullptr ? gHost->tickCount() : monotonicTickMs(); }

void deviceSleep(uint32_t milliseconds)
{
    if (gHost != nullptr)
        gHost->sleepMs(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void deviceWakeAt(uint32_t tick)
{
    if (gHost != nullptr)
        gHost->wakeAt(tick);
}
