#pragma once
// A fresh settings image with gCncSettings loaded from it, a machine whose X and Y are CNC axes at
// 0.001 mm a count, and, when a test asks, a 2D PCI CNC board on the simulated PCI driver with
// the DSP model logging what it receives. Every global touched is put back.

#include "axisbd/AxBdLog.h"
#include "axisbd/AxisBd.h"
#include "axisbd/PciCncBd.h"
#include "cnc/CncSettings.h"
#include "containers/MemoryManager.h"
#include "geometry/Datum.h"
#include "misc/AxisKey.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/PciBoardModel.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "support/TestSupport.h"
#include "video/Magnification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bd = platform::boarddrv;

// The board on the simulated PCI driver, with its models; the board in use once its link runs.
inline bool startPciCncBoard(std::shared_ptr<bd::SimulatedBoard>& simulated, std::shared_ptr<bd::PciBoardModel>& model,
                             std::shared_ptr<bd::DspModel>& dsp, std::unique_ptr<PciCncBd>& cnc)
{
    bd::SimulatedBoardConfig config;
    config.pciRevision = 0xC00003u << 4;
    simulated = bd::installSimulatedBoard(bd::kPciDeviceName, config);
    model = bd::PciBoardModel::attach(simulated);
    dsp = bd::DspModel::attach(simulated);
    cnc = std::make_unique<PciCncBd>();
    if (!cnc->dsp().start(false, false))
        return false;
    gAxisBd = cnc.get();
    gCncBd = cnc.get();
    return true;
}

// The datagrams of the code the signal processor received, oldest first.
inline std::vector<bd::DspModel::Command> sentWithCode(const bd::DspModel& dsp, uint16_t code)
{
    std::vector<bd::DspModel::Command> out;
    for (const bd::DspModel::Command& c : dsp.commands())
        if (c.code == code)
            out.push_back(c);
    return out;
}

class CncTest : public ::testing::Test {
protected:
    using Command = bd::DspModel::Command;

    void SetUp() override
    {
        const char* old = std::getenv("TARVO_HOME");
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        mOldAxisBd = gAxisBd;
        mOldCncBd = gCncBd;
        AxBdLog::setSink(&CncTest::boardSink, this);
        gSramManager = new SramManager();
        gSystemConfig = SystemConfig();
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(true);
        gSetupSettings = new SetupSettings;
        for (int32_t axis = 0; axis < 3; ++axis)
            gSetupSettings->setEncoderResolution(axis, 0.001);
        gCncSettings = CncSettings();
        gCncSettings.load();
    }
    void TearDown() override
    {
        gCncSettings.unsubscribe();
        gCncSettings = CncSettings();
        gAxisBd = mOldAxisBd;
        gCncBd = mOldCncBd;
        if (mCnc != nullptr) {
            mCnc->stopDsp();
            mCnc.reset();
        }
        bd::removeSimulatedBoards();
        gDatum.release();
        gMagnificationList.reset();
        gSetupSettings.release();
        gSystemConfig = SystemConfig();
        delete gSramManager;
        gSramManager = nullptr;
        MemoryManager::setImageAddress(0);
        AxBdLog::setSink(nullptr, nullptr);
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }

    // The settings loaded again from what the image holds now.
    static void reload()
    {
        gCncSettings.unsubscribe();
        gCncSettings = CncSettings();
        gCncSettings.load();
    }
    // Z (with its axis) and Q under CNC as well.
    static void cncOnZ() { gSystemConfig.setZAxisEnabled(true), gSystemConfig.setZCncEnabled(true); }

    // The 2D PCI CNC board in use, its link started, nothing received yet.
    void installBoard()
    {
        ASSERT_TRUE(startPciCncBoard(mSimulated, mModel, mDsp, mCnc));
        mDsp->clearCommands();
    }
    std::vector<Command> sent(uint16_t code) const { return sentWithCode(*mDsp, code); }
    // The datagrams of a per-axis command of the PCI board (its axis the first word).
    std::vector<Command> sentForAxis(uint16_t code, uint16_t axis) const
    {
        std::vector<Command> out;
        for (const Command& c : sent(code))
            if (!c.words.empty() && c.words.front() == axis)
                out.push_back(c);
        return out;
    }
    int boardLines(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mGuard);
        return int(std::count(mBoardLines.begin(), mBoardLines.end(), line));
    }
    static int32_t int32At(const std::vector<uint16_t>& words, size_t at)
    {
        return int32_t(uint32_t(words[at]) | uint32_t(words[at + 1]) << 16);
    }

    std::shared_ptr<bd::SimulatedBoard> mSimulated;
    std::shared_ptr<bd::PciBoardModel> mModel;
    std::shared_ptr<bd::DspModel> mDsp;
    std::unique_ptr<PciCncBd> mCnc;

private:
    static void boardSink(const char* line, std::size_t length, void* user)
    {
        CncTest* test = static_cast<CncTest*>(user);
        std::lock_guard<std::mutex> lock(test->mGuard);
        test->mBoardLines.emplace_back(line, length);
    }
    TempDir mHome;
    std::string mOldHome;
    AxisBd* mOldAxisBd = nullptr;
    CncBd* mOldCncBd = nullptr;
    std::mutex mGuard;
    std::vector<std::string> mBoardLines;
};
