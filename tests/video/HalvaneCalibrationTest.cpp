// The artifact calibration: its window over the stored corrections, the typed values stored by
// Finish, and the teach in video tool mode 8 on the simulated camera's square with an edge bias,
// through the live window's handling of "Halvane Cal Event".
#include "CalibrationFixture.h"

#include "devices/InputEvents.h"
#include "misc/TimerCmdList.h"
#include "module/ParamList.h"
#include "storage/SramApi.h"
#include "string/QuickString.h"
#include "ui/DesktopWindow.h"
#include "video/core/HalvaneCalibration.h"
#include "video/windows/VideoWindows.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the open window is given, once, on the next idle step of its modal loop; a window its
// script left open is closed by hand on the step after.
std::function<void(HalvaneCalWindow&)> gHalvaneScript;

// Runs on each idle step for the whole test and does nothing until a calibration window is on top.
// The first step that finds one hands it to the waiting script; a later step that still finds one
// closes it with false, so a script that forgets QUIT or Finish cannot hang the test in the modal
// loop.
void answerHalvaneWindow(void*)
{
    auto* window = topWindowOf<HalvaneCalWindow>();
    if (window == nullptr)
        return;
    if (!gHalvaneScript) {
        window->close(false);
        return;
    }
    // Copied out and cleared before the call: a further idle step, even one reached from inside
    // the script, then finds no script and cannot run it twice, and clearing the global does not
    // destroy the function while it runs.
    auto script = gHalvaneScript;
    gHalvaneScript = nullptr;
    script(*window);
    // Events the script left queued are handled before this idle step returns.
    EVT_ProcessEvents();
}

// The temporary QuickString lives to the end of the return expression, long enough for the
// std::string to copy its characters.
std::string text(const CountPtr<Control>& box) { return QuickString(box->getValueText()).c_str(); }

// Keeps a live video window open for the length of each test, since a teach started from the
// calibration window is carried out through it. The tests drive the modal window with scripts and
// the teach itself with stage positions.
class HalvaneCalibrationTest : public CalibrationTest {
protected:
    void SetUp() override
    {
        CalibrationTest::SetUp();
        mWindow = new MainVideoWindow;
        // The live window's first idle step selects the stored tool: taken before a test starts.
        runIdleCallbacks();
        // Added only after the idle run above, so that run concerns the live window alone.
        addIdleCallback(answerHalvaneWindow, nullptr);
    }
    void TearDown() override
    {
        // Unhooked first, so no idle step during the rest of the teardown can reach a script whose
        // captured locals are gone.
        removeIdleCallback(answerHalvaneWindow);
        gHalvaneScript = nullptr;
        // The member would otherwise keep its reference to the window beyond the base fixture's
        // teardown.
        mWindow = CountPtr<Control>();
        // The tests store nominal sizes under these two keys; putting both back to 1 keeps them
        // from reaching the next test.
        sramWrite(vedKeys::kSection, "HalvaneCCal", 1.0);
        sramWrite(vedKeys::kSection, "HalvaneSCal", 1.0);
        CalibrationTest::TearDown();
    }
    // "HalvaneCal" opens the window; the script runs inside it.
    static void openWindow(std::function<void(HalvaneCalWindow&)> script)
    {
        // Has to be set before the command runs: an idle step that finds the window without a
        // script closes it.
        gHalvaneScript = std::move(script);
        ParamList input, output;
        CMD_Execute("HalvaneCal", input, output);
        EVT_ProcessEvents();
    }
    static void type(HalvaneCalWindow& window, HalvaneCalWindow::Box box, const char* value)
    {
        window.box(box)->setValueText(QuickString(value));
    }
    static void setCorrections(double circleX, double squareY)
    {
        // Changes two of the four corrections and saves them through the list, leaving circle Y
        // and square X as the fixture set them.
        CountPtr<Magnification> mag = currentMag();
        mag->mHalvaneCircleX = circleX;
        mag->mHalvaneSquareY = squareY;
        gMagnificationList.saveMag(mag);
    }
    // ENTER with the stage at each position.
    void enterAt(const std::vector<std::pair<int32_t, int32_t>>& positions)
    {
        for (const auto& [x, y] : positions) {
            show(x, y);
            EXPECT_FALSE(vedAcceptCalibration()) << "the mode stays";
        }
    }
    static HalvaneCalibration& halvane() { return gVideoProbe.halvaneCalibration(); }

    CountPtr<Control> mWindow;
};

// A segment of length 3 starting at (1, 2) rather than the origin, so two such lines differ in
// direction alone.
HalvaneLine lineAt(double angle)
{
    return HalvaneLine{PosVec(1.0, 2.0, 0.0), PosVec(1.0 + 3 * std::cos(angle), 2.0 + 3 * std::sin(angle), 0.0)};
}

}  // namespace

TEST_F(HalvaneCalibrationTest, theWindowShowsTheMeasuredSizesOfTheStoredCorrections)
{
    setCorrections(0.002, -0.001);
    sramWrite(vedKeys::kSection, "HalvaneCCal", 10.0);
    sramWrite(vedKeys::kSection, "HalvaneSCal", 2.0);
    std::vector<std::string> shown;
    openWindow([&](HalvaneCalWindow& window) {
        for (int32_t box = 0; box < HalvaneCalWindow::kBoxCount; ++box)
            shown.push_back(text(window.box(static_cast<HalvaneCalWindow::Box>(box))));
        window.keyPress(kKeyQuit);
    });
    // Measured size is nominal plus twice the correction: 10 + 2 x 0.002 = 10.004 and 2 + 2 x
    // -0.001 = 1.998. The two corrections left at zero show the nominal size unchanged.
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "10.004", "10", "2", "2", "1.998"}));
    EXPECT_EQ(currentMag()->mHalvaneCircleX, 0.002) << "QUIT stores nothing";
}

TEST_F(HalvaneCalibrationTest, finishStoresHalfTheDifferencesAndTextThatIsNoNumberReadsZero)
{
    openWindow([](HalvaneCalWindow& window) {
        type(window, HalvaneCalWindow::kCircleSize, "10");
        type(window, HalvaneCalWindow::kCircleX, "10.01");
        type(window, HalvaneCalWindow::kCircleY, "9.99");
        type(window, HalvaneCalWindow::kSquareSize, "abc");
        type(window, HalvaneCalWindow::kSquareX, "0.004");
        type(window, HalvaneCalWindow::kSquareY, "x");
        window.keyPress(kKeyFinish);
    });
    const CountPtr<Magnification> mag = currentMag();
    // Half of measured minus nominal: (10.01 - 10) / 2 = 0.005 and (9.99 - 10) / 2 = -0.005. The
    // square's nominal "abc" reads as 0, giving (0.004 - 0) / 2 = 0.002 for X, and "x" against it
    // gives 0 for Y.
    EXPECT_NEAR(mag->mHalvaneCircleX, 0.005, 1e-12);
    EXPECT_NEAR(mag->mHalvaneCircleY, -0.005, 1e-12);
    EXPECT_NEAR(mag->mHalvaneSquareX, 0.002, 1e-12);
    EXPECT_EQ(mag->mHalvaneSquareY, 0.0);
    // The fallbacks 0 and -1 differ from the expected 10 and 0, so a key that was never written
    // fails here.
    EXPECT_EQ(sramRead(vedKeys::kSection, "HalvaneCCal", 0.0), 10.0);
    EXPECT_EQ(sramRead(vedKeys::kSection, "HalvaneSCal", -1.0), 0.0);
}

TEST_F(HalvaneCalibrationTest, linesUpToATenthOfARadianApartAreParallelEitherWay)
{
    struct Case {
        double angle;
        bool parallel;
    };
    // The angle is folded into the range from 0 to a quarter turn and loses its sign: pi - 0.05
    // counts as 0.05, pi + 0.0999 as 0.0999, and -0.1001 as 0.1001, just over the limit.
    for (const Case& c : {Case{0.0999, true}, Case{0.1001, false}, Case{M_PI - 0.05, true}, Case{M_PI + 0.0999, true},
                          Case{-0.1001, false}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(halvaneLineAngle(lineAt(0.0), lineAt(c.angle)) <= kHalvaneMaxAngle, c.parallel);
    }
    EXPECT_NEAR(halvaneLineAngle(lineAt(0.3), lineAt(0.3 + M_PI)), 0.0, 1e-9) << "opposite directions";
}

TEST_F(HalvaneCalibrationTest, aSquareTeachFindsTheEdgeBiasOfTheTrueOptics)
{
    // The square of side 100 scene pixels grown by 1.5 on each side, 0.5 mm nominal: its left
    // edge lies under the crosshair from stage X -515, its right from 515, top and bottom from
    // Y 515 and -515.
    setPixelSizes(0.0051, 0.0049);
    trueOptics(simcamera::kSquare);
    mCamera.settings.edgeBias = 1.5;
    show(0, 0);
    openWindow([](HalvaneCalWindow& window) {
        type(window, HalvaneCalWindow::kSquareSize, "0.5");
        type(window, HalvaneCalWindow::kSquareX, "0.5");
        type(window, HalvaneCalWindow::kSquareY, "0.5");
        touchChild(window, HalvaneCalWindow::kSquareTeachId);
    });
    ASSERT_EQ(gVideoProbe.getToolMode(), videoTool::kHalvaneCal);
    EXPECT_EQ(gViewMode, 0);
    EXPECT_EQ(title(), "Align Y: probe left line");
    EXPECT_EQ(halvane().currentStep(), HalvaneCalibration::kLeft);

    enterAt({{-515, -300}});
    EXPECT_FALSE(vedFinishHalvaneStep());
    EXPECT_EQ(halvane().currentStep(), HalvaneCalibration::kLeft) << "one point fits no line";
    enterAt({{-515, 300}});
    EXPECT_FALSE(vedFinishHalvaneStep());
    EXPECT_EQ(halvane().currentStep(), HalvaneCalibration::kRight);
    EXPECT_EQ(title(), "Align Y: probe right line");
    // Three points serve as well as two; a line needs at least two.
    enterAt({{515, -300}, {515, 0}, {515, 300}});
    EXPECT_FALSE(vedFinishHalvaneStep());
    EXPECT_EQ(halvane().currentStep(), HalvaneCalibration::kTop);
    EXPECT_TRUE(takeBoxes().empty());
    enterAt({{-300, 515}, {300, 515}});
    EXPECT_FALSE(vedFinishHalvaneStep());
    enterAt({{-300, -515}, {0, -515}, {300, -515}});
    // Only the fourth line's finish returns true, which ends the mode; the three before it return
    // false and move on to the next side.
    EXPECT_TRUE(vedFinishHalvaneStep());
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair) << "back to the mode before";
    EXPECT_EQ(halvane().currentStep(), HalvaneCalibration::kIdle);
    EXPECT_GE(gSetupCommands, 1);

    const CountPtr<Magnification> mag = currentMag();
    // Each side lies 1.5 pixels too far out, so half the size difference is 1.5 pixel widths:
    // about 0.00765 in X and 0.00735 in Y. The tolerance of 0.0005 is a tenth of a pixel.
    EXPECT_NEAR(mag->mHalvaneSquareX, 1.5 * 0.0051, 0.0005);
    EXPECT_NEAR(mag->mHalvaneSquareY, 1.5 * 0.0049, 0.0005);
    EXPECT_EQ(mag->mHalvaneCircleX, 0.0) << "a square teach sends kind 0";
}

TEST_F(HalvaneCalibrationTest, aRightLineNotParallelIsMeasuredAgain)
{
    trueOptics(simcamera::kSquare);
    mCamera.settings.rotation = 0.0;
    show(0, 0);
    vedStartHalvaneCal(false, 0.5);
    enterAt({{-515, -300}, {-515, 300}});
    ASSERT_FALSE(vedFinishHalvaneStep());
    // The right "line" from two points on the right and top edges.
    enterAt({{515, -300}, {300, 515}});
    // From (515, -300) to (300, 515) the direction is (-215, 815), about 0.26 radian off the
    // vertical left line and well past the limit of about 0.1. The step reports it and stays on
    // the right line, while the left line is kept.
    EXPECT_FALSE(vedFinishHalvaneStep());
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Sorry, but the lines are not parallel."});
    EXPECT_EQ(halvane().currentStep(), HalvaneCalibration::kRight);
    vedCancelCalibration();
    EXPECT_EQ(halvane().currentStep(), HalvaneCalibration::kIdle);
    EXPECT_EQ(gVideoGeometry.centreX, 320.0);
    EXPECT_EQ(currentMag()->mHalvaneSquareX, 0.0) << "QUIT stores nothing";
}
