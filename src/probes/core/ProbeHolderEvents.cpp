/*
 * Keeps one replaceable receiver of probe events, starting with a do-nothing object so callers
 * need no null test.
 */
#include "probes/core/ProbeHolderEvents.h"

namespace {

ProbeHolderEvents gNoEvents;
ProbeHolderEvents* gEvents = &gNoEvents;

}  // namespace

ProbeHolderEvents& probeHolderEvents() { return *gEvents; }

void setProbeHolderEvents(ProbeHolderEvents* events) { gEvents = events != nullptr ? events : &gNoEvents; }
