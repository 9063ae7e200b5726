#pragma once
// The protocol endpoints attached to a serial port: the port offers each the received bytes, asks
// it to do periodic work and passes it device commands; it sends through the port. A text device
// assembles received bytes into lines and sends lines with the line end of the print settings.

#include <cstdint>

class ByteList;
class Rs232PortHandler;

class Rs232Device {
public:
    // Type ids.
    static constexpr int32_t kProgrammer = 1;
    static constexpr int32_t kPcComm = 2;
    static constexpr int32_t kPrinter = 3;
    static constexpr int32_t kMitutoyo = 4;
    static constexpr int32_t kNameSize = 256;

    // A null name is "Unknown Device"; longer names keep their first 255 characters.
    Rs232Device(int32_t typeId, const char* name, bool exclusive);
    virtual ~Rs232Device() = default;
    Rs232Device(const Rs232Device&) = delete;
    Rs232Device& operator=(const Rs232Device&) = delete;

    virtual void setPort(Rs232PortHandler* port) { mPort = port; }
    // When enabled and attached: the text without its terminating zero to the port.
    virtual bool send(const char* text);
    // Device commands: 0 read a gauge axis value, 3 the serial settings have changed.
    virtual bool handleCommand(int32_t code, int32_t argument, void* data);
    virtual void service() {}
    // True when the device took what it wanted from the ring; the base takes nothing.
    virtual bool receive(ByteList& list);

    // remember: the restore state takes the old enabled state, otherwise the new one.
    void setEnabled(bool enable, bool remember);
    bool isEnabled() const { return mEnabled; }
    bool getRestoreEnabled() const { return mRestoreEnabled; }
    bool isExclusive() const { return mExclusive; }
    int32_t getTypeId() const { return mTypeId; }
    const char* getName() const { return mName; }
    Rs232PortHandler* getPort() const { return mPort; }
    bool writeBytes(const uint8_t* bytes, int32_t length);

protected:
    // A reply goes out whole or not at all, so that a peer never reads a cut one as the next.
    bool writeWhole(const uint8_t* head, int32_t headLength, const uint8_t* tail, int32_t tailLength);
    // A request is taken only while the transmit ring has room for its longest answer; otherwise
    // it waits in the receive ring for a later step.
    bool hasRoomFor(int32_t replyBytes) const;
    // The input one main-loop step handles at most; the rest waits for the next step.
    static constexpr int32_t kStepBytes = 1024;

    int32_t mTypeId;
    char mName[kNameSize];
    Rs232PortHandler* mPort = nullptr;
    bool mEnabled = true;
    bool mRestoreEnabled = false;
    bool mExclusive;
};

// The serial printer: text goes out as it is.
class Rs232PrinterDevice : public Rs232Device {
public:
    Rs232PrinterDevice() : Rs232Device(kPrinter, "Printer", false) {}
};

class Rs232TextDevice : public Rs232Device {
public:
    // A line of lineSize bytes keeps lineSize - 1 characters; 0 or less takes no bytes. Without
    // memory construction throws "Rs232TextDevice: Unable to allocate memory!".
    Rs232TextDevice(int32_t typeId, const char* name, int32_t lineSize);
    ~Rs232TextDevice() override;

    // When enabled: the ring's bytes into the line assembly, at most kStepBytes a step and only
    // while the longest answer to a line fits the transmit ring; true.
    bool receive(ByteList& list) override;
    void pushByte(uint8_t byte);
    void clearLine() { mLineLength = 0; }
    // The text and the line end: CR, or CR LF when "PostLine" is exactly "10"; a line that does
    // not fit the transmit ring whole is not sent (false).
    bool sendLine(const char* text);

protected:
    virtual void handleLine(const char* line) = 0;
    // The most bytes the answer to one line takes; 0 for a device that does not answer.
    virtual int32_t answerBytes() const { return 0; }

private:
    uint8_t* mLineBuffer = nullptr;
    int32_t mLineSize;
    int32_t mLineLength = 0;
};
