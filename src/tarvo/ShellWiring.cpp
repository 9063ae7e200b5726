// What the USB layer of the host shell asks of the layers above it.
#include "tarvo/Wiring.h"

#include "clientex/UsbDrive.h"
#include "hpprinter/UsbPrinter.h"

namespace {

int32_t printerTextCapable() { return gUsbPrinter.hasPrinterFonts() ? 1 : 0; }

UsbLinks usbLinks()
{
    UsbLinks links;
    links.printerModel = getPrinterName;
    links.printerTextCapable = printerTextCapable;
    return links;
}

}  // namespace

void installShellLinks() { setUsbLinks(usbLinks()); }

void restoreShellLinks() { setUsbLinks(UsbLinks()); }
