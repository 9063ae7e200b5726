/*
 * Checks the title and the row of view buttons in the window at the top left of the screen. The
 * title shows the latest of a shared stack of messages or, when there is none, a prompt chosen by
 * the measuring state, the view mode, the feature list and the optical edge. The fixture puts
 * those globals in a known state before each test and supplies the texts and an archive view with
 * a fixed image name. Tests change a global and read the prompt, or compare pixels and button
 * places; settings that shape the window are made before it is built.
 */
#include "ScreenFixture.h"

#include "axisbd/core/LatchedPoint.h"
#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/FontManager.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadCommands.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "text/TextList.h"

#include <string>
#include <vector>

namespace {

// The archive's folder view, as the title asks it for the selected image's name.
class NamedArchiveView final : public ArchiveViewClient {
public:
    void selectedImageTitle(String& title) override { title = "part7.vqf"; }

private:
    // Installed for as long as this object lives, which as a fixture member is the whole of one
    // test, setup and teardown included.
    ScopedService<ArchiveViewClient> mInstalled{this, archiveViewClient, setArchiveViewClient};
};

class TitlePane : public ScreenTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        // A fatal failure inside takeFontsAndTexts() only returns from that helper, so it has to
        // be asked for here before the texts are used.
        if (HasFatalFailure())
            return;
        const char* const texts[][2] = {
            {"CurrentPosition", "Current Position"},
            {"LastEdge", "Last Edge"},
            {"ProgramList", "Program List"},
            {"ProgramStep", "Program Step"},
            {"ProbeCircle", "Probe a circle"},
            {"ConstructCircle", "Pick the parents"},
            {"VIDEO", "VIDEO"},
            {"DRO", "DRO"},
            {"VIEW", "VIEW"},
            {"TOL", "TOL"},
        };
        for (const auto& t : texts)
            gCurrentText->insert(t[0], String(t[1]));
        CMD_Register("Update View Mode Buttons", updateViewModeButtonsCommand);
        gFeatureList = new FeatureList;
        // Messages, flags and view mode are globals that outlive a window, so each test starts
        // from known values and TearDown resets them again.
        clearTitleMessages();
        gLatchedPointSeen = false;
        testUnit().setMeasuring(false);
        gMeasurement.setConstructionSelect(false);
        testUnit().setViewMode(1);
        fillScreen(0x0000);
    }

    void TearDown() override
    {
        clearTitleMessages();
        gLatchedPointSeen = false;
        testUnit().setMeasuring(false);
        gMeasurement.setConstructionSelect(false);
        gMeasuredFeature = nullptr;
        gLastFeature = nullptr;
        testUnit().setViewMode(1);
        gFeatureList = nullptr;
        UiTest::TearDown();
        giveBackFontsAndTexts();
    }

    // The top-left window on the desktop, as the main window holds it.
    MainDroTopLeftWindow& addTopLeft()
    {
        // The desktop's pointer keeps the window alive; the reference handed back is good only
        // while the window stays there.
        auto* window = new MainDroTopLeftWindow;
        gDesktop->addChild(CountPtr<Control>(window));
        return *window;
    }

    // Rows 0 to 59 and columns 0 to 448, row by row, so that two pictures of the title compare as
    // whole vectors.
    static std::vector<uint16_t> titleArea()
    {
        std::vector<uint16_t> out;
        for (int y = 0; y <= 59; ++y)
            for (int x = 0; x <= 448; ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    // Asks for the text without a window or a paint; the size that comes back with it is not
    // checked.
    static std::string prompt()
    {
        int32_t size = 0;
        return plainText(MainDroTitleWindow::promptText(size));
    }

    NamedArchiveView mArchiveView;
};

TEST_F(TitlePane, theTitleShowsTheMostRecentMessageAndThePromptWhenNoneIsLeft)
{
    addTopLeft();
    pushTitleMessage(String("First"));
    // No paint is called here: the push itself must have brought the title up to date on the
    // screen.
    const std::vector<uint16_t> first = titleArea();
    EXPECT_EQ(pixel(18, 20), 0xFFFF) << "the message icon";
    pushTitleMessage(String("Second"));
    const std::vector<uint16_t> second = titleArea();
    EXPECT_NE(second, first);
    // Uncovers the earlier message, so the messages behave as a stack.
    popTitleMessage();
    EXPECT_EQ(titleArea(), first);
    clearTitleMessages();
    const std::vector<uint16_t> idle = titleArea();
    EXPECT_NE(idle, first);
    EXPECT_NE(pixel(18, 20), 0xFFFF) << "no icon with the prompt";
    popTitleMessage();
    EXPECT_EQ(titleMessageCount(), 0);
    EXPECT_EQ(titleArea(), idle) << "a pop of nothing paints nothing new";
}

TEST_F(TitlePane, aMessagePushedBeforeTheScreensExistShowsAtTheFirstPaint)
{
    // With no window on the desktop the message is only kept; the paint below finds it.
    pushTitleMessage(String("Loading settings"));
    EXPECT_EQ(titleMessageCount(), 1);
    EXPECT_EQ(pixel(18, 20), 0x0000) << "nothing to paint yet";
    MainDroTopLeftWindow& window = addTopLeft();
    ScrContext context;
    window.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(18, 20), 0xFFFF);
}

TEST_F(TitlePane, aLongMessageShrinksToStayInsideThePane)
{
    addTopLeft();
    // Blackens whatever adding the window painted, so that rows 60 to 94 show only what the
    // message does to them.
    fillScreen(0x0000);
    String text;
    for (int i = 0; i < 4; ++i)
        text += "Reading the correction tables of every axis from the USB drive takes a while; ";
    pushTitleMessage(text);
    int inside = 0;
    for (int y = 0; y <= 59; ++y)
        for (int x = 40; x <= 448; ++x)
            inside += pixel(x, y) != 22933;
    EXPECT_GT(inside, 0);
    for (int y = 60; y <= 94; ++y)
        for (int x = 0; x <= 448; ++x)
            ASSERT_EQ(pixel(x, y), 0x0000) << x << "," << y << ": the row under the title is untouched";
}

TEST_F(TitlePane, thePromptFollowsTheMeasurementTheViewAndTheList)
{
    EXPECT_EQ(prompt(), "Current Position");
    gLatchedPointSeen = true;
    EXPECT_EQ(prompt(), "Current Position") << "not without the optical edge";
    // The optical edge takes edges: present and enabled, an edge probe chosen.
    KeepGlobal<SystemConfig> keepConfig{gSystemConfig};
    KeepGlobal<CountPtr<DisplaySettings>> keepDisplay{gDisplaySettings};
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    gDisplaySettings = new DisplaySettings();
    gDisplaySettings->setOeProbe(0);
    EXPECT_EQ(prompt(), "Last Edge");
    gLatchedPointSeen = false;

    testUnit().setViewMode(5);
    EXPECT_EQ(prompt(), "Program List");
    testUnit().setViewMode(6);
    EXPECT_EQ(prompt(), "part7.vqf");
    testUnit().setViewMode(1);

    gFeatureList->setDisp(true);
    auto* circle = new CircleFeature;
    gLastFeature = circle;
    EXPECT_EQ(prompt(), plainText(circle->getLabel()));
    // The list is still shown and gLastFeature still set, so this proves that the program flag
    // goes before the feature's label.
    gFeatureList->setDprog(true);
    EXPECT_EQ(prompt(), "Program Step") << "no step under the cursor";
    gFeatureList->setDprog(false);

    // The list and program state above stay as they are, so the prompts below also prove that
    // measuring goes before the list.
    testUnit().setMeasuring(true);
    gMeasuredFeature = new CircleFeature;
    EXPECT_EQ(prompt(), "Probe a circle");
    gMeasurement.setConstructionSelect(true);
    EXPECT_EQ(prompt(), "Pick the parents");
    gMeasurement.setCreateMode(true);
    gMeasurement.setCreateTitle(new String("Type the centre"));
    // Switched off before the prompt is read, so the next check sets the create title against the
    // probe prompt alone.
    gMeasurement.setConstructionSelect(false);
    EXPECT_EQ(prompt(), "Type the centre");
    gMeasurement.setCreateTitle(new String(""));
    EXPECT_EQ(prompt(), "Probe a circle") << "an empty create prompt falls through";
    // TearDown leaves the create mode alone, so the test clears it itself.
    gMeasurement.setCreateMode(false);
    gMeasurement.setCreateTitle(nullptr);
}

TEST_F(TitlePane, theViewModeRowFollowsTheVideoToolsTheViewAndTheDispFlag)
{
    struct Row {
        const char* name;
        bool ved;
        int32_t button1X;
    };
    // Buttons stand 125 apart from x 10: without the video button the next one takes its place at
    // 10, with it that one stands at 135.
    for (const Row& row : {Row{"without video edges", false, 10}, Row{"with video edges", true, 135}}) {
        SCOPED_TRACE(row.name);
        gSystemConfig.setVideoPresent(true);
        gSystemConfig.setVedEnabled(row.ved);
        // Built after the settings and anew for each row, because they decide which buttons it
        // makes and where.
        MainDroTopLeftWindow window;
        ASSERT_NE(window.viewButton(1), nullptr);
        EXPECT_EQ(window.viewButton(1)->getRect()->getLeft(), row.button1X);
        EXPECT_EQ(window.viewButton(0) != nullptr, row.ved);
        if (row.ved) {
            EXPECT_EQ(window.viewButton(0)->getRect()->getLeft(), 10);
        }
        EXPECT_TRUE(window.hasChild(window.viewButton(1)));
        EXPECT_FALSE(window.hasChild(window.viewButton(2)));
        // Two steps of 125 further on: 260 or 385.
        EXPECT_EQ(window.viewButton(4)->getRect()->getLeft(), row.button1X + 250);

        testUnit().setViewMode(5);
        // The view mode is passed times 256: 1280 for view 5, 256 for view 1.
        window.setMode(5 * 256);
        for (int32_t mode : {0, 1, 2, 4})
            EXPECT_FALSE(window.viewButton(mode) != nullptr && window.hasChild(window.viewButton(mode))) << mode;

        testUnit().setViewMode(1);
        window.setMode(256);
        EXPECT_TRUE(window.hasChild(window.viewButton(1)));
        EXPECT_EQ(row.ved, window.viewButton(0) != nullptr && window.hasChild(window.viewButton(0)));
        EXPECT_FALSE(window.hasChild(window.viewButton(2)));
        EXPECT_FALSE(window.hasChild(window.viewButton(4)));

        gFeatureList->setDisp(true);
        // setMode() is called again after each change of the flag, so that the row is laid out
        // from its new value.
        window.setMode(256);
        EXPECT_TRUE(window.hasChild(window.viewButton(2)));
        EXPECT_TRUE(window.hasChild(window.viewButton(4)));
        gFeatureList->setDisp(false);
        window.setMode(256);
        EXPECT_FALSE(window.hasChild(window.viewButton(2)));
    }
}

TEST_F(TitlePane, theTopLeftWindowEndsTenPixelsBeforeThePad)
{
    struct Row {
        const char* name;
        bool full3d;
        bool oe;
        int32_t padLeft;
    };
    for (const Row& row : {Row{"touch probe", true, false, 401}, Row{"optical edge", false, true, 461},
                           Row{"video", false, false, 524}}) {
        SCOPED_TRACE(row.name);
        // Starts each row from the defaults, so that no flag of the row before carries over.
        gSystemConfig = SystemConfig();
        gSystemConfig.setFull3D(row.full3d);
        gSystemConfig.setOePresent(row.oe);
        gSystemConfig.setOeEnabled(row.oe);
        EXPECT_EQ(getTopRightPadLeft(), row.padLeft);
        MainDroTopLeftWindow window;
        EXPECT_EQ(window.getRect()->getRight(), row.padLeft - 10);
        CountPtr<Control> title;
        ASSERT_TRUE(window.findChildById(WID_MAIN_TITLE, title));
        // For video the title ends at 524 - 76 = 448, the last column titleArea() reads.
        EXPECT_EQ(title->getRect()->getRight(), row.padLeft - 76);
    }
}

TEST_F(TitlePane, theViewButtonsShowTheSelectedFaceOfTheCurrentView)
{
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    MainDroTopLeftWindow& window = addTopLeft();
    testUnit().setViewMode(1);
    // Asked for after the view mode is set, so that the faces painted are those of view 1.
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    dispatch();
    // The DRO button (x 135) shows the selected face, the video button the plain one (seen left
    // of the labels, which are drawn on the faces).
    EXPECT_EQ(pixel(135 + 12, 74), 61951);
    EXPECT_EQ(pixel(10 + 12, 74), 22933);
    EXPECT_EQ(window.viewButton(0)->getRect()->getLeft(), 10);
}

}  // namespace
