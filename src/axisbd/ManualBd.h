#pragma once
// The family of counter boards for hand-driven machines: boards that count encoder pulses, watch a
// touch probe, capture reference marks and read input lines, without a signal processor. The
// family keeps the counts with a motion tracker (the last accepted displacement is the probing
// direction), the scale-error flags, the return functions, the input lines and the probe timing;
// a concrete board supplies register access through the family's own operations, whose base
// versions log "Error: ManualBd virtual function not overwritten".
//
// Locks: the counts lock guards counts, displacements, flags, threshold and times; the settings
// lock the probe timing. They are never held together.

#include "axisbd/AxisBd.h"
#include "axisbd/ReturnFunctionTable.h"

#include <cstdint>
#include <mutex>

class ManualBd : public AxisBd {
public:
    static constexpr int32_t kInputLines = 20;

    ManualBd() = default;
    ~ManualBd() override = default;

    // The AxisBd operations.
    bool checkA2DSamples() override;
    bool checkEncoderVoltages() override;
    bool initializeBoard(bool encoderSetupMode) override;
    bool isBoardPresent() override;
    int32_t getBoardType() override;
    bool isCncBoard() override { return false; }
    bool isCncAllowed() override { return false; }
    bool is2DBoard() override;
    bool isOemBoard() override;
    bool isPciBoard() override;
    bool isEmulatedBoard() override;
    double getBoardRevision() override;
    bool registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function) override;
    void clearReturnFunction(int32_t index) override;
    void resetCounters() override;
    void setEncoderType(int32_t axis, int32_t type) override;
    void setInterpolation(int32_t axis, int32_t factor) override;
    void setImpedance(int32_t axis, int32_t value) override;
    void setEncoderGain(int32_t axis, int32_t channel, int32_t gain) override;
    void setEncoderOffset(int32_t axis, int32_t channel, int32_t offset) override;
    void setProbeDirectionThreshold(double counts) override;
    void setDebounceTime(double seconds) override;
    void setProbeDelayTime(double seconds) override;
    void setProbeSource(int32_t source) override;
    void enableProbeInput(bool on) override;
    void configureInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t value) override;
    void setLampLevel(int32_t lamp, int32_t level) override;
    void setLampEnables(const bool enables[8]) override;
    void startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4], bool first,
                                  bool second) override;
    bool readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value) override;
    bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]) override;
    bool readEncoderSignals(int32_t axis, uint16_t& sine, uint16_t& cosine) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;

    // The family's register access.
    virtual uint16_t readInputLines();
    // One nibble per axis.
    virtual uint16_t readAxisStatus();
    // Bit 8 probe, bits 9-12 a reference mark captured on axis 0-3.
    virtual uint16_t readInterruptStatus();
    virtual bool isInterruptPending();
    virtual bool hasScaleError(int32_t axis, uint16_t status);
    virtual void latchCounters();
    virtual int32_t readCounter(int32_t axis);
    virtual void initializeDacs() {}
    virtual void setReferenceMarkMode(int32_t axis, bool interrupt, bool capture, bool typeFlag);
    virtual void configureProbeInterrupt(bool on);
    virtual void initializeLamps() {}
    virtual bool initializeThreads();
    virtual void acknowledgeInterrupt();
    virtual void clearAxisErrors();
    virtual bool readProbeInput();
    virtual void enableInterrupts(bool on);

    void setLogging(bool on) { mLogging = on; }
    void setPollingInterval(int32_t ms) { mPollingInterval = ms; }
    void setEventWaitTime(int32_t ms) { mEventWaitTime = ms; }
    void setFourthAxisEnabled(bool on) { mFourthAxisEnabled = on; }
    void setProbeActiveLevel(bool level);
    void setMinimumHitInterval(double seconds);

    // One counter reading through the motion tracker.
    void updateCounts();
    // The 17-word probe record to the index's return function.
    void deliverProbeEvent(int32_t index, const int32_t counts[3], const int32_t displacements[3],
                           const bool errors[3]);

    bool isInitialized() const { return mInitialized; }
    int32_t probeSource() const { return mProbeSource; }

protected:
    void notOverwritten();

    struct InputLine {
        uint8_t lastReported = 0;
        uint8_t current = 0;
        uint8_t enabled = 0;
        uint8_t level = 0;
        uint8_t edgeOnly = 0;
    };

    std::mutex mSettingsLock;
    int32_t mPollingInterval = 100;
    int32_t mEventWaitTime = 1;
    bool mLogging = false;
    bool mFourthAxisEnabled = false;
    double mMinimumHitInterval = 0.1;
    InputLine mInputLines[kInputLines];
    int32_t mCounts[4] = {};
    // Per axis X, Y, Z: the count at the last accepted step and the one before it.
    int32_t mAccepted[3][2] = {};
    int32_t mDisplacement[4] = {};
    bool mScaleErrors[4] = {};
    double mThresholdSquared = 1.0;
    uint32_t mReadingTime = 0;
    uint32_t mStepTime = 0;
    uint32_t mPreviousStepTime = 0;
    std::mutex mCountsLock;
    ReturnFunctionTable mReturnFunctions;
    bool mInitialized = false;
    bool mProbeActiveLevel = true;
    double mDebounceTime = 20.0;
    int32_t mProbeDelay = 100;
    int32_t mProbeSource = 0;
};
