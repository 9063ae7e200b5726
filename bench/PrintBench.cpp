// PRINT of the feature list to the USB printer as the report grows to 6, 53 and 237 pages of
// probed points: the time a page costs and the longest the unit goes without taking its input
// (the gap between two main-loop steps' input parts) while the print runs.
#include "UnitRun.h"

#include "clientex/HostShell.h"
#include "features/core/FeatureList.h"
#include "module/CommandBus.h"
#include "reports/PrintDevice.h"
#include "reports/PrintJob.h"
#include "reports/PrintJobSettings.h"
#include "reports/ReportTemplate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The page counts; the command line may name others.
std::vector<int32_t> gPages = {6, 53, 237};
bool gDone = false;

// Lays the report out and counts its pages, printing nothing.
class PageCounter : public PrintDevice {
public:
    void write(const String& text) override
    {
        char bytes[2048] = {};
        text.getChars(bytes, sizeof bytes);
        countLines(bytes);
    }
    void newPage() override
    {
        ++mPages;
        PrintDevice::newPage();
    }
    int32_t pages() const { return mPages; }

private:
    int32_t mPages = 1;
};

int32_t reportPages()
{
    int32_t index = 0;
    loadPrintJobSettings(index);
    gReportManager.setSelectedTemplate(index);
    PageCounter counter;
    CountPtr<ReportTemplate> report = gReportManager.getSelectedTemplate();
    if (report.isValid())
        report->print(counter, kPrintUsbPrinter, gReportManager.getSelectedIndex());
    return counter.pages();
}

// The input part of every main-loop step, nested ones included, notes when it ran.
void (*gInput)() = nullptr;
double gLastInput = 0;
double gLongestGap = 0;
bool gWatching = false;

void timedInput()
{
    const double now = benchUnit::seconds();
    if (gWatching && now - gLastInput > gLongestGap)
        gLongestGap = now - gLastInput;
    gLastInput = now;
    gInput();
}

void measure(void*)
{
    if (benchUnit::answerNo() || !gMainStarted || gDone)
        return;
    gDone = true;
    gInput = shellParts().processInputEvents;
    shellParts().processInputEvents = timedInput;
    std::printf("print: pages, features, whole print, per page, longest step\n");
    // The run's first print sets up the printer kit, its fonts and folder once: shown apart.
    gPages.insert(gPages.begin(), 1);
    double previous = 0;
    int32_t previousPages = 0;
    for (const int32_t& pages : gPages) {
        clearPartFeatures();
        // Points at the rate the last layout filled its pages, twice, then half a page more or less
        // until the pages fit.
        benchUnit::addPoints(40);
        double perPage = 40.0 / reportPages();
        for (int32_t round = 0; round < 2; ++round) {
            const auto estimate = static_cast<int32_t>(perPage * (pages - 0.5));
            benchUnit::addPoints(estimate > gFeatureList->getCount() ? estimate - gFeatureList->getCount() : 0);
            perPage = static_cast<double>(gFeatureList->getCount()) / reportPages();
        }
        const int32_t half = std::max(1, static_cast<int32_t>(perPage / 2));
        for (int32_t tries = 0, laid = reportPages(); laid != pages && tries < 12; ++tries, laid = reportPages()) {
            if (laid < pages)
                benchUnit::addPoints(half);
            CountPtr<Feature> last;
            for (int32_t k = 0; laid > pages && k < half && gFeatureList->getAt(gFeatureList->getCount() - 1, last);
                 ++k)
                gFeatureList->removeById(last->getId());
        }
        const int32_t laidOut = reportPages();
        ParamList input;
        ParamList output;
        gLongestGap = 0;
        gWatching = true;
        const double start = benchUnit::seconds();
        gLastInput = start;
        CMD_Execute("Print", input, output);
        const double took = benchUnit::seconds() - start;
        timedInput();
        gWatching = false;
        std::printf("%5d %7d %9.2f s %7.3f s %8.0f ms", laidOut, gFeatureList->getCount(), took, took / laidOut,
                    gLongestGap * 1000);
        if (&pages == &gPages.front()) {
            std::printf("   the run's first print\n");
            continue;
        }
        benchUnit::printGrowth(previous, took, previousPages, laidOut);
        std::printf("\n");
        previous = took;
        previousPages = laidOut;
    }
    shellParts().processInputEvents = gInput;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        gPages.clear();
    for (int i = 1; i < argc; ++i)
        gPages.push_back(std::max(1, std::atoi(argv[i])));
    benchUnit::Folder folder;
    benchUnit::firstStart();
    benchUnit::run(measure, 20);
    return gDone ? 0 : 1;
}
