#pragma once
// A model of a CNC board's signal processor behind a simulated driver: it takes every datagram
// the host sends to the board, keeps a log of them, and answers the queries under their ids the
// way the DSP program does, enough for a board to start and run:
//
// - bring-up: the packet test (0xEEE0: the six pattern words back, the integer and the float
//   each plus one), the revision register (0xEEC0: the FPGA file number), the sine and cosine
//   samples (0xED80-0xEDE0), the encoder supply readings (0xEE00), and the start notification
//   (0xF1A0) after a PCI board's start;
// - readout: all counters (0xEEA0: four 32-bit counts and the counter-error word) and the
//   counter of one axis (0xEE20-0xEE80), with counts set from outside;
// - every other query with a reply of the length the board reads (zeros unless a reply is set),
//   messages of the board's own (0xF000-0xF1C0) sent when told, and faults: no reply, a short
//   reply, a wrong echo, a wrong float. A query the model does not know is reported as the DSP
//   does, with 0xF000 and the code;
// - the optical-edge sensor of revision 2 (0xE900): it keeps the pots (sent complemented), DACs
//   and selector; a channel's level is light x 16 x (pot + 1), and the second input word (0xEC80)
//   reads light by the selector: 0 and 1 when DAC 0 or 1 is below the screen level, 3 and 5 when
//   DAC 3 is below the reference level, 2 when DAC 3 is at or above it. The light is set, or
//   follows the X count across an edge. A crossing of half light while the selector is 3
//   (running) is sent as board event 3 (0xF080, 25 words, the four counts first).
//
// Every member may be called from any thread.

#include "platform/boarddrv/SimulatedBoard.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::boarddrv {

class DspModel {
public:
    static constexpr std::size_t kCommandLogLimit = 4096;

    enum class ReplyFault {
        NoReply,
        ShortReply,  // the last word left off
        WrongEcho,   // the first word changed
        WrongFloat,  // the last two words a float that is not the right one
    };

    struct Command {
        uint16_t code = 0;  // without the count bits
        uint32_t id = 0;
        std::vector<uint16_t> words;
    };

    // Takes over the board's datagrams until detached or gone.
    static std::shared_ptr<DspModel> attach(const std::shared_ptr<SimulatedBoard>& board);
    void detach();

    void setFpgaFileNumber(uint16_t number);
    void setCount(int axis, int32_t count);
    void setCounterError(uint16_t bits);
    void setEncoderSignals(int axis, uint16_t sine, uint16_t cosine);
    void setEncoderVoltages(const uint16_t readings[4]);
    // The optical-edge sensor: its revision word, the light it sees (0 dark .. 1 full light) and
    // what the host set.
    void setOeRevision(uint16_t revision);
    void setOeLight(double light);
    // The light by the X count from now on: below the edge count one light, at or above it the
    // other; each new X count may cross. setOeLight ends it.
    void setOeLightByX(int32_t edgeCount, double below, double above);
    int oePot(int pot) const;  // as set, not as sent
    int oeDac(int channel) const;
    int oeSelector() const;

    // The words of a query's reply from now on, in place of the model's own.
    void setReply(uint16_t code, const std::vector<uint16_t>& words);

    // The next count queries of the code (0: any query) meet the fault; count < 0: every one.
    void injectReplyFault(uint16_t code, ReplyFault fault, int count = 1);
    void clearReplyFaults();

    // A message of the board's own; false when the driver's queue is full or the board gone.
    bool sendUnsolicited(uint16_t code, const std::vector<uint16_t>& words = {});
    // What the DSP does once a PCI board started it.
    bool pciStart() { return sendUnsolicited(0xF1A0); }

    // The last kCommandLogLimit datagrams received, oldest first.
    std::vector<Command> commands() const;
    void clearCommands();
    std::size_t queriesAnswered() const;

    explicit DspModel(const std::shared_ptr<SimulatedBoard>& board);

private:
    struct Fault {
        uint16_t code;
        ReplyFault fault;
        int count;
    };

    void receive(const uint8_t bytes[kDatagramBytes]);
    // The reply's words; false when the model sends none.
    bool answer(const Command& query, std::vector<uint16_t>& reply);
    bool push(uint16_t code, uint32_t id, const std::vector<uint16_t>& words);
    void takeOeSetting(const Command& c);
    bool oeSeesLight() const;
    // Under the lock: the new light, and the crossing's words when it crossed half light running.
    void changeOeLight(double light, std::vector<uint16_t>& crossing);

    std::weak_ptr<SimulatedBoard> mBoard;
    mutable std::mutex mGuard;
    uint16_t mFpgaFileNumber = 10;
    int32_t mCounts[4] = {};
    uint16_t mCounterError = 0;
    uint16_t mSignals[4][2] = {{2048, 2048}, {2048, 2048}, {2048, 2048}, {2048, 2048}};
    uint16_t mVoltages[4] = {960, 0xFC40, 410, 2048};
    uint16_t mOeRevision = 2;
    double mOeLight = 0.0;
    bool mOeLightByX = false;
    int32_t mOeEdgeX = 0;
    double mOeLightBelow = 0.0;
    double mOeLightAbove = 0.0;
    int mOePots[2] = {255, 255};
    int mOeDacs[4] = {};
    int mOeSelector = 0;
    std::map<uint16_t, std::vector<uint16_t>> mReplies;
    std::vector<Fault> mFaults;
    std::deque<Command> mLog;
    std::size_t mAnswered = 0;
};

}  // namespace platform::boarddrv
