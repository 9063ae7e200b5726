// The reports: the printed feature panel's page and the start-up's building of the report
// templates.
#include "tarvo/Wiring.h"

#include "reports/ReportsService.h"
#include "services/Reports.h"

void installReportLinks() { setReports(&reportsService()); }

void restoreReportLinks() { setReports(nullptr); }
