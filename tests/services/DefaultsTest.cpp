// The defaults made from the table answer as if nothing were attached, out-parameters included,
// and each says once in the running program that it is not connected; a quiet one says nothing.
#include "module/NotConnected.h"
#include "services/AxisBoard.h"
#include "services/ErrorCorrection.h"
#include "services/PartModel.h"
#include "services/Printer.h"
#include "services/Video.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The function returns whether one call gave the unattached answer. Its name must be spelled as in
// the log, since the expected notice is built from it; logs is false only for a default that stays
// quiet.
struct Case {
    const char* function;
    std::function<bool()> answersAsUnattached;
    bool logs = true;
};

TEST(ServiceDefaults, answerAsIfNothingWereAttachedAndSayOnceThatTheyAreNotConnected)
{
    const Case cases[] = {
        {"Printer::printerTextCapable", [] { return printer().printerTextCapable() == -1; }},
        {"Video::currentMagnificationIndex", [] { return video().currentMagnificationIndex() == -1; }},
        {"AxisBoard::getCounts",
         [] {
             // The arrays start at 9 and true, so zeros and false afterwards show that the default
             // wrote every element rather than leaving them alone.
             int32_t counts[4] = {9, 9, 9, 9}, second[4] = {9, 9, 9, 9};
             bool errors[4] = {true, true, true, true};
             const bool read = axisBoard().getCounts(counts, second, errors);
             return !read && std::all_of(counts, counts + 4, [](int32_t c) { return c == 0; }) &&
                    std::all_of(second, second + 4, [](int32_t c) { return c == 0; }) &&
                    std::none_of(errors, errors + 4, [](bool e) { return e; });
         }},
        {"ErrorCorrection::loadCorrectionTables",
         [] {
             // There is no result to check, so the case rests on the log count alone.
             errorCorrection().loadCorrectionTables();
             return true;
         }},
        {"PartModel::restoreFeaturesAside",
         [] {
             partModel().restoreFeaturesAside();
             return true;
         },
         false},
    };
    // The switch outlives this test, so its earlier value is kept and put back after the loop.
    const bool noticesWere = notConnectedNotices();
    setNotConnectedNotices(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        LogCapture log;
        EXPECT_TRUE(c.answersAsUnattached());
        // The second call must answer the same but add no notice: a logging default ends with a
        // count of 1, not 2, and a quiet one with 0.
        EXPECT_TRUE(c.answersAsUnattached());
        const std::string line = std::string(c.function) + " not connected";
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  c.logs ? 1 : 0);
    }
    // EXPECT checks carry on after a failure, so a failed case still reaches this line.
    setNotConnectedNotices(noticesWere);
}

}  // namespace
