#pragma once
// What the serial print device asks of the serial ports above it: the printer cable of port 0
// opened, the report text sent and the cable closed again. The defaults do nothing; in the
// running program their first call logs "SerialPrinterLinks::<function> not connected".

class SerialPrinterLinks {
public:
    virtual ~SerialPrinterLinks() = default;
    virtual bool connectPrinter();
    // The whole text, its own line ends included.
    virtual bool printText(const char* text);
    virtual bool removePrinter();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
SerialPrinterLinks& serialPrinterLinks();
void setSerialPrinterLinks(SerialPrinterLinks* links);
