#pragma once
// A CNC board's link on the simulated ISA driver with the DSP model behind it.

#include "BoardFixture.h"
#include "SimCncBoard.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/CncBd.h"
#include "axisbd/core/DspComm.h"
#include "axisbd/core/DspWords.h"
#include "platform/boarddrv/DspModel.h"

#include <memory>
#include <set>

class DspTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        mBoard = bd::installSimulatedBoard(bd::kIsaDeviceName);
        mModel = bd::DspModel::attach(mBoard);
        mHw = std::make_unique<SimDspHw>();
        mHw->openDevice();
        setBoardWarningBox(&DspTest::warningBox);
        gWarnings.clear();
    }
    void TearDown() override
    {
        mCnc.reset();
        mDsp.reset();
        mHw.reset();
        setBoardWarningBox(nullptr);
        BoardTest::TearDown();
    }
    // A bare link, started.
    DspComm& link(bool debug = false)
    {
        mDsp = std::make_unique<DspComm>();
        mDsp->setAxisBdHw(mHw.get());
        EXPECT_TRUE(mDsp->start(debug, false));
        return *mDsp;
    }
    // A board on the hardware, its link started but not initialised.
    TestCncBd& board(bool pci = false, std::set<int32_t> kinds = {0, 1, 2, 3})
    {
        mCnc = std::make_unique<TestCncBd>();
        mCnc->pci = pci;
        mCnc->kinds = kinds;
        mCnc->setAxisBdHw(mHw.get());
        EXPECT_TRUE(mCnc->dsp().start(false, false));
        return *mCnc;
    }
    static void warningBox(const char* text, const char* title)
    {
        gWarnings.push_back(std::string(title) + ": " + text);
    }
    // The queues hold nothing in transit and every buffer and entry is back in a cache, but for
    // the spare buffer the driver event thread keeps.
    static ::testing::AssertionResult everythingCached(DspQueues& q)
    {
        if (waitUntil([&] {
                return q.in.count() == 0 && q.unsol.count() == 0 && q.sent.count() == 0 &&
                       q.dgCache.count() == q.entriesMade() && q.ioCache.count() >= q.buffersMade() - 1;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "in=" << q.in.count() << " sent=" << q.sent.count() << " unsol=" << q.unsol.count()
               << " dgCache=" << q.dgCache.count() << " of " << q.entriesMade() << " ioCache=" << q.ioCache.count()
               << " of " << q.buffersMade();
    }

    static inline std::vector<std::string> gWarnings;
    BoardLog mLog;
    std::shared_ptr<bd::SimulatedBoard> mBoard;
    std::shared_ptr<bd::DspModel> mModel;
    std::unique_ptr<SimDspHw> mHw;
    std::unique_ptr<DspComm> mDsp;
    std::unique_ptr<TestCncBd> mCnc;
};
