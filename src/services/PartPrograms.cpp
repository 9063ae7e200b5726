#include "services/PartPrograms.h"

#include "module/NotConnected.h"

namespace {

PartPrograms gDefaultPartPrograms;
PartPrograms* gPartPrograms = &gDefaultPartPrograms;

}  // namespace

void PartPrograms::stopProgram() { logNotConnected("PartPrograms::stopProgram"); }

bool PartPrograms::programKeyPress(int32_t)
{
    logNotConnected("PartPrograms::programKeyPress");
    return false;
}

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

PartPrograms& partPrograms() { return *gPartPrograms; }

void setPartPrograms(PartPrograms* partPrograms)
{
    gPartPrograms = partPrograms != nullptr ? partPrograms : &gDefaultPartPrograms;
}
