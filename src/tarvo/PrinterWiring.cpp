// The USB printer: its settings, and its model and text capability that the host shell's printer
// queries ask; a cancelled print's waiting text leaves the title.
#include "tarvo/Wiring.h"

#include "hpprinter/PrintStatusListener.h"
#include "hpprinter/PrinterService.h"
#include "hpprinter/UsbPrinter.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/Printer.h"

namespace {

class TitleHearsThePrinter final : public PrintStatusListener {
public:
    void printCancelled() override { clearTitleMessages(); }
};

TitleHearsThePrinter gPrintStatusListener;

}  // namespace

void installPrinter()
{
    gUsbPrinter.loadSettings();
    setPrinter(&printerService());
    setPrintStatusListener(&gPrintStatusListener);
}

void restorePrinter()
{
    setPrintStatusListener(nullptr);
    setPrinter(nullptr);
    gUsbPrinter.endDocument();
    gUsbPrinter.setSpooler("");
}
