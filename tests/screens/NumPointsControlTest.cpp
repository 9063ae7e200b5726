/*
 * Checks the count, label and needed-count texts of the point counter, its painted colour, and the
 * entry of a video height point. The tests set the shared measurement globals directly, namely the
 * feature, the points entered, the parent count and the points needed, then either read the texts
 * through the control's static function or paint the pane and count coloured pixels. Since those
 * globals outlive a test, the fixture resets them both before and after. The annotation setting is
 * not among them, so a test that sets it to "0" puts it back to "1" itself.
 */
#include "ScreenFixture.h"
#include "support/fakes/VideoFake.h"

#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/PosVec.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/NumPointsControl.h"
#include "support/ScopedUnitState.h"

#include <string>
#include <vector>

namespace {

// A point measured: the title messages shown each time the measurement asks whether it takes
// another point.
struct WatchedPoint : PointFeature {
    // Grows by one entry per getMaxPoints call, so the front entry belongs to the first query
    // since the last clear.
    std::vector<int32_t> titles;
    int32_t getMaxPoints() override
    {
        titles.push_back(titleMessageCount());
        return PointFeature::getMaxPoints();
    }
};

// Gives the tests a known start: no feature, no construction, zero counts, and a pane on the
// desktop.
class PointCount : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        takeFontsAndTexts();
        // Text takes its scheme's colours from the palettes the display start-up builds.
        ASSERT_TRUE(gFrameBuffer.buildAliasedPalettes());
        // These keys serve as their own text, so an expected label such as "NumFeature" names the
        // entry that was looked up.
        for (const char* key : {"Point", "Points", "NumFeature", "NumFeatures"})
            gCurrentText->add(key, "", key);
        // The # marks where the number goes: with 4 points needed the shown text is "of 4".
        gCurrentText->add("OfNeeded", "", "of #");
        gDatum = new Datum;
        gMeasuredFeature = nullptr;
        gMeasurement.setConstructionSelect(false);
        gParentCount = 0;
        gPointsEntered = 0;
        gMeasurement.setPointsNeeded(0);
        mPane = new NumPointsControl(ScrRect(10, 0, 125, 90), WID_POINT_COUNT);
        // The desktop's handle owns the pane from here on; mPane is a plain pointer for the tests
        // to paint through.
        gDesktop->addChild(CountPtr<Control>(mPane));
    }

    void TearDown() override
    {
        gMeasuredFeature = nullptr;
        gMeasurement.setConstructionSelect(false);
        gParentCount = 0;
        gPointsEntered = 0;
        gMeasurement.setPointsNeeded(0);
        testUnit().setMeasuring(false);
        gMeasurement.takePoints(nullptr);
        clearTitleMessages();
        UiTest::TearDown();
        giveBackFontsAndTexts();
    }

    // The four results of one query, compared as a whole so that a mismatch in any of them fails
    // the expectation.
    struct Shown {
        std::string count, label, needed;
        bool enough;
        bool operator==(const Shown& other) const
        {
            return count == other.count && label == other.label && needed == other.needed && enough == other.enough;
        }
    };

    // Asks for the texts without painting, so it reflects the globals as they stand at the call.
    static Shown shown()
    {
        String count, label, needed;
        bool enough = false;
        NumPointsControl::texts(count, label, needed, enough);
        return {plainText(count), plainText(label), plainText(needed), enough};
    }

    // The pixels of the colour scheme's text in the box of the needed count.
    static int neededPixels(int32_t scheme)
    {
        // The box covers x 72 to 127 and y 23 to 68, both ends included; the 10 in the x terms is
        // the pane's left edge.
        ScrContext context;
        context.setColor(scheme);
        const uint16_t colour = context.getForegroundColor();
        int count = 0;
        for (int y = 58 - 35; y <= 58 + 10; ++y)
            for (int x = 10 + 27 + 35; x <= 10 + 27 + 90; ++x)
                count += pixel(x, y) == colour ? 1 : 0;
        return count;
    }

    void paint()
    {
        // Clears the screen first, otherwise red pixels of an earlier paint would still be counted
        // after the colour changes.
        fillScreen(0x0000);
        ScrContext context;
        mPane->paint(context, 0, 0, 0);
    }

    VideoFake mVideo;
    NumPointsControl* mPane = nullptr;
};

}  // namespace

TEST_F(PointCount, theCountTheLabelAndTheNeededCountFollowTheMeasurement)
{
    // With no feature being measured the count is 0, the label is plural, no needed count shows
    // and the state counts as enough.
    EXPECT_EQ(shown(), (Shown{"0", "Points", "", true}));
    gSetupSettings->setAnnotation(QuickString("0"));  // the measurement finishes by itself
    gMeasuredFeature = new CircleFeature;
    gPointsEntered = 1;
    refreshPointPrompt();
    EXPECT_EQ(gMeasurement.pointsNeeded(), gMeasuredFeature->getMinPoints()) << "the measurement's count for the type";
    EXPECT_EQ(shown(), (Shown{"1", "Point", "of 3", false}));
    // Needed count and sufficiency are separate: 3 points of 4 are enough for a circle because 3
    // is its minimum.
    gMeasurement.setPointsNeeded(4);  // more than the minimum: enough follows the finish's own rule
    EXPECT_EQ(shown(), (Shown{"1", "Point", "of 4", false}));
    gPointsEntered = 3;  // a circle's minimum
    EXPECT_EQ(shown(), (Shown{"3", "Points", "of 4", true}));
    gSetupSettings->setAnnotation(QuickString("1"));
    EXPECT_EQ(shown(), (Shown{"3", "Points", "", true}));

    // In construction the count comes from gParentCount; gPointsEntered is still 3 here and must
    // not show.
    gMeasurement.setConstructionSelect(true);
    gParentCount = 2;
    EXPECT_EQ(shown(), (Shown{"2", "NumFeatures", "", true}));
    gParentCount = 1;
    EXPECT_EQ(shown(), (Shown{"1", "NumFeature", "", true}));
}

TEST_F(PointCount, theNeededCountIsRedUntilThePointsSuffice)
{
    gSetupSettings->setAnnotation(QuickString("0"));
    gMeasuredFeature = new CircleFeature;
    gMeasurement.setPointsNeeded(4);
    gPointsEntered = 1;
    paint();
    // Scheme 17 is the colour while points are missing, scheme 0 the one once they suffice. The
    // bound of 10 pixels asks for real glyphs without depending on the exact font shapes.
    EXPECT_GT(neededPixels(17), 10);
    EXPECT_FALSE(mPane->isDirty());
    gPointsEntered = 3;
    paint();
    EXPECT_EQ(neededPixels(17), 0);
    EXPECT_GT(neededPixels(0), 10);
    gSetupSettings->setAnnotation(QuickString("1"));
}

TEST_F(PointCount, aHeightPointIsTheCurrentPositionPointingDownOnlyWithZAndVideoEdges)
{
    // Video and edge detection are on, so the missing Z axis is the one condition that refuses the
    // point.
    gSystemConfig.setZAxisEnabled(false);
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    auto* watched = new WatchedPoint;
    gMeasuredFeature = watched;
    testUnit().setMeasuring(true);
    startNewPointList();
    EXPECT_FALSE(enterVideoHeightPoint());
    EXPECT_EQ(gPointsEntered, 0);

    gSystemConfig.setZAxisEnabled(true);
    gDatum->setAxisCount(2, 1234.0);
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    // Drops the queries made before this entry, so that the front title count below belongs to it.
    watched->titles.clear();
    EXPECT_TRUE(enterVideoHeightPoint());
    ASSERT_EQ(gPointsEntered, 1);
    ASSERT_TRUE(gMeasurement.points().isValid());
    ProbedPt point;
    ASSERT_TRUE(gMeasurement.points()->getAt(0, point));
    EXPECT_EQ(point.getPosition(), part);
    EXPECT_TRUE(point.getDirection().equals(UnitVec(0.0, 0.0, -1.0)));
    ASSERT_FALSE(watched->titles.empty());
    EXPECT_EQ(watched->titles.front(), 1) << "the prompt shows while it is entered";
    EXPECT_EQ(titleMessageCount(), 0);
    EXPECT_EQ(mVideo.continued, 1);
}

namespace {

// The needed count's words come from the language's table.
TEST_F(PointCount, theNeededCountIsWordedByTheTextTable)
{
    // This second handle keeps the fixture's table alive while the global points at another one,
    // and lets the end of the test put it back.
    CountPtr<TextList> fixtureText = gCurrentText;
    gCurrentText = new TextList();
    gCurrentText->init();
    gCurrentText->insert("OfNeeded", "von #");
    gSetupSettings->setAnnotation(QuickString("0"));
    gMeasuredFeature = new CircleFeature;
    gMeasurement.setPointsNeeded(4);
    gPointsEntered = 1;
    EXPECT_EQ(shown().needed, "von 4");
    gSetupSettings->setAnnotation(QuickString("1"));
    gCurrentText = fixtureText;
}

}  // namespace
