/*
 * Keeps reports() usable from program start through a fallback object that logs and neither prints
 * nor creates templates.
 */
#include "services/Reports.h"

#include "module/NotConnected.h"

namespace {
Reports gDefaultReports;
Reports* gReports = &gDefaultReports;
}  // namespace

// The pixels are not read, so a null buffer or zero size also just gives false.
bool Reports::printScreenPage(const uint16_t*, int32_t, int32_t, int32_t)
{
    logNotConnected("Reports::printScreenPage");
    return false;
}

void Reports::createReportTemplates() { logNotConnected("Reports::createReportTemplates"); }

Reports& reports() { return *gReports; }

void setReports(Reports* reports) { gReports = reports != nullptr ? reports : &gDefaultReports; }
