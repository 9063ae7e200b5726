/*
 * Checks the main screen's DRO pane as a whole: which rows it builds for an axis configuration,
 * how it passes on touches and keys, and when the last feature panel appears. A test sets the
 * configuration, places a pane on the desktop and then finds its rows by id or its panel by type.
 * Touches enter the pane in screen coordinates and end in the row they fall on. Keys that no open
 * entry takes go to the optical edge; fakes record those keys and the presets.
 */
#include "UiFixture.h"

#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/FontManager.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/DroControl.h"
#include "screens/core/MainDroCenterWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/CoordinateSystemFake.h"
#include "support/fakes/ProbesFake.h"

#include <vector>

namespace {

class DroPaneTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mOwnFonts = gFontManager == nullptr;
        if (mOwnFonts) {
            ASSERT_TRUE(createFontManager());
        }
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum;
        gCoordinateConverter = CoordinateConverter();
        gFeatureList = new FeatureList;
        // The fake edge uses Enter and no other key, so the pane's return value shows whether it
        // passes on the edge's answer.
        mEdge.edgeKeyUsed = kKeyEnter;
        mZ = gSystemConfig.isZAxisEnabled();
        mQ = gSystemConfig.isQAxisEnabled();
        testUnit().setMeasuring(false);
    }

    void TearDown() override
    {
        testUnit().setMeasuring(false);
        gSystemConfig.setZAxisEnabled(mZ);
        gSystemConfig.setQAxisEnabled(mQ);
        gSetupSettings->setDisplayLastFeat(false);
        UiTest::TearDown();
        gFeatureList = nullptr;
        gDatum = nullptr;
        gDisplaySettings = nullptr;
        if (mOwnFonts)
            deleteFontManager();
    }

    // The axis flags are set before the pane is constructed, because the rows are expected to be
    // there straight after construction, before any paint. The desktop holds the pane; use the
    // returned pointer only until the pane is removed.
    MainDroCenterWindow* placePane(bool z, bool q)
    {
        gSystemConfig.setZAxisEnabled(z);
        gSystemConfig.setQAxisEnabled(q);
        auto* pane = new MainDroCenterWindow;
        gDesktop->addChild(CountPtr<Control>(pane));
        return pane;
    }

    // Gives null when the desktop has no control of that id or the control is not a DRO row. The
    // counted pointer ends with the function, so the result relies on the pane still holding the
    // row.
    static DroControl* row(int16_t id)
    {
        CountPtr<Control> found;
        if (!gDesktop->findChildById(id, found))
            return nullptr;
        return dynamic_cast<DroControl*>(&*found);
    }

    static LastFeatControl* lastFeatPanel(MainDroCenterWindow& pane)
    {
        ControlIterator it(*pane.getChildren());
        CountPtr<Control> child;
        for (it.first(); it.get(child); it.next()) {
            if (auto* panel = dynamic_cast<LastFeatControl*>(&*child))
                return panel;
        }
        return nullptr;
    }

    static std::vector<uint16_t> area(int left, int right, int top, int bottom)
    {
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    ProbesFake mEdge;
    CoordinateSystemFake mDatum;
    bool mOwnFonts = false;
    bool mZ = true;
    bool mQ = false;
};

// Rows stand 85 apart, at 10, 95, 180 and 265, and Q moves up to 180 when there is no Z. The panel
// stands at 265, so with both Z and Q that place is taken by Q and the panel is absent.
TEST_F(DroPaneTest, theRowsFollowTheAxisConfiguration)
{
    struct Case {
        bool z, q;
        int zTop, qTop, panelTop;
    };
    // -1: absent.
    const Case cases[] = {{false, false, -1, -1, 265},
                          {true, false, 180, -1, 265},
                          {true, true, 180, 265, -1},
                          {false, true, -1, 180, 265}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " q " << c.q);
        MainDroCenterWindow& pane = *placePane(c.z, c.q);
        EXPECT_EQ(pane.getRect()->getLeft(), 136);
        EXPECT_EQ(pane.getRect()->getBottom(), 508);
        ASSERT_NE(row(WID_DRO_X), nullptr);
        EXPECT_EQ(row(WID_DRO_X)->getRect()->getTop(), 10);
        EXPECT_EQ(row(WID_DRO_Y)->getRect()->getTop(), 95);
        EXPECT_EQ(row(WID_DRO_Y)->getRect()->getBottom(), 170);
        EXPECT_EQ(row(WID_DRO_Z) == nullptr, c.zTop < 0);
        if (c.zTop >= 0) {
            EXPECT_EQ(row(WID_DRO_Z)->getRect()->getTop(), c.zTop);
        }
        EXPECT_EQ(row(WID_DRO_Q) == nullptr, c.qTop < 0);
        if (c.qTop >= 0) {
            EXPECT_EQ(row(WID_DRO_Q)->getRect()->getTop(), c.qTop);
        }
        LastFeatControl* panel = lastFeatPanel(pane);
        EXPECT_EQ(panel == nullptr, c.panelTop < 0);
        if (panel != nullptr) {
            EXPECT_EQ(panel->getRect()->getTop(), c.panelTop);
        }
        EXPECT_TRUE(pane.update(2));
        EXPECT_FALSE(pane.update(1));
        // Without this the lookups by id in the next case could meet the rows of the old pane. The
        // pane reference must not be used after it.
        gDesktop->removeChild(&pane);
    }
}

TEST_F(DroPaneTest, keysReachEveryRowAndTheRestGoToTheOpticalEdge)
{
    // The whole configuration is kept, because teardown gives back just the Z and Q flags and this
    // test also changes those of the optical edge.
    const SystemConfig kept = gSystemConfig;
    MainDroCenterWindow& pane = *placePane(true, false);
    // A unit without the optical edge gives it no key.
    gSystemConfig.setOeEnabled(false);
    EXPECT_FALSE(pane.keyPress(kKeyEnter));
    EXPECT_FALSE(pane.keyPress(kKeyFinish));
    EXPECT_TRUE(mEdge.edgeKeys.empty());
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    EXPECT_TRUE(pane.keyPress(kKeyEnter)) << "the optical edge's answer";
    EXPECT_FALSE(pane.keyPress(kKeyQuit));
    EXPECT_EQ(mEdge.edgeKeys, (std::vector<int32_t>{kKeyEnter, kKeyQuit}));

    // A touch on the Y number (screen 300, 95 + 130) opens its entry; the keys reach it.
    EXPECT_TRUE(pane.touchPress(ScrPoint(300, 225), 0));
    ASSERT_TRUE(row(WID_DRO_Y)->isPresetEntryOpen());
    EXPECT_TRUE(pane.keyPress(kKeyDigit0 + 3));
    EXPECT_TRUE(pane.keyPress(kKeyEnter));
    ASSERT_EQ(mDatum.presets.size(), 1u);
    EXPECT_EQ(mDatum.presets[0].code, 1);
    // Still two keys: the digit and the Enter went to the open Y entry and did not reach the edge
    // as well.
    EXPECT_EQ(mEdge.edgeKeys.size(), 2u);
    gSystemConfig = kept;
}

// The pane takes screen points: y 140 falls in the X row (105 to 180) and y 225 in the Y row (190
// to 265). If both entries stayed open, one typed value could preset two axes.
TEST_F(DroPaneTest, openingOneEntryClosesTheOther)
{
    MainDroCenterWindow& pane = *placePane(true, false);
    EXPECT_TRUE(pane.touchPress(ScrPoint(300, 140), 0));
    ASSERT_TRUE(row(WID_DRO_X)->isPresetEntryOpen());
    EXPECT_TRUE(pane.touchPress(ScrPoint(300, 225), 0));
    EXPECT_TRUE(row(WID_DRO_Y)->isPresetEntryOpen());
    EXPECT_FALSE(row(WID_DRO_X)->isPresetEntryOpen());
    EXPECT_EQ(gDroPresetEntryOpen[0], 0);
    EXPECT_TRUE(pane.keyPress(kKeyDigit0 + 4));
    EXPECT_TRUE(pane.keyPress(kKeyEnter));
    ASSERT_EQ(mDatum.presets.size(), 1u) << "one typed value presets one axis";
    EXPECT_EQ(mDatum.presets[0].code, 1);
}

TEST_F(DroPaneTest, theLastFeatureShowsOnlyWhileMeasuringWithTheSetting)
{
    MainDroCenterWindow& pane = *placePane(true, false);
    ScrContext context;
    pane.paint(context, 0, 0, 0);
    const std::vector<uint16_t> background = area(156, 456, 360, 475);
    struct Case {
        bool measuring, setting, feature;
    };
    // Each case lacks one of the three conditions: measuring, the setting, a feature in the list.
    // The panel's area must then look as it did in the first paint. The new list per case keeps an
    // earlier case's feature from counting.
    const Case hidden[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : hidden) {
        testUnit().setMeasuring(c.measuring);
        gSetupSettings->setDisplayLastFeat(c.setting);
        gFeatureList = new FeatureList;
        if (c.feature)
            gFeatureList->add(CountPtr<Feature>(new Feature));
        pane.paint(context, 0, 0, 0);
        EXPECT_EQ(area(156, 456, 360, 475), background);
    }
    testUnit().setMeasuring(true);
    gSetupSettings->setDisplayLastFeat(true);
    // The last hidden case left an empty list with the other two conditions met, so the added
    // feature is what brings the panel up.
    gFeatureList->add(CountPtr<Feature>(new Feature));
    pane.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(156, 400), 6342) << "the panel's frame";
    EXPECT_EQ(pixel(456, 475), 6342);
}

}  // namespace
