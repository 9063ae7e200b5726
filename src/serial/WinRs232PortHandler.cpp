#include "serial/WinRs232PortHandler.h"

#include "module/OtLog.h"
#include "platform/ini/ProfileFile.h"
#include "platform/paths/UnitFolder.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr const char* kIniFile = "tarvo.ini";
constexpr int32_t kMaxComPort = 256;
// A pause after a failed read or a hang-up, so that a port in trouble does not spin.
constexpr int32_t kRetryMs = 10;
// How often a port whose peer hung up looks for it again.
constexpr int32_t kHangUpRetryMs = 250;
// The writer's longest sleep with nothing to do.
constexpr int32_t kIdleWaitMs = 100;

// An absolute path under /dev/ with no ".." in it.
bool isDevicePath(const char* path)
{
    return std::strncmp(path, "/dev/", 5) == 0 && path[5] != '\0' && std::strstr(path, "..") == nullptr;
}

}  // namespace

WinRs232PortHandler::WinRs232PortHandler(int32_t portIndex, int32_t readBufferSize)
    : Rs232PortHandler(portIndex, false), mReadBufferSize(readBufferSize)
{
    readSettings();
    if (readBufferSize > 0)
        mReadBuffer = new (std::nothrow) uint8_t[readBufferSize];
    if (mReadBuffer == nullptr)
        reportError(kReadBuffer, "Unable to allocate memory for read buffer");
    if (!mStop.isValid())
        reportError(kEvent, "Unable to create read thread event");
    open();
}

WinRs232PortHandler::~WinRs232PortHandler()
{
    stopThreads();
    mPort.close();
    delete mPeer.exchange(nullptr);
    delete[] mReadBuffer;
}

bool WinRs232PortHandler::attachEmulatedPeer(platform::SerialPeer* peer)
{
    platform::SerialPeer* none = nullptr;
    if (peer == nullptr || mHardwarePresent || !mPeer.compare_exchange_strong(none, peer)) {
        delete peer;
        return false;
    }
    return true;
}

void WinRs232PortHandler::readSettings()
{
    char section[16];
    std::snprintf(section, sizeof section, "Uart%d", int(mPortIndex));
    mHardwarePresent = platform::unitProfileReadInt(kIniFile, section, "Emulated", 1) == 0;
    const int32_t comPort = platform::unitProfileReadInt(kIniFile, section, "ComPort", mPortIndex + 1);
    std::snprintf(mPortName, sizeof mPortName, "COM%d", int(comPort));
    char device[kPathSize] = {};
    // A path cut to its room would name another device.
    const platform::ProfileValue read =
        platform::unitProfileReadWhole(kIniFile, section, "Device", device, sizeof device);
    if (read == platform::ProfileValue::Cut) {
        reportError(kDevice, "Uart device refused, longer than a path");
    } else if (device[0] != '\0') {
        if (isDevicePath(device))
            std::snprintf(mDevicePath, sizeof mDevicePath, "%s", device);
        else
            reportError(kDevice, "Uart device refused, not a path under /dev/");
    } else if (comPort >= 1 && comPort <= kMaxComPort) {
        std::snprintf(mDevicePath, sizeof mDevicePath, "/dev/ttyS%d", int(comPort - 1));
    }
}

bool WinRs232PortHandler::open()
{
    bool ok = true;
    if (mHardwarePresent) {
        ok = mDevicePath[0] != '\0' && mPort.openDevice(mDevicePath);
        if (!ok && mDevicePath[0] != '\0')
            reportError(kOpenFailed, "Unable to open serial port, error code = %ld", long(mPort.lastError()));
        if (ok)
            mPort.purge();
    } else {
        char name[kPathSize + 16];
        char path[kPathSize + 64];
        std::snprintf(name, sizeof name, "%s_debug.txt", mPortName);
        ok = platform::unitFilePath(name, path, sizeof path) && mPort.createFile(path, kDebugFileBytes);
        if (!ok)
            reportError(kOpenFailed, "Unable to create the serial emulation file, error code = %ld",
                        long(mPort.lastError()));
    }
    // The threads run whether or not the port opened: writes are taken and lost, nothing arrives.
    char threadName[16];
    std::snprintf(threadName, sizeof threadName, "Uart%d read", int(mPortIndex));
    mThreadCount.fetch_add(1);
    if (!mReaderThread.start(&readerEntry, this, threadName)) {
        mThreadCount.fetch_sub(1);
        reportError(kReaderThread, "Unable to create uart read thread");
        ok = false;
    }
    mThreadCount.fetch_add(1);
    std::snprintf(threadName, sizeof threadName, "Uart%d write", int(mPortIndex));
    if (!mWriterThread.start(&writerEntry, this, threadName)) {
        mThreadCount.fetch_sub(1);
        reportError(kWriterThread, "Unable to create uart write thread");
        ok = false;
    }
    return ok;
}

void WinRs232PortHandler::stopThreads()
{
    mRunning.store(false);
    mStop.signal();
    mWork.signal();
    mPort.purge();
    const auto start = std::chrono::steady_clock::now();
    while (mThreadCount.load() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kStopLimitMs))
        platform::sleepMs(1);
    if (mThreadCount.load() > 0) {
        logLine("Uart threads did not stop, ended by force");
        mReaderThread.cancel();
        mWriterThread.cancel();
    }
    mReaderThread.join();
    mWriterThread.join();
}

void WinRs232PortHandler::reportError(Report kind, const char* text)
{
    if ((mReported.fetch_or(kind) & kind) == 0)
        gOtLog.printf("%s: %s", mPortName, text);
}

void WinRs232PortHandler::reportError(Report kind, const char* format, long code)
{
    if ((mReported.fetch_or(kind) & kind) != 0)
        return;
    char text[160];
    std::snprintf(text, sizeof text, format, code);
    gOtLog.printf("%s: %s", mPortName, text);
}

bool WinRs232PortHandler::putByte(uint8_t byte) { return mRawTxList.push(byte); }

void WinRs232PortHandler::startTransmit(bool start)
{
    if (!start)
        return;
    if (mHardwarePresent)
        pumpTransmit();
    // The writer takes what the emulated port sends too (the emulation file, the simulated box).
    mWork.signal();
}

bool WinRs232PortHandler::pumpTransmit()
{
    std::lock_guard<std::mutex> lock(mPumpLock);
    // A byte is taken only when it has somewhere to go.
    if (mRawTxList.isFull())
        return false;
    uint8_t byte;
    if (!mTxList.take(byte))
        return false;
    mTxCount.fetch_add(1, std::memory_order_relaxed);
    return putByte(byte);
}

void WinRs232PortHandler::lineText(char* out, std::size_t size, int32_t baud, int32_t parity, int32_t dataBits,
                                   int32_t stopBits)
{
    static const char* const kLetters[] = {"N", "O", "E"};
    const char* letter = parity >= 0 && parity <= 2 ? kLetters[parity] : "?";
    std::snprintf(out, size, "baud=%d parity=%s data=%d stop=%d", int(baud), letter, int(dataBits), int(stopBits));
}

bool WinRs232PortHandler::applySettings()
{
    if (!mHardwarePresent || !mPort.isDevice())
        return false;
    char text[96];
    lineText(text, sizeof text, mBaudRate, mParity, mDataBits, mStopBits);
    switch (mPort.apply(text, mHandshake)) {
    case platform::SerialPort::Apply::kOk:
        clearReport(kBuild | kSet);
        return true;
    case platform::SerialPort::Apply::kBuild:
        reportError(kBuild, "Unable to Build Serial Port");
        return false;
    case platform::SerialPort::Apply::kSet:
        reportError(kSet, "Unable to Set Serial Port");
        return false;
    case platform::SerialPort::Apply::kRead:
        return false;
    }
    return false;
}

void WinRs232PortHandler::readerEntry(void* self)
{
    auto* port = static_cast<WinRs232PortHandler*>(self);
    port->readerLoop();
    port->mThreadCount.fetch_sub(1);
}

void WinRs232PortHandler::writerEntry(void* self)
{
    auto* port = static_cast<WinRs232PortHandler*>(self);
    port->writerLoop();
    port->mThreadCount.fetch_sub(1);
}

void WinRs232PortHandler::readerLoop()
{
    // Without the stop event the waits are bounded, so that the stop is still seen.
    const int32_t wait = mStop.isValid() ? -1 : 100;
    while (mRunning.load()) {
        if (!mPort.isDevice() || mReadBuffer == nullptr) {
            mPort.waitFor(mStop, false, false, wait);
            continue;
        }
        // Only what the ring has room for is read: the rest waits in the port's own buffer, and
        // the peer's flow control holds it back there, so no byte is dropped.
        const int32_t room = mRawRxList.size() - 1 - mRawRxList.count();
        if (room <= 0) {
            mPort.waitFor(mStop, false, false, 1);
            continue;
        }
        // A peer that hung up is waited for: the device is looked for again under its name a few
        // times a second, and taken with the line settings it had.
        if (mPort.isReleased()) {
            mPort.waitFor(mStop, false, false, kHangUpRetryMs);
            if (mRunning.load() && mPort.reopen()) {
                clearReport(kHangUp);
                gOtLog.printf("%s: the peer that hung up is back on %s", mPortName, mDevicePath);
            }
            continue;
        }
        const int bits = mPort.waitFor(mStop, true, false, wait);
        if ((bits & platform::SerialPort::kWoken) != 0)
            continue;
        const bool hungUp = (bits & platform::SerialPort::kHangUp) != 0;
        if ((bits & platform::SerialPort::kReady) == 0) {
            if (hungUp)
                hangUp();
            continue;
        }
        const int32_t n = mPort.read(mReadBuffer, room < mReadBufferSize ? room : mReadBufferSize);
        // A hang-up reads as readable: once what the peer sent before it is read, the port waits.
        if (n <= 0 && hungUp) {
            hangUp();
            continue;
        }
        if (n < 0) {
            reportError(kRead, "Error when reading from uart, error code = %ld", long(mPort.lastError()));
            mPort.waitFor(mStop, false, false, kRetryMs);
            continue;
        }
        if (n > 0)
            clearReport(kRead);
        for (int32_t i = 0; i < n; ++i)
            mRawRxList.push(mReadBuffer[i]);
        if (n > 0)
            mWork.signal();
    }
}

void WinRs232PortHandler::hangUp()
{
    mPort.release();
    reportError(kHangUp, "the peer hung up, the port waits for it to come back");
}

void WinRs232PortHandler::writerLoop()
{
    while (mRunning.load()) {
        mWriterPasses.fetch_add(1, std::memory_order_relaxed);
        // Cleared before the rings are looked at: a signal given after the look ends the sleep.
        mWork.clear();
        bool progress = false;
        bool writeError = false;
        bool waitsForPort = false;
        uint8_t byte;
        platform::SerialPeer* peer = mPeer.load();
        if (mRawTxList.peek(byte)) {
            const int32_t n = mPort.write(&byte, 1);
            if (n != 0 && peer != nullptr)
                peer->receive(byte);
            if (n == 1) {
                mRawTxList.take(byte);
                clearReport(kWrite);
                progress = true;
            } else if (n == 0) {
                waitsForPort = true;
            } else {
                // The byte is lost, as on a port that cannot be written.
                mRawTxList.take(byte);
                reportError(kWrite, "Error when writing to uart, error code = %ld", long(mPort.lastError()));
                writeError = true;
            }
        }
        if (!writeError && pumpTransmit())
            progress = true;
        // The peer's answer arrives as a real port's would, through the receive ring.
        while (peer != nullptr && !mRawRxList.isFull() && peer->take(byte)) {
            mRawRxList.push(byte);
            progress = true;
        }
        // Into the main loop's ring only while it has room: a stalled loop holds the bytes back.
        while (!mRxList.isFull() && mRawRxList.take(byte)) {
            mRxCount.fetch_add(1, std::memory_order_relaxed);
            mRxList.push(byte);
            progress = true;
        }
        // Asleep until there is work; a port that takes no byte yet, or a main loop whose ring is
        // full, is looked at again each millisecond, and the bound covers a signal not given.
        if (!progress) {
            const bool busy = waitsForPort || mRxList.isFull() || !mRawRxList.isEmpty() || !mRawTxList.isEmpty();
            mPort.waitFor(mWork, false, waitsForPort, busy ? 1 : kIdleWaitMs);
        }
    }
}
