// The data bar's tabs and the choice of the feature whose values go on an image.
#include "ArchiveFixture.h"

#include "archive/DataBar.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/MathPoint.h"
#include "module/ParamList.h"
#include "ui/MessageBoxWindow.h"

namespace {

// Each test works on a feature list of its own, which SetUp puts in place after the archive's
// set-up. addPoint and addImage fill it, and setMode(6) then has the archive pick a feature from
// it. The order of the adds matters, because the last suitable feature wins.
class DataBarTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        gFeatureList = new FeatureList;
    }
    // A point feature at (x, 0, 0) mm; its list index.
    int32_t addPoint(double x)
    {
        CountPtr<Feature> point(new PointFeature);
        CountPtr<MathFeat> result(new MathPoint);
        static_cast<MathPoint&>(*result).setPos(PosVec(x, 0.0, 0.0));
        point->setMathFeat(result);
        gFeatureList->add(point);
        return gFeatureList->getCount() - 1;
    }
    // The shown image feature at the origin, 0.01 mm a pixel.
    void addImage()
    {
        CountPtr<Feature> image(new VideoImageFeature);
        static_cast<MathVideoImage&>(*image->getMathFeat()).setPixelSize(0.01, 0.01);
        gFeatureList->add(image);
        // addPoint leaves gLastFeature alone, so the image stays the last feature even when points
        // are added after it.
        gLastFeature = image;
    }

    // The keepers are built before SetUp runs, so they take the globals' values from before the
    // test replaces them.
    KeepGlobal<CountPtr<FeatureList>> mKeepList{gFeatureList};
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
    KeepGlobal<Array<long>> mKeepMarked{gMarkedFeatureIds};
};

}  // namespace

TEST_F(DataBarTest, theTabsAnswerTheirNamesAndTheSelectedOne)
{
    const VideoArchiveDataBarWindow bar;
    EXPECT_EQ(*const_cast<VideoArchiveDataBarWindow&>(bar).getRect(), ScrRect(136, 509, 799, 599));
    ParamList input, output, registered;
    input.setShort(0, 3);
    EXPECT_EQ(vaHandleDataTabPressCommand(input, output, registered), 1);
    EXPECT_EQ(gVideoArchive.getDataTab(), 3);

    String text("kept");
    // The name comes back through this pointer, and output 0 tells whether the tab in input 0 is
    // the selected one. Input 0 still holds 3, the tab just pressed.
    input.setPointer(1, &text);
    EXPECT_EQ(vaGetDataTabNameCommand(input, output, registered), 1);
    int32_t selected = -1;
    ASSERT_TRUE(output.getLong(0, selected));
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(text == String("TabLimits"));
    text = "kept";
    input.setShort(0, 5);
    vaGetDataTabNameCommand(input, output, registered);
    output.getLong(0, selected);
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(text == String("kept"));
}

TEST_F(DataBarTest, theLastFeatureInsideTheImageIsChosenElseTheLastWithAPosition)
{
    addPoint(0.0);
    addPoint(100.0);
    // 0.5 mm at 0.01 mm a pixel is 50 pixels from the centre, inside; 100 mm is 10000 pixels,
    // outside. The point at 0 is inside too but comes earlier in the list.
    const int32_t inside = addPoint(0.5);
    addImage();
    EXPECT_FALSE(gVideoArchive.isFeatureInImage(1));
    gVideoArchive.setMode(6);
    EXPECT_EQ(gVideoArchive.getMode(), 6);
    CountPtr<Feature> expected;
    ASSERT_TRUE(gFeatureList->getAt(inside, expected));
    EXPECT_EQ(&*gVideoArchive.getDataFeature(), &*expected);
    EXPECT_TRUE(expected->isMarked());
    gVideoArchive.setMode(0);

    // 319.5 pixels right of the centre rounds to 320: outside.
    const int32_t edge = addPoint(3.195);
    EXPECT_FALSE(gVideoArchive.isFeatureInImage(edge));
    EXPECT_TRUE(gVideoArchive.isFeatureInImage(addPoint(3.194)));
}

TEST_F(DataBarTest, noFeatureWithAPositionSaysSoAndLeavesTheMode)
{
    // The image feature itself does not count as one with a position, so mode 6 is refused.
    addImage();
    gVideoArchive.setMode(6);
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"VADataNoFeatures"});
    EXPECT_EQ(messageButtons(), std::vector<int32_t>{MessageBoxWindow::kOk}) << "a box the operator can answer";
    EXPECT_FALSE(gVideoArchive.getDataFeature().isValid());
}
