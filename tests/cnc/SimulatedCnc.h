#pragma once
// A PCI CNC board of a given revision on the simulated PCI driver, its link started and the board
// in use (gAxisBd, gCncBd), with the DSP model logging every datagram it receives.

#include "axisbd/AxisBd.h"
#include "axisbd/PciCncBd.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/PciBoardModel.h"
#include "platform/boarddrv/SimulatedBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bd = platform::boarddrv;

struct SimulatedCnc {
    using Command = bd::DspModel::Command;
    // A fresh PCI 2D CNC unit's board.
    static constexpr uint32_t kPci2DCncRevision = 201326608;

    // Board: PciCncBd or a test's variant of it. Nothing received yet when it returns.
    template <class Board = PciCncBd>
    void install(uint32_t revision)
    {
        bd::SimulatedBoardConfig config;
        config.pciRevision = revision;
        simulated = bd::installSimulatedBoard(bd::kPciDeviceName, config);
        model = bd::PciBoardModel::attach(simulated);
        dsp = bd::DspModel::attach(simulated);
        board = std::make_unique<Board>();
        ASSERT_TRUE(board->dsp().start(false, false));
        gAxisBd = board.get();
        gCncBd = board.get();
        dsp->clearCommands();
    }
    // The board's link ends; the caller puts the boards in use back.
    void remove()
    {
        if (board != nullptr) {
            board->stopDsp();
            board.reset();
        }
        bd::removeSimulatedBoards();
    }
    std::vector<Command> sent(uint16_t code) const
    {
        std::vector<Command> out;
        for (const Command& c : dsp->commands())
            if (c.code == code)
                out.push_back(c);
        return out;
    }

    std::shared_ptr<bd::SimulatedBoard> simulated;
    std::shared_ptr<bd::PciBoardModel> model;
    std::shared_ptr<bd::DspModel> dsp;
    std::unique_ptr<PciCncBd> board;
};
