/*
 * Drives a distance feature from probed hits through finishing, then reads it back as end points,
 * table rows, texts and drawn primitives. The helper measured() sets the global projection, builds
 * a point list and attaches it; a test then calls finishMeasurement and inspects the math feature
 * behind the result. Machine class and Z axis come from gSystemConfig, so the tests set them
 * before they measure. The fixture saves the projection code on entry, and on exit puts it back
 * and empties the draw lists.
 */
#include "FeatureFixture.h"
#include "features/view/FeatureView.h"
#include "support/fakes/ProbesFake.h"

#include "features/core/DistanceFeature.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/FeaturePoints.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/PartView.h"
#include "misc/SystemProjection.h"
#include "text/TextList.h"
#include "tolerances/core/Tol.h"

#include <string>
#include <vector>

namespace {

// A null c_str() becomes "", because building a std::string from a null pointer is undefined.
std::string distanceStr(const String& s)
{
    QuickString q(s);
    return q.c_str() != nullptr ? q.c_str() : "";
}

// With no text list loaded the key itself is the expected text, so the same expectations serve
// with and without a language table.
std::string distanceText(const char* key)
{
    return distanceStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

int countDistancePrimitives(uint8_t type)
{
    int n = 0;
    for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
         node = gDrawPrimitives.nextPos(node)) {
        DrawPrimitive p;
        gDrawPrimitives.getPos(node, p);
        // The comparison yields 0 or 1, so the sum is the number of matching primitives.
        n += p.type == type;
    }
    return n;
}

}  // namespace

class DistanceFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // measured() overwrites this global, so the old code is kept for TearDown.
        mProjection = gSystemProjection.getCode();
    }
    void TearDown() override
    {
        gSystemProjection.setCode(mProjection);
        gDrawPrimitives.removeAll();
        gFsDraw.eraseAll();
        FeatureTest::TearDown();
    }
    // The two hits of the checks: radius 1, the first approaching slightly off X.
    static CountPtr<Feature> measured(int32_t projection, int32_t hits = 2)
    {
        // The projection must be in place before the feature is finished: the first test expects
        // the result to carry this code.
        gSystemProjection.setCode(projection);
        CountPtr<ProbeTip> tip(new ProbeTip);
        tip->setMajorRadius(1.0);
        CountPtr<ProbedPointList> points(new ProbedPointList);
        const PosVec positions[3] = {PosVec(0, 0, 0), PosVec(10, 0, 0), PosVec(5, 5, 0)};
        // The first direction is tilted on purpose. If the radius were applied along it unsnapped,
        // the start would leave y = 0 and the finishing test would fail.
        const UnitVec directions[3] = {UnitVec(0.9, 0.1, 0), UnitVec(-1, 0, 0), UnitVec(0, -1, 0)};
        // The tables hold three entries, so hits must not exceed 3.
        for (int32_t i = 0; i < hits; ++i)
            points->addPoint(ProbedPt(positions[i], directions[i], tip));
        CountPtr<Feature> f(new DistanceFeature);
        featurePoints::setProbedPointList(*f, points);
        // The list was attached directly, so the count is set by hand to agree with it.
        f->counts().setPointCount(hits);
        return f;
    }
    static void ends(Feature& f, PosVec& start, PosVec& end)
    {
        f.getMathFeat()->getStart(start);
        f.getMathFeat()->getEnd(end);
    }

    ProbesFake mCal;
    int32_t mProjection = 0;
};

TEST_F(DistanceFeatureTest, finishingPlacesTheHitsCompensatedOnlyInTheThreeDimensionalClass)
{
    struct Case {
        bool full3D;
        double startX, endX;
    };
    // With radius 1 and hits at x = 0 and x = 10, each end moves 1 along its approach in the 3D
    // class: 0 + 1 = 1 and 10 - 1 = 9. In the other class the hits stay at 0 and 10.
    for (const Case& c : {Case{true, 1.0, 9.0}, Case{false, 0.0, 10.0}}) {
        SCOPED_TRACE(c.full3D);
        gSystemConfig.setFull3D(c.full3D);
        CountPtr<Feature> f = measured(Projection::kXY);
        // Success is reported by handing back the very same feature object, hence the comparison
        // of addresses.
        ASSERT_EQ(&*f->finishMeasurement(f).feature, &*f);
        PosVec start, end;
        ends(*f, start, end);
        EXPECT_NEAR(start.x(), c.startX, 1e-12);
        EXPECT_NEAR(end.x(), c.endX, 1e-12);
        EXPECT_NEAR(start.y(), 0.0, 1e-12) << "the approach snapped to X";
        EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);
        EXPECT_EQ(f->getTypeCode(), 4);
    }

    // One or three hits: no distance; none at all: logged.
    EXPECT_FALSE(measured(Projection::kXY, 1)->finishMeasurement(CountPtr<Feature>()).feature.isValid());
    // The third hit at (5, 5, 0) is one more than getMaxPoints() allows, and the finish answers
    // with an invalid feature.
    CountPtr<Feature> three = measured(Projection::kXY, 3);
    EXPECT_FALSE(three->finishMeasurement(three).feature.isValid());
    CountPtr<Feature> none(new DistanceFeature);
    EXPECT_FALSE(none->finishMeasurement(none).feature.isValid());

    // The finish reports the XY length a distance calibration may wait for, and asks nobody.
    gSystemConfig.setFull3D(false);
    // Even with a calibration marked as running, the length must travel in the returned
    // FeatureFit. The fake's list of lengths stays empty, which shows that finishing did not call
    // it.
    mCal.distanceCalMeasuring = true;
    CountPtr<Feature> reported = measured(Projection::kXY);
    const FeatureFit fit = reported->finishMeasurement(reported);
    EXPECT_EQ(&*fit.feature, &*reported);
    EXPECT_EQ(fit.reading, FeatureFit::Reading::kXyLength);
    EXPECT_NEAR(fit.x, 10.0, 1e-9);
    EXPECT_TRUE(mCal.lengths.empty());
}

TEST_F(DistanceFeatureTest, rowsShowTheComponentsAndTheLengthAndNeverOfferZero)
{
    gSystemConfig.setFull3D(false);
    gSystemConfig.setZAxisEnabled(true);
    struct Case {
        int32_t projection;
        bool zAxis;
        std::vector<std::string> labels;  // "" for a row that does not exist
        const char* secondKey;
        int infoRows;
    };
    const std::string x = distanceText("XAxisLabel"), y = distanceText("YAxisLabel"), z = distanceText("ZAxisLabel"),
                      len = distanceText("LengthAxisLabel");
    // Row numbers are fixed per projection. In 3D the length stays in row 3 even when the Z axis
    // is off and row 2 is missing; in XY it is row 2 and row 3 does not exist. Z appears as an
    // info row just in XY with the Z axis on.
    const Case cases[] = {
        {Projection::kXY, true, {x, y, len, ""}, "XYAxisLabel", 1},
        {Projection::kXY, false, {x, y, len, ""}, "XYAxisLabel", 0},
        {Projection::k3D, true, {x, y, z, len, ""}, "3DAxisLabel", 0},
        {Projection::k3D, false, {x, y, "", len, ""}, "3DAxisLabel", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << " z " << c.zAxis);
        gSystemConfig.setZAxisEnabled(c.zAxis);
        CountPtr<Feature> f = measured(c.projection == Projection::k3D ? Projection::k3D : Projection::kXY);
        ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
        for (int32_t row = 0; row < int32_t(c.labels.size()); ++row) {
            String label, second, value;
            // Seeded with "zero" so that a row which leaves the argument untouched is caught: the
            // action must come back empty.
            QuickString valueAction("zero");
            LabelToggle labelToggle = LabelToggle::kNone;
            int32_t kind = 5;
            const bool shown = f->getResultRow(row, label, second, value, valueAction, kind, labelToggle);
            EXPECT_EQ(shown, !c.labels[row].empty()) << row;
            if (!shown)
                continue;
            EXPECT_EQ(distanceStr(label), c.labels[row]) << row;
            EXPECT_EQ(valueAction.c_str() == nullptr ? std::string() : std::string(valueAction.c_str()), "") << row;
            EXPECT_EQ(labelToggle, LabelToggle::kPositionDisplay);
            // The length row also names its plane or space in the second label. Its value is 10.0
            // because the hits are not compensated with full 3D off.
            if (distanceStr(label) == len) {
                EXPECT_EQ(distanceStr(second), distanceText(c.secondKey));
                EXPECT_EQ(distanceStr(value), distanceStr(featureClass::length(10.0)));
            }
        }
        String label, second, value;
        int32_t kind = 0;
        EXPECT_EQ(f->getInfoRow(0, label, second, value, kind), c.infoRows == 1);
        EXPECT_FALSE(f->getInfoRow(1, label, second, value, kind));
        if (c.infoRows == 1) {
            EXPECT_EQ(distanceStr(label), z);
        }
    }
}

TEST_F(DistanceFeatureTest, textsTolerancesAndTheArrowInTheView)
{
    DistanceFeature d;
    EXPECT_EQ(distanceStr(d.getTypeText()), distanceText("TypeDistance"));
    EXPECT_STREQ(d.getProbePrompt().c_str(), "ProbeDistance");
    EXPECT_STREQ(d.getConstructPrompt().c_str(), "ConstructDistance");
    EXPECT_EQ(d.getMinPoints(), 2);
    EXPECT_EQ(d.getMaxPoints(), 2);
    EXPECT_FALSE(d.hasPosition());
    ASSERT_NE(d.getIcon(), nullptr);
    EXPECT_EQ(d.getIcon()->width, 28u);
    EXPECT_EQ(d.getIcon()->height, 14u);
    Stack<ToleranceGroup> groups;
    // The seed must be gone afterwards. A count of 1 with the distance group on top proves that
    // the stack is emptied before the push.
    groups.push(kTolGroupPosition);
    d.getToleranceGroups(groups);
    ToleranceGroup group = kTolGroupPosition;
    ASSERT_EQ(groups.count(), 1);
    ASSERT_TRUE(groups.pop(group));
    EXPECT_EQ(group, kTolGroupDistance);
    TextArray names;
    d.getToleranceNames(names);
    EXPECT_EQ(names.count(), 0u) << "no current tolerance";

    gSystemConfig.setFull3D(false);
    CountPtr<RefFrame> current;
    ASSERT_TRUE(findCurrentRefFrame(current));
    CountPtr<Feature> f = measured(Projection::kXY);
    // Both frames are attached to the math feature before finishing, so the feature that gets
    // drawn already has them.
    f->getMathFeat()->setRefFrame(current);
    f->getMathFeat()->setMeasureFrame(current);
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    ScrContext dc;
    // Emptied just before drawing, so that the counts below cover this one call.
    gDrawPrimitives.removeAll();
    drawFeatureView(*f, dc, ScrRect(100, 100, 499, 399), nullptr, false);
    EXPECT_EQ(countDistancePrimitives(kViewLine), 3) << "the line and the two strokes of the head";
    EXPECT_EQ(countDistancePrimitives(kViewStamp), 2);
}
