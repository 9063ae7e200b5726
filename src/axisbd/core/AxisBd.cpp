/*
 * Holds the global pointers to the board in use and the base answers of the board interface. The
 * pointers start at default instances, so callers can use them without a null test; selection
 * replaces the general pointer and one family pointer, and resetBoardPointers puts them all back.
 * Whether a board is selected is told by comparing addresses with the defaults. Most base
 * operations log through notOverwritten and return a fixed value.
 */
#include "axisbd/core/AxisBd.h"

#include "axisbd/core/BoardSelection.h"
#include "axisbd/core/CncBd.h"
#include "axisbd/core/ManualBd.h"

namespace {

// The instances every caller reaches before selection; they live for the whole run.
AxisBd gDefaultAxisBd;
CncBd gDefaultCncBd;
ManualBd gDefaultManualBd;

}  // namespace

AxisBd* gAxisBd = &gDefaultAxisBd;
CncBd* gCncBd = &gDefaultCncBd;
ManualBd* gManualBd = &gDefaultManualBd;
// Unlike the board pointers this one has no default object: it is null before selection and may
// stay null after it.
AxisBdHw* gAxisBdHw = nullptr;

// The general pointer alone decides, so selection must set it along with the family pointer.
bool isAxisBoardSelected() { return gAxisBd != &gDefaultAxisBd; }

void stopBoardThreads()
{
    // Each family pointer is compared with its own default, because selection moves only one of
    // the two.
    if (gManualBd != &gDefaultManualBd)
        gManualBd->stopThreads();
    if (gCncBd != &gDefaultCncBd)
        gCncBd->stopDsp();
}

// Threads are not stopped here; stopBoardThreads must run first if they are to end, since it finds
// the board through these pointers.
void resetBoardPointers()
{
    gAxisBd = &gDefaultAxisBd;
    gCncBd = &gDefaultCncBd;
    gManualBd = &gDefaultManualBd;
    gAxisBdHw = nullptr;
}

void AxisBd::notOverwritten() { mLog.printf("Error: AxisBd virtual function not overwritten"); }

void AxisBd::setAxisBdHw(AxisBdHw* hw)
{
    // A null is stored as well as logged; ManualBd::initializeBoard then returns false.
    mAxisBdHw = hw;
    if (hw == nullptr)
        mLog.printf("AxisBd: Fatal Error: Invalid pointer to AxisBdHw");
}

bool AxisBd::checkA2DSamples() { return notOverwritten(), false; }
bool AxisBd::checkEncoderVoltages() { return notOverwritten(), false; }
bool AxisBd::initializeBoard(bool) { return notOverwritten(), false; }
// Answers without logging, so asking for a board before selection is not reported as an error.
bool AxisBd::isBoardPresent() { return false; }
// The fallback is a real type code, so the answer does not show whether a board is selected;
// isAxisBoardSelected does.
int32_t AxisBd::getBoardType() { return notOverwritten(), kBoardIsaCnc; }
bool AxisBd::isCncBoard() { return notOverwritten(), false; }
bool AxisBd::isCncAllowed() { return notOverwritten(), false; }
bool AxisBd::is2DBoard() { return notOverwritten(), false; }
bool AxisBd::isOemBoard() { return notOverwritten(), false; }
bool AxisBd::isPciBoard() { return notOverwritten(), false; }
bool AxisBd::isEmulatedBoard() { return notOverwritten(), false; }
bool AxisBd::isEmbeddedBoard() { return false; }
double AxisBd::getBoardRevision() { return notOverwritten(), 0.0; }
double AxisBd::getFpgaVersion() { return 0.0; }
bool AxisBd::registerReturnFunction(int32_t, BoardUserData, BoardReturnFunction) { return notOverwritten(), false; }
void AxisBd::clearReturnFunction(int32_t) { notOverwritten(); }
void AxisBd::resetCounters() { notOverwritten(); }
void AxisBd::setEncoderType(int32_t, int32_t) { notOverwritten(); }
void AxisBd::setInterpolation(int32_t, int32_t) { notOverwritten(); }
void AxisBd::setImpedance(int32_t, int32_t) { notOverwritten(); }
void AxisBd::setEncoderGain(int32_t, int32_t, int32_t) { notOverwritten(); }
void AxisBd::setEncoderOffset(int32_t, int32_t, int32_t) { notOverwritten(); }
void AxisBd::setProbeDirectionThreshold(double) { notOverwritten(); }
void AxisBd::setDebounceTime(double) { notOverwritten(); }
void AxisBd::setProbeDelayTime(double) { notOverwritten(); }
void AxisBd::setProbeSource(int32_t) { notOverwritten(); }
void AxisBd::enableProbeInput(bool) { notOverwritten(); }
void AxisBd::configureInputLine(int32_t, bool, bool, bool, int32_t) { notOverwritten(); }
void AxisBd::setLampLevel(int32_t, int32_t) { notOverwritten(); }
void AxisBd::setLampEnables(const bool*) { notOverwritten(); }
void AxisBd::startReferenceMarkSearch(const bool*, const bool*, const bool*, bool, bool) { notOverwritten(); }
bool AxisBd::readReferenceMark(int32_t, int32_t&, bool&, double&) { return notOverwritten(), false; }
bool AxisBd::getCounts(int32_t*, int32_t*, bool*) { return notOverwritten(), false; }
bool AxisBd::readEncoderSignals(int32_t, uint16_t&, uint16_t&) { return notOverwritten(), false; }
bool AxisBd::getEncoderVoltages(uint16_t*) { return notOverwritten(), false; }

// The leading :: picks the free function; without it the member would call itself endlessly.
bool AxisBd::createEmulatedBoard(int32_t type) { return ::createEmulatedBoard(type); }
