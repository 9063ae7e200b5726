#pragma once
// The serial ports (data output, the gauges, the printer cable, transfers), as the modules below them use them. The serial module answers; until the program installs it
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
    // The CNC dispatch's edge output to the host ("ENABLE POE")
    // A NUL-terminated text on port 0 to 2; false when nothing was sent.
    virtual bool sendString(const char* text, int32_t port);
    // The part programs' send step: one value line per marked feature and name (the position
    // without marks) to the data output.
    virtual void sendAxisValues(const Array<String>& names);
};

// The serial ports in use; never null. The object is not owned; null puts the defaults back.
Serial& serial();
void setSerial(Serial* serial);
