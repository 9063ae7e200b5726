#include "programs/ProgramLinks.h"

#include "module/NotConnected.h"

namespace {

ProgramLinks gDefaultLinks;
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

void ProgramLinks::sendAxisValues(const Array<String>&) { logNotConnected("ProgramLinks::sendAxisValues"); }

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
    return false;
}

bool ProgramLinks::isInsideProgramFeatureBox(const PosVec&, double)
{
    logNotConnected("ProgramLinks::isInsideProgramFeatureBox");
    return false;
}

void ProgramLinks::selectMeasuringTab() { logNotConnected("ProgramLinks::selectMeasuringTab"); }
void ProgramLinks::setViewMode(int32_t, int32_t) { logNotConnected("ProgramLinks::setViewMode"); }
void ProgramLinks::markWindowDirty(int16_t) { logNotConnected("ProgramLinks::markWindowDirty"); }
void ProgramLinks::pressEnterOnDesktop() { logNotConnected("ProgramLinks::pressEnterOnDesktop"); }

void ProgramLinks::beginPointMeasurement() { logNotConnected("ProgramLinks::beginPointMeasurement"); }

void ProgramLinks::storePointTarget(const PosVec&) { logNotConnected("ProgramLinks::storePointTarget"); }

void ProgramLinks::pressQuitOnMainWindow() { logNotConnected("ProgramLinks::pressQuitOnMainWindow"); }

double ProgramLinks::cncVelocity(int32_t)
{
    logNotConnected("ProgramLinks::cncVelocity");
    return 0.0;
}

double ProgramLinks::conZone(int32_t)
{
    logNotConnected("ProgramLinks::conZone");
    return 0.0;
}

double ProgramLinks::vedMoveDelay()
{
    logNotConnected("ProgramLinks::vedMoveDelay");
    return 0.0;
}

int32_t ProgramLinks::probingSpeed()
{
    logNotConnected("ProgramLinks::probingSpeed");
    return 0;
}

int32_t ProgramLinks::nonProbingSpeed()
{
    logNotConnected("ProgramLinks::nonProbingSpeed");
    return 0;
}

double ProgramLinks::approachDistance()
{
    logNotConnected("ProgramLinks::approachDistance");
    return 0.0;
}

double ProgramLinks::searchDistance()
{
    logNotConnected("ProgramLinks::searchDistance");
    return 0.0;
}

int32_t ProgramLinks::defaultFixturingMode()
{
    logNotConnected("ProgramLinks::defaultFixturingMode");
    return 2;
}

bool ProgramLinks::isPartFollow()
{
    logNotConnected("ProgramLinks::isPartFollow");
    return false;
}

void ProgramLinks::setPartFollow(bool) { logNotConnected("ProgramLinks::setPartFollow"); }
void ProgramLinks::stopCnc() { logNotConnected("ProgramLinks::stopCnc"); }
void ProgramLinks::setCncVelocity(int32_t, float) { logNotConnected("ProgramLinks::setCncVelocity"); }
void ProgramLinks::absoluteGoto(double, double, double, double) { logNotConnected("ProgramLinks::absoluteGoto"); }

bool ProgramLinks::isEmulatedBoard()
{
    logNotConnected("ProgramLinks::isEmulatedBoard");
    return false;
}

bool ProgramLinks::isVideoAutoEnter()
{
    logNotConnected("ProgramLinks::isVideoAutoEnter");
    return false;
}

void ProgramLinks::setVideoAutoEnter(bool) { logNotConnected("ProgramLinks::setVideoAutoEnter"); }

bool ProgramLinks::magnificationOffsets(double&, double&)
{
    logNotConnected("ProgramLinks::magnificationOffsets");
    return false;
}

double ProgramLinks::opticalEdgeSize()
{
    logNotConnected("ProgramLinks::opticalEdgeSize");
    return 0.0;
}

void ProgramLinks::recordOpticalState() { logNotConnected("ProgramLinks::recordOpticalState"); }

void ProgramLinks::initializeAutoFocus() { logNotConnected("ProgramLinks::initializeAutoFocus"); }

int32_t ProgramLinks::autoFocusScan(PosVec&)
{
    logNotConnected("ProgramLinks::autoFocusScan");
    return -1;
}

bool ProgramLinks::isAutoFocusAborted()
{
    logNotConnected("ProgramLinks::isAutoFocusAborted");
    return false;
}

void ProgramLinks::clearAutoFocusAborted() { logNotConnected("ProgramLinks::clearAutoFocusAborted"); }

ProgramLinks& programLinks() { return *gLinks; }

void setProgramLinks(ProgramLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
