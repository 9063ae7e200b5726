/*
 * Holds the installed client in one pointer, which starts at a do-nothing default object.
 */
#include "features/core/FeatureClient.h"

namespace {

FeatureClient gUnattached;
FeatureClient* gClient = &gUnattached;

}  // namespace

FeatureClient& featureClient() { return *gClient; }

void setFeatureClient(FeatureClient* client) { gClient = client != nullptr ? client : &gUnattached; }
