/*
 * Keeps the print client in use, with a do-nothing object standing in so that printClient always
 * has one to return.
 */
#include "reports/PrintClient.h"

namespace {

PrintClient gUnattachedPrint;
PrintClient* gPrintClient = &gUnattachedPrint;

}  // namespace

PrintClient& printClient() { return *gPrintClient; }

void setPrintClient(PrintClient* client) { gPrintClient = client != nullptr ? client : &gUnattachedPrint; }
