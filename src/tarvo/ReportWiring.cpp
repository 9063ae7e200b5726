// What the reports ask of the serial ports (the serial printer on port 0), and the start-up's
// building of the report templates.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "reports/PrintJob.h"
#include "reports/SerialPrinterLinks.h"
#include "serial/Rs232PortTable.h"

namespace {

class SerialPrinter : public SerialPrinterLinks {
public:
    bool connectPrinter() override { return gRs232PortTable.connectPrinterCable(0); }
    bool printText(const char* text) override { return gRs232PortTable.printText(text, 0); }
    bool removePrinter() override { return gRs232PortTable.removePrinterCable(0); }
};

SerialPrinter gSerialPrinter;

}  // namespace

void installReportLinks()
{
    setSerialPrinterLinks(&gSerialPrinter);
    shellParts().createReportTemplates = createReportTemplates;
}

void restoreReportLinks()
{
    setSerialPrinterLinks(nullptr);
    shellParts().createReportTemplates = nullptr;
}
