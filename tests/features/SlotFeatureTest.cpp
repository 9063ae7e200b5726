/*
 * Checks the slot feature, together with behaviour it shares with rectangles and arcs. Fitting
 * tests feed slotPattern() through measured() and finishMeasurement(); drawing tests use slotOf(),
 * which sets centres and radius directly, and then inspect the queued lines. The shared rows,
 * tolerance names, icons and duplication are run from tables with one entry per shape. These tests
 * work on the global feature list, construction manager and primitive queue, so the steps that
 * clear them between cases matter.
 */
#include "ShapeFixture.h"

#include "constructions/ConstructionCriteria.h"
#include "constructions/ConstructionManager.h"
#include "constructions/DuplicateConstructions.h"
#include "features/core/ArcFeature.h"
#include "features/core/FeatureList.h"
#include "features/core/FeaturePoints.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SlotFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"
#include "support/TestSupport.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>
#include <cstdio>

namespace {

// A whole number of degrees as the display shows an angle in degrees, minutes and seconds.
std::string dms(double degrees)
{
    char text[32];
    // The degrees are padded to four places: 10 gives two spaces, 10, the degree sign and then
    // 00'00". The percent sign after \xB0 ends the hex escape; a hex digit in its place would be
    // read as part of it.
    std::snprintf(text, sizeof text, "%4d\xB0%02d'%02d\"", int(degrees), 0, 0);
    return text;
}

// The five-point pattern of the slot fit: two on one side, one on the far end, one on the other
// side, one on the near end. Centres (-5, 5) and (25, 5), radius 5.
CountPtr<ProbedPointList> slotPattern(int count = 5)
{
    // The sides lie at y = 0 and y = 10, so the radius is 5. The end points at x = 30 and x = -10
    // lie one radius beyond the centres, which puts these at 25 and -5.
    const double hv[5][2] = {{0, 0}, {20, 0}, {30, 5}, {10, 10}, {-10, 5}};
    std::vector<PosVec> points;
    // The count must not exceed the five rows. With 4 the point on the near end is missing.
    for (int i = 0; i < count; ++i)
        points.push_back(PosVec(hv[i][0], hv[i][1], 0));
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (const PosVec& p : points)
        list->addPoint(ProbedPt(p, UnitVec(1, 0, 0), CountPtr<ProbeTip>()));
    return list;
}

}  // namespace

class SlotFeatureTest : public ShapeFeatureTest {
protected:
    // A slot with the end centres and radius given, in the projection, in the current frame.
    CountPtr<Feature> slotOf(const PosVec& start, const PosVec& end, double radius,
                             int32_t projection = Projection::kXY)
    {
        CountPtr<Feature> f(new SlotFeature);
        // The cast relies on a slot feature carrying a MathSlot as its result.
        MathSlot& slot = static_cast<MathSlot&>(*f->getMathFeat());
        slot.setStartPos(start);
        slot.setEndPos(end);
        slot.setRadius(radius);
        slot.setProjection(projection);
        inCurrentFrame(*f);
        return f;
    }
};

TEST_F(SlotFeatureTest, finishingFitsTheFivePointPattern)
{
    LogCapture log;
    CountPtr<Feature> f = measured<SlotFeature>(slotPattern());
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 8);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);
    // The width is twice the fitted radius of 5.
    EXPECT_NEAR(f->values().getWidth(), 10.0, 1e-9);
    EXPECT_TRUE(log.contains("The projection is: XY"));
    EXPECT_TRUE(log.contains("After GetProjection(): XY"));
    EXPECT_TRUE(log.contains("Slot Result = 0"));

    std::vector<std::string> rows = resultRows(*f);
    ASSERT_EQ(rows.size(), 4u);
    // Takes the text from the last bar on, which is the label toggle. The length and width rows
    // below end in a bare bar, so for a slot they have no toggle.
    EXPECT_EQ(rows[0].substr(rows[0].rfind('|')), "|PositionDisplay");
    // The pattern's ends lie at x -10 and 30: end centres 30 apart, and a radius of 5 at each end.
    EXPECT_EQ(rows[2], textOf("LengthAxisLabel") + "||" + linear(40.0) + "||0|");
    EXPECT_EQ(rows[3], textOf("WidthAxisLabel") + "||" + linear(10.0) + "||0|");

    log.clear();
    CountPtr<Feature> four = measured<SlotFeature>(slotPattern(4));
    // The system projection is XY here, but the result is given YZ. After the refused fit the
    // values report YZ, so the result's own projection is the one that counts.
    four->getMathFeat()->setProjection(Projection::kYZ);
    EXPECT_FALSE(four->finishMeasurement(four).feature.isValid());
    EXPECT_TRUE(log.contains("Slot Result = 1"));
    EXPECT_EQ(four->values().getProjectionCode(), Projection::kYZ);
    log.clear();
    // No list at all, rather than an empty one; it must be refused with the same log line and
    // without reading a count.
    CountPtr<Feature> none = measured<SlotFeature>(CountPtr<ProbedPointList>());
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

// Slots and rectangles share their information rows and tolerance choices.
TEST_F(SlotFeatureTest, slotsAndRectanglesShowTheirAxisAngleAndOfferABidirectionalTolerance)
{
    // The axis is drawn at degrees and displayed as shown. An axis has no direction, so half a
    // turn is taken off: 190 is shown as 10 and 200 as 20.
    struct Case {
        const char* name;
        CountPtr<Feature> feature;
        double degrees;
        double shown;
        uint32_t iconWidth, iconHeight, datumWidth, datumHeight;
    } cases[] = {
        {"slot", CountPtr<Feature>(new SlotFeature), 190, 10, 31, 20, 31, 19},
        {"rectangle", CountPtr<Feature>(new RectangleFeature), 200, 20, 31, 20, 32, 20},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feature& f = *c.feature;
        // Both shapes are reached through the base that holds their two ends, so one loop can set
        // either.
        CenterLineFeat& shape = static_cast<CenterLineFeat&>(*f.getMathFeat());
        const double a = c.degrees * M_PI / 180.0;
        shape.setStartPos(PosVec(0, 0, 0));
        // For 190 degrees the end is about (-9.85, -1.74), so the axis points down and to the
        // left.
        shape.setEndPos(PosVec(10 * std::cos(a), 10 * std::sin(a), 0));
        shape.setProjection(Projection::kXY);
        const std::string angleRow = textOf("ThetaAxisLabel") + "|" + axisLabel(f, 0) + "|" + dms(c.shown) + "|2";
        gSystemConfig.setZAxisEnabled(true);
        std::vector<std::string> rows = infoRows(f);
        ASSERT_EQ(rows.size(), 2u);
        // Compares the label and its bar and leaves the Z value open.
        EXPECT_EQ(rows[0].substr(0, axisLabel(f, 2).size() + 1), axisLabel(f, 2) + "|");
        EXPECT_EQ(rows[1], angleRow);
        gSystemConfig.setZAxisEnabled(false);
        // Switching the Z axis off removes its row and leaves the angle row as it was.
        EXPECT_EQ(infoRows(f), std::vector<std::string>{angleRow});

        EXPECT_EQ(poppedGroups(f), std::vector<int32_t>{0});
        TextArray choices;
        f.getToleranceNames(choices);
        EXPECT_TRUE(names(choices).empty());
        for (int32_t type : {10, 2}) {  // circularity, a position: the same choices
            f.tolerances().add(createToleranceOfType(type, 1, 1));
            // The same array is passed each time and still ends up with two names, so the call
            // replaces the old content instead of adding to it.
            f.getToleranceNames(choices);
            EXPECT_EQ(names(choices), (std::vector<std::string>{textOf("None"), textOf("TolBidir")}));
        }
        // Minimum and maximum are equal: these shapes take exactly five points.
        EXPECT_EQ(f.getMinPoints(), 5);
        EXPECT_EQ(f.getMaxPoints(), 5);
        EXPECT_TRUE(f.hasPosition());

        ScrBitmap* plain = c.feature->getIcon();
        // The icon is fetched before and after this call, because a feature that defines the
        // coordinate system has a different one. For the rectangle the width goes from 31 to 32.
        makeDatumFeature(c.feature);
        ScrBitmap* datum = c.feature->getIcon();
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(datum, nullptr);
        EXPECT_EQ(plain->width, c.iconWidth);
        EXPECT_EQ(plain->height, c.iconHeight);
        EXPECT_EQ(datum->width, c.datumWidth);
        EXPECT_EQ(datum->height, c.datumHeight);
        // Both cases use id 5, so the first feature has to leave the list before the second is
        // added.
        list().clear();
    }
}

TEST_F(SlotFeatureTest, theSlotIsDrawnAsTwoSidesAndTwoHalfCircles)
{
    CountPtr<Feature> f = slotOf(PosVec(0, 0, 0), PosVec(10, 0, 0), 2);
    // The five points with the second and the fourth the extreme ones.
    featurePoints::setProbedPointList(
        *f, hitsAt({PosVec(1, 2, 0), PosVec(8, 2, 0), PosVec(12, 0, 0), PosVec(5, -2, 0), PosVec(-2, 0, 0)}));
    f->getMathFeat()->traits().setExtremePoints(1, 3);
    // A known background first, so the blue pixels counted below come from this drawing.
    fillScreen(kViewBackground);
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    drawFeatureView(*f, dc, pane, nullptr, false);
    EXPECT_EQ(mView.frames, 1);

    std::vector<DrawPrimitive> lines = queued(kViewLine);
    // Two sides and two caps of eight segments each: 2 + 2 * 8 = 18. A half circle in eight steps
    // gives 180 / 8 = 22.5 degrees per segment.
    ASSERT_EQ(lines.size(), 18u);
    for (const DrawPrimitive& line : lines)
        EXPECT_EQ(line.color, 7936);
    EXPECT_TRUE(isLine(lines[0], PosVec(0, 2, 0), PosVec(10, 2, 0)));
    EXPECT_TRUE(isLine(lines[1], PosVec(0, -2, 0), PosVec(10, -2, 0)));
    // Start cap segments at 2, 4, ... 16 from (0, -2) over (-2, 0) to (0, 2); end cap segments
    // at 3, 5, ... 17 from (10, -2) over (12, 0) to (10, 2).
    EXPECT_TRUE(atViewPoint(lines[2], 0, PosVec(0, -2, 0)));
    // Index 8 is the fourth segment of the start cap, after 2, 4 and 6. Four steps of 22.5 degrees
    // make 90, so it ends at the tip of the cap.
    EXPECT_TRUE(atViewPoint(lines[8], 2, PosVec(-2, 0, 0)));
    EXPECT_TRUE(atViewPoint(lines[16], 2, PosVec(0, 2, 0)));
    EXPECT_TRUE(atViewPoint(lines[3], 0, PosVec(10, -2, 0)));
    EXPECT_TRUE(atViewPoint(lines[9], 2, PosVec(12, 0, 0)));
    EXPECT_TRUE(atViewPoint(lines[11], 0, PosVec(12, 0, 0)));
    EXPECT_TRUE(atViewPoint(lines[17], 2, PosVec(10, 2, 0)));
    // One step along a circle of radius 2: c is about 1.848 and s about 0.765. The first end cap
    // segment therefore runs from (10, -2) to about (10.765, -1.848).
    const double c = 2 * std::cos(M_PI / 8), s = 2 * std::sin(M_PI / 8);
    EXPECT_TRUE(isLine(lines[3], PosVec(10, -2, 0), PosVec(10 + s, -c, 0))) << "22.5 degrees apart";

    std::vector<DrawPrimitive> stamps = queued(kViewStamp);
    ASSERT_EQ(stamps.size(), 5u);
    int red = 0;
    for (const DrawPrimitive& stamp : stamps)
        red += stamp.color == kViewRed;
    EXPECT_EQ(red, 2) << "the extreme points";
    int inside = 0, outside = 0;
    countPixels(kViewBlue, pane, inside, outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(writeScreenPng("SlotFeatureView.png"));

    // In the other two planes the side across minus the axis crossed with the plane's normal first.
    struct Plane {
        int32_t projection;
        PosVec end, sideStart, sideEnd;
        Vec3 normal;
    } planes[] = {
        {Projection::kYZ, PosVec(0, 10, 0), PosVec(0, 0, 2), PosVec(0, 10, 2), Vec3(1, 0, 0)},
        {Projection::kZX, PosVec(10, 0, 0), PosVec(0, 0, -2), PosVec(10, 0, -2), Vec3(0, 1, 0)},
    };
    // For YZ the axis is y and the normal x. Their cross product is -z, minus that is +z, and with
    // radius 2 the first side lies at z = 2. For ZX the axis x crossed with y is +z, so that side
    // lies at z = -2.
    for (const Plane& p : planes) {
        SCOPED_TRACE(p.projection);
        CountPtr<Feature> other = slotOf(PosVec(0, 0, 0), p.end, 2, p.projection);
        // The view looks along the plane's normal, so the slot is seen face on.
        drawFeatureView(*other, dc, pane, &p.normal, false);
        lines = queued(kViewLine);
        // Still 18 although the queue was not emptied here: a new drawing replaces the lines of
        // the one before.
        ASSERT_EQ(lines.size(), 18u);
        EXPECT_TRUE(isLine(lines[0], p.sideStart, p.sideEnd));
    }
}

// Coinciding centres, no coordinate plane, or an axis along the plane's normal: the frame alone,
// and the part view keeps what it held.
TEST_F(SlotFeatureTest, aSlotWithoutAnAxisInItsPlaneLeavesTheFrameAlone)
{
    struct Case {
        const char* name;
        PosVec end;
        int32_t projection;
    } cases[] = {
        {"coinciding centres", PosVec(0, 0, 0), Projection::kXY},
        {"in space", PosVec(10, 0, 0), Projection::k3D},
        {"automatic", PosVec(10, 0, 0), Projection::kNone},
        {"along the normal", PosVec(0, 0, 10), Projection::kXY},
    };
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values of the last drawFeatureView() argument must behave alike.
        for (bool live : {false, true}) {
            Data3 z(0, 0, 1);
            setViewDirection(gFsDraw, z, 0, 0, 100, 100);
            // A single red line serves as a marker. If the drawing touched the part view, the
            // marker would be gone or would have company.
            addViewLine(Data3(0, 0, 0), Data3(1, 1, 0), kViewRed, gFsDraw);
            mView.frames = 0;
            CountPtr<Feature> f = slotOf(PosVec(0, 0, 0), c.end, 2, c.projection);
            // One hit is attached, so the missing stamp below shows that the points are skipped
            // along with the outline.
            featurePoints::setProbedPointList(*f, hitsAt({PosVec(1, 2, 0)}));
            drawFeatureView(*f, dc, pane, nullptr, live);
            EXPECT_EQ(mView.frames, 1);
            std::vector<DrawPrimitive> lines = queued(kViewLine);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].color, kViewRed);
            EXPECT_TRUE(queued(kViewStamp).empty());
        }
    }
}

// The flat shapes duplicate into a feature of their own class through their duplicate construction.
TEST_F(SlotFeatureTest, theFlatShapesDuplicateIntoTheirOwnClass)
{
    struct Shape {
        const char* key;
        int32_t type;
        ConstructionAlgorithm algorithm;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        // Each entry can thus make, recognise and place its own shape while the loop stays the
        // same for them all.
        Feature* (*make)();
        bool (*isOwnClass)(Feature&);
        void (*place)(MathFeat&);
    } shapes[] = {
        {"ConDupCircle", 10, constructDupArc, [] { return static_cast<Feature*>(new ArcFeature); },
         [](Feature& f) { return dynamic_cast<ArcFeature*>(&f) != nullptr; },
         [](MathFeat& m) {
             // Centre (4, 2) with ends at (1, 2) and (7, 2) is a half circle of radius 3. The
             // other two shapes also end at (7, 2, 0), so one check at the end of the loop fits
             // them all.
             auto& arc = static_cast<MathArc&>(m);
             arc.setCenterPos(PosVec(4, 2, 0));
             arc.setStartPos(PosVec(1, 2, 0));
             arc.setEndPos(PosVec(7, 2, 0));
         }},
        {"ConDupSlot", 8, constructDupSlot, [] { return static_cast<Feature*>(new SlotFeature); },
         [](Feature& f) { return dynamic_cast<SlotFeature*>(&f) != nullptr; },
         [](MathFeat& m) {
             static_cast<MathSlot&>(m).setStartPos(PosVec(1, 2, 0));
             static_cast<MathSlot&>(m).setEndPos(PosVec(7, 2, 0));
         }},
        {"ConDupRectangle", 11, constructDupRectangle, [] { return static_cast<Feature*>(new RectangleFeature); },
         [](Feature& f) { return dynamic_cast<RectangleFeature*>(&f) != nullptr; },
         [](MathFeat& m) {
             static_cast<MathRectangle&>(m).setStartPos(PosVec(1, 2, 0));
             static_cast<MathRectangle&>(m).setEndPos(PosVec(7, 2, 0));
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.key);
        // The manager is global; emptied here, it holds just the construction added below.
        gConstructionManager.removeAll();
        CountPtr<Construction> c(
            new Construction(String(shape.key), String(shape.key), 10, shape.type, shape.algorithm));
        // The criteria ask for one parent, and for that parent to be of the shape's own type.
        c->addCriterion(CountPtr<ConstructionCriteria>(new NumParents(1)));
        c->addCriterion(CountPtr<ConstructionCriteria>(new IsFeatureType(shape.type, 1)));
        gConstructionManager.add(c);
        list().clear();
        CountPtr<Feature> source(shape.make());
        shape.place(*source->getMathFeat());
        // Projection and frames are set before duplicating, so the source is complete when the
        // construction reads it.
        source->getMathFeat()->setProjection(Projection::kXY);
        inCurrentFrame(*source);
        list().add(source);
        source->duplicate();
        // The list was cleared for this shape, so the source is entry 0 and the copy has to be
        // entry 1. The assert protects the access that follows.
        ASSERT_EQ(list().getCount(), 2);
        CountPtr<Feature> copy;
        ASSERT_TRUE(list().getAt(1, copy));
        EXPECT_TRUE(shape.isOwnClass(*copy));
        // Compares addresses: the copy has to be a separate object.
        EXPECT_NE(&*copy, &*source);
        // Duplicating also makes the copy the current measured feature.
        EXPECT_EQ(&*gMeasuredFeature, &*copy);
        PosVec end;
        copy->getMathFeat()->getEnd(end);
        EXPECT_TRUE(end == PosVec(7, 2, 0));
    }
    // Both are global, so the last shape's construction and features are removed before other
    // tests run.
    gConstructionManager.removeAll();
    list().clear();
}
