/*
 * Answers the Printer interface from gUsbPrinter; each question attaches to the printer again and
 * so replaces its print context.
 */
#include "hpprinter/PrinterService.h"

#include "hpprinter/UsbPrinter.h"
#include "services/Printer.h"

namespace {

class UsbPrinterService final : public Printer {
public:
    bool printerModel(String& out) override { return getPrinterName(out); }
    int32_t printerTextCapable() override { return gUsbPrinter.hasPrinterFonts() ? 1 : 0; }
};

UsbPrinterService gUsbPrinterService;

}  // namespace

Printer& printerService() { return gUsbPrinterService; }
