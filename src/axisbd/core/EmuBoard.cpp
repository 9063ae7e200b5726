/*
 * Completes datagram sends and position reads at once without a device: a datagram gets status 1,
 * and positions come back as four zero bytes.
 */
#include "axisbd/core/EmuBoard.h"

#include "axisbd/core/DspDatagram.h"

EmuBoard::EmuBoard() { openDevice(); }

bool EmuBoard::sendDatagram(DspDatagram& datagram)
{
    datagram.status = 1;
    if (isDatagramTraceOn())
        traceDatagram(datagram.code(), datagram.id & 0x3FFF, datagram.data, datagram.wordCount(), false);
    return true;
}

bool EmuBoard::getLatchedPositions(uint8_t* block, bool)
{
    // A null block is accepted and just skips the zeroing.
    if (block != nullptr)
        for (int i = 0; i < 4; ++i)
            block[i] = 0;
    return true;
}

bool EmuBoard::readFastZPosition(uint8_t block[4])
{
    for (int i = 0; i < 4; ++i)
        block[i] = 0;
    return true;
}
