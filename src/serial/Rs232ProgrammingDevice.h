#pragma once
// The service program's binary protocol on port 0: checksummed frames that move the grid
// correction table, the artifact grid, the settings image, a start-up screen, a part program, test
// points and the camera picture, and change the baud rate. Bytes outside frames go to an embedded
// host command device, so the host's text commands work on the same line.

#include "serial/Rs232PcCommandDevice.h"

#include <cstdint>

class Rs232ProgrammingDevice : public Rs232Device {
public:
    static constexpr int32_t kPayloadSize = 512;
    static constexpr int32_t kHeaderSize = 10;
    // The most one received byte can make the device send: a frame's reply and a line of the host
    // command device besides, or one host command's answer.
    static constexpr int32_t kReplyRoom = kHeaderSize + kPayloadSize + 64;
    // The time a baud rate change waits after its reply before the port switches.
    static constexpr uint32_t kBaudSettleMs = 250;

    Rs232ProgrammingDevice();
    ~Rs232ProgrammingDevice() override;

    void setPort(Rs232PortHandler* port) override;
    void service() override;
    bool receive(ByteList& list) override;

    // The frame checksum: the six bytes of length, command and sequence, then the payload.
    static uint16_t checksum(uint16_t length, uint16_t command, uint16_t sequence, const uint8_t* payload,
                             int32_t count);

    int32_t getErrorCount() const { return mErrorCount; }
    int32_t getNlecDownloads() const { return mNlecDownloads; }
    uint16_t getDataChecksum() const { return mDataChecksum; }
    int32_t getPendingMessage() const { return mPendingMessage; }
    // The rate the port switches to once the reply went out; 0 for none.
    int32_t getPendingBaudRate() const { return mPendingBaud; }
    Rs232PcCommandDevice& commandDevice() { return mCommandDevice; }

private:
    enum class State { Idle, FirstMark, Header, Payload };

    void takeByte(uint8_t byte, bool& result);
    void completeFrame();
    void execute(uint16_t command, const char* text);
    void diagnostic(int32_t code);
    void reply(int32_t code, const uint8_t* bytes, int32_t length);
    void replyText(int32_t code, const char* text);
    void replyNumber(int32_t code, long value);

    void beginDownload(const char* text);
    void appendDownload();
    void endDownload();
    void beginUpload(const char* text);
    void nextUpload();
    void testPoint(const char* text);
    void changeBaudRate(const char* text);
    // The pending rate applied once its time is up; true while it still waits.
    bool settleBaudRate();
    bool allocateTransfer(int32_t size);

    uint16_t field(int32_t offset) const { return uint16_t(mHeader[offset] | (mHeader[offset + 1] << 8)); }

    // The receive record.
    State mState = State::Idle;
    uint8_t mHeader[8] = {};
    int32_t mHeaderCount = 0;
    uint8_t mPayload[kPayloadSize + 1] = {};
    int32_t mPayloadCount = 0;   // bytes of the frame taken, stored or not
    int32_t mPayloadStored = 0;  // bytes in mPayload

    // The most recent reply, for sending again.
    int32_t mLastCode = -1;
    uint8_t mLastPayload[kPayloadSize] = {};
    int32_t mLastLength = 0;

    uint16_t mReplyCounter = 0;
    uint16_t mLastSequence = 0;
    bool mFrameRun = false;
    int32_t mErrorCount = 0;
    int32_t mNlecDownloads = 0;
    int32_t mTarget = 0;
    uint16_t mDataChecksum = 0;
    uint16_t mExpectedChecksum = 0;
    uint8_t* mTransferBuffer = nullptr;
    int32_t mTransferSize = 0;
    int32_t mAnnouncedSize = 0;
    int32_t mUploadPosition = 0;
    int32_t mTransferCapacity = 0;
    int32_t mPendingMessage = 0;
    int32_t mPendingBaud = 0;
    uint32_t mBaudSince = 0;
    Rs232PcCommandDevice mCommandDevice;
};
