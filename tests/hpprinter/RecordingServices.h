#pragma once
// Host services for the printer tests: status boxes are recorded instead of shown, and each loop
// step of a busy wait moves the clock on and may report a status.

#include "hpprinter/TarvoSystemServices.h"
#include "hpprinter/UsbPrinter.h"
#include "string/String.h"

#include <string>
#include <utility>
#include <vector>

// Status boxes are recorded instead of shown; each loop step moves the clock on and may act.
class RecordingServices : public TarvoSystemServices {
public:
    std::vector<std::pair<std::string, int32_t>> boxes;
    uint32_t tick = 1000;
    uint32_t step = 100;
    int32_t steps = 0;
    int32_t statusAtStep = -1;

    uint32_t getSystemTickCount() override { return tick; }

protected:
    void runLoopStep() override
    {
        ++steps;
        tick += step;
        if (steps == statusAtStep)
            displayPrinterStatus(5);
    }
    void showStatusBox(const String& text, int32_t buttonSet) override
    {
        char chars[256] = {};
        text.getChars(chars, sizeof chars);
        boxes.emplace_back(chars, buttonSet);
    }
};

// Puts recording services into the USB printer while it lives.
class UsbPrinterServicesScope {
public:
    UsbPrinterServicesScope() : mSaved(gUsbPrinter.exchangeServices(&services)) {}
    ~UsbPrinterServicesScope() { gUsbPrinter.exchangeServices(mSaved); }
    RecordingServices services;

private:
    TarvoSystemServices* mSaved;
};
