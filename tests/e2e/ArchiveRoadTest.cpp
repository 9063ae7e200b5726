// The archive screen in the running program on a video unit with the simulated camera: three
// pictures archived from the video screen's side bar, the archive view, check all, and the copy
// to the USB drive: three item files and three JPEGs, and the success report.
#include "ShellRoad.h"

#include "archive/ArchiveTransfer.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "archive/VqfImage.h"
#include "graphicsapi/core/ScreenColor.h"
#include "hpprinter/PrintedFiles.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "support/TestSupport.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
    std::vector<uint8_t> picture;  // the printed image's picture, 16-bit colours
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
        gVideoArchive.captureImageFeature();
        if (gVideoArchiveImageStore.internalImages().count() != static_cast<uint32_t>(gRoad.step))
            stop("picture " + std::to_string(gRoad.step) + " not archived");
        // The next key releases the frozen picture.
        shellRoad::key(19);
        // PRINT over the last one, still shown as the image feature, prints its picture.
        if (gRoad.step == 3) {
            CountPtr<VqfImage> image;
            if (gVideoArchiveImageStore.internalImages().get(2, image) && image.isValid())
                if (const CountPtr<VqfData> picture = VideoArchiveImageStore::getPicture(image); picture.isValid())
                    gRoad.picture.assign(picture->mData, picture->mData + VqfImage::kPictureBytes);
            shellRoad::key(3);
        }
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
        copyArchiveImages();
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
    PrintFolder print;
    shellRoad::run(archiveRoad::archiveRoadIdle, 400);
    const archiveRoad::ArchiveRoad& road = archiveRoad::gRoad;
    EXPECT_TRUE(road.done) << "the road stopped at step " << road.step;
    ASSERT_TRUE(road.stoppedAt.empty()) << "at step " << road.step << ": " << road.stoppedAt;
    EXPECT_EQ(road.files, (std::set<std::string>{"1.vqf", "2.vqf", "3.vqf", "I1.jpg", "I2.jpg", "I3.jpg"}));
    EXPECT_EQ(road.copyNotices, std::vector<std::string>{"The video archive file has been saved successfully"});
    // The printed job is the picture, three page pixels to a picture pixel.
    const std::vector<std::string> pngs = filesIn(print.path(), "job-0001-p");
    ASSERT_EQ(pngs.size(), 1u) << ::testing::PrintToString(filesIn(print.path(), "job-"));
    PngPicture page;
    ASSERT_TRUE(readPng(print.file(pngs[0]), page));
    ASSERT_EQ(road.picture.size(), size_t(VqfImage::kPictureBytes));
    ASSERT_GE(page.width, 3 * 640);
    ASSERT_GE(page.height, 3 * 408);
    int matching = 0;
    int samples = 0;
    for (int y = 4; y < 408; y += 16)
        for (int x = 4; x < 640; x += 16) {
            uint16_t colour = 0;
            std::memcpy(&colour, &road.picture[2 * (static_cast<size_t>(y) * 640 + x)], 2);
            const RgbTriple want = colorToRgb(colour);
            const uint8_t* got = &page.rgb[(static_cast<size_t>(3 * y + 1) * page.width + 3 * x + 1) * 3];
            ++samples;
            matching += std::abs(got[0] - want.red) < 24 && std::abs(got[1] - want.green) < 24 &&
                        std::abs(got[2] - want.blue) < 24;
        }
    EXPECT_GT(matching, samples * 9 / 10) << matching << " of " << samples << " samples";
}
