/*
 * Holds the extra menu's single client pointer, which falls back to a do-nothing client.
 */
#include "screens/core/ExtraMenuClient.h"

namespace {

ExtraMenuClient gUnattached;
ExtraMenuClient* gClient = &gUnattached;

}  // namespace

ExtraMenuClient& extraMenuClient() { return *gClient; }

void setExtraMenuClient(ExtraMenuClient* client) { gClient = client != nullptr ? client : &gUnattached; }
