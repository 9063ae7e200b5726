#pragma once
// The hardware access of every board without a driver of its own: the emulated boards and the two
// external USB counters. It accepts every driver operation and delivers nothing: no datagram ever
// waits, so no reply or board message arrives, and every command goes nowhere (traced while the
// datagram trace is on). It carries the board type code the emulated board answers from.

#include "axisbd/core/AxisBdHw.h"

class EmuBoard : public AxisBdHw {
public:
    EmuBoard();

    uint8_t readUnsignedChar(uint32_t) override { return 0; }
    uint16_t readUnsignedShort(uint32_t) override { return 0; }
    bool writeUnsignedShort(uint32_t, uint16_t) override { return true; }
    void openDevice() override {}
    bool prepareBoardForLoading() override { return true; }
    bool loadFpga() override { return true; }
    bool loadDsp(bool) override { return true; }
    bool isDriverOpen() override { return true; }
    bool hasDsp() override { return mEmuHasDsp; }
    bool writeUnsignedChar(uint32_t, uint8_t) override { return true; }
    bool setDriverIntrMode(uint16_t) override { return true; }
    // The event handed over is never signalled.
    bool setDriverEventNotification(platform::boarddrv::EventHandle) override { return true; }
    bool setDriverAsyncIntrMode(platform::boarddrv::Overlapped*) override { return true; }
    // Nothing is ever waiting.
    bool getDatagram(DspDatagram&) override { return false; }
    bool sendDatagram(DspDatagram& datagram) override;
    bool beginPositionLatching(uint8_t*) override { return true; }
    bool endPositionLatching() override { return true; }
    bool getLatchedPositions(uint8_t* block, bool) override;
    bool readFastZPosition(uint8_t block[4]) override;

    void setBoardType(int32_t type) { mBoardType = type; }
    int32_t boardType() const { return mBoardType; }

protected:
    // The manual emulations and the USB counters answer that they have no DSP.
    void setEmuHasDsp(bool on) { mEmuHasDsp = on; }

    int32_t mBoardType = 4;
    bool mEmuHasDsp = true;
};
