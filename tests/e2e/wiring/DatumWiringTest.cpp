// The coordinate system's links: the datum's operations, the pickers and the frames' record. The
// checks run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumClient.h"
#include "geometry/windows/DatumOperations.h"
#include "geometry/windows/SelectorIcons.h"
#include "geometry/windows/SelectorWindows.h"
#include "measure/CreateSkewWindow.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "services/CoordinateSystem.h"
#include "services/PartModel.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "string/QuickString.h"
#include "support/fakes/MainLoopSteps.h"
#include "ui/Control.h"
#include "ui/DesktopWindow.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace wiring {
namespace {

// The pickers' commands answer in the running program: the start pictures, a projection set and a
// picker opened and closed by its prompt.
void pickerCommandsAnswer()
{
    QuickString paintCommand;
    EXPECT_EQ(fetchBitmapByCommand(0, QuickString("Get Ref Bitmap"), paintCommand), &gRefTBitmap);
    EXPECT_EQ(fetchBitmapByCommand(0, QuickString("Get Projection Bitmap"), paintCommand), &gProjectionXYBitmap);
    ParamList input;
    ParamList output;
    input.setShort(0, 2);
    EXPECT_EQ(CMD_Execute("Set Projection", input, output), 1);
    EXPECT_EQ(gSystemProjection.getCode(), 2);
    gSystemProjection.setCode(3);
    ParamList none;
    EXPECT_EQ(CMD_Execute("Prompt For Ref", none, output), 1);
    EXPECT_TRUE(gRefWindowOpen);
    EXPECT_EQ(CMD_Execute("Prompt For Ref", none, output), 1);
    EXPECT_FALSE(gRefWindowOpen);
}

// A fresh datum over the current frames for a row that moves the coordinate system; the datum
// the row found comes back when it ends.
struct FreshDatum {
    FreshDatum() : kept(gDatum)
    {
        gDatum = new Datum;
        CountPtr<RefFrame> frame;
        if (!findCurrentRefFrame(frame))
            installStartupRefFrames();
        before = gCurrentRefFrame;
    }
    ~FreshDatum() { gDatum = kept; }
    FreshDatum(const FreshDatum&) = delete;
    FreshDatum& operator=(const FreshDatum&) = delete;

    const CountPtr<Datum> kept;
    int32_t before = 0;
};

// The datum's DRO preset and zero are the geometry windows' operations: a preset of X makes the DRO
// read the value there and leaves Y, a zero reads 0 again, and each undo takes its frame back.
void datumZeroIsTheOperations()
{
    EXPECT_NE(dynamic_cast<DatumOperations*>(&coordinateSystem()), nullptr);
    const FreshDatum datum;
    const int32_t before = datum.before;
    PosVec start, dro;
    gCoordinateConverter.getCursorPartPosition(start);
    const double values[3] = {12.5, 0.0, 0.0};
    coordinateSystem().preset(0, values);
    EXPECT_NE(gCurrentRefFrame, before);
    gCoordinateConverter.getCursorPartPosition(dro);
    EXPECT_NEAR(dro.x(), 12.5, 1e-9);
    EXPECT_NEAR(dro.y(), start.y(), 1e-9);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    coordinateSystem().zeroAxes(0);
    EXPECT_NE(gCurrentRefFrame, before);
    gCoordinateConverter.getCursorPartPosition(dro);
    EXPECT_NEAR(dro.x(), 0.0, 1e-9);
    EXPECT_NEAR(dro.y(), start.y(), 1e-9);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
}

// Zero on a circle of the feature list: the datum's operation moves the origin, marks the feature
// as datum related through the list and pushes its undo, which takes the frame back.
void datumZeroesOnAListedFeature()
{
    const FreshDatum datum;
    const int32_t before = datum.before;
    CountPtr<RefFrame> frame;
    gFeatureList->clear();
    CountPtr<Feature> feature(new Feature);
    MathCircle* circle = new MathCircle;
    circle->setCenterPos(PosVec(12, 5, 3));
    feature->setMathFeat(CountPtr<MathFeat>(circle));
    gFeatureList->add(feature);
    EXPECT_TRUE(coordinateSystem().zeroOnFeature(feature->getId(), feature->getMathFeat(), 7));
    ASSERT_TRUE(findCurrentRefFrame(frame));
    EXPECT_NEAR(frame->getOrigin().x(), 12.0, 1e-9);
    EXPECT_NEAR(frame->getOrigin().z(), 0.0, 1e-9);
    EXPECT_TRUE(feature->flags().isDrel());
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    gFeatureList->clear();
}

int32_t gSkewWindowsQuit = 0;

void quitSkewWindow()
{
    CountPtr<Control> child, top;
    ControlIterator it(*gDesktop->getChildren());
    for (it.first(); it.get(child); it.next())
        top = child;
    if (top.isValid() && dynamic_cast<CreateSkewWindow*>(&*top) != nullptr) {
        ++gSkewWindowsQuit;
        top->keyPress(kKeyQuit);
    }
}

// The rotate-axis window's turn is the create skew line of the feature list that turns the frame,
// undone as one; the offset windows' values land on the current feature.
void rotateAndOffsetReachTheFeatureModel()
{
    const FreshDatum datum;
    const int32_t before = datum.before;
    gFeatureList->clear();
    datumClient().turnFrame(0.5, Projection::kZX);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    CountPtr<Feature> skew;
    ASSERT_TRUE(gFeatureList->getAt(0, skew));
    EXPECT_EQ(skew->getTypeCode(), 12);
    EXPECT_NE(gCurrentRefFrame, before);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    // Once the undo is over the skew window opens again; QUIT leaves it.
    gSkewWindowsQuit = 0;
    {
        MainLoopSteps steps(quitSkewWindow);
        EVT_ProcessEvents();
    }
    EXPECT_EQ(gSkewWindowsQuit, 1);
    EXPECT_EQ(gFeatureList->getCount(), 0);

    const CountPtr<Feature> keptLast = gLastFeature;
    gLastFeature = nullptr;
    const double values[3] = {1.0, 2.0, 3.0};
    datumClient().storeFeatureOffset(values, 1);
    gLastFeature = new Feature;
    datumClient().storeFeatureOffset(values, 1);
    double stored[3];
    int32_t type = 0;
    gLastFeature->offset().getOffset(stored, type);
    EXPECT_TRUE(gLastFeature->offset().hasOffset());
    EXPECT_EQ(stored[2], 3.0);
    EXPECT_EQ(type, 1);
    gLastFeature = keptLast;
}

// A position row of a listed feature zeroes the axis it stands for through the datum's operations;
// an older feature is duplicated first.
void featureRowsZeroTheDatum()
{
    const FreshDatum datum;
    const int32_t before = datum.before;
    CountPtr<RefFrame> frame;
    gFeatureList->clear();
    ASSERT_TRUE(partModel().addTestPointFeature(7.0, 2.0, 0.0));
    CountPtr<Feature> point;
    ASSERT_TRUE(gFeatureList->getAt(0, point));
    EXPECT_TRUE(point->zeroOnFeature(0));
    ASSERT_TRUE(findCurrentRefFrame(frame));
    EXPECT_NEAR(frame->getOrigin().x(), 7.0, 1e-9);
    EXPECT_NEAR(frame->getOrigin().y(), 0.0, 1e-9) << "only the row's axis";
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);

    // An older feature is zeroed on through its duplicate, built by the registered table.
    ASSERT_TRUE(partModel().addTestPointFeature(9.0, 4.0, 0.0));
    EXPECT_TRUE(point->zeroOnFeature(0));
    ASSERT_EQ(gFeatureList->getCount(), 3);
    ASSERT_TRUE(findCurrentRefFrame(frame));
    EXPECT_NEAR(frame->getOrigin().x(), 7.0, 1e-9);
    CountPtr<Feature> copy;
    ASSERT_TRUE(gFeatureList->getAt(2, copy));
    EXPECT_EQ(utf8(copy->binding().getConstruction()->getKey()), "ConDupPt");
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(gFeatureList->getCount(), 2) << "one undo takes the copy and the zero";
    gFeatureList->clear();
}

// A part's record of its frames and features: written, the list emptied, read back with both.
void framesAndFeaturesSaveAndLoad()
{
    gFeatureList->clear();
    for (double x : {1.0, 2.0}) {
        CountPtr<Feature> point(new PointFeature);
        MathPoint* result = new MathPoint;
        result->setPos(PosVec(x, 0.0, 0.0));
        point->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(point);
    }
    TokenFile out;
    ASSERT_TRUE(out.open("part", "wb", File::kHeap));
    EXPECT_TRUE(saveReferenceFramesAndFeatures(out));
    out.close();
    const std::vector<uint8_t> bytes(out.getData(), out.getData() + out.getSize());

    gFeatureList->clear();
    TokenFile in;
    ASSERT_TRUE(in.open("part", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    EXPECT_TRUE(loadReferenceFramesAndFeatures(in));
    in.close();
    ASSERT_EQ(gFeatureList->getCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        CountPtr<Feature> feature;
        ASSERT_TRUE(gFeatureList->getAt(i, feature));
        auto* point = dynamic_cast<MathPoint*>(&*feature->getMathFeat());
        ASSERT_NE(point, nullptr);
        EXPECT_DOUBLE_EQ(point->getPos().x(), i + 1.0);
    }
    gFeatureList->clear();
}

const Links kDatumLinks{
    {"picker commands", pickerCommandsAnswer},
    {"datum zero", datumZeroIsTheOperations},
    {"datum on features", datumZeroesOnAListedFeature},
    {"rotate and offset windows", rotateAndOffsetReachTheFeatureModel},
    {"feature rows zero", featureRowsZeroTheDatum},
    {"frames and features record", framesAndFeaturesSaveAndLoad},
};

}  // namespace
}  // namespace wiring
