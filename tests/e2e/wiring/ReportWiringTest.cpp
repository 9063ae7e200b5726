// The reports' and the printer's links: printed pages, report formulas and destinations. The checks
// run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "hpprinter/PrinterService.h"
#include "measure/MainKeys.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "reports/ReportFormula.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportsService.h"
#include "serial/GaugeInput.h"
#include "serial/Rs232PortTable.h"
#include "services/PartModel.h"
#include "services/Printer.h"
#include "services/Reports.h"
#include "services/Serial.h"
#include "storage/FileIoUsb.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wiring {
namespace {

// PRINT on the feature view prints the feature's panel as a page of the printer kit: one PDF of
// one page with its picture in the print folder; the shell's printer questions are the kit's
// answers.
void featurePrintReachesThePage()
{
    {
        PrintFolderScope print;
        std::vector<uint16_t> screen(800 * 600, 0xFFFF);
        std::fill(screen.begin() + 800 * 100, screen.begin() + 800 * 110, uint16_t{0});
        EXPECT_EQ(&reports(), &reportsService());
        EXPECT_TRUE(reports().printScreenPage(screen.data(), 663, 463, 800));
        EXPECT_EQ(printedPages(print.folder), 1);
    }
    {
        PrintFolderScope print;
        gFeatureList->clear();
        ASSERT_TRUE(partModel().addTestPointFeature(1.0, 2.0, 3.0));
        CountPtr<Feature> point;
        ASSERT_TRUE(gFeatureList->getAt(0, point));
        KeepGlobal<CountPtr<Feature>> last(gLastFeature);
        ScopedUnitState mode;
        gLastFeature = point;
        mode.setViewMode(2);  // the feature view
        EXPECT_TRUE(measureKeyPress(kKeyPrint));
        EXPECT_EQ(printedPages(print.folder), 1);
    }
    gFeatureList->clear();

    EXPECT_EQ(&printer(), &printerService()) << "the shell's printer questions are the USB printer's";
    String model;
    ParamList input, output;
    input.setShort(0, 0);  // the text pointer is the second cell
    input.setPointer(1, &model);
    CMD_Execute("GetPrinterModel", input, output);
    EXPECT_TRUE(model == String("Deskjet 6500"));
    String mode;
    input.setPointer(1, &mode);
    CMD_Execute("IsPrinterTextCapable", input, output);
    EXPECT_TRUE(mode == gCurrentText->getText("PrinterTextMode"));
}

// Every name of the report formula table has its handler in the formula table; the polar
// tolerance fields of the Tolerance Report stay unknown names.
void reportFormulasAnswerByName()
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream table(std::string(source) + "/assets/reports/formulas.tsv");
    ASSERT_TRUE(table.good());
    CountPtr<Feature> none;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string name = line.substr(0, line.find('\t'));
        ParamList input;
        ParamList output;
        input.setPointer(0, &none);
        EXPECT_EQ(CMD_ExecuteFormula(name.c_str(), input, output), 1) << name;
    }
    ParamList input;
    ParamList output;
    input.setPointer(0, &none);
    EXPECT_EQ(CMD_ExecuteFormula("GTF_nomr", input, output), 0);
    CountPtr<Feature> point(new PointFeature);
    double value = 0.0;
    String text;
    int32_t kind = 0;
    String label;
    EXPECT_TRUE(evaluateReportFormula(point, "blank", value, text, kind, label));
    EXPECT_EQ(utf8(text), " ");
}

// The start-up built the six report templates; PRINT prints the feature list as a report, on the
// USB printer a PDF with the feature and its position as the display writes it, on the file
// destination "otprint.txt", on the serial device port 0.
void printedReportsReachTheirDestinations()
{
    EXPECT_EQ(&reports(), &reportsService()) << "the start-up built the report templates";
    EXPECT_EQ(gReportManager.templateCount(), 6u);
    gFeatureList->clear();
    ASSERT_TRUE(partModel().addTestPointFeature(1.25, 2.5, 3.0));
    CountPtr<Feature> point;
    ASSERT_TRUE(gFeatureList->getAt(0, point));
    const int32_t destination = gSetupSettings->getPrintDestination();
    const int32_t button = gSetupSettings->getPrintButton();
    gSetupSettings->setPrintButton(0);
    ParamList input, output;
    {
        PrintFolderScope print;
        gSetupSettings->setPrintDestination(0);
        EXPECT_EQ(CMD_Execute("Print", input, output), 1);
        std::string text;
        if (FILE* pipe =
                popen(("pdftotext -layout '" + print.folder.file("job-0001.pdf") + "' - 2>/dev/null").c_str(), "r")) {
            char chunk[512];
            while (fgets(chunk, sizeof chunk, pipe) != nullptr)
                text += chunk;
            pclose(pipe);
        }
        EXPECT_NE(text.find("Tarvo Feature Printout"), std::string::npos) << text;
        EXPECT_NE(text.find(utf8(point->getName())), std::string::npos) << text;
        EXPECT_NE(text.find("1.2500"), std::string::npos) << text;
    }
    char path[4096];
    ASSERT_TRUE(FileIoUsb::completeName("otprint.txt", path, sizeof path));
    std::filesystem::remove(path);
    gSetupSettings->setPrintDestination(2);
    EXPECT_EQ(CMD_Execute("Print", input, output), 1);
    std::ifstream file(path);
    std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("Tarvo Feature Printout"), std::string::npos);
    std::filesystem::remove(path);

    // The serial device is port 0's printer: on this unit the emulated port's file. The gauge that
    // this unit's start-up gave the port would make the printer ask for its cable, a box that no
    // one answers inside this check: the port's own devices take it for the print.
    LogCapture log;
    ASSERT_TRUE(gRs232PortTable.resetDevices(0));
    gSetupSettings->setPrintDestination(1);
    EXPECT_EQ(CMD_Execute("Print", input, output), 1);
    const std::string port = std::string(std::getenv("TARVO_HOME")) + "/COM1_debug.txt";
    std::string sent;
    waitUntil([&] {
        std::ifstream in(port, std::ios::binary);
        sent.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return sent.find("Tarvo Feature Printout") != std::string::npos;
    });
    EXPECT_NE(sent.find("Tarvo Feature Printout"), std::string::npos) << sent;
    EXPECT_FALSE(log.contains("not connected")) << "no default answered the print";
    attachMitutoyoGauge();  // as the start-up left the port
    gSetupSettings->setPrintDestination(destination);
    gSetupSettings->setPrintButton(button);
    gFeatureList->clear();
}

const Links kReportLinks{
    {"feature print", featurePrintReachesThePage},
    {"report formulas", reportFormulasAnswerByName},
    {"printed reports", printedReportsReachTheirDestinations},
};

}  // namespace
}  // namespace wiring
