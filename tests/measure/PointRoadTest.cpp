/*
 * Sends points into a measurement by two ways, raw probe counts through enterProbePoint and part
 * positions through addPoint, and checks the outcome that comes back. A test starts the
 * measurement with measure() before it enters a point, and sets auto finish first where the
 * outcome depends on it. With auto finish on, the point that completes the circle returns the
 * finish inside its own result; with it off, the test calls the finish itself. That result is then
 * compared with what a RecordedFinishes listener heard and with the shared gLastFeature and
 * gFeatureList.
 */
#include "MeasureFixture.h"

#include "features/core/CircleFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathCircle.h"
#include "measure/Finish.h"
#include "measure/PointEntry.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/MeasurementListenerRelay.h"

#include <cmath>
#include <limits>

namespace {

using PointRoads = MeasureTest;

// The listener a test hears the finishes with; the rest goes on to the screens.
struct RecordedFinishes final : MeasurementListenerRelay {
    // Keeps a copy of the result without calling the relay's own version. The copy still points to
    // the same feature object, so a test can compare addresses.
    void featureAdded(const FinishResult& result) override { added.push_back(result); }
    void constructionFailed(const FinishResult& result) override { failed.push_back(result); }

    std::vector<FinishResult> added;
    std::vector<FinishResult> failed;
};

// A part point on the device road: the position as the scene gives it.
PointResult enterPart(const PosVec& at)
{
    // Only the position is filled in; the other fields keep the values a new MeasuredPoint starts
    // with.
    MeasuredPoint entry;
    entry.position[0] = at.x();
    entry.position[1] = at.y();
    entry.position[2] = at.z();
    return addPoint(entry);
}

// The scene's circle: centre (2, 3), radius 5; points at the angles (degrees) on it.
const PosVec kCentre(2, 3, 0);
constexpr double kRadius = 5.0;
PosVec onCircle(double degrees)
{
    // For example, 0 degrees gives (7, 3), 90 gives (2, 8) and 180 gives (-3, 3). Cosine and sine
    // round, so the tests compare centre and radius within 1e-9.
    const double a = degrees * M_PI / 180.0;
    return PosVec(kCentre.x() + kRadius * std::cos(a), kCentre.y() + kRadius * std::sin(a), 0.0);
}

// Runs one hit per case. Each refused case changes one condition of the taken one, so the reason
// that comes back belongs to that condition alone.
TEST_F(PointRoads, aProbeHitIsTakenOrRefusedWithItsReason)
{
    setAutoFinish(false);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double x;
        bool hardProbe;
        bool modal;
        bool measuring;
        PointResult::Outcome outcome;
        PointRefusal refusal;
    };
    const Case cases[] = {
        {"taken", 100, false, false, true, PointResult::Outcome::kTaken, PointRefusal::kNone},
        {"hard probe", 100, true, false, true, PointResult::Outcome::kRefused, PointRefusal::kHardProbe},
        {"modal window", 100, false, true, true, PointResult::Outcome::kRefused, PointRefusal::kModal},
        {"not measuring", 100, false, false, false, PointResult::Outcome::kRefused, PointRefusal::kNoMorePoints},
        {"not a number", nan, false, false, true, PointResult::Outcome::kRefused, PointRefusal::kNotFinite},
    };
    // Declared outside the loop, so the settings found at the start come back after the last case,
    // also when an ASSERT leaves the test early.
    KeepGlobal<ProbeSettings> keepProbe{gProbeSettings};
    for (const Case& c : cases) {
        measure(5, {});
        testUnit().setMeasuring(c.measuring);
        testUnit().setModalActive(c.modal);
        gProbeSettings.setHardProbe(c.hardProbe);
        const double raw[3] = {c.x, 65536, 0};
        const double direction[3] = {0, 0, 1};
        const PointResult result = enterProbePoint(raw, direction, false);
        // Cleared before the checks, so the modal case cannot make the next case's hit refused.
        testUnit().setModalActive(false);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.refusal, c.refusal) << c.name;
        EXPECT_EQ(gPointsEntered, result.taken() ? 1 : 0) << c.name;
        if (result.taken()) {
            PosVec expected;
            // The expected position comes from the same converter, fed with the raw counts of the
            // taken case, so the check holds whatever scale is set.
            gCoordinateConverter.countsToPartPosition(expected, 100, 65536, 0);
            ProbedPt point;
            ASSERT_TRUE(gMeasurement.points()->getAt(0, point));
            EXPECT_EQ(point.getPosition(), expected);
        }
        // Empties the count for the next case, which expects 0 or 1 points and not a running
        // total.
        startNewPointList();
    }
}

TEST_F(PointRoads, aQualificationTakesTheHitAndNothingIsMeasured)
{
    setAutoFinish(false);
    measure(5, {});
    // Must hold the old manager before the next line replaces it; the new one starts without
    // qualification points, so the count of 1 below is this hit.
    KeepGlobal<CountPtr<ProbeHolderManager>> keepManager{gProbeHolderManager};
    gProbeHolderManager = new ProbeHolderManager;
    setProbeCalibrating(true);
    const double raw[3] = {10, 20, 30};
    const double direction[3] = {1, 0, 0};
    const PointResult result = enterProbePoint(raw, direction, false);
    EXPECT_EQ(result.outcome, PointResult::Outcome::kCalibration);
    EXPECT_EQ(gProbeHolderManager->getQualificationPointCount(), 1U);
    EXPECT_EQ(gPointsEntered, 0);
}

// The last point finishes the circle: the result carries the listed feature, measured where the
// scene put it, and the screens hear of it once.
TEST_F(PointRoads, theLastPointFinishesAndTheFeatureAddedIsHeardOnce)
{
    setAutoFinish(true);
    RecordedFinishes heard;
    measure(1, {});
    EXPECT_EQ(enterPart(onCircle(0)).outcome, PointResult::Outcome::kTaken);
    EXPECT_EQ(enterPart(onCircle(90)).outcome, PointResult::Outcome::kTaken);
    EXPECT_TRUE(heard.added.empty()) << "not enough points yet";
    const PointResult last = enterPart(onCircle(180));
    // The asserts on the outcome and on listed() come before the feature is dereferenced below.
    ASSERT_EQ(last.outcome, PointResult::Outcome::kFinished);
    ASSERT_TRUE(last.finish.listed());
    EXPECT_EQ(last.finish.fitStatus, 0);
    ASSERT_EQ(heard.added.size(), 1U);
    // Compares addresses, not values: the listener, the returned result and gLastFeature must
    // share one feature object.
    EXPECT_EQ(&*heard.added[0].feature, &*last.finish.feature);
    EXPECT_EQ(&*last.finish.feature, &*gLastFeature);
    // The cast is unchecked and relies on measure(1) having started a circle.
    const auto& circle = static_cast<MathCircle&>(*last.finish.feature->getMathFeat());
    EXPECT_NEAR(circle.getCenterPos().x(), kCentre.x(), 1e-9);
    EXPECT_NEAR(circle.getCenterPos().y(), kCentre.y(), 1e-9);
    EXPECT_NEAR(last.finish.feature->values().getRadius(), kRadius, 1e-9);
    runEvents();
}

// A cross calibration waiting for a circle takes its centre: nothing is listed or heard.
TEST_F(PointRoads, aWaitingCalibrationTakesTheFittedCentre)
{
    setAutoFinish(true);
    RecordedFinishes heard;
    mProbe.crossCalMeasuring = true;
    measure(1, {});
    enterPart(onCircle(10));
    enterPart(onCircle(130));
    const PointResult last = enterPart(onCircle(250));
    // Two outcomes are told apart here: the point finished the measurement, while the finish
    // itself went to the calibration.
    ASSERT_EQ(last.outcome, PointResult::Outcome::kFinished);
    EXPECT_EQ(last.finish.outcome, FinishResult::Outcome::kCalibration);
    ASSERT_EQ(mProbe.crossCentres.size(), 1U);
    EXPECT_NEAR(mProbe.crossCentres[0].x(), kCentre.x(), 1e-9);
    EXPECT_NEAR(mProbe.crossCentres[0].y(), kCentre.y(), 1e-9);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_TRUE(heard.added.empty());
    runEvents();
}

// A minimum circle over 120 degrees does not fit: the finish says so with status 8, and no
// feature is heard of.
TEST_F(PointRoads, aFailedFitCarriesItsStatus)
{
    setAutoFinish(false);
    RecordedFinishes heard;
    measure(1, {});
    // Set on the feature being measured, so it has to follow measure() and precede the finish.
    gMeasuredFeature->setFitType(CircleFeature::kMinCircumscribed);
    // Five points are taken without a finish because auto finish is off. The smallest circle
    // around this arc rests on its two end points and has a radius of about 4.33, not 5.
    for (double degrees : {0.0, 30.0, 60.0, 90.0, 120.0})
        EXPECT_EQ(enterPart(onCircle(degrees)).outcome, PointResult::Outcome::kTaken);
    const FinishResult finish = finishProbedMeasurement();
    EXPECT_EQ(finish.outcome, FinishResult::Outcome::kFitFailed);
    EXPECT_EQ(finish.fitStatus, 8);
    EXPECT_TRUE(heard.added.empty());
    EXPECT_EQ(gFeatureList->getCount(), 0);
    gDesktop->signalFailure(0);
    runEvents();
}

// Finishing as a construction with no parent features ends as a failed fit, and the listener hears
// it once through constructionFailed, not featureAdded.
TEST_F(PointRoads, aConstructionWithoutParentsBuildsNothing)
{
    RecordedFinishes heard;
    measure(1, {});
    const FinishResult finish = finishConstructedMeasurement();
    EXPECT_EQ(finish.outcome, FinishResult::Outcome::kFitFailed);
    EXPECT_EQ(heard.failed.size(), 1U);
    EXPECT_TRUE(heard.added.empty());
    gDesktop->signalFailure(0);
    runEvents();
}

}  // namespace
