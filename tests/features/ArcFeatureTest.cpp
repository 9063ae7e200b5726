/*
 * Checks how an arc feature is fitted, listed and drawn. Generated hits on a known circle go
 * through finishMeasurement, and the tests then read the radius, the projection, the log lines and
 * the rows shown to the user. The drawing test skips the fit: it builds arcs straight from centre,
 * start and end, and compares the queued lines with points computed from the same angles. Several
 * tests switch global settings between reads of one feature, so the expected text depends on the
 * setting made just before each read.
 */
#include "ShapeFixture.h"

#include "features/core/ArcFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathArc.h"
#include "support/TestSupport.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>

namespace {

// Hits on the circle of radius 5 about (1, 2, 0) from the angle first over span degrees.
CountPtr<ProbedPointList> arcHits(int count, double span, double first)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    // The span is divided by count - 1, so the first and last hits lie on both ends of the arc:
    // arcHits(5, 120, 30) gives 30, 60, 90, 120 and 150 degrees. A count of 1 would divide zero by
    // zero and give a hit that is not a number, so pass at least 2.
    for (int i = 0; i < count; ++i) {
        const double a = (first + i * span / (count - 1)) * M_PI / 180.0;
        list->addPoint(ProbedPt(PosVec(1 + 5 * std::cos(a), 2 + 5 * std::sin(a), 0),
                                UnitVec(std::cos(a), std::sin(a), 0), CountPtr<ProbeTip>()));
    }
    return list;
}

// Unlike arcHits, the circle here is centred on the origin, which matches the centre arcFrom sets,
// so one helper serves both to build an arc and to state where its lines must lie.
PosVec onArcCircle(double degrees, double radius)
{
    const double a = degrees * M_PI / 180.0;
    return PosVec(radius * std::cos(a), radius * std::sin(a), 0);
}

}  // namespace

class ArcFeatureTest : public ShapeFeatureTest {
protected:
    // An arc about the origin of radius 10 in XY from one angle to another, in the current frame.
    CountPtr<Feature> arcFrom(double startDegrees, double endDegrees)
    {
        CountPtr<Feature> f(new ArcFeature);
        // The cast is unchecked and relies on an ArcFeature holding a MathArc. Setting centre,
        // start and end directly gives an arc with exact ends, free of any fitting error.
        MathArc& arc = static_cast<MathArc&>(*f->getMathFeat());
        arc.setCenterPos(PosVec(0, 0, 0));
        arc.setStartPos(onArcCircle(startDegrees, 10));
        arc.setEndPos(onArcCircle(endDegrees, 10));
        arc.setProjection(Projection::kXY);
        inCurrentFrame(*f);
        return f;
    }
};

TEST_F(ArcFeatureTest, finishingFitsTheArcAndShowsItsRadiusOrDiameter)
{
    // The capture has to exist before finishMeasurement runs, since the projection and result
    // lines are written during the fit.
    LogCapture log;
    CountPtr<Feature> f = measured<ArcFeature>(arcHits(5, 120, 30));
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 10);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);
    EXPECT_NEAR(f->values().getRadius(), 5.0, 1e-9);
    EXPECT_TRUE(log.contains("The projection is: XY"));
    EXPECT_TRUE(log.contains("After GetProjection(): XY"));
    EXPECT_TRUE(log.contains("Arc Result = 0"));
    EXPECT_TRUE(log.contains("**** MathArc: ****")) << "the arc's own dump";

    // The switch changes only the presentation. The same fitted arc is read twice without a new
    // fit, first as the diameter 2 * 5 = 10 and then as the radius 5, while the last field stays
    // ArcRadius in both cases.
    gSetupSettings->setArcRadDiam(false);
    std::vector<std::string> rows = resultRows(*f);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], textOf("DiameterAxisLabel") + "||" + linear(10.0) + "||0|ArcRadius");
    gSetupSettings->setArcRadDiam(true);
    rows = resultRows(*f);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], textOf("RadiusAxisLabel") + "||" + linear(5.0) + "||0|ArcRadius");

    // In space the coordinate along the third display axis comes before the radius.
    f->getMathFeat()->setProjection(Projection::k3D);
    // The extra coordinate moves the radius from row 2 to row 3. Only the start of these rows is
    // compared, because the label identifies the row and the value is not the point here.
    rows = resultRows(*f);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].substr(0, axisLabel(*f, 2).size()), axisLabel(*f, 2));
    EXPECT_NE(rows[2].find("|zero|"), std::string::npos);
    EXPECT_EQ(rows[3].substr(0, textOf("RadiusAxisLabel").size() + 1), textOf("RadiusAxisLabel") + "|");
}

TEST_F(ArcFeatureTest, anAutomaticProjectionIsChosenFromThePointsAndFailuresStoreNothing)
{
    LogCapture log;
    // Six hits over 300 degrees lie 60 degrees apart, from 200 round to 500, which is 140. All
    // have z = 0, so with no projection preset the points themselves must lead to XY.
    CountPtr<Feature> f = measured<ArcFeature>(arcHits(6, 200, 300), Projection::kNone);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_TRUE(log.contains("The projection is: **"));
    EXPECT_TRUE(log.contains("After GetProjection(): XY"));
    EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);

    log.clear();
    CountPtr<Feature> two = measured<ArcFeature>(arcHits(2, 90, 0));
    // YZ serves as a marker. The two hits lie in the XY plane, so if the failed fit did store a
    // projection taken from them, the marker would be overwritten and the check below would fail.
    two->getMathFeat()->setProjection(Projection::kYZ);
    EXPECT_FALSE(two->finishMeasurement(two).feature.isValid());
    EXPECT_TRUE(log.contains("Arc Result = 1")) << "too few points";
    EXPECT_EQ(two->values().getProjectionCode(), Projection::kYZ) << "a failed fit stores no projection";

    // Clearing the log ties the next message to the feature without a list and not to the two
    // attempts before it.
    log.clear();
    CountPtr<Feature> none = measured<ArcFeature>(CountPtr<ProbedPointList>());
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

TEST_F(ArcFeatureTest, infoRowsTolerancesLimitsAndIcons)
{
    // The row for the third axis is expected only for a plane projection with the Z axis enabled.
    // Space drops it although Z is on, and ZX drops it here because Z is off, leaving the F row
    // alone in both cases.
    struct Case {
        int32_t projection;
        bool zAxis;
        bool axisRowFirst;
    } cases[] = {{Projection::k3D, true, false}, {Projection::kXY, true, true}, {Projection::kZX, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection);
        gSystemConfig.setZAxisEnabled(c.zAxis);
        ArcFeature arc;
        arc.getMathFeat()->setProjection(c.projection);
        std::vector<std::string> rows = infoRows(arc);
        ASSERT_EQ(rows.size(), c.axisRowFirst ? 2u : 1u);
        if (c.axisRowFirst) {
            EXPECT_EQ(rows[0].substr(0, axisLabel(arc, 2).size() + 1), axisLabel(arc, 2) + "|");
        }
        // The F row is read from the back because it is last whether or not an axis row precedes
        // it.
        EXPECT_EQ(rows.back().substr(0, textOf("FAxisLabel").size() + 1), textOf("FAxisLabel") + "|");
    }

    ArcFeature arc;
    EXPECT_EQ(poppedGroups(arc), (std::vector<int32_t>{0, 1, 2, 3}));
    TextArray list;
    arc.getToleranceNames(list);
    EXPECT_TRUE(names(list).empty()) << "no current tolerance";
    // The offered names follow the tolerance added last: circularity gives None and its own name,
    // and adding a position afterwards raises the count from 2 to 5.
    arc.tolerances().add(createToleranceOfType(10, 1, 1));  // circularity
    arc.getToleranceNames(list);
    EXPECT_EQ(names(list), (std::vector<std::string>{textOf("None"), textOf("TolCircularity")}));
    arc.tolerances().add(createToleranceOfType(2, 1, 1));  // a position
    arc.getToleranceNames(list);
    EXPECT_EQ(names(list).size(), 5u);

    EXPECT_EQ(arc.getMaxPoints(), 99);
    EXPECT_EQ(arc.getMinPoints(), gSetupSettings->getFwdArc());
    EXPECT_EQ(qstr(arc.getProbePrompt()), "ProbeArc");
    EXPECT_EQ(qstr(arc.getConstructPrompt()), "ConstructArc");
    EXPECT_EQ(str(arc.getTypeText()), textOf("TypeArc"));
    EXPECT_TRUE(arc.hasPosition() && arc.hasForm() && arc.hasRadius());

    CountPtr<Feature> f(new ArcFeature);
    ScrBitmap* black = f->getIcon();
    // Becoming a datum must switch the icon. Both bitmaps have the same size, so the pointers are
    // compared to tell them apart.
    makeDatumFeature(f);
    ScrBitmap* blue = f->getIcon();
    ASSERT_NE(black, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(black, blue);
    for (ScrBitmap* icon : {black, blue}) {
        EXPECT_EQ(icon->width, 13u);
        EXPECT_EQ(icon->height, 14u);
    }
}

// From 290 to 70 degrees the arc runs through 0, where its middle lies; equal angles give a point.
TEST_F(ArcFeatureTest, theArcIsDrawnFromItsStartThroughItsMiddleToItsEnd)
{
    CountPtr<Feature> f = arcFrom(290, 70);
    fillScreen(kViewBackground);
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    drawFeatureView(*f, dc, pane, nullptr, false);
    EXPECT_EQ(mView.frames, 1);
    std::vector<DrawPrimitive> lines = queued(kViewLine);
    ASSERT_EQ(lines.size(), 8u);
    for (const DrawPrimitive& line : lines)
        EXPECT_EQ(line.color, 7936);
    EXPECT_TRUE(atViewPoint(lines[0], 0, onArcCircle(290, 10)));
    EXPECT_TRUE(atViewPoint(lines[4], 0, onArcCircle(0, 10))) << "the middle";
    EXPECT_TRUE(atViewPoint(lines[2], 0, onArcCircle(325, 10)));
    EXPECT_TRUE(atViewPoint(lines[7], 2, onArcCircle(70, 10)));
    int inside = 0, outside = 0;
    countPixels(kViewBlue, pane, inside, outside);
    EXPECT_GT(inside, 100);
    // No blue pixel may fall outside the pane, so the view must both scale the arc to fit and keep
    // its drawing within the rectangle.
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(writeScreenPng("ArcFeatureView.png"));

    CountPtr<Feature> point = arcFrom(45, 45);
    drawFeatureView(*point, dc, pane, nullptr, false);
    lines = queued(kViewLine);
    // A sweep of zero still queues eight lines, each starting and ending at the 45 degree point.
    ASSERT_EQ(lines.size(), 8u);
    for (const DrawPrimitive& line : lines)
        EXPECT_TRUE(isLine(line, onArcCircle(45, 10), onArcCircle(45, 10))) << "never a full circle";

    // Measured in a tilted frame, the arc is seen along its normal in the frame it is shown in.
    CountPtr<RefFrame> tilted(new RefFrame(mFrame));
    // The third axis of this frame is (0, -1, 0) of mFrame, so an arc in its XY plane has a normal
    // lying along y, with z = 0.
    tilted->setVectors(UnitVec(1, 0, 0), UnitVec(0, 0, 1), UnitVec(0, -1, 0));
    CountPtr<Feature> turned = arcFrom(0, 90);
    turned->getMathFeat()->setMeasureFrame(tilted);
    CountPtr<MathFeat> shown;
    ASSERT_TRUE(turned->getMathFeat()->cloneInFrame(shown, mFrame));
    const UnitVec normal = static_cast<const MathArc&>(*shown).getProjectionVec();
    // Guards the comparison that follows: if the clone's normal were still +z, an untilted view
    // would pass too. With z = 0 the difference is 1, well above 0.5.
    ASSERT_GT(std::fabs(normal.z() - 1.0), 0.5);
    drawFeatureView(*turned, dc, pane, nullptr, false);
    EXPECT_NEAR(gFsDraw.getDirection().x(), normal.x(), 1e-9);
    EXPECT_NEAR(gFsDraw.getDirection().y(), normal.y(), 1e-9);
    EXPECT_NEAR(gFsDraw.getDirection().z(), normal.z(), 1e-9);
}
