/*
 * Stands in for the program manager: no step takes a key, no row is the cursor's, no target waits
 * in edge view, and the record, edit and run commands end after their log entry. partPrograms()
 * hands out whatever setPartPrograms() installed last.
 */
#include "services/PartPrograms.h"

#include "module/NotConnected.h"

namespace {

PartPrograms gDefaultPartPrograms;
PartPrograms* gPartPrograms = &gDefaultPartPrograms;

}  // namespace

void PartPrograms::stopProgram() { logNotConnected("PartPrograms::stopProgram"); }

// False leaves the key untaken, so the caller can still offer it elsewhere.
bool PartPrograms::programKeyPress(int32_t)
{
    logNotConnected("PartPrograms::programKeyPress");
    return false;
}

// The argument is not written; read a projection from it only after true.
bool PartPrograms::getPrescribedProjection(int32_t&)
{
    logNotConnected("PartPrograms::getPrescribedProjection");
    return false;
}

bool PartPrograms::isProgramCursorRow(int32_t)
{
    logNotConnected("PartPrograms::isProgramCursorRow");
    return false;
}

void PartPrograms::runTick() { logNotConnected("PartPrograms::runTick"); }

// The event code is dropped, not queued: an event sent now is not replayed to an object installed
// later.
void PartPrograms::handleRunEvent(int32_t) { logNotConnected("PartPrograms::handleRunEvent"); }

bool PartPrograms::isTargetInEdgeView()
{
    logNotConnected("PartPrograms::isTargetInEdgeView");
    return false;
}

void PartPrograms::recordProgram() { logNotConnected("PartPrograms::recordProgram"); }

void PartPrograms::finishRecording(bool) { logNotConnected("PartPrograms::finishRecording"); }

void PartPrograms::editProgram() { logNotConnected("PartPrograms::editProgram"); }

void PartPrograms::appendInsert() { logNotConnected("PartPrograms::appendInsert"); }

void PartPrograms::copyProgram() { logNotConnected("PartPrograms::copyProgram"); }

void PartPrograms::runProgram() { logNotConnected("PartPrograms::runProgram"); }

PartPrograms& partPrograms() { return *gPartPrograms; }

void setPartPrograms(PartPrograms* partPrograms)
{
    gPartPrograms = partPrograms != nullptr ? partPrograms : &gDefaultPartPrograms;
}
