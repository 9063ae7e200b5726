// The software fence page on the real setup frame with the magnification list and the CNC board
// on the stage: its columns and sections, what a save stores and sends, the teach of both fences
// from two machine positions with its message boxes answered from the main loop's idle tick, and
// the buttons that run "SoftwareFenceButton".
#include "CncPageFixture.h"

#include "cnc/CncFencePage.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "ui/DesktopWindow.h"
#include "video/core/Magnification.h"

namespace {

using Fence = CncSoftwareFenceSetupWindow;
using Teach = CncSoftFenceTeachSelectAxes;

// The command that fenceDatagrams() filters for. The tests expect four of them each time the
// fences are applied.
constexpr uint16_t kSetupSoftwareFence = 0x0A20;

// Tests queue their replies in mScript and then touch a button, because the teach runs its window
// and prompts before the touch returns. What the board received is judged by comparing it with a
// fresh application of the stored settings, so no test spells out the command words of a limit.
class CncFencePage : public CncPageTest {
protected:
    void SetUp() override
    {
        CncPageTest::SetUp();
        // The list is emptied and loaded for each test, so that a fence changed in memory by an
        // earlier one is not carried over.
        gMagnificationList.reset();
        gMagnificationList.load();
    }
    void TearDown() override
    {
        gMagnificationList.reset();
        CncPageTest::TearDown();
    }
    Fence* openFence(int level = 1) { return open<Fence>("SoftwareFence", makeCncSoftwareFencePage, level); }
    static void video(bool on)
    {
        gSystemConfig.setVideoPresent(on);
        gSystemConfig.setVedEnabled(on);
    }
    // The local pointer is gone on return, so the reference is good only while the list still
    // holds that magnification. Call this again after a reset, a load or a change of the current
    // magnification rather than keeping the result.
    static MagFence& currentFence()
    {
        CountPtr<Magnification> mag;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(gMagnificationList.getCurrentMag(mag));
        return mag->mFence;
    }
    // The stage at X, Y, Z millimetres (0.001 mm a count).
    static void stageAt(double x, double y, double z)
    {
        // Millimetres to counts: 10 mm become 10 * 1000 = 10000 counts.
        gDatum->setAxisCount(0, x * 1000.0);
        gDatum->setAxisCount(1, y * 1000.0);
        gDatum->setAxisCount(2, z * 1000.0);
    }
    // Looks only at the desktop's last child, the topmost one. The result is null when there is no
    // desktop or no child, or when something other than the teach window is on top, so null also
    // serves as the check that the window has closed.
    static Teach* teachWindow()
    {
        ControlList* children = gDesktop.isValid() ? gDesktop->getChildren() : nullptr;
        CountPtr<Control> top;
        if (children == nullptr || children->count() == 0 || !children->getPos(children->lastPos(), top))
            return nullptr;
        return dynamic_cast<Teach*>(&*top);
    }
    // The selection window's marks, then a key to it.
    void selectAxes(std::vector<int32_t> axes, int32_t keyCode)
    {
        // Only queues the step; it runs later, when the teach is waiting. The axes and the key are
        // therefore captured by value, as the arguments are gone by then.
        mScript.push_back({kWindow, {}, [axes, keyCode] {
                               Teach* window = teachWindow();
                               ASSERT_NE(window, nullptr);
                               for (int32_t axis : axes)
                                   window->axisBox(axis)->setChecked(true);
                               // The key comes last because it ends the window, and the marks have
                               // to be set before that.
                               key(keyCode);
                           }});
    }
    // Queues the reply to one message box. The optional callback runs while the prompt is up,
    // ahead of the reply, which is how the tests move the stage between the two positions.
    void answer(int32_t reply, std::function<void()> before = nullptr)
    {
        mScript.push_back({reply, {}, std::move(before)});
    }
    std::vector<Command> fenceDatagrams() const { return sent(kSetupSoftwareFence); }
    // What the board gets when the fences are applied now.
    std::vector<Command> appliedNow()
    {
        // Drops everything sent so far, so the result holds this application alone. A caller that
        // wants the commands of a save must copy them before calling.
        mSim.dsp->clearCommands();
        gCncSettings.applySoftFenceSettings();
        return fenceDatagrams();
    }
};

// Equal means the same number of commands with the same words in the same order. Other fields of a
// command are not compared.
bool sameWords(const std::vector<bd::DspModel::Command>& a, const std::vector<bd::DspModel::Command>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].words != b[i].words)
            return false;
    return true;
}

}  // namespace

TEST_F(CncFencePage, sectionsAndColumnsFollowTheMachine)
{
    struct Case {
        const char* name;
        bool video, z;
        std::vector<int32_t> axes;
    };
    for (const Case& c :
         {Case{"X and Y, no video", false, false, {0, 1}}, Case{"X, Y and Z, video", true, true, {0, 1, 2}}}) {
        SCOPED_TRACE(c.name);
        video(c.video);
        cncAxes(true, c.z, false);
        Fence* page = openFence();
        ASSERT_NE(page, nullptr);
        for (size_t col = 0; col < c.axes.size(); ++col) {
            // Columns are 130 apart: X at 115, Y at 245, Z at 375. The teach button takes the next
            // place, 375 with two axes and 505 with three.
            const int left = 115 + 130 * int(col);
            const int32_t axis = c.axes[col];
            EXPECT_EQ(*page->enableBox(false, axis)->getRect(), ScrRect(left + 30, 60, 25, 25, ScrRect::kOriginSize));
            EXPECT_EQ(*page->maxBox(false, axis)->getRect(), ScrRect(left, 90, 100, 26, ScrRect::kOriginSize));
            EXPECT_EQ(page->minBox(false, axis)->getRect()->getTop(), 120);
            EXPECT_EQ(page->maxBox(true, axis)->getRect()->getTop(), 405);
        }
        EXPECT_EQ(page->maxBox(false, 2) != nullptr, c.z);
        EXPECT_EQ(page->maxBox(false, 3), nullptr);
        const int teachLeft = 115 + 130 * int(c.axes.size());
        EXPECT_EQ(*page->teachButton(false)->getRect(), ScrRect(teachLeft, 90, 90, 49, ScrRect::kOriginSize));
        EXPECT_EQ(*page->defaultHeading()->getRect(), ScrRect(7, 15, 626, 30, ScrRect::kOriginSize));
        EXPECT_EQ(page->magHeading()->getRect()->getTop(), 240);
        EXPECT_EQ(*page->currentMagButton()->getRect(), ScrRect(315, 285, 100, 30, ScrRect::kOriginSize));
        EXPECT_EQ(*page->useMagFenceBox()->getRect(), ScrRect(315, 315, 25, 25, ScrRect::kOriginSize));
        // Without video the heading and the magnification button exist at their places but are
        // hidden, so their rectangles can be checked in both cases.
        EXPECT_EQ(page->defaultHeading()->isHidden(), !c.video);
        EXPECT_EQ(page->currentMagButton()->isHidden(), !c.video);
        // Hidden in the video case too: these rows wait for the use box, which is not checked
        // here.
        EXPECT_TRUE(page->maxBox(true, 0)->isHidden());
        EXPECT_TRUE(page->maxBox(false, 0)->hasFocus());
    }
}

TEST_F(CncFencePage, saveWithoutAMagnificationSectionWritesAndAppliesTheDefaultFence)
{
    // The test makes no entry for axis 2, so 7.0 has to survive the save.
    gCncSettings.setSoftFenceMax(false, 2, 7.0);
    // The magnification's fence is marked in use although the page shows no section for it. The
    // entries below must still land in the default fence.
    currentFence().mUse = true;
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    touchControl(page->enableBox(false, 0));
    page->maxBox(false, 0)->setValueText(QuickString(25.0));
    page->minBox(false, 1)->setValueText(QuickString(-3.0));
    selectOtherItem();
    EXPECT_TRUE(gCncSettings.getEnableSoftFence(false, 0));
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 0), 25.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMin(false, 1), -3.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 2), 7.0);
    // Taken before appliedNow() clears the command log. Equal words then show that the save sent
    // what the stored settings give, and not the values from before it.
    const std::vector<Command> atSave = fenceDatagrams();
    EXPECT_EQ(atSave.size(), 4u);
    EXPECT_TRUE(sameWords(atSave, appliedNow()));
}

TEST_F(CncFencePage, theUseBoxShowsTheMagnificationRowsAtOnce)
{
    video(true);
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->useMagFenceBox()->isChecked());
    EXPECT_TRUE(page->maxBox(true, 0)->isHidden());
    EXPECT_TRUE(page->teachButton(true)->isHidden());
    // No save follows: the touch itself must set mUse and bring up the rows.
    touchControl(page->useMagFenceBox());
    EXPECT_TRUE(currentFence().mUse);
    EXPECT_FALSE(page->maxBox(true, 0)->isHidden());
    EXPECT_FALSE(page->teachButton(true)->isHidden());
    EXPECT_FALSE(page->enableBox(true, 1)->isHidden());
}

// The board gets the magnification fence this save stored, not the one before it.
TEST_F(CncFencePage, aSaveInUseSendsTheMagnificationFenceJustStored)
{
    video(true);
    currentFence().mUse = true;
    currentFence().mEnable[0] = true;
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    page->maxBox(true, 0)->setValueText(QuickString(5.0));
    page->minBox(true, 0)->setValueText(QuickString(-5.0));
    selectOtherItem();
    EXPECT_DOUBLE_EQ(currentFence().mMax[0], 5.0);
    const std::vector<Command> atSave = fenceDatagrams();
    ASSERT_EQ(atSave.size(), 4u);
    // Had the save applied the fence before storing the new limits of 5 and -5, its words would
    // differ from those applied now.
    EXPECT_TRUE(sameWords(atSave, appliedNow()));
    // Stored with the magnification too.
    gMagnificationList.reset();
    // Loading replaces the objects in memory, so the 5.0 read next comes from storage. The fence
    // is fetched anew because the earlier reference does not outlast the reset.
    gMagnificationList.load();
    EXPECT_DOUBLE_EQ(currentFence().mMax[0], 5.0);
}

// However the teach ends, the board is fenced again.
TEST_F(CncFencePage, aCancelledTeachAppliesTheStoredFenceAgain)
{
    gCncSettings.setEnableSoftFence(false, 0, true);
    gCncSettings.setSoftFenceMax(false, 0, 30.0);
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        std::function<void()> script;
    };
    // The two cases leave the teach at different depths, one in the axis window and one at the
    // first position prompt. Both must end with the same commands.
    for (const Case& c : {Case{"cancel in the window", [this] { selectAxes({}, kKeyCancel); }},
                          Case{"cancel at the first prompt", [this] {
                                   selectAxes({0}, kKeyEnter);
                                   answer(MessageBoxWindow::kAnswerCancel);
                               }}}) {
        SCOPED_TRACE(c.name);
        mSim.dsp->clearCommands();
        // The script is queued before the touch, as the touch returns only when the teach is over.
        // An empty mScript afterwards shows that each queued step was used.
        c.script();
        touchControl(page->teachButton(false));
        EXPECT_TRUE(mScript.empty());
        const std::vector<Command> all = fenceDatagrams();
        // Eight commands are two applications of four: first the fence is switched off so that the
        // stage can be moved freely, then the stored fence is put back.
        ASSERT_EQ(all.size(), 8u);
        const std::vector<Command> off(all.begin(), all.begin() + 4);
        const std::vector<Command> again(all.begin() + 4, all.end());
        for (const Command& each : off)
            EXPECT_EQ(each.words.at(1), 0) << "switched off";
        EXPECT_TRUE(sameWords(again, appliedNow()));
        // A cancelled teach must leave the stored limit as it was.
        EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 0), 30.0);
    }
}

TEST_F(CncFencePage, teachTakesTheLimitsOfTheMarkedAxesFromTwoPositions)
{
    cncAxes(true, true, false);
    // Y is not marked in the teach below, so its 77.0 has to stay.
    gCncSettings.setSoftFenceMax(false, 1, 77.0);
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    stageAt(10, 0, 0);
    selectAxes({0}, kKeyEnter);
    answer(MessageBoxWindow::kAnswerNext);
    // Next takes the first position at X = 10, and the stage moves to 4 before Finish takes the
    // second. The smaller value becomes the minimum whatever the order, giving 4 and 10.
    answer(MessageBoxWindow::kAnswerFinish, [] { stageAt(4, 0, 0); });
    LogCapture log;
    touchControl(page->teachButton(false));
    EXPECT_TRUE(mScript.empty());
    EXPECT_TRUE(log.contains("World Pos 1: X = 10, Y = 0, Z = 0"));
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMin(false, 0), 4.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 0), 10.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 1), 77.0);
    // The page was loaded again.
    EXPECT_DOUBLE_EQ(page->maxBox(false, 0)->getValue(), 10.0);

    // Only Z marked, the same position twice: equal limits for Z alone.
    stageAt(1, 2, 3);
    // X stands at 1 by now but is not marked, so its maximum stays 10 while Z gets 3 for both
    // limits.
    selectAxes({2}, kKeyEnter);
    answer(MessageBoxWindow::kAnswerNext);
    answer(MessageBoxWindow::kAnswerFinish);
    touchControl(page->teachButton(false));
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMin(false, 2), 3.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 2), 3.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 0), 10.0);
}

TEST_F(CncFencePage, backLeadsToTheFormerStep)
{
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    stageAt(8, 0, 0);
    // Back at the first prompt: a fresh window with nothing marked.
    selectAxes({0, 1}, kKeyEnter);
    // Back at the first prompt closes it and opens the axis window again, so the next script step
    // must be one for that window and not a reply.
    answer(MessageBoxWindow::kAnswerBack);
    mScript.push_back({kWindow, {}, [] {
                           Teach* window = teachWindow();
                           ASSERT_NE(window, nullptr);
                           EXPECT_FALSE(window->axisBox(0)->isChecked());
                           EXPECT_FALSE(window->axisBox(1)->isChecked());
                           // Only X is marked this time; the marks of the abandoned window must
                           // not count.
                           window->axisBox(0)->setChecked(true);
                           key(kKeyEnter);
                       }});
    // Back at the second prompt: the first position is taken again.
    answer(MessageBoxWindow::kAnswerNext);
    // The stage goes to 20 while the second prompt is up, then Back returns to the first. Next now
    // takes 20 in place of 8, and Finish takes 15, so the limits are 15 and 20. A first position
    // kept from before would have given a minimum of 8.
    answer(MessageBoxWindow::kAnswerBack, [] { stageAt(20, 0, 0); });
    answer(MessageBoxWindow::kAnswerNext);
    answer(MessageBoxWindow::kAnswerFinish, [] { stageAt(15, 0, 0); });
    touchControl(page->teachButton(false));
    EXPECT_TRUE(mScript.empty());
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMin(false, 0), 15.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 0), 20.0);
    EXPECT_EQ(teachWindow(), nullptr);
}

TEST_F(CncFencePage, theTeachWindowListsTheCncAxes)
{
    cncAxes(true, true, false);
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    mScript.push_back({kWindow, {}, [] {
                           Teach* window = teachWindow();
                           ASSERT_NE(window, nullptr);
                           EXPECT_EQ(window->getRect()->getLeft(), 260);
                           EXPECT_EQ(window->getRect()->getTop(), 150);
                           EXPECT_EQ(*window->axisBox(0)->getRect(), ScrRect(135, 80, 25, 25, ScrRect::kOriginSize));
                           // Rows are 30 apart, so axis 2 sits at 80 + 2 * 30 = 140.
                           EXPECT_EQ(window->axisBox(2)->getRect()->getTop(), 140);
                           EXPECT_EQ(window->axisBox(3), nullptr);
                           EXPECT_EQ(*window->cancelButton()->getRect(),
                                     ScrRect(32, 200, 90, 49, ScrRect::kOriginSize));
                           EXPECT_EQ(*window->nextButton()->getRect(), ScrRect(157, 200, 90, 49, ScrRect::kOriginSize));
                           // Next > by touch, nothing marked.
                           const ScrRect& next = *window->nextButton()->getRect();
                           // Control rectangles are relative to the window, while a touch is in
                           // screen coordinates, so the window's corner at 260, 150 is added. The
                           // touch lands at 422, 355, five pixels inside the button.
                           touch(260 + next.getLeft() + 5, 150 + next.getTop() + 5);
                       }});
    answer(MessageBoxWindow::kAnswerNext);
    answer(MessageBoxWindow::kAnswerFinish);
    // Both prompts still come when nothing is marked, but no limit may change. The value is read
    // first so that the check does not depend on the default.
    const double max = gCncSettings.getSoftFenceMax(false, 0);
    touchControl(page->teachButton(false));
    EXPECT_TRUE(mScript.empty());
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 0), max);
}

TEST_F(CncFencePage, theMagnificationButtonStepsAndOtherIdsDoNothing)
{
    video(true);
    Fence* page = openFence(0);
    ASSERT_NE(page, nullptr);
    // One magnification: nothing changes but the top-right pad is painted again.
    CountPtr<Control> pad;
    ASSERT_TRUE(gDesktop->findChildById(1001, pad));
    const ScrRect& area = *pad->getRect();
    const int x = (area.getLeft() + area.getRight()) / 2, y = (area.getTop() + area.getBottom()) / 2;
    // The pad's centre pixel serves as the sign of a repaint. The pad is filled with the inverted
    // colour, which always differs from the one shown, so only painting it again can bring the old
    // pixel back.
    const uint16_t shown = framePixel(x, y);
    {
        // The braces end this drawing context before the button is touched and the page paints.
        ScrContext context;
        context.fillRect(uint32_t(area.getLeft()), uint32_t(area.getRight()), uint32_t(area.getTop()),
                         uint32_t(area.getBottom()), uint16_t(~shown));
    }
    touchControl(page->currentMagButton());
    EXPECT_EQ(gMagnificationList.getCurrentIndex(), 0u);
    EXPECT_EQ(framePixel(x, y), shown);
    gMagnificationList.addMag();
    // The current magnification is set to 0 explicitly, so that the step to 1 can only come from
    // the touch below.
    gMagnificationList.setCurrentMag(0);
    // At level 0 only the magnification button answers.
    touchControl(page->currentMagButton());
    EXPECT_EQ(gMagnificationList.getCurrentIndex(), 1u);
    touchControl(page->useMagFenceBox());
    touchControl(page->enableBox(false, 0));
    touchControl(page->teachButton(false));
    EXPECT_FALSE(currentFence().mUse);
    EXPECT_FALSE(page->enableBox(false, 0)->isChecked());
    EXPECT_EQ(teachWindow(), nullptr);
    // Ids 4 and 9 belong to no button: the command must neither send anything to the board nor
    // step the magnification.
    mSim.dsp->clearCommands();
    for (int16_t id : {4, 9})
        command("SoftwareFenceButton", id);
    EXPECT_TRUE(mSim.dsp->commands().empty());
    EXPECT_EQ(gMagnificationList.getCurrentIndex(), 1u);
}

TEST_F(CncFencePage, withoutACoordinateSystemQIsTaughtAtZero)
{
    cncAxes(true, false, true);
    gSetupSettings->setEncoderResolution(3, 0.001);
    // A limit other than zero, so that the 0.0 found at the end must have been written by the
    // teach.
    gCncSettings.setSoftFenceMax(false, 3, 1.0);
    Fence* page = openFence();
    ASSERT_NE(page, nullptr);
    // The frame is a global, so it is kept here and put back at the end. The checks in between are
    // EXPECTs, which do not leave the test early and skip the restore.
    const int32_t frame = gCurrentRefFrame;
    gCurrentRefFrame = -1;
    gDatum->setAxisCount(3, 500.0);
    // Makes sure that the converter's own Q is not zero at this point. Otherwise the taught 0.0
    // would prove nothing, as it could simply be the axis position.
    EXPECT_NE(gCoordinateConverter.getCurrentQ(), 0.0);
    selectAxes({3}, kKeyEnter);
    answer(MessageBoxWindow::kAnswerNext);
    answer(MessageBoxWindow::kAnswerFinish);
    touchControl(page->teachButton(false));
    EXPECT_TRUE(mScript.empty());
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMax(false, 3), 0.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getSoftFenceMin(false, 3), 0.0);
    gCurrentRefFrame = frame;
}
