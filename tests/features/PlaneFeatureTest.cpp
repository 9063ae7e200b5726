/*
 * Checks the plane feature: its fit, rows, icons, offsets, refits, view and alignment. Tests that
 * need a fit pass hits to measuredSolid and call finishMeasurement; those that only need a
 * direction use planeFacing, which writes the normal straight into the result. The dominant axis
 * of that normal then decides the row labels and the axis an offset plane must face. Alignment
 * requests are read back from mCoordinates, whose answer the test chooses. Several results depend
 * on the global full 3D setting, so tests set it before measuring or reading rows.
 */
#include "SolidFeatureFixture.h"

#include "features/core/PlaneFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathPlane.h"
#include "misc/DisplaySettings.h"
#include "programs/core/ProgramManager.h"
#include "support/TestSupport.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>

namespace {

// Hits on the plane 0.6 x + 0.8 z = 4 over a 4 x 3 grid, probed against its normal; wobble
// lifts every third hit off the plane along the normal.
CountPtr<ProbedPointList> tiltedPlaneHits(int count = 12, double wobble = 0.0)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (int i = 0; i < count; ++i) {
        // Four hits along u and three along v. With a wobble of 0.05, hit 0 becomes (2.43, 0,
        // 3.24), and 0.6 * 2.43 + 0.8 * 3.24 = 4.05, which is 0.05 off the plane.
        const double u = 10.0 * (i % 4), v = 10.0 * (i / 4), off = i % 3 == 0 ? wobble : 0.0;
        // u runs along (0.8, 0, -0.6) in the plane, v along y.
        const double x = 0.6 * 4.0 + 0.8 * u + 0.6 * off, z = 0.8 * 4.0 - 0.6 * u + 0.8 * off;
        list->addPoint(solidHit(x, v, z, -0.6, 0, -0.8));
    }
    return list;
}

// Projects the vector from the plane's centre to the point onto the normal. The sign is dropped,
// so the side does not matter.
double planeDistance(const MathPlane& plane, const PosVec& p)
{
    Vec3 d(p);
    d -= plane.getCenterPos();
    return std::fabs(d.dot(plane.getNormal()));
}

}  // namespace

class PlaneFeatureTest : public SolidFeatureTest {
protected:
    // The cast is unchecked, so the feature must already hold a plane as its result.
    static MathPlane& planeOf(Feature& f) { return static_cast<MathPlane&>(*f.getMathFeat()); }
    // A plane whose result has the normal given, in the current frame.
    static CountPtr<Feature> planeFacing(double x, double y, double z)
    {
        // There are no hits and nothing is fitted; the two setters below supply the whole
        // geometry.
        CountPtr<Feature> f = measuredSolid(new PlaneFeature, CountPtr<ProbedPointList>());
        planeOf(*f).setNormal(UnitVec(x, y, z));
        planeOf(*f).setCenterPos(PosVec(1, 2, 3));
        return f;
    }
};

TEST_F(PlaneFeatureTest, finishingFitsInSpaceAndShowsTheDominantAxis)
{
    gSystemConfig.setFull3D(true);
    // XY is set on purpose to show that a plane ignores it: the result must still report 3D.
    gSystemProjection.setCode(Projection::kXY);
    LogCapture log;
    CountPtr<Feature> f = measuredSolid(new PlaneFeature, tiltedPlaneHits());
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 6);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::k3D);
    EXPECT_TRUE(log.contains("Plane Result = 0"));
    EXPECT_TRUE(log.contains("  Projection = 3D"));
    EXPECT_FALSE(log.contains("The projection is: ")) << "the system projection is not consulted";
    const UnitVec& n = planeOf(*f).getNormal();
    EXPECT_NEAR(n.x(), 0.6, 1e-9);
    EXPECT_NEAR(n.z(), 0.8, 1e-9);

    // Z dominates (0.6, 0, 0.8): the rows name Z, the azimuth counts from X.
    std::vector<SolidRow> rows = solidResultRows(*f);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, keyText("ZAxisLabel"));
    // At the middle u = 15, z = 3.2 - 9 = -5.8.
    EXPECT_EQ(rows[0].value, defaultLinearText(0.8 * 4.0 - 0.6 * 15.0)) << "the hits' middle: u from 0 to 30";
    EXPECT_EQ(rows[0].valueAction, "zero");
    EXPECT_EQ(rows[0].labelToggle, "");
    EXPECT_EQ(rows[1].label, keyText("PhiAxisLabel"));
    EXPECT_EQ(rows[1].second, keyText("ZAxisLabel"));
    // The literal is split after the degree sign because a hex escape takes in all hex digits that
    // follow, and the 5 and 2 of the minutes would become part of it. The seconds, 11.6, are shown
    // rounded to 12.
    EXPECT_EQ(rows[1].value, "  36\xB0"
                             "52'12\"")
        << "acos 0.8 = 36.86990 degrees = 36 52' 11.6\"";
    EXPECT_EQ(rows[1].kind, 2);
    EXPECT_EQ(rows[1].valueAction, "align");
    EXPECT_EQ(rows[1].labelToggle, "");
    std::vector<SolidRow> info = solidInfoRows(*f);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].label, keyText("ThetaAxisLabel"));
    EXPECT_EQ(info[0].second, keyText("XAxisLabel"));
    EXPECT_EQ(info[0].kind, 2);
    EXPECT_EQ(info[1].label, keyText("FAxisLabel"));
    EXPECT_EQ(poppedToleranceGroups(*f, kTolGroupRunout), (std::vector<int32_t>{11, 4, 5}));
    ScrBitmap* icon = f->getIcon();
    ASSERT_NE(icon, nullptr);
    // Width and height are packed into one number, 2624 here, so that a single comparison
    // identifies the picture.
    EXPECT_EQ(icon->width * 100 + icon->height, 26u * 100 + 24u) << "the black plate";

    log.clear();
    // A null list, not an empty one, yet it must fail with the same message.
    CountPtr<Feature> none = measuredSolid(new PlaneFeature, CountPtr<ProbedPointList>());
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

TEST_F(PlaneFeatureTest, theDominantAxisNamesTheRowsAndTiesGoToTheLowerAxis)
{
    gSystemConfig.setFull3D(true);
    struct Case {
        double x, y, z;
        const char* axis;
        const char* azimuthFrom;
    };
    // The size of a component counts, not its sign, so -0.9 makes Y dominant. In the tie at 0.7071
    // X wins over Y. The azimuth is counted from the next axis in the cycle X, Y, Z, X.
    const Case cases[] = {
        {0.6, 0.0, 0.8, "ZAxisLabel", "XAxisLabel"},
        {0.7071, 0.7071, 0.0, "XAxisLabel", "YAxisLabel"},
        {0.1, -0.9, 0.3, "YAxisLabel", "ZAxisLabel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        CountPtr<Feature> f = planeFacing(c.x, c.y, c.z);
        std::vector<SolidRow> rows = solidResultRows(*f);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].label, keyText(c.axis));
        EXPECT_EQ(rows[1].second, keyText(c.axis));
        EXPECT_EQ(solidInfoRows(*f)[0].second, keyText(c.azimuthFrom));
        // Both arguments start with values the call could overwrite: kind must be reset to 0,
        // while second must keep its text.
        String second("kept");
        int32_t kind = 2;
        EXPECT_EQ(plainStr(f->getAxisLabel(1, second, kind)), keyText(c.axis));
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(plainStr(second), "kept");
    }
}

TEST_F(PlaneFeatureTest, theTwoDimensionalClassOffersNeitherZeroNorAlign)
{
    gSystemConfig.setFull3D(false);
    CountPtr<Feature> f = planeFacing(0, 0, 1);
    // Setting an offset makes this an offset plane even though the values are 0. In 2D the icon
    // must stay the blue plate all the same.
    f->offset().setOffset(0, 0, 0, 0);
    for (const SolidRow& row : solidResultRows(*f))
        EXPECT_EQ(row.valueAction, "") << row.label;
    ScrBitmap* icon = f->getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width * 100 + icon->height, 26u * 100 + 23u) << "always the blue plate";
    // In 2D only group 11 is offered, and it depends on the Z axis: without Z no group is left.
    gSystemConfig.setZAxisEnabled(true);
    EXPECT_EQ(poppedToleranceGroups(*f, kTolGroupRunout), (std::vector<int32_t>{11}));
    gSystemConfig.setZAxisEnabled(false);
    EXPECT_EQ(poppedToleranceGroups(*f, kTolGroupRunout), (std::vector<int32_t>{}));
    EXPECT_TRUE(f->hasZ());
    EXPECT_FALSE(f->hasPosition());
}

TEST_F(PlaneFeatureTest, anOffsetPlaneRaisesItsTipsAndMustFaceItsAxis)
{
    gSystemConfig.setFull3D(true);
    // Three hits on the plane x = 5 probed along +x: the plane faces X.
    auto wall = [] {
        CountPtr<ProbedPointList> list(new ProbedPointList);
        for (const PosVec& p : {PosVec(5, 0, 0), PosVec(5, 10, 0), PosVec(5, 0, 10)})
            list->addPoint(solidHit(p.x(), p.y(), p.z(), 1, 0, 0));
        return list;
    };
    CountPtr<Feature> f = measuredSolid(new PlaneFeature, wall());
    f->offset().setOffset(0, 0, 0, 0);
    EXPECT_EQ(plainStr(f->getTypeText()), keyText("TypeOffsetPlane"));
    EXPECT_EQ(plainQs(f->getProbePrompt()), "ProbeOffsetPlane");
    EXPECT_FALSE(f->finishMeasurement(f).feature.isValid()) << "kind 0 asks for a plane facing Z";
    // Kind 1 asks for a plane facing X, which these hits give, so the same feature that was just
    // refused can now be finished.
    f->offset().setOffset(0, 0, 0, 1);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->values().getProjectionCode(), Projection::k3D);
    // The normal points back against the probing direction.
    EXPECT_NEAR(planeOf(*f).getNormal().x(), -1.0, 1e-12) << "out of the material";
    ScrBitmap* icon = f->getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width * 100 + icon->height, 37u * 100 + 37u) << "the plate on its pins";
    // Added to the list before its id is handed to the datum below, since the datum refers to
    // features by id.
    list().add(f);
    f->flags().setDrel();
    gDatum->setDatumFeatureIds(f->getId(), 0, 0, 0, 0);
    icon = f->getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width * 100 + icon->height, 26u * 100 + 23u) << "blue in the current system";
    // The datum is global, so its feature ids are cleared once the icon has been checked.
    gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
    // Neither value names an axis, so finishing must fail as it did for the wrong axis.
    for (int32_t kind : {-1, 3}) {
        f->offset().setOffset(0, 0, 0, kind);
        EXPECT_FALSE(f->finishMeasurement(f).feature.isValid()) << kind;
    }

    // A top face probed downwards with tips of 0.5 and offsets 1, 2, 3: each hit stands above the
    // plane by its tip plus its offset, measured along the plane's own normal.
    CountPtr<ProbedPointList> top(new ProbedPointList);
    // Only the first three hits carry the offset plane. The fourth lies far above them and would
    // tilt the result if it were used.
    const PosVec hits[] = {PosVec(0, 0, 0), PosVec(10, 0, 0), PosVec(0, 10, 0), PosVec(9, 9, 9)};
    for (const PosVec& p : hits)
        top->addPoint(solidHit(p.x(), p.y(), p.z(), 0, 0, -1, 0.5));
    CountPtr<Feature> raised = measuredSolid(new PlaneFeature, top);
    raised->offset().setOffset(1, 2, 3, 0);
    {
        LogCapture log;
        ASSERT_TRUE(raised->finishMeasurement(raised).feature.isValid());
        EXPECT_TRUE(log.contains("number of points: 3")) << "the compensated three-point fit's trace";
        // The third tip radius of 0.5 plus its offset of 3 gives 3.5.
        EXPECT_TRUE(log.contains("major radius: 3.5")) << "tip and offset of the third point";
    }
    const MathPlane& plane = planeOf(*raised);
    // The plane is tilted because the three distances differ. From hit 0 to hit 1 the distance
    // grows by 1 over 10 in x, and to hit 2 by 2 over 10 in y, so the normal is about (0.1, 0.2,
    // 0.975).
    EXPECT_GT(plane.getNormal().z(), 0.9);
    for (int k = 0; k < 3; ++k) {
        Vec3 above(hits[k]);
        above -= plane.getCenterPos();
        // The expected distances are 1.5, 2.5 and 3.5: the tip of 0.5 plus offsets of 1, 2 and 3.
        EXPECT_NEAR(above.dot(plane.getNormal()), 1.5 + k, 1e-9) << k;
    }
    // The corners are calculated apart from the centre, so they are checked to lie in the plane
    // and then to be in order: left before right, lower before upper.
    for (const PosVec& corner : {plane.m_ll, plane.m_lr, plane.m_ul, plane.m_ur})
        EXPECT_NEAR(planeDistance(plane, corner), 0.0, 1e-9);
    EXPECT_LT(plane.m_ll.x(), plane.m_ur.x());
    EXPECT_LT(plane.m_ll.y(), plane.m_ur.y());
    EXPECT_EQ(plane.m_lr.x(), plane.m_ur.x());
    EXPECT_EQ(plane.m_ul.y(), plane.m_ur.y());
    // Read back after finishing, because adding the offsets to these tips would enlarge them again
    // on the next measurement.
    CountPtr<ProbedPointList> own = raised->getProbedPoints();
    ProbedPt first;
    ASSERT_TRUE(own->getAt(0, first));
    EXPECT_EQ(first.getRadius(), 0.5) << "the feature's own points keep their tips";

    // Two points: refused without reading past the list.
    CountPtr<ProbedPointList> two(new ProbedPointList);
    two->addPoint(solidHit(0, 0, 0, 0, 0, -1));
    two->addPoint(solidHit(1, 0, 0, 0, 0, -1));
    CountPtr<Feature> shortList = measuredSolid(new PlaneFeature, two);
    shortList->offset().setOffset(0, 0, 0, 0);
    EXPECT_FALSE(shortList->finishMeasurement(shortList).feature.isValid());
}

TEST_F(PlaneFeatureTest, refittingNeedsMoreThanThreeMeasuredPoints)
{
    CountPtr<ProbedPointList> three(new ProbedPointList);
    for (const PosVec& p : {PosVec(0, 0, 1), PosVec(10, 0, 2), PosVec(0, 10, 3)})
        three->addPoint(solidHit(p.x(), p.y(), p.z(), 0, 0, -1));
    CountPtr<Feature> f = measuredSolid(new PlaneFeature, three);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    TextArray names;
    f->getFitNames(names);
    // The fit names are listed even with three points; it is refit itself that refuses.
    EXPECT_EQ(plainNames(names), keyTexts({"ConLSBFPlane", "BestFormPlane"}));
    const FitChange refused = f->refit(PlaneFeature::kBestForm);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.fitStatus, 0) << "no fit ran";
    EXPECT_EQ(f->getFitType(), 0);
    // The plane through the first three hits is z = 1 + 0.1 x + 0.2 y, which gives 2.5 at (5, 5).
    // This hit is 0.1 higher, so four points leave something to fit.
    three->addPoint(solidHit(5, 5, 2.6, 0, 0, -1));
    CountPtr<Feature> four = measuredSolid(new PlaneFeature, three);
    ASSERT_TRUE(four->finishMeasurement(four).feature.isValid());
    EXPECT_TRUE(four->refit(PlaneFeature::kBestForm)) << "four points are refitted";
    EXPECT_EQ(four->getFitType(), 1);

    CountPtr<Feature> wavy = measuredSolid(new PlaneFeature, tiltedPlaneHits(12, 0.05));
    ASSERT_TRUE(wavy->finishMeasurement(wavy).feature.isValid());
    const double leastSquaresForm = wavy->values().getForm();
    const FitChange bestForm = wavy->refit(PlaneFeature::kBestForm);
    ASSERT_TRUE(bestForm);
    EXPECT_EQ(bestForm.fitStatus, 0);
    EXPECT_EQ(wavy->getFitType(), 1);
    EXPECT_EQ(plainStr(wavy->getFitName()), keyText("BestFormPlane"));
    // Best form makes the spread as small as possible, so it cannot be worse than least squares;
    // the margin only covers rounding.
    EXPECT_LE(wavy->values().getForm(), leastSquaresForm + 1e-9);
    // The hits lie on two parallel planes 0.05 apart, so the narrowest zone that holds them is
    // 0.05 wide.
    EXPECT_NEAR(wavy->values().getForm(), 0.05, 1e-6);
    // Unlike the line feature, a plane refuses code 2. The code is then set directly to show that
    // it has no name.
    EXPECT_FALSE(wavy->refit(2));
    wavy->setFitType(2);
    EXPECT_EQ(plainStr(wavy->getFitName()), "");
    // Put back to best form, since the failed refit below must leave this code standing.
    wavy->setFitType(1);

    // A refit that fails on its points keeps the plane shown and the fit code.
    const UnitVec before = planeOf(*wavy).getNormal();
    // Points in one line do not fix a plane. Four are used because three would be refused before
    // any fit ran, and the status would stay 0.
    CountPtr<ProbedPointList> inLine(new ProbedPointList);
    for (int i = 0; i < 4; ++i)
        inLine->addPoint(solidHit(i, 0, 0, 0, 0, -1));
    planeOf(*wavy).setProbedPoints(inLine);
    // Asks for the other fit, so a code still at 1 shows that the request is not stored when the
    // fit fails.
    const FitChange failed = wavy->refit(PlaneFeature::kLeastSquares);
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.fitStatus, 0);
    EXPECT_EQ(wavy->getFitType(), 1);
    EXPECT_TRUE(planeOf(*wavy).getNormal().equals(before));
}

TEST_F(PlaneFeatureTest, aNearlyLevelPlaneIsSeenFromStraightAbove)
{
    // The two values lie on either side of the limit at which the view snaps to vertical. They
    // tilt the normal by about 1.8 and 8.1 degrees.
    for (double z : {0.9995, 0.99}) {
        SCOPED_TRACE(z);
        const double x = std::sqrt(1.0 - z * z);
        CountPtr<Feature> f = planeFacing(x, 0, z);
        ScrContext dc;
        drawFeatureView(*f, dc, ScrRect(100, 100, 499, 399), nullptr, false);
        // The view direction is kept in the global drawing object, so it can only be read after
        // the view has been drawn.
        const Data3& seen = gFsDraw.getDirection();
        if (z > 0.999) {
            EXPECT_EQ(seen.x(), 0.0);
            EXPECT_EQ(seen.z(), 1.0);
        } else {
            EXPECT_NEAR(seen.x(), x, 1e-12);
            EXPECT_NEAR(seen.z(), z, 1e-12);
        }
        UnitVec axis;
        ASSERT_TRUE(f->getAxisVector(false, axis));
        // Snapping affects the drawing alone; the plane's own axis keeps its tilt.
        EXPECT_NEAR(axis.x(), x, 1e-12);
    }
}

TEST_F(PlaneFeatureTest, theViewOutlinesTheFourCornersInOrder)
{
    CountPtr<Feature> f = measuredSolid(new PlaneFeature, tiltedPlaneHits());
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    const int outline = drawSolidView(*f, "PlaneView");
    EXPECT_GT(outline, 200);
    std::vector<DrawPrimitive> lines;
    // Picks the outline out of the queue by type and colour and keeps the drawing order, which the
    // loop below relies on.
    for (const DrawPrimitive& p : solidQueued())
        if (p.type == kViewLine && p.color == kViewBlue)
            lines.push_back(p);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The index wraps round, so the fourth side must end where the first began. Elements 0 and
        // 1 of data are the start of a line, 2 and 3 its end.
        const DrawPrimitive& next = lines[(i + 1) % 4];
        EXPECT_EQ(lines[i].data[2], next.data[0]) << "each side starts where the last ended";
        EXPECT_EQ(lines[i].data[3], next.data[1]);
    }
    EXPECT_EQ(solidCount(kViewStamp, kViewRed) + solidCount(kViewStamp, kViewDarkGrey) > 0, true);
}

TEST_F(PlaneFeatureTest, alignOnThePlaneAsksForThePrimaryAxis)
{
    gSystemConfig.setFull3D(true);
    CountPtr<Feature> f = planeFacing(0, 0, 1);
    list().add(f);
    // Row 1 is the angle row, whose action is to align. The recorder answers yes and notes one
    // request for a primary axis.
    EXPECT_TRUE(f->zeroOnFeature(1));
    ASSERT_EQ(mCoordinates.primaries.size(), 1u);
    EXPECT_EQ(mCoordinates.primaries[0].id, f->getId());
    EXPECT_EQ(mCoordinates.primaries[0].code, 6) << "the nearest machine axis";
    gSystemConfig.setFull3D(false);
    EXPECT_TRUE(f->zeroOnFeature(1));
    ASSERT_EQ(mCoordinates.primaries.size(), 2u);
    EXPECT_EQ(mCoordinates.primaries[1].code, 2) << "+Z";
    // The group counter is back at 0, so the alignment has closed the undo group it opened.
    EXPECT_EQ(gInGroupUndo, 0);

    // A refused alignment closes the undo group it opened.
    mCoordinates.answer = false;
    EXPECT_FALSE(f->zeroOnFeature(1));
    EXPECT_EQ(gInGroupUndo, 0);

    // Followed by a feature of another system, the plane is not aligned where it stands; its
    // copy would be, but no duplicate construction is registered here.
    mCoordinates.answer = true;
    list().add(feature(0, "", new MathPoint));
    EXPECT_FALSE(f->zeroOnFeature(1));
    // The third request came from the refused alignment above. The count stays at 3, so this call
    // failed before it asked for an axis.
    EXPECT_EQ(mCoordinates.primaries.size(), 3u);
    EXPECT_EQ(gInGroupUndo, 0);
}
