// The reports: the printed feature panel's page and the start-up's building of the report
// templates; a report's serial printer is port 0's, its image features' pictures the archive's.
#include "tarvo/Wiring.h"

#include "archive/ArchivePrinting.h"
#include "reports/PrintClient.h"
#include "reports/ReportsService.h"
#include "serial/Rs232PortTable.h"
#include "services/Reports.h"

namespace {

class UnitPrintClient final : public PrintClient {
public:
    void connectSerialPrinter() override { gRs232PortTable.connectPrinterCable(0); }
    void printSerialText(const char* text) override { gRs232PortTable.printText(text, 0); }
    void removeSerialPrinter() override { gRs232PortTable.removePrinterCable(0); }
    void printFeatureImage(const CountPtr<Feature>& feature) override { printArchivedFeatureImage(feature); }
};

UnitPrintClient gPrintClient;

}  // namespace

void installReportLinks()
{
    setReports(&reportsService());
    setPrintClient(&gPrintClient);
}

void restoreReportLinks()
{
    setPrintClient(nullptr);
    setReports(nullptr);
}
