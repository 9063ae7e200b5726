// The archive screen in the running program on a video unit with the simulated camera: three
// pictures archived from the video screen's side bar, the archive view, check all, and the copy
// to the USB drive: three item files and three JPEGs, and the success report.
#include "ShellRoad.h"

#include "archive/VAFolderViewWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "screens/MainHandlers.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"
#include "services/Archive.h"
#include "support/TestSupport.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace archiveRoad {

struct ArchiveRoad {
    int step = 0;
    int wait = 0;
    bool done = false;
    std::string stoppedAt;
    std::vector<std::string> notices;
    std::vector<std::string> copyNotices;  // what the copy reported
    std::set<std::string> files;
} gRoad;

bool gConfigured = false;

void configureVideoUnit(void*)
{
    if (shellRoad::answerNo() || !gMainStarted || gConfigured)
        return;
    gSystemConfig.setFull3D(false);
    gSystemConfig.setVedEnabled(true);
    gSystemConfig.setOeEnabled(false);
    gSystemConfig.setCncEnabled(false);
    gConfigured = true;
}

void stop(const std::string& why)
{
    gRoad.stoppedAt = why;
    gRoad.done = true;
}

void archiveRoadIdle(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        std::string notice;
        for (uint32_t i = 0; i < box->getMessageText().length(); ++i)
            notice += static_cast<char>(box->getMessageText()[i]);
        gRoad.notices.push_back(notice);
        box->setAnswer(MessageBoxWindow::kAnswerOk);
        box->close(false);
        return;
    }
    if (gRoad.done || !gMainStarted || isMainStartupPending() || gRoad.wait++ < 5)
        return;
    switch (gRoad.step++) {
    case 0:
    case 1:
    case 2:
        // Side-bar button 0 of the video screen archives the camera picture.
        archive().captureImageFeature();
        if (gVideoArchiveImageStore.internalImages().count() != static_cast<uint32_t>(gRoad.step))
            stop("picture " + std::to_string(gRoad.step) + " not archived");
        // The next key releases the frozen picture.
        shellRoad::key(19);
        break;
    case 3:
        EVT_SetEventName("Show Video Archive Event");
        break;
    case 4:
        if (gViewMode != 6 || gFolderViewWindow == nullptr) {
            stop("no folder view");
            break;
        }
        if (gVideoArchiveImageList.count() != 3) {
            stop("the folder lists " + std::to_string(gVideoArchiveImageList.count()));
            break;
        }
        CMD_Execute("VA Check Item");
        break;
    case 5:
        if (gVideoArchiveImageList.countChecked() != 3) {
            stop("not every image checked");
            break;
        }
        gRoad.notices.clear();
        archive().copyImagesToOtherStore();
        break;
    default: {
        char folder[1024];
        if (VideoArchiveImageStore::imageFolder(folder, sizeof folder))
            for (const auto& file : std::filesystem::directory_iterator(folder))
                gRoad.files.insert(file.path().filename().string());
        gRoad.copyNotices = gRoad.notices;
        gRoad.done = true;
        shellRoad::key(17);
        break;
    }
    }
}

}  // namespace archiveRoad

TEST(ArchiveRoad, threeArchivedPicturesAreCheckedAndCopiedToTheUsbDrive)
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    // A drive of its own: the copies would otherwise stay on the program's drive for later tests.
    const std::string usb = home.file("usb");
    std::filesystem::create_directories(usb);
    setenv("TARVO_USB", usb.c_str(), 1);
    archiveRoad::gConfigured = false;
    shellRoad::run(archiveRoad::configureVideoUnit, 20);
    ASSERT_TRUE(archiveRoad::gConfigured);
    gMainStarted = false;
    archiveRoad::gRoad = archiveRoad::ArchiveRoad();
    shellRoad::run(archiveRoad::archiveRoadIdle, 400);
    const archiveRoad::ArchiveRoad& road = archiveRoad::gRoad;
    EXPECT_TRUE(road.done) << "the road stopped at step " << road.step;
    ASSERT_TRUE(road.stoppedAt.empty()) << "at step " << road.step << ": " << road.stoppedAt;
    EXPECT_EQ(road.files, (std::set<std::string>{"1.vqf", "2.vqf", "3.vqf", "I1.jpg", "I2.jpg", "I3.jpg"}));
    EXPECT_EQ(road.copyNotices, std::vector<std::string>{"The video archive file has been saved successfully"});
}
