#pragma once
// The DSP commands of a CNC board by what they drive, each group a thin sender over the board's
// DSP link (DspLink.h): it checks the board's capability kind and its arguments, builds the
// words and sends them. A command whose kind the board lacks sends nothing and answers false.
// Callers reach a group through the board (gCncBd->motion().stopCnc()).

#include <cstdint>

class DspLink;

class DspCommandGroup {
public:
    constexpr explicit DspCommandGroup(DspLink& link) : mLink(link) {}
    DspCommandGroup(const DspCommandGroup&) = delete;
    DspCommandGroup& operator=(const DspCommandGroup&) = delete;

protected:
    DspLink& mLink;
};

// Inputs, limit switches, lamps, encoders and the expansion board's outputs.
class DspSettingCommands : public DspCommandGroup {
public:
    using DspCommandGroup::DspCommandGroup;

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
    bool swapReferenceMarkLimits(bool a, bool b, bool c, bool d);
    bool setExpansionBoardOutput(int32_t output, bool on);
    // The expansion board's outputs, temperatures and inputs; PCI boards only.
    bool getExpansionBoardOutputState(int32_t output, bool& on);
    bool getExpansionBoardTemperature(int32_t sensor, int32_t& temperature);
    bool getExpansionBoardInputState(int32_t input, bool& on);
};

// Motion, the servo loop, the hand controls (joysticks, digital positioners) and auto focus.
class DspMotionCommands : public DspCommandGroup {
public:
    using DspCommandGroup::DspCommandGroup;

    bool absoluteGoto(double x, double y, double z, double q);
    bool relativeGoto(double x, double y, double z, double q);
    // PCI only.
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
    bool armLaserAutoFocus(bool on);
    bool enableAutoFocus(bool on);
    bool enableWormMode(bool on);
    bool sendCommand11C0(int32_t value);
    // PCI only.
    bool setDspLoopTime(int32_t time);
    bool inhibitAmpWhenStopped(bool on);
    bool setContinuationZoneDelay(double seconds);
    bool enableJogMode(bool on);
    bool setJogVelocity(double velocity);
};

// The zoom motor and the PCI board's zoom outputs.
class DspZoomCommands : public DspCommandGroup {
public:
    using DspCommandGroup::DspCommandGroup;

    bool initializeZoom(int32_t maxCounts, double maxVelocity, int32_t backlashCounts, bool backlashDirection,
                        bool motorReversed, bool notStepAndDirection, double stepSeconds, bool swappedLimits,
                        int32_t limitCount, bool limitActive0, bool limitActive1, int32_t limitBacklash,
                        int32_t parkPosition);
    bool zoomHome(int32_t value);
    bool zoomGoto(int32_t a, int32_t position);
    bool zoomEmergencyStop(int32_t value);
    // PCI only.
    bool setZoomMode(int32_t mode);
    bool setZoomLimits(bool a, bool b, bool c, bool d);
    bool setPciZoomOutput(int32_t output, bool on);
};

// The optical edge's detector and the line camera.
class DspEdgeCommands : public DspCommandGroup {
public:
    using DspCommandGroup::DspCommandGroup;

    bool enableOeDetector(bool on);
    bool setOeDac(int32_t channel, int32_t value);
    bool setOeSelector(int32_t selector);
    bool setOePot(bool screen, int32_t value);
    bool setLineCameraIncrement(int32_t value);
    bool enableLineCamera(bool on);
    bool reverseLineCamera(bool on);
    bool resetLineCamera();
    bool setLineCameraTriggerPoint(int32_t value);
    // PCI only.
    void setOpticalEdgeDebounceDistance(int32_t counts);
};
