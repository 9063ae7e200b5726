#pragma once
// A PCI CNC board of a given revision on the simulated PCI driver, its link started and the board
// in use (gAxisBd, gCncBd), with the DSP model logging every datagram it receives; and the wait
// for the board's own messages to come through the link.

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/PciCncBd.h"
#include "clientex/MainLoop.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/PciBoardModel.h"
#include "platform/boarddrv/SimulatedBoard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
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
        // The stage the program runs: each published main-loop clock advances it.
        bd::setDspStage(dsp);
        board = std::make_unique<Board>();
        ASSERT_TRUE(board->dsp().start(false, false));
        gAxisBd = board.get();
        gCncBd = board.get();
        dsp->clearCommands();
    }
    // Every message the DSP sent so far has come through the link: its return function ran (the
    // CNC dispatch's queued it on the bus). A numbered marker follows them on an index that no
    // board function uses; the link delivers in the board's order, so the marker's arrival
    // vouches for all before it, whatever else the board sends meanwhile. False when it did not
    // arrive within the bound (or there is no board).
    bool deliverSent()
    {
        if (board == nullptr || dsp == nullptr ||
            !board->registerReturnFunction(kEventProbeTipChange, reinterpret_cast<BoardUserData>(&marker),
                                           &Marker::arrived))
            return false;
        const uint32_t number = ++marker.sent;
        const std::vector<uint16_t> words = {uint16_t(number), uint16_t(number >> 16)};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The driver's queue may be full for a moment.
        while (!dsp->sendUnsolicited(0xF040, words)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        std::unique_lock<std::mutex> lock(marker.guard);
        return marker.wake.wait_until(lock, deadline, [&] { return marker.arrivedNumber == number; });
    }
    ~SimulatedCnc()
    {
        bd::setDspStage(nullptr);
        bd::unpublishStageClock();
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

    // The link's markers, sent and come back; it outlives the board and with it the link.
    struct Marker {
        static void arrived(int32_t, BoardUserData user, const uint16_t* words, int32_t count)
        {
            auto* self = reinterpret_cast<Marker*>(user);
            if (words == nullptr || count < 2)
                return;
            {
                std::lock_guard<std::mutex> lock(self->guard);
                self->arrivedNumber = uint32_t(words[0]) | uint32_t(words[1]) << 16;
            }
            self->wake.notify_all();
        }
        std::mutex guard;
        std::condition_variable wake;
        uint32_t sent = 0;
        uint32_t arrivedNumber = 0;
    } marker;
    std::shared_ptr<bd::SimulatedBoard> simulated;
    std::shared_ptr<bd::PciBoardModel> model;
    std::shared_ptr<bd::DspModel> dsp;
    std::unique_ptr<PciCncBd> board;
};
