#pragma once
// The boards that stand in when no axis board is installed. Each is a board family combined with
// its own EmuBoard as hardware access, so every driver operation succeeds without effect:
// - EmuManBd, a counter board whose counters read 0;
// - EmuCncBd, a CNC board whose capabilities follow the type code it was given (PCI types 5, 6,
//   8, 9; the ISA type 1 cannot be brought up);
// - EmuEmbeddedCncBd, the embedded CNC board the unit runs on without a board: its counts are the
//   demonstration stage's position, and its encoder signals trace a circle half a degree per read.
// Queries a CNC emulation does not answer itself go out and time out like an unanswered query.

#include "axisbd/core/CncBd.h"
#include "axisbd/core/EmuBoard.h"
#include "axisbd/core/ManualBd.h"

class EmuManBd : public ManualBd, public EmuBoard {
public:
    EmuManBd();
    // The hardware part goes first: the counter threads stop before it.
    ~EmuManBd() override { stopThreads(); }

    bool checkEncoderVoltages() override { return true; }
    bool isBoardPresent() override { return true; }
    int32_t getBoardType() override { return mBoardType; }
    bool is2DBoard() override { return mBoardType == kBoardPci2DManual; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return mBoardType == kBoardPciManual || mBoardType == kBoardPci2DManual; }
    bool isEmulatedBoard() override { return true; }
    double getBoardRevision() override { return mBoardType == 3 ? 0.0 : 3.0; }
    void resetCounters() override {}
    void setEncoderType(int32_t, int32_t) override {}
    void setInterpolation(int32_t, int32_t) override {}
    void setImpedance(int32_t, int32_t) override {}
    void setEncoderGain(int32_t, int32_t, int32_t) override {}
    void setEncoderOffset(int32_t, int32_t, int32_t) override {}
    void setLampLevel(int32_t, int32_t) override {}
    void setLampEnables(const bool*) override {}
    bool readEncoderSignals(int32_t axis, uint16_t& sine, uint16_t& cosine) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;
    uint16_t readInputLines() override { return 0; }
    uint16_t readAxisStatus() override { return 0; }
    uint16_t readInterruptStatus() override { return 0; }
    int32_t readCounter(int32_t) override { return 0; }
    bool hasScaleError(int32_t, uint16_t) override { return false; }
    bool readProbeInput() override { return false; }
    void latchCounters() override {}
    void initializeDacs() override {}
    void setReferenceMarkMode(int32_t, bool, bool, bool) override {}
    void configureProbeInterrupt(bool) override {}
    void initializeLamps() override {}
    void acknowledgeInterrupt() override {}
    void clearAxisErrors() override {}
    void enableInterrupts(bool) override {}
};

class EmuCncBd : public CncBd, public EmuBoard {
public:
    EmuCncBd();
    // The hardware part goes first: the link stops before it.
    ~EmuCncBd() override { stopDsp(); }

    bool isBoardPresent() override { return true; }
    int32_t getBoardType() override { return mBoardType; }
    bool isCncAllowed() override;
    bool is2DBoard() override { return mBoardType == kBoardPci2DCnc || mBoardType == kBoardPci2DDsp; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return isPciType(); }
    bool isEmulatedBoard() override { return true; }
    double getBoardRevision() override;
    bool readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value) override;
    bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]) override;
    bool readEncoderSignals(int32_t axis, uint16_t& sine, uint16_t& cosine) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;

    bool waitForDspStartup() override;
    void initializeCpuSpeed() override;
    bool testDspCommunications() override { return true; }
    bool isDspFunctionAllowed(int32_t kind) override;
    void sendBoardRevisionToDsp() override;
    bool getPciZoomOutputState(int32_t output, bool& on) override;
    bool getZoomLimitStates(bool& first, bool& second) override;
    bool getLineCameraPosition(int32_t& position) override;
    bool readDspInPort(uint16_t& value) override;
    bool getProbeArmedStates(uint16_t& word, bool& a, bool& b, bool& c) override;
    bool getCountDirection(double directions[4]) override;
    bool getEdgeStatus(uint16_t words[5]) override;
    bool readCncData(int32_t axis, double& a, double& b, double& c, int32_t& i, int32_t& j) override;
    bool readDigitalPositionerCounts(int32_t counts[4], uint16_t& word) override;
    bool readJoystickVoltages(double volts[4]) override;
    bool readAllCounters(int32_t counts[4], uint16_t& counterError) override;
    bool isOeBoardInstalled(uint16_t& installed) override;

private:
    bool isPciType() const;
};

class EmuEmbeddedCncBd : public CncBd, public EmuBoard {
public:
    EmuEmbeddedCncBd();
    ~EmuEmbeddedCncBd() override { stopDsp(); }

    bool isBoardPresent() override { return true; }
    int32_t getBoardType() override { return mBoardType; }
    bool isCncAllowed() override { return true; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return true; }
    bool isEmulatedBoard() override { return true; }
    double getBoardRevision() override { return 0.0; }
    bool readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value) override;
    bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]) override;
    // The simulated scale: every read, of any axis, moves half a degree round a circle of radius
    // 1024 about 2047. The angle is shared by every instance.
    bool readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;

    bool waitForDspStartup() override { return true; }
    void initializeCpuSpeed() override;
    bool testDspCommunications() override { return true; }
    bool isDspFunctionAllowed(int32_t) override { return true; }
    void sendBoardRevisionToDsp() override {}
    bool getPciZoomOutputState(int32_t output, bool& on) override;
    bool getZoomLimitStates(bool& first, bool& second) override;
    bool getLineCameraPosition(int32_t& position) override;
    bool readDspInPort(uint16_t& value) override;
    bool getProbeArmedStates(uint16_t& word, bool& a, bool& b, bool& c) override;
    bool getCountDirection(double directions[4]) override;
    bool getEdgeStatus(uint16_t words[5]) override;
    bool readCncData(int32_t axis, double& a, double& b, double& c, int32_t& i, int32_t& j) override;
    bool readDigitalPositionerCounts(int32_t counts[4], uint16_t& word) override;
    bool readJoystickVoltages(double volts[4]) override;
    bool readAllCounters(int32_t counts[4], uint16_t& counterError) override;
    bool isOeBoardInstalled(uint16_t& installed) override;
    bool readEncoderCardRevision(uint16_t& major, uint16_t& minor) override;

    // The shared phase angle in degrees; tests put it back to its start.
    static double phaseAngle();
    static void resetPhaseAngle();
};
