/*
 * Default answers for the board calls, each of which logs its own name, plus the pointer that
 * selects the object in use. Callers go through boardLinks(), so an object installed with
 * setBoardLinks takes over at the next call and its overrides replace these bodies.
 */
#include "devices/BoardLinks.h"

#include "module/NotConnected.h"

void BoardLinks::detectAxisBoard() { logNotConnected("BoardLinks::detectAxisBoard"); }

bool BoardLinks::isBoardPresent()
{
    logNotConnected("BoardLinks::isBoardPresent");
    return false;
}

// Reports success although nothing is built, so a caller that was told no board is present can
// still carry on; getBoardType answers 13 whatever type was asked for here.
bool BoardLinks::createEmulatedBoard(int32_t)
{
    logNotConnected("BoardLinks::createEmulatedBoard");
    return true;
}

bool BoardLinks::initializeBoard(bool)
{
    logNotConnected("BoardLinks::initializeBoard");
    return true;
}

void BoardLinks::resetCounters() { logNotConnected("BoardLinks::resetCounters"); }

void BoardLinks::startReferenceMarkSearch(const bool*, const bool*, const bool*, bool, bool)
{
    logNotConnected("BoardLinks::startReferenceMarkSearch");
}

void BoardLinks::setProbeSource(int32_t) { logNotConnected("BoardLinks::setProbeSource"); }
void BoardLinks::enableProbeInput(bool) { logNotConnected("BoardLinks::enableProbeInput"); }

int32_t BoardLinks::getBoardType()
{
    logNotConnected("BoardLinks::getBoardType");
    return kEmulatedCnc;
}

bool BoardLinks::isCncBoard()
{
    logNotConnected("BoardLinks::isCncBoard");
    return false;
}

bool BoardLinks::isPciBoard()
{
    logNotConnected("BoardLinks::isPciBoard");
    return false;
}

bool BoardLinks::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    logNotConnected("BoardLinks::getCounts");
    // The arrays are filled before true is returned, because a caller that sees true will use
    // them; steady zeros read as axes at rest.
    for (int i = 0; i < 4; ++i) {
        counts[i] = 0;
        second[i] = 0;
        errors[i] = false;
    }
    return true;
}

void BoardLinks::serviceCncBoard() { logNotConnected("BoardLinks::serviceCncBoard"); }
void BoardLinks::pollEmbeddedBoard() { logNotConnected("BoardLinks::pollEmbeddedBoard"); }
void BoardLinks::stopBoardThreads() { logNotConnected("BoardLinks::stopBoardThreads"); }

namespace {
BoardLinks gDefaultLinks;
BoardLinks* gLinks = &gDefaultLinks;
}  // namespace

BoardLinks& boardLinks() { return *gLinks; }

// Only the pointer is kept, so an installed object must outlive its use or be taken out with null
// first.
void setBoardLinks(BoardLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
