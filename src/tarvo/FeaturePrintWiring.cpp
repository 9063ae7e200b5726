// What the printed feature panel asks of the printing: its page of screen pixels on a printer page.
#include "tarvo/Wiring.h"

#include "hpprinter/UsbPrinter.h"
#include "reports/PrinterContext.h"
#include "screens/FeaturePrintLinks.h"

namespace {

// Draws a caller's block of 16-bit screen pixels onto a fresh printer page and prints it, reached
// through the one link object that is registered and unregistered below.
class FeaturePrint : public FeaturePrintLinks {
public:
    bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength) override
    {
        // A negative size must stop here, since the casts below would turn it into a huge unsigned
        // value.
        if (pixels == nullptr || width <= 0 || height <= 0 || rowLength < width)
            return false;
        PrinterContext page;
        // The && keeps a page whose drawing failed from being printed.
        return page.drawScreenRegion(0, static_cast<uint32_t>(width), 0, static_cast<uint32_t>(height),
                                     static_cast<uint32_t>(rowLength), pixels) &&
               page.printPage();
    }
};

FeaturePrint gFeaturePrint;

}  // namespace

void installFeaturePrintLinks() { setFeaturePrintLinks(&gFeaturePrint); }

void restoreFeaturePrintLinks() { setFeaturePrintLinks(nullptr); }

void installPrinter() { gUsbPrinter.loadSettings(); }

void restorePrinter()
{
    gUsbPrinter.endDocument();
    gUsbPrinter.setSpooler("");
}
