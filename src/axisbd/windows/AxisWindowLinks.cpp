/*
 * Keeps the client pointer without a lock; an installed client must outlive its use.
 */
#include "axisbd/windows/AxisWindowLinks.h"

namespace {

AxisWindowClient gUnattached;
AxisWindowClient* gClient = &gUnattached;

}  // namespace

AxisWindowClient& axisWindowClient() { return *gClient; }

void setAxisWindowClient(AxisWindowClient* client) { gClient = client != nullptr ? client : &gUnattached; }
