// Copying and moving the folder view's images between the internal memory and the USB drive with
// the real store, export and files: what is selected, the one question, and the report.
#include "ScreenArchiveFixture.h"

#include "archive/ArchiveTransfer.h"
#include "archive/VAFolderViewWindow.h"
#include "clientex/UsbDrive.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "platform/host/FakeHost.h"
#include "ui/MessageBoxWindow.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace transferTest {

std::vector<std::string> gAsked;
std::vector<int32_t> gAnswers;

int32_t answer(const char* key, int32_t, int32_t)
{
    gAsked.push_back(key);
    if (gAnswers.empty())
        return MessageBoxWindow::kAnswerOk;
    const int32_t next = gAnswers.front();
    gAnswers.erase(gAnswers.begin());
    return next;
}

class Transfer : public ScreenArchiveTest {
protected:
    void SetUp() override
    {
        ScreenArchiveTest::SetUp();
        gAsked.clear();
        gAnswers.clear();
        setTransferBox(answer);
        gUsbDriveInstalled = 1;
        gLastFeature = CountPtr<Feature>();
        gVideoArchiveImageStore.load();
    }
    void TearDown() override
    {
        setTransferBox(nullptr);
        mView = CountPtr<Control>();
        ScreenArchiveTest::TearDown();
    }
    // Internal images with pictures, the folder view on the internal memory.
    std::vector<int32_t> archive(int images)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < images; ++i) {
            CountPtr<VqfImage> image;
            int32_t id = 0;
            EXPECT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, archiveTime(1 + i, 0, 110, 8)));
            if (!VideoArchiveImageStore::getPicture(image).isValid())
                image->mItems.append(VqfImage::makeBlock(VqfImage::kPicture, nullptr, VqfImage::kPictureBytes));
            ids.push_back(id);
        }
        mView = new VAFolderViewWindow;
        mView->load();
        return ids;
    }
    std::set<std::string> usbFiles() const
    {
        std::set<std::string> names;
        if (std::filesystem::exists(imageFolder()))
            for (const auto& file : std::filesystem::directory_iterator(imageFolder()))
                names.insert(file.path().filename().string());
        return names;
    }
    static void check(int32_t position) { gVideoArchiveImageList.setChecked(position, true); }

    CountPtr<Control> mView;
    KeepGlobal<uint32_t> mKeepUsb{gUsbDriveInstalled};
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
};

TEST_F(Transfer, everyCheckedImageGoesToTheUsbDriveAsJpegAndItemFile)
{
    const std::vector<int32_t> ids = archive(3);
    for (int32_t i = 0; i < 3; ++i)
        check(i);
    copyArchiveImages();
    EXPECT_EQ(gAsked, std::vector<std::string>{"VideoArchiveSuccess"});
    EXPECT_EQ(usbFiles(), (std::set<std::string>{"1.vqf", "2.vqf", "3.vqf", "I1.jpg", "I2.jpg", "I3.jpg"}));
    EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), 3u);
}

TEST_F(Transfer, withoutACheckTheSelectedImageGoes)
{
    archive(3);
    const int32_t selected = VideoArchiveImageStore::getImageId([] {
        CountPtr<VqfImage> image;
        gVideoArchiveImageList.getImageAt(gFolderViewWindow->getSelectedIndex(), image);
        return image;
    }());
    copyArchiveImages();
    EXPECT_EQ(usbFiles(),
              (std::set<std::string>{std::to_string(selected) + ".vqf", "I" + std::to_string(selected) + ".jpg"}));
}

// The second image's id is on the USB drive already: one question; Yes copies all three, any other
// answer copies none.
TEST_F(Transfer, anIdOnTheDestinationAsksOnceBeforeAnythingIsWritten)
{
    for (const int32_t reply : {MessageBoxWindow::kAnswerNo, MessageBoxWindow::kAnswerYes}) {
        SCOPED_TRACE(reply);
        std::filesystem::remove_all(imageFolder());
        gVideoArchiveImageStore.clearInternalImages();
        gVideoArchiveImageStore.load();
        archive(3);
        CountPtr<VqfImage> second;
        ASSERT_TRUE(gVideoArchiveImageList.getImageAt(1, second));
        bool cancelled = false;
        ASSERT_TRUE(gVideoArchive.exportJpeg(second, cancelled, true));
        const std::set<std::string> before = usbFiles();
        for (int32_t i = 0; i < 3; ++i)
            check(i);
        gAsked.clear();
        gAnswers = {reply};
        copyArchiveImages();
        if (reply == MessageBoxWindow::kAnswerYes) {
            EXPECT_EQ(gAsked, (std::vector<std::string>{"ImageCopyWarning", "VideoArchiveSuccess"}));
            EXPECT_EQ(usbFiles().size(), 6u);
        } else {
            EXPECT_EQ(gAsked, (std::vector<std::string>{"ImageCopyWarning", "VideoArchiveAbort"}));
            EXPECT_EQ(usbFiles(), before);
            EXPECT_EQ(gVideoArchiveImageStore.internalImages().count(), 3u);
        }
    }
}

// A move leaves the internal memory only with what arrived; the image whose item file cannot be
// written stays, and so does every one after it.
TEST_F(Transfer, aMoveRemovesAnInternalImageOnlyAfterItArrived)
{
    const std::vector<int32_t> ids = archive(3);
    char folder[1024];
    ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
    std::filesystem::create_directory(imageFile(std::to_string(ids[1]) + ".vqf"));
    for (int32_t i = 0; i < 3; ++i)
        check(i);
    moveArchiveImages();
    EXPECT_EQ(gAsked, std::vector<std::string>{"VideoArchiveFailure"});
    EXPECT_FALSE(gVideoArchiveImageStore.imageExists(ids[0], false));
    EXPECT_TRUE(gVideoArchiveImageStore.imageExists(ids[1], false));
    EXPECT_TRUE(gVideoArchiveImageStore.imageExists(ids[2], false));
    EXPECT_TRUE(std::filesystem::exists(imageFile(std::to_string(ids[0]) + ".vqf")));
    EXPECT_FALSE(std::filesystem::exists(imageFile(std::to_string(ids[2]) + ".vqf")));
}

// QUIT pressed while a move runs: once the first image's rows have begun that image counts and
// the move goes on with the others; before them nothing moves. Either way the report says quit.
TEST_F(Transfer, quitDuringTheRowsStillMovesTheImageAndTheRestFollow)
{
    struct Case {
        const char* name;
        int pollsBeforeQuit;
        int moved;
    } cases[] = {
        {"QUIT during the rows", 20, 3},
        {"QUIT before the rows", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gVideoArchiveImageStore.load();
        gAsked.clear();
        const std::vector<int32_t> ids = archive(3);
        for (int32_t i = 0; i < 3; ++i)
            check(i);
        FakeHost host(1000);
        KeypadDevice keypad;
        KeepGlobal<KeypadDevice*> keepKeypad(gKeypadDevice);
        gKeypadDevice = &keypad;
        Host* oldHost = deviceHost();
        setDeviceHost(&host);
        host.busyPolls(c.pollsBeforeQuit);
        host.keyDown(0x1B);  // QUIT
        moveArchiveImages();
        setDeviceHost(oldHost);
        gInputEvents.clear();
        EXPECT_EQ(gAsked, std::vector<std::string>{"VideoArchiveAbort"});
        int moved = 0;
        for (int32_t id : ids) {
            const bool gone = !gVideoArchiveImageStore.imageExists(id, false);
            EXPECT_EQ(gone, std::filesystem::exists(imageFile(std::to_string(id) + ".vqf"))) << id;
            moved += gone;
        }
        EXPECT_EQ(moved, c.moved);
        std::filesystem::remove_all(imageFolder());
    }
}

// A copy to a drive that fills up, on a small tmpfs of a mount namespace of its own: the first
// image arrives whole, the one that does not fit leaves no file (neither its JPEG nor its item
// file nor a temporary), and the report is the failure. Run in a child, which alone sees the mount.
TEST_F(Transfer, aCopyToADriveThatFillsLeavesNoFileOfTheImageThatDidNotFit)
{
    const std::vector<int32_t> ids = archive(3);
    uint32_t seed = 12345;
    for (int32_t id : ids) {
        CountPtr<VqfImage> image;
        ASSERT_TRUE(gVideoArchiveImageStore.findOnDrive(id, false, image));
        CountPtr<VqfData> picture = VideoArchiveImageStore::getPicture(image);
        ASSERT_TRUE(picture.isValid());
        for (uint32_t i = 0; i < VqfImage::kPictureBytes; ++i)
            picture->mData[i] = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    }
    // The sizes of one image's files, from a copy to the ordinary drive.
    check(0);
    copyArchiveImages();
    const auto size = [&](const std::string& name) { return std::filesystem::file_size(imageFile(name)); };
    const uint64_t jpeg = size("I1.jpg");
    const uint64_t item = size("1.vqf");
    std::filesystem::remove_all(imageFolder());
    gVideoArchiveImageList.setAllChecked(false);
    // replacing: the drive holds an earlier copy of the first image, and the new one's JPEG fits
    // beside it but its item file does not: the earlier copy stays as it was, both of its files.
    struct Case {
        const char* name;
        uint64_t driveBytes;
        bool replacing;
    } cases[] = {
        {"the second JPEG does not fit", jpeg + item + jpeg / 2, false},
        {"the second item file does not fit", 2 * jpeg + item + item / 2, false},
        {"a copy over an earlier one", 2 * jpeg + item / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        if (child == 0) {
            const std::string drive = std::getenv("TARVO_USB");
            const std::string options = "size=" + std::to_string(c.driveBytes);
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tarvo-full-drive", drive.c_str(), "tmpfs", 0, options.c_str()) != 0)
                _exit(77);
            const std::string earlier = "an earlier copy";
            if (c.replacing) {
                std::filesystem::create_directories(imageFolder());
                for (const char* name : {"1.vqf", "I1.jpg"})
                    std::ofstream(imageFile(name), std::ios::binary) << earlier << name;
            }
            for (int32_t i = 0; i < (c.replacing ? 1 : 3); ++i)
                check(i);
            gAsked.clear();
            gAnswers = {MessageBoxWindow::kAnswerYes};  // the earlier copy replaced
            copyArchiveImages();
            std::string report;
            for (const std::string& asked : gAsked)
                report += asked + ";";
            for (const std::string& name : usbFiles()) {
                report += " " + name;
                std::ifstream kept(imageFile(name), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
                if (c.replacing && bytes != earlier + name)
                    report += " (replaced)";
            }
            _exit(write(out[1], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 1);
        }
        close(out[1]);
        std::string report;
        char buffer[512];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, std::size_t(n));
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "no mount namespace for a small drive here";
        EXPECT_EQ(report, c.replacing ? "ImageCopyWarning;VideoArchiveFailure; 1.vqf I1.jpg"
                                      : "VideoArchiveFailure; 1.vqf I1.jpg");
    }
}

TEST_F(Transfer, withoutAUsbDriveNothingGoesAndTheReportIsAFailure)
{
    archive(2);
    check(0);
    gUsbDriveInstalled = 0;
    copyArchiveImages();
    EXPECT_EQ(gAsked, std::vector<std::string>{"VideoArchiveFailure"});
    EXPECT_TRUE(usbFiles().empty());
}

}  // namespace transferTest
