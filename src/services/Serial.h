#pragma once
// The serial ports (data output, the gauges, transfers), as the modules below them use them. The serial module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Serial::<function> not connected".

class PosVec;
#include "containers/Array.h"
#include "string/String.h"
#include <cstdint>

class Serial {
public:
    virtual ~Serial() = default;

    // The datum's zero on a probe hit: the last hit's position compensated by the probe radius
    // along the approach, as the data output sends it, in part coordinates of the current frame;
    // false when there is none.
    virtual bool compensatedProbePosition(PosVec& out);
    // The part programs' send step: one value line per marked feature and name (the position
    // without marks) to the data output.
    virtual void sendAxisValues(const Array<String>& names);

    // The value named by the letter sent now to the data output, recorded as a send step.
    virtual void sendValue(char letter);

    // The position the DRO shows: the data output's, with the probe hit, the video edge's held
    // position and the distance to a followed guide target; false when there is none (the DRO
    // then shows the part position).
    virtual bool displayedPosition(double& x, double& y, double& z);

    // A gauge reading of the axis on port 0, in length units; false when no device answered.
    virtual bool readGauge(int32_t axis, double& value, bool& error);

    // Port 0's line: baud, data bits, parity (0 none, 1 odd, 2 even), stop bits, handshake; false
    // when the port did not take it.
    virtual bool configureSerialPort(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits,
                                     int32_t handshake);

    // The devices' bring-up: port 0 opened with its line settings (false when it is not open); the
    // shut-down: the ports' threads stopped and joined.
    virtual bool openSerialPort0();
    virtual void closeSerialPorts();
};

// The serial ports in use; never null. The object is not owned; null puts the defaults back.
Serial& serial();
void setSerial(Serial* serial);
