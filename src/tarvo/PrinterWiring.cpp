// The USB printer: its settings, and its model and text capability that the host shell's printer
// queries ask.
#include "tarvo/Wiring.h"

#include "hpprinter/PrinterService.h"
#include "hpprinter/UsbPrinter.h"
#include "services/Printer.h"

void installPrinter()
{
    gUsbPrinter.loadSettings();
    setPrinter(&printerService());
}

void restorePrinter()
{
    setPrinter(nullptr);
    gUsbPrinter.endDocument();
    gUsbPrinter.setSpooler("");
}
