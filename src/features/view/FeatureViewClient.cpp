/*
 * Keeps the one client pointer, which falls back to a do-nothing object so callers need no null
 * check.
 */
#include "features/view/FeatureViewClient.h"

namespace {

FeatureViewClient gUnattached;
FeatureViewClient* gClient = &gUnattached;

}  // namespace

FeatureViewClient& featureViewClient() { return *gClient; }

void setFeatureViewClient(FeatureViewClient* client) { gClient = client != nullptr ? client : &gUnattached; }
