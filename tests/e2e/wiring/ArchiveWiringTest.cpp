// The video archive's links. The checks run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "archive/ArchiveToolBar.h"
#include "archive/ImageViewer.h"
#include "archive/Snapshots.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureClient.h"
#include "features/core/FeatureImage.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/MathPoint.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrRect.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "reports/PrintClient.h"
#include "screens/core/ArchiveTabButtons.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/MainWindow.h"
#include "services/Archive.h"
#include "storage/SramApi.h"
#include "string/String.h"
#include "support/TestSupport.h"
#include "ui/Control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace wiring {
namespace {

// The viewer's feature data rows, one text after the other.
std::string rowTexts(const VAViewerWindow& viewer)
{
    std::string out;
    for (uint32_t i = 0; i < viewer.rows().count(); ++i) {
        VAViewerWindow::ValueRow row;
        if (viewer.rows().get(i, row) && row.text.isValid())
            out += utf8(*row.text) + ";";
    }
    return out;
}

// The main screens' ask of the viewer: its feature data rows built anew. A point moved after its
// data was shown keeps the old rows until the screens ask.
void archiveViewsAnswerTheScreens()
{
    CountPtr<Control> ownViewer;
    if (gVAViewerWindow == nullptr) {
        ASSERT_TRUE(archive().makeViewer(ScrRect(0, 0, 663, 413), ownViewer));
    }
    ASSERT_NE(gVAViewerWindow, nullptr);
    const VAViewerWindow& viewer = *gVAViewerWindow;
    const int32_t keptTab = gVideoArchive.getDataTab();
    const CountPtr<Feature> keptData = gVideoArchive.getDataFeature();
    auto* math = new MathPoint;
    math->setPos(PosVec(1.0, 2.0, 3.0));
    CountPtr<Feature> point(new PointFeature);
    point->setMathFeat(CountPtr<MathFeat>(math));
    gVideoArchive.setDataTab(0);
    gVideoArchive.setDataFeature(point);
    const std::string shown = rowTexts(viewer);
    ASSERT_NE(shown, "") << "the point's position rows";
    math->setPos(PosVec(7.0, 8.0, 9.0));
    EXPECT_EQ(rowTexts(viewer), shown);
    archiveViewClient().rebuildFeatureData();
    EXPECT_NE(rowTexts(viewer), shown) << "the moved point's rows";
    gVideoArchive.setDataFeature(keptData);
    gVideoArchive.setDataTab(keptTab);
}

// The archive loaded its settings in the post-initialisation; the main screens' questions, the
// tool bar's drive buttons and the feature classes' image client are the archive's, and the
// video window's stored frame is the one it freezes. Item files on the drive are listed by the
// archive view's USB button.
void archiveAnswersTheScreens()
{
    EXPECT_EQ(gVideoArchive.getTextBoxWidth(), 166);
    uint8_t table[VideoArchiveImageStore::kTableBytes];
    EXPECT_TRUE(sramRead(VideoArchiveImageStore::kSection, "VA_StorageTable", table, sizeof table));
    gVideoArchive.freezeFrame();
    EXPECT_TRUE(gFrameBuffer.archiveShowsStoredImage());
    gVideoArchive.releaseFrame();
    EXPECT_FALSE(gFrameBuffer.archiveShowsStoredImage());
    archive().setMode(2);
    EXPECT_EQ(gVideoArchive.getMode(), 2);
    archive().setMode(0);
    EXPECT_EQ(archive().getMode(), 0);
    EXPECT_FALSE(archive().isImageFeatureShown());
    // The tool bar's archive tab is the archive's.
    EXPECT_EQ(&archiveTabButtons(), &archiveToolBarTab());

    char folder[1024];
    ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
    const std::string fixture = std::string(folder) + "/21.vqf";
    {
        // The id, the title "B", a black picture and an archive time (7 March 2009).
        std::ofstream out(fixture, std::ios::binary);
        const uint8_t bytes[] = {1, 0, 0, 0, 4,   0, 0, 0, 21, 0, 0, 0, 10,   0,    0,    0,
                                 4, 0, 0, 0, 'B', 0, 0, 0, 0,  0, 0, 0, 0x00, 0xF8, 0x07, 0x00};
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        const std::string picture(VqfImage::kPictureBytes, '\0');
        out.write(picture.data(), std::streamsize(picture.size()));
        const uint8_t time[] = {2, 0, 0, 0, 36, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0,  0, 14, 0, 0, 0, 7, 0,
                                0, 0, 2, 0, 0,  0, 109, 0, 0, 0, 6, 0, 0, 0, 65, 0, 0,  0, 0, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(time), sizeof time);
    }
    const int32_t resting = gViewMode;
    // The archive view (this unit has no archive tab: no video edge detection), then its tab's
    // USB button.
    EVT_SetEventName("Show Video Archive Event");
    EVT_ProcessEvents();
    EXPECT_EQ(gViewMode, 6);
    EXPECT_TRUE(archiveTabButtons().face(0).draw == std::string("VA Draw Tab Button"));
    archiveTabButtons().press(0);
    EXPECT_TRUE(gVideoArchive.isUsbDrive());
    EXPECT_EQ(gVideoArchiveImageList.count(), 1);

    CountPtr<FeatureImage> image;
    ASSERT_TRUE(featureClient().findImage(21, image));
    uint32_t position = 0;
    int32_t type = 0;
    String title;
    ASSERT_TRUE(image->nextExifItem(position, type, title));
    EXPECT_TRUE(title == String("B"));
    CountPtr<FeatureImage> copy;
    ASSERT_TRUE(featureClient().copyImage(image, copy));
    const std::string copied = std::string(folder) + "/" + std::to_string(copy->getImageId()) + ".vqf";
    // The copy is saved on the drive, its item file and its JPEG.
    EXPECT_TRUE(featureClient().saveImage(copy));
    EXPECT_TRUE(std::filesystem::exists(copied));
    EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/I" + std::to_string(copy->getImageId()) + ".jpg"));
    EXPECT_EQ(gVideoArchiveImageList.count(), 2) << "the saved copy is listed beside its image";
    CountPtr<VqfImage> shown;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(21, shown));
    gVideoArchiveImageStore.setText(shown, VqfImage::kTitle, String("C"));
    archive().flushPendingImage();
    EXPECT_FALSE(gVideoArchiveImageStore.currentImage().isValid());
    {
        std::ifstream in(fixture, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The title replaced goes last: the id, the picture, the time, the title "C".
        ASSERT_EQ(written.size(), 12u + 8u + VqfImage::kPictureBytes + 44u + 12u);
        EXPECT_EQ(written.substr(written.size() - 12, 1), std::string(1, '\x0a'));
        EXPECT_EQ(written.substr(written.size() - 4, 1), "C");
    }

    gVideoArchive.selectInternalDrive();
    EXPECT_FALSE(gVideoArchive.isUsbDrive());
    std::filesystem::remove(fixture);
    std::filesystem::remove(copied);
    mainWindow()->setViewMode(resting, false);
}

// The video screen's side-bar button 0 archives the camera picture as an image feature: image 1
// in the internal memory, with the feature's data; on the USB drive the next one is written as
// its JPEG with the Exif block and its item file. The feature panel draws an archived image.
void archivingAnImageFeatureKeepsItsPicture()
{
    const int32_t features = gFeatureList->getCount();
    const uint32_t firstId = gVideoArchiveImageStore.getNextId();
    ASSERT_EQ(gViewMode, 0);
    archiveTabButtons().press(0);
    ASSERT_EQ(gFeatureList->getCount(), features + 1);
    CountPtr<Feature> feature;
    ASSERT_TRUE(gFeatureList->getAt(features, feature));
    EXPECT_EQ(feature->getType(), kVideoImageFeatureType);
    EXPECT_EQ(static_cast<VideoImageFeature&>(*feature).getImageId(), static_cast<int32_t>(firstId));
    EXPECT_TRUE(gFrameBuffer.archiveShowsStoredImage());
    {
        // The title pane's name of the archive's selected image: the label of the image feature
        // that holds it, from the folder view that selected the current feature's image.
        const CountPtr<Feature> keptLast = gLastFeature;
        gLastFeature = feature;
        CountPtr<Control> ownFolder;
        if (gFolderViewWindow == nullptr) {
            EXPECT_TRUE(archive().makeFolderView(ownFolder));
        }
        ASSERT_NE(gFolderViewWindow, nullptr);
        gFolderViewWindow->load();
        String title("none");
        archiveViewClient().selectedImageTitle(title);
        EXPECT_EQ(utf8(title), utf8(feature->getLabel()));
        gLastFeature = keptLast;
    }
    CountPtr<VqfImage> image;
    ASSERT_TRUE(gVideoArchiveImageStore.findOnDrive(static_cast<int32_t>(firstId), false, image));
    EXPECT_TRUE(VideoArchiveImageStore::getPicture(image).isValid());
    EXPECT_TRUE(image->find(VqfImage::kFeatureData).isValid());
    EXPECT_TRUE(archive().drawArchivedImage(static_cast<int32_t>(firstId), 10, 10, 160, 102, true));
    {
        // A USB printer report prints the feature's archived image on a page of its own.
        PrintFolderScope print;
        printClient().printFeatureImage(feature);
        EXPECT_EQ(printedPages(print.folder), 1);
    }
    // The live video window's viewer takes the text entry's new text box; a key releases the frame.
    CountPtr<Control> ownViewer;
    if (gVAViewerWindow == nullptr) {
        EXPECT_TRUE(archive().makeViewer(ScrRect(0, 0, 663, 413), ownViewer));
    }
    ASSERT_NE(gVAViewerWindow, nullptr);
    String text("E2E");
    ParamList textInput;
    ParamList textOutput;
    textInput.setPointer(0, &text);
    CMD_Execute("VA Add Markup Text", textInput, textOutput);
    int32_t texts = 0;
    int32_t markups = 0;
    VideoArchiveImageStore::countItems(image, texts, markups);
    EXPECT_EQ(markups, 1);
    // A loop drawn in mode 1 becomes a rectangle of the image.
    gVideoArchive.setMode(1);
    gVAViewerWindow->touchPress(ScrPoint(100, 100), 0);
    for (const ScrPoint& p : {ScrPoint(150, 100), ScrPoint(200, 100), ScrPoint(200, 150), ScrPoint(200, 200),
                              ScrPoint(150, 200), ScrPoint(100, 200), ScrPoint(100, 150), ScrPoint(100, 110)})
        gVAViewerWindow->touchMove(p, 0);
    gVAViewerWindow->touchRelease(ScrPoint(100, 110));
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    VideoArchiveImageStore::countItems(image, texts, markups);
    EXPECT_EQ(markups, 2);
    EXPECT_TRUE(image->find(VqfImage::kDrawingMarkup).isValid());
    archive().checkStrokeTimeout();
    EXPECT_EQ(archive().isImageFeatureShown(), gVideoArchive.isShowingImageFeature());
    EXPECT_TRUE(archive().handleKey(16));
    EXPECT_FALSE(gFrameBuffer.archiveShowsStoredImage());
    ownViewer = CountPtr<Control>();

    gVideoArchive.selectUsbDrive();
    gVideoArchive.captureImageFeature();
    const std::string second = std::to_string(firstId + 1);
    char folder[1024];
    ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
    const std::string jpeg = std::string(folder) + "/I" + second + ".jpg";
    const std::string items = std::string(folder) + "/" + second + ".vqf";
    EXPECT_TRUE(std::filesystem::exists(jpeg));
    CountPtr<VqfImage> back;
    EXPECT_TRUE(gVideoArchiveImageStore.readVqfFile((second + ".vqf").c_str(), back));
    EXPECT_EQ(VideoArchiveImageStore::getImageId(back), static_cast<int32_t>(firstId + 1));
    std::string exif;
    if (std::FILE* pipe =
            popen(("exiftool -s3 -n -ExifImageWidth -ExifImageHeight '" + jpeg + "' 2>/dev/null").c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, pipe) != nullptr)
            exif += line;
        pclose(pipe);
    }
    // Without exiftool (scripts/deps) the picture size is not read back.
    EXPECT_TRUE(exif.empty() || exif == "640\n408\n") << exif;

    // The feature-data mode as the main screens use it: no feature with a position here.
    EXPECT_NE(gVideoArchive.getMode(), 6);
    gVideoArchive.setDataFeature(CountPtr<Feature>());
    gVideoArchive.setMode(0);
    EXPECT_EQ(gVideoArchive.getMode(), 0);

    // The diagnostic snapshot of the live layer, as "VideoArchive" writes it after its quality entry.
    ASSERT_TRUE(writeVideoJpeg(80));
    const std::string snapshot = std::string(folder) + "/video.jpg";
    EXPECT_GT(std::filesystem::file_size(snapshot), 0u);
    std::filesystem::remove(snapshot);

    gVideoArchive.selectInternalDrive();
    gVideoArchive.releaseFrame();
    for (int32_t i = gFeatureList->getCount() - 1; i >= features; --i) {
        if (gFeatureList->getAt(i, feature))
            gFeatureList->deleteFeature(feature->getId());
    }
    gMeasuredFeature = CountPtr<Feature>();
    gVideoArchiveImageStore.deleteFromDrive(static_cast<int32_t>(firstId), false);
    std::filesystem::remove(jpeg);
    std::filesystem::remove(items);
}

const Links kArchiveLinks{
    {"video archive", archiveAnswersTheScreens},
    {"archive views", archiveViewsAnswerTheScreens},
    {"archiving an image feature", archivingAnImageFeatureKeepsItsPicture},
};

}  // namespace
}  // namespace wiring
