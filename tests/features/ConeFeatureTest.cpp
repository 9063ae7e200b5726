/*
 * Checks the cone feature against a cone whose apex, half angle and tilt are known. Rings of
 * generated hits are fitted by finishMeasurement, and the tests compare the apex, taper and axis
 * with the numbers used to make the hits. They also cover the rows under different axis settings,
 * the direction of view, and aligning, which works normally but is refused while a program is
 * being recorded. That last test depends on its order: the successful alignment comes first and
 * leaves the one entry counted at the end.
 */
#include "SolidFeatureFixture.h"

#include "features/core/ConeFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathCone.h"
#include "misc/DisplaySettings.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>

namespace {

constexpr double kConeTaper = M_PI / 6.0;

}  // namespace

class ConeFeatureTest : public SolidFeatureTest {
protected:
    // The cast is unchecked, so pass only a feature that holds a MathCone. The reference points
    // into the feature and must not outlive it.
    static MathCone& coneOf(Feature& f) { return static_cast<MathCone&>(*f.getMathFeat()); }
    // Half angle 30 degrees, apex at (1, 2, 3) below three rings of five, the axis tilted by tilt.
    static CountPtr<Feature> measuredCone(double tilt = 0.0)
    {
        return measuredSolid(new ConeFeature, solidRingHits(0.0, kConeTaper, {2.0, 5.0, 8.0}, 5, tilt, 1.0, 2.0, 3.0));
    }
};

TEST_F(ConeFeatureTest, finishingFitsInSpaceAndAlwaysShowsFourRowsAndThreeInfoRows)
{
    // YZ is set on purpose, since a cone is fitted in space: the result must read 3D, and the log
    // must not contain the projection line.
    gSystemProjection.setCode(Projection::kYZ);
    LogCapture log;
    CountPtr<Feature> f = measuredCone();
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 2);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::k3D);
    EXPECT_TRUE(log.contains("Cone Result = 0"));
    EXPECT_TRUE(log.contains("Apex = "));
    EXPECT_FALSE(log.contains("The projection is: "));
    double taper = 0.0;
    coneOf(*f).getTaper(taper);
    EXPECT_NEAR(taper, kConeTaper, 1e-9);
    const PosVec& apex = coneOf(*f).getApex();
    EXPECT_NEAR(apex.x(), 1.0, 1e-9);
    EXPECT_NEAR(apex.y(), 2.0, 1e-9);
    EXPECT_NEAR(apex.z(), 3.0, 1e-9);

    String axisSecond;
    int32_t axisKind = 0;
    // The four combinations must give the same number and order of rows. The trace number encodes
    // the pair: 11 is both on, 10 is full 3D only, 1 is the Z axis only.
    for (bool full3D : {true, false}) {
        for (bool zAxis : {true, false}) {
            SCOPED_TRACE(full3D * 10 + zAxis);
            gSystemConfig.setFull3D(full3D);
            gSystemConfig.setZAxisEnabled(zAxis);
            // The labels are read again after the settings change, so the expected text follows
            // each combination and is not fixed to the first.
            const std::string axis2 = plainStr(f->getAxisLabel(2, axisSecond, axisKind));
            const std::string axis0 = plainStr(f->getAxisLabel(0, axisSecond, axisKind));
            std::vector<SolidRow> rows = solidResultRows(*f);
            ASSERT_EQ(rows.size(), 4u);
            EXPECT_EQ(rows[1].valueAction, "zero");
            EXPECT_EQ(rows[2].label, keyText("TaperAxisLabel"));
            // The literal is split after the degree sign because a hex escape takes in every hex
            // digit that follows, and the zeros of the minutes would otherwise become part of it.
            EXPECT_EQ(rows[2].value, "  30\xB0"
                                     "00'00\"")
                << "a taper of pi / 6";
            EXPECT_EQ(rows[2].kind, 0);
            EXPECT_EQ(rows[2].valueAction + rows[2].labelToggle + rows[2].second, "");
            EXPECT_EQ(rows[3].label, keyText("PhiAxisLabel"));
            EXPECT_EQ(rows[3].second, axis2);
            EXPECT_EQ(rows[3].kind, 2);
            EXPECT_EQ(rows[3].valueAction, "align");
            std::vector<SolidRow> info = solidInfoRows(*f);
            ASSERT_EQ(info.size(), 3u);
            EXPECT_EQ(info[0].label, axis2);
            EXPECT_EQ(info[1].label, keyText("ThetaAxisLabel"));
            EXPECT_EQ(info[1].second, axis0);
            EXPECT_EQ(info[1].kind, 2);
            EXPECT_EQ(info[2].label, keyText("FAxisLabel"));
        }
    }

    log.clear();
    // Two failures are covered: no list at all, and four hits in a single ring, which are too few
    // to determine a cone. Neither may log the result 0, and the log was cleared so that the
    // earlier success does not count.
    CountPtr<Feature> none = measuredSolid(new ConeFeature, CountPtr<ProbedPointList>());
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
    CountPtr<Feature> few = measuredSolid(new ConeFeature, solidRingHits(0.0, kConeTaper, {2.0}, 4));
    EXPECT_FALSE(few->finishMeasurement(few).feature.isValid());
    EXPECT_FALSE(log.contains("Cone Result = 0"));
}

TEST_F(ConeFeatureTest, tolerancesAndIcon)
{
    ConeFeature cone;
    EXPECT_EQ(poppedToleranceGroups(cone, kTolGroupRunout), (std::vector<int32_t>{4, 5, 9}));
    TextArray names;
    cone.getToleranceNames(names);
    EXPECT_TRUE(plainNames(names).empty());
    cone.tolerances().add(createToleranceOfType(22, 1, 2));  // a cone angle: group 9
    cone.getToleranceNames(names);
    EXPECT_EQ(plainNames(names), keyTexts({"None", "TolAngle"}));
    // A position on a cone offers just its abbreviation. The exact comparison also shows that
    // getToleranceNames replaces the contents of the array, as the two names from the cone angle
    // are gone.
    CountPtr<Tol> position = createToleranceOfType(2, 1, 2);
    cone.tolerances().add(position);
    cone.getToleranceNames(names);
    EXPECT_EQ(plainNames(names), (std::vector<std::string>{plainStr(position->getAbbrevText())}));
    ScrBitmap* icon = cone.getIcon();
    ASSERT_NE(icon, nullptr);
    // Width and height are packed into one number, so 23 by 23 is compared as 2323.
    EXPECT_EQ(icon->width * 100 + icon->height, 23u * 100 + 23u);
    EXPECT_EQ(cone.getMinPoints(), gSetupSettings->getFwdCone());
    EXPECT_TRUE(cone.hasAngle() && cone.hasPosition() && cone.hasForm() && !cone.hasRadius());
}

TEST_F(ConeFeatureTest, theConeIsSeenFromTheSide)
{
    // Tilted towards +x: seen across the axis, along y.
    CountPtr<Feature> f = measuredCone(0.5);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    const int outline = drawSolidView(*f, "ConeView");
    EXPECT_GT(outline, 150);
    const Data3& seen = gFsDraw.getDirection();
    // Leaning towards +x by 0.5 radians leaves the axis in the XZ plane, so the direction square
    // to it and to the vertical is y. Either side is accepted, hence the absolute value.
    EXPECT_NEAR(std::fabs(seen.y()), 1.0, 1e-9);
    EXPECT_EQ(solidCount(kViewEllipse, kViewBlue), 2);
    EXPECT_EQ(solidCount(kViewLine, kViewBlue), 4);
    UnitVec axis;
    ASSERT_TRUE(f->getAxisVector(true, axis));
    // The expected axis is (sin 0.5, 0, cos 0.5), about (0.479, 0, 0.878). Its sign matters here:
    // the opposite vector would point out of the cone through the apex.
    EXPECT_NEAR(axis.x(), std::sin(0.5), 1e-9) << "from the apex into the cone";
    EXPECT_NEAR(axis.z(), std::cos(0.5), 1e-9);

    // An upright cone leaves the view to the part view's default.
    CountPtr<Feature> upright = measuredCone();
    ASSERT_TRUE(upright->finishMeasurement(upright).feature.isValid());
    ScrContext dc;
    drawFeatureView(*upright, dc, ScrRect(100, 100, 499, 399), nullptr, false);
    EXPECT_EQ(gFsDraw.getDirection().x(), 1.0);
}

TEST_F(ConeFeatureTest, alignIsMadeOnTheLastConeAndRefusedWhileRecording)
{
    CountPtr<Feature> f = measuredCone();
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    list().add(f);
    // Row 3 is the Phi row, whose action is align. It must record exactly one primary, carrying
    // the id of this cone.
    EXPECT_TRUE(f->zeroOnFeature(3));
    ASSERT_EQ(mCoordinates.primaries.size(), 1u);
    EXPECT_EQ(mCoordinates.primaries[0].code, 6);
    EXPECT_EQ(mCoordinates.primaries[0].id, f->getId());

    // The edit reads the program's own part from its file; the cone is measured again meanwhile.
    list().clear();
    std::vector<ProgramStep*> steps = {new TestStep(TestStep::kNext, 11), new TestStep(TestStep::kNext, 12)};
    recordProgram("Cones", steps);
    gProgramControl.edit();
    ASSERT_TRUE(gProgramCursor.selectRow(1));
    list().raiseNext(20);
    // The answer is queued before appendInsert, because the question is asked during that call.
    answerEnter();  // "ProgramInsert": Yes
    gProgramControl.appendInsert();
    ASSERT_TRUE(gProgramManager.isRecordingFirstPass());
    list().add(f);
    // Both the taper row and the axis row are refused, each with its own message, and each answer
    // is queued ahead of the call. The list of primaries still holds only the entry made before
    // recording began.
    for (int32_t row : {2, 3}) {
        answerEnter();
        EXPECT_FALSE(f->zeroOnFeature(row)) << row;
    }
    EXPECT_EQ(countMessages("PrgOpNotAllowed"), 2);
    EXPECT_EQ(mCoordinates.primaries.size(), 1u);
}
