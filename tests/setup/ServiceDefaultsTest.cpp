// Without the archive and the setup centre installed, their defaults answer as if nothing were
// there: a window is not made (the caller keeps its place), the mode reads 0, no setup page is
// open; each says once that it is not connected.
#include "module/NotConnected.h"
#include "services/Archive.h"
#include "services/Setup.h"
#include "support/TestSupport.h"
#include "ui/Control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

struct Case {
    const char* function;
    std::function<bool()> call;  // true when the default claimed an answer
};

TEST(ServiceDefaults, answerNothingAndSayOnceThatTheyAreNotConnected)
{
    CountPtr<Control> window;
    const Case cases[] = {
        {"Archive::makeDataBar", [&] { return archive().makeDataBar(window) || window.isValid(); }},
        {"Archive::getMode", [] { return archive().getMode() != 0; }},
        {"Setup::isShownPage", [] { return setupCentre().isShownPage(nullptr); }},
        {"Setup::leaveSetupCentre",
         [] {
             setupCentre().leaveSetupCentre();
             return false;
         }},
    };
    const bool noticesWere = notConnectedNotices();
    setNotConnectedNotices(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        LogCapture log;
        EXPECT_FALSE(c.call());
        EXPECT_FALSE(c.call());
        const std::string line = std::string(c.function) + " not connected";
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1);
    }
    setNotConnectedNotices(noticesWere);
}

}  // namespace
