/*
 * Runs the calibration of the grid table gNlec and of the linear tables gSlecSet against features
 * that the tests place in gFeatureList as if an artifact had been measured. The grid's calibrate
 * compares the features with the expected stations, or with the artifact's true positions if such
 * a grid is stored, and turns the differences into station corrections for the table and the
 * settings image. The fixture rebuilds these shared globals for each test. Answers to message
 * boxes are queued in links before a call, and the recorded keys show how far the call got.
 */
#include "CorrectionFixture.h"

#include "errorcomp/AcfGrid.h"
#include "errorcomp/ErrorCorrections.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"
#include "services/ScopedService.h"
#include "storage/SramApi.h"

#include <algorithm>
#include <cmath>

namespace {

// A 3 x 3 main table of 10 mm blocks, disabled, measured on the machine frame; the artifact's
// stations are points and circles of the feature list.
class CalibrationTest : public CorrectionTest {
protected:
    // The table starts loaded, since calibrate refuses one that is not, and is left disabled, so
    // that deviations replace what it holds. The feature list is emptied because a leftover
    // feature would change the number that calibrate checks.
    void SetUp() override
    {
        CorrectionTest::SetUp();
        mWasRunning = G_moduleState.exchange(true);
        installStartupRefFrames();
        gFeatureList->clear();
        gAcfGrid.clear();
        gNlec = T_nlec();
        gNlec.reset();
        gNlec.setLoaded();
        gNlec.setGridSize(3, 3);
        gNlec.setBlockSize(10, 10);
        gSlecSet.reset();
    }
    void TearDown() override
    {
        gFeatureList->clear();
        gNlec = T_nlec();
        gSlecSet.reset();
        // Gives back the stage correction that was in place before a test installed its own, while
        // the base fixture still stands.
        mCorrectionsInstalled.reset();
        G_moduleState = mWasRunning;
        CorrectionTest::TearDown();
    }
    bool mWasRunning = false;
    // The real corrections, for a test that installs them.
    std::optional<ScopedService<StageCorrection>> mCorrectionsInstalled;
    // Takes ownership of result, which must come from new. The returned pointer shares the feature
    // with the list, so a test can still look at its flags.
    static CountPtr<Feature> add(MathFeat* result)
    {
        CountPtr<Feature> feature(new Feature);
        feature->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(feature);
        return feature;
    }
    static CountPtr<Feature> point(double x, double y, double z = 0.0)
    {
        MathPoint* p = new MathPoint;
        p->setPos(PosVec(x, y, z));
        return add(p);
    }
    static CountPtr<Feature> circle(double x, double y)
    {
        MathCircle* c = new MathCircle;
        c->setCenterPos(PosVec(x, y, 0));
        return add(c);
    }
    // Every station but those listed, measured off by the deviation of its row and column.
    static void measureGrid(double (*deviation)(int32_t row, int32_t column, int32_t axis),
                            std::vector<std::pair<int32_t, int32_t>> skipped = {})
    {
        // The column sets X and the row sets Y: station (1, 2) lies at (20, 10) plus its
        // deviation. Points and circles alternate like the fields of a chessboard, five of one and
        // four of the other on a full grid, so both kinds of feature are matched to stations.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c) {
                // The pairs are (row, column). A test that puts a feature of its own in place of a
                // skipped station keeps the number at nine.
                if (std::find(skipped.begin(), skipped.end(), std::make_pair(r, c)) != skipped.end())
                    continue;
                const double x = c * 10 + deviation(r, c, 0), y = r * 10 + deviation(r, c, 1);
                if ((r + c) % 2 == 0)
                    point(x, y);
                else
                    circle(x, y);
            }
    }
    static double none(int32_t, int32_t, int32_t) { return 0.0; }
    // Stations (0, 0) and (0, 2) stay where they should, so the grid is neither moved nor turned.
    static double uneven(int32_t r, int32_t c, int32_t axis)
    {
        if (r == 0 && c != 1)
            return 0.0;
        // Station (1, 2) is off by 0.02 in X and -0.01 in Y, station (2, 2) by 0.03 and -0.03. The
        // values differ between rows, columns and axes, so a swapped index shows, and they stay
        // far below the limit of 1 for 10 mm blocks.
        return axis == 0 ? 0.01 * (r + 1) * (c - 1) : -0.02 * r + 0.005 * c;
    }
    static bool contains(const std::vector<std::string>& keys, const std::string& key)
    {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    static double station(const T_nlec& table, int32_t r, int32_t c, int32_t axis)
    {
        double dx = 0.0, dy = 0.0;
        table.getStation(r, c, dx, dy);
        return axis == 0 ? dx : dy;
    }
    // Moves the current frame's origin to the world point (as a zero on the first station does).
    static void zeroAt(double x, double y)
    {
        // Builds on the current frame, so one has to be installed first, as SetUp does. The new
        // frame is inserted before gCurrentRefFrame names it; otherwise that number would have no
        // frame behind it. A failing ASSERT in here leaves this helper, not the test that called
        // it.
        CountPtr<RefFrame> current;
        ASSERT_TRUE(findCurrentRefFrame(current));
        CountPtr<RefFrame> moved(new RefFrame(current));
        moved->setOrigin(PosVec(x, y, 0));
        moved->setId(2);
        ASSERT_TRUE(gRefFrames.insert(2L, moved));
        gCurrentRefFrame = 2;
    }
};

}  // namespace

// A case passes when its key belongs to the last box shown, so its answers must carry calibrate
// just that far. 2 goes ahead and 1 declines; 3 answers the box between the question about the
// moved grid and the later ones.
TEST_F(CalibrationTest, refusalsShowTheirMessageAndLeaveTheTable)
{
    struct Case {
        const char* name;
        void (*prepare)();
        std::vector<int32_t> answers;
        const char* key;
    } cases[] = {
        {"not loaded", [] { gNlec = T_nlec(); }, {}, "LoadNLECFirst"},
        {"moved grid declined", [] { measureGrid(none); }, {1}, "GridMovedConfirm"},
        {"ten features",
         [] {
             // Nine stations and one feature more: ten cannot belong to a 3 x 3 grid.
             measureGrid(none);
             point(0, 0);
         },
         {2},
         "IncompleteCalData"},
        {"a line",
         [] {
             // The line takes the place of the skipped station, so the number is right and the
             // type alone is refused.
             measureGrid(none, {{2, 2}});
             add(new MathLine);
         },
         {2},
         "WrongFeatType"},
        {"first station missing",
         [] {
             // Stations (0, 0) and (0, 2) fix where the grid lies and how it is turned, so neither
             // can be missing. Without station (1, 1), further down, calibrate still offers a
             // partial calibration.
             measureGrid(none, {{0, 0}});
         },
         {2},
         "IncompleteCalData"},
        {"last station of row 0 missing",
         [] {
             measureGrid(none, {{0, 2}});
         },
         {2},
         "IncompleteCalData"},
        {"beyond the table",
         [] {
             // X 30 would be column 3, while the table ends with column 2.
             measureGrid(none, {{1, 1}});
             point(30, 10);
         },
         {2},
         "ErrorTooLarge"},
        {"partial declined",
         [] {
             measureGrid(none, {{1, 1}});
         },
         {2, 3, 1},
         "PartialCalibration"},
        {"not saved", [] { measureGrid(none); }, {2, 3, 1}, "nlecnochange"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFeatureList->clear();
        links.keys.clear();
        links.texts.clear();
        gNlec.reset();
        gNlec.setLoaded();
        gNlec.setGridSize(3, 3);
        gNlec.setBlockSize(10, 10);
        // Perfect measurements would bring this station to 0, so a write to the table or to the
        // settings image by a refused calibration shows in the checks below.
        gNlec.setStation(1, 1, 0.5, 0.25);
        ASSERT_TRUE(gNlec.saveToSram());
        c.prepare();
        links.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(gNlec.calibrate(), 0);
        ASSERT_FALSE(links.keys.empty());
        EXPECT_EQ(links.keys.back(), c.key);
        // The first case has swapped in an empty table, whose station reads 0.
        EXPECT_EQ(station(gNlec, 1, 1, 0), gNlec.isLoaded() ? 0.5 : 0.0);
        T_nlec stored;
        ASSERT_TRUE(stored.loadFromSram());
        EXPECT_EQ(station(stored, 1, 1, 1), 0.25) << "the settings image untouched";
    }
}

// With 10 mm blocks the limit is 1 mm. A point at X 11.01 instead of 10 is off by 1.01 and
// refused, and the message has to name that amount; a point at X 11 is off by exactly 1 and is
// stored.
TEST_F(CalibrationTest, theDeviationLimitIsATenthOfTheBlock)
{
    measureGrid(none, {{1, 1}});
    point(11.01, 10);
    links.answers = {2};
    EXPECT_EQ(gNlec.calibrate(), 0);
    ASSERT_EQ(links.keys.back(), "ErrorTooLarge");
    EXPECT_NE(links.texts.back().find("1.01"), std::string::npos) << links.texts.back();

    gFeatureList->clear();
    measureGrid(none, {{1, 1}});
    point(11, 10);
    links.answers = {2, 3, 2};
    EXPECT_EQ(gNlec.calibrate(), 1) << "a deviation at the limit passes";
    EXPECT_TRUE(contains(links.keys, "PerfectGrid"));
    EXPECT_NEAR(station(gNlec, 1, 1, 0), 1.0, 1e-7);
}

TEST_F(CalibrationTest, aDisabledTableIsReplacedAndAnEnabledOneAddsTheDeviations)
{
    measureGrid(uneven);
    // If deviations were added to a disabled table, this station would end at 0.3 + 0.03 = 0.33 in
    // X instead of 0.03.
    gNlec.setStation(2, 2, 0.3, 0.3);
    links.answers = {2, 3, 2};
    ASSERT_EQ(gNlec.calibrate(), 1);
    EXPECT_FALSE(contains(links.keys, "PartialCalibration")) << "nine features cover the grid";
    EXPECT_EQ(links.keys.back(), "nlecsaved");
    EXPECT_EQ(events.log, (std::vector<std::string>{"reading", "changed"}))
        << "the page's edits are taken before, the new table shown after";
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t axis = 0; axis < 2; ++axis)
                EXPECT_NEAR(station(gNlec, r, c, axis), uneven(r, c, axis), 1e-7) << r << c << axis;
    T_nlec stored;
    ASSERT_TRUE(stored.loadFromSram());
    EXPECT_NEAR(station(stored, 2, 1, 1), uneven(2, 1, 1), 1e-7);
    // The largest error is asked about: station (2, 0) is off by (-0.03, -0.04).
    const std::string asked = links.texts[links.texts.size() - 2];
    // The question is the last box but one, ahead of nlecsaved, and the size follows its colon:
    // the root of 0.03 * 0.03 + 0.04 * 0.04 is 0.05.
    EXPECT_NEAR(std::stod(asked.substr(asked.find(':') + 1)), 0.05, 1e-9) << asked;

    // Again on the same measurements: the same table.
    links.answers = {2, 3, 2};
    ASSERT_EQ(gNlec.calibrate(), 1);
    EXPECT_NEAR(station(gNlec, 2, 2, 0), uneven(2, 2, 0), 1e-7);

    // Enabled, the deviations are added to what is stored.
    gNlec.setEnabled(true);
    links.answers = {2, 3, 2};
    ASSERT_EQ(gNlec.calibrate(), 1);
    // An enabled table takes a deviation as what is left after its own correction, so the measured
    // 0.03 is added to the stored 0.03 and gives 0.06.
    EXPECT_NEAR(station(gNlec, 2, 2, 0), 2 * uneven(2, 2, 0), 1e-7);
    EXPECT_NEAR(station(gNlec, 1, 0, 1), 2 * uneven(1, 0, 1), 1e-7);
}

TEST_F(CalibrationTest, theGridFollowsTheOriginAndTheArtifactsTruePositions)
{
    // The operator zeroed on the first station at world (100, 50); the artifact's station (1, 1)
    // truly lies 0.02 further in X.
    zeroAt(100, 50);
    // The 0.02 is in the measurement and in the artifact's true position, so the deviation is
    // 10.02 - 10.02 = 0. The lambda must not capture anything, as measureGrid takes a plain
    // function pointer.
    measureGrid([](int32_t r, int32_t c, int32_t axis) { return r == 1 && c == 1 && axis == 0 ? 0.02 : 0.0; });
    AcfGrid artifact;
    artifact.makePerfect(3, 3, 10, 10);
    artifact.setPosition(1, 1, PosVec(10.02, 10, 0));
    // calibrate is not handed this local grid; it finds the artifact through the settings image,
    // so the grid has to be saved first.
    ASSERT_TRUE(artifact.saveToSram());
    links.answers = {2, 3, 2};
    ASSERT_EQ(gNlec.calibrate(), 1);
    EXPECT_TRUE(contains(links.keys, "UsingPrevGrid"));
    // The root of 100 * 100 + 50 * 50 is 111.80, the way from the table's old origin to the new
    // one.
    EXPECT_NE(links.texts.front().find("111.80"), std::string::npos) << "asked how far the grid moved";
    EXPECT_NEAR(gNlec.getOrigin().x(), 100.0, 1e-12);
    EXPECT_NEAR(gNlec.getOrigin().y(), 50.0, 1e-12);
    EXPECT_NEAR(station(gNlec, 1, 1, 0), 0.0, 1e-7) << "the target is where the certificate says";

    // An artifact smaller than the table cannot serve.
    artifact.makePerfect(3, 2, 10, 10);
    ASSERT_TRUE(artifact.saveToSram());
    links.answers = {2};
    EXPECT_EQ(gNlec.calibrate(), 0);
    EXPECT_EQ(links.keys.back(), "OutOfACFRange");
}

// The command hands on the result of calibrate, which is 1 for a table that was saved.
TEST_F(CalibrationTest, theCommandCalibratesTheMainTable)
{
    CMD_Register("Calibrate Nlec", calibrateNlecCommand);
    measureGrid(uneven);
    links.answers = {2, 3, 2};
    EXPECT_EQ(CMD_Execute("Calibrate Nlec"), 1);
    EXPECT_NEAR(station(gNlec, 1, 2, 0), uneven(1, 2, 0), 1e-7);
}

TEST_F(CalibrationTest, theExpectedPositionOfAStation)
{
    double x = -1, y = -1;
    EXPECT_FALSE(nlecCheckStation(-1, 2, x, y, &gNlec));
    EXPECT_EQ(links.keys.back(), "StationOutOfRange");
    // A refused station sets x and y all the same: column 2 gives 2 * 10 = 20 and the negative row
    // gives 0. Callers have to go by the return value.
    EXPECT_EQ(x, 20.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_FALSE(nlecCheckStation(3, 0, x, y, &gNlec));
    EXPECT_FALSE(nlecCheckStation(0, 0, x, y, nullptr));
    ASSERT_TRUE(nlecCheckStation(1, 2, x, y, &gNlec));
    EXPECT_EQ(x, 20.0);
    EXPECT_EQ(y, 10.0);

    AcfGrid artifact;
    artifact.makePerfect(3, 3, 10, 10);
    // AcfGrid takes the column first: (2, 1) here is the target that nlecCheckStation calls row 1,
    // column 2, nominally at (20, 10).
    artifact.setPosition(2, 1, PosVec(20.05, 9.98, 0));
    ASSERT_TRUE(artifact.saveToSram());
    ASSERT_TRUE(nlecCheckStation(1, 2, x, y, &gNlec));
    EXPECT_NEAR(x, 20.05, 1e-12);
    EXPECT_NEAR(y, 9.98, 1e-12);
    // Station (1, 1) exists in this smaller artifact too, so it is the artifact's size against the
    // 3 x 3 table that leads to the refusal.
    artifact.makePerfect(2, 3, 10, 10);
    ASSERT_TRUE(artifact.saveToSram());
    EXPECT_FALSE(nlecCheckStation(1, 1, x, y, &gNlec));
    EXPECT_EQ(links.keys.back(), "OutOfACFRange");

    T_nlec empty;
    EXPECT_FALSE(nlecCheckStation(0, 0, x, y, &empty));
}

TEST_F(CalibrationTest, theMeasuredStationAndTheFeatureAtTheOrigin)
{
    // Neither point lies on the origin yet, so there is no datum to count from and both checks
    // refuse.
    point(5, 5, 1);
    point(15.05, 4.95);
    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(nlecCheckFeatures(x, y, z));
    EXPECT_EQ(links.keys.back(), "NoDatum");
    EXPECT_FALSE(nlecCheckCalibration(0, 0, 10, 10, x, y, &gNlec));
    EXPECT_EQ(links.keys.back(), "NoDatum");

    // The first point is now the datum, and its height of 1 does not prevent that. It is reported
    // where the machine saw it, while the other station is reported from the new origin: 15.05 - 5
    // = 10.05 and 4.95 - 5 = -0.05.
    zeroAt(5, 5);
    ASSERT_TRUE(nlecCheckFeatures(x, y, z));
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 5.0);
    EXPECT_EQ(z, 1.0);
    ASSERT_TRUE(nlecCheckCalibration(10, 0, 10, 10, x, y, &gNlec));
    EXPECT_NEAR(x, 10.05, 1e-12);
    EXPECT_NEAR(y, -0.05, 1e-12);
    ASSERT_TRUE(nlecCheckCalibration(0, 0, 10, 10, x, y, &gNlec));
    EXPECT_EQ(x, 5.0) << "the zeroed station where the machine saw it";
    // The same Y deviation of 0.05 that passed with a block height of 10 fails with 0.4.
    EXPECT_FALSE(nlecCheckCalibration(10, 0, 10, 0.4, x, y, &gNlec)) << "the window is strict";
    EXPECT_FALSE(nlecCheckCalibration(20, 0, 10, 10, x, y, &gNlec));
    EXPECT_EQ(links.keys.back(), "NoQualifiedFeature");

    // Measured, or to be measured, with the grid correction in effect.
    mCorrectionsInstalled.emplace(&stageCorrectionService(), stageCorrection, setStageCorrection);
    gNlec.setEnabled(true);
    EXPECT_FALSE(nlecCheckCalibration(10, 0, 10, 10, x, y, &gNlec));
    EXPECT_EQ(links.keys.back(), "CalwithNlecOff");
    CountPtr<Feature> corrected = point(25, 5);
    // A feature keeps the mark of the grid correction it was measured under, so it is still
    // refused after the table has been switched off.
    EXPECT_TRUE(corrected->flags().updateNlecFlag());
    gNlec.setEnabled(false);
    links.keys.clear();
    EXPECT_FALSE(nlecCheckCalibration(20, 0, 10, 10, x, y, &gNlec));
    EXPECT_EQ(links.keys, std::vector<std::string>{"CalwithNlecOff"});
}

TEST_F(CalibrationTest, theObservedValueOfALinearPair)
{
    Slec& table = gSlecSet.axis(0);
    table.insertPair(0, 0);
    table.insertPair(10, 10.01);
    table.insertPair(30, 30.02);
    point(10.9, 0);
    MathSphere* sphere = new MathSphere;
    sphere->setCenterPos(PosVec(28.1, 0, 0));
    add(sphere);
    struct Case {
        int32_t axis, pair;
        bool found;
        double value;
    } cases[] = {
        {0, 1, true, 10.9},   // within a tenth of the nearer neighbour (10)
        {0, 0, false, 0.0},   // 10.9 is beyond 0 + 1
        {0, 99, true, 28.1},  // the last pair, within 2 of 30
        {3, 1, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        double value = -1;
        EXPECT_EQ(gSlecSet.calibrate(c.axis, c.pair, value), c.found);
        if (c.found) {
            EXPECT_EQ(value, c.value);
        }
    }
    EXPECT_EQ(links.keys.back(), "NoQualifiedFeature");

    // Pair 1 was found a moment ago with the same features; enabling the table is enough to have
    // it refused.
    table.setEnabled(1);
    double value = 0;
    EXPECT_FALSE(gSlecSet.calibrate(0, 1, value));
    EXPECT_EQ(links.keys.back(), "CalwithSlecOff");

    // A scale factor takes the feature nearest its one standard.
    Slec& y = gSlecSet.axis(1);
    // A single pair has no neighbour to derive a window from. The features at Y 0 are 0.5 from
    // this standard and the new point at Y 3 is 2.5 from it, so 0 is returned.
    y.insertPair(0.5, 0.5);
    point(0, 3);
    ASSERT_TRUE(gSlecSet.calibrate(1, 0, value));
    EXPECT_EQ(value, 0.0);
}
