#pragma once
// A serial port on a termios device, or the emulation file that takes what an emulated port sends.
// Every descriptor is non-blocking: a peer that does not read or write never stops a caller, and
// the threads that move the bytes sleep in waitFor, which a Wakeup ends at once.

#include <atomic>
#include <cstdint>

namespace platform {

// An event the owner signals to end every waitFor on it (an eventfd); it stays signalled until
// cleared.
class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    bool isValid() const { return mFd >= 0; }
    void signal();
    // Takes the signal back, so that the next waitFor sleeps until the next signal.
    void clear();

private:
    friend class SerialPort;
    int mFd = -1;
};

class SerialPort {
public:
    // What a line-settings change failed at.
    enum class Apply { kOk, kRead, kBuild, kSet };
    // What waitFor saw, as bits.
    static constexpr int kReady = 1;   // readable (or writable, as asked)
    static constexpr int kHangUp = 2;  // the peer is gone or the descriptor failed
    static constexpr int kWoken = 4;   // the wakeup was signalled

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // A terminal device, read and write, not our controlling terminal, exclusive to us. False
    // (errno kept in lastError) when it does not open or is not a terminal.
    bool openDevice(const char* path);
    // The emulation file, created anew (the bytes of an old one moved to "<path>.1", as at the cap);
    // false when it is not a regular file.
    // A port that runs for days would fill the disk: once the file holds capBytes (0: no cap), it
    // becomes "<path>.1" (an older one replaced) and a new file takes what follows, as a log is
    // rotated, so the two together never hold more than twice the cap. A file that cannot be moved
    // stays at the cap and its writes fail.
    bool createFile(const char* path, int64_t capBytes = 0);
    void close();
    bool isOpen() const { return mFd >= 0; }
    bool isDevice() const { return mDevice; }
    int lastError() const { return mError.load(std::memory_order_relaxed); }

    // Line settings from "baud=%d parity=%c data=%d stop=%d" and the handshake (0 RTS/CTS,
    // 1 XON/XOFF, 2 none, other: as it was); DTR is raised where the device has one.
    Apply apply(const char* text, int32_t handshake);

    // Without waiting: the bytes moved, 0 when the port would block, -1 on an error (lastError).
    int32_t read(uint8_t* buffer, int32_t size);
    int32_t write(const uint8_t* buffer, int32_t size);
    // Drops what waits in both directions.
    void purge();

    // Sleeps until the port is readable (or writable), the wakeup fires or timeoutMs pass (-1: no
    // limit); a closed or released port waits on the wakeup alone. The bits above; 0 on a time-out.
    int waitFor(const Wakeup& wakeup, bool readable, bool writable, int32_t timeoutMs);

    // A device whose peer hung up (a pseudo terminal's master closed, an adapter unplugged) is let
    // go, so that the device can come back under its name: until reopen takes it again, reads give
    // nothing, writes fail (EIO) and waits do not look at it. The descriptor's number stays the
    // port's throughout, so a thread writing meanwhile never reaches another file.
    void release();
    bool isReleased() const { return mReleased.load(); }
    // The released device opened again by its name, with the line settings last applied; false
    // while it is not there (or not a terminal), and always for the pseudo terminal that hung up,
    // by its number (/dev/pts/N) or through the same link still pointing at it: that number goes
    // to the next pseudo terminal opened anywhere, another program's. A link made anew (a device
    // manager's, a pseudo terminal program's) is taken, whatever number it names.
    bool reopen();

private:
    // A read's or write's count: 0 for a port that would block, -1 (error kept) for a failure.
    int32_t result(long moved);
    // The emulation file, when it is due, moved aside for a new one; false when that failed.
    bool rotateFile();
    static int openFile(const char* path, int& error);

    int mFd = -1;
    bool mDevice = false;
    std::atomic<bool> mReleased{false};
    // The device's name and the line settings last applied, for reopen.
    char mDevicePath[4096] = {};
    // The pseudo terminal the port holds (its device number), 0 for any other device, and the
    // name it was opened by as that name's own file was then (a link's identity and change time).
    unsigned long mPseudoTerminal = 0;
    unsigned long long mName[4] = {};
    bool mApplied = false;
    unsigned char mImage[64] = {};
    // The emulation file (writer thread only after createFile).
    char mFilePath[4096] = {};
    int64_t mFileCap = 0;
    int64_t mFileBytes = 0;
    // Written by the reader and the writer thread alike.
    std::atomic<int> mError{0};
};

}  // namespace platform
