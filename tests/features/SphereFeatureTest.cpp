/*
 * Checks the sphere feature against hits computed on an exact sphere, so that the expected numbers
 * follow from plain geometry. sphereHits makes the hits, measuredSolid hangs them on a new feature
 * and finishMeasurement fits them; the cases then read the fitted values, the log, the rows and
 * the queued drawing primitives. The fit has to come before rows or a view are read, as both show
 * its result. The projection and the radius setting that the cases change are put back by the
 * inherited TearDown.
 */
#include "SolidFeatureFixture.h"

#include "features/core/SphereFeature.h"
#include "geometry/core/MathSphere.h"
#include "misc/DisplaySettings.h"
#include "support/TestSupport.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>

namespace {

// Hits on the sphere of radius 3 about (1, 2, 3), probed towards its centre: the six poles and
// count - 6 more on a tilted ring.
CountPtr<ProbedPointList> sphereHits(int count)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    // The order matters for short counts: a count of 3 takes +x, -x and +y, which is one hit fewer
    // than a sphere needs, while 6 surrounds the centre.
    const double poles[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < count; ++i) {
        double d[3];
        if (i < 6) {
            d[0] = poles[i][0], d[1] = poles[i][1], d[2] = poles[i][2];
        } else {
            // Reached for a count above 6, so the divisor is at least 1. With 9 hits the ring has
            // three, at 0, 120 and 240 degrees.
            const double a = 2.0 * M_PI * (i - 6) / (count - 6);
            // 0.8 and 0.6 give a unit vector (0.64 + 0.36 = 1), which keeps the hit on the
            // surface: i = 6 lands on (3.4, 2, 4.8).
            d[0] = 0.8 * std::cos(a), d[1] = 0.8 * std::sin(a), d[2] = 0.6;
        }
        // The direction is the outward normal reversed. No radius is passed, so the hit has no tip
        // and the fit should return 3 itself.
        list->addPoint(solidHit(1 + 3 * d[0], 2 + 3 * d[1], 3 + 3 * d[2], -d[0], -d[1], -d[2]));
    }
    return list;
}

}  // namespace

class SphereFeatureTest : public SolidFeatureTest {};

TEST_F(SphereFeatureTest, finishingFitsInSpaceAndLogsEveryPointFirst)
{
    // Set to something other than k3D, so that the code expected below cannot have been copied
    // from the system.
    gSystemProjection.setCode(Projection::kXY);
    LogCapture log;
    CountPtr<Feature> f = measuredSolid(new SphereFeature, sphereHits(9));
    const FeatureFit fit = f->finishMeasurement(f);
    ASSERT_TRUE(fit.feature.isValid());
    EXPECT_EQ(fit.fitStatus, 0);
    EXPECT_EQ(f->getTypeCode(), 9);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::k3D) << "stored in space under the system's XY";
    EXPECT_NEAR(f->values().getRadius(), 3.0, 1e-9);
    const MathSphere& sphere = static_cast<MathSphere&>(*f->getMathFeat());
    EXPECT_NEAR(sphere.getCenterPos().z(), 3.0, 1e-9);

    std::vector<std::string> lines = log.lines();
    int points = 0, directions = 0;
    // The line count means "no result line yet"; the ASSERT_LT after the loop relies on it.
    size_t result = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool pt = lines[i].find("Sphere pt = ") != std::string::npos;
        const bool dir = lines[i].find("Sphere dir = ") != std::string::npos;
        // Tested before result is set in the same pass, so it catches point lines that follow the
        // result line.
        if ((pt || dir) && result < lines.size())
            ADD_FAILURE() << "a point line after the result: " << lines[i];
        points += pt;
        directions += dir;
        if (lines[i].find("Sphere Result = 0") != std::string::npos)
            result = i;
    }
    EXPECT_EQ(points, 9);
    EXPECT_EQ(directions, 9);
    ASSERT_LT(result, lines.size());
    // The first pole: 1 + 3 * 1 = 4 in x, with y and z at the centre's 2 and 3.
    EXPECT_TRUE(log.contains("Sphere pt = 4, 2, 3"));
    EXPECT_TRUE(log.contains("Sphere dir = -1, "));
    EXPECT_TRUE(log.contains("Center = "));
    EXPECT_FALSE(log.contains("The projection is: "));

    // Three points are too few: the result carries the status for the failure message.
    log.clear();
    CountPtr<Feature> few = measuredSolid(new SphereFeature, sphereHits(3));
    const FeatureFit failed = few->finishMeasurement(few);
    EXPECT_FALSE(failed.feature.isValid());
    EXPECT_NE(failed.fitStatus, 0);
    // The logged number must be the one handed back to the caller, not just some failure.
    EXPECT_TRUE(log.contains("Sphere Result = " + std::to_string(failed.fitStatus)));
    // An invalid list is a case apart from too few points: it is logged with its own text.
    CountPtr<Feature> none = measuredSolid(new SphereFeature, CountPtr<ProbedPointList>());
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

TEST_F(SphereFeatureTest, fourRowsInAnyConfigurationWithTheRadiusOrDiameter)
{
    // Fitted once, before the loops: the rows must follow the settings at the time they are read.
    CountPtr<Feature> f = measuredSolid(new SphereFeature, sphereHits(6));
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    for (bool full3D : {true, false}) {
        for (bool zAxis : {true, false}) {
            for (bool radius : {true, false}) {
                // Three digits name the failing combination: 101 is full 3D, no z axis, radius.
                SCOPED_TRACE(full3D * 100 + zAxis * 10 + radius);
                gSystemConfig.setFull3D(full3D);
                gSystemConfig.setZAxisEnabled(zAxis);
                gSetupSettings->setSphereRadDiam(radius);
                std::vector<SolidRow> rows = solidResultRows(*f);
                ASSERT_EQ(rows.size(), 4u);
                EXPECT_EQ(rows[0].label, keyText("XAxisLabel"));
                EXPECT_EQ(rows[1].label, keyText("YAxisLabel"));
                EXPECT_EQ(rows[2].label, keyText("ZAxisLabel"));
                EXPECT_EQ(rows[2].value, defaultLinearText(3.0)) << "the centre (1, 2, 3)";
                EXPECT_EQ(rows[2].valueAction, "zero");
                EXPECT_EQ(rows[2].labelToggle, "PositionDisplay");
                EXPECT_EQ(rows[3].label, keyText(radius ? "RadiusAxisLabel" : "DiameterAxisLabel"));
                EXPECT_EQ(rows[3].value, defaultLinearText(radius ? 3.0 : 6.0));
                EXPECT_EQ(rows[3].valueAction, "");
                EXPECT_EQ(rows[3].labelToggle, "SphereRadius");
                std::vector<SolidRow> info = solidInfoRows(*f);
                ASSERT_EQ(info.size(), 1u);
                EXPECT_EQ(info[0].label, keyText("FAxisLabel"));
            }
        }
    }
}

TEST_F(SphereFeatureTest, tolerancesPromptsAndIcon)
{
    SphereFeature sphere;
    EXPECT_EQ(poppedToleranceGroups(sphere, kTolGroupRunout), (std::vector<int32_t>{0, 1, 2}));
    TextArray names;
    sphere.getToleranceNames(names);
    EXPECT_TRUE(plainNames(names).empty());
    sphere.tolerances().add(createToleranceOfType(2, 1, 9));
    sphere.getToleranceNames(names);
    EXPECT_EQ(plainNames(names), keyTexts({"None", "TolBidir", "TolTruePos"}));
    // The added tolerance becomes the current one and the names are those of its group. The array
    // is filled afresh, so the bidirectional names are gone.
    sphere.tolerances().add(createToleranceOfType(10, 1, 9));
    sphere.getToleranceNames(names);
    EXPECT_EQ(plainNames(names), keyTexts({"None", "TolCircularity"}));
    sphere.tolerances().add(createToleranceOfType(9, 1, 9));
    sphere.getToleranceNames(names);
    EXPECT_EQ(plainNames(names), keyTexts({"None", "TolConcentricity"}));
    EXPECT_EQ(plainQs(sphere.getProbePrompt()), "ProbeSphere");
    EXPECT_EQ(plainQs(sphere.getConstructPrompt()), "ConstructSphere");
    EXPECT_EQ(sphere.getMinPoints(), gSetupSettings->getFwdSphere());
    ScrBitmap* icon = sphere.getIcon();
    ASSERT_NE(icon, nullptr);
    // Width and height in one number, 2424 for 24 by 24.
    EXPECT_EQ(icon->width * 100 + icon->height, 24u * 100 + 24u);
}

TEST_F(SphereFeatureTest, theViewIsObliqueWithThreeGreatCircles)
{
    CountPtr<Feature> f = measuredSolid(new SphereFeature, sphereHits(9));
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    const int outline = drawSolidView(*f, "SphereView");
    EXPECT_GT(outline, 300);
    const Data3& seen = gFsDraw.getDirection();
    // The view direction is (1, 1, 1) made a unit vector, about 0.577 on each axis.
    const double third = 1.0 / std::sqrt(3.0);
    EXPECT_NEAR(seen.x(), third, 1e-12);
    EXPECT_NEAR(seen.y(), third, 1e-12);
    EXPECT_NEAR(seen.z(), third, 1e-12);
    // Counts what drawSolidView left in the queue, so it has to follow the drawing.
    EXPECT_EQ(solidCount(kViewEllipse, kViewBlue), 3);
    UnitVec axis;
    EXPECT_FALSE(f->getAxisVector(false, axis)) << "a sphere has no axis";
}
