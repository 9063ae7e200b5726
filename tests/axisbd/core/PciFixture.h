#pragma once
// The PCI board model behind the simulated PCI driver, the board warnings captured, firmware
// files written into the unit folder, and a tick the test moves by hand.

#include "BoardFixture.h"

#include "axisbd/core/BoardWarning.h"
#include "platform/boarddrv/PciBoardModel.h"

#include <atomic>
#include <memory>

namespace bd = platform::boarddrv;

class PciTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        setBoardWarningBox(&PciTest::warningBox);
        gWarnings.clear();
        gTick.store(1000);
    }
    void TearDown() override
    {
        setBoardWarningBox(nullptr);
        BoardTest::TearDown();
    }
    // The driver answers the revision in its bits 4-27.
    void installPci(uint32_t revision)
    {
        bd::SimulatedBoardConfig config;
        config.pciRevision = revision << 4;
        mBoard = bd::installSimulatedBoard(bd::kPciDeviceName, config);
        mModel = bd::PciBoardModel::attach(mBoard);
    }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        writeUnitFile(name, std::string(bytes.begin(), bytes.end()));
    }
    // An FPGA configuration that makes the model report the revision.
    void writeFpgaFile(const std::string& name, uint16_t revision)
    {
        writeFile(name, {uint8_t(revision), uint8_t(revision >> 8), 0xA5, 0x5A});
    }
    // Waits until the board's Event Handle thread has read the counters n more times.
    bool waitReadings(int n = 3) const
    {
        const int target = mModel->latches() + n;
        return waitUntil([&] { return mModel->latches() >= target; });
    }

    static uint32_t tick() { return gTick.load(); }
    static void warningBox(const char* text, const char* title)
    {
        gWarnings.push_back(std::string(title) + ": " + text);
    }

    static inline std::atomic<uint32_t> gTick{1000};
    static inline std::vector<std::string> gWarnings;
    BoardLog mLog;
    std::shared_ptr<bd::SimulatedBoard> mBoard;
    std::shared_ptr<bd::PciBoardModel> mModel;
};
