// The live camera windows on the measurement's desktop: the quality bar and its threshold
// marker drawn into the screen, the readout's rows, the crosshair strips that open the tool
// choice, the choice's codes with their undo, and the full-screen window's keys.
#include "VideoFixture.h"

#include "features/core/RectangleFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathLine.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/Measurement.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/UndoStack.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "ui/DesktopWindow.h"
#include "ui/ModalWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"
#include "video/core/LiveVideo.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoOptionsWindow.h"
#include "video/core/VideoSettings.h"
#include "video/windows/VideoLibrary.h"
#include "video/windows/VideoWindows.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// What the open tool choice is answered with, one code per opening; -100 then closes by hand.
std::vector<int16_t> gScriptedCodes;
std::vector<ScrRect> gOpenedAt;
std::vector<ScrRect> gOptionsAt;
// What the open options window is given once; a window still open after it is closed by hand.
std::function<void(VideoOptionsWindow&)> gOptionsScript;

void answerConfigWindow(void*)
{
    if (!gDesktop.isValid())
        return;
    ControlList* children = gDesktop->getChildren();
    if (children == nullptr || children->count() == 0)
        return;
    CountPtr<Control> top;
    children->getPos(children->lastPos(), top);
    if (auto* options = top.isValid() ? dynamic_cast<VideoOptionsWindow*>(&*top) : nullptr) {
        if (gOptionsScript) {
            const auto script = gOptionsScript;
            gOptionsScript = nullptr;
            script(*options);
            EVT_ProcessEvents();
            return;
        }
        gOptionsAt.push_back(*options->getRect());
        options->close(false);
        return;
    }
    auto* window = top.isValid() ? dynamic_cast<VideoConfigWindow*>(&*top) : nullptr;
    if (window == nullptr)
        return;
    if (gScriptedCodes.empty()) {
        window->close(false);
        return;
    }
    gOpenedAt.push_back(*window->getRect());
    const int16_t code = gScriptedCodes.front();
    gScriptedCodes.erase(gScriptedCodes.begin());
    ParamList input, output;
    input.setShort(0, static_cast<uint16_t>(code));
    CMD_Execute("Video Config Button", input, output);
    EVT_ProcessEvents();
}

class VideoWindows : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        registerVideoLibrary();
        gMagnificationList.load();
        testUnit().setViewMode(0);
        gDisplaySettings = new DisplaySettings();
        mWindow = new MainVideoWindow;
        gScriptedCodes.clear();
        gOpenedAt.clear();
        gOptionsAt.clear();
        addIdleCallback(answerConfigWindow, nullptr);
    }
    void TearDown() override
    {
        removeIdleCallback(answerConfigWindow);
        gOptionsScript = nullptr;
        mWindow = CountPtr<Control>();
        gVedContrastThreshold = mThreshold;
        sramWrite(vedKeys::kSection, "xformOX", 0.0);
        VideoTest::TearDown();
    }
    MainVideoWindow& window() { return static_cast<MainVideoWindow&>(*mWindow); }
    VideoBackgroundControl& background() { return static_cast<VideoBackgroundControl&>(*window().background()); }
    VideoDroControl& dro() { return static_cast<VideoDroControl&>(*window().droControl()); }
    static void calibrate(double size)
    {
        CountPtr<Magnification> mag;
        ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
        mag->mPixelSizeX = size;
        mag->mPixelSizeY = size;
        gMagnificationList.saveMag(mag);
    }
    void paintBar(int32_t pass)
    {
        ScrContext context;
        background().paint(context, 136, 95, pass);
    }
    // A touch on the picture, in screen coordinates.
    bool touch(int x, int y) { return window().touchPress(ScrPoint(x, y), 0); }
    void choose(std::vector<int16_t> codes, int x = 300, int y = 303)
    {
        gScriptedCodes = codes;
        ASSERT_TRUE(touch(x, y));
    }

    ScopedUnitState mViewMode;
    KeepGlobal<CountPtr<DisplaySettings>> mDisplay{gDisplaySettings};
    int32_t mThreshold = gVedContrastThreshold;
    CountPtr<Control> mWindow;
};

TEST_F(VideoWindows, theBarAndTheThresholdMarkerStandAtTheirRows)
{
    for (int32_t q : {1500, 1500, 1500, 1500, 1500})
        gVideoProbe.addQualitySample(q);
    ASSERT_EQ(vedGetEdgeQuality(), 50.0);
    EXPECT_EQ(background().barTop(50.0, 95), 304);
    gVedContrastThreshold = 60;
    paintBar(0);
    EXPECT_EQ(background().thresholdRow(), 264);
    EXPECT_EQ(background().peakRow(), 304);
    const int column = 799 - 10;
    EXPECT_EQ(pixel(column, 310), 6342) << "the bar below its top";
    EXPECT_EQ(pixel(column, 300), 0) << "the trough above it";
    // The peak stays where it was while the quality falls, until the mode is set again.
    for (int32_t q : {2000, 2000, 2000, 2000, 2000})
        gVideoProbe.addQualitySample(q);
    paintBar(1);
    EXPECT_EQ(background().peakRow(), 304);
    background().setMode(0);
    paintBar(1);
    EXPECT_EQ(background().peakRow(), 505);
}

TEST_F(VideoWindows, aTouchOrDragBesideTheBarSetsTheThresholdUnlessAboveAHundred)
{
    gVedContrastThreshold = 60;
    EXPECT_TRUE(touch(770, 300));
    EXPECT_EQ(gVedContrastThreshold, 50) << "(508 - 303) x 100 / 403";
    setContrastThreshold(95);
    EXPECT_TRUE(background().touchMove(ScrPoint(770 - 136, 96 - 95), 0)) << "the drag is taken";
    EXPECT_EQ(gVedContrastThreshold, 95) << "101 is not stored";
    gVedLockContrast = true;
    EXPECT_FALSE(background().touchMove(ScrPoint(770 - 136, 120 - 95), 0));
    gVedLockContrast = false;
}

TEST_F(VideoWindows, theCrosshairStripsFollowTheCalibratedCrosshair)
{
    EXPECT_FALSE(touch(300, 200)) << "off the strips, the square and the bar";
    EXPECT_TRUE(gOpenedAt.empty());
    choose({-100});
    ASSERT_EQ(gOpenedAt.size(), 1U);
    EXPECT_EQ(gOpenedAt[0], ScrRect(151, 110, 410, 345, ScrRect::kOriginSize));
    gOpenedAt.clear();
    calibrate(0.005);  // 5 pixels are 0.025 mm: the strips move by pixels, not by millimetres
    sramWrite(vedKeys::kSection, "xformOX", 5.0);
    gScriptedCodes = {-100};
    EXPECT_FALSE(touch(477, 150)) << "the vertical strip moved 5 to the left";
    EXPECT_TRUE(touch(436, 150));
    EXPECT_EQ(gOpenedAt.size(), 1U);
}

TEST_F(VideoWindows, theGuideArrowOfAPlaybackOpensTheToolsLikeTheStrips)
{
    VideoCamera camera;
    calibrate(0.005);
    gCoordinateConverter.refresh();
    PosVec at;
    vedGetCrosshairPartPosition(at);
    // 300 pixels off on both axes: the arrow runs diagonally, away from the strips.
    StartPlaybackModePos(PosVec(at.x() + 1.5, at.y() + 1.5, at.z()));
    TargetPlaybackTick();
    int32_t ax = 0, ay = 0;
    double dir[2] = {0, 0}, length = 0;
    lastGuideArrow(ax, ay, dir, length);
    const int32_t x = ax + static_cast<int32_t>(0.7 * length * dir[0]);
    const int32_t y = ay + static_cast<int32_t>(0.7 * length * dir[1]);
    gScriptedCodes = {-100};
    EXPECT_TRUE(touch(x, y)) << "on the arrow";
    EXPECT_EQ(gOpenedAt.size(), 1U);
    vedClearPendingMarks();
    EXPECT_FALSE(touch(x, y)) << "no playback, no arrow";
    resetTargetPlayback();
}

TEST_F(VideoWindows, thePaletteButtonsSitOnTheirGridWithTheCurrentColourLarger)
{
    VideoConfigWindow config(ScrRect(151, 110, 410, 345, ScrRect::kOriginSize), 1, 248);
    for (int32_t i = 0; i < kPaletteSize; ++i) {
        CountPtr<Control> button;
        ASSERT_TRUE(config.findChildById(static_cast<int16_t>(-i), button)) << i;
        const int s = i == 3 ? 70 : 50;
        EXPECT_EQ(*button->getRect(),
                  ScrRect((i % 3) * 75 - s / 2 + 215, (i / 3) * 75 - s / 2 + 50, s, s, ScrRect::kOriginSize))
            << "palette entry " << i;
    }
    config.close(false);
}

TEST_F(VideoWindows, aPaletteCodeSetsTheColourAndUndoTakesItBack)
{
    setCrosshairColor(65535);
    choose({0});
    EXPECT_EQ(gVedCrosshairColor, 0) << "black is id 0, a colour, not a tool";
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair);
    undoLast();
    EXPECT_EQ(gVedCrosshairColor, 65535);
    choose({-100});
    EXPECT_EQ(gVedCrosshairColor, 65535) << "ENTER, FINISH and QUIT leave the window open";
}

TEST_F(VideoWindows, toolCodesNeedACalibratedMagnificationForTheEdgeTools)
{
    calibrate(0.0);  // the camera's factory calibration taken back
    clearUndo();
    takeBoxes();
    choose({3});
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You must calibrate the pixel size to proceed."});
    EXPECT_EQ(window().toolButton(), 1);
    undoLast();
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair) << "nothing was pushed";
    calibrate(0.005);
    choose({3});
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kSingleEdge);
    EXPECT_EQ(window().toolButton(), 3);
    choose({2});
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kOffsetCrosshair);
    undoLast();
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kSingleEdge);
    EXPECT_EQ(getCrosshairMode(), videoTool::kSingleEdge);
}

TEST_F(VideoWindows, toolOptionsOpensTheOptionsWindowOutsideTheCalibrations)
{
    choose({100});
    ASSERT_EQ(gOptionsAt.size(), 1U);
    EXPECT_EQ(gOptionsAt[0], ScrRect(151, 110, 410, 385, ScrRect::kOriginSize));
    EXPECT_FALSE(window().configWindow().isValid()) << "the choice closed first";
    vedStartCircleCal();
    choose({100});
    EXPECT_EQ(gOptionsAt.size(), 1U) << "none while a calibration runs";
    vedCancelCalibration();
}

// The options window the live window opens runs the video windows' commands: its counts are locked
// while a measurement runs, and its Quit button closes it.
TEST_F(VideoWindows, theOptionsWindowsControlsAnswerThroughTheVideoCommands)
{
    std::vector<bool> countsOpen;
    bool thicknessOpen = false;
    gOptionsScript = [&](VideoOptionsWindow& options) {
        const CountPtr<Control>& counts = options.box(VideoOptionsWindow::kCircleCount);
        countsOpen.push_back(counts->canFocus());
        beginMeasurement(1, false);
        runEvents();
        countsOpen.push_back(counts->canFocus());
        thicknessOpen = options.box(VideoOptionsWindow::kThickness)->canFocus();
        gMeasurement.abandon();
        runEvents();
        countsOpen.push_back(counts->canFocus());
        touchChild(options, VideoOptionsWindow::kQuitId);
    };
    choose({100});
    EXPECT_EQ(countsOpen, (std::vector<bool>{true, false, true})) << "locked while a measurement runs";
    EXPECT_TRUE(thicknessOpen);
    EXPECT_TRUE(gOptionsAt.empty()) << "Quit closed the window";
    EXPECT_FALSE(window().optionsWindow().isValid());
}

TEST_F(VideoWindows, theConfigButtonRaisesNothingOutsideTheVideoViews)
{
    int raised = 0;
    static int* sRaised = nullptr;
    sRaised = &raised;
    const uint32_t id = EVT_Register("Video Config Event", 128, true, [](ParamList&, ParamList&) {
        ++*sRaised;
        return 0;
    });
    ParamList input, output;
    input.setShort(0, 1);
    for (int32_t mode : {0, 1, 2, 3, 4}) {
        testUnit().setViewMode(mode);
        raised = 0;
        CMD_Execute("Video Config Button", input, output);
        EVT_ProcessEvents();
        EXPECT_EQ(raised, mode == 0 || mode == 3 ? 1 : 0) << "view mode " << mode;
    }
    EVT_Unregister(id);
}

TEST_F(VideoWindows, theReadoutRowsFollowTheAxesAndTheShownFeature)
{
    struct Axes {
        bool z = gSystemConfig.isZAxisEnabled(), q = gSystemConfig.isQAxisEnabled();
        ~Axes()
        {
            gSystemConfig.setZAxisEnabled(z);
            gSystemConfig.setQAxisEnabled(q);
        }
    } axes;
    gSystemConfig.setZAxisEnabled(false);
    gSystemConfig.setQAxisEnabled(true);
    EXPECT_EQ(dro().getRowCount(), 3);
    EXPECT_STREQ(VideoDroControl::getAxisLabel(0), "X");
    EXPECT_STREQ(VideoDroControl::getAxisLabel(1), "Y");
    EXPECT_STREQ(VideoDroControl::getAxisLabel(2), "Q");
    const double at[4] = {1.0, 2.0, 0.0, 0.5};
    EXPECT_EQ(plainText(VideoDroControl::formatAxisValue(2, at)), "  28\xB0"
                                                                  "38'52\"")
        << "0.5 rad = 28.64789 degrees = 28 38' 52.4\"";
    gSystemConfig.setZAxisEnabled(true);
    // A rectangle measured in 3D: its four rows and its Z row, where four texts exist.
    CountPtr<Feature> rectangle(new RectangleFeature);
    rectangle->setProjection(Projection(Projection::k3D));
    gLastFeature = rectangle;
    gFeatureList->setDisp(true);
    EXPECT_EQ(dro().getRowCount(), 4);
    gFeatureList->setDisp(false);
    gLastFeature = CountPtr<Feature>();
}

// The readout of a shown line names its angle by the symbol font's "t" (theta), as the data page
// does: a row's value kind is its label's font; the values stay in font 0.
TEST_F(VideoWindows, theShownFeaturesAngleLabelIsDrawnInTheFontOfItsRow)
{
    struct AngleRows : Feature {
        AngleRows() { setMathFeat(CountPtr<MathFeat>(new MathLine)); }
        bool getResultRow(int32_t row, String& label, String& second, String& value, QuickString&, int32_t& kind,
                          LabelToggle&) override
        {
            static const char* const kLabels[] = {"X", "Y", "t"};
            static const char* const kValues[] = {"1.0", "2.0", "45\xB0"};
            if (row < 0 || row > 2)
                return false;
            label = kLabels[row];
            second = "";
            value = kValues[row];
            kind = row == 2 ? 2 : 0;
            return true;
        }
    };
    struct Glyphs : ScrContext {
        std::vector<int32_t> fonts;
        bool drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                             uint32_t y) override
        {
            fonts.push_back(getFont());
            return ScrContext::drawGlyphBitmap(bitmap, preColoured, rows, width, x, y);
        }
    };
    gLastFeature = CountPtr<Feature>(new AngleRows);
    gFeatureList->setDisp(true);
    ASSERT_EQ(dro().getRowCount(), 3);
    Glyphs context;
    dro().paint(context, 136, 95, 0);
    gFeatureList->setDisp(false);
    gLastFeature = CountPtr<Feature>();
    // X 1.0, Y 2.0, t 45°
    const std::vector<int32_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(context.fonts, expected);
}

TEST_F(VideoWindows, theReadoutDrawsOnlyChangedRowsInItsUpdatePass)
{
    // The alpha layer holds the translucent readout over the picture's top right.
    auto alphaPixels = [] {
        int drawn = 0;
        for (int y = 105; y < 210; ++y)
            for (int x = 560; x < 768; ++x)
                drawn += gFrameBuffer.alphaLayer()[gFrameBuffer.alphaIndex(x, y)] != 0 ? 1 : 0;
        return drawn;
    };
    ScrContext context;
    dro().paint(context, 136, 95, 0);
    EXPECT_GT(alphaPixels(), 0) << "the panel and its rows";
    const std::string x = plainText(dro().rowText(0));
    EXPECT_FALSE(x.empty());
    EXPECT_NE(x, "))))))))))") << "the row text took the value drawn";
    dro().paint(context, 136, 95, 1);
    EXPECT_EQ(plainText(dro().rowText(0)), x) << "an unchanged value stays";
}

// A box over the picture's middle leaves the readout's panel beside it: the panel shows with its
// digits over the live picture wherever the box does not cover it, whichever comes first, the
// next idle tick or the picture's next frame, after a paint under the box took the panel off the
// alpha layer; the box keeps its own pixels.
TEST_F(VideoWindows, besideABoxTheReadoutShowsItsPanelOverEveryFrame)
{
    // Three rows: the panel reaches into the box's place.
    struct ZAxis {
        bool z = gSystemConfig.isZAxisEnabled();
        ~ZAxis() { gSystemConfig.setZAxisEnabled(z); }
    } axis;
    gSystemConfig.setZAxisEnabled(true);
    ASSERT_EQ(dro().getRowCount(), 3);
    const int w = gFrameBuffer.videoWindow().width(), h = gFrameBuffer.videoWindow().height();
    ASSERT_GT(w * h, 0);
    ASSERT_NE(gFrameBuffer.lcdBits(), nullptr);
    const std::vector<uint8_t> grey(static_cast<std::size_t>(w) * h, 100);
    auto lcd = [](int x, int y) { return gFrameBuffer.lcdBits()[y * kScreenWidth + x]; };
    // Beside the box: the panel's fill right of the digits, between the first two rows; under the box,
    // a pixel of the strip within the panel's reach.
    const int px = 755, py = 133, bx = 580, by = 230;
    const ScrRect boxRect(200, 215, 600, 385);
    const uint16_t boxColour = 0xFFE0;
    enum class First { kTick, kFrame };
    for (const First first : {First::kTick, First::kFrame}) {
        SCOPED_TRACE(first == First::kTick ? "the tick first" : "the frame first");
        {
            ScrContext context;
            context.clearScreen(0);
            context.fillRect(141, 780, 100, 507, kVideoKey);
            dro().paint(context, 136, 95, 0);
        }
        ASSERT_TRUE(gFrameBuffer.showGreyPicture(grey.data(), w, h));
        const uint32_t panel = lcd(px, py);
        ASSERT_NE(panel, lcd(300, 450)) << "the panel blends over the picture";
        const std::string x = plainText(dro().rowText(0));

        // The box opens and draws itself; a paint under it clears the alpha layer.
        enterModal();
        gModalRects.push(CountPtr<ScrRect>(new ScrRect(boxRect)));
        {
            ScrContext context;
            context.fillRect(200, 600, 215, 385, boxColour);
            context.clearAlphaLayer();
        }
        const uint32_t box = lcd(bx, by);
        if (first == First::kFrame) {
            std::vector<uint8_t> next(grey);
            next[0] = 101;  // a new frame, the same picture beside the box
            ASSERT_TRUE(gFrameBuffer.showGreyPicture(next.data(), w, h));
        }
        MainVideoWindow::idleTick(nullptr);
        std::vector<uint8_t> later(grey);
        later[1] = 102;
        ASSERT_TRUE(gFrameBuffer.showGreyPicture(later.data(), w, h));
        EXPECT_EQ(lcd(px, py), panel) << "the panel beside the box";
        EXPECT_EQ(lcd(bx, by), box) << "the box under the panel's reach";
        EXPECT_EQ(plainText(dro().rowText(0)), x) << "the digits drawn again";

        CountPtr<ScrRect> top;
        gModalRects.pop(top);
        leaveModal();
    }
}

// Every glyph of a readout value is drawn whole: the ink of the row equals that of its characters
// drawn one by one on the same panel, at the first paint and after values of other lengths.
TEST_F(VideoWindows, theReadoutsDigitsStayWholeAsTheValueChanges)
{
    for (int32_t axis = 0; axis < 3; ++axis)
        gSetupSettings->setEncoderResolution(axis, 0.0001);
    const uint16_t* alpha = gFrameBuffer.alphaLayer();
    auto pixel = [alpha](int x, int y) { return alpha[gFrameBuffer.alphaIndex(x, y)]; };
    // Row 0's value: from just left of the value's pen (x 587) to the panel's right part, about its
    // baseline 125. The label "X" left of it ends at x 580: with the shade palettes that the first
    // start of the graphics builds, a glyph is drawn as a whole box, the label's reaching x 580.
    auto rowInk = [&](uint16_t panel) {
        int ink = 0;
        for (int y = 108; y < 132; ++y)
            for (int x = 584; x < 730; ++x)
                ink += pixel(x, y) != panel ? 1 : 0;
        return ink;
    };
    auto glyphInk = [&](const std::string& text, uint16_t panel) {
        ScrContext context;
        context.pushState();
        context.setAlphaLayer(true);
        context.setColor(2);
        context.setFont(0);
        context.setFontSize(16);
        int ink = 0;
        for (const char c : text) {
            context.fillRect(560, 620, 400, 440, panel);
            int32_t x = 570, y = 430;
            drawChar(context, static_cast<unsigned char>(c), x, y, false);
            for (int py = 400; py <= 440; ++py)
                for (int px = 560; px <= 620; ++px)
                    ink += pixel(px, py) != panel ? 1 : 0;
        }
        context.fillRect(560, 620, 400, 440, 0);
        context.popState();
        return ink;
    };
    ScrContext context;
    int32_t pass = 0;
    for (const double x : {0.0, -0.525, 12.34, 3.0, -123.4567}) {
        SCOPED_TRACE(x);
        gDatum->setAxisCount(0, x / 0.0001);
        dro().paint(context, 136, 95, pass);
        pass = 1;
        const uint16_t panel = pixel(740, 120);
        const std::string text = plainText(dro().rowText(0));
        ASSERT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(rowInk(panel), glyphInk(text, panel)) << text;
    }
}

// The points of the last finished measurement stay marked until a touch on the picture or a key.
TEST_F(VideoWindows, aTouchOnThePictureOrAKeyTakesTheKeptMarkersAway)
{
    CountPtr<ProbedPointList> points(new ProbedPointList);
    points->addPoint(ProbedPt(PosVec(1, 2, 0), UnitVec(1, 0, 0), CountPtr<ProbeTip>()));
    const std::function<void()> ways[] = {[&] { EXPECT_FALSE(touch(250, 420)) << "away from the strips"; },
                                          [&] { window().keyPress(5); }};
    for (const auto& way : ways) {
        keepPointMarkers(points);
        ASSERT_EQ(keptPointCount(), 1);
        way();
        EXPECT_EQ(keptPointCount(), 0);
    }
}

TEST_F(VideoWindows, theCollapsedReadoutOfAPolarDisplayReturnsToThePanel)
{
    const int32_t mode = gDisplaySettings->getDisplayMode();
    const bool zeroing = gVedAllowDroZeroing;
    gVedAllowDroZeroing = true;
    const ScrRect& panel = *dro().getRect();
    const ScrPoint onButton(panel.getRight() - 10, panel.getTop() + 10);
    ASSERT_TRUE(dro().touchPress(onButton, 0));
    EXPECT_EQ(dro().getMode(), 1);
    gDisplaySettings->setDisplayMode(1);
    ASSERT_TRUE(dro().touchPress(onButton, 0));
    EXPECT_EQ(dro().getMode(), 0) << "never the zero buttons in polar display";
    gDisplaySettings->setDisplayMode(0);
    ASSERT_TRUE(dro().touchPress(onButton, 0));
    ASSERT_TRUE(dro().touchPress(onButton, 0));
    EXPECT_EQ(dro().getMode(), 2);
    beginMeasurement(1, false);
    runEvents();
    EXPECT_FALSE(dro().touchPress(ScrPoint(panel.getLeft() + 20, panel.getTop() + 45), 0))
        << "a zero row while measuring does nothing";
    gDisplaySettings->setDisplayMode(mode);
    gVedAllowDroZeroing = zeroing;
}

TEST_F(VideoWindows, theFullWindowGoesBackToTheLiveViewOnAnyKeyButEnter)
{
    FullVideoWindow full;
    EXPECT_EQ(full.getId(), kVideoWindowId);
    EXPECT_EQ(*full.getRect(), ScrRect(0, 0, 799, 599));
    mainWindow()->setViewMode(3, false);
    ASSERT_EQ(gViewMode, 3);
    EXPECT_FALSE(full.keyPress(16));
    EXPECT_EQ(gViewMode, 3) << "ENTER stays";
    EXPECT_FALSE(full.keyPress(5));
    EXPECT_EQ(gViewMode, 0) << "a digit returns";
    EXPECT_TRUE(full.touchPress(ScrPoint(10, 10), 0));
}

}  // namespace
