/*
 * Holds the fallback behaviour of the links and the pointer that selects the object in use. Each
 * fallback reports its own name through logNotConnected, then returns a neutral value or does
 * nothing. Callers go through programLinks() and dispatch virtually, so an installed subclass
 * replaces just the functions it overrides; the others still end here.
 */
#include "programs/ProgramLinks.h"

#include "module/NotConnected.h"

namespace {

ProgramLinks gDefaultLinks;
// Starts at the default object, so programLinks() can dereference it without a null test.
ProgramLinks* gLinks = &gDefaultLinks;

}  // namespace

int32_t ProgramLinks::featureCount()
{
    logNotConnected("ProgramLinks::featureCount");
    return 0;
}

int32_t ProgramLinks::nextFeatureId()
{
    logNotConnected("ProgramLinks::nextFeatureId");
    // Constant, not a counter: repeated calls all give 1, so ids taken from here are not unique.
    return 1;
}

void ProgramLinks::clearPart() { logNotConnected("ProgramLinks::clearPart"); }

void ProgramLinks::selectStepFeature(ProgramStep&) { logNotConnected("ProgramLinks::selectStepFeature"); }

const void* ProgramLinks::measuredFeature()
{
    logNotConnected("ProgramLinks::measuredFeature");
    return nullptr;
}

void ProgramLinks::clearConstructionParents() { logNotConnected("ProgramLinks::clearConstructionParents"); }

void ProgramLinks::markFeature(int32_t) { logNotConnected("ProgramLinks::markFeature"); }

bool ProgramLinks::isMeasuring()
{
    logNotConnected("ProgramLinks::isMeasuring");
    return false;
}

int32_t ProgramLinks::measuredPointCount()
{
    logNotConnected("ProgramLinks::measuredPointCount");
    return 0;
}

bool ProgramLinks::isMeasuringImageFeature()
{
    logNotConnected("ProgramLinks::isMeasuringImageFeature");
    return false;
}

void ProgramLinks::endMeasuring() { logNotConnected("ProgramLinks::endMeasuring"); }

bool ProgramLinks::scanLine(const PosVec&, const UnitVec&, double, double, PosVec&, PosVec&)
{
    logNotConnected("ProgramLinks::scanLine");
    // start and end are left untouched, so a caller must check the result before using them.
    return false;
}

bool ProgramLinks::isInsideProgramFeatureBox(const PosVec&, double)
{
    logNotConnected("ProgramLinks::isInsideProgramFeatureBox");
    return false;
}

void ProgramLinks::selectMeasuringTab() { logNotConnected("ProgramLinks::selectMeasuringTab"); }
void ProgramLinks::setViewMode(int32_t, int32_t) { logNotConnected("ProgramLinks::setViewMode"); }

void ProgramLinks::beginPointMeasurement() { logNotConnected("ProgramLinks::beginPointMeasurement"); }

void ProgramLinks::storePointTarget(const PosVec&) { logNotConnected("ProgramLinks::storePointTarget"); }

void ProgramLinks::pressQuitOnMainWindow() { logNotConnected("ProgramLinks::pressQuitOnMainWindow"); }

bool ProgramLinks::isAutoFocusAborted()
{
    logNotConnected("ProgramLinks::isAutoFocusAborted");
    return false;
}

void ProgramLinks::clearAutoFocusAborted() { logNotConnected("ProgramLinks::clearAutoFocusAborted"); }

ProgramLinks& programLinks() { return *gLinks; }

// Only the pointer changes and the previous object is not deleted. An installed object must
// outlive its use here, or be replaced (null will do) before it is destroyed.
void setProgramLinks(ProgramLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
