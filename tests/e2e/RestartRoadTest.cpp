// The restarts in the running program, twice on one unit folder: the operator checks the Q axis
// on the configuration page, or steps the camera type on the video page, and leaves with FINISH;
// the program ends with the restart status after the reboot notice, and the next start shows the
// change.
#include "ShellRoad.h"

#include "devices/AxisMotion.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "platform/process/Restart.h"
#include "screens/core/MainHandlers.h"
#include "setup/OemPage.h"
#include "setup/SetupWindow.h"
#include "setup/VedPage.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace restartRoad {

struct RestartRoad {
    bool checkQ = false;         // the first run ticks the box, the second only looks
    bool camera = false;         // the video page's camera type instead of the Q axis
    bool takeImageName = false;  // a folder put in the place of "sram.bin" while the unit runs
    int step = 0;
    bool shownChecked = false;
    int32_t shownCamera = -1;
    std::vector<std::string> notices;  // every box answered
    bool done = false;
};

RestartRoad gRoad;

int16_t setupCommandFor(const char* name, int16_t value)
{
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(value));
    ParamList output;
    return static_cast<int16_t>(CMD_Execute(name, input, output));
}

// The page's item made visible in the list and chosen; its page, or null.
template <class Page>
Page* choosePage()
{
    SetupItem item;
    for (uint32_t i = 0; gSetupItems.get(i, item); ++i) {
        auto* page = dynamic_cast<Page*>(item.page.isValid() ? &*item.page : nullptr);
        if (page == nullptr)
            continue;
        for (int n = 0; n < 40 && static_cast<int32_t>(i) - gSetupTopItem >= 12; ++n)
            setupCommandFor("Scroll Setup", 1);
        setupCommandFor("Select Setup Item", static_cast<int16_t>(100 + i - gSetupTopItem));
        // Leaving a configuration page that was on show saves it, which rebuilds the list.
        CountPtr<Control> shown;
        SetupWindow::getCurrentPage(shown);
        return dynamic_cast<Page*>(shown.isValid() ? &*shown : nullptr);
    }
    return nullptr;
}

void restartRoadIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        const String& text = box->getMessageText();
        std::string notice;
        for (uint32_t i = 0; i < text.length(); ++i)
            notice += static_cast<char>(text[i]);
        gRoad.notices.push_back(notice);
        box->setAnswer(MessageBoxWindow::kAnswerOk);
        box->close(false);
        return;
    }
    if (gRoad.done || !gMainStarted || isMainStartupPending())
        return;
    switch (gRoad.step++) {
    case 0:
        if (gRoad.takeImageName) {
            const std::string image = std::string(std::getenv("TARVO_HOME")) + "/sram.bin";
            std::rename(image.c_str(), (image + ".away").c_str());
            mkdir(image.c_str(), 0700);
        }
        gSystemConfig.setPasswordLevel(2);
        SetupWindow::buildItemList();
        CMD_Execute("Setup");
        break;
    case 1: {
        if (gRoad.camera) {
            SetupCenterVedWindow* page = choosePage<SetupCenterVedWindow>();
            Control* type = page != nullptr ? page->control(SetupCenterVedWindow::kCameraType) : nullptr;
            gRoad.shownCamera = type != nullptr ? type->getValueText().toLong() : -1;
            if (type == nullptr || !gRoad.checkQ) {
                gRoad.done = true;
                break;
            }
            const ScrRect rect = *type->getRect();
            shellRoad::touch(165 + rect.getLeft() + 12, 95 + rect.getTop() + 12);
            break;
        }
        SetupCenterOemWindow* page = choosePage<SetupCenterOemWindow>();
        Control* q = page != nullptr ? page->box(SetupCenterOemWindow::kQAxis) : nullptr;
        if (q == nullptr) {
            gRoad.done = true;
            break;
        }
        gRoad.shownChecked = q->isChecked();
        if (!gRoad.checkQ) {
            gRoad.done = true;
            break;
        }
        const ScrRect rect = *q->getRect();
        shellRoad::touch(165 + rect.getLeft() + 12, 95 + rect.getTop() + 12);
        break;
    }
    default:
        shellRoad::key(17);
        gRoad.done = true;
        break;
    }
}

int runOnce(bool checkQ, bool camera = false, bool takeImageName = false)
{
    gRoad = RestartRoad();
    gRoad.checkQ = checkQ;
    gRoad.camera = camera;
    gRoad.takeImageName = takeImageName;
    FakeHost host;
    host.setStepLimit(50000);
    host.pause(60 * Host::kTimerPeriodMs);
    host.quit(0);  // only reached when nothing closed the program before
    setShellHost(&host);
    addIdleCallback(restartRoadIdle, nullptr);
    const int status = runProgram();
    removeIdleCallback(restartRoadIdle);
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
    gMainStarted = false;
    return status;
}

// A fresh unit folder, with the restart's re-execution switched off while it lives.
struct UnitFolder {
    UnitFolder()
    {
        setenv("TARVO_HOME", home.path().c_str(), 1);
        setenv("TARVO_NO_REEXEC", "1", 1);
    }
    ~UnitFolder() { unsetenv("TARVO_NO_REEXEC"); }
    TempDir home;
};

void configureVideoUnit(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || shellRoad::configured())
        return;
    gSystemConfig.setFull3D(false);
    gSystemConfig.setVedEnabled(true);
    gSystemConfig.setOeEnabled(false);
    gSystemConfig.setCncEnabled(false);
    shellRoad::configured() = true;
}

}  // namespace restartRoad

TEST(RestartRoad, aChangedConfigurationEndsTheRunForARestartAndTakesEffectInTheNext)
{
    restartRoad::UnitFolder unit;
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());

    EXPECT_EQ(restartRoad::runOnce(true), kRestartStatus);
    EXPECT_TRUE(restartRoad::gRoad.done) << "the road stopped at step " << restartRoad::gRoad.step;
    EXPECT_FALSE(restartRoad::gRoad.shownChecked);
    ASSERT_FALSE(restartRoad::gRoad.notices.empty());
    EXPECT_EQ(restartRoad::gRoad.notices.back(), "The Tarvo will now be rebooted");
    ASSERT_TRUE(initializeSramApi());
    EXPECT_EQ(sramRead(0, "Q Axis Enabled", uint8_t(9)), 1);
    sramShutdown();

    EXPECT_EQ(restartRoad::runOnce(false), 0);
    EXPECT_TRUE(restartRoad::gRoad.done) << "the road stopped at step " << restartRoad::gRoad.step;
    EXPECT_TRUE(restartRoad::gRoad.shownChecked);
    for (const std::string& notice : restartRoad::gRoad.notices)
        EXPECT_NE(notice, "The Tarvo will now be rebooted");
}

TEST(RestartRoad, anotherCameraTypeEndsTheRunForARestartAndTheNextShowsIt)
{
    restartRoad::UnitFolder unit;
    shellRoad::configured() = false;
    shellRoad::run(restartRoad::configureVideoUnit, 20);
    ASSERT_TRUE(shellRoad::configured());
    gMainStarted = false;

    EXPECT_EQ(restartRoad::runOnce(true, true), kRestartStatus);
    EXPECT_TRUE(restartRoad::gRoad.done) << "the road stopped at step " << restartRoad::gRoad.step;
    EXPECT_EQ(restartRoad::gRoad.shownCamera, 1);
    ASSERT_FALSE(restartRoad::gRoad.notices.empty());
    EXPECT_EQ(restartRoad::gRoad.notices.back(), "The Tarvo will now be rebooted");
    ASSERT_TRUE(initializeSramApi());
    EXPECT_EQ(sramRead(0, "CameraType", int32_t(9)), 2);
    sramShutdown();

    EXPECT_EQ(restartRoad::runOnce(false, true), 0);
    EXPECT_TRUE(restartRoad::gRoad.done) << "the road stopped at step " << restartRoad::gRoad.step;
    EXPECT_EQ(restartRoad::gRoad.shownCamera, 2);
    for (const std::string& notice : restartRoad::gRoad.notices)
        EXPECT_NE(notice, "The Tarvo will now be rebooted");
}

// A restart whose settings image could not be written at the end is none: the run ends as a
// failure, for a run started again would start without the change it was restarted for.
TEST(RestartRoad, aRestartWhoseSettingsWereNotWrittenEndsAsAFailure)
{
    restartRoad::UnitFolder unit;
    shellRoad::firstStart();
    ASSERT_TRUE(shellRoad::configured());

    EXPECT_EQ(restartRoad::runOnce(true, false, true), 1);
    EXPECT_TRUE(restartRoad::gRoad.done) << "the road stopped at step " << restartRoad::gRoad.step;
    ASSERT_FALSE(restartRoad::gRoad.notices.empty());
    EXPECT_EQ(restartRoad::gRoad.notices.back(), "The Tarvo will now be rebooted");
    EXPECT_FALSE(takeRestartRequest()) << "the request went with the run";
}

// The program started again is the running executable with the arguments given; the switch for
// tests turns it off.
TEST(Restart, theRunningExecutableStartsAgainWithTheSameArguments)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        char name[] = "again", filter[] = "--gtest_filter=Restart.*", list[] = "--gtest_list_tests";
        char* const args[] = {name, filter, list, nullptr};
        char reason[64];
        platform::restartSelf(args, reason, sizeof reason);
        _exit(99);
    }
    close(out[1]);
    std::string listed;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        listed.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(listed.find("theRunningExecutableStartsAgainWithTheSameArguments"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("RestartRoad"), std::string::npos) << listed;

    for (const auto& [value, allowed] : {std::pair<const char*, bool>{"1", false}, {"0", true}, {"", true}}) {
        setenv("TARVO_NO_REEXEC", value, 1);
        EXPECT_EQ(platform::restartAllowed(), allowed) << value;
    }
    unsetenv("TARVO_NO_REEXEC");
    EXPECT_TRUE(platform::restartAllowed());
}
