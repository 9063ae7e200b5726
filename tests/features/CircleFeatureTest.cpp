/*
 * Checks the circle feature from probed hits to result rows, tolerances, icon and drawn view. The
 * fixture builds a feature from hits generated on a circle of radius 5, and finishMeasurement then
 * fits it, after which the tests read values, log lines and labels. Projection, the radius or
 * diameter switch and the draw queue are global, so the fixture saves or empties them around each
 * test. The drawing test counts queued primitives by type instead of looking at pixels.
 */
#include "FeatureFixture.h"

#include "features/core/CircleFeature.h"
#include "features/core/FeaturePoints.h"
#include "features/view/FeatureView.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/PartView.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemProjection.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>
#include <string>

namespace {

// A QuickString may hand back a null pointer, from which a std::string must not be built, so null
// becomes an empty string.
std::string circleQs(const QuickString& q) { return q.c_str() != nullptr ? q.c_str() : ""; }

std::string circleStr(const String& s) { return circleQs(QuickString(s)); }

std::string circleText(const char* key)
{
    // Without a loaded text table the key itself is the expected text, so the comparisons still
    // have something to work with.
    return circleStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

// Hits on the circle of radius 5 about (1, 2, 0), from the angle first over span degrees.
CountPtr<ProbedPointList> circleHits(int count, double span = 360.0, double first = 0.0)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    // A full turn is divided by count, because dividing by count - 1 would put the last hit on top
    // of the first: 8 hits lie 45 degrees apart and end at 315. A partial span includes both ends,
    // so 5 hits over 120 degrees lie 30 apart. A partial span needs at least 2 hits to avoid
    // dividing by zero.
    const double step = span >= 360.0 ? span / count : span / (count - 1);
    for (int i = 0; i < count; ++i) {
        const double a = (first + i * step) * M_PI / 180.0;
        list->addPoint(ProbedPt(PosVec(1 + 5 * std::cos(a), 2 + 5 * std::sin(a), 0),
                                UnitVec(std::cos(a), std::sin(a), 0), CountPtr<ProbeTip>()));
    }
    return list;
}

int countCircleQueued(uint8_t type)
{
    int n = 0;
    for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
         node = gDrawPrimitives.nextPos(node)) {
        DrawPrimitive p;
        gDrawPrimitives.getPos(node, p);
        // The comparison adds 1 for a match and 0 otherwise. The queue is only read, so several
        // types can be counted after one drawing.
        n += p.type == type;
    }
    return n;
}

}  // namespace

// Fixture that keeps the global projection and the circle's radius or diameter switch from leaking
// into other tests. The saved values are taken after the base set-up and put back before the base
// tear-down, so they are the ones the base class left. Emptying the primitive queue and the part
// view stops one test's drawing from being counted in the next.
class CircleFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        mProjection = gSystemProjection.getCode();
        mRadius = gSetupSettings->getCircleRadDiam();
    }
    void TearDown() override
    {
        gSystemProjection.setCode(mProjection);
        gSetupSettings->setCircleRadDiam(mRadius);
        gDrawPrimitives.removeAll();
        gFsDraw.eraseAll();
        FeatureTest::TearDown();
    }
    static CountPtr<Feature> measuredCircle(const CountPtr<ProbedPointList>& hits, int32_t projection = Projection::kXY)
    {
        // The system projection is set before the feature is created and stays set after the
        // return, so it also applies to the later finishMeasurement.
        gSystemProjection.setCode(projection);
        CountPtr<Feature> f(new CircleFeature);
        featurePoints::setProbedPointList(*f, hits);
        // The point count is kept apart from the list and must be set to match it. The list is
        // dereferenced here, so hits may be empty but must not be null.
        f->counts().setPointCount(hits->count());
        return f;
    }
    // Reads rows from 0 until getResultRow returns false and collects their labels. The text
    // behind radiusAction is overwritten on each row, so it ends up describing the last one, which
    // is the radius or diameter, as toggle, action and value joined by bars.
    static std::vector<std::string> resultLabels(Feature& f, std::string* radiusAction = nullptr)
    {
        std::vector<std::string> labels;
        String label, second, value;
        QuickString valueAction;
        LabelToggle labelToggle = LabelToggle::kNone;
        int32_t kind = 0;
        for (int32_t row = 0; f.getResultRow(row, label, second, value, valueAction, kind, labelToggle); ++row) {
            labels.push_back(circleStr(label));
            if (radiusAction != nullptr)
                *radiusAction = toggleName(labelToggle) + "|" + circleQs(valueAction) + "|" + circleStr(value);
        }
        return labels;
    }
    int32_t mProjection = 0;
    bool mRadius = false;
};

TEST_F(CircleFeatureTest, finishingFitsAndShowsTheDiameterOrTheRadius)
{
    LogCapture log;
    CountPtr<Feature> f = measuredCircle(circleHits(8));
    ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
    EXPECT_EQ(f->getTypeCode(), 1);
    EXPECT_NEAR(f->values().getRadius(), 5.0, 1e-9);
    EXPECT_TRUE(log.contains("The projection is: XY"));
    EXPECT_TRUE(log.contains("After GetProjection(): XY"));
    EXPECT_TRUE(log.contains("Circle Result = 0"));

    std::string last;
    gSetupSettings->setCircleRadDiam(false);
    std::vector<std::string> labels = resultLabels(*f, &last);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[2], circleText("DiameterAxisLabel"));
    // The two bars in a row show that the value has no action of its own, while the label carries
    // the toggle. The value is twice the fitted radius: 2 * 5 = 10.
    EXPECT_EQ(last, "CircleRadius||" + defaultLinearText(10.0)) << "the diameter of the radius 5 circle";
    gSetupSettings->setCircleRadDiam(true);
    labels = resultLabels(*f, &last);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[2], circleText("RadiusAxisLabel"));
    EXPECT_EQ(last, "CircleRadius||" + defaultLinearText(5.0));

    // In space: the three display axes, then the radius.
    f->getMathFeat()->setProjection(Projection::k3D);
    EXPECT_EQ(resultLabels(*f).size(), 4u);

    log.clear();
    CountPtr<ProbedPointList> none(new ProbedPointList);
    // The list exists but holds no hits, so the message has to come from its count being zero.
    CountPtr<Feature> empty = measuredCircle(none);
    EXPECT_FALSE(empty->finishMeasurement(empty).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
}

TEST_F(CircleFeatureTest, theFitCodeChoosesTheFitAndItsStatusStays)
{
    LogCapture log;
    CountPtr<Feature> f = measuredCircle(circleHits(5, 120.0));
    // The fit type has to be set before finishMeasurement, which uses it to choose the
    // calculation. Five hits over 120 degrees leave 240 degrees uncovered, too much for a minimum
    // circle.
    f->setFitType(CircleFeature::kMinCircumscribed);
    const FeatureFit fit = f->finishMeasurement(f);
    EXPECT_FALSE(fit.feature.isValid());
    EXPECT_EQ(fit.fitStatus, 8) << "a minimum circle over 120 degrees";
    EXPECT_TRUE(log.contains("Circle Result = 8"));
    // The chosen fit is still named after the failure, so a failed attempt does not reset the
    // type.
    EXPECT_EQ(circleStr(f->getFitName()), circleText("MinSuperscribed"));

    // Three measured points offer the four fits and refit with each; two offer none.
    CountPtr<Feature> three = measuredCircle(circleHits(3));
    ASSERT_TRUE(three->finishMeasurement(three).feature.isValid());
    TextArray names;
    three->getFitNames(names);
    ASSERT_EQ(names.count(), 4u);
    CountPtr<String> name;
    ASSERT_TRUE(names.get(3, name));
    EXPECT_EQ(circleStr(*name), circleText("LeastRadialDist"));
    // The three hits lie at 0, 120 and 240 degrees and so fix a single circle, which is why the
    // four fits must agree on radius 5. Codes 0 to 3 are accepted and 4 is refused.
    for (int32_t code = 0; code <= 3; ++code) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(three->refit(code));
        EXPECT_EQ(three->getFitType(), code);
        EXPECT_NEAR(three->values().getRadius(), 5.0, 1e-6);
    }
    EXPECT_FALSE(three->refit(4));
    CountPtr<Feature> two = measuredCircle(circleHits(2, 90.0));
    two->getFitNames(names);
    EXPECT_EQ(names.count(), 0u);
    EXPECT_FALSE(two->refit(0));
}

TEST_F(CircleFeatureTest, infoRowsTolerancesAndIcon)
{
    gSystemConfig.setZAxisEnabled(true);
    CircleFeature circle;
    circle.getMathFeat()->setProjection(Projection::kXY);
    String label, second, value;
    int32_t kind = 0;
    // In a plane projection with the Z axis on, row 0 is taken by another row and F follows at
    // index 1. In space F moves up to index 0 and is the only row, so each case also asks for the
    // row after it and expects false.
    ASSERT_TRUE(circle.getInfoRow(1, label, second, value, kind));
    EXPECT_EQ(circleStr(label), circleText("FAxisLabel"));
    EXPECT_FALSE(circle.getInfoRow(2, label, second, value, kind));
    circle.getMathFeat()->setProjection(Projection::k3D);
    ASSERT_TRUE(circle.getInfoRow(0, label, second, value, kind));
    EXPECT_EQ(circleStr(label), circleText("FAxisLabel"));
    EXPECT_FALSE(circle.getInfoRow(1, label, second, value, kind));

    Stack<ToleranceGroup> groups;
    circle.getToleranceGroups(groups);
    std::vector<int32_t> popped;
    ToleranceGroup group = kTolGroupAngle;
    while (groups.pop(group))
        popped.push_back(group);
    EXPECT_EQ(popped, (std::vector<int32_t>{0, 1, 2, 3}));

    TextArray names;
    // A runout offers two names, with its own at index 1. The position added next becomes the one
    // that counts and brings five.
    circle.tolerances().add(createToleranceOfType(11, 1, 1));  // runout
    circle.getToleranceNames(names);
    ASSERT_EQ(names.count(), 2u);
    CountPtr<String> name;
    ASSERT_TRUE(names.get(1, name));
    EXPECT_EQ(circleStr(*name), circleText("TolRunout"));
    circle.tolerances().add(createToleranceOfType(2, 1, 1));  // a position
    circle.getToleranceNames(names);
    EXPECT_EQ(names.count(), 5u);

    ScrBitmap* icon = circle.getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 23u);
    EXPECT_EQ(icon->height, 22u);
}

TEST_F(CircleFeatureTest, aCircleInSpaceStampsAllButItsFirstThreePoints)
{
    CountPtr<RefFrame> current;
    ASSERT_TRUE(findCurrentRefFrame(current));
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    for (int32_t projection : {Projection::kXY, Projection::k3D}) {
        SCOPED_TRACE(projection);
        CountPtr<Feature> f = measuredCircle(circleHits(8));
        f->getMathFeat()->setRefFrame(current);
        f->getMathFeat()->setMeasureFrame(current);
        ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
        // The projection is changed only after the fit, so both passes draw the same fitted circle
        // and differ in nothing but the view.
        f->getMathFeat()->setProjection(projection);
        // Whatever is already queued must go first, or the second pass would also count the stamps
        // of the first.
        gDrawPrimitives.removeAll();
        drawFeatureView(*f, dc, pane, nullptr, false);
        // With 8 hits the plane view stamps all 8, while the view in space leaves out the first
        // three and stamps 8 - 3 = 5.
        EXPECT_EQ(countCircleQueued(kViewStamp), projection == Projection::k3D ? 5 : 8);
        EXPECT_EQ(countCircleQueued(kViewEllipse), 1) << "the outline";
    }
}
