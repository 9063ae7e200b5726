// Touches from a simulated 3D PCI CNC board: its signal-processor model sends each hit as the
// board's event 0 (four counts and the float directions of the last move, 17 words), and the
// return function of index 0 raises "Cnc Event Callback" as the board's dispatch does.
#include "ProbesFixture.h"

#include "axisbd/core/PciCncBd.h"
#include "misc/SetupSettings.h"
#include "platform/boarddrv/BoardDriver.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/PciBoardModel.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "support/ScopedUnitState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace bd = platform::boarddrv;

namespace {

std::vector<uint16_t> hitWords(const PosVec& mm, const UnitVec& direction)
{
    std::vector<uint16_t> words(17, 0);
    const double at[3] = {mm.x(), mm.y(), mm.z()};
    const float d[3] = {float(direction.x()), float(direction.y()), float(direction.z())};
    for (int axis = 0; axis < 3; ++axis) {
        const uint32_t counts = uint32_t(int32_t(std::lround(at[axis] / 0.001)));
        words[size_t(axis * 2)] = uint16_t(counts & 0xFFFF);
        words[size_t(axis * 2 + 1)] = uint16_t(counts >> 16);
        uint32_t bits = 0;
        std::memcpy(&bits, &d[axis], sizeof(bits));
        words[size_t(8 + axis * 2)] = uint16_t(bits & 0xFFFF);
        words[size_t(9 + axis * 2)] = uint16_t(bits >> 16);
    }
    return words;
}

}  // namespace

class BoardTouchTest : public ProbesTest {
protected:
    void SetUp() override
    {
        ProbesTest::SetUp();
        bd::removeSimulatedBoards();
        bd::SimulatedBoardConfig config;
        config.pciRevision = 0x800005u << 4;
        mSimulated = bd::installSimulatedBoard(bd::kPciDeviceName, config);
        mModel = bd::PciBoardModel::attach(mSimulated);
        mDsp = bd::DspModel::attach(mSimulated);
        mCnc = std::make_unique<PciCncBd>();
        ASSERT_TRUE(mCnc->dsp().start(false, false));
        ASSERT_TRUE(mCnc->registerReturnFunction(kEventProbe, 0, raiseBoardEvent));
    }
    void TearDown() override
    {
        if (mCnc != nullptr) {
            mCnc->stopDsp();
            mCnc.reset();
        }
        runEvents();
        bd::removeSimulatedBoards();
        clearBoardEvents();
        ProbesTest::TearDown();
    }
    // One hit from the board, handled once its event arrives.
    void boardTouch(const PosVec& at)
    {
        const size_t before = boardEventsRaised();
        ASSERT_TRUE(mDsp->sendUnsolicited(0xF020, hitWords(at, UnitVec(0, 0, -1))));
        awaitBoardEvent(before);
    }

    std::shared_ptr<bd::SimulatedBoard> mSimulated;
    std::shared_ptr<bd::PciBoardModel> mModel;
    std::shared_ptr<bd::DspModel> mDsp;
    std::unique_ptr<PciCncBd> mCnc;
};

// The sphere D 10 at (2, 1, -4) with fixed point counts: the board's fourth hit qualifies the tip,
// which is back, qualified, after a restart.
TEST_F(BoardTouchTest, theBoardsHitsQualifyTheTip)
{
    gProbeSettings.setQualificationSphereDiameter(10.0);
    gSetupSettings->setFwdSphere(4);
    setAutoFinish(true);
    startProbeHolderManager();
    gProbeHolderManager->setCalibrating(true);
    for (const PosVec& at : {PosVec(8, 1, -4), PosVec(-4, 1, -4), PosVec(2, 7, -4)})
        boardTouch(at);
    EXPECT_EQ(gProbeHolderManager->getQualificationPointCount(), 3U);
    boardTouch(PosVec(2, 1, 2));
    ASSERT_FALSE(gProbeHolderManager->isCalibrating());
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    EXPECT_NEAR(tip->getMajorRadius(), 1.0, 1e-6);
    EXPECT_TRUE(tip->isQualified());
    EXPECT_NEAR(gProbeSettings.getQualSphereX(), 2.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereZ(), -4.0, 1e-6);
    restartImage();
    gProbeSettings = ProbeSettings();
    gProbeSettings.load();
    testUnit().setMainStartupPending(true);
    gProbeHolderManager = new ProbeHolderManager;
    gProbeHolderManager->getCurrentTip(tip);
    EXPECT_TRUE(tip->isQualified());
    EXPECT_NEAR(tip->getMajorRadius(), 1.0, 1e-6);
    EXPECT_NEAR(gProbeSettings.getQualSphereY(), 1.0, 1e-6);
}
