// A page step of the feature list on the main screen as the part grows to 100, 1,000 and 4,500
// probed points: "Do Paged Scroll" a page down and back up in turn, as the list's page keys send
// it, each with the main-loop step that shows the page. Prints the median and the longest of 20 pages at each size; the cost should
// not grow with the list.
#include "UnitRun.h"

#include "clientex/MainLoop.h"
#include "features/core/FeatureList.h"
#include "module/CommandBus.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kSizes[] = {100, 1000, 4500};
constexpr int32_t kPages = 20;
bool gDone = false;

double pageStep(int16_t direction)
{
    ParamList input;
    ParamList output;
    input.setShort(0, static_cast<uint16_t>(direction));
    const double start = benchUnit::seconds();
    CMD_Execute("Do Paged Scroll", input, output);
    mainLoopStep(false, false);
    return benchUnit::seconds() - start;
}

void measure(void*)
{
    if (benchUnit::answerNo() || !gMainStarted || gDone)
        return;
    gDone = true;
    std::printf("feature list page: features, page step (median of %d), longest\n", kPages);
    double previous = 0;
    int32_t previousSize = 0;
    for (int32_t size : kSizes) {
        clearPartFeatures();
        benchUnit::addPoints(size);
        // From the top, a page down and back up in turn: every step shows another page.
        for (int32_t i = 0; i < size / 4 + 2; ++i)
            pageStep(0);
        std::vector<double> took;
        for (int32_t i = 0; i < kPages; ++i)
            took.push_back(pageStep(static_cast<int16_t>(1 - i % 2)));
        std::sort(took.begin(), took.end());
        const double median = took[took.size() / 2];
        std::printf("%6d %9.2f ms %8.2f ms", size, median * 1000, took.back() * 1000);
        benchUnit::printGrowth(previous, median, previousSize, size);
        std::printf("\n");
        previous = median;
        previousSize = size;
    }
    clearPartFeatures();
}

}  // namespace

int main()
{
    benchUnit::Folder folder;
    benchUnit::firstStart();
    benchUnit::run(measure, 20);
    return gDone ? 0 : 1;
}
