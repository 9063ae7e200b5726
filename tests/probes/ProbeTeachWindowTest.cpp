#include "ProbesFixture.h"

#include "devices/InputEvents.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenFixture.h"
#include "misc/SetupSettings.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "ui/EditBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every glyph drawn: where and at which size.
struct Glyph {
    int32_t x, y, size;
    bool operator==(const Glyph&) const = default;
};

struct GlyphContext : ScrContext {
    std::vector<Glyph> glyphs;
    bool drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                         uint32_t y) override
    {
        glyphs.push_back({int32_t(x), int32_t(y), getFontSize()});
        return ScrContext::drawGlyphBitmap(bitmap, preColoured, rows, width, x, y);
    }
};

std::vector<CountPtr<Control>> editBoxes(Window& window)
{
    std::vector<CountPtr<Control>> boxes;
    ControlList* children = window.getChildren();
    CountPtr<Control> child;
    for (auto* at = children->firstPos(); children->validPos(at); at = children->nextPos(at))
        if (children->getPos(at, child) && dynamic_cast<EditBox*>(&*child) != nullptr)
            boxes.push_back(child);
    return boxes;
}

}  // namespace

class ProbeTeachWindowTest : public ProbesTest {
protected:
    // The window's texts, its "of #" given.
    static void addTexts(const char* of)
    {
        static const char* const kTexts[][2] = {
            {"TeachingPosition", "Teaching Position:"},
            {"TeachingProbe", "Teaching Probe:"},
            {"Points", "Points"},
            {"NeedMorePoints", "You need to enter more points before finishing the measurement."},
        };
        for (const auto& text : kTexts)
            gCurrentText->add(text[0], "", text[1]);
        gCurrentText->add("OfNeeded", "", of);
    }
    void SetUp() override
    {
        ProbesTest::SetUp();
        addTexts("of #");
        gProbeSettings.setQualificationSphereDiameter(10.0);
        startProbeHolderManager();
        gProbeHolderManager->createHolder(1);
    }
    void TearDown() override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->close(false);
        mWindow = CountPtr<Control>();
        gProbeWindowPage = 0;
        ProbesTest::TearDown();
    }
    ProbeWindow& open()
    {
        mWindow = openProbeWindow();
        EXPECT_TRUE(mWindow.isValid());
        return static_cast<ProbeWindow&>(*mWindow);
    }
    static std::string currentTag()
    {
        CountPtr<ProbeTip> tip;
        gProbeHolderManager->getCurrentTip(tip);
        return plainText(tip->getTag());
    }

    CountPtr<Control> mWindow;
};

TEST_F(ProbeTeachWindowTest, theWindowIsCentredAndAlwaysOpensOnTheSelector)
{
    ProbeWindow& window = open();
    EXPECT_EQ(gProbeWindow, &window);
    EXPECT_TRUE(probes().isProbeWindowOpen());
    const ScrRect& rect = *window.getRect();
    EXPECT_EQ(rect.getLeft(), 260);
    EXPECT_EQ(rect.getTop(), 170);
    EXPECT_EQ(rect.getRight(), 540);
    EXPECT_EQ(rect.getBottom(), 430);
    EXPECT_EQ(window.childCount(), 0) << "the star's selector page";
    EXPECT_FALSE(openProbeWindow().isValid()) << "one at a time";
    probes().probeWindowButton(1);
    EXPECT_EQ(gProbeWindowPage, 1);
    EXPECT_EQ(window.childCount(), 15);
    gProbeWindow->close(true);
    EXPECT_EQ(gProbeWindow, nullptr);
    EXPECT_EQ(gProbeWindowPage, 0);
    EXPECT_FALSE(probes().isProbeWindowOpen());
    ProbeWindow& again = open();
    EXPECT_EQ(again.childCount(), 0);
    EXPECT_EQ(gProbeWindowPage, 0);
}

// The properties page's buttons, touched, run the screens' teach, locate and reset with their id.
TEST_F(ProbeTeachWindowTest, thePropertiesButtonsTeachLocateAndReset)
{
    ProbeWindow& window = open();
    probes().probeWindowButton(1);
    takeCommands();
    struct Case {
        ScrPoint at;
        const char* command;
    };
    for (const Case& c : {Case{ScrPoint(440, 220), "Teach Probe 0"}, Case{ScrPoint(440, 273), "Locate Now 0"},
                          Case{ScrPoint(440, 389), "Reset Probe Data 0"}}) {
        EXPECT_TRUE(window.touchPress(c.at, 0)) << c.command;
        window.touchRelease(c.at);
        EXPECT_EQ(takeCommands(), std::vector<std::string>{c.command});
    }
    EXPECT_EQ(gProbeWindowPage, 1);
}

// The tabs answer just above and left of the window; the properties' edits are kept on the way
// back to the selector.
TEST_F(ProbeTeachWindowTest, theTabsSwitchThePages)
{
    ProbeWindow& window = open();
    EXPECT_TRUE(window.touchPress(ScrPoint(400, 195), 0));
    EXPECT_EQ(gProbeWindowPage, 1);
    ASSERT_EQ(window.childCount(), 15);
    std::vector<CountPtr<Control>> boxes = editBoxes(window);
    ASSERT_EQ(boxes.size(), 5U);
    boxes[0]->setValue(2.5);
    EXPECT_TRUE(window.touchPress(ScrPoint(252, 162), 0));
    EXPECT_EQ(gProbeWindowPage, 0);
    EXPECT_EQ(window.childCount(), 0);
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    EXPECT_EQ(tip->getOffset().x(), 2.5);
    EXPECT_TRUE(window.touchPress(ScrPoint(465, 165), 0));
    EXPECT_EQ(gProbeWindowPage, 1);
}

// A single-tip holder has no selector: the tab areas are its properties page like the rest.
TEST_F(ProbeTeachWindowTest, aSingleTipHolderIgnoresTheTabs)
{
    gProbeHolderManager->createHolder(0);
    ProbeWindow& window = open();
    ASSERT_EQ(window.childCount(), 15);
    std::vector<CountPtr<Control>> boxes = editBoxes(window);
    window.touchPress(ScrPoint(400, 195), 0);
    window.touchPress(ScrPoint(300, 165), 0);
    EXPECT_EQ(gProbeWindowPage, 0);
    EXPECT_EQ(editBoxes(window), boxes) << "the page the holder built stays";
    // Without a selector FINISH keeps the edits.
    ASSERT_EQ(boxes.size(), 5U);
    boxes[1]->setValue(-3.25);
    EXPECT_TRUE(window.keyPress(kKeyFinish));
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    EXPECT_EQ(tip->getOffset().y(), -3.25);
}

TEST_F(ProbeTeachWindowTest, aTouchOnTheSelectorChoosesTheTip)
{
    ProbeWindow& window = open();
    gProbeHolderManager->warnIfTipNotQualified();
    takeBoxes();
    takeTones();
    // The left tip's ball: its touch area lies at (44, 124) in the window.
    EXPECT_TRUE(window.touchPress(ScrPoint(260 + 60, 170 + 140), 0));
    EXPECT_EQ(currentTag(), "ProbeTipLeft");
    EXPECT_EQ(takeTones(), tonesOf(1));
    // Dragging over another ball selects it too.
    EXPECT_TRUE(window.touchMove(ScrPoint(260 + 190, 170 + 155), 0));
    EXPECT_EQ(currentTag(), "ProbeTipFront");
    // Another tip was chosen: the warning of an unqualified tip comes again.
    gProbeHolderManager->warnIfTipNotQualified();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"The probe tip is not qualified."});
    // The properties page takes no selector touches.
    probes().probeWindowButton(1);
    takeTones();
    window.touchPress(ScrPoint(260 + 60, 170 + 140), 0);
    EXPECT_EQ(currentTag(), "ProbeTipFront");
}

TEST_F(ProbeTeachWindowTest, finishAndQuitCloseTheWindow)
{
    struct Case {
        int32_t key;
        bool qualified;
        std::vector<std::string> posted;
    };
    for (const Case& c :
         {Case{kKeyFinish, false, {"Teach Probe 1"}}, Case{kKeyFinish, true, {}}, Case{kKeyQuit, false, {}}}) {
        CountPtr<ProbeTip> tip;
        gProbeHolderManager->getCurrentTip(tip);
        tip->setQualified(c.qualified);
        ProbeWindow& window = open();
        pushTitleMessage(String("Probe change"));
        holder()->selectTip(holder()->findTip(String("ProbeTipBack")));
        holder()->findTip(String("ProbeTipBack"))->setQualified(c.qualified);
        EXPECT_TRUE(window.keyPress(c.key)) << c.key;
        EXPECT_EQ(gProbeWindow, nullptr) << c.key;
        EXPECT_EQ(takeCommands(), c.posted) << c.key << " " << c.qualified;
        EXPECT_EQ(titleMessageCount(), 0);
        // The holder was saved as it was left.
        String tag;
        sramRead(ProbeSettings::kSection, "PiTag0", tag);
        EXPECT_EQ(plainText(tag), "ProbeTipBack");
    }
    // Other keys stay in the window.
    ProbeWindow& window = open();
    EXPECT_TRUE(window.keyPress(kKeyCancel));
    EXPECT_TRUE(window.keyPress(kKeyEnter));
    EXPECT_EQ(gProbeWindow, &window);
}

TEST_F(ProbeTeachWindowTest, duringAQualificationTheKeysDriveIt)
{
    setAutoFinish(false);
    gSetupSettings->setFwdSphere(4);
    ProbeWindow& window = open();
    gProbeHolderManager->setCalibrating(true);
    gProbeSettings.setHardProbe(false);
    EXPECT_TRUE(window.keyPress(kKeyEnter));
    EXPECT_EQ(gProbeHolderManager->getQualificationPointCount(), 0U) << "a triggering probe enters its own points";
    gProbeSettings.setHardProbe(true);
    EXPECT_TRUE(window.keyPress(kKeyEnter));
    EXPECT_TRUE(window.keyPress(kKeyEnter));
    EXPECT_EQ(gProbeHolderManager->getQualificationPointCount(), 2U);
    EXPECT_TRUE(window.keyPress(kKeyCancel));
    EXPECT_EQ(gProbeHolderManager->getQualificationPointCount(), 1U);
    EXPECT_TRUE(window.keyPress(kKeyFinish));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You need to enter more points before finishing the measurement."});
    EXPECT_TRUE(gProbeHolderManager->isCalibrating());
    EXPECT_EQ(gProbeWindow, &window);
    EXPECT_TRUE(window.keyPress(kKeyQuit));
    EXPECT_FALSE(gProbeHolderManager->isCalibrating());
    EXPECT_EQ(gProbeWindow, &window) << "QUIT ends the qualification, not the window";
}

// With fixed point counts the display says how many points of how many were taken.
TEST_F(ProbeTeachWindowTest, theQualificationDisplayCountsThePoints)
{
    setAutoFinish(true);
    gSetupSettings->setFwdSphere(4);
    ProbeWindow& window = open();
    gProbeHolderManager->setCalibrating(true);
    gProbeHolderManager->addQualificationPoint(PosVec(6, 0, 0), UnitVec(-1, 0, 0));
    gProbeHolderManager->addQualificationPoint(PosVec(-6, 0, 0), UnitVec(1, 0, 0));
    // The same texts drawn by hand where the display puts them, the last glyphs drawn.
    const ScrRect& rect = *window.getRect();
    const char* of = "  of  ";
    const auto drawnLast = [&](bool ofTotal) {
        GlyphContext shown;
        window.paint(shown, 0, 0, 0);
        GlyphContext expected;
        int32_t x = rect.getLeft() + 30;
        int32_t y = rect.getTop() + 100;
        const auto text = [&](const char* t, int32_t size) {
            expected.setFontSize(size);
            drawString(expected, String(t), x, y);
        };
        text("Teaching Position:", 20);
        x = rect.getLeft() + 30;
        y += 30;
        text("Bottom", 20);
        x = rect.getLeft() + 30;
        y += 50;
        text("2", 30);
        if (ofTotal) {
            text(of, 20);
            text("4", 30);
        }
        x += 10;
        text("Points", 20);
        if (expected.glyphs.empty() || shown.glyphs.size() < expected.glyphs.size())
            return false;
        return std::equal(expected.glyphs.begin(), expected.glyphs.end(),
                          shown.glyphs.end() - std::ptrdiff_t(expected.glyphs.size()));
    };
    EXPECT_TRUE(drawnLast(true));
    EXPECT_FALSE(drawnLast(false));
    EXPECT_EQ(window.childCount(), 0);
    // The "of" is the unit's language's.
    {
        KeepGlobal<CountPtr<TextList>> kept(gCurrentText);
        gCurrentText = new TextList;
        gCurrentText->init();
        addTexts("von #");
        of = "  von  ";
        EXPECT_TRUE(drawnLast(true));
        of = "  of  ";
    }
    // Counting freely, only the points taken.
    setAutoFinish(false);
    EXPECT_TRUE(drawnLast(false));
    EXPECT_FALSE(drawnLast(true));
}

// Each point taken or removed shows its new count on the screen at once.
TEST_F(ProbeTeachWindowTest, theShownCountFollowsEachPointTakenOrRemoved)
{
    screentest::startScreen(false);
    setAutoFinish(false);
    open();
    gProbeHolderManager->setCalibrating(true);
    const uint64_t none = screentest::screenHash();
    gProbeHolderManager->addQualificationPoint(PosVec(6, 0, 0), UnitVec(-1, 0, 0));
    const uint64_t one = screentest::screenHash();
    EXPECT_NE(one, none) << "the point taken is counted on the screen";
    gProbeHolderManager->removeLastQualificationPoint();
    EXPECT_EQ(screentest::screenHash(), none) << "the point removed is gone from the count";
    gFrameBuffer.freeLayerBuffers();
}

// Through the panel: the window runs modally until FINISH ends it.
TEST_F(ProbeTeachWindowTest, theWindowRunsUntilItIsClosed)
{
    mHost.pause(100);
    mHost.keyDown(0x46);
    runProbeWindow();
    EXPECT_EQ(gProbeWindow, nullptr);
    EXPECT_TRUE(mHost.scriptDone());
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"Teach Probe 1"}) << "the tip is not qualified";
}

// A change of probe (the probe button, a tip announced on the sphere) runs the window only with a
// holder manager, no qualification or location running and no window open: FINISH queued is left
// for the one run allowed.
TEST_F(ProbeTeachWindowTest, aChangeOfProbeRunsTheWindowOnlyWhenNothingElseRuns)
{
    Probes& service = probesService();
    mHost.pause(100);
    mHost.keyDown(0x46);
    {
        KeepGlobal<CountPtr<ProbeHolderManager>> kept{gProbeHolderManager};
        gProbeHolderManager = CountPtr<ProbeHolderManager>();
        service.changeProbe();
    }
    gProbeHolderManager->setCalibrating(true);
    service.changeProbe();
    gProbeHolderManager->setCalibrating(false);
    gProbeHolderManager->setLocatingSphere(true);
    service.changeProbe();
    gProbeHolderManager->setLocatingSphere(false);
    open();
    service.changeProbe();
    gDesktop->removeChild(&*mWindow);
    mWindow = CountPtr<Control>();
    ASSERT_EQ(gProbeWindow, nullptr);
    EXPECT_FALSE(mHost.scriptDone()) << "no window ran while something else did";
    service.changeProbe();
    EXPECT_EQ(gProbeWindow, nullptr);
    EXPECT_TRUE(mHost.scriptDone()) << "the window ran until FINISH";
    EXPECT_EQ(takeCommands(), std::vector<std::string>{"Teach Probe 1"});
}

// QUIT in the main window ends the qualification and the location after it, and the open window
// lays out its page again (its edit boxes made anew) in place of the qualification display.
TEST_F(ProbeTeachWindowTest, quitEndsTheCalibrationAndTheWindowShowsItsPageAgain)
{
    ProbeWindow& window = open();
    EXPECT_TRUE(window.touchPress(ScrPoint(400, 195), 0));
    ASSERT_EQ(gProbeWindowPage, 1);
    const std::vector<CountPtr<Control>> before = editBoxes(window);
    ASSERT_FALSE(before.empty());
    gProbeHolderManager->setCalibrating(true);
    gProbeHolderManager->setQualifyAfterLocate(true);
    EXPECT_TRUE(press(kKeyQuit));
    EXPECT_FALSE(gProbeHolderManager->isCalibrating());
    EXPECT_FALSE(gProbeHolderManager->isQualifyAfterLocate());
    EXPECT_EQ(gProbeWindowPage, 1);
    const std::vector<CountPtr<Control>> after = editBoxes(window);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(&*after[0], &*before[0]) << "the page is laid out anew";
}
