/*
 * Holds the client in use, with a default object standing in for null.
 */
#include "programs/core/ProgramClient.h"

namespace {

ProgramClient gUnattached;
ProgramClient* gClient = &gUnattached;

}  // namespace

ProgramClient& programClient() { return *gClient; }

void setProgramClient(ProgramClient* client) { gClient = client != nullptr ? client : &gUnattached; }
