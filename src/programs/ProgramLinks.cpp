#include "programs/ProgramLinks.h"

#include "module/OtLog.h"

namespace {

ProgramLinks gDefaultLinks;
ProgramLinks* gLinks = &gDefaultLinks;

// One line per default, the first time it is reached.
void notConnected(bool& said, const char* function)
{
    if (said)
        return;
    said = true;
    gOtLog << "ProgramLinks::" << function << " not connected" << '\n';
}

#define NOT_CONNECTED(name)                                                                         \
    do {                                                                                            \
        static bool said = false;                                                                   \
        notConnected(said, name);                                                                   \
    } while (false)

} // namespace

int32_t ProgramLinks::featureCount()
{
    NOT_CONNECTED("featureCount");
    return 0;
}

int32_t ProgramLinks::nextFeatureId()
{
    NOT_CONNECTED("nextFeatureId");
    return 1;
}

void ProgramLinks::clearPart() { NOT_CONNECTED("clearPart"); }

bool ProgramLinks::stepFeatureId(ProgramStep&, int32_t&)
{
    NOT_CONNECTED("stepFeatureId");
    return false;
}

void ProgramLinks::selectStepFeature(ProgramStep&) { NOT_CONNECTED("selectStepFeature"); }

const void* ProgramLinks::measuredFeature()
{
    NOT_CONNECTED("measuredFeature");
    return nullptr;
}

void ProgramLinks::clearConstructionParents() { NOT_CONNECTED("clearConstructionParents"); }

bool ProgramLinks::isMeasuring()
{
    NOT_CONNECTED("isMeasuring");
    return false;
}

int32_t ProgramLinks::measuredPointCount()
{
    NOT_CONNECTED("measuredPointCount");
    return 0;
}

bool ProgramLinks::isMeasuringImageFeature()
{
    NOT_CONNECTED("isMeasuringImageFeature");
    return false;
}

void ProgramLinks::endMeasuring() { NOT_CONNECTED("endMeasuring"); }

bool ProgramLinks::scanLine(const PosVec&, const UnitVec&, double, double, PosVec&, PosVec&)
{
    NOT_CONNECTED("scanLine");
    return false;
}

bool ProgramLinks::isInsideProgramFeatureBox(const PosVec&, double)
{
    NOT_CONNECTED("isInsideProgramFeatureBox");
    return false;
}

void ProgramLinks::selectMeasuringTab() { NOT_CONNECTED("selectMeasuringTab"); }
void ProgramLinks::setViewMode(int32_t, int32_t) { NOT_CONNECTED("setViewMode"); }
void ProgramLinks::pushTitleMessage(const char*) { NOT_CONNECTED("pushTitleMessage"); }
void ProgramLinks::clearTitleMessages() { NOT_CONNECTED("clearTitleMessages"); }
void ProgramLinks::markWindowDirty(int16_t) { NOT_CONNECTED("markWindowDirty"); }
void ProgramLinks::pressEnterOnDesktop() { NOT_CONNECTED("pressEnterOnDesktop"); }

double ProgramLinks::cncVelocity(int32_t)
{
    NOT_CONNECTED("cncVelocity");
    return 0.0;
}

double ProgramLinks::conZone(int32_t)
{
    NOT_CONNECTED("conZone");
    return 0.0;
}

double ProgramLinks::vedMoveDelay()
{
    NOT_CONNECTED("vedMoveDelay");
    return 0.0;
}

int32_t ProgramLinks::probingSpeed()
{
    NOT_CONNECTED("probingSpeed");
    return 0;
}

int32_t ProgramLinks::nonProbingSpeed()
{
    NOT_CONNECTED("nonProbingSpeed");
    return 0;
}

double ProgramLinks::approachDistance()
{
    NOT_CONNECTED("approachDistance");
    return 0.0;
}

double ProgramLinks::searchDistance()
{
    NOT_CONNECTED("searchDistance");
    return 0.0;
}

int32_t ProgramLinks::defaultFixturingMode()
{
    NOT_CONNECTED("defaultFixturingMode");
    return 2;
}

bool ProgramLinks::isPartFollow()
{
    NOT_CONNECTED("isPartFollow");
    return false;
}

void ProgramLinks::setPartFollow(bool) { NOT_CONNECTED("setPartFollow"); }
void ProgramLinks::stopCnc() { NOT_CONNECTED("stopCnc"); }
void ProgramLinks::setCncVelocity(int32_t, float) { NOT_CONNECTED("setCncVelocity"); }
void ProgramLinks::absoluteGoto(double, double, double, double) { NOT_CONNECTED("absoluteGoto"); }

bool ProgramLinks::isEmulatedBoard()
{
    NOT_CONNECTED("isEmulatedBoard");
    return false;
}

bool ProgramLinks::isVideoAutoEnter()
{
    NOT_CONNECTED("isVideoAutoEnter");
    return false;
}

void ProgramLinks::setVideoAutoEnter(bool) { NOT_CONNECTED("setVideoAutoEnter"); }

bool ProgramLinks::magnificationOffsets(double&, double&)
{
    NOT_CONNECTED("magnificationOffsets");
    return false;
}

double ProgramLinks::opticalEdgeSize()
{
    NOT_CONNECTED("opticalEdgeSize");
    return 0.0;
}

void ProgramLinks::recordOpticalState() { NOT_CONNECTED("recordOpticalState"); }

ProgramLinks& programLinks() { return *gLinks; }

void setProgramLinks(ProgramLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
