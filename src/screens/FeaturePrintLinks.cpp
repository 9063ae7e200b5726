/*
 * Keeps the pointer through which a page of screen pixels is sent to print. The default reports
 * failure, so a caller never takes an unconnected printer for a printed page.
 */
#include "screens/FeaturePrintLinks.h"

#include "module/NotConnected.h"

namespace {
FeaturePrintLinks gDefaultFeaturePrintLinks;
FeaturePrintLinks* gFeaturePrintLinks = &gDefaultFeaturePrintLinks;
}  // namespace

bool FeaturePrintLinks::printScreenPage(const uint16_t*, int32_t, int32_t, int32_t)
{
    logNotConnected("FeaturePrintLinks::printScreenPage");
    return false;
}

FeaturePrintLinks& featurePrintLinks() { return *gFeaturePrintLinks; }

void setFeaturePrintLinks(FeaturePrintLinks* links)
{
    gFeaturePrintLinks = links != nullptr ? links : &gDefaultFeaturePrintLinks;
}
