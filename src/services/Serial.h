#pragma once
// The serial ports (data output, the gauges, the printer cable, transfers), as the modules below them use them. The serial module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Serial::<function> not connected".

#include "containers/Array.h"
#include "string/String.h"

class Serial {
public:
    virtual ~Serial() = default;

    // The part programs' send step: one value line per marked feature and name (the position
    // without marks) to the data output.
    virtual void sendAxisValues(const Array<String>& names);
};

// The serial ports in use; never null. The object is not owned; null puts the defaults back.
Serial& serial();
void setSerial(Serial* serial);
