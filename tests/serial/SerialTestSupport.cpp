/*
 * Drives the serial code from the test's own thread: the exchange helpers and serviceUntil
 * alternate between servicing the ports and checking for a result, up to a real-time limit.
 * PtyPortFixture puts a real handler on port 0, wired through the unit file to a pseudo terminal
 * whose other end the test plays. The recording port and device need no terminal and work on the
 * rings directly.
 */
#include "SerialTestSupport.h"

#include "platform/paths/UnitFolder.h"
#include "platform/threads/Thread.h"
#include "serial/Rs232PortTable.h"
#include "serial/SerialPorts.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

// Empties the transmit ring, so a second call returns only what was queued since.
std::string RecordingPort::sent()
{
    std::string out;
    uint8_t byte;
    while (mTxList.take(byte))
        out.push_back(char(byte));
    return out;
}

void RecordingPort::receive(const std::string& text)
{
    for (char c : text)
        mRxList.push(uint8_t(c));
}

bool RecordingDevice::receive(ByteList& list)
{
    // Refusing leaves the list untouched for the next device in slot order.
    if (!mTakes || !isEnabled())
        return false;
    uint8_t byte;
    while (list.take(byte))
        mReceived.push_back(char(byte));
    return true;
}

void RecordingDevice::service()
{
    ++mServices;
    if (mOnService != nullptr)
        mOnService();
}

UnitIni::UnitIni(const std::string& text) { std::ofstream(path()) << text; }

UnitIni::~UnitIni() { std::remove(path().c_str()); }

std::string UnitIni::path()
{
    char out[512];
    // Without a unit path the name falls back to the working directory.
    return platform::unitFilePath("tarvo.ini", out, sizeof out) ? std::string(out) : std::string("tarvo.ini");
}

PtyPortFixture::PtyPortFixture()
{
    // Written before the handler is built, which opens the device named here.
    mIni = std::make_unique<UnitIni>("[Uart0]\nEmulated=0\nDevice=" + mPeer.slavePath() + "\n");
    mPort = new WinRs232PortHandler(0, 1024);
    EXPECT_TRUE(gRs232PortTable.attachHandler(mPort, 0));
    EXPECT_TRUE(mPort->isOpen());
    EXPECT_TRUE(gRs232PortTable.configure(0, 115200, 8, 0, 1, 2));
}

PtyPortFixture::~PtyPortFixture() { delete gRs232PortTable.detachHandler(0); }

std::string PtyPortFixture::exchange(const std::string& send, std::size_t bytes, int32_t timeoutMs)
{
    if (!send.empty()) {
        EXPECT_TRUE(mPeer.send(send));
    }
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < bytes && std::chrono::steady_clock::now() < end) {
        serviceSerialPorts();
        // Asks only for the missing bytes, so later ones stay for the next exchange.
        got += mPeer.read(bytes - got.size(), 1);
    }
    return got;
}

std::string PtyPortFixture::exchangeUntil(const std::string& send, const std::string& ending, int32_t timeoutMs)
{
    if (!send.empty()) {
        EXPECT_TRUE(mPeer.send(send));
    }
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!got.ends_with(ending) && std::chrono::steady_clock::now() < end) {
        serviceSerialPorts();
        // One byte at a time, so nothing after the ending is consumed.
        got += mPeer.read(1, 1);
    }
    return got;
}

bool serviceUntil(bool (*condition)(void*), void* user, int32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Tested before the time limit, so a condition that already holds succeeds without servicing
    // the ports.
    while (!condition(user)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        serviceSerialPorts();
        platform::sleepMs(1);
    }
    return true;
}
