#pragma once
// The hardware access under every axis board: the connection to the board's driver (a device
// opened by name), register reads and writes, the DSP datagrams of the CNC boards, firmware
// loading, the board configuration files and the board log. Each concrete board derives from one
// board family and from one subclass of this; the subclass opens its device and loads its
// firmware, while the register and datagram operations here serve every board.
//
// Configuration: the boot ini ("OTBOOT.INI", section "CORE", "LogCNC") switches on the
// informational lines and the logging of failed register reads; "Hardware.kvl" names each board
// model's firmware files and holds the section "Misc"; "Settings.oem" holds the machine
// builder's options. All three live in the unit's folder and are only read.

#include "axisbd/core/AxBdLog.h"
#include "platform/boarddrv/BoardDriver.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct DspDatagram;

class AxisBdHw {
public:
    static constexpr std::size_t kMaxPath = 260;

    AxisBdHw();
    virtual ~AxisBdHw();
    AxisBdHw(const AxisBdHw&) = delete;
    AxisBdHw& operator=(const AxisBdHw&) = delete;

    // A failed read answers 0xFF or 0xFFFF, logged only while LogCNC is on.
    virtual uint8_t readUnsignedChar(uint32_t offset);
    virtual uint16_t readUnsignedShort(uint32_t offset);
    virtual bool writeUnsignedShort(uint32_t offset, uint16_t value);
    virtual void openDevice();
    virtual bool prepareBoardForLoading();
    virtual bool loadFpga();
    virtual bool loadDsp(bool encoderSetup);
    virtual bool isDriverOpen();
    virtual bool hasDsp();
    virtual bool writeUnsignedChar(uint32_t offset, uint8_t value);
    virtual bool setDriverIntrMode(uint16_t mode);
    virtual bool setDriverEventNotification(platform::boarddrv::EventHandle event);
    virtual bool setDriverAsyncIntrMode(platform::boarddrv::Overlapped* overlapped);
    // False with nothing logged when no datagram was waiting.
    virtual bool getDatagram(DspDatagram& datagram);
    // The driver writes its status back into the datagram; false (quietly) when it refused.
    virtual bool sendDatagram(DspDatagram& datagram);
    virtual bool beginPositionLatching(uint8_t block[4]);
    virtual bool endPositionLatching();
    // block holds platform::boarddrv::kLatchedPositionBytes; firstKind chooses the request.
    virtual bool getLatchedPositions(uint8_t* block, bool firstKind);
    virtual bool readFastZPosition(uint8_t block[4]);

    // Connects, prepares and loads the FPGA, once.
    bool initializeHardware();
    // Loads FPGA and DSP on a board with a DSP.
    bool initializeHardware(bool encoderSetup);

    bool usesEventNotification() const { return mEventNotification; }
    uint16_t getFpgaFileNumber() const { return mFpgaFileNumber; }
    void setDatagramTrace(bool on) { mDatagramTrace = on; }
    bool isDatagramTraceOn() const { return mDatagramTrace; }
    bool isLogCncOn() const { return mLogCnc; }
    // The system's error code of the last rejected request, 0 when none was.
    int lastError() const { return mLastError.load(); }

    // An integer of section "Misc" of "Hardware.kvl"; a null key answers the default.
    uint32_t readMiscSetting(const char* key, uint32_t defaultValue) const;
    // "(Long4)" (any case) followed by a decimal integer; any other text, or null, the default.
    static int32_t parseLong4(const char* text, int32_t defaultValue);
    // Completes a file name in place from the program's path: each of folder, file name and
    // extension that the name lacks is taken from it, so a bare name lands in the unit's folder
    // and a name with a folder keeps it. path holds kMaxPath characters; null is left alone.
    void completePath(char* path) const;
    // Logs "<text>:\n<the system's text of the error code>".
    void logSystemError(const char* text, int error);
    // The row of gDspCommandNames for a command word (its count bits ignored); 0, "Unknown", for
    // a code the table lacks.
    static int32_t findCommandName(uint32_t command);
    // One line per datagram while the trace is on: direction, the id of a query or reply, the
    // command's name and the data items decoded by the name table's types.
    void traceDatagram(uint16_t code, uint32_t id, const uint16_t* words, int32_t count, bool received);

    // A firmware file name of the board section into kMaxPath characters, completed to a path;
    // false (out empty) for an empty value. And the option "SAC" of "Settings.oem".
    bool readBoardFileName(const char* key, const char* defaultName, char* out) const;
    int32_t readSacOption() const;
    // The FPGA configuration's name as configured, not completed: "LNCMFile" when "SAC" is on
    // and it names one, else "FPGAFile" of the board section with the default.
    void chooseFpgaFile(const char* defaultName, char* out) const;

    const char* programPath() const { return mProgramPath; }
    const char* boardConfigPath() const { return mBoardConfigPath; }
    const char* oemSettingsPath() const { return mOemSettingsPath; }
    const char* boardSection() const { return mBoardSection; }
    void setBoardSection(const char* section);

protected:
    // Opens the driver device of that name unless a device is open; true when one is.
    bool openDriverDevice(const char* name);
    // The PCI revision request, the driver's answer as it came; false logged like a rejected read.
    bool readPciRevision(uint32_t& revision, const char* failure = "AxisBdHw::readPciRevision - read failure");
    AxBdLog& log() { return mLog; }
    // Opens a firmware file for reading, refusing (with a log line of the caller) a file that is
    // not a regular file or holds more than limit bytes, the most the board's part can take.
    std::FILE* openFirmwareFile(const char* path, long limit, const char* caller);

    char mProgramPath[kMaxPath] = {};
    bool mInitialised = false;
    AxBdLog mLog;
    int32_t mMajorRevision = 0;
    int32_t mMinorRevision = 0;
    uint16_t mFpgaFileNumber = 0;
    bool mLogCnc = false;
    bool mEventNotification = true;
    bool mDatagramTrace = false;
    bool mHasDsp = false;
    platform::boarddrv::DeviceHandle mDevice = platform::boarddrv::kInvalidDevice;
    char mBoardConfigPath[kMaxPath] = {};
    char mOemSettingsPath[kMaxPath] = {};
    char mBoardSection[64] = {};
    std::atomic<int> mLastError{0};

private:
    // One request; 0 or the system's error code.
    int request(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                platform::boarddrv::Overlapped* overlapped = nullptr);
    bool plainRequest(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize, const char* failure);
};

// The boot ini, in the unit's folder.
constexpr const char* kBootIniName = "OTBOOT.INI";
