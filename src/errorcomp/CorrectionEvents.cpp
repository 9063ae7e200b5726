/*
 * Keeps a silent listener as the fallback, so reporting code can call without a null check.
 */
#include "errorcomp/CorrectionEvents.h"

namespace {

CorrectionEvents gSilent;
CorrectionEvents* gEvents = &gSilent;

}  // namespace

CorrectionEvents& correctionEvents() { return *gEvents; }

void setCorrectionEvents(CorrectionEvents* events) { gEvents = events != nullptr ? events : &gSilent; }
