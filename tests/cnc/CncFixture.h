#pragma once
// A fresh settings image with gCncSettings loaded from it, a machine whose X and Y are CNC axes at
// 0.001 mm a count, and, when a test asks, a 2D PCI CNC board on the simulated PCI driver with
// the DSP model logging what it receives. Every global touched is put back.

#include "SimulatedCnc.h"
#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/AxisBd.h"
#include "axisbd/core/PciCncBd.h"
#include "cnc/CncCommands.h"
#include "cnc/CncSettings.h"
#include "containers/MemoryManager.h"
#include "geometry/core/Datum.h"
#include "misc/AxisKey.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "support/TestSupport.h"
#include "video/core/Magnification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
        // The CNC start-up's jog ramp.
        removeIdleCallback(cncJogIdleCallback);
        gCncSettings.unsubscribe();
        gCncSettings = CncSettings();
        gAxisBd = mOldAxisBd;
        gCncBd = mOldCncBd;
        mSim.remove();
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
    void installBoard() { mSim.install(0xC00003u << 4); }
    std::vector<Command> sent(uint16_t code) const { return mSim.sent(code); }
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

    SimulatedCnc mSim;
    std::shared_ptr<bd::SimulatedBoard>& mSimulated{mSim.simulated};
    std::shared_ptr<bd::PciBoardModel>& mModel{mSim.model};
    std::shared_ptr<bd::DspModel>& mDsp{mSim.dsp};
    std::unique_ptr<PciCncBd>& mCnc{mSim.board};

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

// Fills the settings image so that a key not stored yet cannot be written.
inline void fillSettingsImage()
{
    std::vector<uint8_t> block;
    for (int i = 0; gSramManager->getFreeSize() > 256; ++i) {
        block.assign(gSramManager->getFreeSize() - 256, 0);
        if (!gSramManager->storeData(30, ("fill" + std::to_string(i)).c_str(), block.data(), uint32_t(block.size())))
            break;
    }
    const uint8_t one = 0;
    for (int i = 0; i < 1000 && gSramManager->storeData(30, ("f" + std::to_string(i)).c_str(), &one, 1); ++i) {
    }
}
