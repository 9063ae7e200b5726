/*
 * Default links that log the call and return false, so that a caller sees a failed printer until
 * setSerialPrinterLinks puts other links in use.
 */
#include "reports/SerialPrinterLinks.h"

#include "module/NotConnected.h"

namespace {
SerialPrinterLinks gDefaultSerialPrinterLinks;
SerialPrinterLinks* gSerialPrinterLinks = &gDefaultSerialPrinterLinks;
}  // namespace

bool SerialPrinterLinks::connectPrinter()
{
    logNotConnected("SerialPrinterLinks::connectPrinter");
    return false;
}

bool SerialPrinterLinks::printText(const char*)
{
    logNotConnected("SerialPrinterLinks::printText");
    return false;
}

bool SerialPrinterLinks::removePrinter()
{
    logNotConnected("SerialPrinterLinks::removePrinter");
    return false;
}

SerialPrinterLinks& serialPrinterLinks() { return *gSerialPrinterLinks; }

void setSerialPrinterLinks(SerialPrinterLinks* links)
{
    // The caller's object must outlive its use here; passing null before destroying it restores
    // the defaults.
    gSerialPrinterLinks = links != nullptr ? links : &gDefaultSerialPrinterLinks;
}
