#pragma once
// The devices read time only through the host, so that tests run on a stepped clock. Until the
// host shell hands its host over, the monotonic clock is used and waits really sleep.

#include <cstdint>

class Host;

void setDeviceHost(Host* host);
Host* deviceHost();
uint32_t deviceTickCount();
void deviceSleep(uint32_t milliseconds);
// The host's pump wakes at the tick as for a camera frame (nothing without a host).
void deviceWakeAt(uint32_t tick);
