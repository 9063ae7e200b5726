/*
 * Holds one client pointer that falls back to a do-nothing default, never null.
 */
#include "geometry/windows/DatumClient.h"

namespace {

DatumClient gUnattached;
DatumClient* gClient = &gUnattached;

}  // namespace

DatumClient& datumClient() { return *gClient; }

void setDatumClient(DatumClient* client) { gClient = client != nullptr ? client : &gUnattached; }
