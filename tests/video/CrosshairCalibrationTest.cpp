// The crosshair pad over the live picture: its moves of the overlay and of the conversions'
// crosshair, FINISH storing the offsets from the picture centre, CANCEL putting back what was,
// and its opening from the password entry on the next main-loop step.
#include "CalibrationFixture.h"

#include "devices/InputEvents.h"
#include "misc/TimerCmdList.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"
#include "ui/DesktopWindow.h"
#include "video/windows/CrosshairCalibration.h"

#include <string>
#include <vector>

namespace {

// The moves and the closing key the open pad is given on its first idle step.
std::vector<int16_t> gMoves;
int32_t gClosingKey = 0;
int gPadsOpened = 0;

// Plays the operator from the idle callback while the pad is open. The moves go through the
// command as they would from a button, and the key at the end closes the pad so that the test can
// go on.
void answerPad(void*)
{
    auto* pad = topWindowOf<XhairCalWindow>();
    // Idle steps also come when no pad is open; these must not count.
    if (pad == nullptr)
        return;
    ++gPadsOpened;
    for (int16_t id : gMoves) {
        ParamList input, output;
        input.setShort(0, static_cast<uint16_t>(id));
        CMD_Execute("VedXhairCalMove", input, output);
    }
    pad->keyPress(gClosingKey);
}

// The overlay's place in whole pixels beside the conversions' centre. The comparison is exact,
// which suits the whole-number offsets used here.
struct Place {
    int32_t drawX, drawY;
    double x, y;
    bool operator==(const Place&) const = default;
};

// Gives absolute places, whereas stored() gives offsets from the picture centre, so the two are
// not comparable with each other.
Place current()
{
    return Place{gVideoDraw.centreX(), gVideoDraw.centreY(), gVideoGeometry.centreX, gVideoGeometry.centreY};
}

Place stored()
{
    Place p{};
    readCrosshairDrawOffset(p.drawX, p.drawY);
    readCrosshairOffset(p.x, p.y);
    return p;
}

class CrosshairCalibrationTest : public CalibrationTest {
protected:
    void SetUp() override
    {
        CalibrationTest::SetUp();
        gPadsOpened = 0;
        addIdleCallback(answerPad, nullptr);
    }
    void TearDown() override
    {
        removeIdleCallback(answerPad);
        // Stored offsets would outlast the test and shift the crosshair in later ones.
        storeCrosshairCalibration(0, 0, 0.0, 0.0);
        CalibrationTest::TearDown();
    }
    static void runPad(std::vector<int16_t> moves, int32_t key)
    {
        gMoves = std::move(moves);
        gClosingKey = key;
        ParamList input, output;
        // With 1 the pad opens and closes within the command, so results can be checked right
        // after it. With 0, as in the password test, opening waits for the posted commands.
        input.setLong(0, 1);
        CMD_Execute("VedXhairCal", input, output);
    }
};

}  // namespace

TEST_F(CrosshairCalibrationTest, finishStoresWhereTheMovesLeftTheCrosshair)
{
    const Place before = current();
    LogCapture log;
    runPad({XhairCalWindow::kUp, XhairCalWindow::kUp, XhairCalWindow::kUp}, kKeyFinish);
    EXPECT_EQ(gPadsOpened, 1);
    // Three steps up give -3 for the overlay and +3 for the conversions, because their y axes run
    // in opposite directions.
    EXPECT_EQ(stored(), (Place{0, -3, 0.0, 3.0}));
    EXPECT_EQ(current(), (Place{before.drawX, before.drawY - 3, before.x, before.y + 3.0}));
    EXPECT_EQ(gSetupCommands, 1) << "the setup centre again";
    EXPECT_TRUE(log.contains("Up"));
}

TEST_F(CrosshairCalibrationTest, cancelPutsBackWhatWasWhenThePadOpened)
{
    storeCrosshairCalibration(2, 1, -1.0, -2.0);
    // Storing is not enough here: the offsets are applied so that the running places already
    // differ from the centre when the pad opens.
    gVideoDraw.applyDrawOffset();
    gVideoGeometry.applyCrosshairOffset();
    const Place before = current();
    struct Case {
        std::vector<int16_t> moves;
        Place place;
    };
    // After a Zero the expected place is the picture centre and not the place before, although the
    // stored offsets stay as they were.
    const Place centre{gVideoDraw.baseCentreX(), gVideoDraw.baseCentreY(), 320.0, 240.0};
    for (const Case& c : {Case{{XhairCalWindow::kLeft, XhairCalWindow::kDown}, before},
                          Case{{XhairCalWindow::kRight, XhairCalWindow::kZero}, centre}}) {
        LogCapture log;
        runPad(c.moves, kKeyCancel);
        EXPECT_EQ(current(), c.place);
        EXPECT_EQ(stored(), (Place{2, 1, -1.0, -2.0})) << "nothing stored";
        EXPECT_TRUE(log.contains(c.place == before ? "Left" : "Zero"));
    }
}

TEST_F(CrosshairCalibrationTest, thePasswordEntryOpensThePadOnTheNextMainLoopStep)
{
    // The setup centre lifts its cover when told that the main screen is shown.
    struct CoverLift final : MainScreenListener {
        int heard = 0;
        void mainScreenShown() override { ++heard; }
    } cover;
    ScopedService<MainScreenListener> listening{&cover, mainScreenListener, setMainScreenListener};
    testUnit().setSetupActive(true);
    testUnit().setViewMode(1);
    gMoves = {};
    gClosingKey = kKeyQuit;
    ParamList input, output;
    input.setLong(0, 0);
    CMD_Execute("VedXhairCal", input, output);
    EXPECT_EQ(cover.heard, 1) << "the main screen shown";
    EXPECT_EQ(gViewMode, 0) << "the live picture";
    EXPECT_EQ(gPadsOpened, 0) << "not yet";
    // Runs the posted opening, as the next main-loop step would; the idle callback answers the pad
    // within it.
    CMD_ProcessPosted();
    EXPECT_EQ(gPadsOpened, 1);
    EXPECT_EQ(gSetupCommands, 1);
}
