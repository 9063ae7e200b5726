// The unit state in the running program, as its owners write it. The checks run inside the one run
// of the program (WiringRun.h).
#include "WiringRun.h"

#include "measure/MeasureState.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "services/UnitState.h"
#include "support/ScopedUnitState.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

// The unit state follows its owners in the running program: the measurement, the setup centre,
// the main window's view mode and the DRO switch (the program manager's state and the modal
// windows in their own checks); the main screens are built and their first status step has run.
void unitStateFollowsItsOwners()
{
    EXPECT_TRUE(gUnitState.mainScreensBuilt());
    EXPECT_FALSE(gUnitState.mainStartupPending());
    EXPECT_EQ(gUnitState.program(), gProgramManager.getState());

    const bool measuring = gMeasuring;
    testUnit().setMeasuring(true);
    EXPECT_TRUE(gUnitState.measuring());
    testUnit().setMeasuring(measuring);

    const bool setup = gSetupActive;
    testUnit().setSetupActive(true);
    EXPECT_TRUE(gUnitState.setupActive());
    testUnit().setSetupActive(setup);

    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    const int32_t mode = gUnitState.viewMode();
    window->setViewMode(mode == 1 ? 0 : 1, 0);
    EXPECT_EQ(gUnitState.viewMode(), mode == 1 ? 0 : 1);
    window->setViewMode(mode, 0);
    EXPECT_EQ(gUnitState.viewMode(), mode);

    const bool autoDro = gAutoDroEnabled;
    testUnit().setAutoDroEnabled(!autoDro);
    EXPECT_EQ(gUnitState.autoDroEnabled(), !autoDro);
    testUnit().setAutoDroEnabled(autoDro);
}

const Links kUnitStateLinks{
    {"unit state", unitStateFollowsItsOwners},
};

}  // namespace
}  // namespace wiring
