// Printing archived images from the folder view onto the printer kit's real PDFs: the checked
// images one page each, in list order; nothing without an image.
#include "ScreenArchiveFixture.h"

#include "archive/ArchiveCommands.h"
#include "archive/ArchivePrinting.h"
#include "archive/ProgramStepPrintImage.h"
#include "archive/VAFolderViewWindow.h"
#include "devices/InputEvents.h"
#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "hpprinter/PrintedFiles.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PrintSession.h"
#include "storage/TokenFile.h"
#include "support/ScopedUnitState.h"

namespace printingTest {

int pdfPages(const std::string& pdf)
{
    const std::string info = runTool("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

class Printing : public ScreenArchiveTest {
protected:
    void SetUp() override
    {
        ScreenArchiveTest::SetUp();
        gLastFeature = CountPtr<Feature>();
        gVideoArchiveImageStore.load();
        registerArchiveCommands();
    }
    void TearDown() override
    {
        mView = CountPtr<Control>();
        ScreenArchiveTest::TearDown();
    }
    void archive(int images)
    {
        for (int i = 0; i < images; ++i) {
            CountPtr<VqfImage> image;
            int32_t id = 0;
            EXPECT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, archiveTime(1 + i, 0, 110, 8)));
            if (!VideoArchiveImageStore::getPicture(image).isValid())
                image->mItems.append(VqfImage::makeBlock(VqfImage::kPicture, nullptr, VqfImage::kPictureBytes));
        }
        mView = new VAFolderViewWindow;
        mView->load();
    }

    BusRegistrationScope mBus;
    CountPtr<Control> mView;
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
    ScopedUnitState mKeepView;
};

TEST_F(Printing, printInTheFolderViewPrintsEachCheckedImageOnItsOwnPage)
{
    if (runTool("pdfinfo -v 2>&1").empty())
        GTEST_SKIP() << "pdfinfo is not installed (scripts/deps)";
    PrintFolder folder;
    archive(3);
    testUnit().setViewMode(6);
    gVideoArchiveImageList.setChecked(0, true);
    gVideoArchiveImageList.setChecked(2, true);
    EXPECT_TRUE(mView->keyPress(kKeyPrint));
    std::vector<std::string> pdfs;
    for (const std::string& name : folder.pdfs())
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
            pdfs.push_back(name);
    ASSERT_EQ(pdfs, (std::vector<std::string>{"job-0001.pdf", "job-0002.pdf"}))
        << ::testing::PrintToString(folder.pdfs());
    for (const std::string& pdf : pdfs)
        EXPECT_EQ(pdfPages(folder.file(pdf)), 1) << pdf;
}

TEST_F(Printing, withoutAnImageNothingPrints)
{
    PrintFolder folder;
    EXPECT_FALSE(printArchivedImage(CountPtr<VqfImage>(), true));
    archive(0);
    testUnit().setViewMode(6);
    EXPECT_TRUE(mView->keyPress(kKeyPrint));
    EXPECT_TRUE(folder.pdfs().empty());
}

// A print asked for while one runs would put its page into the running print's document: the
// folder view's PRINT is refused, the program's image step waits, and both print once it ends.
TEST_F(Printing, whileAPrintRunsTheFolderViewRefusesAndTheImageStepWaits)
{
    PrintFolder folder;
    archive(1);
    testUnit().setViewMode(6);
    gVideoArchiveImageList.setChecked(0, true);
    messages().clear();
    {
        const PrintSession running;
        LogCapture log;
        EXPECT_TRUE(mView->keyPress(kKeyPrint));
        EXPECT_TRUE(log.contains("Print refused: a print job is running (archive images)"));
        ProgramStepPrintImage step;
        CountPtr<ExecuteStepResult> result;
        step.execute(result, 1);
        EXPECT_EQ(dynamic_cast<ExecuteStepResultNextStep*>(result.isValid() ? &*result : nullptr), nullptr)
            << "the step runs again on the next tick";
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(folder.pdfs().empty());
    }
    EXPECT_TRUE(mView->keyPress(kKeyPrint));
    EXPECT_FALSE(folder.pdfs().empty());
}

}  // namespace printingTest

namespace printingTest {

// The program step: a feature that is no image feature, or an image only on the USB drive while
// the internal memory is shown, says "ImagePrintFailure" and the program goes on.
TEST_F(Printing, thePrintImageStepFailsAloudAndTheProgramGoesOn)
{
    KeepGlobal<CountPtr<FeatureList>> keepFeatures(gFeatureList);
    gFeatureList = new FeatureList;
    const CountPtr<Feature> circle(new CircleFeature);
    gFeatureList->add(circle);
    auto* onUsb = new VideoImageFeature;
    onUsb->setImageId(77);
    const CountPtr<Feature> usbOnly(onUsb);
    gFeatureList->add(usbOnly);
    for (const CountPtr<Feature>& feature : {circle, usbOnly}) {
        messages().clear();
        ProgramStepPrintImage step;
        step.setFeatureId(feature->getId());
        CountPtr<ExecuteStepResult> result;
        step.execute(result, 1);
        EXPECT_EQ(messages(), std::vector<std::string>{"ImagePrintFailure"});
        EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(result.isValid() ? &*result : nullptr), nullptr);
    }
    // The step is made from its type name; its record holds the feature id.
    ProgramStepPrintImage recorded;
    recorded.setFeatureId(usbOnly->getId());
    TokenFile out;
    ASSERT_TRUE(out.open("record", "wb", File::kHeap));
    ASSERT_TRUE(recorded.save(out));
    out.close();
    const std::string bytes(reinterpret_cast<const char*>(out.getData()), out.getSize());
    CountPtr<ProgramStep> loaded = makeStep(String("ProgramStepPrintImage"));
    ASSERT_TRUE(loaded.isValid());
    TokenFile in;
    ASSERT_TRUE(
        in.open("record", "rb", File::kHeap, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())));
    ASSERT_TRUE(loaded->load(in));
    in.close();
    EXPECT_EQ(dynamic_cast<ProgramStepPrintImage&>(*loaded).getFeatureId(), usbOnly->getId());
}

}  // namespace printingTest
