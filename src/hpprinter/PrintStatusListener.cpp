/*
 * Holds the current listener, starting with a do-nothing object so that callers need no null
 * check.
 */
#include "hpprinter/PrintStatusListener.h"

namespace {

PrintStatusListener gNobody;
PrintStatusListener* gListener = &gNobody;

}  // namespace

PrintStatusListener& printStatusListener() { return *gListener; }

void setPrintStatusListener(PrintStatusListener* listener) { gListener = listener != nullptr ? listener : &gNobody; }
