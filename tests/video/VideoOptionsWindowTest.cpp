// The video options window on the measurement's desktop over the fake host: opened over the
// stored settings, typed into through touches and keys, closed by its buttons, keys and a touch
// outside as the live window's handler of "Video Options Event" does it.
#include "VideoFixture.h"

#include "devices/InputEvents.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/Measurement.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "storage/SramApi.h"
#include "ui/DesktopWindow.h"
#include "ui/EditBox.h"
#include "video/core/VideoOptionsWindow.h"
#include "video/core/VideoSettings.h"
#include "video/windows/BusNames.h"
#include "video/windows/VideoLibrary.h"

#include <string>

namespace {

// Drives the options window with touches and keys, then compares the stored settings and their
// loaded copies with what was typed. Finishing or quitting raises the options event, and
// handleOptions stores and closes once runEvents delivers it. The handler, the helpers and the
// tests share gOpen, so it has to be null when the window is gone. Stored values must be written
// before open(), which fills the boxes from them.
constexpr int kWindowLeft = 100;
constexpr int kWindowTop = 60;

// Plain pointer for typed access, while mWindow holds the counted reference; null means no window
// is open.
VideoOptionsWindow* gOpen = nullptr;

// What the live window does with the event: every code but the quit code reaches apply, then
// the window closes.
int32_t handleOptions(ParamList& arguments, ParamList&)
{
    int16_t code = 0;
    arguments.getShort(0, code);
    if (gOpen == nullptr)
        return 0;
    // Applied before the close, while the boxes still hold the typed texts.
    if (code != VideoOptionsWindow::kQuitCode)
        gOpen->apply(code);
    gOpen->close(false);
    gOpen = nullptr;
    return 0;
}

class VideoOptions : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        // The count boxes' query and the buttons' command are the video windows'.
        registerVideoLibrary();
        EVT_Register("Video Options Event", 128, true, handleOptions);
        mHadDisplay = gDisplaySettings.isValid();
        // An object made here is dropped again in TearDown; one that was already there stays and
        // gets its radix back.
        if (!mHadDisplay)
            gDisplaySettings = new DisplaySettings();
        mWasEuro = gDisplaySettings->isEuroRadix();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave its window open, so it is closed while
        // mWindow still holds it.
        if (gOpen != nullptr)
            gOpen->close(false);
        gOpen = nullptr;
        mWindow = CountPtr<Control>();
        gDisplaySettings->setEuroRadix(mWasEuro);
        if (!mHadDisplay)
            gDisplaySettings = nullptr;
        gMeasurement.abandon();
        resetVedSettings();
        VideoTest::TearDown();
    }

    void open()
    {
        gOpen = new VideoOptionsWindow(ScrRect(kWindowLeft, kWindowTop, 410, 385, ScrRect::kOriginSize),
                                       cmd::kVedOptionsButton.text, cmd::kVedIsMeasuring.text);
        mWindow = CountPtr<Control>(gOpen);
        gDesktop->addChild(mWindow);
    }
    static std::string text(VideoOptionsWindow::Row row)
    {
        // The text pointer can be null, and a std::string must not be built from null.
        const QuickString value = gOpen->box(row)->getValueText();
        return value.c_str() != nullptr ? value.c_str() : "";
    }
    static void key(int32_t code) { desktopKeyHandler(nullptr, code, 1); }
    // A touch on the row's box, then the text on the keypad.
    static void type(int32_t row, const char* typed)
    {
        // The rows stand 30 pixels apart, so row 2 is touched at x 325, y 160. The touch gives the
        // box the focus, and the keys that follow go to it.
        gDesktop->touchPress(ScrPoint(kWindowLeft + 225, kWindowTop + 40 + 30 * row), 0);
        // Takes digits and the point; a minus or a comma would give a wrong key code, so such
        // texts are set with setValueText.
        for (const char* c = typed; *c != '\0'; ++c)
            key(*c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
    }
    static int32_t stored(const char* key) { return sramRead(vedKeys::kSection, key, int32_t{-99}); }
    static double storedDouble(const char* key) { return sramRead(vedKeys::kSection, key, -99.0); }
    // Known values that differ from those typed in the tests, so a setting left alone can be told
    // from a stored one.
    static void storeAll()
    {
        for (const char* key : {"circlePoints", "arcPoints", "linePoints"})
            sramWrite(vedKeys::kSection, key, int32_t{20});
        sramWrite(vedKeys::kSection, "crosshairTimeout", int32_t{2000});
        sramWrite(vedKeys::kSection, "edgeTimeout", int32_t{350});
        sramWrite(vedKeys::kSection, "resetDistance", 0.002);
        sramWrite(vedKeys::kSection, "crosshairThickness", int32_t{2});
        sramWrite(vedKeys::kSection, "crosshairAngle", 10.0);
    }

    CountPtr<Control> mWindow;
    bool mHadDisplay = false;
    bool mWasEuro = false;
};

// Times are stored in milliseconds and shown in seconds: 350 reads 0.35, or 0,35 with the euro
// radix.
TEST_F(VideoOptions, opensOverTheStoredSettingsWithTheTimesInSeconds)
{
    sramWrite(vedKeys::kSection, "circlePoints", int32_t{21});
    sramWrite(vedKeys::kSection, "crosshairThickness", int32_t{3});
    open();
    EXPECT_EQ(gModalRects.count(), 1);
    EXPECT_EQ(text(VideoOptionsWindow::kCrosshairTimeout), "2");
    EXPECT_EQ(text(VideoOptionsWindow::kEdgeTimeout), "0.35");
    EXPECT_EQ(text(VideoOptionsWindow::kCircleCount), "21");
    EXPECT_EQ(text(VideoOptionsWindow::kArcCount), "16") << "the default of a fresh unit";
    EXPECT_EQ(text(VideoOptionsWindow::kThickness), "3");
    EXPECT_DOUBLE_EQ(gOpen->box(VideoOptionsWindow::kResetDistance)->getValue(), 0.002);
    EXPECT_TRUE(gOpen->box(VideoOptionsWindow::kCircleCount)->hasFocus());
    gOpen->close(false);
    gOpen = nullptr;

    gDisplaySettings->setEuroRadix(true);
    open();
    EXPECT_EQ(text(VideoOptionsWindow::kEdgeTimeout), "0,35");
}

// 150 is stored as 99, 1 rises to the arc minimum of 3 set below, and 1.5 seconds become 1500. The
// edge timeout is not typed, so it must survive the trip from 350 to 0.35 and back.
TEST_F(VideoOptions, finishStoresTheTypedValuesWithinTheirLimits)
{
    storeAll();
    gSetupSettings->setFwdArc(3);
    open();
    type(VideoOptionsWindow::kCircleCount, "150");
    type(VideoOptionsWindow::kArcCount, "1");
    type(VideoOptionsWindow::kLineCount, "44");
    type(VideoOptionsWindow::kCrosshairTimeout, "1.5");
    type(VideoOptionsWindow::kThickness, "4");
    key(kKeyFinish);
    runEvents();
    EXPECT_EQ(gOpen, nullptr) << "closed";
    EXPECT_EQ(gModalRects.count(), 0);
    EXPECT_EQ(stored("circlePoints"), 99);
    EXPECT_EQ(stored("arcPoints"), 3) << "raised to the fit minimum";
    EXPECT_EQ(stored("linePoints"), 44);
    EXPECT_EQ(stored("crosshairTimeout"), 1500);
    EXPECT_EQ(stored("edgeTimeout"), 350);
    EXPECT_EQ(stored("crosshairThickness"), 4);
    EXPECT_EQ(gVedCrosshairTimeout, 1500) << "the copies are reloaded";
    EXPECT_EQ(gVedCrosshairThickness, 4);
}

// The point key enters the display's radix, so the boxes hold commas, yet the stored numbers are
// 0.004 and 1.5 and half a second becomes 500.
TEST_F(VideoOptions, theResetDistanceAndTheAngleTakeTheDecimalCommaToo)
{
    storeAll();
    gDisplaySettings->setEuroRadix(true);
    open();
    type(VideoOptionsWindow::kResetDistance, "0.004");
    type(VideoOptionsWindow::kAngle, "1.5");
    type(VideoOptionsWindow::kEdgeTimeout, "0.5");
    EXPECT_EQ(text(VideoOptionsWindow::kEdgeTimeout), "0,5") << "typed with the display's radix";
    key(kKeyFinish);
    runEvents();
    EXPECT_DOUBLE_EQ(storedDouble("resetDistance"), 0.004);
    EXPECT_DOUBLE_EQ(storedDouble("crosshairAngle"), 1.5);
    EXPECT_EQ(stored("edgeTimeout"), 500);
    EXPECT_DOUBLE_EQ(gVedResetDistance, 0.004);
}

// The box texts as the store reads them: the timeouts take the decimal comma and truncate.
TEST_F(VideoOptions, theStoreReadsTimesCountsAndThickness)
{
    // 1.2345 s is 1234.5 ms and truncates to 1234. Empty, non-numeric and negative times store 0,
    // whereas a refused thickness keeps the 2 from storeAll.
    struct Case {
        const char* crosshair;
        const char* edge;
        const char* thickness;
        int32_t crosshairMs, edgeMs, storedThickness;
    };
    const Case cases[] = {
        {"1.2345", "0,5", "1", 1234, 500, 1},
        {"", "abc", "5", 0, 0, 2},
        {"-1", "-0,2", "-1", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crosshair);
        storeAll();
        open();
        gOpen->box(VideoOptionsWindow::kCrosshairTimeout)->setValueText(QuickString(c.crosshair));
        gOpen->box(VideoOptionsWindow::kEdgeTimeout)->setValueText(QuickString(c.edge));
        gOpen->box(VideoOptionsWindow::kThickness)->setValueText(QuickString(c.thickness));
        gOpen->box(VideoOptionsWindow::kAngle)->setValueText(QuickString("12.5"));
        // Called without the event, so handleOptions does not run and the window is closed by hand
        // below.
        gOpen->apply(VideoOptionsWindow::kFinishId);
        EXPECT_EQ(stored("crosshairTimeout"), c.crosshairMs);
        EXPECT_EQ(stored("edgeTimeout"), c.edgeMs);
        EXPECT_EQ(stored("crosshairThickness"), c.storedThickness) << "above 4 or negative: kept";
        EXPECT_DOUBLE_EQ(storedDouble("crosshairAngle"), 12.5) << "the rest is stored";
        EXPECT_EQ(stored("circlePoints"), 20);
        gOpen->close(false);
        gOpen = nullptr;
    }
}

// The ways are the Quit button, the Quit key, a touch outside and an unrelated code. Two boxes are
// changed first, so a wrong store would show as 50 or 1 instead of 20 and 2.
TEST_F(VideoOptions, quitQuitKeyTouchOutsideAndOtherCodesStoreNothing)
{
    storeAll();
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        open();
        type(VideoOptionsWindow::kCircleCount, "50");
        type(VideoOptionsWindow::kThickness, "1");
        if (way == 0) {
            gDesktop->touchPress(ScrPoint(kWindowLeft + 100, kWindowTop + 320), 0);
            gDesktop->touchRelease(ScrPoint(kWindowLeft + 100, kWindowTop + 320));
        } else if (way == 1) {
            // The first press puts the focused thickness box back from 1 to 2 and leaves the
            // window open; the second one closes it.
            key(kKeyQuit);
            EXPECT_EQ(text(VideoOptionsWindow::kThickness), "2") << "the first QUIT undoes the entry";
            runEvents();
            ASSERT_NE(gOpen, nullptr);
            key(kKeyQuit);
        } else if (way == 2) {
            // The point lies left of and above the window. gOpen is cleared before the events run,
            // so the handler finds nothing to close; the empty modal list at the end shows the
            // touch closed it.
            gDesktop->touchPress(ScrPoint(10, 10), 0);
            gOpen = nullptr;
        } else {
            // An unrelated code stores nothing and leaves the window open, so this way expects
            // gOpen to be set still.
            gOpen->apply(101);
        }
        runEvents();
        EXPECT_EQ(gOpen == nullptr, way < 3) << "closed by the button, the key or the touch";
        EXPECT_EQ(stored("circlePoints"), 20);
        EXPECT_EQ(stored("crosshairThickness"), 2);
        if (gOpen != nullptr)
            gOpen->close(false);
        gOpen = nullptr;
        EXPECT_EQ(gModalRects.count(), 0);
    }
}

TEST_F(VideoOptions, whileMeasuringTheCountsAreLockedAndStoredUnchanged)
{
    storeAll();
    beginMeasurement(1, false);
    runEvents();
    ASSERT_TRUE(isMeasuring());
    open();
    // The locked box ignores the digits and keeps 20, while the timeout box still takes 3 and
    // stores 3000.
    type(VideoOptionsWindow::kCircleCount, "50");
    EXPECT_EQ(text(VideoOptionsWindow::kCircleCount), "20");
    type(VideoOptionsWindow::kCrosshairTimeout, "3");
    gDesktop->touchPress(ScrPoint(kWindowLeft + 260, kWindowTop + 320), 0);
    gDesktop->touchRelease(ScrPoint(kWindowLeft + 260, kWindowTop + 320));
    runEvents();
    EXPECT_EQ(gOpen, nullptr) << "Finish closed it";
    EXPECT_EQ(stored("circlePoints"), 20);
    EXPECT_EQ(stored("crosshairTimeout"), 3000);
}

TEST_F(VideoOptions, paintsItsPanelUnlessHidden)
{
    open();
    const int x = kWindowLeft + 380, y = kWindowTop + 200;  // inside, right of every box
    ScrContext context;
    fillScreen(0x1234);
    gOpen->paint(context, 0, 0, 0);
    EXPECT_NE(pixel(x, y), 0x1234) << "the rounded panel";
    EXPECT_EQ(pixel(kWindowLeft + 420, y), 0x1234) << "outside";
    EXPECT_FALSE(gOpen->isDirty());
    gOpen->setHidden(true);
    // Filled again, because the panel from the first paint would otherwise still be on the screen.
    fillScreen(0x1234);
    gOpen->paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(x, y), 0x1234);
}

// sramWrite goes past the window and its limits, so the load itself has to raise -5 and -1 to 0.
TEST_F(VideoOptions, aStoredNegativeTimeLoadsAsZero)
{
    sramWrite(vedKeys::kSection, "crosshairTimeout", int32_t{-5});
    sramWrite(vedKeys::kSection, "edgeTimeout", int32_t{-1});
    loadVedSettings();
    EXPECT_EQ(gVedCrosshairTimeout, 0);
    EXPECT_EQ(gVedEdgeTimeout, 0);
}

}  // namespace
