#pragma once
// What the report asks of the image archive above it: the archived image of a marked video-image
// feature printed after a USB printer report. The default prints nothing; in the running program
// its first call logs "ReportImageLinks::printFeatureImage not connected".

#include "containers/CountPtr.h"

class Feature;

class ReportImageLinks {
public:
    virtual ~ReportImageLinks() = default;
    virtual void printFeatureImage(const CountPtr<Feature>& feature);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
ReportImageLinks& reportImageLinks();
void setReportImageLinks(ReportImageLinks* links);
