// The optical-edge sensor's layer over a simulated 2D PCI CNC board: the board's signal-processor
// model keeps the pots, DACs and selector it is sent and answers the comparator from the light the
// test sets, so detection, programming, threshold searches and the distance calibration's steps
// run over the real board link.
#include "OpticalEdgeFixture.h"

#include <gtest/gtest.h>

class OpticalEdgeHardwareTest : public OpticalEdgeTest {};

// The start-up: the sensor must be found three times; found, the current magnification's record
// programs it and the commands and events are there.
TEST_F(OpticalEdgeHardwareTest, startUpDetectsAndProgramsTheSensor)
{
    LogCapture log;
    gSystemConfig.setFull3D(false);
    mDsp->setReply(0xE900, {0x0100});
    EXPECT_FALSE(initializeOpticalEdge());
    EXPECT_TRUE(log.contains("initializeOpticalEdge: OE not detected"));
    EXPECT_FALSE(gSystemConfig.isOeBoardPresent());
    EXPECT_EQ(CMD_Execute("OeTeachEnable"), 0);

    // Before the magnifications load there is no current one: the sensor keeps what it had and
    // waits, without an error, for the load's "MagChangeEvent".
    mDsp->setReply(0xE900, {0x0002});
    EXPECT_TRUE(initializeOpticalEdge());
    EXPECT_TRUE(log.contains("initializeOpticalEdge: OE detected"));
    EXPECT_FALSE(log.contains("OeMagChange"));
    EXPECT_FALSE(log.contains("error"));
    EXPECT_TRUE(gSystemConfig.isOeBoardPresent());
    ParamList input;
    ParamList output;
    EXPECT_EQ(CMD_Execute("OeTeachEnable", input, output), 1);
    int32_t enabled = 0;
    EXPECT_TRUE(output.getLong(0, enabled));
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(CMD_Execute("OeDisable", input, output), 0);

    RecordOeCamera camera;
    camera.record.mScreenPot = 100;
    camera.record.mReferenceGain = 3000;
    EVT_SetEventName("MagChangeEvent");
    runEvents();
    EXPECT_EQ(mDsp->oePot(1), 100);
    EXPECT_EQ(mDsp->oeDac(3), 3000);
    gOeMode = 3;
    EVT_SetEventName("ResetOeMode");
    runEvents();
    EXPECT_EQ(gOeMode, 0);
}

TEST_F(OpticalEdgeHardwareTest, detectionFindsTheSensorByItsRevisionWord)
{
    struct Case {
        int reply;  // -1: the model's own sensor, revision 2
        bool found;
    };
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{0x0100, false}}) {
        SCOPED_TRACE(c.reply);
        gOeHardware = false;
        if (c.reply >= 0)
            mDsp->setReply(0xE900, {uint16_t(c.reply)});
        LogCapture log;
        EXPECT_EQ(OeDetectBoard(), c.found);
        EXPECT_EQ(gOeHardware, c.found);
        EXPECT_EQ(log.contains("OE Board found, revision = 2"), c.found);
    }
    // Another board needs no detection and leaves the sensor alone.
    gOeHardware = false;
    PlainBoard plain;
    gAxisBd = &plain;
    EXPECT_TRUE(OeDetectBoard());
    EXPECT_FALSE(gOeHardware);
}

TEST_F(OpticalEdgeHardwareTest, programmingSendsTheRecordThenSwitchesTheInputToTheEdge)
{
    takeSent();
    OE_Initialize(MagOeData());
    EXPECT_TRUE(takeSent().empty());  // without the sensor

    gSetupSettings->setEncoderResolution(0, 0.0005);
    ASSERT_TRUE(OeDetectBoard());
    takeSent();
    OE_Initialize(MagOeData());
    const Sent expected = {{0x1300, 122},  {0x1320, 0}, {0x1260, 2047}, {0x1280, 4095}, {0x12A0, 1023},
                           {0x12C0, 2047}, {0x12E0, 3}, {0x0BA0, 1},    {0x0BE0, 3},    {0x0BC0, 1},
                           {0x1240, 1},    {0x1040, 0}, {0x15A0, 20}};
    EXPECT_EQ(takeSent(), expected);
    EXPECT_EQ(mDsp->oePot(1), 133);

    // The debounce distance in counts is never below 2; a stored value that is no distance takes
    // the default.
    struct Case {
        double resolution;
        double stored;
        int counts;
    };
    for (const Case c : {Case{0.01, 0.01, 2}, Case{0.0005, -1.0, 20}, Case{0.0005, 0.0, 2}}) {
        SCOPED_TRACE(c.resolution);
        gSetupSettings->setEncoderResolution(0, c.resolution);
        ASSERT_TRUE(sramWrite(7, "OeDebDistance", c.stored));
        OE_Initialize(MagOeData());
        const Sent sent = takeSent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), std::make_pair(uint16_t(0x15A0), c.counts));
    }
}

TEST_F(OpticalEdgeHardwareTest, withoutTheSensorThePrimitivesGiveNeutralValues)
{
    mDsp->setOeLight(0.9);
    takeSent();
    MagOeData data;
    bool twoStage = false;
    TeachInsideLight1(data, twoStage);
    TeachInsideDark(data);
    EXPECT_EQ(data.mScreenOffset, 2048);
    EXPECT_EQ(data.mScreenGain, MagOeData().mScreenGain);
    EXPECT_FALSE(twoStage);
    OeReadLiveSettings(data);
    EXPECT_EQ(data.mScreenGain, 2047);
    EXPECT_EQ(data.mReferenceGain, 2047);
    EXPECT_EQ(data.mScreenPot, 133);
    EXPECT_EQ(data.mReferencePot, 255);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_TRUE(DistCalIterate(data, 4.0));
}

TEST_F(OpticalEdgeHardwareTest, teachingMeasuresTheSimulatedChannels)
{
    struct Case {
        double light;
        bool twoStage;  // asked for
        bool forced;
        int screenPot;
        int screenGain;
        int referenceGain;
    };
    // Light 0.9 at the default pots: screen level 1929.6, reference level 3686.4. Too weak a screen
    // channel forces the two-stage teach, which raises the screen pot as far as the level stays
    // below 2048.
    for (const Case c : {Case{0.9, false, false, 133, 1929, 3686}, Case{0.9, true, false, 141, 2044, 2047},
                         Case{0.05, false, true, 255, 204, 2047}}) {
        SCOPED_TRACE(c.light);
        withSensor(c.light);
        OE_Initialize(MagOeData());
        MagOeData data;
        bool twoStage = c.twoStage;
        LogCapture log;
        TeachInsideLight1(data, twoStage);
        EXPECT_EQ(twoStage, c.twoStage || c.forced);
        EXPECT_EQ(log.contains("TeachInsideLight1 FORCE two stage"), c.forced);
        EXPECT_EQ(data.mScreenPot, c.screenPot);
        EXPECT_EQ(data.mScreenGain, c.screenGain);
        EXPECT_EQ(data.mReferenceGain, c.referenceGain);
    }
    mDsp->setOeLight(0.05);
    OE_Initialize(MagOeData());
    MagOeData data;
    TeachInsideDark(data);
    EXPECT_EQ(data.mScreenOffset, 107);
    // A search that ends at the bottom gives 1, never 0.
    mDsp->setOeLight(0.0);
    SetEdgeSelector(1);
    EXPECT_EQ(OeFindDacThreshold(1, true), 1);
}

// The distance calibration from a reference gain of 2000 between the dark minimum 1000 and the
// light maximum 3000, a standard of 5.0 and an X resolution of 0.0005, the sensor in light. Each
// step pairs a size with the reference it was measured with; a size measured twice halves toward
// the target; a step never leaves dark minimum .. light maximum.
TEST_F(OpticalEdgeHardwareTest, distanceCalibrationStepsTowardTheStandard)
{
    struct Case {
        std::vector<double> sizes;  // the first for the first correction
        bool done;
        int reference;
    };
    const Case cases[] = {
        {{5.1}, false, 1500},
        {{5.1, 4.95}, false, 1666},
        {{5.1, 4.95, 5.02}, false, 1618},
        {{5.1, 4.95, 4.95}, false, 2333},
        {{5.1, 5.0004}, true, 1500},
        {{5.1, 5.09}, false, 1000},
    };
    gSetupSettings->setEncoderResolution(0, 0.0005);
    withSensor(0.9);
    OE_Initialize(MagOeData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes.back());
        gOeDistCal = OeDistCal();
        gOeDistCal.mTotalRefGain = 2000;
        gOeDistCal.mLightMax = 3000;
        gOeDistCal.mDarkMin = 1000;
        gOeDistCal.mStandardSize = 5.0;
        MagOeData data;
        DistCalCalculate(data, c.sizes[0]);
        bool done = false;
        for (std::size_t i = 1; i < c.sizes.size(); ++i)
            done = DistCalIterate(data, c.sizes[i]);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(gOeDistCal.mNewRef, c.reference);
        EXPECT_EQ(data.mReferenceGain, c.reference);
        EXPECT_EQ(mDsp->oeDac(3), c.reference);
    }
}

// The install window's live readings: a saturated reference channel brings its pot down until the
// threshold is below the midpoint.
TEST_F(OpticalEdgeHardwareTest, liveReadingsFollowTheLight)
{
    struct Case {
        double light;
        int screenGain;
        int referencePot;
        int referenceGain;
    };
    for (const Case c : {Case{0.9, 1929, 255, 3686}, Case{1.0, 2143, 127, 2047}}) {
        SCOPED_TRACE(c.light);
        withSensor(c.light);
        MagOeData data;
        OeReadLiveSettings(data);
        EXPECT_EQ(data.mScreenPot, 133);
        EXPECT_EQ(data.mScreenGain, c.screenGain);
        EXPECT_EQ(data.mReferencePot, c.referencePot);
        EXPECT_EQ(data.mReferenceGain, c.referenceGain);
        EXPECT_EQ(mDsp->oeSelector(), 2);
    }
}

// The calibration's bounds: the light maximum in light, the dark minimum in the dark, and the
// teach record's reference channel restored after them. A stored pot out of range divides safely.
TEST_F(OpticalEdgeHardwareTest, distanceCalibrationBoundsAndTheReferenceRestored)
{
    withSensor(0.9);
    OE_Initialize(MagOeData());
    DistCalGetLightMax();
    EXPECT_EQ(gOeDistCal.mLightMax, 3686);
    mDsp->setOeLight(0.05);
    MagOeData data;
    data.mReferenceGain = 1500;
    data.mReferencePot = 127;
    DistCalGetDarkMin(data);
    EXPECT_EQ(gOeDistCal.mDarkMin, 204);
    EXPECT_EQ(gOeDistCal.mTotalRefGain, 3000);
    EXPECT_EQ(mDsp->oeDac(3), 1500);
    EXPECT_EQ(mDsp->oePot(0), 127);
    data.mReferencePot = -1;
    DistCalGetDarkMin(data);
    EXPECT_EQ(gOeDistCal.mTotalRefGain, 1500 * 256);
}

// Which edges count: the probe selection, the calibration running and its step; QUIT outside a
// calibration ends the mode and is left to the caller.
TEST_F(OpticalEdgeHardwareTest, edgesCountByTheProbeSelectionAndTheCalibrationStep)
{
    KeepGlobal<CountPtr<DisplaySettings>> keepDisplay{gDisplaySettings};
    gDisplaySettings = new DisplaySettings();
    KeepGlobal<int32_t> keepDistanceStep{gOeDistanceCalStep};
    KeepGlobal<int32_t> keepCrossStep{gOeCrossCalStep};
    gSystemConfig.setFull3D(false);
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    struct Case {
        int32_t probe;
        int32_t mode;
        int32_t step;  // of the calibration of the mode
        bool active;
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, 0, true, true},   {1, 0, 0, true, true},   {2, 0, 0, false, false}, {3, 0, 0, false, false},
        {0, 1, 0, false, false}, {0, 2, 0, false, false}, {0, 3, 6, false, false}, {0, 3, 7, true, true},
        {0, 3, 8, true, true},   {0, 4, 0, true, false},  {0, 4, 1, true, true},   {1, 4, 2, true, true},
        {0, 4, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "probe " << c.probe << " mode " << c.mode << " step " << c.step);
        gDisplaySettings->setOeProbe(c.probe);
        gOeMode = c.mode;
        gOeDistanceCalStep = c.mode == 3 ? c.step : 0;
        gOeCrossCalStep = c.mode == 4 ? c.step : 0;
        EXPECT_EQ(isOpticalEdgeActive(), c.active);
        EXPECT_EQ(isOpticalEdgeEventAccepted(), c.accepted);
    }
    gDisplaySettings->setOeProbe(0);
    gOeMode = 0;
    gSystemConfig.setOeEnabled(false);
    EXPECT_FALSE(isOpticalEdgeActive());

    for (int32_t mode : {0, 2}) {
        gOeMode = mode;
        EXPECT_FALSE(OeKeyPress(kOeQuitKey));
        EXPECT_EQ(gOeMode, 0);
    }
    gOeMode = 3;
    EXPECT_FALSE(OeKeyPress(kOeEnterKey));
    EXPECT_FALSE(OeKeyPress(kOeQuitKey + 1));
    EXPECT_EQ(gOeMode, 3);
}
