#pragma once
// A serial port on a termios device, or, when "tarvo.ini" marks it emulated (the default), on the
// emulation file "COM<n>_debug.txt" in the unit's folder that takes every byte sent and from which
// nothing is received. The file is rotated at kDebugFileBytes into "COM<n>_debug.txt.1", so a unit
// that polls a gauge box for days keeps at most twice that on the disk. A reader and a writer
// thread move the bytes between the device and the rings, so the main loop never waits on the port;
// the reader takes only what the rings have room for, the rest waiting in the device:
//   send:    main loop -> mTxList -> pumpTransmit (writer; main loop once per write) -> mRawTxList -> writer
//   receive: reader -> mRawRxList -> writer -> mRxList -> main loop
// The move from mTxList to mRawTxList runs in two threads and is serialised by mPumpLock.
//
// "tarvo.ini", section "Uart<index>": "Emulated" (1; 0 a real port), "ComPort" n (index + 1) for
// /dev/ttyS<n-1>, or "Device", an absolute path under /dev/ that takes its place.
//
// An emulated port may get a simulated device at its other end (attachEmulatedPeer): the writer
// thread hands it every byte sent and moves its answers into the receive ring.

#include "platform/serial/GaugeBox.h"
#include "platform/serial/SerialPort.h"
#include "platform/threads/Thread.h"
#include "serial/Rs232PortHandler.h"

#include <atomic>
#include <cstddef>
#include <mutex>

class WinRs232PortHandler : public Rs232PortHandler {
public:
    static constexpr int32_t kStopLimitMs = 3000;
    static constexpr int32_t kPathSize = 260;
    static constexpr int64_t kDebugFileBytes = 1 << 20;

    WinRs232PortHandler(int32_t portIndex, int32_t readBufferSize);
    // Stops both threads, waiting at most kStopLimitMs before ending them by force.
    ~WinRs232PortHandler() override;

    bool putByte(uint8_t byte) override;
    void startTransmit(bool start) override;
    bool applySettings() override;

    // One byte from mTxList into mRawTxList; taken only while mRawTxList has room.
    bool pumpTransmit();

    // "baud=%d parity=%s data=%d stop=%d"; a parity outside 0-2 gives a text no port takes.
    static void lineText(char* out, std::size_t size, int32_t baud, int32_t parity, int32_t dataBits, int32_t stopBits);

    // Takes the peer (deleted with the port); refused (and deleted) on a real port or when the port
    // has one already.
    bool attachEmulatedPeer(platform::SerialPeer* peer);
    bool hasEmulatedPeer() const { return mPeer.load() != nullptr; }
    bool isEmulated() const { return !mHardwarePresent; }

    bool isOpen() const { return mPort.isOpen(); }
    const char* getPortName() const { return mPortName; }
    const char* getDevicePath() const { return mDevicePath; }
    int32_t getThreadCount() const { return mThreadCount.load(); }
    // Passes of the writer's loop since the port was made: a port at rest makes about ten a second.
    uint32_t getWriterPasses() const { return mWriterPasses.load(std::memory_order_relaxed); }

private:
    // The error texts, each logged once until its operation works again.
    enum Report : uint32_t {
        kOpenFailed = 1u << 0,
        kBuild = 1u << 1,
        kSet = 1u << 2,
        kRead = 1u << 3,
        kWrite = 1u << 4,
        kReadBuffer = 1u << 5,
        kEvent = 1u << 6,
        kReaderThread = 1u << 7,
        kWriterThread = 1u << 8,
        kDevice = 1u << 9,
        kHangUp = 1u << 10,
    };
    void reportError(Report kind, const char* text);
    void reportError(Report kind, const char* format, long code);
    void clearReport(uint32_t kinds) { mReported.fetch_and(~kinds); }

    void readSettings();
    bool open();
    // The peer is gone: the device is let go until it comes back.
    void hangUp();
    void stopThreads();
    static void readerEntry(void* self);
    static void writerEntry(void* self);
    void readerLoop();
    void writerLoop();

    platform::SerialPort mPort;
    platform::Wakeup mStop;
    // Ends the writer's sleep when there is work for it: bytes to send, or bytes the reader took.
    platform::Wakeup mWork;
    int32_t mReadBufferSize;
    uint8_t* mReadBuffer = nullptr;
    std::atomic<bool> mRunning{true};
    std::atomic<int32_t> mThreadCount{0};
    std::atomic<uint32_t> mWriterPasses{0};
    platform::Thread mReaderThread;
    platform::Thread mWriterThread;
    char mPortName[kPathSize] = {};
    char mDevicePath[kPathSize] = {};
    ByteList mRawRxList;
    ByteList mRawTxList;
    std::mutex mPumpLock;
    std::atomic<uint32_t> mReported{0};
    // Set once by the main thread; used only by the writer thread after that.
    std::atomic<platform::SerialPeer*> mPeer{nullptr};
};
