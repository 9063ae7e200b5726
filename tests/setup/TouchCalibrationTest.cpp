/*
 * Runs the touch calibration window on a test desktop and checks what it asks for, what it
 * computes and what it stores. A test opens a window over the stored grid, paints it and presses
 * at each target. Without the debug setting the last accepted press ends the run and stores the
 * result; with it the window shows the results and waits for a key. The tests then read the setup
 * settings, the touch manager and the touch device, which SetUp connects through the devices
 * service. The calibrating flag, the system configuration and these devices are global, so
 * TearDown resets them or puts them back.
 */
#include "ScreenFixture.h"

#include "devices/DevicesService.h"
#include "devices/TouchScreen.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "services/ScopedService.h"
#include "setup/TouchScreenCalibration.h"
#include "support/ScopedUnitState.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Node = TouchScreenCalibrationWindow::Node;

class TouchCalibration : public ScreenTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        // A fatal failure inside a called helper returns only from that helper, so SetUp has to
        // test for it before it goes on.
        if (HasFatalFailure())
            return;
        // The manager and the device are made only when no manager exists yet, and the flag tells
        // TearDown to delete just what was made here.
        mOwnManager = gTsManager == nullptr;
        if (mOwnManager) {
            gTsManager = new TsManager;
            gTouchScreenDevice = new TouchScreenDevice;
        }
        // The settings hand the grid and the pressure to the touch devices, as in the running program.
        mDevicesInstalled.emplace(&devicesService(), devices, setDevices);
        gSystemConfig = SystemConfig();
        gTsCalibrating = false;
        testUnit().setSetupActive(false);
    }

    void TearDown() override
    {
        // The service goes first, while the manager and the device still exist.
        mDevicesInstalled.reset();
        gSystemConfig = SystemConfig();
        gTsCalibrating = false;
        if (mOwnManager) {
            delete gTsManager;
            delete gTouchScreenDevice;
            gTsManager = nullptr;
            gTouchScreenDevice = nullptr;
        }
        UiTest::TearDown();
        giveBackFontsAndTexts();
    }

    // A window over the stored grid with the given size settings, on the desktop.
    TouchScreenCalibrationWindow& open(int32_t rows, int32_t cols)
    {
        // The size settings and the constructor get the same numbers. A size that the window does
        // not take shows up later as a different stored size, as with 5 by 5.
        gSetupSettings->setTsGridRows(rows);
        gSetupSettings->setTsGridCols(cols);
        auto* window = new TouchScreenCalibrationWindow(gSetupSettings->getTsOffsets(), rows, cols, false);
        mHeld = window;
        gDesktop->addChild(mHeld);
        return *window;
    }

    // Touches every target at the given offset from its node; the pressures 100, 200, ...
    static std::vector<std::pair<int, int>> touchAll(TouchScreenCalibrationWindow& window, int ox = 0, int oy = 0)
    {
        std::vector<std::pair<int, int>> targets;
        // The loop ends either way a run can end: the window closes, or it stays open with the
        // results. Nine targets give the pressures 100 to 900.
        for (int pressure = 100; window.isRunning() && !window.showsResults(); pressure += 100) {
            // Painted as the operator sees it: the cross drawn over the node.
            ScrContext context;
            window.paint(context, 0, 0, 0);
            const Node n = window.target();
            targets.emplace_back(n.x, n.y);
            window.touchPress(ScrPoint(n.x + ox, n.y + oy), pressure);
            // A press that is not accepted leaves the target where it is, so without this bound a
            // miss would loop for ever. The largest grid tested here has 12 targets.
            if (targets.size() > 40)
                break;
        }
        return targets;
    }

    static std::vector<uint8_t> storedGrid()
    {
        // The 576 bytes are 36 nodes of 16 bytes, which is room for 6 by 6 nodes: a 4 by 4 grid
        // with its border. The copy lets a test compare the grid after another run.
        const uint8_t* grid = gSetupSettings->getTsOffsets();
        return grid != nullptr ? std::vector<uint8_t>(grid, grid + 576) : std::vector<uint8_t>();
    }

    static Node storedNode(int index)
    {
        // Needs a stored grid, as the pointer is not tested. Nodes lie row by row with the border
        // included, so in a 3 by 3 grid the index is 5 * row + column.
        Node n{};
        std::memcpy(&n, gSetupSettings->getTsOffsets() + 16 * index, sizeof n);
        return n;
    }

    // Holds a count on the window, so the reference from open() stays usable after the window has
    // closed, until the next open() or a reset.
    CountPtr<Control> mHeld;
    bool mOwnManager = false;
    std::optional<ScopedService<Devices>> mDevicesInstalled;
};

TEST_F(TouchCalibration, threeByThreeTakesNineTargetsAndStoresTheGrid)
{
    TouchScreenCalibrationWindow& window = open(3, 3);
    // Three rows of targets and a border row on each side. The targets span 50 to 750 and 50 to
    // 550, so two steps give 700 / 2 = 350 and 500 / 2 = 250.
    EXPECT_EQ(window.rows(), 5);
    EXPECT_EQ(window.stepX(), 350);
    EXPECT_EQ(window.stepY(), 250);
    const auto targets = touchAll(window);
    const std::vector<std::pair<int, int>> expected = {{50, 50},   {400, 50}, {750, 50},  {50, 300}, {400, 300},
                                                       {750, 300}, {50, 550}, {400, 550}, {750, 550}};
    EXPECT_EQ(targets, expected);
    EXPECT_FALSE(window.isRunning()) << "accepted at once without the debug setting";
    EXPECT_FALSE(gTsCalibrating);
    EXPECT_TRUE(gSetupSettings->isTsCalibrated());
    // The pressures 100 to 900 add up to 4500. The divisor is half the number of targets, rounded
    // down: 9 / 2 = 4, which gives 1125, about twice the mean of 500.
    EXPECT_EQ(gSetupSettings->getTsPressure(), 4500 / 4);
    EXPECT_EQ(gSetupSettings->getTsGridRows(), 3);
    // A touch on the node itself is no error.
    const Node centre = storedNode(2 * 5 + 2);
    EXPECT_EQ(centre.x, 400);
    EXPECT_EQ(centre.y, 300);
    EXPECT_EQ(centre.dx, 0);
    EXPECT_EQ(centre.dy, 0);
    // The border nodes lie on the screen's edges, 0 to 799 and 0 to 599, and not a full step
    // beyond the outer targets.
    EXPECT_EQ(storedNode(0).x, 0);
    EXPECT_EQ(storedNode(24).x, 799);
    EXPECT_EQ(storedNode(24).y, 599);
    EXPECT_EQ(gTsManager->rows(), 5);
    EXPECT_EQ(gTouchScreenDevice->pressure(), 4500 / 4);
}

TEST_F(TouchCalibration, theGridSizeSetsTheTargetsAndTheDivisor)
{
    struct Row {
        const char* name;
        int32_t rows, cols;
        int32_t stepX, stepY;
        size_t targets;
        int32_t divisor;
        int32_t storedRows;
    };
    const Row rows[] = {
        {"4 by 3", 4, 3, 350, 166, 12, 6, 4},
        {"2 by 2", 2, 2, 700, 500, 4, 2, 2},
        {"5 by 5 is built and stored as 3 by 3", 5, 5, 350, 250, 9, 4, 3},
        {"1 by 1 likewise", 1, 1, 350, 250, 9, 4, 3},
    };
    // For 4 by 3 the vertical step is 500 / 3 = 166, and the pressures 100 to 1200 add up to 7800,
    // which divided by 6 gives 1300.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TouchScreenCalibrationWindow& window = open(row.rows, row.cols);
        EXPECT_EQ(window.stepX(), row.stepX);
        EXPECT_EQ(window.stepY(), row.stepY);
        const auto targets = touchAll(window);
        ASSERT_EQ(targets.size(), row.targets);
        int32_t sum = 0;
        for (size_t i = 1; i <= targets.size(); ++i)
            sum += static_cast<int32_t>(100 * i);
        EXPECT_EQ(gSetupSettings->getTsPressure(), sum / row.divisor);
        EXPECT_EQ(gSetupSettings->getTsGridRows(), row.storedRows);
        // The touch manager keeps the stored grid: its size is one it takes.
        EXPECT_EQ(gTsManager->rows(), row.storedRows + 2);
        // The right border node of the last inner row. For 4 by 3 the index is 5 * 5 - 1 = 24, in
        // a grid of six rows and five columns.
        EXPECT_EQ(storedNode((row.storedRows + 1) * (gSetupSettings->getTsGridCols() + 2) - 1).x, 799);
    }
}

TEST_F(TouchCalibration, aMissIsIgnoredAndTheErrorIsTakenAgainstTheNode)
{
    TouchScreenCalibrationWindow& window = open(3, 3);
    // More than a quarter of the spacing (350 / 4, 250 / 4) away.
    window.touchPress(ScrPoint(50 + 88, 50), 500);
    window.touchPress(ScrPoint(50, 50 + 63), 500);
    EXPECT_EQ(window.target().x, 50);
    EXPECT_EQ(window.target().y, 50);
    // The correction is node minus touch: 50 - 40 = 10 and 50 - 54 = -4. Node 6 is the first
    // target, at row 1 and column 1 of the five columns.
    window.touchPress(ScrPoint(50 - 10, 50 + 4), 500);
    EXPECT_EQ(window.node(6).dx, 10);
    EXPECT_EQ(window.node(6).dy, -4);
    EXPECT_EQ(window.target().x, 400);
    // Key 19 is QUIT and ends the run, which still has eight targets to go.
    window.keyPress(19);
}

TEST_F(TouchCalibration, theBordersFollowTheTrendOfTheInnerCorrections)
{
    gSystemConfig.setDebugEnabled(true);
    TouchScreenCalibrationWindow& window = open(3, 3);
    // Corrections 10, 20, 30 from left to right on every row, none in y.
    for (int k = 0; k < 9; ++k) {
        const Node n = window.target();
        // k % 3 is the target's column, so touching 10, 20 and 30 to the left of the nodes makes
        // the corrections grow by 10 every 350 pixels.
        window.touchPress(ScrPoint(n.x - 10 * (k % 3 + 1), n.y), 100);
    }
    ASSERT_TRUE(window.showsResults());
    EXPECT_TRUE(window.isRunning()) << "the debug setting shows the grid and waits";
    // Left: 10 - trunc(10 * 50 / 350) = 9; right: 30 + trunc(10 * 49 / 350) = 31; the rows repeat.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(window.node(i * 5).dx, 9) << i;
        EXPECT_EQ(window.node(i * 5 + 4).dx, 31) << i;
        EXPECT_EQ(window.node(i * 5 + 2).dx, 20) << i;
        EXPECT_EQ(window.node(i * 5 + 4).dy, 0) << i;
    }
    EXPECT_EQ(window.node(0).y, 0);
    EXPECT_EQ(window.node(20).y, 599);

    // CANCEL starts again from the first target with no pressure.
    window.keyPress(18);
    EXPECT_FALSE(window.showsResults());
    EXPECT_EQ(window.pressureSum(), 0);
    EXPECT_EQ(window.target().x, 50);
    touchAll(window);
    ASSERT_TRUE(window.showsResults());
    EXPECT_TRUE(window.keyPress(17));
    EXPECT_FALSE(window.isRunning());
    EXPECT_TRUE(gSetupSettings->isTsCalibrated());
}

TEST_F(TouchCalibration, quitAfterTwoTargetsKeepsTheStoredGrid)
{
    TouchScreenCalibrationWindow& first = open(3, 3);
    touchAll(first, 3, 2);
    const std::vector<uint8_t> stored = storedGrid();
    const int32_t pressure = gSetupSettings->getTsPressure();
    // Lets go of the finished window before the next one is opened.
    mHeld = nullptr;

    TouchScreenCalibrationWindow& window = open(3, 3);
    EXPECT_EQ(gTouchScreenDevice->pressure(), 6000) << "while the targets are taken";
    // Exact touches have a correction of zero, unlike the stored -3 and -2, so a partly taken grid
    // that got stored would differ from the copy.
    window.touchPress(ScrPoint(50, 50), 700);
    window.touchPress(ScrPoint(400, 50), 700);
    EXPECT_TRUE(window.keyPress(19));
    EXPECT_FALSE(window.isRunning());
    EXPECT_EQ(storedGrid(), stored);
    EXPECT_EQ(gSetupSettings->getTsPressure(), pressure);
    EXPECT_EQ(gTouchScreenDevice->pressure(), pressure);
    // The touch manager corrects with the stored grid again: a touch at a node moves by its correction.
    int32_t x = 400;
    int32_t y = 300;
    // The point is the centre node itself, so the correction is that node's alone: touches 3 right
    // and 2 down of the nodes stored -3 and -2.
    gTsManager->correctPoint(x, y);
    EXPECT_EQ(x, 400 - 3);
    EXPECT_EQ(y, 300 - 2);
}

TEST_F(TouchCalibration, aSecondCommandIsRefusedWhileOneRuns)
{
    gTsCalibrating = true;
    ParamList input;
    ParamList output;
    EXPECT_EQ(calibrateTouchScreenCommand(input, output, input), 0);
    EXPECT_EQ(calibrateTouchScreenFromSetupCommand(input, output, input), 0);
    EXPECT_EQ(gDesktop->childCount(), 0);
    // The refused commands must leave the flag set, as it belongs to the run that is still going.
    EXPECT_TRUE(gTsCalibrating);

    // Through the command the run ends with QUIT, and the flag with it.
    gTsCalibrating = false;
    // The key is queued before the call, because the command returns only once its window has
    // closed. 0x1B is the Escape key.
    mHost.pause(100);
    mHost.keyDown(0x1B);
    EXPECT_EQ(calibrateTouchScreenCommand(input, output, input), 0);
    EXPECT_FALSE(gTsCalibrating);
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_FALSE(mHost.limitHit());
}

}  // namespace

namespace {

// Two bands of ink parted by at least one clear row: both lines of the instructions.
int lineCount(const std::vector<int>& rows)
{
    // The rows must be in ascending order. For 330, 331, 340, 341 only the step from 331 to 340
    // skips a row, which makes two lines; no rows make none.
    int lines = rows.empty() ? 0 : 1;
    for (size_t i = 1; i < rows.size(); ++i)
        lines += rows[i] > rows[i - 1] + 1 ? 1 : 0;
    return lines;
}

TEST_F(TouchCalibration, bothLinesOfTheInstructionsAreDrawnAtEveryTarget)
{
    gCurrentText->insert("TsCalInstructions", "Press the X's shown on the display to calibrate the Touch Screen.");
    TouchScreenCalibrationWindow& window = open(3, 3);
    // The rows of the box (100..700, top..top + 80) that hold ink of the instructions.
    auto inkedRows = [](int top) {
        std::vector<int> rows;
        for (int y = top; y <= top + 80; ++y) {
            bool ink = false;
            // Any colour other than the box's background counts as ink, and one such pixel is
            // enough for the row.
            for (int x = 100; x <= 700 && !ink; ++x)
                ink = pixel(x, y) != 0x5995;
            if (ink)
                rows.push_back(y);
        }
        return rows;
    };
    LogCapture log;
    for (int taken = 0; taken < 9 && window.isRunning() && !window.showsResults(); ++taken) {
        ScrContext context;
        window.paint(context, 0, 0, 0);
        const Node n = window.target();
        SCOPED_TRACE(n.y);
        // The box keeps clear of the target: for y 50 it covers 320 to 400, for 300 and 550 it
        // covers 200 to 280. Ink of the cross inside it would spoil the count.
        const int top = n.y < 300 ? 320 : 200;
        EXPECT_EQ(lineCount(inkedRows(top)), 2);
        window.touchPress(ScrPoint(n.x, n.y), 100);
    }
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("too large"), std::string::npos) << line;
}

}  // namespace
