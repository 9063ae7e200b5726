// Every end-to-end test ends with the bus's registrations as it found them: its program runs
// and the stand-ins it registers before them (a keyboard that answers, a main command) go with it.
#include "module/CommandBus.h"

#include <gtest/gtest.h>

namespace {

class BusPerTestListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { commandBus().saveRegistrations(mFound); }
    void OnTestEnd(const testing::TestInfo&) override { commandBus().restoreRegistrations(mFound); }

private:
    BusRegistrations mFound;
};

const bool gBusPerTest = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new BusPerTestListener);
    return true;
}();

}  // namespace
