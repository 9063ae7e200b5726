// The road of the Teach Probe window through the whole program on the fake host: a
// three-dimensional unit with the star holder and a reference sphere of D 10. The operator opens
// the window from the probe button's command, picks a tip on the star, finishes, is asked to teach
// it, qualifies it with four touches of the probe (raised as the board's touch event is), begins a
// qualification again from the properties page's Teach button and quits it and, with the window
// closed, touches the sphere to announce a tip change. Each step is taken from an idle
// callback, which the window's own modal loop runs too.
#include "ShellRoad.h"

#include "misc/SetupSettings.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "string/QuickString.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kTeachFinish = 17;
constexpr int32_t kTeachQuit = 19;

std::string teachText(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

struct TeachRoad {
    int step = 0;
    int wait = 0;
    int touches = 0;
    bool done = false;
    bool promptSeen = false;
    bool autoFinish = true;  // "Annotation" 0: the fourth point qualifies
    std::string stoppedAt;
} gTeach;

bool teachStop(const std::string& why)
{
    gTeach.stoppedAt = why;
    gTeach.done = true;
    return false;
}

// A touch of the probe, counted.
void probeTouch(const PosVec& at)
{
    ++gTeach.touches;
    shellRoad::probeTouch(at);
}

std::string currentTipTag()
{
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    return teachText(tip->getTag());
}

// Waits up to that many idle calls for the condition; false (the road stopped) after that.
bool waitFor(bool condition, const char* what, int limit = 200)
{
    if (condition) {
        gTeach.wait = 0;
        return true;
    }
    if (++gTeach.wait > limit)
        return teachStop(what);
    return false;
}

bool teachStep()
{
    switch (gTeach.step) {
    case 0:
        if (!gSystemConfig.isFull3D() || !gProbeHolderManager.isValid())
            return teachStop("not a three-dimensional unit with a holder manager");
        gProbeSettings.setQualificationSphereDiameter(10.0);
        gProbeSettings.setQualSphere(0.0, 0.0, 0.0);
        gProbeSettings.setProbeAutoSensing(true);
        gProbeSettings.setProbeAutoSensingDistance(1.0);
        gProbeSettings.setHardProbe(false);
        gProbeHolderManager->createHolder(1);
        CMD_Post("Change Probe Button", ParamList(), ParamList());
        return true;
    case 1: {
        if (!waitFor(gProbeWindow != nullptr, "\"Change Probe Button\" opened no window"))
            return false;
        EXPECT_EQ(gProbeWindowPage, 0);
        // The left tip's ball on the star picture; the probe button's pad shows the new tip.
        CountPtr<Control> pad;
        if (!gDesktop->findChildById(WID_TOP_RIGHT_PAD, pad))
            return teachStop("no top-right pad");
        pad->setDirty(true);
        shellRoad::touch(260 + 60, 170 + 140);
        EXPECT_EQ(currentTipTag(), "ProbeTipLeft");
        EXPECT_FALSE(pad->isDirty()) << "the pad was painted again";
        return true;
    }
    case 2:
        shellRoad::key(kTeachFinish);
        if (gProbeWindow != nullptr)
            return teachStop("FINISH left the window open");
        return true;
    case 3:
        // "Teach Probe" 1 opens the window again, asks to teach and starts the qualification.
        if (!waitFor(gProbeWindow != nullptr && gProbeHolderManager->isCalibrating(), "no qualification began"))
            return false;
        EXPECT_TRUE(gTeach.promptSeen);
        gSetupSettings->setAnnotation(QuickString(gTeach.autoFinish ? "0" : "1"));
        gSetupSettings->setFwdSphere(4);
        return true;
    case 4:
    case 5:
    case 6:
    case 7: {
        static const PosVec kOnSphere[4] = {PosVec(6, 0, 0), PosVec(-6, 0, 0), PosVec(0, 6, 0), PosVec(0, 0, 6)};
        if (gTeach.wait == 0) {
            probeTouch(kOnSphere[gTeach.step - 4]);
            ++gTeach.wait;
            return false;
        }
        const uint32_t expected = static_cast<uint32_t>(gTeach.step - 3);
        const bool taken = gTeach.step == 7 && gTeach.autoFinish
                               ? !gProbeHolderManager->isCalibrating()
                               : gProbeHolderManager->getQualificationPointCount() == expected;
        return waitFor(taken, "a touch of the qualification was not taken");
    }
    case 8: {
        if (!gTeach.autoFinish) {
            EXPECT_TRUE(gProbeHolderManager->isCalibrating()) << "counting freely, FINISH qualifies";
            shellRoad::key(kTeachFinish);
        }
        CountPtr<ProbeTip> tip;
        gProbeHolderManager->getCurrentTip(tip);
        EXPECT_TRUE(tip->isQualified());
        EXPECT_NEAR(tip->getMajorRadius(), 1.0, 1e-3);
        EXPECT_EQ(currentTipTag(), "ProbeTipLeft");
        EXPECT_EQ(gProbeWindowPage, 1) << "the properties of the qualified tip";
        // The page's Teach button begins the qualification again; QUIT cancels it and shows the
        // page, the next closes the window.
        shellRoad::touch(260 + 180, 170 + 50);
        EXPECT_TRUE(gProbeHolderManager->isCalibrating()) << "the Teach button began no qualification";
        shellRoad::key(kTeachQuit);
        EXPECT_FALSE(gProbeHolderManager->isCalibrating());
        EXPECT_EQ(gProbeWindowPage, 1);
        if (gProbeWindow == nullptr)
            return teachStop("QUIT of the qualification closed the window");
        shellRoad::key(kTeachQuit);
        if (gProbeWindow != nullptr)
            return teachStop("QUIT left the window open");
        return true;
    }
    case 9:
        // The window closed: a touch on the top of the sphere announces a tip change.
        if (gTeach.wait == 0) {
            probeTouch(PosVec(0, 0, 6));
            ++gTeach.wait;
            return false;
        }
        if (!waitFor(gProbeWindow != nullptr, "the touch on the sphere opened no window"))
            return false;
        {
            String title;
            EXPECT_TRUE(topTitleMessage(title));
            EXPECT_EQ(teachText(title), teachText(currentText("TipChangeStar")));
            EXPECT_EQ(gProbeWindowPage, 0);
        }
        shellRoad::key(kTeachQuit);
        gTeach.done = true;
        return true;
    default:
        return true;
    }
}

void teachIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        if (teachText(box->getMessageText()) == teachText(currentText("TeachProbePrompt")))
            gTeach.promptSeen = true;
        box->setAnswer(gTeach.promptSeen ? MessageBoxWindow::kAnswerYes : MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (gTeach.done || !gMainStarted)
        return;
    if (teachStep() && gTeach.wait == 0)
        ++gTeach.step;
}

// The first start answers the new unit's questions and makes it a touch-probe unit.
void configure3D(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || shellRoad::configured())
        return;
    gSystemConfig.setFull3D(true);
    gSystemConfig.setVedEnabled(false);
    gSystemConfig.setOeEnabled(false);
    gSystemConfig.setCncEnabled(false);
    shellRoad::configured() = true;
}

void runTeachRoad(bool autoFinish)
{
    // A three-dimensional unit's start-up sets the projection and loads the probe settings; the
    // next run in this process must find them as a two-dimensional unit leaves them.
    KeepGlobal<SystemProjection> keepProjection{gSystemProjection};
    KeepGlobal<ProbeSettings> keepProbeSettings{gProbeSettings};
    // The board's touches latch their points.
    shellRoad::KeptLatch keepLatch;
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    shellRoad::configured() = false;
    shellRoad::run(configure3D, 20);
    ASSERT_TRUE(shellRoad::configured());
    gMainStarted = false;
    gProgramManager.setLocked(true);
    gTeach = TeachRoad();
    gTeach.autoFinish = autoFinish;
    shellRoad::run(teachIdle, 400);
    EXPECT_TRUE(gTeach.done) << "the road stopped at step " << gTeach.step;
    EXPECT_TRUE(gTeach.stoppedAt.empty()) << "the road ends at step " << gTeach.step << ": " << gTeach.stoppedAt;
    EXPECT_EQ(gTeach.step, 10);
    EXPECT_EQ(gTeach.touches, 5);
    EXPECT_EQ(gProbeWindow, nullptr);
}

}  // namespace

TEST(ProbeTeachRoad, aTipIsPickedTaughtAndChangedOnTheSphere) { runTeachRoad(true); }

TEST(ProbeTeachRoad, countingFreelyFinishQualifiesTheTip) { runTeachRoad(false); }
