#pragma once
// The embedded unit's board: a manual board over the embedded hardware access, without threads
// or interrupts. The main loop calls poll on every step (and the encoder calibration while it
// runs): it reads the four counters, checks each axis for scale, Mazet and overslew errors, tracks
// motion, reports reference marks, times touch-probe edges into hits, measures the stage speed
// through two median filters and reports optical-edge crossings.
//
// Its counts come from the serial gauge while the gauge input is in use, otherwise from the
// demonstration stage; its status word's edge bit is the demonstration stage's edge flag.
// Status word bits: 4-7 scale error of axis 0-3, 8-11 reference mark on axis 0-3, 16 probe,
// 20 optical edge; the second status word's bit n: axis n passes the Mazet check.

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/ManualBd.h"

// The embedded board's hardware access: nothing is opened or loaded, and the FPGA revision is a
// constant.
class EmbeddedBoard : public AxisBdHw {
public:
    EmbeddedBoard() = default;

    bool isDriverOpen() override { return true; }
    bool prepareBoardForLoading() override { return true; }
    bool loadFpga() override;
    bool loadDsp(bool) override { return true; }
    bool hasDsp() override { return false; }
    virtual int32_t readFpgaRevision();
};

// Ten samples; the median is the sixth smallest.
class MedianFilter {
public:
    void add(double value);
    double median() const;
    void reset();

private:
    double mValues[10] = {};
    int32_t mNext = 0;
};

class EmbeddedManBd : public ManualBd, public EmbeddedBoard {
public:
    EmbeddedManBd();

    bool initializeBoard(bool encoderSetupMode) override;
    bool isBoardPresent() override { return isDriverOpen(); }
    int32_t getBoardType() override { return kBoardEmbeddedManual; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isEmulatedBoard() override { return false; }
    bool isPciBoard() override { return true; }
    bool isEmbeddedBoard() override { return true; }
    // Standing in for the fallback CNC board (the gauge's board), it answers for that board's CNC,
    // so that setup still offers the CNC that a next start takes back to it.
    bool isCncAllowed() override { return mStandsInForCnc; }
    void standInForCnc(bool on) { mStandsInForCnc = on; }
    double getBoardRevision() override { return 0.0; }
    double getFpgaVersion() override { return 0.0; }
    void resetCounters() override {}
    void latchCounters() override {}
    void acknowledgeInterrupt() override {}
    void clearAxisErrors() override {}
    void setInterpolation(int32_t, int32_t) override {}
    void setImpedance(int32_t, int32_t) override {}
    void setEncoderType(int32_t axis, int32_t type) override;
    void setEncoderGain(int32_t axis, int32_t channel, int32_t gain) override;
    void setEncoderOffset(int32_t, int32_t, int32_t) override {}
    void initializeDacs() override {}
    void setProbeSource(int32_t source) override { mProbeSource = source; }
    void enableProbeInput(bool) override { acknowledgeInterrupt(); }
    bool readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second) override;
    bool isInterruptPending() override { return (mStatus & 0x70FF00) != 0; }
    bool hasScaleError(int32_t axis, uint16_t status) override;
    int32_t readCounter(int32_t axis) override;
    void setReferenceMarkMode(int32_t axis, bool interrupt, bool capture, bool typeFlag) override;
    bool initializeThreads() override { return true; }
    // The desktop has no probe register: the probe reads released.
    bool readProbeInput() override { return false; }
    int32_t readFpgaRevision() override;

    void setSlewLimit(int32_t axis, int32_t countsPerSecond);
    void setRearmDistance(int32_t counts) { mRearmDistance = counts; }
    void readStatusWords();
    void poll();
    void deliverOpticalEdge(const int32_t counts[4], const int32_t displacements[4], const double speeds[4],
                            const bool errors[4]);

    uint32_t controlWord() const { return mControl; }
    bool isOpticalEdgeEnabled() const { return mOpticalEdgeEnabled; }
    static MedianFilter& speedFilter(int32_t axis);

private:
    bool gaugeInUse() const;

    uint32_t mStatus = 0;
    uint32_t mStatus2 = 0;
    uint32_t mLastCheckTime[4] = {};
    int32_t mCheckCount[4] = {};
    int32_t mSlewLimit[4] = {};
    uint32_t mControl = 0xF000;
    uint32_t mProbeDeadline = 0;
    int32_t mRearmDistance = 0;
    uint32_t mProbeHoldOff = 0;
    bool mProbeArmed = false;
    bool mOpticalEdgeEnabled = true;
    int32_t mEdgeCounts[4] = {};
    int32_t mEdgeDisplacements[4] = {};
    bool mEdgeErrors[4] = {};
    bool mGaugeErrors[4] = {};
    bool mStandsInForCnc = false;
};
