// The copy of the settings image on the drive, over two runs of the unit on one folder: the first
// saves a copy, changes a setting and loads the copy back, which ends the program; the second
// starts from the loaded image.
#include "clientex/HostShell.h"
#include "misc/DisplaySettings.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "screens/core/MainHandlers.h"
#include "storage/FileIoUsb.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"
#include "tarvo/ProgramEntry.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool gSessionDone = false;
std::vector<std::string> gBoxes;

std::string narrowText(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Answers every box (Yes only to the load question) and, once the unit has started, saves the
// copy with the polar display, goes back to the cartesian one and loads the copy.
void copySession(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        gBoxes.push_back(narrowText(box->getMessageText()));
        const bool load = box->getMessageText() == lookupText("LoadSettingsQuery");
        box->setAnswer(load ? MessageBoxWindow::kAnswerYes : MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (gSessionDone || isMainStartupPending() || !gDisplaySettings.isValid())
        return;
    gSessionDone = true;
    gDisplaySettings->setDisplayMode(2);
    CMD_Execute("Save Settings");
    gDisplaySettings->setDisplayMode(0);
    CMD_Execute("Load Settings");
}

int32_t storedDisplayMode()
{
    if (!initializeSramApi())
        return -1;
    const int32_t mode = sramRead(12, "DisplayMode", int32_t(-1));
    sramShutdown();
    return mode;
}

}  // namespace

TEST(SettingsCopy, aLoadedCopyIsInEffectAtTheNextStart)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    char copy[4096];
    ASSERT_TRUE(FileIoUsb::completeName("settings.bin", copy, sizeof copy));
    std::filesystem::remove(copy);

    FakeHost host;
    host.setStepLimit(50000);
    host.pause(40 * Host::kTimerPeriodMs);
    host.quit(0);  // only reached when the load did not close the program
    setShellHost(&host);
    addIdleCallback(copySession, nullptr);
    gSessionDone = false;
    gBoxes.clear();
    LogCapture log;
    EXPECT_EQ(runProgram(), 0);
    removeIdleCallback(copySession);
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
    ASSERT_TRUE(gSessionDone);
    EXPECT_EQ(std::filesystem::file_size(copy), 2097152u);
    const std::vector<std::string> expected = {narrowText(lookupText("SaveSettingsSuccess")),
                                               narrowText(lookupText("LoadSettingsQuery"))};
    ASSERT_GE(gBoxes.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(gBoxes.end() - 2, gBoxes.end()), expected);
    // The shut-down wrote the loaded image, not the settings held in memory.
    EXPECT_EQ(storedDisplayMode(), 2);

    // The second run starts from that image and keeps it.
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    ASSERT_NE(buildDir, nullptr);
    const std::string command =
        "TARVO_HOST=fake TARVO_HOME='" + home.path() + "' '" + buildDir + "/bin/tarvo' >/dev/null 2>&1 </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(storedDisplayMode(), 2);
}
