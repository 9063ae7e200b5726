/*
 * Keeps the links in use behind a pointer that starts at a built-in default and returns to it on
 * null, so toleranceWindowLinks can dereference it without a check.
 */
#include "tolerances/windows/ToleranceWindowLinks.h"

#include "module/NotConnected.h"

namespace {
ToleranceWindowLinks gDefaultToleranceWindowLinks;
ToleranceWindowLinks* gToleranceWindowLinks = &gDefaultToleranceWindowLinks;
}  // namespace

bool ToleranceWindowLinks::isToleranceView()
{
    logNotConnected("ToleranceWindowLinks::isToleranceView");
    return false;
}

ToleranceWindowLinks& toleranceWindowLinks() { return *gToleranceWindowLinks; }

void setToleranceWindowLinks(ToleranceWindowLinks* links)
{
    gToleranceWindowLinks = links != nullptr ? links : &gDefaultToleranceWindowLinks;
}
