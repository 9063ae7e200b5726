#pragma once
// The family of boards with a signal processor (the DSP): the PCI and ISA CNC boards, the PCI
// DSP boards without motion and their emulated and embedded counterparts. The board interface,
// the queries and the command groups (settings, motion, zoom, edge: DspCommandGroups.h) are DSP
// commands and queries over the board's datagram link (DspLink.h); the concrete boards supply
// identification, the capability kinds and the hardware steps.
//
// Capability kinds (isDspFunctionAllowed): 0 CNC motion, 1 optical edge, 2 zoom, 3 PCI zoom
// outputs. A command whose kind the board lacks sends nothing and returns at once; the PCI-only
// commands log their refusal on other boards. "Per axis" codes are base + 0x20 x axis; the
// "axis form" sends the base code with the axis as first word on a PCI board outside encoder
// set-up mode, and base + 0x20 x min(axis, 3) without the word elsewhere. Values the caller
// converts into counts are "per resolution" (divided by the axis's encoder resolution).
//
// A concrete board derives from this and from a hardware-access class; its hardware base is
// destroyed first, so its destructor stops the link (stopDsp) before that.

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/DspCommandGroups.h"
#include "axisbd/core/DspLink.h"

class CncBd : public AxisBd {
public:
    constexpr CncBd() = default;
    ~CncBd() override;

    // The AxisBd operations.
    void setAxisBdHw(AxisBdHw* hw) override;
    bool checkA2DSamples() override;
    bool checkEncoderVoltages() override;
    bool initializeBoard(bool encoderSetupMode) override;
    bool isBoardPresent() override;
    int32_t getBoardType() override;
    bool isCncBoard() override { return true; }
    bool isCncAllowed() override;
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

    // The family's own operations.
    virtual bool waitForDspStartup();
    virtual void initializeCpuSpeed();
    virtual bool testDspCommunications();
    virtual bool isDspFunctionAllowed(int32_t kind);
    virtual void sendBoardRevisionToDsp();
    // The main loop's step.
    virtual void service() {}
    virtual bool getPciZoomOutputState(int32_t output, bool& on);
    virtual bool getZoomLimitStates(bool& first, bool& second);
    virtual bool getLineCameraPosition(int32_t& position);
    virtual bool readDspInPort(uint16_t& value);
    virtual bool getProbeArmedStates(uint16_t& word, bool& a, bool& b, bool& c);
    virtual bool getCountDirection(double directions[4]);
    virtual bool getEdgeStatus(uint16_t words[5]);
    virtual bool readCncData(int32_t axis, double& a, double& b, double& c, int32_t& i, int32_t& j);
    virtual bool readDigitalPositionerCounts(int32_t counts[4], uint16_t& word);
    virtual bool readJoystickVoltages(double volts[4]);
    virtual bool readAllCounters(int32_t counts[4], uint16_t& counterError);
    virtual bool isOeBoardInstalled(uint16_t& installed);
    virtual bool readEncoderCardRevision(uint16_t& major, uint16_t& minor);

    // Trace of the driver's datagrams and of the link.
    void setDebug(bool on);
    void stopDsp() { mLink.comm().stop(); }
    DspComm& dsp() { return mLink.comm(); }
    bool isInitialised() const { return mInitialised; }
    bool isEncoderSetupMode() const { return mEncoderSetupMode; }

    // The command groups, thin senders over the board's DSP link.
    DspSettingCommands& settings() { return mSettings; }
    DspMotionCommands& motion() { return mMotion; }
    DspZoomCommands& zoom() { return mZoom; }
    DspEdgeCommands& edge() { return mEdge; }

protected:
    // The datagram exchange; the concrete boards send their own commands and queries through it.
    DspLink mLink{*this, mLog};
    DspSettingCommands mSettings{mLink};
    DspMotionCommands mMotion{mLink};
    DspZoomCommands mZoom{mLink};
    DspEdgeCommands mEdge{mLink};
    bool mInitialised = false;
    bool mEncoderSetupMode = false;
    int32_t mCounts[4] = {};
    // The last finite values of the float replies, per axis.
    struct LastGoodReplies {
        double cncData[5][3] = {};
        double volts[4] = {};
        double directions[4] = {1.0, 1.0, 1.0, 1.0};
        double markValues[4] = {};
    } mLastGood;
    // The pause between start attempts.
    uint32_t mRetryPauseMs = 1000;
};
