// The measurement's links: the screens, the create windows, the height and guided points, the print
// file. The checks run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"
#include "measure/MeasurementListener.h"

#include "clientex/UsbDrive.h"
#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureClient.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPt.h"
#include "geometry/windows/DatumClient.h"
#include "measure/CreatePointWindow.h"
#include "measure/Finish.h"
#include "measure/GuidePositions.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "measure/PointPrintFile.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "probes/core/ProbeHolderManager.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ScreenListeners.h"
#include "serial/SerialService.h"
#include "services/MainWindowIds.h"
#include "services/Measure.h"
#include "services/Probes.h"
#include "services/Serial.h"
#include "services/UnitState.h"
#include "storage/File.h"
#include "storage/FileIoUsb.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "ui/Control.h"
#include "ui/DesktopWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace wiring {
namespace {

// The main screens begin a measurement, which shows on them: the circle is measured at once with
// its minimum as the needed count. The measurement answers the modules below it, and the main
// screens theirs.
void measurementAnswersTheScreens()
{
    beginMeasurement(1, false);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 1);
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gMeasurement.pointsNeeded(), 3);
    EXPECT_EQ(gMeasurement.lastType(), 1);
    ParamList none;
    EVT_SendEventName("Show DRO Event", none);
    EXPECT_FALSE(gMeasuring);
    EXPECT_EQ(gUnitState.viewMode(), gViewMode);

    // A new coordinate system discards the points and repaints the side pane with the frame.
    gPointsEntered = 2;
    CountPtr<Control> side;
    ASSERT_TRUE(gDesktop->findChildById(WID_LEFT_SIDE, side));
    side->setDirty(false);
    datumClient().frameInstalled();
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_TRUE(side->isDirty());

    // A feature the feature model constructs by itself (a duplicate that became the measured
    // feature) is recorded as the measurement's step.
    const bool locked = gProgramManager.isLocked();
    gProgramManager.setLocked(false);
    gProgramManager.beginRecording();
    featureClient().duplicateMeasured(gMeasuredFeature);
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(utf8(last->getTypeName()), "ProgramStepProbed");
    gProgramControl.stop();
    gProgramManager.setLocked(locked);
    EXPECT_TRUE(makeStep(String("ProgramStepConstructed")).isValid());
    gMeasuredFeature = CountPtr<Feature>();
}

// A height point from the point-count pane enters the measurement as a device point.
void heightPointsReachTheMeasurement()
{
    DevicePoint record;
    record.position[2] = 3.0;
    testUnit().setMeasuring(false);
    EXPECT_EQ(enterDevicePoint(record), 0) << "nothing is measured";
}

// A point from a probe, the optical edge or the video tools goes to the point print file on the drive.
void pointsReachThePrintFile()
{
    char path[4096];
    ASSERT_TRUE(FileIoUsb::completeName("otprint.txt", path, sizeof path));
    std::filesystem::remove(path);
    ASSERT_TRUE(gSetupSettings.isValid());
    const int32_t format = gSetupSettings->getSendOnEdge();
    gSetupSettings->setSendOnEdge(QuickString("1"));
    LogCapture log;
    writePointToPrintFile(ProbedPt(PosVec(1.0, 2.0, 3.0), UnitVec(), CountPtr<ProbeTip>()));
    gSetupSettings->setSendOnEdge(QuickString(std::to_string(format).c_str()));
    EXPECT_FALSE(log.contains(" not connected"));
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

// A create window's FINISH lists its feature in the running program; the loader knows the step of
// a created feature.
void createWindowsListTheirFeatures()
{
    EXPECT_TRUE(makeStep(String("ProgramStepCreateFeature")).isValid());
    EXPECT_EQ(&measurementListener(), &screensMeasurementListener()) << "the create windows begin on the main screens";
    gFeatureList->clear();
    gMeasuredFeature = CountPtr<Feature>(new PointFeature);
    {
        CountPtr<Control> window(new CreatePointWindow);
        EXPECT_TRUE(gMeasurement.createMode());
        window->keyPress(kKeyFinish);
    }
    EXPECT_FALSE(gMeasurement.createMode());
    ASSERT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(gLastFeature->getTypeCode(), 7);
    clearUndo();
    gFeatureList->clear();
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
}

// What the guide positions ask of the measurement and the main window: a point measurement
// begins, the measured point keeps the target, and QUIT at the main window cancels it. The
// position steps are known to the loader.
void guidedPointsReachTheMainWindow()
{
    const CountPtr<Feature> keptMeasured = gMeasuredFeature;
    beginMeasurement(7, false);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 7);
    EXPECT_TRUE(gMeasuring);
    auto* point = new MathPoint;
    gMeasuredFeature->setMathFeat(CountPtr<MathFeat>(point));
    storeGuideTarget(PosVec(1, 2, 3));
    PosVec kept;
    EXPECT_TRUE(point->getDisplayedGuidePos(kept));
    EXPECT_EQ(kept, PosVec(1, 2, 3));
    ASSERT_NE(mainWindow(), nullptr);
    mainWindow()->handleKeyPress(kKeyQuit);
    EVT_ProcessEvents();
    EXPECT_FALSE(gMeasuring) << "QUIT cancelled the measurement";
    gMeasuredFeature = keptMeasured;

    // Guided from the drive's file, the DRO shows the distance to go; the end cancels the point.
    double plain[3] = {}, guided[3] = {};
    EXPECT_EQ(&serial(), &serialService()) << "the DRO's position is the data output's";
    ASSERT_TRUE(serial().displayedPosition(plain[0], plain[1], plain[2]));
    {
        File file;
        ASSERT_TRUE(file.open(GuidePositions::kFileName, "w", File::kUsb));
        const char line[] = "X\t10 \tY\t20 \tZ\t0 \n";
        file.write(line, 1, sizeof line - 1);
        ASSERT_TRUE(file.finish());
    }
    ASSERT_NE(gUsbDriveInstalled, 0u);
    gGuidePositions.restart();
    EXPECT_TRUE(gGuidePositions.isActive());
    EXPECT_TRUE(gMeasuring);
    ASSERT_TRUE(serial().displayedPosition(guided[0], guided[1], guided[2]));
    EXPECT_NEAR(plain[0] - guided[0], 10.0, 1e-9);
    EXPECT_NEAR(plain[1] - guided[1], 20.0, 1e-9);
    gGuidePositions.stop();
    EVT_ProcessEvents();
    EXPECT_FALSE(gMeasuring);
    char guidePath[512];
    if (FileIoUsb::completeName(GuidePositions::kFileName, guidePath, sizeof guidePath))
        fileRemove(guidePath);  // the file back end leaves host files alone
    gMeasuredFeature = keptMeasured;

    for (const char* tag : {"ProgramStepGoto", "ProgramStepAutoFocus", "ProgramStepPrintFeatView"})
        EXPECT_TRUE(makeStep(String(tag)).isValid()) << tag;
}

const Links kMeasureLinks{
    {"measurement", measurementAnswersTheScreens},
    {"height point", heightPointsReachTheMeasurement},
    {"point print file", pointsReachThePrintFile},
    {"create windows", createWindowsListTheirFeatures},
    {"guided point measurements", guidedPointsReachTheMainWindow},
};

}  // namespace
}  // namespace wiring
