#include "platform/boarddrv/DspModel.h"

#include <cstring>

namespace platform::boarddrv {
namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t le32(const uint8_t* p) { return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16; }

void put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    put16(p, uint16_t(v));
    put16(p + 2, uint16_t(v >> 16));
}

void appendInt32(std::vector<uint16_t>& w, int32_t v)
{
    w.push_back(uint16_t(uint32_t(v)));
    w.push_back(uint16_t(uint32_t(v) >> 16));
}

void appendFloat(std::vector<uint16_t>& w, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    w.push_back(uint16_t(v));
    w.push_back(uint16_t(v >> 16));
}

float floatAt(const std::vector<uint16_t>& w, std::size_t i)
{
    uint32_t v = uint32_t(w[i]) | uint32_t(w[i + 1]) << 16;
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

// Reply lengths of the queries that have no answer of the model's own.
struct Length {
    uint16_t code;
    uint16_t words;
};

constexpr Length kLengths[] = {
    {0xE860, 1}, {0xE880, 1},  {0xE8C0, 2},  {0xE8E0, 1},  {0xE9C0, 2},  {0xEA20, 2}, {0xEA40, 1}, {0xEAE0, 4},
    {0xEC00, 1}, {0xECC0, 10}, {0xECE0, 10}, {0xED00, 10}, {0xED20, 10}, {0xED40, 5}, {0xED60, 8},
};

}  // namespace

DspModel::DspModel(const std::shared_ptr<SimulatedBoard>& board) : mBoard(board) {}

std::shared_ptr<DspModel> DspModel::attach(const std::shared_ptr<SimulatedBoard>& board)
{
    if (board == nullptr)
        return nullptr;
    auto model = std::make_shared<DspModel>(board);
    std::weak_ptr<DspModel> weak = model;
    board->setDatagramHandler([weak](const uint8_t bytes[kDatagramBytes]) {
        if (auto m = weak.lock())
            m->receive(bytes);
    });
    return model;
}

void DspModel::detach()
{
    if (auto board = mBoard.lock())
        board->setDatagramHandler(nullptr);
}

void DspModel::setFpgaFileNumber(uint16_t number)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mFpgaFileNumber = number;
}

void DspModel::setCount(int axis, int32_t count)
{
    std::vector<uint16_t> crossing;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        if (axis >= 0 && axis < 4)
            mCounts[axis] = count;
        if (mOeLightByX)
            changeOeLight(mCounts[0] < mOeEdgeX ? mOeLightBelow : mOeLightAbove, crossing);
    }
    if (!crossing.empty())
        sendUnsolicited(0xF080, crossing);
}

void DspModel::setCounterError(uint16_t bits)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mCounterError = bits;
}

void DspModel::setEncoderSignals(int axis, uint16_t sine, uint16_t cosine)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4) {
        mSignals[axis][0] = sine;
        mSignals[axis][1] = cosine;
    }
}

void DspModel::setEncoderVoltages(const uint16_t readings[4])
{
    std::lock_guard<std::mutex> lock(mGuard);
    std::memcpy(mVoltages, readings, sizeof mVoltages);
}

void DspModel::setReply(uint16_t code, const std::vector<uint16_t>& words)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mReplies[uint16_t(code & 0xFFE0)] =
        std::vector<uint16_t>(words.begin(), words.begin() + (words.size() < 31 ? words.size() : 31));
}

void DspModel::injectReplyFault(uint16_t code, ReplyFault fault, int count)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mFaults.push_back({uint16_t(code & 0xFFE0), fault, count});
}

void DspModel::clearReplyFaults()
{
    std::lock_guard<std::mutex> lock(mGuard);
    mFaults.clear();
}

void DspModel::setOeRevision(uint16_t revision)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mOeRevision = revision;
}

void DspModel::setOeLight(double light)
{
    std::vector<uint16_t> crossing;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mOeLightByX = false;
        changeOeLight(light, crossing);
    }
    if (!crossing.empty())
        sendUnsolicited(0xF080, crossing);
}

void DspModel::setOeLightByX(int32_t edgeCount, double below, double above)
{
    std::vector<uint16_t> crossing;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mOeLightByX = true;
        mOeEdgeX = edgeCount;
        mOeLightBelow = below;
        mOeLightAbove = above;
        changeOeLight(mCounts[0] < edgeCount ? below : above, crossing);
    }
    if (!crossing.empty())
        sendUnsolicited(0xF080, crossing);
}

void DspModel::changeOeLight(double light, std::vector<uint16_t>& crossing)
{
    const bool crossed = mOeSelector == 3 && (mOeLight >= 0.5) != (light >= 0.5);
    mOeLight = light;
    if (!crossed)
        return;
    for (int32_t c : mCounts)
        appendInt32(crossing, c);
    crossing.resize(25, 0);
}

int DspModel::oePot(int pot) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return pot >= 0 && pot < 2 ? mOePots[pot] : -1;
}

int DspModel::oeDac(int channel) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return channel >= 0 && channel < 4 ? mOeDacs[channel] : -1;
}

int DspModel::oeSelector() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mOeSelector;
}

void DspModel::takeOeSetting(const Command& c)
{
    if (c.words.empty())
        return;
    const int value = c.words[0];
    if (c.code == 0x1300 || c.code == 0x1320)
        mOePots[c.code == 0x1300 ? 1 : 0] = 255 - (value & 0xFF);
    else if (c.code >= 0x1260 && c.code <= 0x12C0)
        mOeDacs[(c.code - 0x1260) / 0x20] = value & 0xFFF;
    else if (c.code == 0x12E0)
        mOeSelector = value;
}

bool DspModel::oeSeesLight() const
{
    const double screen = mOeLight * 16.0 * (mOePots[1] + 1);
    const double reference = mOeLight * 16.0 * (mOePots[0] + 1);
    switch (mOeSelector) {
    case 0:
    case 1:
        return mOeDacs[mOeSelector] < screen;
    case 2:
        return mOeDacs[3] >= reference;
    case 3:
    case 5:
        return mOeDacs[3] < reference;
    default:
        return false;
    }
}

std::vector<DspModel::Command> DspModel::commands() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return std::vector<Command>(mLog.begin(), mLog.end());
}

void DspModel::clearCommands()
{
    std::lock_guard<std::mutex> lock(mGuard);
    mLog.clear();
}

std::size_t DspModel::queriesAnswered() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mAnswered;
}

bool DspModel::push(uint16_t code, uint32_t id, const std::vector<uint16_t>& words)
{
    auto board = mBoard.lock();
    if (board == nullptr)
        return false;
    uint8_t bytes[kDatagramBytes] = {};
    const std::size_t count = words.size() < 31 ? words.size() : 31;
    put32(bytes, 1);
    put32(bytes + 4, id);
    put16(bytes + 8, uint16_t((code & 0xFFE0) | count));
    for (std::size_t i = 0; i < count; ++i)
        put16(bytes + 10 + 2 * i, words[i]);
    return board->pushDatagram(bytes);
}

bool DspModel::sendUnsolicited(uint16_t code, const std::vector<uint16_t>& words) { return push(code, 0, words); }

void DspModel::receive(const uint8_t bytes[kDatagramBytes])
{
    Command c;
    const uint16_t command = le16(bytes + 8);
    c.code = uint16_t(command & 0xFFE0);
    c.id = le32(bytes + 4);
    for (int i = 0; i < (command & 0x1F); ++i)
        c.words.push_back(le16(bytes + 10 + 2 * i));
    std::vector<uint16_t> reply;
    bool answered = false;
    bool unknown = false;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mLog.push_back(c);
        if (mLog.size() > kCommandLogLimit)
            mLog.pop_front();
        takeOeSetting(c);
        if (c.code >= 0xE000 && c.code <= 0xEEE0) {
            answered = answer(c, reply);
            unknown = !answered && reply.size() == 1 && reply[0] == 0xFFFF;
            if (answered)
                ++mAnswered;
        }
    }
    if (answered)
        push(c.code, c.id, reply);
    else if (unknown)
        push(0xF000, 0, {c.code});
}

bool DspModel::answer(const Command& q, std::vector<uint16_t>& reply)
{
    auto scripted = mReplies.find(q.code);
    if (scripted != mReplies.end()) {
        reply = scripted->second;
    } else if (q.code == 0xEEE0) {
        reply.assign(q.words.begin(), q.words.begin() + (q.words.size() < 6 ? q.words.size() : 6));
        if (q.words.size() >= 10) {
            appendInt32(reply, int32_t(uint32_t(q.words[6]) | uint32_t(q.words[7]) << 16) + 1);
            appendFloat(reply, floatAt(q.words, 8) + 1.0f);
        }
    } else if (q.code == 0xE900) {
        reply = {mOeRevision};
    } else if (q.code == 0xEC80) {
        reply = {0, uint16_t(oeSeesLight() ? 1 : 0), 0, 0, 0};
    } else if (q.code == 0xEEC0) {
        reply = {mFpgaFileNumber};
    } else if (q.code >= 0xED80 && q.code <= 0xEDE0) {
        const int axis = (q.code - 0xED80) / 0x20;
        reply = {mSignals[axis][0], mSignals[axis][1]};
    } else if (q.code == 0xEE00) {
        reply.assign(mVoltages, mVoltages + 4);
    } else if (q.code == 0xEEA0) {
        for (int32_t c : mCounts)
            appendInt32(reply, c);
        reply.push_back(mCounterError);
    } else if (q.code >= 0xEE20 && q.code <= 0xEE80) {
        appendInt32(reply, mCounts[(q.code - 0xEE20) / 0x20]);
        appendFloat(reply, 0.0f);
    } else if (q.code == 0xEBA0) {
        for (int i = 0; i < 4; ++i)
            appendFloat(reply, 1.0f);
    } else if (q.code == 0xE840) {
        reply = {q.words.empty() ? uint16_t(0) : q.words[0], 0, 0};
    } else {
        bool known = false;
        for (const Length& l : kLengths) {
            if (l.code == q.code) {
                reply.assign(l.words, 0);
                known = true;
            }
        }
        if (!known) {
            reply = {0xFFFF};
            return false;
        }
    }
    for (auto it = mFaults.begin(); it != mFaults.end(); ++it) {
        if (it->code != 0 && it->code != q.code)
            continue;
        const ReplyFault fault = it->fault;
        if (it->count > 0 && --it->count == 0)
            mFaults.erase(it);
        switch (fault) {
        case ReplyFault::NoReply:
            reply.clear();
            return false;
        case ReplyFault::ShortReply:
            if (!reply.empty())
                reply.pop_back();
            break;
        case ReplyFault::WrongEcho:
            if (!reply.empty())
                reply[0] ^= 0x0001;
            break;
        case ReplyFault::WrongFloat:
            if (reply.size() >= 2) {
                reply.resize(reply.size() - 2);
                appendFloat(reply, 1.5f);
            }
            break;
        }
        break;
    }
    return true;
}

}  // namespace platform::boarddrv
