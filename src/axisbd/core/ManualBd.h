#pragma once
// The family of counter boards for hand-driven machines: boards that count encoder pulses, watch a
// touch probe, capture reference marks and read input lines, without a signal processor. The
// family keeps the latest counts with a small motion tracker (the last displacement is the
// probing direction), the scale-error flags, the return functions, the input lines and the probe
// timing; its three threads turn the board's interrupts and polling into board events:
//
// - Event Signal: waits for the driver's interrupt notification and passes it on;
// - Event Handle: reads the counters whenever its 1 ms wait times out and on every interrupt,
//   debounces the touch probe into probe hits (event 0) and reports captured reference marks
//   (event 8);
// - Polling: scans the input lines every 100 ms and reports their changes (event 2).
//
// The threads are ManualBdThreads, which the board holds.
//
// A concrete board supplies the register access (ManualBdRegisters, a base of the family) and
// derives from a hardware-access class too; its hardware base goes first at destruction, so
// its destructor stops the threads (stopThreads) before that.
//
// Locks: the counts lock guards counts, tracker, flags and times; the settings lock the probe
// timing and the input lines. They are never held together. A probe hit is delivered under the
// settings lock, so a return function must not call the board's setters.

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/ManualBdRegisters.h"
#include "axisbd/core/ManualBdThreads.h"
#include "axisbd/core/ReturnFunctionTable.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class ManualBd : public AxisBd, public ManualBdRegisters {
public:
    static constexpr int32_t kInputLines = 20;
    using TickSource = uint32_t (*)();

    ManualBd() : ManualBdRegisters(mLog) {}
    ~ManualBd() override;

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

    // Creates the events and starts the threads; true at once while they run.
    virtual bool initializeThreads();

    // Ends and joins the threads and closes their events; initializeThreads may start them again.
    void stopThreads();
    bool threadsRunning() const { return mThreads.running(); }

    void setLogging(bool on) { mLogging.store(on); }
    void setPollingInterval(uint32_t ms) { mThreads.setPollingInterval(ms); }
    void setEventWaitTime(uint32_t ms) { mThreads.setEventWaitTime(ms); }
    void setFourthAxisEnabled(bool on);
    void setProbeActiveLevel(bool high);
    void setMinimumHitInterval(double seconds);
    // The millisecond tick the threads compare; null the system's.
    void setTickSource(TickSource source) { mTickSource.store(source); }
    bool isInitialized() const { return mInitialized; }

    // The counter reading and the motion tracker.
    void updateCounts();
    void deliverProbeEvent(int32_t index, const int32_t counts[3], const int32_t displacement[3], const bool errors[3]);
    void checkReferenceMarks();

protected:
    struct InputLine {
        bool lastReported = false;
        bool current = false;
        bool enabled = false;
        bool level = false;
        bool edgeOnly = false;
    };

    void notOverwritten();
    uint32_t now() const;
    int32_t probeSource() const { return mProbeSource.load(); }
    bool probeActiveLevel();
    void trace(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The family's state. The embedded board, which has no threads, keeps it with a poll of its
    // own on the main thread.
    std::mutex mSettingsLock;
    std::mutex mCountsLock;
    int32_t mCounts[4] = {};
    int32_t mAccepted[3][2] = {};  // per axis: the last accepted count, the one before
    int32_t mDisplacement[4] = {};
    bool mScaleErrors[4] = {};
    double mThresholdSquared = 1.0;
    uint32_t mReadingTime = 0;
    uint32_t mStepTime = 0;
    uint32_t mPreviousStepTime = 0;

    ReturnFunctionTable mReturnFunctions;
    bool mInitialized = false;
    bool mProbeActiveLevel = true;
    double mDebounceTime = 20.0;
    uint32_t mProbeDelayMs = 100;
    std::atomic<int32_t> mProbeSource{0};

private:
    friend class ManualBdThreads;

    std::atomic<bool> mLogging{false};
    bool mFourthAxisEnabled = false;
    double mMinimumHitInterval = 0.1;
    InputLine mInputLines[kInputLines];
    std::atomic<TickSource> mTickSource{nullptr};
    ManualBdThreads mThreads{*this};
};
