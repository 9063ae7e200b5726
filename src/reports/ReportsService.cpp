/*
 * Gives the modules below a way to print a screen page and to create the report templates. A page
 * is first drawn from the pixels, then printed if drawing succeeded.
 */
#include "reports/ReportsService.h"

#include "reports/PrintJob.h"
#include "reports/PrinterContext.h"
#include "screens/core/PrintSession.h"
#include "services/Reports.h"

namespace {

class PrintedReports final : public Reports {
public:
    bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength) override
    {
        // A row may be longer than the printed width, never shorter.
        if (pixels == nullptr || width <= 0 || height <= 0 || rowLength < width)
            return false;
        const PrintSession session;
        if (!session.held())
            return false;
        PrinterContext page;
        return page.drawScreenRegion(0, static_cast<uint32_t>(width), 0, static_cast<uint32_t>(height),
                                     static_cast<uint32_t>(rowLength), pixels) &&
               page.printPage();
    }
    // The leading :: reaches the free function; without it this method would call itself
    // endlessly.
    void createReportTemplates() override { ::createReportTemplates(); }
};

PrintedReports gPrintedReports;

}  // namespace

Reports& reportsService() { return gPrintedReports; }
