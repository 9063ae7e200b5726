/*
 * Keeps one process-wide pointer to the image links, which starts at a built-in default object, so
 * callers get a usable reference before any links are set.
 */
#include "reports/ReportImageLinks.h"

#include "module/NotConnected.h"

namespace {
ReportImageLinks gDefaultReportImageLinks;
ReportImageLinks* gReportImageLinks = &gDefaultReportImageLinks;
}  // namespace

void ReportImageLinks::printFeatureImage(const CountPtr<Feature>&)
{
    logNotConnected("ReportImageLinks::printFeatureImage");
}

ReportImageLinks& reportImageLinks() { return *gReportImageLinks; }

void setReportImageLinks(ReportImageLinks* links)
{
    gReportImageLinks = links != nullptr ? links : &gDefaultReportImageLinks;
}
