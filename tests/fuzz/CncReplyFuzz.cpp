// A CNC board's queries through its real link, with the DSP model answering each query with the
// words of the input: a reply of the length a query reads gives back exactly its words, finite
// floats as sent and a non-finite one as the last good value; a reply of any other length is
// none; nothing that comes out is a non-finite number. The input also sends the board messages
// of its own and spoils replies on the way.
//   input: up to 24 steps of [query byte][word count byte][words, little-endian]; a query byte
//   past the table sends the words as the board's own message, one with the top bit set spoils
//   that reply.
#include "FuzzSupport.h"

#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/DspWords.h"
#include "axisbd/core/SimCncBoard.h"
#include "platform/boarddrv/DspModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;
using Fault = bd::DspModel::ReplyFault;

// Each step is a round trip through the link's threads.
constexpr int kMaxSteps = 24;

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "reply broken: %s\n", what);
    std::abort();
}

// One board on one link for the whole run: each input starts from what a new board holds.
class FuzzBoard : public TestCncBd {
public:
    void forget()
    {
        std::fill(std::begin(mCounts), std::end(mCounts), 0);
        mLastGood = LastGoodReplies();
    }
};

struct Link {
    std::shared_ptr<bd::SimulatedBoard> device;
    std::shared_ptr<bd::DspModel> model;
    SimDspHw hw;
    FuzzBoard board;
};

Link& link()
{
    static Link* l = [] {
        fuzz::home();
        AxBdLog::setSink([](const char*, std::size_t, void*) {}, nullptr);
        auto* made = new Link;
        made->device = bd::installSimulatedBoard(bd::kIsaDeviceName);
        made->model = bd::DspModel::attach(made->device);
        made->hw.openDevice();
        made->board.setAxisBdHw(&made->hw);
        if (!made->board.dsp().start(false, false))
            broken("the link does not start");
        // The link's threads end before the program's statics do.
        std::atexit([] { link().board.stopDsp(); });
        return made;
    }();
    return *l;
}

// Float slots of a reply taken: a finite one comes out as sent, another leaves the last good
// value. What a spoiled reply gave becomes the last good value.
void checkFloats(const Words& reply, int slots, const double* out, double* lastGood, bool spoiled)
{
    for (int k = 0; k < slots; ++k) {
        if (!std::isfinite(out[k]))
            broken("a non-finite value came out");
        if (spoiled) {
            lastGood[k] = out[k];
            continue;
        }
        const double sent = dspFloat(reply.data() + 2 * k);
        if (std::isfinite(sent))
            lastGood[k] = sent;
        if (out[k] != lastGood[k])
            broken("a float came out other than sent or last good");
    }
}

// The last good values the board holds, as the harness expects them.
struct Expected {
    double directions[4] = {1.0, 1.0, 1.0, 1.0};
    double cnc[4][3] = {};
    double volts[4] = {};
    int32_t counts[4] = {};
};

// One query: the reply goes to the model, the board asks, the answer is checked unless spoiled.
void ask(TestCncBd& board, bd::DspModel& model, uint8_t which, const Words& reply, bool spoiled, Expected& e)
{
    const int32_t n = int32_t(reply.size());
    Words r = reply;
    r.resize(31, 0);
    auto checkOk = [&](bool ok, int32_t length) {
        if (!spoiled && ok != (n == length))
            broken("a reply of the length read is refused, or one of another length taken");
        return ok && !spoiled;
    };
    switch (which % 9) {
    case 0: {
        model.setReply(0xEA20, reply);
        int32_t position = 1;
        const bool ok = board.getLineCameraPosition(position);
        if (checkOk(ok, 2) && position != dspInt32(r.data()))
            broken("line camera position");
        break;
    }
    case 1: {
        model.setReply(0xEAE0, reply);
        uint16_t word = 0;
        bool a = false, b = false, c = false;
        const bool ok = board.getProbeArmedStates(word, a, b, c);
        if (checkOk(ok, 4) && (word != r[0] || a != (r[1] != 0) || b != (r[2] != 0) || c != (r[3] != 0)))
            broken("probe armed states");
        break;
    }
    case 2: {
        model.setReply(0xEBA0, reply);
        double directions[4];
        const bool ok = board.getCountDirection(directions);
        checkOk(ok, 8);
        if (ok)
            checkFloats(r, 4, directions, e.directions, spoiled);
        break;
    }
    case 3: {
        model.setReply(0xEC80, reply);
        uint16_t words[5];
        const bool ok = board.getEdgeStatus(words);
        if (checkOk(ok, 5) && !std::equal(words, words + 5, r.begin()))
            broken("edge status");
        break;
    }
    case 4: {
        const int32_t axis = (which / 9) % 4;
        model.setReply(uint16_t(0xECC0 + 0x20 * axis), reply);
        double abc[3];
        int32_t i = 0, j = 0;
        const bool ok = board.readCncData(axis, abc[0], abc[1], abc[2], i, j);
        if (checkOk(ok, 10) && (i != dspInt32(r.data() + 6) || j != dspInt32(r.data() + 8)))
            broken("cnc data");
        if (ok)
            checkFloats(r, 3, abc, e.cnc[axis], spoiled);
        break;
    }
    case 5: {
        model.setReply(0xED40, reply);
        int32_t counts[4];
        uint16_t word = 0;
        const bool ok = board.readDigitalPositionerCounts(counts, word);
        if (checkOk(ok, 5) && (word != r[4] || counts[0] != r[0] || counts[3] != r[3]))
            broken("digital positioner counts");
        break;
    }
    case 6: {
        model.setReply(0xED60, reply);
        double volts[4];
        const bool ok = board.readJoystickVoltages(volts);
        checkOk(ok, 8);
        if (ok)
            checkFloats(r, 4, volts, e.volts, spoiled);
        break;
    }
    case 7: {
        model.setReply(0xEEA0, reply);
        int32_t counts[4];
        uint16_t error = 0;
        const bool ok = board.readAllCounters(counts, error);
        if (checkOk(ok, 9)) {
            for (int k = 0; k < 4; ++k)
                e.counts[k] = dspInt32(r.data() + 2 * k);
            if (error != r[8])
                broken("counter error word");
        }
        if (!spoiled && !std::equal(counts, counts + 4, e.counts))
            broken("counts other than the last readout's");
        if (spoiled)
            std::copy(counts, counts + 4, e.counts);
        break;
    }
    default: {
        const int32_t axis = (which / 9) % 4;
        model.setReply(uint16_t(0xED80 + 0x20 * axis), reply);
        uint16_t sine = 1, cosine = 1;
        const bool ok = board.readEncoderSignals(axis, sine, cosine);
        if (checkOk(ok, 2) && (sine != r[0] || cosine != r[1]))
            broken("encoder signals");
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Link& l = link();
    if (size > 4096)
        return 0;
    l.model->clearReplyFaults();
    l.board.forget();
    Expected expected;
    std::size_t at = 0;
    for (int steps = 0; steps < kMaxSteps && at + 2 <= size; ++steps) {
        const uint8_t which = data[at];
        const std::size_t count = std::size_t(data[at + 1] % 32);
        at += 2;
        Words words;
        for (; words.size() < count && at + 2 <= size; at += 2)
            words.push_back(uint16_t(data[at] | data[at + 1] << 8));
        if ((which & 0x7F) >= 72) {
            l.model->sendUnsolicited(uint16_t(0xF000 + 0x20 * (which % 15)), words);
            continue;
        }
        const bool spoiled = (which & 0x80) != 0;
        if (spoiled) {
            // Every query the step may make: the fault meets the first.
            const Fault faults[] = {Fault::ShortReply, Fault::WrongEcho, Fault::WrongFloat};
            l.model->injectReplyFault(0, faults[which % 3], 1);
        }
        ask(l.board, *l.model, uint8_t(which & 0x7F), words, spoiled, expected);
        l.model->clearReplyFaults();
    }
    return 0;
}

void fuzzSeeds(const char* folder)
{
    auto floatWords = [](double v, Words& into) {
        DspWords w;
        w.real(v);
        into.insert(into.end(), w.words(), w.words() + w.count());
    };
    auto step = [](std::vector<uint8_t>& bytes, uint8_t which, const Words& words) {
        bytes.push_back(which);
        bytes.push_back(uint8_t(words.size()));
        for (uint16_t w : words) {
            bytes.push_back(uint8_t(w));
            bytes.push_back(uint8_t(w >> 8));
        }
    };
    std::vector<uint8_t> bytes;
    Words volts;
    for (double v : {1.5, -2.0, 0.25, 4.0})
        floatWords(v, volts);
    step(bytes, 6, volts);
    step(bytes, 7, {1, 0, 2, 0, 0xFFFF, 0xFFFF, 0, 0x8000, 3});
    Words cnc;
    for (double v : {10.0, 0.5, -1.0})
        floatWords(v, cnc);
    cnc.insert(cnc.end(), {7, 0, 9, 0});
    step(bytes, 4 + 9, cnc);
    step(bytes, 8, {100, 200});
    step(bytes, 3, {1, 2, 3, 4, 5});
    step(bytes, 75, {0xEEA0});
    fuzz::writeFile(std::string(folder) + "/readings.bin", bytes.data(), bytes.size());
    bytes.clear();
    Words nan = {0x0000, 0x7FC0};
    Words mixed = volts;
    mixed[2] = nan[0];
    mixed[3] = nan[1];
    step(bytes, 6, volts);
    step(bytes, 6, mixed);
    step(bytes, 2, {0, 0x7F80, 0, 0x3F80, 0, 0xFF80, 0, 0});
    step(bytes, 7, {1, 2, 3});
    step(bytes, 0x80 | 6, volts);
    fuzz::writeFile(std::string(folder) + "/faults.bin", bytes.data(), bytes.size());
}
