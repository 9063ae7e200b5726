#pragma once
// Making the board in use. createEmulatedBoard makes a board by type code when none is in use,
// through the installed factory (detectAxisBoard, axisbd/BoardDetect.h, probes the installed
// boards). The factory in place until the emulated boards arrive answers type 13 with the counter
// model below.

#include "axisbd/AxisBd.h"
#include "axisbd/CncBd.h"
#include "axisbd/ReturnFunctionTable.h"

// False when a board is in use already or the type cannot be had; logs the board it made.
bool createEmulatedBoard(int32_t type);

// What a factory calls for the board it made; the family pointer follows the family. A
// factory's board is never deleted.
void useCncBoard(CncBd* board, AxisBdHw* hw);
void useManualBoard(ManualBd* board, AxisBdHw* hw);

struct BoardFactory {
    bool (*create)(int32_t type) = nullptr;
};
// Null members put the stand-in's back.
void setBoardFactory(const BoardFactory& factory);

// Puts the default instances back, for tests (the board that was in use is not deleted).
void resetBoardPointers();

// The emulated embedded CNC board until the emulated boards exist: counts and counter errors set
// from outside are what getCounts reads (which clears the errors); the encoder set-up handed to it
// is kept for a look; every other operation is accepted.
class CounterModelBd : public CncBd {
public:
    bool checkA2DSamples() override { return true; }
    bool checkEncoderVoltages() override { return true; }
    bool initializeBoard(bool) override { return true; }
    bool isBoardPresent() override { return true; }
    int32_t getBoardType() override { return kBoardEmbeddedCnc; }
    bool isCncAllowed() override { return true; }
    bool is2DBoard() override { return false; }
    bool isOemBoard() override { return false; }
    bool isPciBoard() override { return false; }
    bool isEmulatedBoard() override { return true; }
    double getBoardRevision() override { return 0.0; }
    bool registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function) override;
    void clearReturnFunction(int32_t index) override;
    void resetCounters() override;
    void setEncoderType(int32_t axis, int32_t type) override;
    void setInterpolation(int32_t, int32_t) override {}
    void setImpedance(int32_t axis, int32_t value) override;
    void setEncoderGain(int32_t axis, int32_t channel, int32_t gain) override;
    void setEncoderOffset(int32_t axis, int32_t channel, int32_t offset) override;
    void setProbeDirectionThreshold(double) override {}
    void setDebounceTime(double seconds) override { mReceived.debounceTime = seconds; }
    void setProbeDelayTime(double) override {}
    void setProbeSource(int32_t) override {}
    void enableProbeInput(bool) override {}
    void configureInputLine(int32_t, bool, bool, bool, int32_t) override {}
    void setLampLevel(int32_t, int32_t) override {}
    void setLampEnables(const bool*) override {}
    void startReferenceMarkSearch(const bool*, const bool*, const bool*, bool, bool) override {}
    bool readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value) override;
    bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]) override;
    // Half a degree round the emulated scale's circle per read.
    bool readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second) override;
    bool getEncoderVoltages(uint16_t readings[4]) override;
    void setOpticalEdgeDebounceDistance(int32_t counts) override { mReceived.edgeDebounceDistance = counts; }

    // What the settings handed over last, per axis; -1 for nothing yet.
    struct Received {
        int32_t encoderType[4] = {-1, -1, -1, -1};
        int32_t impedance[4] = {-1, -1, -1, -1};
        int32_t gain[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
        int32_t offset[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
        double debounceTime = -1.0;
        int32_t edgeDebounceDistance = -1;
    };
    const Received& received() const { return mReceived; }

    void setCount(int32_t axis, int32_t count);
    void raiseCounterError(int32_t axis);
    // Hands an event to the registered return function, as a board thread would.
    bool raiseEvent(int32_t index, const uint16_t* words, int32_t count);

private:
    ReturnFunctionTable mReturnFunctions;
    Received mReceived;
    int32_t mCounts[4] = {};
    bool mErrors[4] = {};
};
