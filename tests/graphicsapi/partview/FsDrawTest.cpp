/*
 * Checks the drawer that puts part views on the screen as pixels and remembers each one so that it
 * can be wiped later. The first tests plot and erase single pixels and look at the frame and at
 * the touched list; the later ones set a view, queue shapes, render them and count colours.
 * Setting a view starts a new picture, and rendering wipes the drawer's previous pixels before
 * drawing the queued shapes. The global drawer and the screen are shared by all the tests, so the
 * fixture resets them around each one.
 */
#include "graphicsapi/partview/FsDraw.h"

#include "graphicsapi/core/ScreenFixture.h"
#include "graphicsapi/partview/FStamp.h"
#include "graphicsapi/partview/ParentOutlines.h"
#include "graphicsapi/partview/PartView.h"
#include "graphicsapi/partview/ViewShapes.h"

#include "PartViewFixture.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/SettingsSandbox.h"
#include "platform/host/PngDump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace partviewtest;
using screentest::frame;

// gFsDraw outlives each test, and with it the list of touched pixels. Both ends of the fixture
// empty that list so that no test starts with pixels of another.
class FsDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        screentest::startScreen(false);
        // The virtual layer must be off before eraseAll, which leaves the pixels and the list
        // untouched while it is on.
        gFsDraw.getContext().setVirtualLayer(false);
        gFsDraw.eraseAll();
        ScrContext dc;
        dc.clearScreen(kViewBackground);
        dc.clearVirtualLayer();
    }
    void TearDown() override
    {
        gFsDraw.getContext().setVirtualLayer(false);
        gFsDraw.eraseAll();
    }

    static int32_t touchedCount() { return gFsDraw.getTouched().count(); }
    // Both corners are included, so a full row runs from 0 to 799.
    static int32_t countOnScreen(uint16_t color, int left, int top, int right, int bottom)
    {
        int32_t n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += frame(x, y) == color;
        return n;
    }
};

TEST_F(FsDrawTest, PlotSetsAndRemembersAndEraseAllRestoresTheBackground)
{
    lookDownZ(gFsDraw, 100, 100, 200);
    gFsDraw.plot(120, 130, kViewRed);
    gFsDraw.plot(121, 130, kViewBlue);
    EXPECT_EQ(frame(120, 130), kViewRed);
    EXPECT_EQ(frame(121, 130), kViewBlue);
    EXPECT_EQ(screentest::lcd(120, 130), screentest::shown(kViewRed));
    ASSERT_EQ(touchedCount(), 2);
    ViewPixel first;
    // The list keeps the plotting order, so its first entry is the pixel plotted first.
    gFsDraw.getTouched().getPos(gFsDraw.getTouched().firstPos(), first);
    EXPECT_EQ(first, (ViewPixel{120, 130}));

    // Erasing one pixel must leave its neighbour alone; the red one at x = 120 goes only with
    // eraseAll.
    gFsDraw.erase(121, 130);
    EXPECT_EQ(frame(121, 130), kViewBackground);
    gFsDraw.eraseAll();
    EXPECT_EQ(frame(120, 130), kViewBackground);
    EXPECT_EQ(touchedCount(), 0);
}

TEST_F(FsDrawTest, PixelsBeyondTheMarginAroundTheRectangleAreDropped)
{
    // The rectangle covers 100 to 299 both ways. With a margin of 10 pixels, 90 to 309 is accepted
    // and 89 and 310 are not.
    lookDownZ(gFsDraw, 100, 100, 200);
    gFsDraw.plot(90, 90, kViewRed);    // the pane's corner: inside the margin
    gFsDraw.plot(89, 150, kViewRed);   // left of the pane
    gFsDraw.plot(309, 309, kViewRed);  // the pane's far corner
    gFsDraw.plot(310, 200, kViewRed);
    gFsDraw.plot(-5, 200, kViewRed);
    EXPECT_EQ(frame(90, 90), kViewRed);
    EXPECT_EQ(frame(309, 309), kViewRed);
    EXPECT_EQ(frame(89, 150), kViewBackground);
    EXPECT_EQ(frame(310, 200), kViewBackground);
    // Dropped pixels are not remembered either. If they were, a later erase would paint background
    // over a neighbouring pane.
    EXPECT_EQ(touchedCount(), 2);
}

TEST_F(FsDrawTest, FeatureViewDrawsInsideThePaneLessItsMargin)
{
    // The length of 3 is deliberate: the call is expected to hand the direction back with length
    // 1.
    Data3 d(0, 0, 3);
    startFeatureView(gFsDraw, ScrRect(100, 200, 399, 349), d);
    EXPECT_EQ(gFsDraw.getLeft(), 110);
    EXPECT_EQ(gFsDraw.getTop(), 210);
    // The pane is 399 - 100 + 1 = 300 wide and 349 - 200 + 1 = 150 high, and it loses 10 pixels on
    // each side, which leaves 280 by 130.
    EXPECT_EQ(gFsDraw.getWidth(), 280);
    EXPECT_EQ(gFsDraw.getHeight(), 130);
    expectVec(d, 0, 0, 1);
    gFsDraw.plot(99, 250, kViewRed);   // outside the pane
    gFsDraw.plot(100, 250, kViewRed);  // the pane's own edge
    EXPECT_EQ(frame(99, 250), kViewBackground);
    EXPECT_EQ(frame(100, 250), kViewRed);
}

TEST_F(FsDrawTest, PrintOnTheVirtualLayerNeitherErasesNorIsErased)
{
    lookDownZ(gFsDraw, 100, 100, 200);
    gFsDraw.plot(150, 150, kViewRed);
    gFsDraw.getContext().setVirtualLayer(true);
    // The blue pixel goes to the virtual layer and not to the frame, but it is still added to the
    // touched list.
    gFsDraw.plot(160, 150, kViewBlue);
    EXPECT_EQ(screentest::virt(160, 150), kViewBlue);
    EXPECT_EQ(frame(160, 150), kViewBackground);
    gFsDraw.erase(150, 150);
    gFsDraw.eraseAll();
    EXPECT_EQ(frame(150, 150), kViewRed);
    // One entry from the frame and one from the virtual layer, both kept because neither erase
    // call had any effect.
    EXPECT_EQ(touchedCount(), 2);

    gFsDraw.getContext().setVirtualLayer(false);
    gFsDraw.eraseAll();
    EXPECT_EQ(frame(150, 150), kViewBackground);
    EXPECT_EQ(touchedCount(), 0);
}

TEST_F(FsDrawTest, NextDrawingRestoresExactlyThePixelsOfThePreviousOne)
{
    ScrContext dc;
    dc.fillRect(0, 799, 0, 99, kViewGreen);  // a neighbouring pane above the view
    // With top at 110 and a margin of 10, the highest row the view may touch is 100, directly
    // below the green pane that ends at row 99.
    const int left = 100, top = 110, size = 300;
    Data3 d(0, 0, 1);
    setViewDirection(gFsDraw, d, left, top, size, size);
    addViewCircle(Data3(0, 0, 1), Data3(0, 0, 0), 10, kViewBlack, gFsDraw);
    renderPartView(gFsDraw);
    int32_t circlePixels = countOnScreen(kViewBlack, 0, 100, 799, 599);
    EXPECT_GT(circlePixels, 400);
    // Equal numbers show that each pixel is listed once, even where steps of the circle meet.
    EXPECT_EQ(touchedCount(), circlePixels);

    // The same picture again: erased and drawn to the same pixels.
    renderPartView(gFsDraw);
    EXPECT_EQ(countOnScreen(kViewBlack, 0, 100, 799, 599), circlePixels);
    EXPECT_EQ(touchedCount(), circlePixels);

    // A different drawing leaves nothing of the circle behind.
    setViewDirection(gFsDraw, d, left, top, size, size);
    addViewLine(Data3(0, 0, 0), Data3(-10, 0, 0), kViewRed, gFsDraw);
    renderPartView(gFsDraw);
    EXPECT_EQ(countOnScreen(kViewBlack, 0, 100, 799, 599), 0);
    // The line is the only shape, so it is scaled to the 300 pixels of the rectangle, and 250
    // leaves room for rounding at the ends.
    EXPECT_GT(countOnScreen(kViewRed, left, top, left + size, top + size), 250);
    EXPECT_EQ(countOnScreen(kViewGreen, 0, 0, 799, 99), 800 * 100);
}

TEST_F(FsDrawTest, CircleFacingTheViewerIsDrawnAsACircle)
{
    const int left = 200, top = 100, size = 400;
    // Looks at the circle from behind, with its centre away from the origin, so the fit has to
    // come from the shape's bounds.
    Data3 d(0, 0, -1);
    setViewDirection(gFsDraw, d, left, top, size, size);
    addViewCircle(Data3(0, 0, 1), Data3(5, 5, 0), 20, kViewBlack, gFsDraw);
    renderPartView(gFsDraw);
    // The circle's box is its own bounds: it fills the rectangle, centred.
    double cx = left + size / 2.0, cy = top + size / 2.0, r = size / 2.0;
    int32_t drawn = 0;
    // Searches two pixels beyond the rectangle so that a ring drawn slightly too large is caught
    // as well.
    for (int y = top - 2; y <= top + size + 2; ++y)
        for (int x = left - 2; x <= left + size + 2; ++x) {
            if (frame(x, y) != kViewBlack)
                continue;
            ++drawn;
            // The midpoint steps cut the diagonals by about one percent.
            EXPECT_NEAR(std::hypot(x - cx, y - cy), r, 3.0) << x << "," << y;
        }
    EXPECT_GT(drawn, static_cast<int32_t>(5 * r));  // an 8-connected ring has about 5.66 r pixels
    // Looks for a black pixel within two of the topmost, bottommost, leftmost and rightmost
    // places, since the count alone would accept a ring with one side missing. The last row and
    // column are size - 1 away from the first. Adding 0.0 makes every pair a pair of doubles, as
    // the list needs a single type.
    for (auto [x, y] : {std::pair{cx, top + 0.0}, std::pair{cx, top + size - 1.0}, std::pair{left + 0.0, cy},
                        std::pair{left + size - 1.0, cy}}) {
        bool near = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                near |= frame(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == kViewBlack;
        EXPECT_TRUE(near) << x << "," << y;
    }
}

// Four panes of part views, written as a PNG for review.
TEST_F(FsDrawTest, SceneIsWrittenForReview)
{
    ScrContext dc;
    dc.clearScreen(0xFFFF);
    // The four fills tile the whole 800 by 600 screen; the arguments are left, right, top, bottom.
    dc.fillRect(0, 399, 0, 299, kViewBackground);
    dc.fillRect(400, 799, 0, 299, kViewBackground);
    dc.fillRect(0, 399, 300, 599, kViewBackground);
    dc.fillRect(400, 799, 300, 599, kViewBackground);
    SettingsSandbox settings;
    gDisplaySettings->setMmDisplayRes(0.001);

    // A cylinder seen slanted, with a cone on the same axis.
    Data3 d(1, 0.6, 0.8);
    setViewDirection(gFsDraw, d, 10, 10, 380, 280);
    addViewCylinder(Data3(0, 0, 0), Data3(0, 0, 20), 5, gFsDraw, kViewBlack);
    addViewCone(Data3(0, 0, 40), Data3(0, 0, 20), Data3(0, 0, 30), 0.4, gFsDraw, kViewBlue);
    addViewVector(Data3(0, 0, 0), Data3(15, 0, 0), gFsDraw, kViewRed);
    renderPartView(gFsDraw);
    // Counts the global drawer's pixels only, as the other panes are drawn by drawers with lists
    // of their own.
    int32_t firstPane = touchedCount();

    // The deviation plot of a circle with its extreme points marked.
    MathCircle circle;
    circle.setCenterPos(PosVec(0, 0, 0));
    circle.setRadius(10);
    circle.setProjection(3);
    CountPtr<ProbedPointList> points(new ProbedPointList);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // At i = 4 the angle is 120 degrees and the sine term is zero, so the deviation is 0.05,
        // the largest. At i = 7 it is 210 degrees and the sine is -1, so the deviation is -0.02,
        // the smallest, shared with i = 3 and i = 11. These are the two points marked below.
        double r = 10 + 0.02 * std::sin(3 * a) + (i == 4 ? 0.05 : 0.0);
        points->addPoint(ProbedPt(PosVec(r * std::cos(a), r * std::sin(a), 0), UnitVec(std::cos(a), std::sin(a), 0),
                                  CountPtr<ProbeTip>()));
    }
    Data3 z(0, 0, 1);
    FsDraw second;  // a second drawer leaves the first pane's pixels alone
    setViewDirection(second, z, 410, 10, 380, 280);
    // The circle has to be queued along with the stamps, because stamps add nothing to the bounds
    // that the view is scaled by.
    addViewCircle(Data3(0, 0, 1), circle.getCenterPos(), 10, kViewBlack, second);
    FStampTix stamps(points);
    stamps.drawDeviations(circle, second, 4, 7, false);
    renderPartView(second);

    // Parent outlines: slot, rectangle, arc and a distance.
    FsDraw third;
    setViewDirection(third, z, 10, 310, 380, 280);
    addViewDistance(Data3(-20, -15, 0), Data3(20, -15, 0), third, kViewBlack);
    addViewArcThrough(Data3(0, 0, 0), Data3(10, 0, 0), Data3(0, 10, 0), Data3(-10, 0, 0), 10, kViewBlue, third);
    addViewQuad(Data3(-15, -10, 0), Data3(15, -10, 0), Data3(15, 12, 0), Data3(-15, 12, 0), third, kViewBlack);
    renderPartView(third);

    // A sphere with stamps of points in use and saved points.
    FsDraw fourth;
    setViewDirection(fourth, d, 410, 310, 380, 280);
    addViewSphere(Data3(0, 0, 0), 10, fourth, kViewBlack);
    CountPtr<ProbedPointList> spherePoints(new ProbedPointList);
    // Steps of 0.8 end at 5.6, short of a full turn, so no two points coincide.
    for (int i = 0; i < 8; ++i)
        spherePoints->addPoint(
            ProbedPt(PosVec(10 * std::cos(i * 0.8), 10 * std::sin(i * 0.8), 0), UnitVec(), CountPtr<ProbeTip>()));
    spherePoints->addSavedPoint(ProbedPt(PosVec(0, 0, 10), UnitVec(), CountPtr<ProbeTip>()));
    // Index 0 turns the first point red, and -1 leaves the second mark unused.
    FStampTix(spherePoints).drawPointsMarked(fourth, 0, -1);
    renderPartView(fourth);

    EXPECT_GT(firstPane, 300);
    EXPECT_GT(countOnScreen(kViewRed, 410, 10, 790, 290), 21);
    EXPECT_GT(countOnScreen(kViewLightYellow, 410, 310, 790, 590), 0);

    // Without the variable the picture goes below the current directory.
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    std::string dir = std::string(buildDir != nullptr ? buildDir : ".") + "/partview";
    // Creates missing parent directories too, and an existing directory is no error, so the test
    // can run repeatedly.
    std::filesystem::create_directories(dir);
    std::string path = dir + "/PartViewScene.png";
    ASSERT_TRUE(writePngFile(path.c_str(), screentest::lcdBits().data(), kScreenWidth, kScreenHeight));
    std::printf("part view scene: %s\n", path.c_str());
    // TearDown clears the global drawer only, so the local ones wipe their own pixels here. This
    // has to come after the PNG is written, or those panes would be empty in it.
    second.eraseAll();
    third.eraseAll();
    fourth.eraseAll();
}

}  // namespace
