/*
 * Runs the windows for rotating an axis and for offsetting a line or plane, by playing scripted
 * touches and keys into the host and by building windows directly. For a command, the script is
 * queued first and then run() executes it, because the call does not return until its window has
 * closed. Results land in the two fakes: skews in mMeasure and offsets in mPartModel. Windows
 * built directly are checked for layout, focus, selector behaviour and drawn pixels, and must be
 * closed by the test. Two tests also write a screenshot to a test-output folder.
 */
#include "UiFixture.h"

#include "clientex/MainLoop.h"
#include "geometry/windows/GeometryWindows.h"
#include "geometry/windows/RotateOffsetWindows.h"
#include "geometry/windows/SelectorIcons.h"
#include "graphicsapi/core/ScreenColor.h"
#include "platform/host/PngDump.h"
#include "support/fakes/PartModelFake.h"
#include "support/fakes/RecordingMeasure.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Distance from the 800 by 600 screen's coordinates to those the host takes for clicks: a touch at
// (318, 269) is sent as (384, 437).
constexpr int kRotatePanelX = 66;
constexpr int kRotatePanelY = 168;
constexpr int kFinishKey = 0x46;
constexpr int kQuitKey = 0x51;

// Collects the children of type T in the order of the window's own list, which the tests rely on
// when they index boxes. It looks at direct children only. The pointers are borrowed, so the
// window has to outlive them.
template <class T>
std::vector<T*> childrenOf(Control& window)
{
    std::vector<T*> found;
    ControlIterator it(*window.getChildren());
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        if (auto* c = dynamic_cast<T*>(&*child))
            found.push_back(c);
    return found;
}

// Picks the build folder from the environment, or the fallback when the variable is not set, and
// makes test-output below it. The result of mkdir() is not looked at, since the folder usually
// exists already; a folder that could not be made shows up when the picture is written. Only the
// last level is created, so the parent must exist.
std::string rotateOutputFolder(const std::string& fallback)
{
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    std::string folder = std::string(buildDir != nullptr ? buildDir : fallback.c_str()) + "/test-output";
    mkdir(folder.c_str(), 0755);
    return folder;
}

class RotateOffsetTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        registerGeometryWindows();
        // Both settings are global, so their values are kept here for TearDown() before the tests
        // get full 3D and a Z axis.
        mFull3D = gSystemConfig.isFull3D();
        mZAxis = gSystemConfig.isZAxisEnabled();
        gSystemConfig.setFull3D(true);
        gSystemConfig.setZAxisEnabled(true);
    }
    void TearDown() override
    {
        gSystemConfig.setFull3D(mFull3D);
        gSystemConfig.setZAxisEnabled(mZAxis);
        UiTest::TearDown();
    }
    // Scripted on the panel before the command runs its window's loop.
    void touch(int x, int y)
    {
        mHost.pause(60);
        mHost.click(x + kRotatePanelX, y + kRotatePanelY);
    }
    void key(int virtualKey)
    {
        mHost.pause(60);
        mHost.keyDown(virtualKey);
    }
    void type(const char* digits)
    {
        // Each character is sent as a virtual key code. That holds for digits, whose key codes
        // equal their character codes, but not for text in general.
        for (const char* c = digits; *c != 0; ++c)
            key(*c);
    }
    // Runs the command; what the window left of the script (the release of a closing touch) is
    // played afterwards.
    int32_t run(const char* command)
    {
        ParamList input, output;
        // Nothing can be added to the script while this call runs, so whatever closes the window
        // must already be queued.
        const int32_t answer = CMD_Execute(command, input, output);
        while (!mHost.scriptDone() && mainLoopStep(true, false)) {
        }
        return answer;
    }
    // Copies the screen row by row into host pixels and saves them as a PNG. A failed ASSERT
    // leaves only this method, so the calling test still goes on to close its window.
    void writeScreen(const char* name)
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                pixels.push_back(hostPixel(colorToRgb(pixel(x, y))));
        const std::string path = rotateOutputFolder(mHome.path().c_str()) + "/" + name;
        ASSERT_TRUE(writePngFile(path.c_str(), pixels.data(), 800, 600));
        std::printf("screenshot: %s\n", path.c_str());
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
    }

    // Takes the place of the measurement and lists the skews that the rotate window asks for.
    RecordingMeasure mMeasure;
    PartModelFake mPartModel;
    bool mFull3D = false;
    bool mZAxis = true;
};

}  // namespace

TEST_F(RotateOffsetTest, touchingTheYLetterAndTyping90SkewsInZXByAQuarterTurn)
{
    touch(318, 269);
    type("90");
    key(kFinishKey);
    EXPECT_EQ(run("Rotate Axis"), 0);
    EXPECT_TRUE(mHost.scriptDone());
    EXPECT_FALSE(mHost.limitHit());
    ASSERT_EQ(mMeasure.skews.size(), 1u);
    // The window takes degrees and passes on radians: 90 becomes pi / 2.
    EXPECT_NEAR(mMeasure.skews[0].angle, M_PI / 2, 1e-12);
    EXPECT_EQ(mMeasure.skews[0].code, 2) << "ZX";
    EXPECT_EQ(gDesktop->childCount(), 0);

    // QUIT, and a touch outside the window, close it without a skew.
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "QUIT" : "touch outside");
        type("45");
        // The first QUIT takes back the entry, the second closes.
        if (byKey) {
            key(kQuitKey);
            key(kQuitKey);
        } else {
            // The window covers 162 to 637 across and 150 to 450 down, so (700, 550) lies outside
            // it.
            touch(700, 550);
        }
        run("Rotate Axis");
        EXPECT_TRUE(mHost.scriptDone());
        // The one skew is still that of the first run; neither way of closing adds another,
        // although 45 had been typed.
        EXPECT_EQ(mMeasure.skews.size(), 1u);
        EXPECT_EQ(gDesktop->childCount(), 0);
    }

    // The two-dimensional class opens nothing.
    gSystemConfig.setFull3D(false);
    EXPECT_EQ(run("Rotate Axis"), 0);
    EXPECT_EQ(gDesktop->childCount(), 0);
}

TEST_F(RotateOffsetTest, theTargetsMoveWithTheZPictureAndTheWindowIsDrawn)
{
    // The steps form one sequence, as the targets depend on the picture left by the touch before.
    // X is chosen at the start and (250, 330) leaves it so, (210, 240) chooses Z, (321, 374)
    // misses while the Z picture is up, and (410, 374) chooses X again.
    struct Step {
        int16_t x, y;
        int32_t axis;  // after the touch
    };
    // Near no letter nothing changes; the X target lies 20 pixels further right on the Z picture.
    const Step steps[] = {{250, 330, 0}, {210, 240, 2}, {321, 374, 2}, {410, 374, 0},
                          {410, 374, 0}, {230, 240, 2}, {338, 269, 1}};
    auto* window = new RotateAxisWindow;
    // The reference keeps the window alive while the test goes on using the raw pointer.
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    EXPECT_EQ(*window->getRect(), ScrRect(162, 150, 637, 450));
    std::vector<EditBox*> boxes = childrenOf<EditBox>(*window);
    ASSERT_EQ(boxes.size(), 1u);
    // With kOriginSize the last two numbers are width and height, unlike the window's rectangle
    // above, which is given by its edges. The position is relative to the window.
    EXPECT_EQ(*boxes[0]->getRect(), ScrRect(325, 125, 120, 30, ScrRect::kOriginSize));
    EXPECT_TRUE(boxes[0]->hasFocus());
    EXPECT_EQ(boxes[0]->getMode(), EditBox::kAngle);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
        EXPECT_TRUE(window->touchPress(ScrPoint(s.x, s.y), 0));
        EXPECT_EQ(window->getAxis(), s.axis);
    }
    EXPECT_TRUE(window->isRunning());

    // The Z picture drawn at (202, 230) over the rounded panel.
    window->touchPress(ScrPoint(210, 240), 0);
    ASSERT_EQ(window->getAxis(), 2);
    // A known colour over the whole screen makes any pixel the window did not draw recognisable
    // afterwards.
    fillScreen(0x18C6);
    // Texts from earlier drawing are dropped, so the labels found below belong to this repaint.
    mLinks.texts.clear();
    ModalWindow::repaintDesktop();
    ScrBitmap& picture = gRotateAxisZBitmap;
    EXPECT_EQ(picture.width, 181u);
    EXPECT_EQ(picture.height, 156u);
    int differing = 0, inked = 0;
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint16_t p = picture.pixels[y * picture.width + x];
            // Pixels in the key colour are transparent: the panel shows through them, so there is
            // nothing to compare.
            if (p == picture.keyColor)
                continue;
            ++inked;
            // Every differing pixel is counted, but only the first three are reported, which keeps
            // a badly drawn picture from flooding the output.
            if (pixel(int(202 + x), int(230 + y)) != p && differing++ < 3)
                ADD_FAILURE() << x << "," << y << " " << pixel(int(202 + x), int(230 + y)) << " " << p;
        }
    }
    // Without a minimum of drawn pixels, an empty picture would pass the comparison.
    EXPECT_GT(inked, 200);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(pixel(100, 100), 0x18C6) << "nothing outside the window";
    bool title = false, angleLabel = false;
    for (const auto& t : mLinks.texts) {
        // Text positions are on the screen: the title at (192, 170) is 30 right of and 20 below
        // the window's corner at (162, 150).
        title |= t.text == "RotationAxis" && t.left == 192 && t.top == 170;
        angleLabel |= t.text == "Angle" && t.left == 162 + 218 && t.right == 162 + 318 && t.top == 270;
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(angleLabel);
    writeScreen("rotate-axis-window.png");
    window->close(false);
}

TEST_F(RotateOffsetTest, offsetWindowsStoreTheValuesOnTheCurrentFeature)
{
    // The number of selector touches doubles as the expected offset type, since each touch moves
    // the selector on by one from index 0. For the line with Z, two touches reach ListZ and type
    // 2. Its two boxes take 15 and 2, and the third stored value stays 0.
    struct Case {
        const char* name;
        const char* command;
        bool zAxis;
        ScrRect rect;
        std::vector<const char*> choices;
        int boxes;
        int selectorTouches;
        std::vector<double> stored;
    };
    const Case cases[] = {
        {"line with Z",
         "Offset Line",
         true,
         ScrRect(250, 220, 550, 380),
         {"ListX", "ListY", "ListZ"},
         2,
         2,
         {15, 2, 0}},
        {"line without Z", "Offset Line", false, ScrRect(250, 220, 550, 380), {"ListX", "ListY"}, 1, 1, {15, 0, 0}},
        {"plane",
         "Offset Plane",
         true,
         ScrRect(250, 210, 550, 390),
         {"XYAxisLabel", "YZAxisLabel", "ZXAxisLabel"},
         3,
         1,
         {15, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to be set before a window is built, because the line window has three choices
        // and two boxes with a Z axis, but two choices and one box without.
        gSystemConfig.setZAxisEnabled(c.zAxis);
        // Emptied for each case, so that exactly one offset is expected after the command.
        mPartModel.offsets.clear();
        // The window's layout, built as the command builds it.
        {
            // The inner block lets go of this window before the command creates its own.
            CountPtr<Control> held(std::string(c.command) == "Offset Line" ? static_cast<Control*>(new OffsetLineWindow)
                                                                           : new OffsetPlaneWindow);
            EXPECT_EQ(*held->getRect(), c.rect);
            std::vector<EditBox*> boxes = childrenOf<EditBox>(*held);
            // A wrong count ends the test here, before boxes[0] is used.
            ASSERT_EQ(int(boxes.size()), c.boxes);
            EXPECT_TRUE(boxes[0]->hasFocus());
            for (size_t i = 0; i < boxes.size(); ++i)
                EXPECT_EQ(*boxes[i]->getRect(), ScrRect(135, 65 + 30 * int(i), 125, 26, ScrRect::kOriginSize));
            std::vector<CycleListButton*> selectors = childrenOf<CycleListButton>(*held);
            ASSERT_EQ(selectors.size(), 1u);
            // Touching the selector steps through its choices and wraps.
            std::vector<int32_t> seen;
            // The loop runs once more than there are choices: with three, the indices seen are 0,
            // 1, 2 and 0 again, the last one proving the wrap.
            for (size_t i = 0; i <= c.choices.size(); ++i) {
                seen.push_back(selectors[0]->getIndex());
                selectors[0]->touchPress(ScrPoint(140, 25), 0);
            }
            EXPECT_EQ(seen.size(), c.choices.size() + 1);
            EXPECT_EQ(seen.back(), 0) << "wrapped after " << c.choices.size();
            static_cast<ModalWindow&>(*held).close(false);
        }
        // Typed on the panel: the values (ENTER moves on to the next box), the selector, FINISH.
        type("15");
        const char* more[] = {"2", "3"};
        // Starts at 1 because the first box has the focus and already got its 15; the texts in
        // more are therefore shifted by one.
        for (int i = 1; i < c.boxes; ++i) {
            key(0x0D);
            type(more[i - 1]);
        }
        for (int i = 0; i < c.selectorTouches; ++i)
            touch(c.rect.getLeft() + 140, c.rect.getTop() + 30);
        key(kFinishKey);
        EXPECT_EQ(run(c.command), 0);
        EXPECT_TRUE(mHost.scriptDone());
        EXPECT_EQ(gDesktop->childCount(), 0);
        ASSERT_EQ(mPartModel.offsets.size(), 1u);
        const auto& o = mPartModel.offsets[0];
        EXPECT_EQ(o.type, c.selectorTouches);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(o.values[i], c.stored[size_t(i)], 1e-12) << i;
    }
}

TEST_F(RotateOffsetTest, finishWithoutACurrentFeatureOnlyClosesAndQuitStoresNothing)
{
    // Without a current feature FINISH has nowhere to store the value, so the window closes and
    // the list of offsets stays empty.
    mPartModel.hasCurrentFeature = false;
    type("7");
    key(kFinishKey);
    run("Offset Plane");
    EXPECT_TRUE(mHost.scriptDone());
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_TRUE(mPartModel.offsets.empty());
    mPartModel.hasCurrentFeature = true;
    // The feature is back, so an empty list after this run is due to QUIT alone.
    type("7");
    key(kQuitKey);
    key(kQuitKey);
    run("Offset Line");
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_TRUE(mPartModel.offsets.empty());

    // A picture of the plane window for review.
    auto* window = new OffsetPlaneWindow;
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    fillScreen(0x18C6);
    ModalWindow::repaintDesktop();
    // (300, 300) lies inside the plane window, which covers 250 to 550 by 210 to 390, while (100,
    // 100) lies outside and must keep the fill colour.
    EXPECT_NE(pixel(300, 300), 0x18C6);
    EXPECT_EQ(pixel(100, 100), 0x18C6);
    writeScreen("offset-plane-window.png");
    window->close(false);
}
