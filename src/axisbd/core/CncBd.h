#pragma once
// The family of boards with a signal processor (the DSP): the PCI and ISA CNC boards, the PCI
// DSP boards without motion and their emulated and embedded counterparts. The board interface
// and every motion and set-up command are DSP commands and queries over the board's datagram
// link; the concrete boards supply identification, the capability kinds and the hardware steps.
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
#include "axisbd/core/DspComm.h"

class DspWords;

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
    virtual bool getExpansionBoardOutputState(int32_t output, bool& on);
    virtual bool getExpansionBoardTemperature(int32_t sensor, int32_t& temperature);
    virtual bool getExpansionBoardInputState(int32_t input, bool& on);
    // Virtual so that the stand-in board of the selection keeps what it is handed.
    virtual void setOpticalEdgeDebounceDistance(int32_t counts);

    // Trace of the driver's datagrams and of the link.
    void setDebug(bool on);
    // Waits at least ms milliseconds.
    void delay(uint32_t ms);
    void stopDsp() { mDsp.stop(); }
    DspComm& dsp() { return mDsp; }
    bool isInitialised() const { return mInitialised; }
    bool isEncoderSetupMode() const { return mEncoderSetupMode; }

    // Set-up commands.
    void setInputDebounce(int32_t line, double seconds);
    // Lines 5-7; another line is taken as the nearer of them.
    void configureExtendedInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t value);
    // switchIndex = 2 x axis + (0 or 1).
    void setupLimitSwitch(int32_t switchIndex, bool activeHigh, bool reverse, bool enabled, bool oneSided);
    void setLimitSwitchDebounce(int32_t switchIndex, double seconds);
    void enableEdge(bool on);
    void invertEdgeInputs(bool a, bool b, bool c);
    void setLampEnable(int32_t line, bool on);
    void activateExtendedIoLine(int32_t line, bool on);
    void enableExtendedIoMode(bool on);
    void setEncoderResolution(int32_t axis, double resolution);
    void resetCounter(int32_t axis);
    void setNumberOfAxes(int32_t count);

    // Motion and servo.
    bool absoluteGoto(double x, double y, double z, double q);
    bool relativeGoto(double x, double y, double z, double q);
    bool absoluteGoto(double x, double y, double z, double q, double zoom);
    bool relativeGoto(double x, double y, double z, double q, double zoom);
    bool zControlledAbsoluteGoto(double x, double y, double z, double q, bool flag);
    bool absoluteGotoAxis(int32_t axis, double position);
    bool relativeGotoAxis(int32_t axis, double distance);
    bool stopCnc();
    bool enableCnc(bool disable, bool x, bool y, bool z, bool q, bool zoom);
    bool setVelocity(int32_t axis, double velocity);
    bool setAcceleration(int32_t axis, double acceleration);
    bool setCncParameters(int32_t axis, double velocity, double acceleration, double jerk, double proportional,
                          double derivative, double integral, double integralLimit, double followingErrorLimit);
    bool setDriftVoltage(int32_t axis, double volts);
    bool setContinuationThreshold(int32_t axis, double distance);
    bool setupSoftwareFence(int32_t axis, bool on, int32_t high, int32_t low);
    bool setMotorType(bool x, bool y, bool z, bool q);
    bool reverseMotorDirection(bool x, bool y, bool z, bool q, bool zoom);
    bool enableFineSpeedMode(bool on);
    bool enableAxisLockMode(bool on);
    bool setAmplifierInhibitActiveState(bool state);
    bool setOpenLoopActiveState(bool state);
    bool enableOpenLoopMode(bool on);
    bool setContinuationZoneDebounce(double seconds);
    bool setProbeRetractDistance(double distance);
    bool setProbeRetractVelocity(int32_t n, double velocity);
    bool enableJoysticks(bool x, bool y, bool z, bool q);
    bool setupJoystick(int32_t axis, int32_t center, int32_t max, int32_t min, bool reverse, int32_t share,
                       double deadBand, double normal, double fine, double exponential);
    bool setupJoystickPid(int32_t axis, double proportional, double derivative, double integral, double limit);
    bool enableDigitalPositioners(bool x, bool y, bool z, bool q);
    bool setupDigitalPositioner(int32_t axis, bool reverse, int32_t share, int32_t debounce, double f1, double f2,
                                double f3, double f4, double f5);
    bool setPartFollowingMatrix(const double matrix[3][3]);
    bool enablePartFollowingMatrix(bool on);
    bool swapReferenceMarkLimits(bool a, bool b, bool c, bool d);
    bool armLaserAutoFocus(bool on);
    bool enableAutoFocus(bool on);
    bool enableWormMode(bool on);
    bool sendCommand11C0(int32_t value);

    // Zoom and PCI only.
    bool initializeZoom(int32_t maxCounts, double maxVelocity, int32_t backlashCounts, bool backlashDirection,
                        bool motorReversed, bool notStepAndDirection, double stepSeconds, bool swappedLimits,
                        int32_t limitCount, bool limitActive0, bool limitActive1, int32_t limitBacklash,
                        int32_t parkPosition);
    bool zoomHome(int32_t value);
    bool zoomGoto(int32_t a, int32_t position);
    bool zoomEmergencyStop(int32_t value);
    bool setDspLoopTime(int32_t time);
    bool setZoomMode(int32_t mode);
    bool setZoomLimits(bool a, bool b, bool c, bool d);
    bool setPciZoomOutput(int32_t output, bool on);
    bool inhibitAmpWhenStopped(bool on);
    bool setContinuationZoneDelay(double seconds);
    bool setExpansionBoardOutput(int32_t output, bool on);
    bool enableJogMode(bool on);
    bool setJogVelocity(double velocity);

    // Optical edge and line camera.
    bool enableOeDetector(bool on);
    bool setOeDac(int32_t channel, int32_t value);
    bool setOeSelector(int32_t selector);
    bool setOePot(bool screen, int32_t value);
    bool setLineCameraIncrement(int32_t value);
    bool enableLineCamera(bool on);
    bool reverseLineCamera(bool on);
    bool resetLineCamera();
    bool setLineCameraTriggerPoint(int32_t value);

protected:
    // The words go out as given; a spoiled set is logged and not sent.
    bool command(uint16_t code, const DspWords& words);
    // The reply's words in reply (room for 31) and their number in count.
    bool query(uint16_t code, const DspWords& words, uint16_t* reply, int32_t& count);
    bool allowed(int32_t kind) { return isDspFunctionAllowed(kind); }
    bool motionOrZoom() { return allowed(0) || allowed(2); }
    bool axisAllowed(int32_t axis) { return (axis >= 0 && axis <= 3 && allowed(0)) || (axis == 4 && allowed(2)); }
    bool pciOnly(const char* operation);
    // The code of the axis form; on a PCI board the axis goes first into words.
    uint16_t axisForm(uint16_t base, int32_t axis, DspWords& words);
    bool perAxis(int32_t axis, const char* operation);
    // A float of a reply into lastGood when it is finite; otherwise logged and lastGood kept.
    // Answers lastGood.
    double replyFloat(const uint16_t* words, double& lastGood, const char* what);

    bool mInitialised = false;
    bool mEncoderSetupMode = false;
    int32_t mCounts[4] = {};
    // The last finite values of the float replies, per axis.
    double mCncData[5][3] = {};
    double mVolts[4] = {};
    double mDirections[4] = {1.0, 1.0, 1.0, 1.0};
    double mMarkValues[4] = {};
    // The pause between start attempts.
    uint32_t mRetryPauseMs = 1000;
    DspComm mDsp;
};
