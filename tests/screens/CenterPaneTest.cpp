#include "ScreenFixture.h"

#include "constructions/Construction.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/ScrPoint.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/ArchiveFake.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/Tol.h"
#include "tolerances/windows/BiDir2TolWindow.h"
#include "tolerances/windows/TruePositionTolWindows.h"

#include <algorithm>

namespace {

struct TypedTol : Tol {
    explicit TypedTol(int32_t type) : Tol(1, 1) { setTypeAndGroup(type, kTolGroupPosition); }
};

class CenterPaneTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        takeFontsAndTexts();
        gShownTolerance = nullptr;
        mPaneHolder = new MainFLCenterWindow;
        mPane = static_cast<MainFLCenterWindow*>(&*mPaneHolder);
    }
    void TearDown() override
    {
        gShownTolerance = nullptr;
        gLastFeature = nullptr;
        testUnit().setViewMode(0);
        gFeatureViewState = FeatureViewState();
        mPaneHolder = nullptr;
        giveBackFontsAndTexts();
        ScreenTest::TearDown();
    }
    BiDir2TolWindow& bidir()
    {
        return static_cast<BiDir2TolWindow&>(*mPane->toleranceWindow(MainFLCenterWindow::kBiDir2));
    }
    // The feature's current tolerance becomes a position tolerance of nominal x.
    static CountPtr<Tol> positionTolerance(Feature& feature, double x)
    {
        const BiDirTol part(1, 1, 0, x, x, 0.1, 0.1, 0);
        CountPtr<Tol> tol(new BiDir2Tol(1, 1, part, part, part, 3));
        feature.tolerances().addClearingUndo(tol);
        return tol;
    }
    bool isUp(int32_t index) { return mPane->hasChild(mPane->toleranceWindow(index)); }
    int32_t windowsUp()
    {
        int32_t up = 0;
        for (int32_t i = 0; i < MainFLCenterWindow::kToleranceWindowCount; ++i)
            up += isUp(i) ? 1 : 0;
        return up;
    }

    CountPtr<Control> mPaneHolder;
    MainFLCenterWindow* mPane = nullptr;
};

TEST_F(CenterPaneTest, theSameToleranceKeepsItsWindowAndAnotherReloadsIt)
{
    EXPECT_EQ(mPane->getId(), 1005);
    EXPECT_EQ(*mPane->getRect(), ScrRect(136, 95, 799, 508));
    CountPtr<Feature> feature(new Feature);
    gLastFeature = feature;
    CountPtr<Tol> first = positionTolerance(*feature, 4.0);
    mPane->showToleranceWindow(first, true);
    ASSERT_TRUE(isUp(MainFLCenterWindow::kBiDir2));
    EXPECT_EQ(windowsUp(), 1);
    CountPtr<Control> nominal = bidir().entryBox(0, 0);
    EXPECT_EQ(nominal->getValue(), 4.0);
    EXPECT_TRUE(nominal->hasFocus());
    EXPECT_TRUE(&*bidir().shownTolerance() == &*first);
    nominal->setValue(0.25);

    // The same tolerance again: nothing is reloaded.
    mPane->showToleranceWindow(first, false);
    EXPECT_TRUE(nominal->hasFocus());
    EXPECT_EQ(nominal->getValue(), 0.25);

    CountPtr<Tol> second = positionTolerance(*feature, 6.0);
    mPane->showToleranceWindow(second, false);
    EXPECT_TRUE(isUp(MainFLCenterWindow::kBiDir2));
    EXPECT_EQ(nominal->getValue(), 6.0);
    EXPECT_FALSE(nominal->hasFocus());
    EXPECT_TRUE(&*gShownTolerance == &*second);
    EXPECT_TRUE(&*bidir().shownTolerance() == &*second);

    // None: every tolerance window and the metadata window come down.
    mPane->addChild(mPane->metadataWindow());
    mPane->showToleranceWindow(CountPtr<Tol>(), false);
    EXPECT_EQ(windowsUp(), 0);
    EXPECT_FALSE(mPane->hasChild(mPane->metadataWindow()));
    EXPECT_FALSE(gShownTolerance.isValid());
}

TEST_F(CenterPaneTest, eachTypeHasItsWindowTheDistancesTheirOwn)
{
    struct Row {
        int32_t type, window, top, height;
    };
    const Row rows[] = {
        {3, MainFLCenterWindow::kBiDir3, 100, 151},       {16, MainFLCenterWindow::kBiDir3Distance, 100, 201},
        {4, MainFLCenterWindow::kBiDir4, 80, 221},        {17, MainFLCenterWindow::kBiDir4Distance, 80, 221},
        {7, MainFLCenterWindow::kMmc, 100, 201},          {10, MainFLCenterWindow::kForm, 100, 151},
        {23, MainFLCenterWindow::kCoplanarity, 100, 151}, {9, MainFLCenterWindow::kConcentricity, 100, 151},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        mPane->showToleranceWindow(CountPtr<Tol>(new TypedTol(row.type)), false);
        EXPECT_EQ(windowsUp(), 1);
        ASSERT_TRUE(isUp(row.window));
        ScrRect* rect = mPane->toleranceWindow(row.window)->getRect();
        EXPECT_EQ(rect->getTop(), row.top);
        EXPECT_EQ(rect->getHeight(), row.height);
        EXPECT_EQ(rect->getWidth(), 664);
    }
    // The built kinds have their own windows at the pane's rectangles; position is 1028.
    EXPECT_EQ(mPane->toleranceWindow(MainFLCenterWindow::kBiDir2)->getId(), 1028);
    EXPECT_EQ(*mPane->toleranceWindow(MainFLCenterWindow::kBiDir2)->getRect(), ScrRect(0, 100, 663, 250));
    for (int32_t type : {14, 0, 24, -3}) {
        CountPtr<Tol> none(new TypedTol(type));
        mPane->showToleranceWindow(none, false);
        EXPECT_EQ(windowsUp(), 0) << type;
        EXPECT_TRUE(&*gShownTolerance == &*none);
    }
}

TEST_F(CenterPaneTest, theFeatureViewShowsThePanelAndTurnsOnTouch)
{
    CountPtr<Feature> feature(new Feature);
    gLastFeature = feature;
    testUnit().setViewMode(2);
    fillScreen(0x1234);
    ScrContext dc;
    mPane->paint(dc, 0, 0, 0);
    EXPECT_EQ(pixel(300, 260), 0x1CE7);
    EXPECT_EQ(pixel(161, 260), 0xD39C);
    EXPECT_EQ(windowsUp(), 0);

    // Touches turn the view only on the touch-probe machine with the list in display mode.
    const bool full3d = gSystemConfig.isFull3D();
    const bool setup = gSetupActive;
    testUnit().setSetupActive(false);
    gFeatureList = new FeatureList;
    gFeatureList->setDisp(true);
    for (bool touchMachine : {false, true}) {
        gSystemConfig.setFull3D(touchMachine);
        EXPECT_EQ(mPane->touchPress(ScrPoint(300, 260), 0), touchMachine);
        EXPECT_EQ(gFeatureViewState.isRotating(), touchMachine);
        mPane->touchRelease(ScrPoint(300, 260));
        EXPECT_FALSE(gFeatureViewState.isRotating());
    }
    gSystemConfig.setFull3D(full3d);
    testUnit().setSetupActive(setup);
    gFeatureList = nullptr;

    // The tolerance view puts the current tolerance's window up.
    CountPtr<Tol> tolerance(new TypedTol(18));
    feature->tolerances().addClearingUndo(tolerance);
    testUnit().setViewMode(4);
    mPane->paint(dc, 0, 0, 0);
    EXPECT_TRUE(isUp(MainFLCenterWindow::kAngle));
}

}  // namespace

namespace {

// Every kind has its own edit window, taking its own type code; the three- and four-value
// windows take both codes of their class, and the position kinds with a size are the taller.
TEST_F(CenterPaneTest, everyKindHasItsOwnWindow)
{
    for (int32_t type = 1; type <= 23; ++type) {
        if (type == 14)
            continue;
        SCOPED_TRACE(type);
        CountPtr<Control> window = mPane->toleranceWindow(toleranceWindowForType(type));
        ASSERT_TRUE(window.isValid());
        auto* real = dynamic_cast<ToleranceWindow*>(&*window);
        ASSERT_NE(real, nullptr);
        EXPECT_TRUE(real->accepts(type));
        const bool tall = type == 2 || (type >= 5 && type <= 8) || type == 4 || type == 16 || type == 17;
        const int16_t top = type == 4 || type == 17 ? 80 : 100;
        EXPECT_EQ(*window->getRect(), ScrRect(0, top, 663, tall ? 300 : 250));
    }
}

// The pane's window of a material-condition tolerance in the tolerance view: the touches reach its
// radius/diameter button and its material side through the pane.
TEST_F(CenterPaneTest, theMaterialConditionWindowTakesItsTouchesThroughThePane)
{
    testUnit().setViewMode(kToleranceViewMode);
    CountPtr<Feature> feature(new Feature);
    gLastFeature = feature;
    // A bore of diameter 10 (limits 9.98 and 10.03) at its nominal, the position 0.02 within 0.05.
    auto* tol =
        new MMCTol(1, 1, 0.01, 0, 0, 0, 0, 0, 0.05, BiDirTol(1, 1, 4, 10.0, 10.0, 0.02, 0.03, 0), false, false, 3);
    feature->tolerances().addClearingUndo(CountPtr<Tol>(tol));
    testUnit().setViewMode(4);
    ScrContext dc;
    mPane->paint(dc, 0, 0, 0);
    ASSERT_TRUE(isUp(MainFLCenterWindow::kMmc));
    EXPECT_EQ(windowsUp(), 1);
    auto& window = static_cast<MMCTolWindow&>(*mPane->toleranceWindow(MainFLCenterWindow::kMmc));
    EXPECT_NEAR(window.bonusBox()->getValue(), 0.07, 1e-12);

    // The pane at (136, 95), the window at (0, 100) in it, the button at (30, 142) in the window.
    EXPECT_TRUE(mPane->touchPress(ScrPoint(136 + 30 + 11, 95 + 100 + 142 + 11), 0));
    EXPECT_TRUE(tol->isRadius());
    EXPECT_NEAR(tol->getSizeTol().getNom(), 5.0, 1e-12);
    EXPECT_NEAR(window.sizeBox(0)->getValue(), 5.0, 1e-12);
    // The side at (569, 180): a boss, whose bonus is measured from the upper limit, twice for a radius.
    EXPECT_TRUE(mPane->touchPress(ScrPoint(136 + 569 + 55, 95 + 100 + 180 + 13), 0));
    EXPECT_TRUE(tol->isBoss());
    EXPECT_NEAR(window.bonusBox()->getValue(), 0.11, 1e-12);
}

}  // namespace

namespace {

// A long construction name on the data page ends inside the pane, as the other rows do.
TEST_F(CenterPaneTest, theConstructionTypeRowFitsInsideThePane)
{
    gCurrentText->insert("ConstructionType", "Type");
    gCurrentText->insert("ConRadDist", "Center to Center");
    auto* feature = new Feature;
    CountPtr<Feature> held(feature);
    CountPtr<ConstructionList> list(new ConstructionList);
    for (int i = 0; i < 2; ++i)
        list->append(
            CountPtr<Construction>(new Construction(String("ConRadDist"), String("Center to Center"), 1, 7, nullptr)));
    feature->binding().setConstructionList(list);
    CountPtr<Construction> first;
    ASSERT_TRUE(list->get(0, first));
    feature->binding().setConstruction(first);
    gLastFeature = held;
    testUnit().setViewMode(1);
    fillScreen(0x1234);
    setUiLinks(nullptr);
    ScrContext dc;
    mPane->paint(dc, 0, 0, 0);
    setUiLinks(&mLinks);
    // The row's ink ends before the pane's last ten columns; cut glyphs would reach the screen's edge.
    int rightmost = 0, inside = 0;
    const int baseline = mPane->typeBox().getTop() + 75;
    for (int y = baseline - 25; y <= baseline + 6; ++y)
        for (int x = 616; x < 800; ++x)
            if (pixel(x, y) == 0x0000) {
                rightmost = std::max(rightmost, x);
                ++inside;
            }
    EXPECT_LT(rightmost, 790);
    EXPECT_GT(inside, 50) << "the row is drawn";
}

}  // namespace

namespace {

// The metadata view the links make: it notes its loads and paints.
struct NotedMetadata : Window {
    NotedMetadata() : Window(ScrRect(0, 0, 663, 413), 0) {}
    void load() override { notes.push_back("load"); }
    void paint(DeviceContext&, int16_t x, int16_t y, int32_t) override
    {
        notes.push_back("paint " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> notes;
};

}  // namespace

// An image feature's tolerance page is its image's metadata, the view the archive makes; another
// page takes it down again.
TEST_F(CenterPaneTest, anImageFeaturesTolerancePageShowsTheMetadataView)
{
    CountPtr<Control> made(new NotedMetadata);
    CountPtr<Control> holder;
    {
        ArchiveFake archive;
        archive.metadataWindow = made;
        holder = new MainFLCenterWindow;
    }
    auto& pane = static_cast<MainFLCenterWindow&>(*holder);
    EXPECT_EQ(&*pane.metadataWindow(), &*made);
    auto& metadata = static_cast<NotedMetadata&>(*made);

    gLastFeature = CountPtr<Feature>(new VideoImageFeature);
    testUnit().setViewMode(4);
    ScrContext context;
    pane.paint(context, 0, 0, 0);
    EXPECT_TRUE(pane.hasChild(pane.metadataWindow()));
    EXPECT_EQ(metadata.notes, (std::vector<std::string>{"load", "paint 136,95"}));
    pane.paint(context, 0, 0, 0);
    EXPECT_EQ(metadata.notes.back(), "paint 136,95");
    EXPECT_EQ(std::count(metadata.notes.begin(), metadata.notes.end(), "load"), 1);

    testUnit().setViewMode(0);
    pane.paint(context, 0, 0, 0);
    EXPECT_FALSE(pane.hasChild(pane.metadataWindow()));
}
