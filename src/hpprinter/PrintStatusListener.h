#pragma once
// What the printer's glue tells the screens above it in its own words: a print job cancelled
// (status 2), whose waiting text the title drops. The screens answer and the program's wiring
// installs them; until then nobody hears.

class PrintStatusListener {
public:
    virtual ~PrintStatusListener() = default;

    virtual void printCancelled() {}
};

// The listener in use; never null. The object is not owned; null puts the silent one back.
PrintStatusListener& printStatusListener();
void setPrintStatusListener(PrintStatusListener* listener);
