/*
 * Lets code that drives an axis board run with no board installed. axisBoard() yields the
 * installed object or the default one, and the base bodies reached that way log their name and
 * return a fixed result. The two start-up steps report success while the queries deny a board. The
 * class has no data members, so nothing a caller sets shows up in a later answer.
 */
#include "services/AxisBoard.h"

#include "module/NotConnected.h"

namespace {

AxisBoard gDefaultAxisBoard;
AxisBoard* gAxisBoard = &gDefaultAxisBoard;

}  // namespace

void AxisBoard::detectAxisBoard() { logNotConnected("AxisBoard::detectAxisBoard"); }

bool AxisBoard::isBoardPresent()
{
    logNotConnected("AxisBoard::isBoardPresent");
    return false;
}

// Success here creates nothing: after createEmulatedBoard(13) returns true, getBoardType() still
// gives 0 and isEmulatedBoard() false.
bool AxisBoard::createEmulatedBoard(int32_t)
{
    logNotConnected("AxisBoard::createEmulatedBoard");
    return true;
}

bool AxisBoard::initializeBoard(bool)
{
    logNotConnected("AxisBoard::initializeBoard");
    return true;
}

void AxisBoard::resetCounters() { logNotConnected("AxisBoard::resetCounters"); }

void AxisBoard::startReferenceMarkSearch(const bool*, const bool*, const bool*, bool, bool)
{
    logNotConnected("AxisBoard::startReferenceMarkSearch");
}

void AxisBoard::setProbeSource(int32_t) { logNotConnected("AxisBoard::setProbeSource"); }
void AxisBoard::enableProbeInput(bool) { logNotConnected("AxisBoard::enableProbeInput"); }

// 0 equals none of the types 10, 12 and 13 named in the class, so a comparison with them selects
// no board.
int32_t AxisBoard::getBoardType()
{
    logNotConnected("AxisBoard::getBoardType");
    return 0;
}

bool AxisBoard::isCncBoard()
{
    logNotConnected("AxisBoard::isCncBoard");
    return false;
}

bool AxisBoard::isPciBoard()
{
    logNotConnected("AxisBoard::isPciBoard");
    return false;
}

// Zeros as well, for a caller that reads them anyway; but nothing was read.
bool AxisBoard::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    logNotConnected("AxisBoard::getCounts");
    // The parameters are plain pointers despite the [4], so the caller must supply room for four
    // elements in each. With errors cleared too, no axis shows a counter error; the false result
    // is what tells that these zeros are not a reading.
    for (int i = 0; i < 4; ++i) {
        counts[i] = 0;
        second[i] = 0;
        errors[i] = false;
    }
    return false;
}

void AxisBoard::serviceCncBoard() { logNotConnected("AxisBoard::serviceCncBoard"); }
void AxisBoard::pollEmbeddedBoard() { logNotConnected("AxisBoard::pollEmbeddedBoard"); }
void AxisBoard::stopBoardThreads() { logNotConnected("AxisBoard::stopBoardThreads"); }

// The encoder settings are not stored, so a board installed later does not receive them from here.
void AxisBoard::setEncoderType(uint16_t, bool) { logNotConnected("AxisBoard::setEncoderType"); }
void AxisBoard::setImpedance(uint16_t, uint16_t) { logNotConnected("AxisBoard::setImpedance"); }
void AxisBoard::setEncoderGain(uint16_t, uint16_t, uint16_t) { logNotConnected("AxisBoard::setEncoderGain"); }
void AxisBoard::setEncoderOffset(uint16_t, uint16_t, uint16_t) { logNotConnected("AxisBoard::setEncoderOffset"); }

bool AxisBoard::supportsSlewLimit()
{
    logNotConnected("AxisBoard::supportsSlewLimit");
    return false;
}

void AxisBoard::setSlewLimit(int32_t, int32_t) { logNotConnected("AxisBoard::setSlewLimit"); }

void AxisBoard::setOpticalEdgeDebounceDistance(int32_t)
{
    logNotConnected("AxisBoard::setOpticalEdgeDebounceDistance");
}

void AxisBoard::setOpticalEdgeDebounceTime(double) { logNotConnected("AxisBoard::setOpticalEdgeDebounceTime"); }

// Unlike getCounts(), this leaves both arrays unwritten, so the caller must not take values from
// them after false.
bool AxisBoard::getOpticalEdgeHold(int32_t*, int32_t*)
{
    logNotConnected("AxisBoard::getOpticalEdgeHold");
    return false;
}

void AxisBoard::stopCnc() { logNotConnected("AxisBoard::stopCnc"); }

void AxisBoard::setCncVelocity(int32_t, float) { logNotConnected("AxisBoard::setCncVelocity"); }

void AxisBoard::absoluteGoto(double, double, double, double) { logNotConnected("AxisBoard::absoluteGoto"); }

bool AxisBoard::isEmulatedBoard()
{
    logNotConnected("AxisBoard::isEmulatedBoard");
    return false;
}

AxisBoard& axisBoard() { return *gAxisBoard; }

// The pointer is swapped without a lock, so install the board before other threads start calling
// axisBoard().
void setAxisBoard(AxisBoard* axisBoard) { gAxisBoard = axisBoard != nullptr ? axisBoard : &gDefaultAxisBoard; }
