// The section "Printer" of the unit folder's "tarvo.ini" as the running program takes it at its
// start: the printer reports the model that DeviceId names, PRINT hands the report's PDF to the
// Spooler's lp destination, and the job is numbered after the highest one in the print folder.
#include "ShellRoad.h"

#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathCircle.h"
#include "hpprinter/PrintedFiles.h"
#include "hpprinter/TarvoSystemServices.h"
#include "hpprinter/UsbPrinter.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "reports/ReportTemplate.h"
#include "screens/core/MainHandlers.h"
#include "services/PartModel.h"
#include "string/String.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PrinterRoad {
    FakeHost* host = nullptr;
    bool printing = false;
    std::string model;
    int32_t printed = 0;
    bool done = false;
};

PrinterRoad gPrinterRoad;

std::string narrow(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Once the main screen stands: the setup commands' printer model, then PRINT's report on the USB
// printer.
void printerRoadIdle(void*)
{
    // The print's wait for lp steps the loop without waiting on the host: the clock of this host
    // moves only on a wait, so the road lets it run on meanwhile.
    if (gPrinterRoad.printing) {
        gPrinterRoad.host->advanceClock(1);
        return;
    }
    if (shellRoad::answerNo() || gPrinterRoad.done || !gMainStarted || isMainStartupPending())
        return;
    gPrinterRoad.done = true;
    String model;
    ParamList input, output;
    input.setShort(0, 0);  // the text pointer is the second cell
    input.setPointer(1, &model);
    CMD_Execute("GetPrinterModel", input, output);
    gPrinterRoad.model = narrow(model);
    partModel().addTestPointFeature(1.25, 2.5, 3.0);
    gSetupSettings->setPrintDestination(0);
    gSetupSettings->setPrintButton(0);
    ParamList none, answer;
    gPrinterRoad.printing = true;
    gPrinterRoad.printed = CMD_Execute("Print", none, answer);
    gPrinterRoad.printing = false;
}

// The unit folder TARVO_HOME names while it lives.
class UnitHome {
public:
    UnitHome()
    {
        const char* saved = std::getenv("TARVO_HOME");
        mHad = saved != nullptr;
        mSaved = mHad ? saved : "";
        setenv("TARVO_HOME", folder.path().c_str(), 1);
    }
    ~UnitHome()
    {
        if (mHad)
            setenv("TARVO_HOME", mSaved.c_str(), 1);
        else
            unsetenv("TARVO_HOME");
    }
    UnitHome(const UnitHome&) = delete;
    UnitHome& operator=(const UnitHome&) = delete;

    TempDir folder;

private:
    bool mHad = false;
    std::string mSaved;
};

}  // namespace

TEST(PrinterRoad, thePrinterSectionOfTarvoIniReachesTheRunningUnit)
{
    UnitHome home;
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    PrintFolder print;
    StandInLp lp(print);
    // Jobs of earlier days: the next follows the highest number, not their count; a page's
    // picture is no job.
    for (const char* earlier : {"job-0007.pdf", "job-0041.pdf", "job-0900-p1.png"})
        std::ofstream(print.file(earlier)) << "earlier";
    std::ofstream(home.folder.file("tarvo.ini"))
        << "[Printer]\nSpooler=desk\nDeviceId=MFG:HP;MDL:Deskjet 6540;CMD:PCL;CLS:PRINTER;\n";
    // A unit's printer is attached by its first question after the start, as in a fresh process.
    TarvoSystemServices* before = gUsbPrinter.exchangeServices(nullptr);
    gPrinterRoad = PrinterRoad();
    {
        FakeHost host;
        host.setStepLimit(50000);
        host.pause(20 * Host::kTimerPeriodMs);
        host.quit(0);
        gPrinterRoad.host = &host;
        setShellHost(&host);
        addIdleCallback(printerRoadIdle, nullptr);
        EXPECT_EQ(runProgram(), 0);
        removeIdleCallback(printerRoadIdle);
        gDemoStage.reset();
        setShellHost(nullptr);
        shellParts() = defaultShellParts();
    }
    delete gUsbPrinter.exchangeServices(before);
    TarvoSystemServices::setDeviceId("");
    gMainStarted = false;

    ASSERT_TRUE(gPrinterRoad.done);
    EXPECT_EQ(gPrinterRoad.model, "Deskjet 6540") << "the model the ini's identification names";
    EXPECT_EQ(gPrinterRoad.printed, 1);
    EXPECT_EQ(lp.arguments(), "-d desk -- " + print.file("job-0042.pdf"));
}

namespace {

// The languages the Languages page offers, by their setting's code and text table.
struct OfferedLanguage {
    int32_t code;
    const char* table;
};
constexpr OfferedLanguage kOfferedLanguages[] = {{0, "en"}, {1, "de"},      {2, "fr"},      {3, "it"}, {4, "cs"},
                                                 {5, "es"}, {6, "zh-hans"}, {7, "zh-hant"}, {8, "ja"}, {11, "ru"}};

std::map<std::string, std::string> textTable(const char* language)
{
    std::map<std::string, std::string> texts;
    std::ifstream file(std::string(TARVO_TEST_SOURCE_DIR "/assets/text/") + language + ".tsv");
    for (std::string line; std::getline(file, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos)
            texts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return texts;
}

// The columns of pdftotext's fixed grid (one a cell of the printed line) at which a table line of
// the report has its column marks: "+" in a rule line, "|" in the others. The grid gives each
// character a column of its own: a Chinese or Japanese one is followed by the blank of its
// second cell.
std::vector<std::size_t> columnMarks(const std::string& line)
{
    const char mark = line[0] == '+' ? '+' : '|';
    std::vector<std::size_t> marks;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
            continue;
        if (line[i] == mark)
            marks.push_back(column);
        ++column;
    }
    return marks;
}

std::string withoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

struct LanguageRoad {
    FakeHost* host = nullptr;
    int32_t nextLanguage = -1;  // the code to choose at the end of the run; -1: none
    bool print = false;
    bool printing = false;
    bool done = false;
    int32_t printed = 0;
};

LanguageRoad gLanguageRoad;

// Once the main screen stands: a circle measured and PRINT's report on the USB printer, then the
// next language chosen, to be taken at the next start.
void languageRoadIdle(void*)
{
    if (gLanguageRoad.printing) {
        gLanguageRoad.host->advanceClock(1);
        return;
    }
    if (shellRoad::answerNo() || gLanguageRoad.done || !gMainStarted || isMainStartupPending())
        return;
    gLanguageRoad.done = true;
    if (gLanguageRoad.print) {
        auto* result = new MathCircle;
        result->setCenterPos(PosVec(12.5, -3.25, 0.0));
        result->setRadius(2.0);
        result->setProjection(Projection::kXY);
        CountPtr<Feature> circle(new CircleFeature);
        circle->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(circle);
        gSetupSettings->setPrintDestination(0);
        gSetupSettings->setPrintButton(0);
        ParamList none, answer;
        gLanguageRoad.printing = true;
        gLanguageRoad.printed = CMD_Execute("Print", none, answer);
        gLanguageRoad.printing = false;
    }
    if (gLanguageRoad.nextLanguage >= 0)
        gSetupSettings->setLanguage(gLanguageRoad.nextLanguage);
}

void languageRoadRun(bool print, int32_t nextLanguage)
{
    gLanguageRoad = LanguageRoad();
    gLanguageRoad.print = print;
    gLanguageRoad.nextLanguage = nextLanguage;
    // A new language is taken at the program's next start, which makes its report templates anew.
    gReportManager.removeAll();
    FakeHost host;
    host.setStepLimit(50000);
    host.pause(20 * Host::kTimerPeriodMs);
    host.quit(0);
    gLanguageRoad.host = &host;
    setShellHost(&host);
    addIdleCallback(languageRoadIdle, nullptr);
    EXPECT_EQ(runProgram(), 0);
    removeIdleCallback(languageRoadIdle);
    gDemoStage.reset();
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
    gMainStarted = false;
    EXPECT_TRUE(gLanguageRoad.done);
}

}  // namespace

// A unit in each language the Languages page offers prints its report in it: PRINT's PDF holds
// the table's column titles and the circle's name as the language writes them, and every line
// of the table has its column marks where the rule line has them (a Chinese or Japanese
// character taking two cells).
TEST(PrinterRoad, theReportPrintsInEachOfferedLanguageWithItsColumnsInLine)
{
    UnitHome home;
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());
    PrintFolder print;
    const auto english = textTable("en");
    languageRoadRun(false, kOfferedLanguages[0].code);
    for (std::size_t k = 0; k < std::size(kOfferedLanguages); ++k) {
        const OfferedLanguage& language = kOfferedLanguages[k];
        SCOPED_TRACE(language.table);
        const std::vector<std::string> before = print.pdfs();
        languageRoadRun(true, k + 1 < std::size(kOfferedLanguages) ? kOfferedLanguages[k + 1].code : 0);
        EXPECT_EQ(gLanguageRoad.printed, 1);
        const std::vector<std::string> after = print.pdfs();
        ASSERT_GT(after.size(), before.size());
        std::string pdf;
        for (const std::string& name : after)
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
                pdf = name;
        const std::string text = runTool("pdftotext -fixed 7.2 -enc UTF-8 '" + print.file(pdf) + "' -");
        auto texts = textTable(language.table);
        auto textOf = [&](const char* key) {
            std::string t = texts.count(key) != 0 ? texts[key] : english.at(key);
            const auto first = t.find_first_not_of(' ');
            return first == std::string::npos ? t : t.substr(first);
        };
        std::vector<std::string> table;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto first = line.find_first_not_of(' ');
            if (first != std::string::npos && (line[first] == '|' || line[first] == '+'))
                table.push_back(line.substr(first));
        }
        ASSERT_GE(table.size(), 6u) << text;
        // The heading row holds every column's title (a wide character's second cell a blank).
        std::string heading;
        for (const std::string& line : table)
            if (withoutBlanks(line).find(textOf("TolReportActualAPD")) != std::string::npos)
                heading = line;
        for (const char* key : {"TolReportName", "TolReportActualAPD", "TolReportNomZone", "TolReportDevTPA",
                                "TolReportMin", "TolReportMaxEPD", "TolReportMMPP"})
            EXPECT_NE(withoutBlanks(heading).find(withoutBlanks(textOf(key))), std::string::npos) << key << " in\n"
                                                                                                  << text;
        EXPECT_NE(withoutBlanks(text).find("||" + textOf("PrintedTypeCircle") + "1|X"), std::string::npos)
            << "the circle's row in\n"
            << text;
        // Every line of the table below the header box has its marks where the rule line has them.
        std::vector<std::size_t> rule;
        bool below = false;
        for (const std::string& line : table) {
            if (line == heading)
                below = true;
            if (line[0] == '+' && rule.empty() && below)
                rule = columnMarks(line);
        }
        ASSERT_FALSE(rule.empty()) << text;
        below = false;
        for (const std::string& line : table) {
            below = below || line == heading;
            if (below) {
                EXPECT_EQ(columnMarks(line), rule) << line << "\n" << text;
            }
        }
    }
}
