/*
 * Answers printer queries with failure until setPrinter() installs another object, leaving the
 * model-name argument untouched.
 */
#include "services/Printer.h"

#include "module/NotConnected.h"

namespace {
Printer gDefaultPrinter;
Printer* gPrinter = &gDefaultPrinter;
}  // namespace

bool Printer::printerModel(String&)
{
    logNotConnected("Printer::printerModel");
    return false;
}

// Compare the result with 1: a plain nonzero test would take -1 for a text printer.
int32_t Printer::printerTextCapable()
{
    logNotConnected("Printer::printerTextCapable");
    return -1;
}

Printer& printer() { return *gPrinter; }

void setPrinter(Printer* printer) { gPrinter = printer != nullptr ? printer : &gDefaultPrinter; }
