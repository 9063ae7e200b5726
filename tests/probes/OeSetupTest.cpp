// The optical edge's setup procedures over the simulated sensor, the real measurement and the
// real distance and circle: the install gauges, the teach, the distance calibration on a standard
// and the cross calibration, each started by its command and driven by ENTER and QUIT. The
// current magnification's record is a stand-in of the magnification commands.
#include "OpticalEdgeFixture.h"
#include "support/TestSupport.h"
#include "support/fakes/SetupFake.h"

#include "measure/Finish.h"
#include "misc/DisplaySettings.h"
#include "misc/TimerCmdList.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/windows/OeDistanceCal.h"
#include "probes/windows/OeInstall.h"
#include "probes/windows/OeSetup.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"
#include "text/TextList.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

// The current magnification's record as the camera gives it and takes it back.
struct MagRecord {
    MagOeData stored;
    bool readFails = false;
    bool writeFails = false;
    int writes = 0;
};

// The camera's side of the record: what it last stored, unless its read or its store fails.
struct RecordCamera : OeCamera {
    explicit RecordCamera(MagRecord& record) : mRecord(record) {}
    bool currentOeData(MagOeData& out) override
    {
        if (mRecord.readFails)
            return false;
        out = mRecord.stored;
        return true;
    }
    bool storeOeData(const MagOeData& data) override
    {
        if (mRecord.writeFails)
            return false;
        mRecord.stored = data;
        ++mRecord.writes;
        return true;
    }
    MagRecord& mRecord;
};

int gSetupShown = 0;

int32_t setupCommand(ParamList&, ParamList&, ParamList&)
{
    ++gSetupShown;
    return 1;
}

// What a step does inside a modal loop, once, from the idle tick.
std::function<void()> gInModal;

void runInModal(void*)
{
    if (!gInModal)
        return;
    std::function<void()> step;
    step.swap(gInModal);
    step();
}

// A button of the distance calibration's window, as the button runs its command.
void pressCalButton(int16_t id)
{
    ParamList input;
    ParamList output;
    input.setShort(0, id);
    CMD_Execute("OeDistanceCalButton", input, output);
}

std::string title()
{
    String text;
    return topTitleMessage(text) ? plainText(text) : "";
}

}  // namespace

class OeSetupTest : public OpticalEdgeTest {
protected:
    void SetUp() override
    {
        OpticalEdgeTest::SetUp();
        // Every wait of the sensor's searches reads the host clock, and each read is a step.
        mHost.setStepLimit(20000000);
        gDisplaySettings = new DisplaySettings();
        gSystemConfig.setFull3D(false);
        gSystemConfig.setOeEnabled(true);
        gSetupSettings->setEncoderResolution(0, 0.0005);
        gSetupSettings->setEncoderResolution(1, 0.0005);
        setAutoFinish(true);
        mCameraInstalled.emplace(&mCamera, oeCamera, setOeCamera);
        CMD_Register("Setup", setupCommand);
        gSetupShown = 0;
        ASSERT_TRUE(startOpticalEdge());
        ASSERT_TRUE(gOeHardware);
        addIdleCallback(runInModal, nullptr);
        static const char* const kTexts[][2] = {
            {"OeTeachDark", "Teach dark"},          {"OeTeachLight", "Teach light"},
            {"OeDcalDark", "Calibrate dark"},       {"OeDcalLight", "Calibrate light"},
            {"OeDcalWait", "Measure the standard"}, {"OeDcalPrompt", "Measured # standard ~"},
            {"OeDisCalComplete", "Calibrated"},     {"OeCrossCal1", "Crosshair circle"},
            {"OeCrossCal2", "Edge circle"},
        };
        for (const auto& text : kTexts)
            gCurrentText->add(text[0], "", text[1]);
        takeBoxes();
    }
    void TearDown() override
    {
        removeIdleCallback(runInModal);
        gInModal = nullptr;
        clearTitleMessages();
        mCameraInstalled.reset();
        OpticalEdgeTest::TearDown();
    }
    // The light the sensor sees, then the procedure's ENTER; whether the key was used.
    bool enterWith(double light)
    {
        mDsp->setOeLight(light);
        return OeKeyPress(kOeEnterKey);
    }
    // A distance of that length along X through the measurement begun, as ENTER enters points.
    void measureDistance(double length)
    {
        ASSERT_TRUE(gMeasuredFeature.isValid());
        ASSERT_EQ(gMeasuredFeature->getType(), 4);
        enterAt(PosVec(1.0, 2.0, 0.0));
        enterAt(PosVec(1.0 + length, 2.0, 0.0));
    }
    // Four points of a circle of radius 2 round the centre through the measurement begun.
    void measureCircle(double x, double y)
    {
        ASSERT_TRUE(gMeasuredFeature.isValid());
        ASSERT_EQ(gMeasuredFeature->getType(), 1);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2.0 + 0.3;
            enterAt(PosVec(x + 2.0 * std::cos(a), y + 2.0 * std::sin(a), 0.0));
        }
        if (gMeasuring)
            finishMeasurement(true);
    }

    // A procedure quit: its mode and step ended, the prompts gone, setup shown again, nothing
    // stored.
    void expectQuitStoringNothing(int32_t step) const
    {
        EXPECT_EQ(gOeMode, 0);
        EXPECT_EQ(step, 0);
        EXPECT_EQ(titleMessageCount(), 0);
        EXPECT_EQ(gSetupShown, 1);
        EXPECT_EQ(mRecord.writes, 0);
    }

    MagRecord mRecord;
    RecordCamera mCamera{mRecord};
    std::optional<ScopedService<OeCamera>> mCameraInstalled;
    SetupFake mSetup;
    KeepGlobal<CountPtr<DisplaySettings>> mKeepDisplay{gDisplaySettings};
    KeepGlobal<int32_t> mKeepDistanceStep{gOeDistanceCalStep};
    KeepGlobal<int32_t> mKeepCrossStep{gOeCrossCalStep};
    KeepGlobal<int32_t> mKeepTeachStep{gOeTeachStep};
    KeepGlobal<bool> mKeepFromSetup{gOeTeachFromSetup};
    KeepGlobal<OeCrossCentres> mKeepCentres{gOeCrossCentres};
    KeepGlobal<OeReferenceChannel> mKeepMeasuredWith{gOeDistCalMeasuredWith};
    ScopedUnitState mKeepViewMode;
};

// The gauges' arithmetic: a brighter channel (smaller gain at the same pot) fills more; the
// clamp maximum shows 0 %, the minimum 100 %; the colours by gain and pot, and by the offset.
TEST_F(OeSetupTest, installGaugesFollowTheLevelsAndTheirColours)
{
    struct Case {
        int32_t screenPot, screenGain, referencePot, referenceGain;
        int32_t screenPercent, screenOffset;
        uint16_t screenColor;
        int32_t referencePercent, referenceOffset;
        uint16_t referenceColor;
    };
    const uint16_t red = 0x00F8, green = 0xE007, yellow = 0xE0FF;
    const Case cases[] = {
        {133, 2047, 255, 2047, 58, 125, green, 55, 133, green}, {133, 1929, 255, 3686, 59, 122, green, 44, 166, green},
        {0, 4095, 0, 4095, 0, 299, red, 0, 299, red},   // the clamp maximum
        {255, 0, 255, 0, 100, 0, yellow, 100, 0, red},  // the clamp minimum
        {19, 2047, 255, 400, 29, 212, red, 86, 41, yellow},     {132, 2047, 255, 1000, 58, 125, yellow, 69, 92, green},
        {133, 4001, 255, 3000, 47, 156, red, 48, 154, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenPot << " " << c.screenGain << " " << c.referenceGain);
        MagOeData data;
        data.mScreenPot = c.screenPot;
        data.mScreenGain = c.screenGain;
        data.mReferencePot = c.referencePot;
        data.mReferenceGain = c.referenceGain;
        const OeGauge screen = oeScreenGauge(data);
        const OeGauge reference = oeReferenceGauge(data);
        EXPECT_EQ(screen.mPercent, c.screenPercent);
        EXPECT_EQ(screen.mOffset, c.screenOffset);
        EXPECT_EQ(screen.mColor, c.screenColor);
        EXPECT_EQ(reference.mPercent, c.referencePercent);
        EXPECT_EQ(reference.mOffset, c.referenceOffset);
        EXPECT_EQ(reference.mColor, c.referenceColor);
    }
}

// The install window shows the live readings, without the sensor and with it at 0.9; any of
// ENTER, FINISH, CANCEL and QUIT closes it with sound 1, the magnification's stored settings go
// back to the sensor, and the mode ends.
TEST_F(OeSetupTest, installShowsLiveGaugesAndRestoresTheStoredSettings)
{
    mRecord.stored.mScreenPot = 100;
    mRecord.stored.mReferenceGain = 3000;
    struct Case {
        bool sensor;
        int32_t key;
        const char* screen;
        const char* reference;
        int32_t screenOffset;
        int32_t referenceOffset;
    };
    const Case cases[] = {
        {false, 16, "58", "55", 125, 133},
        {true, 17, "59", "44", 122, 166},
        {true, 18, "59", "44", 122, 166},
        {false, 19, "58", "55", 125, 133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        gOeHardware = c.sensor;
        mDsp->setOeLight(0.9);
        LogCapture log;
        takeTones();
        bool seen = false;
        gInModal = [&] {
            ASSERT_NE(gOeInstallWindow, nullptr);
            EXPECT_EQ(*gOeInstallWindow->getRect(), ScrRect(200, 100, 600, 500));
            EXPECT_EQ(gOeMode, 2);
            OeIdleTick();
            EXPECT_EQ(plainText(gOeInstallWindow->screenPercentText()), c.screen);
            EXPECT_EQ(plainText(gOeInstallWindow->referencePercentText()), c.reference);
            // Each gauge white down to its offset, green below it, inside its frame.
            const int top = 100 + OeInstallWindow::kGaugeTop + 1;
            for (const auto& [x, offset] : {std::pair{300, c.screenOffset}, std::pair{500, c.referenceOffset}}) {
                EXPECT_EQ(pixel(x, top + offset - 1), 0xFFFF);
                EXPECT_EQ(pixel(x, top + offset), 0xE007);
                EXPECT_EQ(pixel(x, 100 + OeInstallWindow::kGaugeBottom - 1), 0xE007);
            }
            seen = true;
            gDesktop->keyPress(c.key);
        };
        EXPECT_EQ(CMD_Execute("OeInstall"), 1);
        EXPECT_TRUE(seen);
        EXPECT_EQ(gOeInstallWindow, nullptr);
        EXPECT_EQ(takeTones(), tonesOf(1));
        if (c.sensor) {
            EXPECT_TRUE(log.contains("scr_gain=1929  scr_pot=133ref_gain=3686  ref_pot=255"));
            EXPECT_EQ(mDsp->oePot(1), 100);
            EXPECT_EQ(mDsp->oeDac(3), 3000);
        }
        runEvents();
        EXPECT_EQ(gOeMode, 0);
        EXPECT_EQ(mRecord.writes, 0) << "the install only shows";
    }
}

// The teach: two ENTERs, or four when the magnification asks for the two-stage teach; the
// result stored in the magnification and programmed; a selection of the crosshair goes back to
// the edge; "OeTeach" leaves and comes back to setup, "OeTeachNoSetup" neither.
TEST_F(OeSetupTest, teachStoresWhatTheDarkAndLightStepsMeasured)
{
    struct Case {
        const char* command;
        int32_t method;
        bool sensor;
        std::vector<double> lights;  // one ENTER each
        int32_t screenPot, referencePot, screenGain, referenceGain, screenOffset;
    };
    const Case cases[] = {
        {"OeTeach", 0, true, {0.05, 0.9}, 133, 255, 1929, 3686, 107},
        {"OeTeachNoSetup", 1, true, {0.05, 0.9, 0.05, 0.9}, 141, 255, 2044, 3686, 113},
        {"OeTeachNoSetup", 0, false, {0.05, 0.9}, 133, 255, 4095, 2047, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        gOeHardware = c.sensor;
        mRecord.stored = MagOeData();
        mRecord.stored.mTeachMethod = c.method;
        mRecord.stored.mCalibrated = 1;
        mRecord.stored.mXCcOffset = 0.25;
        mRecord.stored.mArtifactSize = 7.5;
        gDisplaySettings->setOeProbe(2);
        testUnit().setViewMode(2);
        mSetup.leaves = 0;
        gSetupShown = 0;
        const bool fromSetup = std::string(c.command) == "OeTeach";
        EXPECT_EQ(CMD_Execute(c.command), 1);
        EXPECT_EQ(gOeMode, 1);
        EXPECT_EQ(mSetup.leaves, fromSetup ? 1 : 0);
        EXPECT_EQ(gViewMode, fromSetup ? 1 : 2);
        for (size_t i = 0; i < c.lights.size(); ++i) {
            EXPECT_EQ(title(), i % 2 == 0 ? "Teach dark" : "Teach light");
            EXPECT_FALSE(enterWith(c.lights[i])) << "the key passes on";
            EXPECT_EQ(mRecord.writes, i + 1 == c.lights.size() ? 1 : 0);
        }
        EXPECT_EQ(gOeTeachStep, 0);
        EXPECT_EQ(titleMessageCount(), 0);
        const MagOeData& s = mRecord.stored;
        EXPECT_EQ(s.mScreenPot, c.screenPot);
        EXPECT_EQ(s.mReferencePot, c.referencePot);
        EXPECT_EQ(s.mScreenGain, c.screenGain);
        EXPECT_EQ(s.mReferenceGain, c.referenceGain);
        EXPECT_EQ(s.mScreenOffset, c.screenOffset);
        EXPECT_EQ(s.mCalibrated, 1);
        EXPECT_EQ(s.mXCcOffset, 0.25);
        EXPECT_EQ(s.mArtifactSize, 7.5);
        if (c.sensor) {
            EXPECT_EQ(mDsp->oeDac(1), c.screenGain);
        }
        EXPECT_EQ(gDisplaySettings->getOeProbe(), 0);
        EXPECT_EQ(gSetupShown, fromSetup ? 1 : 0);
        runEvents();
        EXPECT_EQ(gOeMode, 0);
        mRecord.writes = 0;
    }
}

// QUIT in any step ends the teach storing nothing; from setup it goes back there.
TEST_F(OeSetupTest, teachQuitStoresNothing)
{
    for (int enters : {0, 1, 3}) {
        SCOPED_TRACE(enters);
        mRecord.stored.mTeachMethod = 1;
        gSetupShown = 0;
        CMD_Execute("OeTeach");
        for (int i = 0; i < enters; ++i)
            enterWith(i % 2 == 0 ? 0.05 : 0.9);
        EXPECT_FALSE(OeKeyPress(kOeQuitKey));
        expectQuitStoringNothing(gOeTeachStep);
    }
}

// The magnification's record: the hardware values replaced, the rest kept; a failed read or
// write is logged and changes nothing.
TEST_F(OeSetupTest, recordChangesKeepTheRestAndLogFailures)
{
    MagOeData values;
    values.mScreenPot = 10;
    values.mReferencePot = 20;
    values.mScreenGain = 30;
    values.mReferenceGain = 40;
    values.mScreenOffset = 50;
    values.mCalibrated = 1;
    values.mEdgeZone = 9.0;
    mRecord.stored.mEdgeZone = 2.0;
    mRecord.stored.mArtifactSize = 3.0;
    mRecord.stored.mYCcOffset = -0.5;
    EXPECT_TRUE(OeChangeCurMagOeData(values));
    EXPECT_EQ(mRecord.stored.mScreenPot, 10);
    EXPECT_EQ(mRecord.stored.mReferencePot, 20);
    EXPECT_EQ(mRecord.stored.mScreenGain, 30);
    EXPECT_EQ(mRecord.stored.mReferenceGain, 40);
    EXPECT_EQ(mRecord.stored.mScreenOffset, 50);
    EXPECT_EQ(mRecord.stored.mCalibrated, 0);
    EXPECT_EQ(mRecord.stored.mEdgeZone, 2.0);
    EXPECT_EQ(mRecord.stored.mArtifactSize, 3.0);
    EXPECT_EQ(mRecord.stored.mYCcOffset, -0.5);
    EXPECT_EQ(mDsp->oeDac(0), 50) << "programmed with the stored record";

    EXPECT_TRUE(OeChangeCurMagCrossCal(0.1, 0.2));
    EXPECT_EQ(mRecord.stored.mCalibrated, 1);
    EXPECT_EQ(mRecord.stored.mXCcOffset, 0.1);
    EXPECT_EQ(mRecord.stored.mYCcOffset, 0.2);
    EXPECT_EQ(mRecord.stored.mScreenPot, 10);

    const MagOeData before = mRecord.stored;
    for (bool readFails : {true, false}) {
        SCOPED_TRACE(readFails);
        mRecord.readFails = readFails;
        mRecord.writeFails = !readFails;
        LogCapture log;
        EXPECT_FALSE(OeChangeCurMagOeData(MagOeData()));
        EXPECT_TRUE(log.contains("OeChangeCurMagOeData error"));
        EXPECT_FALSE(OeClearCurMagCrossCal());
        EXPECT_TRUE(log.contains("OeChangeCurMagCrossCal error"));
        EXPECT_EQ(mRecord.stored.mCalibrated, before.mCalibrated);
        EXPECT_EQ(mRecord.stored.mScreenOffset, before.mScreenOffset);
    }
}

// The distance calibration from its start to the stored reference: the teach steps, the light
// maximum and dark minimum, then the standard measured as a distance. 5.1 in light halves toward
// the dark minimum; 4.95 and 5.02 step by secant; "Apply" stores the reference 5.02 was measured
// with. Another run where the fourth size is within tolerance completes by itself.
TEST_F(OeSetupTest, distanceCalibrationCorrectsTheReferenceUntilTheStandardMeasures)
{
    struct Case {
        std::vector<double> sizes;
        bool applyByQuit;                 // the last window: QUIT, which applies
        int32_t stored;                   // the reference gain stored
        std::vector<int32_t> references;  // in force after each size
    };
    const Case cases[] = {
        {{5.1, 4.95, 5.02}, false, 2525, {1945, 2525, 2359}},
        {{5.1, 4.95, 5.02, 5.0004}, false, 2359, {1945, 2525, 2359, 2359}},
        {{5.1}, true, 3686, {1945}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes.size());
        mRecord.stored = MagOeData();
        mRecord.stored.mArtifactSize = 0.0;  // the standard is then 5.0
        mRecord.writes = 0;
        gSetupShown = 0;
        gFeatureList->clear();
        LogCapture log;
        EXPECT_EQ(CMD_Execute("OeDistanceCal"), 1);
        EXPECT_EQ(gOeMode, 3);
        EXPECT_EQ(gOeDistanceCalStep, 1);
        EXPECT_EQ(gDisplaySettings->getOeProbe(), 3);
        EXPECT_EQ(title(), "Calibrate dark");
        const double lights[] = {0.05, 0.9, 0.05, 0.9, 0.05};
        for (int step = 1; step <= 5; ++step) {
            EXPECT_FALSE(isOpticalEdgeEventAccepted());
            EXPECT_FALSE(probes().isOeDistanceCalMeasuring());
            EXPECT_FALSE(enterWith(lights[step - 1]));
            EXPECT_EQ(gOeDistanceCalStep, step + 1);
        }
        EXPECT_EQ(title(), "Measure the standard");
        EXPECT_EQ(gOeDistCal.mLightMax, 3686);
        EXPECT_EQ(gOeDistCal.mDarkMin, 204);
        EXPECT_EQ(gOeDistCal.mTotalRefGain, 3686);
        EXPECT_EQ(gOeDistCal.mStandardSize, 5.0);
        EXPECT_TRUE(enterWith(0.9)) << "ENTER at step 6 begins the distance";
        EXPECT_EQ(gOeDistanceCalStep, 7);
        EXPECT_EQ(titleMessageCount(), 0);
        EXPECT_EQ(gDisplaySettings->getOeProbe(), 0);
        EXPECT_TRUE(isOpticalEdgeEventAccepted());
        runEvents();
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            SCOPED_TRACE(c.sizes[i]);
            const bool last = i + 1 == c.sizes.size();
            const bool completes = c.sizes[i] == 5.0004;
            bool windowSeen = false;
            gInModal = [&] {
                if (completes)
                    return;
                ASSERT_NE(gOeDistanceCalWindow, nullptr);
                windowSeen = true;
                EXPECT_EQ(*gOeDistanceCalWindow->getRect(), ScrRect(100, 100, 700, 500));
                CountPtr<Control> repeat;
                ASSERT_TRUE(gOeDistanceCalWindow->findChildById(OeDistanceCalWindow::kRepeatId, repeat));
                EXPECT_EQ(gOeDistanceCalWindow->getRect()->getLeft() + repeat->getRect()->getLeft(), 180);
                EXPECT_EQ(gOeDistanceCalWindow->getRect()->getTop() + repeat->getRect()->getTop(), 410);
                EXPECT_EQ(plainText(oeDistanceCalPrompt()),
                          "Measured " + defaultLinearText(c.sizes[i]) + " standard " + defaultLinearText(5.0));
                if (last && c.applyByQuit) {
                    gDesktop->keyPress(kOeQuitKey);
                    return;
                }
                pressCalButton(last ? OeDistanceCalWindow::kApplyId : OeDistanceCalWindow::kRepeatId);
            };
            measureDistance(c.sizes[i]);
            EXPECT_EQ(gOeDistCal.mNewRef, c.references[i]);
            // Applied, the sensor holds the stored reference.
            EXPECT_EQ(mDsp->oeDac(3), last ? c.stored : c.references[i]);
            EXPECT_EQ(windowSeen, !completes);
            EXPECT_EQ(takeBoxes(), completes ? std::vector<std::string>{"Calibrated"} : std::vector<std::string>{});
            CMD_ProcessPosted();
            runEvents();
            EXPECT_EQ(gOeDistanceCalStep, last ? 0 : 8);
        }
        EXPECT_EQ(gOeMode, 0);
        EXPECT_EQ(mRecord.writes, 1);
        EXPECT_EQ(mRecord.stored.mReferenceGain, c.stored);
        EXPECT_EQ(mRecord.stored.mReferencePot, 255);
        EXPECT_EQ(mRecord.stored.mScreenOffset, 113);
        EXPECT_EQ(gSetupShown, 1);
        EXPECT_EQ(gFeatureList->getCount(), 0) << "the calibration distances are no features";
        EXPECT_TRUE(log.contains("***** Dist Cal Values *****"));
        EXPECT_TRUE(log.contains("Light Max: 3686, Dark Min: 204"));
    }
}

// Without the sensor the second measurement completes at once; QUIT while waiting for ENTER
// quits storing nothing, Cancel in the window as well.
TEST_F(OeSetupTest, distanceCalibrationEndsWithoutTheSensorAndByQuitOrCancel)
{
    gOeHardware = false;
    mRecord.stored.mArtifactSize = 2.0;
    CMD_Execute("OeDistanceCal");
    for (int step = 1; step <= 6; ++step)
        enterWith(0.9);
    EXPECT_EQ(gOeDistCal.mStandardSize, 2.0);
    runEvents();
    gInModal = [] { pressCalButton(OeDistanceCalWindow::kRepeatId); };
    measureDistance(2.5);
    CMD_ProcessPosted();
    runEvents();
    EXPECT_EQ(gOeDistanceCalStep, 8);
    measureDistance(2.4);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Calibrated"});
    EXPECT_EQ(gOeMode, 0);
    EXPECT_EQ(mRecord.writes, 1);

    for (bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow);
        mRecord.writes = 0;
        gSetupShown = 0;
        CMD_Execute("OeDistanceCal");
        for (int step = 1; step <= (inWindow ? 6 : 3); ++step)
            enterWith(0.9);
        if (inWindow) {
            runEvents();
            gInModal = [] { pressCalButton(OeDistanceCalWindow::kCancelId); };
            measureDistance(2.5);
        } else {
            EXPECT_FALSE(OeKeyPress(kOeQuitKey));
        }
        CMD_ProcessPosted();
        expectQuitStoringNothing(gOeDistanceCalStep);
    }
}

// The cross calibration: the start clears the stored calibration at once; a crosshair circle
// (selection 3), then an edge circle (selection 0); the offset is edge minus crosshair.
TEST_F(OeSetupTest, crossCalibrationStoresTheCentresDifference)
{
    struct Case {
        double x1, y1, x2, y2;
    };
    for (const Case c : {Case{10.0, 20.0, 10.012, 19.995}, Case{10.0, 20.0, 10.0, 20.0}}) {
        SCOPED_TRACE(c.x2);
        mRecord.stored.mCalibrated = 1;
        mRecord.stored.mXCcOffset = 0.5;
        mRecord.stored.mYCcOffset = 0.5;
        gSetupShown = 0;
        gFeatureList->clear();
        EXPECT_EQ(CMD_Execute("OeCrossCal"), 1);
        EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Crosshair circle"});
        EXPECT_EQ(mRecord.stored.mCalibrated, 0);
        EXPECT_EQ(mRecord.stored.mXCcOffset, 0.0);
        EXPECT_EQ(mRecord.stored.mYCcOffset, 0.0);
        EXPECT_EQ(gOeMode, 4);
        EXPECT_EQ(gOeCrossCalStep, 1);
        EXPECT_EQ(gDisplaySettings->getOeProbe(), 3);
        EXPECT_TRUE(probes().isOeCrossCalMeasuring());
        measureCircle(c.x1, c.y1);
        CMD_ProcessPosted();
        EXPECT_EQ(gOeCrossCalStep, 2);
        EXPECT_EQ(gDisplaySettings->getOeProbe(), 0);
        EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Edge circle"});
        measureCircle(c.x2, c.y2);
        CMD_ProcessPosted();
        EXPECT_EQ(gOeMode, 0);
        EXPECT_EQ(gOeCrossCalStep, 0);
        EXPECT_EQ(mRecord.stored.mCalibrated, 1);
        EXPECT_NEAR(mRecord.stored.mXCcOffset, c.x2 - c.x1, 1e-9);
        EXPECT_NEAR(mRecord.stored.mYCcOffset, c.y2 - c.y1, 1e-9);
        EXPECT_EQ(gSetupShown, 1);
        EXPECT_EQ(gFeatureList->getCount(), 0) << "the calibration circles are no features";
    }
}

// QUIT in either step ends it; the calibration stays cleared, and a finish posted meanwhile
// stores nothing.
TEST_F(OeSetupTest, crossCalibrationQuitLeavesItCleared)
{
    for (int circles : {0, 1}) {
        SCOPED_TRACE(circles);
        mRecord.stored.mCalibrated = 1;
        mRecord.stored.mXCcOffset = 0.5;
        gSetupShown = 0;
        CMD_Execute("OeCrossCal");
        if (circles == 1) {
            measureCircle(1.0, 1.0);
            CMD_ProcessPosted();
        }
        EXPECT_FALSE(OeKeyPress(kOeQuitKey));
        EXPECT_EQ(gOeMode, 0);
        EXPECT_EQ(gOeCrossCalStep, 0);
        EXPECT_EQ(gSetupShown, 1);
        CMD_Execute("OeCrossCalFinish");
        CMD_Execute("OeCrossCalMeasureEdge");
        EXPECT_EQ(gOeMode, 0);
        EXPECT_EQ(mRecord.stored.mCalibrated, 0);
        EXPECT_EQ(mRecord.stored.mXCcOffset, 0.0);
        takeBoxes();
    }
}

// A record that cannot be read or written is logged by the record change, and the procedure
// still ends: the teach and the cross calibration leave their modes.
TEST_F(OeSetupTest, aFailedRecordIsLoggedAndTheProcedureStillEnds)
{
    LogCapture log;
    mRecord.readFails = true;
    CMD_Execute("OeTeachNoSetup");
    enterWith(0.05);
    enterWith(0.9);
    EXPECT_TRUE(log.contains("OeGetCurMagOeData error"));
    EXPECT_TRUE(log.contains("OeChangeCurMagOeData error"));
    EXPECT_EQ(gOeTeachStep, 0);
    runEvents();
    EXPECT_EQ(gOeMode, 0);

    mRecord.readFails = false;
    mRecord.writeFails = true;
    mRecord.stored.mCalibrated = 1;
    CMD_Execute("OeCrossCal");
    measureCircle(1.0, 1.0);
    CMD_ProcessPosted();
    measureCircle(1.5, 1.0);
    CMD_ProcessPosted();
    EXPECT_TRUE(log.contains("OeChangeCurMagCrossCal error"));
    EXPECT_EQ(gOeMode, 0);
    EXPECT_EQ(gOeCrossCalStep, 0);
    EXPECT_EQ(mRecord.stored.mCalibrated, 1) << "nothing written";
    takeBoxes();
}
