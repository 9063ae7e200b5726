/*
 * Checks the cylinder feature on an upright cylinder of known radius and position. Rings of hits
 * are fitted in space, and the tests read the radius, result and info rows, tolerance names, view
 * direction and alignment. The radius or diameter switch and the axis settings are global and are
 * changed between reads of the same feature, so rows have to be fetched again after each change.
 * View tests draw first and read the direction afterwards, because drawing is what sets it.
 */
#include "SolidFeatureFixture.h"

#include "features/core/CylinderFeature.h"
#include "geometry/core/MathCylinder.h"
#include "misc/DisplaySettings.h"
#include "support/TestSupport.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>

class CylinderFeatureTest : public SolidFeatureTest {
protected:
    // The cast is unchecked, so it is valid only for a feature that holds a MathCylinder.
    static MathCylinder& cylinderOf(Feature& f) { return static_cast<MathCylinder&>(*f.getMathFeat()); }
    // Radius 5 about the vertical line through (1, 2), three rings of four.
    static CountPtr<Feature> uprightCylinder()
    {
        // Three rings of four give 12 hits. The zero taper keeps the rings at the same radius, and
        // the zero tilt keeps the axis vertical.
        return measuredSolid(new CylinderFeature, solidRingHits(5.0, 0.0, {0.0, 5.0, 10.0}, 4, 0.0, 1.0, 2.0, 0.0));
    }
};

TEST_F(CylinderFeatureTest, finishingFitsInSpaceAndShowsTheDiameterFirst)
{
    // XY is set to show that it has no influence: the fit must still report 3D and log no
    // projection line.
    gSystemProjection.setCode(Projection::kXY);
    gSetupSettings->setCylRadDiam(false);
    LogCapture log;
    CountPtr<Feature> f = uprightCylinder();
    // The name is needed for the short label checked below, which joins the short type text and
    // the name with a space.
    f->setName(String("C3"));
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 3);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::k3D);
    EXPECT_NEAR(f->values().getRadius(), 5.0, 1e-9);
    EXPECT_TRUE(log.contains("Cylinder Result = 0"));
    EXPECT_TRUE(log.contains("Start Position = "));
    EXPECT_FALSE(log.contains("The projection is: "));
    EXPECT_EQ(plainStr(f->getShortLabel()), keyText("TypeCylinderShort") + " C3");

    std::vector<SolidRow> rows = solidResultRows(*f);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].valueAction, "zero");
    EXPECT_EQ(rows[0].labelToggle, "PositionDisplay");
    EXPECT_EQ(rows[2].label, keyText("DiameterAxisLabel"));
    EXPECT_EQ(rows[2].value, defaultLinearText(10.0)) << "the diameter of the radius 5 cylinder";
    EXPECT_EQ(rows[2].valueAction, "");
    // The toggle sits on the label and the value has no action, so this row switches between
    // diameter and radius but offers no alignment. In the axis row it is the other way round.
    EXPECT_EQ(rows[2].labelToggle, "CylinderRadius");
    String axisSecond;
    int32_t axisKind = 0;
    const std::string axis2 = plainStr(f->getAxisLabel(2, axisSecond, axisKind));
    const std::string axis0 = plainStr(f->getAxisLabel(0, axisSecond, axisKind));
    EXPECT_EQ(rows[3].label, keyText("PhiAxisLabel"));
    EXPECT_EQ(rows[3].second, axis2);
    EXPECT_EQ(rows[3].kind, 2);
    EXPECT_EQ(rows[3].valueAction, "align");
    EXPECT_EQ(rows[3].labelToggle, "");
    // No new fit is made. Only the switch changes, and the fetched row goes from 10 to 5 with the
    // other label.
    gSetupSettings->setCylRadDiam(true);
    rows = solidResultRows(*f);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].label, keyText("RadiusAxisLabel"));
    EXPECT_EQ(rows[2].value, defaultLinearText(5.0));

    // The azimuth first, then the third coordinate: the cone's order reversed.
    std::vector<SolidRow> info = solidInfoRows(*f);
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0].label, keyText("ThetaAxisLabel"));
    EXPECT_EQ(info[0].second, axis0);
    EXPECT_EQ(info[0].kind, 2);
    EXPECT_EQ(info[1].label, axis2);
    EXPECT_EQ(info[1].value, plainStr(f->values().formatAxisValue(2)));
    EXPECT_EQ(info[2].label, keyText("FAxisLabel"));

    // Too few points for the fit, and none at all.
    log.clear();
    // Three hits in one ring cannot determine a cylinder. Finding the result prefix shows that the
    // fit was attempted, and the missing result 0 shows that it did not succeed, without fixing
    // the failure code.
    CountPtr<Feature> few = measuredSolid(new CylinderFeature, solidRingHits(5.0, 0.0, {0.0}, 3));
    EXPECT_FALSE(few->finishMeasurement(few).feature.isValid());
    EXPECT_TRUE(log.contains("Cylinder Result = "));
    EXPECT_FALSE(log.contains("Cylinder Result = 0"));
    CountPtr<Feature> none = measuredSolid(new CylinderFeature, CountPtr<ProbedPointList>());
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

TEST_F(CylinderFeatureTest, tolerancesIconAndFlags)
{
    CylinderFeature cylinder;
    // The groups are compared in the order they are popped, so a change in the order of pushing
    // fails here as well.
    EXPECT_EQ(poppedToleranceGroups(cylinder, kTolGroupRunout), (std::vector<int32_t>{0, 10, 4, 5}));
    TextArray names;
    cylinder.getToleranceNames(names);
    EXPECT_TRUE(plainNames(names).empty());
    struct Case {
        int32_t toltype;
        std::vector<std::string> names;  // empty: the tolerance's abbreviation alone
    };
    const Case cases[] = {
        {2, keyTexts({"None", "TolTruePos", "TolMMC", "TolLMC"})},
        {20, keyTexts({"None", "TolCylindricity"})},
        {12, keyTexts({"None", "TolParallelism"})},
        {13, keyTexts({"None", "TolPerpendicularity"})},
        {19, {}},
    };
    // The tolerances pile up on the same cylinder, so each pass also checks that the newest one
    // decides the names and that the earlier ones add nothing to the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toltype);
        CountPtr<Tol> tolerance = createToleranceOfType(c.toltype, 1, 3);
        ASSERT_TRUE(tolerance.isValid());
        cylinder.tolerances().add(tolerance);
        cylinder.getToleranceNames(names);
        EXPECT_EQ(plainNames(names),
                  c.names.empty() ? std::vector<std::string>{plainStr(tolerance->getAbbrevText())} : c.names);
    }
    ScrBitmap* icon = cylinder.getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width * 100 + icon->height, 24u * 100 + 23u);
    EXPECT_TRUE(cylinder.hasRadius());
    EXPECT_FALSE(cylinder.hasAngle());
    // Disabling the Z axis must not take Z away from a cylinder, since it is measured in space.
    gSystemConfig.setZAxisEnabled(false);
    EXPECT_TRUE(cylinder.hasZ());
    EXPECT_EQ(cylinder.getMinPoints(), gSetupSettings->getFwdCylinder());
    EXPECT_EQ(plainQs(cylinder.getProbePrompt()), "ProbeCylinder");
}

TEST_F(CylinderFeatureTest, anUprightCylinderIsSeenFromAbove)
{
    CountPtr<Feature> f = uprightCylinder();
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    const int outline = drawSolidView(*f, "CylinderView");
    EXPECT_GT(outline, 100);
    const Data3& seen = gFsDraw.getDirection();
    EXPECT_NEAR(seen.z(), 1.0, 1e-9) << "from above";
    // The outline consists of two ellipses for the ends and four lines between them, and these
    // counts hold even though the view runs along the axis.
    EXPECT_EQ(solidCount(kViewEllipse, kViewBlue), 2);
    EXPECT_EQ(solidCount(kViewLine, kViewBlue), 4);
    UnitVec axis;
    ASSERT_TRUE(f->getAxisVector(false, axis));
    EXPECT_NEAR(std::fabs(axis.z()), 1.0, 1e-9);
    // The absolute value above accepts either direction, so the signs are compared separately: the
    // axis must point the same way as the view.
    EXPECT_EQ(axis.z() > 0, seen.z() > 0) << "the view looks along the axis";
}

TEST_F(CylinderFeatureTest, theAxisRowAlignsOnTheCylinder)
{
    CountPtr<Feature> f = uprightCylinder();
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    list().add(f);
    EXPECT_TRUE(f->zeroOnFeature(3));
    ASSERT_EQ(mCoordinates.primaries.size(), 1u);
    EXPECT_EQ(mCoordinates.primaries[0].id, f->getId());
    EXPECT_EQ(mCoordinates.primaries[0].code, 6);
    // The call returns true although nothing is aligned, so the result alone does not tell whether
    // a primary was made. The count staying at 1 does.
    EXPECT_TRUE(f->zeroOnFeature(2)) << "the diameter row aligns on nothing";
    EXPECT_EQ(mCoordinates.primaries.size(), 1u);
    // The group undo counter must be back at zero, so neither the row that aligns nor the one that
    // does nothing may leave a group open.
    EXPECT_EQ(gInGroupUndo, 0);
}
