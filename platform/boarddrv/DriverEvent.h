#pragma once
// Auto-reset events shared between a board driver and the board's threads: the driver signals
// one when a datagram waits or the board raised an interrupt, and a thread waits on it. Events
// are named by a 32-bit handle so that a handle can travel in a driver request; 0 names none.
// Every operation may be called from any thread; a closed or unknown handle does nothing.

#include <cstdint>

namespace platform::boarddrv {

using EventHandle = uint32_t;
constexpr EventHandle kNoEvent = 0;

// A new unsignalled event; kNoEvent when the table is full.
EventHandle createEvent();
void closeEvent(EventHandle event);
void signalEvent(EventHandle event);
// True when the event was signalled within the time (which resets it); false on time-out or for
// an unknown handle.
bool waitEvent(EventHandle event, uint32_t timeoutMs);

}  // namespace platform::boarddrv
