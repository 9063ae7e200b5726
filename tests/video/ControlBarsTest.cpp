// The light and image bars over the video module's own light and image controllers.
#include "AnsweredBoxes.h"
#include "ScreenShot.h"
#include "UiFixture.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "misc/LampSettings.h"
#include "screens/core/MainWindow.h"
#include "ui/BarIcons.h"
#include "ui/DeepControl.h"
#include "ui/PaintScheduler.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/windows/ControlBars.h"

#include <string>
#include <vector>

namespace {

// Drives the light bar and the image bar with touches and drags, and checks the outcome in the
// controllers, the lamp settings and the pixels on the screen. Positions are given relative to the
// bar and turned into screen positions with kBarLeft and kBarTop, which must match the rectangle
// the bars really have. The controllers, lamp settings and system configuration are global, so the
// fixture prepares them before it makes the bars and resets the controllers and lamp settings
// afterwards. Within a test, levels and selections carry over from one touch to the next, so the
// order of the steps matters.
constexpr int kBarLeft = 136;
constexpr int kBarTop = 509;
constexpr uint16_t kMarker = 0x07E0;

class ControlBars : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gLampSettings = LampSettings();
        mBoxes.install();
        gSystemConfig.setBottomLightEnabled(true);
        gSystemConfig.setTopLightEnabled(true);
        gSystemConfig.setQuadLightEnabled(true);
        mLight = new LightControlBarWindow;
        mImage = new ImageControlBarWindow;
        // The holders keep the bars alive, while the raw pointers beside them give the tests the
        // bars' own types. The raw pointers must not be used once the holders are emptied.
        mLightHolder = CountPtr<Control>(mLight);
        mImageHolder = CountPtr<Control>(mImage);
    }
    void TearDown() override
    {
        // The bars are let go first, while the controllers and the box answers they work with are
        // still in place.
        mLightHolder = CountPtr<Control>();
        mImageHolder = CountPtr<Control>();
        mBoxes.uninstall();
        gLightController.reset();
        gImageController.reset();
        gLampSettings = LampSettings();
        UiTest::TearDown();
    }

    static void paintBar(Control& bar)
    {
        ScrContext context;
        bar.paint(context, 0, 0, 0);
    }
    // 40 lies inside the panel's rows 11 to 80, so x alone picks the part. The press must be taken
    // even where it does nothing, as at x 90 between two lamps.
    static void touch(Control& bar, int x) { EXPECT_TRUE(bar.touchPress(ScrPoint(kBarLeft + x, kBarTop + 40), 0)); }
    static void drag(Control& bar, int x) { EXPECT_TRUE(bar.touchMove(ScrPoint(kBarLeft + x, kBarTop + 40), 0)); }
    // Marks the place of a bar's part so that a redraw of it shows.
    static void mark(int x, int y)
    {
        ScrContext context;
        fillRect(context, kBarLeft + x - 2, kBarLeft + x + 2, kBarTop + y - 2, kBarTop + y + 2, kMarker);
    }
    // Looks at the middle of the marked square. It tells that something was painted over the mark,
    // not that the part looks right.
    static bool redrawn(int x, int y) { return pixel(kBarLeft + x, kBarTop + y) != kMarker; }

    static LightController& lights() { return gLightController; }
    static int32_t level(int32_t lamp) { return gLightController.getLevel(lamp); }

    AnsweredBoxes mBoxes;
    LightControlBarWindow* mLight = nullptr;
    ImageControlBarWindow* mImage = nullptr;
    CountPtr<Control> mLightHolder;
    CountPtr<Control> mImageHolder;
};

TEST_F(ControlBars, bothStandWhereTheToolBarStandsOnASunkenPanelAndLetKeysPass)
{
    for (Control* bar : {static_cast<Control*>(mLight), static_cast<Control*>(mImage)}) {
        EXPECT_EQ(*bar->getRect(), ScrRect(136, 509, 799, 599));
        EXPECT_EQ(bar->getId(), WID_MAIN_BOTTOM);
        ControlList* children = bar->getChildren();
        ASSERT_EQ(children->count(), 1);
        CountPtr<Control> panel;
        children->getPos(children->firstPos(), panel);
        EXPECT_NE(dynamic_cast<DeepControl*>(&*panel), nullptr);
        EXPECT_EQ(*panel->getRect(), ScrRect(0, 11, 653, 80));
        EXPECT_FALSE(bar->keyPress(16));
        // Row 5 is above the panel, which starts at 11, yet the bar still takes the touch.
        EXPECT_TRUE(bar->touchPress(ScrPoint(kBarLeft + 650, kBarTop + 5), 0));
    }
    // The track widths matter beyond the drawing: the knob travels the width less 5, so 296 pixels
    // on the light track of 301 and 295 on the contrast track of 300.
    const struct {
        BarIcon icon;
        uint32_t w, h;
    } sizes[] = {{BarIcon::BottomLampOn, 53, 31},
                 {BarIcon::TopLampSelectedOff, 54, 31},
                 {BarIcon::Ring, 46, 45},
                 {BarIcon::SegmentUpOn, 31, 15},
                 {BarIcon::SegmentLeftOff, 15, 31},
                 {BarIcon::LightTrack, 301, 39},
                 {BarIcon::Knob, 6, 38},
                 {BarIcon::Contrast, 46, 45},
                 {BarIcon::BrightnessSelected, 48, 47},
                 {BarIcon::Brightness, 47, 47},
                 {BarIcon::Reset, 48, 47},
                 {BarIcon::ContrastTrack, 300, 39},
                 {BarIcon::BrightnessTrack, 301, 39}};
    for (const auto& s : sizes) {
        ScrBitmap* bitmap = barIcon(s.icon);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, s.w);
        EXPECT_EQ(bitmap->height, s.h);
    }
}

TEST_F(ControlBars, aLampIsSelectedByTheFirstTouchAndSwitchedByTheSecond)
{
    paintBar(*mLight);
    // The bottom lamp is selected at the start. The top lamp's icon stands 80 pixels to the right,
    // so x 130 shows the same spot of its icon as x 50 does here.
    const uint16_t bottomSelected = pixel(kBarLeft + 50, kBarTop + 47);
    touch(*mLight, 130);
    EXPECT_EQ(mLight->getSelectedLamp(), LightControlBarWindow::kTop);
    EXPECT_FALSE(lights().isLightOn(1));
    EXPECT_EQ(pixel(kBarLeft + 130, kBarTop + 47), bottomSelected);  // the top lamp in the selected look
    EXPECT_NE(pixel(kBarLeft + 50, kBarTop + 47), bottomSelected);
    touch(*mLight, 130);
    EXPECT_TRUE(lights().isLightOn(1));
    EXPECT_FALSE(lights().isLightOn(0));
    // The selection has moved to the top lamp, so the bottom one needs two touches again: one to
    // select it, one to switch it.
    touch(*mLight, 40);
    touch(*mLight, 40);
    EXPECT_TRUE(lights().isLightOn(0));
    touch(*mLight, 90);  // between the lamps: nothing
    EXPECT_TRUE(lights().isLightOn(0) && lights().isLightOn(1));
    EXPECT_FALSE(lights().isLightOn(2));
}

TEST_F(ControlBars, aTouchOnTheTrackStepsTheLevelTowardsItUnlessNearTheKnob)
{
    paintBar(*mLight);
    lights().setLevel(0, 50, false);
    const int knob = 50 * 296 / 100 + 263;  // 411
    struct Case {
        // The level carries over between the cases. Up to 10 pixels from the knob nothing changes;
        // 11 to the right steps to 51, which moves the knob to 413. The touch at 399 is then 14
        // away and steps back to 50, and the one at 397 is 14 from 411 and gives 49.
        int x;
        int32_t level;
    } cases[] = {{knob + 4, 50}, {knob - 10, 50}, {knob + 11, 51}, {knob - 12, 50}, {knob - 14, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        mark(50, 59);
        touch(*mLight, c.x);
        EXPECT_EQ(level(0), c.level);
        EXPECT_TRUE(redrawn(50, 59));  // a lit lamp redraws every group
    }
    // At level 0 a touch near the knob redraws the slider alone.
    lights().setLevel(0, 0, false);
    mark(50, 59);
    // 263 is the knob's own place at level 0, so the level stays and no lamp is lit.
    touch(*mLight, 263);
    EXPECT_EQ(level(0), 0);
    EXPECT_FALSE(redrawn(50, 59));

    // Dragging sets the level from the position.
    const struct {
        int x;
        // The values agree with the knob formula turned round, cut to a whole number and held
        // within 0 to 100: x 300 gives 37 * 100 / 296 = 12.5, so 12, and x 561 gives 100.7, so
        // 100.
        int32_t level;
    } drags[] = {{261, 0}, {412, 50}, {561, 100}, {562, 100}, {300, 12}};
    for (const auto& d : drags) {
        drag(*mLight, d.x);
        EXPECT_EQ(level(0), d.level) << d.x;
        EXPECT_EQ(gLampSettings.getLampLevel(0), d.level) << "kept for the next start";
    }
}

TEST_F(ControlBars, theIntensityBoxTakesAWholeNumberWithinTheRangeAndCancelKeepsTheLevel)
{
    paintBar(*mLight);
    lights().setLevel(0, 30, false);
    struct Case {
        int32_t answer;
        const char* entry;
        // Entries outside the range are held at its ends, even one too long for 32 bits. The last
        // case keeps the 100 left by the case before it.
        int32_t level;
    } cases[] = {{MessageBoxWindow::kAnswerOk, "150", 100},
                 {MessageBoxWindow::kAnswerOk, "-5", 0},
                 {MessageBoxWindow::kAnswerOk, "42", 42},
                 {MessageBoxWindow::kAnswerOk, "99999999999999", 100},
                 {MessageBoxWindow::kAnswerCancel, "7", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string before = std::to_string(level(0));
        mBoxes.asked.clear();
        mBoxes.script = {c.answer};
        mBoxes.entryText = c.entry;
        // A fresh scheduler and a cleared dirty flag make the two checks at the end count this
        // touch alone.
        gPaintScheduler = PaintScheduler();
        mLight->setDirty(false);
        // x 600 is to the right of the track, where a touch opens the entry box. The scripted
        // answer is given before the touch returns, so the level can be checked at once.
        touch(*mLight, 600);
        ASSERT_EQ(mBoxes.asked.size(), 1u);
        EXPECT_EQ(mBoxes.asked[0].text, "EnterLightIntensity");
        EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kEntryOkCancel);
        EXPECT_EQ(mBoxes.asked[0].entry, before);
        EXPECT_EQ(level(0), c.level);
        // Holds for Cancel too: the bar is to be repainted once the box has been over it, whatever
        // the answer.
        EXPECT_TRUE(mLight->isDirty());
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 1);
    }
}

TEST_F(ControlBars, theRingOpensItsSegmentsOnlyWhenEnabledAndSelected)
{
    paintBar(*mLight);
    touch(*mLight, 210);
    EXPECT_EQ(mLight->getSelectedLamp(), LightControlBarWindow::kRingLight);
    EXPECT_FALSE(mLight->areSegmentsOpen());
    touch(*mLight, 210);
    EXPECT_TRUE(mLight->areSegmentsOpen());
    // Taken before the segment is touched, as the look to compare with once it is on.
    const uint16_t closedSegment = pixel(kBarLeft + 420 + 15, kBarTop + 47);  // segment 1's right piece
    touch(*mLight, 420);
    // One bit for each segment: segment 1 alone is 1 << 1 = 2.
    EXPECT_EQ(lights().getSectorMask(), 2);
    EXPECT_TRUE(gLampSettings.isQuadEnabled(1)) << "kept for the next start";
    EXPECT_NE(pixel(kBarLeft + 420 + 15, kBarTop + 47), closedSegment);
    touch(*mLight, 600);  // segments open: no entry box
    EXPECT_TRUE(mBoxes.asked.empty());
    touch(*mLight, 40);  // another lamp closes them
    EXPECT_FALSE(mLight->areSegmentsOpen());
    EXPECT_EQ(mLight->getSelectedLamp(), LightControlBarWindow::kBottom);

    lights().setLevel(2, 60, false);
    fillScreen(0x5995);
    paintBar(*mLight);
    // Both bars share one place, so the image bar is moved up by 100 pixels to get both into the
    // picture. It goes back afterwards because the touch helpers count on kBarTop.
    mImage->setRect(ScrRect(136, 409, 799, 499));
    paintBar(*mImage);
    EXPECT_FALSE(writeScreenShot("control-bars").empty());
    mImage->setRect(ScrRect(136, 509, 799, 599));

    gSystemConfig.setQuadLightEnabled(false);
    // Two touches opened the segments before, so three show that a disabled ring is neither
    // selected nor opened.
    for (int i = 0; i < 3; ++i)
        touch(*mLight, 210);
    EXPECT_EQ(mLight->getSelectedLamp(), LightControlBarWindow::kBottom);
    EXPECT_FALSE(mLight->areSegmentsOpen());
}

TEST_F(ControlBars, theImageBarStepsResetsAndDragsTheSelectedValueOnTheContrastTracksScale)
{
    paintBar(*mImage);
    touch(*mImage, 90);  // between the buttons: nothing
    EXPECT_FALSE(mImage->isBrightnessSelected());
    touch(*mImage, 130);
    EXPECT_TRUE(mImage->isBrightnessSelected());

    // The knob of brightness 100 stands where the contrast track's width puts it.
    gImageController.setVideoContrast(50);
    gImageController.setVideoBrightness(100);
    mImage->drawContents(false, false);
    // This is 555, with the knob's middle at 558 = 263 + 295. A knob placed by the brightness
    // track's width of 301 would start at 556 and leave this pixel uncovered. The knob is 6 wide,
    // so 561 is the first pixel past it.
    const int knobLeft = 260 + (300 - 5) + 3 - 3;
    const uint16_t knobEdge = barIcon(BarIcon::Knob)->pixels[0];
    EXPECT_EQ(pixel(kBarLeft + knobLeft, kBarTop + 40), knobEdge);
    EXPECT_NE(pixel(kBarLeft + knobLeft + 6, kBarTop + 40), knobEdge);
    EXPECT_EQ(mImage->getShownValue(), 100);

    gImageController.setVideoBrightness(50);
    // 147.5 is cut to 147, so the knob stands at 410, one pixel left of the light bar's knob at
    // the same level.
    const int knob = 50 * 295 / 100 + 263;
    touch(*mImage, knob + 10);
    EXPECT_EQ(gImageController.getVideoBrightness(), 50);
    touch(*mImage, knob + 11);
    EXPECT_EQ(gImageController.getVideoBrightness(), 51);
    // Selects the contrast, so the next touch on the track must leave the brightness at 51.
    touch(*mImage, 60);
    touch(*mImage, knob - 30);
    EXPECT_EQ(gImageController.getVideoContrast(), 49);
    // Reset acts on both values, not just the selected one: contrast goes from 49 and brightness
    // from 51 back to 50.
    touch(*mImage, 210);
    EXPECT_EQ(gImageController.getVideoContrast(), 50);
    EXPECT_EQ(gImageController.getVideoBrightness(), 50);
    drag(*mImage, 261);
    EXPECT_EQ(gImageController.getVideoContrast(), 0);
    drag(*mImage, 561);
    EXPECT_EQ(gImageController.getVideoContrast(), 100);
    drag(*mImage, 409);
    EXPECT_EQ(gImageController.getVideoContrast(), 49);
}

}  // namespace
