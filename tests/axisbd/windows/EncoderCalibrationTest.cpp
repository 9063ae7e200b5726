/*
 * Drives the encoder calibration window sample by sample, without waiting for idle time. Samples
 * feed the trace on the screen and, while a calibration runs, are gathered into evaluations of 64
 * that search impedance, gain and offset on the board. The 130th evaluation stores the best
 * settings and opens the counter window. Two tests use the emulated board for its moving signal;
 * the others script the signals through the recording board and read back what it was sent.
 */
#include "AxisWindowsFixture.h"

#include "axisbd/core/EmulatedBoards.h"
#include "axisbd/windows/EncoderCalibrationWindow.h"
#include "axisbd/windows/SingleAxisCounterWindow.h"
#include "devices/ScaleErrors.h"
#include "graphicsapi/core/ScreenColor.h"
#include "platform/host/PngDump.h"
#include "storage/SramApi.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr uint16_t kPhaseColor = 0x8C01;

class EncoderCalibrationTest : public AxisWindowsTest {
protected:
    // Opens the window on axis 0. The display mode is written to the settings first, because the
    // window takes it from there. mHeld shares ownership, so the returned pointer stays valid
    // after the window has closed, until the next open or the end of the test.
    EncoderCalibrationWindow* open(bool phaseDisplay)
    {
        sramWrite(2, "EC_Display", static_cast<uint8_t>(phaseDisplay ? 1 : 0));
        mHeld = nullptr;  // one window at a time
        auto* window = new EncoderCalibrationWindow(0);
        mHeld = CountPtr<Control>(window);
        gDesktop->addChild(mHeld);
        ModalWindow::repaintDesktop();
        return window;
    }
    void samples(EncoderCalibrationWindow* window, int n)
    {
        for (int i = 0; i < n; ++i)
            window->sample();
    }
    // Starts a calibration, answering Ok to the instructions.
    void calibrate(EncoderCalibrationWindow* window)
    {
        // The click is scripted before the button is pressed, since the instruction box waits for
        // its answer inside onButton.
        answerYes();
        window->onButton(EncoderCalibrationWindow::kCalibrateId);
        ASSERT_TRUE(window->isCalibrating());
    }
    // Both channels swing between lo and hi.
    void swing(uint16_t lo, uint16_t hi) { mBoard.signals = {{lo, lo}, {hi, hi}}; }

    CountPtr<Control> mHeld;
};

TEST_F(EncoderCalibrationTest, ThePhaseDisplayOfTheEmulatedBoardIsARingAboutTheCentre)
{
    EmuEmbeddedCncBd emulated;
    gAxisBd = &emulated;
    EncoderCalibrationWindow* window = open(true);
    samples(window, 720);
    int ink = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (pixel(x, y) != kPhaseColor)
                continue;
            ++ink;
            // The ring may be less than 4 pixels wide, between the radii 142 and 146 about the
            // centre.
            const double r = std::hypot(x - 400.4, y - 192.6);
            EXPECT_TRUE(r > 142.0 && r < 146.0) << x << "," << y;
        }
    // Without a minimum of ink, an empty screen would pass the ring check above.
    EXPECT_GT(ink, 400);
    EXPECT_EQ(window->voltToX(2.5), 400);
    EXPECT_EQ(window->voltToY(2.5), 192);

    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    const std::string folder = std::string(buildDir != nullptr ? buildDir : mHome.path().c_str()) + "/test-output";
    // The result is not examined, as the folder may exist already; if it cannot be used, writing
    // the picture fails the test.
    mkdir(folder.c_str(), 0755);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels.push_back(hostPixel(colorToRgb(pixel(x, y))));
    const std::string path = folder + "/encoder-phase-display.png";
    ASSERT_TRUE(writePngFile(path.c_str(), pixels.data(), 800, 600));
    std::printf("phase display screenshot: %s\n", path.c_str());
    // The emulated board ends with this function, while the window is held by the fixture and
    // lives on, so the global must point back to a board that outlives the test body.
    gAxisBd = &mBoard;
}

TEST_F(EncoderCalibrationTest, FromTheDepthsPointOnEachNewPointErasesTheOldest)
{
    EmuEmbeddedCncBd emulated;
    gAxisBd = &emulated;
    EncoderCalibrationWindow* window = open(true);
    ASSERT_EQ(window->getDepth(), 2000);
    window->onButton(EncoderCalibrationWindow::kPauseId);
    window->onButton(EncoderCalibrationWindow::kPauseId);  // continuing restarts the trace at point 0
    ASSERT_EQ(window->getTracePosition(), 0);
    // From here on the oldest point trails the sample count by 1998: 1999 samples leave point 1,
    // 2000 leave point 2 and 2010 leave point 12.
    samples(window, 1999);
    int32_t oldest = 0;
    ASSERT_TRUE(window->getTrace().oldestGeneration(oldest));
    EXPECT_EQ(oldest, 1);
    samples(window, 1);
    ASSERT_TRUE(window->getTrace().oldestGeneration(oldest));
    EXPECT_EQ(oldest, 2);
    samples(window, 10);
    ASSERT_TRUE(window->getTrace().oldestGeneration(oldest));
    EXPECT_EQ(oldest, 12);
    gAxisBd = &mBoard;
}

TEST_F(EncoderCalibrationTest, TheImpedanceChangesOnlyAtTheEleventhStep)
{
    struct Row {
        uint16_t start, after;
    };
    // The signal is the same in all rows, so the start value decides: 1 and 3 go up by one, while
    // 4 and 0 stay as they are.
    for (const Row& row : {Row{3, 4}, Row{1, 2}, Row{4, 4}, Row{0, 0}}) {
        SCOPED_TRACE(row.start);
        gSetupSettings->setImpedance(0, row.start);
        EncoderCalibrationWindow* window = open(false);
        swing(1000, 3100);  // a range of 2100 counts
        calibrate(window);
        EXPECT_EQ(mBoard.gain[0], 255);
        EXPECT_EQ(mBoard.offset[1], 512);
        // Drops what was sent when the calibration started, so that the list holds just what the
        // evaluations send.
        mBoard.impedanceSent.clear();
        // Where the impedance stays, the list must remain empty: sending the old value again would
        // count as a change.
        const std::vector<int32_t> change =
            row.after != row.start ? std::vector<int32_t>{row.after} : std::vector<int32_t>{};
        // 64 samples make one evaluation, and the first ten must leave the impedance alone.
        for (int step = 1; step <= 10; ++step) {
            samples(window, 64);
            ASSERT_TRUE(mBoard.impedanceSent.empty()) << "step " << step;
        }
        EXPECT_EQ(window->getSearchPhase(), EncoderCalibrationWindow::kEvaluation);
        samples(window, 64);
        EXPECT_EQ(window->getStepCount(), 11);
        EXPECT_EQ(mBoard.impedanceSent, change);
        EXPECT_EQ(window->getSettings().getImpedance(), row.after);
        EXPECT_EQ(mBoard.gain[1], 128) << "the gain search starts";
        samples(window, 64 * 11);
        EXPECT_EQ(mBoard.impedanceSent, change) << "never again";
        window->close(false);
    }
}

TEST_F(EncoderCalibrationTest, StopLeavesTheBoardsSettingsButStoresNothing)
{
    gSetupSettings->setGain0Deg(0, 100);
    gSetupSettings->setOffset90Deg(0, 300);
    EncoderCalibrationWindow* window = open(false);
    swing(1500, 2600);
    calibrate(window);
    samples(window, 64 * 3);
    // The button that started the calibration also stops it. The board keeps the gain of 255 from
    // the search, while the setup still holds the 100 and 300 set above.
    window->onButton(EncoderCalibrationWindow::kCalibrateId);
    EXPECT_FALSE(window->isCalibrating());
    EXPECT_EQ(mBoard.gain[0], 255);
    EXPECT_EQ(gSetupSettings->getGain0Deg(0), 100);
    EXPECT_EQ(gSetupSettings->getOffset90Deg(0), 300);
    const int32_t steps = window->getStepCount();
    samples(window, 64 * 2);
    EXPECT_EQ(window->getStepCount(), steps) << "no evaluation counts without a calibration";

    window->keyPress(17);  // FINISH closes and hands the settings in effect to the board
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_EQ(mBoard.gain[0], 255);
    EXPECT_EQ(gSetupSettings->getGain0Deg(0), 100);
}

TEST_F(EncoderCalibrationTest, The130thEvaluationStoresTheBestSettingsAndOpensTheCounter)
{
    gSetupSettings->setImpedance(0, 2);
    EncoderCalibrationWindow* window = open(false);
    swing(1300, 2500);
    calibrate(window);
    // One evaluation short of the end, 129 x 64 = 8256 samples, the calibration must still be
    // running. The board's reference reads are still 0, so any later read shows that the counter
    // window was at work.
    samples(window, 64 * 129);
    EXPECT_TRUE(window->isCalibrating());
    EXPECT_EQ(mBoard.referenceReads, 0);
    // Scripted ahead of the samples, because the counter window opens and runs within the last of
    // them and needs this click to end.
    clickAt(20, 20);  // outside the counter window, which closes
    samples(window, 64);
    EXPECT_FALSE(window->isCalibrating());
    EXPECT_GT(mBoard.referenceReads, 0) << "the counter window ran";
    EXPECT_EQ(gSingleAxisCounterWindow, nullptr);
    const EncoderSignalSettings& s = window->getSettings();
    EXPECT_EQ(gSetupSettings->getImpedance(0), s.getImpedance());
    EXPECT_EQ(gSetupSettings->getGain0Deg(0), s.getGain(0));
    EXPECT_EQ(gSetupSettings->getGain90Deg(0), s.getGain(1));
    EXPECT_EQ(gSetupSettings->getOffset0Deg(0), s.getOffset(0));
    EXPECT_EQ(gSetupSettings->getOffset90Deg(0), s.getOffset(1));
    EXPECT_EQ(mBoard.gain[1], s.getGain(1));
    EXPECT_EQ(mBoard.offset[0], s.getOffset(0));
    EXPECT_NE(s.getGain(0), 255) << "the best of the evaluations, not the start value";
}

TEST_F(EncoderCalibrationTest, TheWindowsButtonsAndItsSettings)
{
    CMD_Register("Encoder Cal Button", encoderCalButtonCommand);
    sramWrite(2, "EC_Depth", int32_t(-7));
    EncoderCalibrationWindow* window = open(false);
    EXPECT_EQ(window->getDepth(), -7) << "read as stored";
    swing(1000, 3000);
    samples(window, 30);
    window->onButton(EncoderCalibrationWindow::kPauseId);
    EXPECT_TRUE(window->isPaused());
    // The index goes up with each successful read, so an unchanged value proves that the board was
    // not asked for signals.
    const size_t read = mBoard.nextSignal;
    samples(window, 10);
    EXPECT_EQ(mBoard.nextSignal, read) << "paused, nothing is sampled";
    ParamList input;
    input.setShort(0, EncoderCalibrationWindow::kPauseId);
    ParamList output;
    CMD_Execute("Encoder Cal Button", input, output);
    EXPECT_FALSE(window->isPaused());
    EXPECT_EQ(window->getTracePosition(), 100) << "the waveform restarts at its first column";

    // With no signals scripted the reads fail. 70 samples would be more than a whole evaluation of
    // 64, yet the step count must stay at 0.
    mBoard.signals.clear();
    samples(window, 70);
    EXPECT_EQ(window->getStepCount(), 0) << "without signals nothing advances";

    // The phase display check box: stored and the trace restarted at point 0.
    CountPtr<Control> box;
    ASSERT_TRUE(window->findChildById(EncoderCalibrationWindow::kPhaseDisplayId, box));
    box->setChecked(true);
    window->onButton(EncoderCalibrationWindow::kPhaseDisplayId);
    EXPECT_TRUE(window->isPhaseDisplay());
    EXPECT_EQ(sramRead(2, "EC_Display", uint8_t(0)), 1);
    EXPECT_EQ(window->getTracePosition(), 0);
    // Closing does not destroy the window while mHeld owns it. Dropping that reference does, and
    // the globals checked below are then back in their resting state.
    window->close(false);
    EXPECT_EQ(gEncoderCalibrationWindow, window) << "until it is destroyed";
    mHeld = nullptr;
    EXPECT_EQ(gEncoderCalibrationWindow, nullptr);
    EXPECT_EQ(gSavedScreen, nullptr);
    EXPECT_TRUE(gShowScaleErrors);
}

}  // namespace
