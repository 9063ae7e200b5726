#include "devices/BoardLinks.h"

void BoardLinks::detectAxisBoard() {}
bool BoardLinks::isBoardPresent() { return false; }
bool BoardLinks::createEmulatedBoard(int32_t) { return true; }
bool BoardLinks::initializeBoard(bool) { return true; }
void BoardLinks::resetCounters() {}
void BoardLinks::startReferenceMarkSearch(const bool*, const bool*, const bool*, bool, bool) {}
void BoardLinks::setProbeSource(int32_t) {}
void BoardLinks::enableProbeInput(bool) {}
int32_t BoardLinks::getBoardType() { return kEmulatedCnc; }
bool BoardLinks::isCncBoard() { return false; }
bool BoardLinks::isPciBoard() { return false; }

bool BoardLinks::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    for (int i = 0; i < 4; ++i) {
        counts[i] = 0;
        second[i] = 0;
        errors[i] = false;
    }
    return true;
}

void BoardLinks::serviceCncBoard() {}
void BoardLinks::pollEmbeddedBoard() {}

namespace {
BoardLinks gDefaultLinks;
BoardLinks* gLinks = &gDefaultLinks;
} // namespace

BoardLinks& boardLinks() { return *gLinks; }

void setBoardLinks(BoardLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
