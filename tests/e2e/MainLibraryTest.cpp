// The main command library as the running program registers it: every name of its table on the
// bus, the paint events coalesced and the view events queued each time, the toolkit's handlers
// bound, and the names whose handlers are not built answered by a placeholder.
#include "tarvo/MainLibrary.h"
#include "module/CommandBus.h"
#include "services/UnitState.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "ui/DesktopWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int gPaints = 0;
int gShowFl = 0;

int32_t countPaint(ParamList&, ParamList&)
{
    ++gPaints;
    return 0;
}

int32_t countShowFl(ParamList&, ParamList&)
{
    ++gShowFl;
    return 0;
}

class MainLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerMainLibrary();
        mWasRunning = G_moduleState.load();
        G_moduleState = true;
    }
    void TearDown() override
    {
        EVT_ProcessEvents();
        G_moduleState = mWasRunning;
    }
    bool mWasRunning = false;
};

}  // namespace

TEST_F(MainLibrary, theTableHoldsTheCommandsThenTheEventsInOrder)
{
    ASSERT_EQ(mainLibraryCommandCount(), 121);
    EXPECT_STREQ(mainLibraryCommandName(0), "Not Implemented");
    EXPECT_STREQ(mainLibraryCommandName(120), "DeleteProgArea");
    EXPECT_EQ(mainLibraryCommandName(121), nullptr);
    ASSERT_EQ(mainLibraryEventCount(), 29);
    EXPECT_STREQ(mainLibraryEventName(0), "Start Tarvo Event");
    EXPECT_STREQ(mainLibraryEventName(28), "SendFourPlus");
    EXPECT_EQ(mainLibraryEventName(-1), nullptr);

    // Every event exists with its priority: a subscription with another one is refused.
    for (int32_t i = 0; i < mainLibraryEventCount(); ++i) {
        SCOPED_TRACE(mainLibraryEventName(i));
        EXPECT_EQ(EVT_Register(mainLibraryEventName(i), 1, true, countPaint), 0u);
    }
}

TEST_F(MainLibrary, paintIsCoalescedAndShowFlIsQueuedEachTime)
{
    const uint32_t paint = EVT_Register("Paint", 255, false, countPaint);
    const uint32_t showFl = EVT_Register("Show FL Event", 128, true, countShowFl);
    ASSERT_NE(paint, 0u);
    ASSERT_NE(showFl, 0u);
    gPaints = 0;
    gShowFl = 0;
    // The main library's own "Show FL Event" handler switches the view; the test puts it back.
    const UnitState unit = gUnitState;
    ParamList end;
    end.setLong(0, 0);
    EVT_SetEventName("Paint");
    EVT_SetEventName("Paint");
    EVT_SetEventName("Show FL Event", end);
    EVT_SetEventName("Show FL Event", end);
    EVT_ProcessEvents();
    EXPECT_EQ(gPaints, 1);
    EXPECT_EQ(gShowFl, 2);
    EVT_Unregister(paint);
    EVT_Unregister(showFl);
    testUnit().play(unit);
}

TEST_F(MainLibrary, toolkitNamesAreTheToolkitsAndTheLastPlaceholderIsBuilt)
{
    gDesktop = new DesktopWindow;
    ParamList input;
    ParamList output;
    CMD_Execute("Signal Measurement Failure", input, output);
    EXPECT_EQ(gDesktop->getPendingFailure(), 1);  // without input: the ordinary measurement failure
    ParamList running;
    running.setLong(0, 1);
    CMD_Execute("Signal Measurement Failure", running, output);
    EXPECT_EQ(gDesktop->getPendingFailure(), 2);
    gDesktop = nullptr;

    // The magnifications page's next-magnification command was the last name without its handler.
    LogCapture log;
    CMD_Execute("Setup Select Next Mag", input, output);
    EXPECT_FALSE(log.contains("Not built yet"));
}
