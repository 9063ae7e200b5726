/*
 * Checks a point feature from its hits to its picture: the fit, the projection chosen for it, the
 * rows, prompts and tolerance names it offers, and the primitives it draws. measured() sets the
 * global system projection and attaches the hits with their count, and the test then calls
 * finishMeasurement(). The drawing test reads its result back from the global gDrawPrimitives
 * queue. Since projection and queue outlive a test, the fixture restores the one and empties the
 * other afterwards.
 */
#include "FeatureFixture.h"

#include "features/core/FeaturePoints.h"
#include "features/core/PointFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/FsDraw.h"
#include "graphicsapi/partview/PartView.h"
#include "misc/SystemProjection.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "tolerances/core/ToleranceKinds.h"

#include <string>

namespace {

// A null c_str() becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string pointQs(const QuickString& q) { return q.c_str() != nullptr ? q.c_str() : ""; }

std::string pointStr(const String& s) { return pointQs(QuickString(s)); }

std::string pointText(const char* key)
{
    // Without a current text list the key itself is the expected text.
    return pointStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

CountPtr<ProbedPointList> pointHits(std::initializer_list<PosVec> positions)
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (const PosVec& p : positions)
        list->addPoint(ProbedPt(p, UnitVec(0, 0, -1), CountPtr<ProbeTip>()));
    return list;
}

int countQueued(uint8_t type)
{
    int n = 0;
    for (auto* node = gDrawPrimitives.firstPos(); gDrawPrimitives.validPos(node);
         node = gDrawPrimitives.nextPos(node)) {
        DrawPrimitive p;
        gDrawPrimitives.getPos(node, p);
        n += p.type == type;
    }
    return n;
}

}  // namespace

class PointFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // Saved here because measured() overwrites the global setting.
        mProjection = gSystemProjection.getCode();
    }
    void TearDown() override
    {
        gSystemProjection.setCode(mProjection);
        // The queue is global, so primitives left in it could be counted by a later test.
        gDrawPrimitives.removeAll();
        gFsDraw.eraseAll();
        FeatureTest::TearDown();
    }
    // A point measured from the hits in the system projection given.
    static CountPtr<Feature> measured(int32_t projection, std::initializer_list<PosVec> hits)
    {
        gSystemProjection.setCode(projection);
        CountPtr<Feature> f(new PointFeature);
        featurePoints::setProbedPointList(*f, pointHits(hits));
        // The count is held apart from the list and has to be set to the same number of hits; for
        // an empty list it is 0.
        f->counts().setPointCount(int32_t(hits.size()));
        return f;
    }
    int32_t mProjection = 0;
};

TEST_F(PointFeatureTest, finishingFitsTheHitsAndLogsTheProjections)
{
    LogCapture log;
    // The fitted point is the mean of the hits: x is (1 + 3 + 2) / 3 = 2 and y is (2 + 2 + 5) / 3
    // = 3. The middle of the y range would be 3.5, so the check tells the two apart.
    CountPtr<Feature> f = measured(Projection::kXY, {PosVec(1, 2, 3), PosVec(3, 2, 3), PosVec(2, 5, 3)});
    CountPtr<Feature> done = f->finishMeasurement(f).feature;
    ASSERT_TRUE(done.isValid());
    // finishMeasurement() hands back the very object it was called on, not a copy.
    EXPECT_EQ(&*done, &*f);
    EXPECT_EQ(f->getTypeCode(), 7);
    EXPECT_NEAR(f->getMathFeat()->GetDisplayedX(), 2.0, 1e-9);
    EXPECT_NEAR(f->getMathFeat()->GetDisplayedY(), 3.0, 1e-9);
    EXPECT_EQ(f->values().getProjectionCode(), Projection::kXY);
    EXPECT_TRUE(log.contains("The projection is: XY"));
    EXPECT_TRUE(log.contains("After GetProjection(): XY"));
    EXPECT_TRUE(log.contains("Point Result = 0"));

    // "**": the projection is chosen from the hits, and stored.
    log.clear();
    CountPtr<Feature> automatic = measured(Projection::kNone, {PosVec(0, 0, 0), PosVec(1, 0, 0)});
    ASSERT_TRUE(automatic->finishMeasurement(automatic).feature.isValid());
    EXPECT_TRUE(log.contains("The projection is: **"));
    // The second log line comes after the choice, so it must no longer show the stars.
    EXPECT_FALSE(log.contains("After GetProjection(): **"));
    EXPECT_NE(automatic->values().getProjectionCode(), Projection::kNone);

    // No hits: the result gets the empty list and the fit is refused.
    log.clear();
    CountPtr<Feature> empty = measured(Projection::kXY, {});
    EXPECT_FALSE(empty->finishMeasurement(empty).feature.isValid());
    EXPECT_TRUE(log.contains("ProbedPtList is empty!"));
    // The refusal comes before a fit result is logged.
    EXPECT_FALSE(log.contains("Point Result"));
    // Compares addresses: the result shares the feature's own list object, even an empty one.
    EXPECT_EQ(&*empty->getMathFeat()->getProbedPoints(), &*empty->getProbedPoints());
}

TEST_F(PointFeatureTest, rowsFollowTheMachineClassAndTheProjection)
{
    struct Case {
        bool full3D;
        int32_t projection;
        int resultRows;
        std::vector<std::string> infoLabels;  // "" stands for the Z axis label
    };
    // A full 3D machine with a plane projection shows two result rows and puts the Z axis first
    // among its info rows. The other two cases have three result rows and a single info row.
    const Case cases[] = {
        {false, Projection::kXY, 3, {"FAxisLabel"}},
        {true, Projection::kXY, 2, {"", "FAxisLabel"}},
        {true, Projection::k3D, 3, {"FAxisLabel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resultRows + 10 * c.full3D + 100 * c.projection);
        gSystemConfig.setFull3D(c.full3D);
        gSystemConfig.setZAxisEnabled(true);
        CountPtr<Feature> f(new PointFeature);
        f->getMathFeat()->setProjection(c.projection);
        String label, second, value;
        // The outputs start with values other than the expected ones ("x", kNone, 5), so the first
        // row passes only if the call writes them.
        QuickString valueAction("x");
        LabelToggle labelToggle = LabelToggle::kNone;
        int32_t kind = 5;
        int rows = 0;
        while (f->getResultRow(rows, label, second, value, valueAction, kind, labelToggle)) {
            EXPECT_EQ(labelToggle, LabelToggle::kPositionDisplay);
            EXPECT_EQ(pointQs(valueAction), "zero");
            EXPECT_EQ(kind, 0);
            ++rows;
        }
        EXPECT_EQ(rows, c.resultRows);
        EXPECT_FALSE(f->getResultRow(rows + 1, label, second, value, valueAction, kind, labelToggle));
        size_t info = 0;
        for (; f->getInfoRow(int32_t(info), label, second, value, kind); ++info) {
            // Stops the test before infoLabels is read past its end; the size check after the loop
            // catches missing rows.
            ASSERT_LT(info, c.infoLabels.size());
            String zSecond;
            int32_t zKind = 0;
            const std::string want = c.infoLabels[info].empty() ? pointStr(f->getAxisLabel(2, zSecond, zKind))
                                                                : pointText(c.infoLabels[info].c_str());
            EXPECT_EQ(pointStr(label), want);
        }
        EXPECT_EQ(info, c.infoLabels.size());
    }
}

TEST_F(PointFeatureTest, promptsTextsTolerancesAndIcons)
{
    PointFeature point;
    EXPECT_EQ(pointQs(point.getProbePrompt()), "ProbePoint");
    point.flags().setHeightFeature(true);
    EXPECT_EQ(pointQs(point.getProbePrompt()), "ProbeHeightPoint");
    EXPECT_EQ(pointStr(point.getTypeText()), pointText("TypePoint"));
    EXPECT_EQ(pointQs(point.getConstructPrompt()), "ConstructPoint");
    EXPECT_TRUE(point.hasPosition());

    Stack<ToleranceGroup> groups;
    // The stack starts with a group already on it. Position is popped and then nothing more, so
    // getToleranceGroups() has to drop the old content before adding its own.
    groups.push(kTolGroupAngle);
    point.getToleranceGroups(groups);
    ToleranceGroup group = kTolGroupAngle;
    ASSERT_TRUE(groups.pop(group));
    EXPECT_EQ(group, kTolGroupPosition);
    EXPECT_FALSE(groups.pop(group));

    // The names offered depend on having a current tolerance, not on its group.
    TextArray names;
    point.getToleranceNames(names);
    EXPECT_EQ(names.count(), 0u);
    point.tolerances().add(createToleranceOfType(18, 1, 7));
    point.getToleranceNames(names);
    ASSERT_EQ(names.count(), 3u);
    const char* keys[] = {"None", "TolBidir", "TolTruePos"};
    for (uint32_t i = 0; i < 3; ++i) {
        CountPtr<String> name;
        ASSERT_TRUE(names.get(i, name));
        EXPECT_EQ(pointStr(*name), pointText(keys[i]));
    }

    ScrBitmap* icon = point.getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 6u);
    EXPECT_EQ(icon->height, 6u);
    EXPECT_EQ(icon->keyColor, 0xFFFFu);
}

TEST_F(PointFeatureTest, aPointOfOneHitIsDrawnWithoutStamps)
{
    CountPtr<RefFrame> current;
    ASSERT_TRUE(findCurrentRefFrame(current));
    ScrContext dc;
    const ScrRect pane(100, 100, 499, 399);
    for (int hits : {1, 3}) {
        SCOPED_TRACE(hits);
        CountPtr<Feature> f = hits == 1
                                  ? measured(Projection::kXY, {PosVec(1, 1, 0)})
                                  : measured(Projection::kXY, {PosVec(0, 0, 0), PosVec(2, 0, 0), PosVec(1, 3, 0)});
        f->getMathFeat()->setRefFrame(current);
        f->getMathFeat()->setMeasureFrame(current);
        ASSERT_TRUE(f->finishMeasurement(f).feature.isValid());
        // Starts from an empty queue, so the counts come from this drawing alone.
        gDrawPrimitives.removeAll();
        drawFeatureView(*f, dc, pane, nullptr, false);
        // One hit gives no stamp and three hits give three, while the single dot is there both
        // times.
        EXPECT_EQ(countQueued(kViewStamp), hits == 1 ? 0 : 3);
        EXPECT_EQ(countQueued(kViewDot), 1);
    }
}
