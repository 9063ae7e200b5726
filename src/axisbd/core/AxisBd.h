#pragma once
// The one interface through which the application talks to the axis hardware: encoder counts
// of the axes X, Y, Z and Q (indexes 0-3), encoder set-up, touch-probe and optical-edge inputs,
// input lines, lamps, reference marks, board identification and board events. Exactly one board
// is in use; callers reach it through gAxisBd, and the CNC layer through gCncBd. Until a board
// is selected both designate default instances whose operations only log and answer the base
// results, so any caller may call at any time.
//
// Words used here: a count is an encoder reading in encoder steps; a board event is an index
// (EventIndex), the user data given at registration and a few 16-bit words, delivered to the
// return function registered for the index from a board thread.

#include "axisbd/core/AxBdLog.h"

#include <cstdint>

class AxisBdHw;
class CncBd;     // axisbd/core/CncBd.h
class ManualBd;  // axisbd/core/ManualBd.h

// Board type codes, the answers of getBoardType.
enum BoardType : int32_t {
    kBoardIsaCnc = 1,
    kBoardPciManual = 4,
    kBoardPciCnc = 5,
    kBoardPciDsp = 6,
    kBoardPci2DManual = 7,
    kBoardPci2DCnc = 8,
    kBoardPci2DDsp = 9,
    kBoardUsbLinearScale = 10,
    kBoardUsbEncoder = 11,
    kBoardEmbeddedManual = 12,
    kBoardEmbeddedCnc = 13,
};

enum EventIndex : int32_t {
    kEventProbe = 0,
    kEventProbeTipChange = 1,
    kEventInput = 2,
    kEventOpticalEdge = 3,
    kEventDspLog = 4,
    kEventFollowingError = 5,
    kEventContinuationZone = 6,
    kEventZoomMoveComplete = 7,
    kEventReferenceMark = 8,
    kEventNull = 9,
    kEventHardwareError = 10,
    kEventLaserAutoFocusEdge = 11,
    kEventDspStart = 12,
    kEventSoftwareFence = 13,
};
constexpr int32_t kEventIndexCount = 14;

// Wide enough for a pointer: a board may register itself. The application registers 0.
using BoardUserData = uintptr_t;
// The words are valid only during the call.
using BoardReturnFunction = void (*)(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count);

class AxisBd {
public:
    constexpr AxisBd() = default;
    virtual ~AxisBd() = default;
    AxisBd(const AxisBd&) = delete;
    AxisBd& operator=(const AxisBd&) = delete;

    virtual void setAxisBdHw(AxisBdHw* hw);
    virtual bool checkA2DSamples();
    virtual bool checkEncoderVoltages();
    virtual bool initializeBoard(bool encoderSetupMode);
    virtual bool isBoardPresent();
    virtual int32_t getBoardType();
    virtual bool isCncBoard();
    virtual bool isCncAllowed();
    virtual bool is2DBoard();
    virtual bool isOemBoard();
    virtual bool isPciBoard();
    virtual bool isEmulatedBoard();
    virtual bool isEmbeddedBoard();
    virtual double getBoardRevision();
    virtual double getFpgaVersion();
    virtual bool registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function);
    virtual void clearReturnFunction(int32_t index);
    virtual void resetCounters();
    // type: the stored "EncType%d" value, 0 TTL scale, 1 analog scale.
    virtual void setEncoderType(int32_t axis, int32_t type);
    virtual void setInterpolation(int32_t axis, int32_t factor);
    virtual void setImpedance(int32_t axis, int32_t value);
    // channel 0 the 0-degree signal, 1 the 90-degree signal.
    virtual void setEncoderGain(int32_t axis, int32_t channel, int32_t gain);
    virtual void setEncoderOffset(int32_t axis, int32_t channel, int32_t offset);
    virtual void setProbeDirectionThreshold(double counts);
    virtual void setDebounceTime(double seconds);
    virtual void setProbeDelayTime(double seconds);
    // 1 the optical-edge detector, 2 the touch probe.
    virtual void setProbeSource(int32_t source);
    virtual void enableProbeInput(bool on);
    virtual void configureInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t value);
    virtual void setLampLevel(int32_t lamp, int32_t level);
    virtual void setLampEnables(const bool enables[8]);
    virtual void startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4],
                                          bool first, bool second);
    virtual bool readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value);
    virtual bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]);
    virtual bool readEncoderSignals(int32_t axis, uint16_t& sine, uint16_t& cosine);
    // +12 V, -12 V, +5 V, -5 V.
    virtual bool getEncoderVoltages(uint16_t readings[4]);

    // The board factory's creation by type; false when a board is in use already.
    bool createEmulatedBoard(int32_t type);

    AxisBdHw* axisBdHw() const { return mAxisBdHw; }

protected:
    void notOverwritten();

    AxBdLog mLog;
    AxisBdHw* mAxisBdHw = nullptr;
};

// The board in use and its family view; written only by board selection.
extern AxisBd* gAxisBd;
extern CncBd* gCncBd;
extern ManualBd* gManualBd;
extern AxisBdHw* gAxisBdHw;

// True once selection has put a board in place of the default instance.
bool isAxisBoardSelected();
// Shut-down: the threads of the board in use end and are joined; the board stays.
void stopBoardThreads();
