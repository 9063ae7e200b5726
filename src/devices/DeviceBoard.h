#pragma once
// The axis board as the device bring-up and the motion check see it. The axis-board module
// supplies the real families (installed ISA and PCI boards, the USB counter, the embedded
// boards) by installing a BoardFactory; until it does, detection finds nothing, the USB counter
// cannot be created and the emulated embedded CNC board is a plain counter model.
//
// Board types used here: 10 the external USB counter, 12 the embedded manual board, 13 the
// emulated embedded CNC board.

#include <cstdint>

class DeviceBoard {
public:
    static constexpr int32_t kUsbCounter = 10;
    static constexpr int32_t kEmbeddedManual = 12;
    static constexpr int32_t kEmulatedCnc = 13;

    virtual ~DeviceBoard() = default;

    virtual int32_t getBoardType() = 0;
    virtual bool isBoardPresent() = 0;
    virtual bool isPciBoard() = 0;
    virtual bool isCncBoard() = 0;
    virtual bool initializeBoard(int32_t mode) = 0;
    virtual void resetCounters() = 0;
    // Per-axis flags of four bytes each, then two further arguments.
    virtual void startReferenceMarkSearch(const uint8_t search[4], const uint8_t distanceCoded[4],
                                          const uint8_t reverse[4], int32_t a, int32_t b) = 0;
    // Counts, status values and error flags of the four axes; reading clears the error flags.
    virtual void getCounts(int32_t counts[4], int32_t status[4], bool errors[4]) = 0;
    virtual void setProbeSource(int32_t source) = 0;
    virtual void enableProbeInput(int32_t on) = 0;
    // The CNC board's service step; the embedded manual board's poll.
    virtual void service() = 0;
    virtual void poll() = 0;
};

// The counter model that stands in for the emulated board: counts and errors are set from
// outside (the demonstration stage, tests) and read back by the motion check.
class EmulatedBoard : public DeviceBoard {
public:
    explicit EmulatedBoard(int32_t type) : mType(type) {}

    int32_t getBoardType() override { return mType; }
    bool isBoardPresent() override { return true; }
    bool isPciBoard() override { return false; }
    bool isCncBoard() override { return false; }
    bool initializeBoard(int32_t) override;
    void resetCounters() override;
    void startReferenceMarkSearch(const uint8_t*, const uint8_t*, const uint8_t*, int32_t, int32_t) override;
    void getCounts(int32_t counts[4], int32_t status[4], bool errors[4]) override;
    void setProbeSource(int32_t source) override { mProbeSource = source; }
    void enableProbeInput(int32_t on) override { mProbeInput = on; }
    void service() override { ++mServiceCount; }
    void poll() override { ++mPollCount; }

    void setCount(int32_t axis, int32_t count);
    void raiseError(int32_t axis);

    int32_t mCounts[4] = {};
    int32_t mStatus[4] = {};
    bool mErrors[4] = {};
    int32_t mType;
    int32_t mProbeSource = 0;
    int32_t mProbeInput = 0;
    int32_t mInitMode = -1;
    int32_t mResets = 0;
    int32_t mSearchStarts = 0;
    bool mSearchOn = false;
    int32_t mServiceCount = 0;
    int32_t mPollCount = 0;
};

// How boards are found and made. detect probes the installed boards and answers the first one
// found (null for none); create makes a board of a type (null when it cannot be had). The
// returned board is owned by the device layer.
struct BoardFactory {
    DeviceBoard* (*detect)() = nullptr;
    DeviceBoard* (*create)(int32_t type) = nullptr;
};

void setBoardFactory(const BoardFactory& factory);
DeviceBoard* detectAxisBoard();
DeviceBoard* createEmulatedBoard(int32_t type);

// The active board (null before bring-up); setting one deletes the previous.
DeviceBoard* activeBoard();
void setActiveBoard(DeviceBoard* board);
