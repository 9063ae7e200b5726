// The start-up's building of the report templates.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "reports/PrintJob.h"

void installReportLinks() { shellParts().createReportTemplates = createReportTemplates; }

void restoreReportLinks() { shellParts().createReportTemplates = nullptr; }
