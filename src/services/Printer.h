#pragma once
// The USB printer, as the host shell's printer queries ask it: its model name and whether it
// prints text. The printer's module (hpprinter) answers; until the program installs it the
// defaults answer that no printer can be asked and log once "Printer::<function> not connected".

#include <cstdint>

class String;

class Printer {
public:
    virtual ~Printer() = default;

    // The printer's model name; false when the printer cannot be asked.
    virtual bool printerModel(String& out);
    // 1 when the printer prints text, 0 when not, -1 when it cannot be asked.
    virtual int32_t printerTextCapable();
};

// The printer in use; never null. The object is not owned; null puts the defaults back.
Printer& printer();
void setPrinter(Printer* printer);
