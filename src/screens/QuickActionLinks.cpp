#include "screens/QuickActionLinks.h"

#include "module/NotConnected.h"

namespace {

QuickActionLinks gDefaultQuick;
QuickActionLinks* gQuick = &gDefaultQuick;

}  // namespace

void QuickActionLinks::sendAllFeatures() { logNotConnected("QuickActionLinks::sendAllFeatures"); }

QuickActionLinks& quickActionLinks() { return *gQuick; }
void setQuickActionLinks(QuickActionLinks* links) { gQuick = links != nullptr ? links : &gDefaultQuick; }
