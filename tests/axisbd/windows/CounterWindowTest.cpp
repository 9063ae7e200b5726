/*
 * Takes the counter window of one axis through its life against the recording board. The window
 * takes the board's count as its zero on opening, then each update reads the count again, shows
 * the difference in millimetres and beeps when the read carries an error flag. Buttons reach it by
 * number through the command bus. The steps share one window and build on each other's counts, so
 * their order matters.
 */
#include "AxisWindowsFixture.h"

#include "axisbd/windows/SingleAxisCounterWindow.h"
#include "misc/TimerCmdList.h"
#include "string/QuickString.h"
#include "ui/TextField.h"

namespace {

using CounterWindowTest = AxisWindowsTest;

std::string narrow(const String& text) { return QuickString(text).c_str(); }

// The text of the label right of "ScaleErrors".
std::string errorLabel(SingleAxisCounterWindow& window)
{
    ControlIterator it(*window.getChildren());
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        auto* field = dynamic_cast<TextField*>(&*child);
        if (field != nullptr && child->getRect()->getLeft() == 170)
            return narrow(field->getText());
    }
    return "(none)";
}

int32_t pressButton(int16_t id)
{
    ParamList input;
    input.setShort(0, id);
    ParamList output;
    return CMD_Execute("EC Counter Button", input, output);
}

TEST_F(CounterWindowTest, ShowsTheTravelSinceItsZeroAndCountsScaleErrors)
{
    CMD_Register("EC Counter Button", ecCounterButtonCommand);
    gSetupSettings->setEncoderResolution(0, 0.0005);
    mBoard.counts[0] = 5000;
    auto* window = new SingleAxisCounterWindow(0);
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    EXPECT_EQ(*window->getRect(), ScrRect(275, 210, 525, 390));
    EXPECT_EQ(gSingleAxisCounterWindow, window);
    EXPECT_EQ(window->getZeroCount(), 5000);
    EXPECT_EQ(errorLabel(*window), "0");

    mBoard.counts[0] = 6000;
    runIdleCallbacks();
    EXPECT_EQ(narrow(window->getPreviousText()), "    0.5000") << "1000 counts of 0.0005 mm";
    EXPECT_EQ(mBeeper.beeps, 0);

    // Each read takes one flag off the queue, so three updates see error, none, error: two errors
    // and two beeps.
    mBoard.errors = {true, false, true};
    for (int i = 0; i < 3; ++i)
        window->update();
    EXPECT_EQ(window->getScaleErrors(), 2);
    EXPECT_EQ(mBeeper.beeps, 2) << "one beep per reported error";
    EXPECT_EQ(errorLabel(*window), "2");

    pressButton(SingleAxisCounterWindow::kZeroId);
    EXPECT_EQ(window->getScaleErrors(), 0);
    EXPECT_EQ(window->getZeroCount(), 6000);
    EXPECT_EQ(narrow(window->getPreviousText()), "))))))))))") << "every character is drawn again";
    EXPECT_EQ(errorLabel(*window), "0");
    window->update();
    EXPECT_EQ(narrow(window->getPreviousText()), "    0.0000");

    // A failed read leaves the last text standing instead of showing a false position.
    mBoard.readsFail = true;
    window->update();
    EXPECT_EQ(narrow(window->getPreviousText()), "    0.0000");

    // Ok takes the window off the desktop and clears the global pointer, but held still owns the
    // object. The idle step is therefore checked after that last reference is dropped.
    pressButton(SingleAxisCounterWindow::kOkId);
    EXPECT_EQ(gSingleAxisCounterWindow, nullptr);
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_EQ(pressButton(1), 0) << "no window, nothing to do";
    held = nullptr;
    EXPECT_EQ(getFirstIdleCallback(), nullptr) << "the idle step went with the window";
}

}  // namespace
