/*
 * Calls two commands on the bus by name after registerToolkitCommands and checks the globals they
 * leave: the 6 from input slot 0, and pending failure 4 on the desktop.
 */
#include "UiFixture.h"

#include "ui/MessageBoxWindow.h"
#include "ui/ToolkitCommands.h"

namespace {

// The one start-up call makes the toolkit's commands answer.
TEST_F(UiTest, ToolkitCommandsAnswerAfterTheirRegistration)
{
    registerToolkitCommands();
    ParamList input;
    ParamList output;
    input.setShort(0, 6);
    gMessageBoxResult = 0;
    CMD_Execute("Message Box Handler", input, output);
    EXPECT_EQ(gMessageBoxResult, 6);

    ParamList none;
    CMD_Execute("Signal Change Type Failure", none, output);
    EXPECT_EQ(gDesktop->getPendingFailure(), 4);
    gDesktop->signalFailure(0);
}

}  // namespace
