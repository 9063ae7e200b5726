// The error correction's links: its tables and the grid calibration. The checks run inside the one
// run of the program (WiringRun.h).
#include "WiringRun.h"

#include "clientex/HostShell.h"
#include "errorcomp/CorrectionEvents.h"
#include "errorcomp/ErrorCorrections.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/ErrorCorrection.h"
#include "storage/SramManager.h"
#include "string/String.h"
#include "support/fakes/MainLoopSteps.h"
#include "ui/MessageBoxWindow.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

// The conversion corrects through the error compensation's tables, which the post-initialisation
// loaded (or made and stored): a one-pair X table scales X without any axis referenced.
void correctionsAreTheTables()
{
    EXPECT_EQ(&errorCorrection(), &errorCorrectionService());
    EXPECT_EQ(&stageCorrection(), &stageCorrectionService());
    // A file step of the tables names itself in the title until it ends.
    const int32_t messages = titleMessageCount();
    correctionEvents().fileStarted("SavingPrmec");
    String shown;
    EXPECT_TRUE(topTitleMessage(shown));
    EXPECT_EQ(titleMessageCount(), messages + 1);
    correctionEvents().fileEnded();
    EXPECT_EQ(titleMessageCount(), 0);
    EXPECT_TRUE(gNlec.isLoaded());
    EXPECT_TRUE(gNlec3d.isLoaded());
    uint32_t size = 0;
    ASSERT_NE(gSramManager, nullptr);
    EXPECT_TRUE(gSramManager->getDataSize(10, "slec", size) && size == SlecSet::kBlockBytes);
    EXPECT_TRUE(gSramManager->getDataSize(16, "nlec3d", size) && size == T_nlec::kBlockBytes);
    Slec& x = gSlecSet.axis(0);
    const Slec before = x;
    x.setEnabled(1);
    x.insertPair(100, 100.05);
    PosVec p(200, 1, 0);
    gCoordinateConverter.correctStagePosition(p);
    EXPECT_NEAR(p.x(), 200 * 100 / 100.05, 1e-9);
    EXPECT_EQ(p.y(), 1.0);
    x = before;
}

int gCorrectionBoxes = 0;

// A running box of questions is answered Yes, any other closes.
void answerCorrectionBoxYes()
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    ++gCorrectionBoxes;
    box->setAnswer(box->getButtonSet() == MessageBoxWindow::kYesNo ? MessageBoxWindow::kAnswerYes
                                                                   : MessageBoxWindow::kAnswerNone);
    box->close(false);
}

// The main-screen library registers the grid calibration: on a 2 x 2 table the points measured
// from the feature list (the last 0.05 off in X) become its corrections, answered Yes throughout.
void gridCalibrationIsACommand()
{
    const T_nlec kept = gNlec;
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame))
        installStartupRefFrames();
    gFeatureList->clear();
    const PosVec stations[] = {PosVec(0, 0, 0), PosVec(10, 0, 0), PosVec(0, 10, 0), PosVec(10.05, 10, 0)};
    for (const PosVec& at : stations) {
        CountPtr<Feature> feature(new Feature);
        MathPoint* point = new MathPoint;
        point->setPos(at);
        feature->setMathFeat(CountPtr<MathFeat>(point));
        gFeatureList->add(feature);
    }
    gNlec.reset();
    gNlec.setLoaded();
    gNlec.setGridSize(2, 2);
    gNlec.setBlockSize(10, 10);
    // The calibration's own boxes, the toolkit's, answered from the main loop's idle tick. Their
    // modal loops pump a host of their own, so that the program's script (its quit) stays ahead;
    // its clock goes on from the program's and hands the time back.
    auto* program = static_cast<FakeHost*>(shellHost());
    ASSERT_NE(program, nullptr);
    const uint32_t start = program->tickCount();
    FakeHost boxes(start);
    boxes.setStepLimit(2000);
    boxes.setFailureHandler([](const char* message, void*) { ADD_FAILURE() << "box host: " << message; }, nullptr);
    gCorrectionBoxes = 0;
    setShellHost(&boxes);
    {
        MainLoopSteps steps(answerCorrectionBoxYes);
        EXPECT_EQ(CMD_Execute("Calibrate Nlec"), 1);
    }
    setShellHost(program);
    program->advanceClock(boxes.tickCount() - start);
    EXPECT_EQ(gCorrectionBoxes, 4) << "the moved grid, the perfect grid, the largest error, the saved grid";
    double dx = 0.0, dy = 0.0;
    gNlec.getStation(1, 1, dx, dy);
    EXPECT_NEAR(dx, 0.05, 1e-7);
    gFeatureList->clear();
    gNlec = kept;
    gNlec.saveToSram();
}

const Links kCorrectionLinks{
    {"error corrections", correctionsAreTheTables},
    {"grid calibration", gridCalibrationIsACommand},
};

}  // namespace
}  // namespace wiring
