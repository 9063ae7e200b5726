/*
 * Plays the board's signal processor: it takes command datagrams, answers queries and moves four
 * axes, a zoom, a touch probe and a light sensor along a millisecond clock. receive() first runs
 * the stage up to the present, then answers the query or applies the command; a published clock
 * and the free functions that read the stage run it on too. What happens on the way is queued as
 * events, which flushEvents() sends to the board in order. mGuard covers the stage's state and
 * methods ending in Locked expect it held; the start announcement has a lock and a thread of its
 * own.
 */
#include "platform/boarddrv/DspModel.h"

#include "platform/camera/SimCamera.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::boarddrv {
namespace {

// The clock the host shell publishes; negative: none.
std::atomic<int64_t> gPublishedClock{-1};
// An optional live reading of the same clock. It counts only for commands that are not queries,
// and only when it is ahead of the published time.
std::atomic<StageClockReader> gClockReader{nullptr};
// A clock this far behind the stage's is another one, not a step published late.
constexpr int32_t kClockRestartMs = 60000;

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

// The low word goes first: 0x00012345 becomes 0x2345, 0x0001. appendFloat() orders a float's bits
// the same way.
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

// Limits the position to what a count can hold before rounding. The comparisons are written
// negated so that a NaN fails the first one and gives INT32_MIN instead of reaching the cast.
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t countOf(double position)
{
    if (!(position > -2147483648.0))
        return INT32_MIN;
    if (!(position < 2147483647.0))
        return INT32_MAX;
    return int32_t(std::lround(position));
}

// Reads words i and i + 1 without a check, so the caller must have tested the length.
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

DspModel::~DspModel()
{
    {
        // Set under the lock so that the announcer cannot miss it between testing the flag and
        // going to sleep. The thread uses this object's members, so it must have ended before they
        // are destroyed.
        std::lock_guard<std::mutex> lock(mAnnounce.guard);
        mAnnounce.stop = true;
    }
    mAnnounce.wake.notify_all();
    if (mAnnounce.thread.joinable())
        mAnnounce.thread.join();
}

// The handler holds the model weakly and the model holds the board weakly, so neither keeps the
// other alive: the caller must keep the result. Null without a board.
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
    mRegisters.fpgaFileNumber = number;
}

// Puts the axis there at once: no fence, mark or probe is looked at on the way, only the light
// that follows the position. An axis in a move returns to its path at the next step, since that is
// worked out from the move's start.
void DspModel::setCount(int axis, int32_t count)
{
    std::vector<uint16_t> crossing;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        if (axis >= 0 && axis < 4)
            mAxes[axis].position = count;
        double light = 0.0;
        if (followedOeLight(light))
            changeOeLight(light, crossing);
    }
    if (!crossing.empty())
        sendUnsolicited(0xF080, crossing);
}

void DspModel::setCounterError(uint16_t bits)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mRegisters.counterError = bits;
}

void DspModel::setEncoderSignals(int axis, uint16_t sine, uint16_t cosine)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4) {
        mRegisters.signals[axis][0] = sine;
        mRegisters.signals[axis][1] = cosine;
    }
}

void DspModel::setEncoderVoltages(const uint16_t readings[4])
{
    std::lock_guard<std::mutex> lock(mGuard);
    std::memcpy(mRegisters.voltages, readings, sizeof mRegisters.voltages);
}

// The low five bits of a code word carry the word count, so they are masked off the key, and 31
// words are the most a reply can have.
void DspModel::setReply(uint16_t code, const std::vector<uint16_t>& words)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mOverrides.replies[uint16_t(code & 0xFFE0)] =
        std::vector<uint16_t>(words.begin(), words.begin() + (words.size() < 31 ? words.size() : 31));
}

// Code 0 matches each query the model can answer. A count of 0 or less stays until
// clearReplyFaults().
void DspModel::injectReplyFault(uint16_t code, ReplyFault fault, int count)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mOverrides.faults.push_back({uint16_t(code & 0xFFE0), fault, count});
}

void DspModel::clearReplyFaults()
{
    std::lock_guard<std::mutex> lock(mGuard);
    mOverrides.faults.clear();
}

// A fixed light also ends any following of the position, or the next movement would overwrite it.
void DspModel::setOeLight(double light)
{
    std::vector<uint16_t> crossing;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mOe.byX = false;
        mOe.byScene = false;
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
        mOe.byX = true;
        mOe.byScene = false;
        mOe.edgeX = edgeCount;
        mOe.below = below;
        mOe.above = above;
        // The edge count itself already has the light above: with the edge at 1000, 999 gives
        // below and 1000 gives above.
        changeOeLight(countOf(mAxes[0].position) < edgeCount ? below : above, crossing);
    }
    if (!crossing.empty())
        sendUnsolicited(0xF080, crossing);
}

void DspModel::setOeLightFromScene()
{
    std::vector<uint16_t> crossing;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mOe.byX = false;
        mOe.byScene = true;
        double light = 0.0;
        followedOeLight(light);
        changeOeLight(light, crossing);
    }
    if (!crossing.empty())
        sendUnsolicited(0xF080, crossing);
}

// Works out the light for the present position when it follows one; false, with light untouched,
// when it was fixed by setOeLight(). The caller holds mGuard.
bool DspModel::followedOeLight(double& light) const
{
    if (mOe.byX) {
        light = countOf(mAxes[0].position) < mOe.edgeX ? mOe.below : mOe.above;
        return true;
    }
    if (!mOe.byScene)
        return false;
    // The sensor looks where the camera's crosshair does: the picture's centre.
    const simcamera::Settings flat;
    double x = 0.0;
    double y = 0.0;
    simcamera::imageToScene(flat, countOf(mAxes[0].position), countOf(mAxes[1].position),
                            simcamera::frameWidth(flat) / 2, simcamera::frameHeight(flat) / 2, x, y);
    // Brings the grey value to the sensor's scale of 0 to 1, whose threshold is 0.5: grey 128
    // gives 0.502 and counts as light, 127 gives 0.498 and does not.
    light = simcamera::sceneGrey(flat, x, y) / 255.0;
    return true;
}

// Stores the light and fills crossing only when it passed 0.5 in either direction while the
// selector is 3. Callers take an empty vector as nothing to report, so it must come in empty.
void DspModel::changeOeLight(double light, std::vector<uint16_t>& crossing)
{
    const bool crossed = mOe.selector == 3 && (mOe.light >= 0.5) != (light >= 0.5);
    mOe.light = light;
    if (!crossed)
        return;
    for (const Axis& a : mAxes)
        appendInt32(crossing, countOf(a.position));
    // The four counts take 8 words; the rest of the 25 are zero.
    crossing.resize(25, 0);
}

int DspModel::oePot(int pot) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return pot >= 0 && pot < 2 ? mOe.pots[pot] : -1;
}

int DspModel::oeDac(int channel) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return channel >= 0 && channel < 4 ? mOe.dacs[channel] : -1;
}

int DspModel::oeSelector() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mOe.selector;
}

void DspModel::OeSensor::take(const Command& c)
{
    if (c.words.empty())
        return;
    const int value = c.words[0];
    // The pots are stored inverted, so a byte of 0 gives 255 and 255 gives 0, and the lower code
    // sets pot 1, not pot 0. The DAC channel comes from the code in steps of 0x20, 0x12A0 being
    // channel 2, and keeps 12 bits.
    if (c.code == 0x1300 || c.code == 0x1320)
        pots[c.code == 0x1300 ? 1 : 0] = 255 - (value & 0xFF);
    else if (c.code >= 0x1260 && c.code <= 0x12C0)
        dacs[(c.code - 0x1260) / 0x20] = value & 0xFFF;
    else if (c.code == 0x12E0)
        selector = value;
}

bool DspModel::OeSensor::seesLight() const
{
    // Light and pot give a level on the DACs' scale: light 0.5 with a pot at 127 is 0.5 * 16 * 128
    // = 1024. Full light with a pot at 255 gives 4096, just above the highest DAC value of 4095.
    const double screen = light * 16.0 * (pots[1] + 1);
    const double reference = light * 16.0 * (pots[0] + 1);
    // Selectors 0 and 1 compare the DAC of their own number with the level of pot 1. Selector 2
    // and selectors 3 and 5 compare DAC 3 with the level of pot 0 in opposite senses, so for the
    // same settings one side sees light exactly when the other does not.
    switch (selector) {
    case 0:
    case 1:
        return dacs[selector] < screen;
    case 2:
        return dacs[3] >= reference;
    case 3:
    case 5:
        return dacs[3] < reference;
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

// False when the board is gone or does not take the datagram; flushEvents() relies on that to keep
// an event for later.
bool DspModel::push(uint16_t code, uint32_t id, const std::vector<uint16_t>& words)
{
    auto board = mBoard.lock();
    if (board == nullptr)
        return false;
    uint8_t bytes[kDatagramBytes] = {};
    // Words past 31 are cut: the count has five bits, and 31 words from byte 10 end exactly at
    // byte 72, the datagram's size.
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
    // The mask allows 31 words at most, so the last read ends at byte 71 whatever count the host
    // sent.
    for (int i = 0; i < (command & 0x1F); ++i)
        c.words.push_back(le16(bytes + 10 + 2 * i));
    std::vector<uint16_t> reply;
    bool answered = false;
    bool unknown = false;
    const bool query = c.code >= 0xE000 && c.code <= 0xEEE0;
    // The first query ends the repeated start notification. This lock is released before mGuard is
    // taken, so the two are not held together and cannot deadlock.
    if (query) {
        std::lock_guard<std::mutex> lock(mAnnounce.guard);
        mAnnounce.active = false;
    }
    {
        std::lock_guard<std::mutex> lock(mGuard);
        mLog.push_back(c);
        if (mLog.size() > kCommandLogLimit)
            mLog.pop_front();
        mOe.take(c);
        // The stage runs up to now before the command takes effect: a running move covers the time
        // so far under the old settings, and a new one starts from where the axis really is. Only
        // commands other than queries may use the live clock.
        advanceLocked(!query);
        if (query) {
            answered = answer(c, reply);
            // answer() also returns false when an injected fault withholds the reply, but then the
            // reply is empty. The lone 0xFFFF marks a code nobody knows, which the host is told by
            // a 0xF000 message carrying that code.
            unknown = !answered && reply.size() == 1 && reply[0] == 0xFFFF;
        } else {
            takeStageCommand(c);
        }
        // What fell due reaches the host before the reply: a host that only polls hears it too.
        flushEvents();
    }
    if (answered)
        push(c.code, c.id, reply);
    else if (unknown)
        push(0xF000, 0, {c.code});
}

// Fills the reply and returns whether to send it. The caller holds mGuard. A scripted reply comes
// before the model's own answer, and an injected fault is applied to either.
bool DspModel::answer(const Command& q, std::vector<uint16_t>& reply)
{
    auto scripted = mOverrides.replies.find(q.code);
    if (scripted != mOverrides.replies.end()) {
        reply = scripted->second;
    } else if (q.code == 0xEEE0) {
        // Echoes up to six words. With ten or more it adds one to the integer in words 6 and 7 and
        // to the float in words 8 and 9, so 41 and 1.5 come back as 42 and 2.5: the host can check
        // both number formats.
        reply.assign(q.words.begin(), q.words.begin() + (q.words.size() < 6 ? q.words.size() : 6));
        if (q.words.size() >= 10) {
            appendInt32(reply, int32_t(uint32_t(q.words[6]) | uint32_t(q.words[7]) << 16) + 1);
            appendFloat(reply, floatAt(q.words, 8) + 1.0f);
        }
    } else if (q.code == 0xE900) {
        reply = {mOe.revision};
    } else if (q.code == 0xEC80) {
        reply = {0, uint16_t(mOe.seesLight() ? 1 : 0), 0, 0, 0};
    } else if (q.code == 0xEEC0) {
        reply = {mRegisters.fpgaFileNumber};
    } else if (q.code >= 0xED80 && q.code <= 0xEDE0) {
        // The axis is in the code in steps of 0x20: 0xEDC0 is axis 2.
        const int axis = (q.code - 0xED80) / 0x20;
        reply = {mRegisters.signals[axis][0], mRegisters.signals[axis][1]};
    } else if (q.code == 0xEE00) {
        reply.assign(mRegisters.voltages, mRegisters.voltages + 4);
    } else if (q.code == 0xEEA0) {
        for (const Axis& a : mAxes)
            appendInt32(reply, countOf(a.position));
        reply.push_back(mRegisters.counterError);
    } else if (q.code >= 0xEE20 && q.code <= 0xEE80) {
        appendInt32(reply, countOf(mAxes[(q.code - 0xEE20) / 0x20].position));
        appendFloat(reply, 0.0f);
    } else if (q.code >= 0xECC0 && q.code <= 0xED20) {
        // Read CNC data: the PCI board names the axis in a word, the others by the code.
        const int axis = q.words.empty() ? (q.code - 0xECC0) / 0x20 : q.words[0];
        // An axis number outside 0 to 3 reads axis 0 instead of running off the array.
        const Axis& a = mAxes[axis >= 0 && axis < 4 ? axis : 0];
        appendFloat(reply, float(a.driveVolts));
        appendFloat(reply, float(a.speed));
        appendFloat(reply, float(a.velocity));
        appendInt32(reply, 0);
        appendInt32(reply, 0);
    } else if (q.code == 0xED40) {
        reply.assign(mInputs.positioner, mInputs.positioner + 5);
    } else if (q.code == 0xED60) {
        for (double v : mInputs.joystick)
            appendFloat(reply, float(v));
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
        // Leaves before the faults are looked at, so an unknown code does not use one up.
        if (!known) {
            reply = {0xFFFF};
            return false;
        }
    }
    // Applies only the first fault that matches, in the order they were injected; a second one for
    // the same code waits until the first has run out.
    for (auto it = mOverrides.faults.begin(); it != mOverrides.faults.end(); ++it) {
        if (it->code != 0 && it->code != q.code)
            continue;
        // Copied first, because the erase below invalidates the iterator. A count of 2 spoils two
        // replies and is then removed; 0 or less is not counted down.
        const ReplyFault fault = it->fault;
        if (it->count > 0 && --it->count == 0)
            mOverrides.faults.erase(it);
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
            // The last two words become the float 1.5, so the length stays right and only the
            // value is wrong. A one-word reply has no room for a float and stays as it is.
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

namespace {

// Stands for a move that does not end. Being finite, it can be compared and calculated with like
// any other duration.
constexpr double kInfinite = 1.0e300;

// A move from rest to rest over distance (>= 0) at top speed v and acceleration a (0: at once):
// how long it takes, and how far it has come after t seconds.
double moveSeconds(double distance, double v, double a)
{
    if (distance <= 0.0)
        return 0.0;
    if (!(v > 0.0))
        return kInfinite;
    if (!(a > 0.0))
        return distance / v;
    // Speeding up and braking each take v * v / (2a). With v 100 and a 200 they need 50 together:
    // a distance of 150 takes 1 s of ramps and 1 s of cruising, while a distance of 32 never
    // reaches v and takes 2 * sqrt(32 / 200) = 0.8 s.
    const double ramp = v * v / a;  // both ramps together
    if (ramp >= distance)
        return 2.0 * std::sqrt(distance / a);
    return 2.0 * v / a + (distance - ramp) / v;
}

double movedAfter(double distance, double v, double a, double t)
{
    const double total = moveSeconds(distance, v, a);
    if (t >= total)
        return distance;
    if (t <= 0.0 || !(v > 0.0))
        return 0.0;
    if (!(a > 0.0))
        return v * t;
    // On a short move the peak is what the acceleration reaches by half time: 32 at v 100 and a
    // 200 peaks at 200 * 0.8 / 2 = 80. The cruise time is then 0 and the same formulas serve both
    // shapes.
    const double peak = std::fmin(v, a * total / 2.0);
    const double rampTime = peak / a;
    if (t <= rampTime)
        return a * t * t / 2.0;
    const double rampDistance = peak * peak / (2.0 * a);
    const double cruiseTime = total - 2.0 * rampTime;
    if (t <= rampTime + cruiseTime)
        return rampDistance + peak * (t - rampTime);
    // Braking is measured back from the end, so the path closes on the distance itself: in the
    // same move 0.2 s before the end, 32 - 200 * 0.04 / 2 = 28.
    const double left = total - t;
    return distance - a * left * left / 2.0;
}

// Expects from + 2 * count words to be there. Values are tested before use because one NaN or
// infinity would stay in the axis' position for good.
bool finiteFloats(const std::vector<uint16_t>& w, std::size_t from, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(floatAt(w, from + 2 * i)))
            return false;
    return true;
}

std::string hex(uint16_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(code));
    return text;
}

// Why a move ended, by its board event.
const char* endName(uint16_t code, const std::vector<uint16_t>& words)
{
    switch (code) {
    case 0xF0E0:
        // The first word is the reason: 0 is an arrival and 14 the time-out; the 1 of a stop
        // command and the 4 of a probe hit both read as stopped.
        return words.empty() || words[0] == 0 ? "arrived" : words[0] == 14 ? "timed out" : "stopped";
    case 0xF1C0:
        return "on the software fence";
    case 0xF060:
        return "on a limit switch";
    case 0xF0C0:
        return "lagging its path by the limit";
    default:
        return "ended";
    }
}

// Holds the stage weakly, so a stage its owner has dropped simply counts as none. attachedStage()
// returns a strong copy, which keeps it alive for the length of one call.
struct StageRegistry {
    std::mutex guard;
    std::weak_ptr<DspModel> stage;
};

StageRegistry& stageRegistry()
{
    static StageRegistry r;
    return r;
}

std::shared_ptr<DspModel> attachedStage()
{
    StageRegistry& r = stageRegistry();
    std::lock_guard<std::mutex> lock(r.guard);
    return r.stage.lock();
}

}  // namespace

void publishStageClock(uint32_t ms)
{
    // Stored before the stage is run on, since advance() reads the time from here.
    gPublishedClock.store(int64_t(ms));
    if (auto model = attachedStage())
        model->advance();
}

// The stage falls back to the steady clock. advanceStep() notices the change of clock and goes on
// from where the stage is, without a jump.
void unpublishStageClock()
{
    gPublishedClock.store(-1);
    gClockReader.store(nullptr);
}

void setStageClockReader(StageClockReader reader) { gClockReader.store(reader); }

// Moves a published clock forward only and does nothing when none is published. The signed
// difference holds across the 32-bit wrap: from 0xFFFFFFF0 to 0x00000010 is 32 ms ahead.
void publishStageClockUpTo(uint32_t ms)
{
    const int64_t shell = gPublishedClock.load();
    if (shell >= 0 && int32_t(ms - uint32_t(shell)) > 0)
        publishStageClock(ms);
}

void setDspStage(const std::shared_ptr<DspModel>& model)
{
    StageRegistry& r = stageRegistry();
    std::lock_guard<std::mutex> lock(r.guard);
    r.stage = model;
}

bool dspStageCounts(int32_t counts[3])
{
    std::shared_ptr<DspModel> model = attachedStage();
    if (model == nullptr)
        return false;
    model->advance();
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = model->count(axis);
    return true;
}

bool dspStageCountsAt(uint32_t ms, int32_t counts[3])
{
    std::shared_ptr<DspModel> model = attachedStage();
    if (model == nullptr)
        return false;
    // Runs the stage up to now first, so that the kept steps reach as near to the asked time as
    // they can.
    model->advance();
    model->countsAt(ms, counts);
    return true;
}

bool moveDspStageByHand(const double delta[3])
{
    std::shared_ptr<DspModel> model = attachedStage();
    if (model == nullptr)
        return false;
    model->moveByHand(delta);
    return true;
}

bool pushDspStageByWindow(const double delta[3])
{
    std::shared_ptr<DspModel> model = attachedStage();
    if (model == nullptr)
        return false;
    // With true, axes that are enabled but not in a move are pushed as well; moveDspStageByHand()
    // leaves each enabled axis alone.
    model->moveByHand(delta, true);
    return true;
}

bool letGoOfDspStage()
{
    std::shared_ptr<DspModel> model = attachedStage();
    if (model == nullptr)
        return false;
    model->handLetsGo();
    return true;
}

bool dspStageLayout(DspStageLayout& layout)
{
    std::shared_ptr<DspModel> model = attachedStage();
    if (model == nullptr)
        return false;
    model->layout(layout);
    return true;
}

void DspModel::layout(DspStageLayout& out) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    for (int axis = 0; axis < 3; ++axis) {
        out.hasTravel[axis] = mAxes[axis].hasTravel;
        out.travel[axis][0] = mAxes[axis].travel[0];
        out.travel[axis][1] = mAxes[axis].travel[1];
    }
    out.probe = mTouchProbe.scene;
}

int32_t dspZoomPosition()
{
    // INT32_MIN answers that no stage is attached.
    std::shared_ptr<DspModel> model = attachedStage();
    if (model == nullptr)
        return INT32_MIN;
    model->advance();
    return model->zoomCount();
}

uint32_t DspModel::clockNow(bool& published, bool sending) const
{
    const int64_t shell = gPublishedClock.load();
    published = shell >= 0;
    if (published) {
        const StageClockReader reader = gClockReader.load();
        uint32_t live = 0;
        // The live reading is used only when it is ahead of the published time, so a command sent
        // between two publications starts at its real moment and the clock does not step back.
        if (sending && reader != nullptr && reader(live) && int32_t(live - uint32_t(shell)) > 0)
            return live;
        return uint32_t(shell);
    }
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void DspModel::advance()
{
    std::lock_guard<std::mutex> lock(mGuard);
    advanceLocked();
    flushEvents();
}

// An axis out of range or limits in the wrong order change nothing. The position is not moved into
// the new travel; an axis outside it is held only when it tries to go further out.
void DspModel::setTravel(int axis, int32_t min, int32_t max)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis < 0 || axis > 3 || min > max)
        return;
    Axis& a = mAxes[axis];
    a.hasTravel = true;
    a.travel[0] = min;
    a.travel[1] = max;
    a.hasSwitch[0] = a.hasSwitch[1] = true;
}

void DspModel::describe(const StageDescription& stage)
{
    std::lock_guard<std::mutex> lock(mGuard);
    for (int axis = 0; axis < 4; ++axis) {
        const StageAxis& d = stage.axes[axis];
        Axis& a = mAxes[axis];
        a.hasTravel = d.hasTravel && d.travel[0] <= d.travel[1];
        a.travel[0] = d.travel[0];
        a.travel[1] = d.travel[1];
        // End switches exist only where there is a travel to end. Without them the axis runs onto
        // a hard stop instead.
        a.hasSwitch[0] = a.hasSwitch[1] = a.hasTravel && d.switches;
        // The list is cut before it is sorted, so the marks kept are the first ones listed, not
        // the lowest.
        a.marks.assign(d.marks.begin(), d.marks.begin() + std::min(d.marks.size(), kMarkLimit));
        std::sort(a.marks.begin(), a.marks.end());
        a.position = a.hasTravel ? std::clamp(double(d.home), a.travel[0], a.travel[1]) : double(d.home);
        // 0 stands for no limit while an axis is stalled, but at a hard stop it ends the move with
        // the first step that wants to go further.
        a.followingErrorLimit = d.followingErrorLimit > 0 ? double(d.followingErrorLimit) : 0.0;
    }
}

void DspModel::setReferenceMarks(int axis, const std::vector<int32_t>& counts)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4) {
        mAxes[axis].marks.assign(counts.begin(), counts.begin() + std::min(counts.size(), kMarkLimit));
        // advanceStep() relies on ascending order to report marks in the order they are crossed.
        std::sort(mAxes[axis].marks.begin(), mAxes[axis].marks.end());
    }
}

void DspModel::setDriveVoltage(int axis, double volts)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4)
        mAxes[axis].driveVolts = volts;
}

void DspModel::setJoystickVoltages(const double volts[4])
{
    std::lock_guard<std::mutex> lock(mGuard);
    for (int i = 0; i < 4; ++i)
        mInputs.joystick[i] = volts[i];
}

void DspModel::setPositionerCounts(const uint16_t counts[4], uint16_t extra)
{
    std::lock_guard<std::mutex> lock(mGuard);
    for (int i = 0; i < 4; ++i)
        mInputs.positioner[i] = counts[i];
    mInputs.positioner[4] = extra;
}

void DspModel::setStalled(int axis, bool stalled)
{
    std::lock_guard<std::mutex> lock(mGuard);
    if (axis >= 0 && axis < 4)
        mAxes[axis].stalled = stalled;
}

// The result is sent with the event that ends a zoom; the delay is added after the motor's run and
// counts for zooms started from now on.
void DspModel::setZoomResult(uint16_t result, uint32_t delayMs)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mZoom.result = result;
    mZoom.delayMs = delayMs;
}

void DspModel::setProbeInput(bool active)
{
    std::lock_guard<std::mutex> lock(mGuard);
    advanceLocked();
    // Only the change from inactive to active reports a hit; setting an active input again is
    // silent. The stage was run on first, so the counts are those of this moment.
    if (active && !mTouchProbe.active) {
        double counts[4];
        for (int axis = 0; axis < 4; ++axis)
            counts[axis] = mAxes[axis].position;
        queueProbeEvent(counts);
    }
    mTouchProbe.active = active;
    flushEvents();
}

// Sends four counts, the four parts of the last direction and a closing zero: 8 + 8 + 1 = 17
// words.
void DspModel::queueProbeEvent(const double counts[4])
{
    std::vector<uint16_t> words;
    for (int axis = 0; axis < 4; ++axis)
        appendInt32(words, countOf(counts[axis]));
    for (double d : mMotion.lastDirection)
        appendFloat(words, float(d));
    words.push_back(0);
    queueEvent(0xF020, words);
}

void DspModel::setProbeScene(const ProbeScene& scene)
{
    std::lock_guard<std::mutex> lock(mGuard);
    mTouchProbe.scene = scene;
}

bool DspModel::probeInput() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mTouchProbe.active;
}

// Shifts the first three axes by a distance in counts, within their travel, and lets the probe and
// the light sensor notice. An enabled axis stays unless heldToo is set and it is not in a move; a
// delta that is not finite is ignored for its axis.
void DspModel::moveByHand(const double delta[3], bool heldToo)
{
    std::vector<uint16_t> crossing;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        advanceLocked();
        double from[3];
        for (int axis = 0; axis < 3; ++axis) {
            Axis& a = mAxes[axis];
            from[axis] = a.position;
            if ((a.enabled && !(heldToo && !a.moving)) || !std::isfinite(delta[axis]))
                continue;
            a.position += delta[axis];
            if (a.hasTravel)
                a.position = std::clamp(a.position, a.travel[0], a.travel[1]);
        }
        // A hand is not stopped by a hit: with false the contact is reported and the axes stay
        // where they were pushed.
        probeAlong(from, false, mPending.size());
        double light = 0.0;
        if (followedOeLight(light))
            changeOeLight(light, crossing);
        flushEvents();
    }
    if (!crossing.empty())
        sendUnsolicited(0xF080, crossing);
}

void DspModel::handLetsGo()
{
    std::lock_guard<std::mutex> lock(mGuard);
    advanceLocked();
    trace("the window's hand lets go");
    flushEvents();
}

// Looks for contact on the straight line from the given positions to the present ones. The caller
// holds mGuard and has already moved the axes. pendingBefore is the length of the event queue
// before the step and matters only for a commanded move.
void DspModel::probeAlong(const double from[3], bool commanded, std::size_t pendingBefore)
{
    if (!mTouchProbe.scene.mounted)
        return;
    double to[3];
    double length = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        to[axis] = mAxes[axis].position;
        length += (to[axis] - from[axis]) * (to[axis] - from[axis]);
    }
    length = std::sqrt(length);
    if (length <= 0.0)
        return;
    // While the stylus is already deflected no new contact is sought, so one touch gives one
    // report. A negative result means no contact.
    const double t = mTouchProbe.active ? -1.0 : mTouchProbe.scene.firstContact(from, to);
    if (t < 0.0) {
        // The stylus springs back once the ball is clear of the material.
        mTouchProbe.active = mTouchProbe.active && mTouchProbe.scene.touches(to);
        return;
    }
    double contact[4] = {0.0, 0.0, 0.0, mAxes[3].position};
    for (int axis = 0; axis < 3; ++axis) {
        // t is the share of the path covered at contact: from 0 to 100 with t 0.25 the hit is at
        // 25. The direction is stored as a unit vector, for the report and for backing off.
        contact[axis] = from[axis] + t * (to[axis] - from[axis]);
        mMotion.lastDirection[axis] = (to[axis] - from[axis]) / length;
    }
    mMotion.lastDirection[3] = 0.0;
    mTouchProbe.active = true;
    if (!commanded) {
        queueProbeEvent(contact);
        return;
    }
    // The board stops on the hit, so what the step would have reached past it never happened; it
    // backs off along the path before it reports the move's end.
    const uint16_t ends[] = {0xF060, 0xF0C0, 0xF0E0, 0xF120, 0xF1C0};
    const auto passed = [&](const Event& e) {
        return std::find(std::begin(ends), std::end(ends), e.code) != std::end(ends);
    };
    // Starts at the events of this step, so those still waiting from earlier steps are kept. Other
    // kinds from this step, such as a light crossing, stay too.
    mPending.erase(std::remove_if(mPending.begin() + std::ptrdiff_t(std::min(pendingBefore, mPending.size())),
                                  mPending.end(), passed),
                   mPending.end());
    queueProbeEvent(contact);
    for (int axis = 0; axis < 3; ++axis) {
        // Backs off from the contact, not from the end of the step: a hit at 25 going up, with a
        // retract of 10, leaves the axis at 15.
        mAxes[axis].position = contact[axis] - mMotion.lastDirection[axis] * mTouchProbe.retract;
    }
    const double at[3] = {mAxes[0].position, mAxes[1].position, mAxes[2].position};
    // Tested again at the new place, because after a short or zero retract the ball may still
    // touch; the input then stays active until it comes clear.
    mTouchProbe.active = mTouchProbe.scene.touches(at);
    endMove(0xF0E0, {4});
}

int32_t DspModel::count(int axis) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return axis >= 0 && axis < 4 ? countOf(mAxes[axis].position) : 0;
}

// Reads the zoom at the stage's own time without running that on, which dspZoomPosition() does
// first.
int32_t DspModel::zoomCount() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return countOf(mZoom.positionAt(mClock.now));
}

bool DspModel::isMoving() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return mMotion.active;
}

std::vector<std::string> DspModel::notes() const
{
    std::lock_guard<std::mutex> lock(mGuard);
    return std::vector<std::string>(mNotes.begin(), mNotes.end());
}

void DspModel::note(const std::string& text)
{
    mNotes.push_back(text);
    if (mNotes.size() > kNoteLimit)
        mNotes.pop_front();
}

// When the queue is full the new event is dropped and noted, so the older ones keep their order.
void DspModel::queueEvent(uint16_t code, std::vector<uint16_t> words)
{
    if (mPending.size() >= kPendingLimit) {
        note("event dropped, too many waiting: " + hex(code));
        return;
    }
    mPending.push_back({code, std::move(words)});
}

void DspModel::flushEvents()
{
    while (!mPending.empty()) {
        // An event is removed only after the board took it, so a refused one stays at the front
        // and the order holds.
        if (!push(mPending.front().code, 0, mPending.front().words))
            return;  // the driver's queue is full: it waits for the next advance
        mPending.pop_front();
    }
}

void DspModel::announceStart()
{
    std::lock_guard<std::mutex> lock(mAnnounce.guard);
    mAnnounce.active = true;
    // The thread is made at the first start and reused for later ones. The stop flag keeps a new
    // one from being made once the destructor has begun.
    if (!mAnnounce.thread.joinable() && !mAnnounce.stop)
        mAnnounce.thread = std::thread([this] { announcer(); });
    mAnnounce.wake.notify_all();
}

void DspModel::announcer()
{
    std::unique_lock<std::mutex> lock(mAnnounce.guard);
    while (!mAnnounce.stop) {
        if (mAnnounce.active) {
            // Released while sending, so that a query can switch the announcement off in the
            // meantime. One more notification may therefore go out just after the query.
            lock.unlock();
            sendUnsolicited(0xF1A0);
            lock.lock();
            // Repeats every 50 ms. Only the stop flag ends this wait early; a query is noticed
            // when it is over.
            mAnnounce.wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return mAnnounce.stop; });
        } else {
            mAnnounce.wake.wait(lock, [this] { return mAnnounce.stop || mAnnounce.active; });
        }
    }
}

// Starts the axis from its present position, from rest, even when it was already moving. The
// target is not checked here: fence and travel stop the axis on its way in advanceStep().
void DspModel::startMove(int axis, double target)
{
    Axis& a = mAxes[axis];
    if (!a.enabled)
        return;  // CNC is off for the axis: it stays
    a.moving = true;
    a.from = a.position;
    a.to = target;
    a.startMs = mClock.now;
    // Copied, so a velocity or acceleration set during the move counts only from the next one.
    a.moveVelocity = a.velocity;
    a.moveAcceleration = a.acceleration;
    // The time-out runs from the latest start of any axis.
    mMotion.startMs = mClock.now;
    mMotion.active = true;
}

// Runs at constant speed without ramps. The distance is capped at the target, so the zoom already
// reads its target while the settling delay is still running.
double DspModel::Zoom::positionAt(int64_t now) const
{
    if (!pending)
        return position;
    const double moved = movedAfter(std::fabs(to - from), velocity, 0.0, double(now - startMs) / 1000.0);
    return from + (to >= from ? moved : -moved);
}

void DspModel::trace(const std::string& what)
{
    char at[96];
    std::snprintf(at, sizeof at, "SimulatedStage: %lld ms, X %d Y %d Z %d: ", static_cast<long long>(mClock.now),
                  countOf(mAxes[0].position), countOf(mAxes[1].position), countOf(mAxes[2].position));
    logStageLine((at + what).c_str());
}

// Stops all axes and the jog together where they stand, and queues the one event that tells the
// host how the move ended.
void DspModel::endMove(uint16_t code, const std::vector<uint16_t>& words)
{
    trace(std::string("the move ends ") + endName(code, words));
    for (Axis& a : mAxes) {
        a.moving = false;
        a.speed = 0.0;
    }
    mMotion.jogging = false;
    mMotion.active = false;
    queueEvent(code, words);
}

// Applies a command that is not a query; the caller holds mGuard and has run the stage up to now.
// Each branch checks the number of words before it reads them, and floats before it stores them.
// What is refused leaves a note and changes nothing.
void DspModel::takeStageCommand(const Command& c)
{
    const std::vector<uint16_t>& w = c.words;
    const auto refuse = [&](const char* why) {
        note(hex(c.code) + " with " + std::to_string(w.size()) + " words: " + why + ", nothing moves");
    };
    if (c.code == 0x0F60 || c.code == 0x0F80) {
        if (w.size() < 3)
            return refuse("too few words");
        if (w[0] > 3)
            return;  // the zoom is not on the stage
        if (!finiteFloats(w, 1, 1))
            return refuse("target not finite");
        const int axis = w[0];
        const double value = floatAt(w, 1);
        // The first code gives the target itself, the second a distance from the present position:
        // at 500 a value of -200 leads to 300. Sent during a move, it counts from where the axis
        // is at that moment, not from the old target.
        const double target = c.code == 0x0F60 ? value : mAxes[axis].position + value;
        double dir[4] = {};
        dir[axis] = target >= mAxes[axis].position ? 1.0 : -1.0;
        // Axis 3 has no part in the direction the probe reports, so its moves leave that as it
        // was.
        if (axis < 3)
            std::memcpy(mMotion.lastDirection, dir, sizeof dir);
        startMove(axis, target);
        if (mAxes[axis].moving)
            trace("a move of axis " + std::to_string(axis) + " starts to " + std::to_string(countOf(target)));
    } else if (c.code == 0x06E0 || c.code == 0x0700) {
        if (w.size() < 8)
            return refuse("too few words");
        if (!finiteFloats(w, 0, 4))
            return refuse("target not finite");
        double delta[4];
        for (int axis = 0; axis < 4; ++axis) {
            const double value = floatAt(w, 2 * std::size_t(axis));
            const double target = c.code == 0x06E0 ? value : mAxes[axis].position + value;
            // An axis that is off does not move and must not tilt the direction.
            delta[axis] = mAxes[axis].enabled ? target - mAxes[axis].position : 0.0;
            startMove(axis, target);
        }
        // The direction is scaled to length 1: deltas of 3, 4 and 0 give 0.6, 0.8 and 0. When none
        // of the three axes has a way to go, the former direction stays.
        const double length = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]);
        if (length > 0.0)
            for (int i = 0; i < 4; ++i)
                mMotion.lastDirection[i] = i < 3 ? delta[i] / length : 0.0;
        if (mMotion.active) {
            std::string to = "a move starts to";
            for (int axis = 0; axis < 3; ++axis)
                to += std::string(" ") + "XYZ"[axis] + " " +
                      std::to_string(countOf(mAxes[axis].moving ? mAxes[axis].to : mAxes[axis].position));
            trace(to);
        }
    } else if (c.code == 0x07C0) {
        // A stop is answered by an end event even when nothing moves, with reason 10 in place of
        // 1, so a host that waits for the end gets one.
        if (mMotion.active)
            endMove(0xF0E0, {1});
        else
            queueEvent(0xF0E0, {10});
    } else if (c.code == 0x07A0) {
        if (w.size() < 2)
            return refuse("too few words");
        // The second word is a mask of axes, 0x0005 meaning axes 0 and 2, and the first switches
        // them on or off. The switch is tested when a move or jog starts, so an axis already
        // moving runs on.
        for (int axis = 0; axis < 4; ++axis)
            if (w[1] & (1u << axis))
                mAxes[axis].enabled = w[0] != 0;
    } else if (c.code >= 0x0720 && c.code <= 0x0780) {
        // PCI: the axis first, 17 words; the others: the axis in the code, 16 words.
        const bool pci = c.code == 0x0720 && w.size() >= 17;
        const std::size_t at = pci ? 1 : 0;
        // The axis comes from the first word or from the code: 0x0760 is axis 2.
        const int axis = pci ? w[0] : (c.code - 0x0720) / 0x20;
        if (w.size() < at + 4 || axis > 3)
            return refuse("too few words");
        if (!finiteFloats(w, at, 2))
            return refuse("value not finite");
        mAxes[axis].velocity = std::fabs(floatAt(w, at));
        mAxes[axis].acceleration = std::fabs(floatAt(w, at + 2));
    } else if (c.code == 0x0D80 || c.code == 0x0DA0) {
        if (w.size() < 3)
            return refuse("too few words");
        if (w[0] > 3)
            return;
        if (!finiteFloats(w, 1, 1))
            return refuse("value not finite");
        (c.code == 0x0D80 ? mAxes[w[0]].velocity : mAxes[w[0]].acceleration) = std::fabs(floatAt(w, 1));
    } else if (c.code >= 0x0500 && c.code <= 0x05E0) {
        const bool pci = c.code == 0x0500 && w.size() >= 2;
        if (w.empty())
            return refuse("too few words");
        const int index = pci ? w[0] : (c.code - 0x0500) / 0x20;
        const uint16_t flags = pci ? w[1] : w[0];
        if (index > 7)
            return;
        // The index counts two sides to an axis, lower first: index 5 is the upper side of axis 2.
        // Either of the bits in 0x0C turns the switch on.
        mAxes[index / 2].limitSwitch[index % 2] = (flags & 0x0C) != 0;
    } else if (c.code >= 0x0A20 && c.code <= 0x0A80) {
        const bool pci = c.code == 0x0A20 && w.size() >= 6;
        const std::size_t at = pci ? 1 : 0;
        const int axis = pci ? w[0] : (c.code - 0x0A20) / 0x20;
        if (w.size() < at + 5)
            return refuse("too few words");
        if (axis > 3)
            return;
        Axis& a = mAxes[axis];
        a.fence = w[at] != 0;
        // The upper limit comes first in the datagram. It is stored at index 1, as advanceStep()
        // picks the limit by direction, 1 for upwards.
        a.fenceLimit[1] = int32_t(uint32_t(w[at + 1]) | uint32_t(w[at + 2]) << 16);
        a.fenceLimit[0] = int32_t(uint32_t(w[at + 3]) | uint32_t(w[at + 4]) << 16);
    } else if (c.code == 0x0EC0) {
        if (w.empty())
            return refuse("too few words");
        std::string armed;
        bool changed = false;
        for (int axis = 0; axis < 4; ++axis) {
            // Bits 4 to 7 stand for axes 0 to 3, so 0x0030 arms X and Y. The word replaces the
            // whole set: an axis whose bit is clear is disarmed.
            const bool arm = (w[0] & (1u << (4 + axis))) != 0;
            changed = changed || arm != mAxes[axis].marksArmed;
            mAxes[axis].marksArmed = arm;
            if (arm)
                armed += std::string(armed.empty() ? "" : " ") + "XYZQ"[axis];
        }
        if (changed)
            trace("marks armed: " + (armed.empty() ? std::string("none") : armed));
    } else if (c.code == 0x1620) {
        if (w.size() < 2 || !finiteFloats(w, 0, 1))
            return refuse("unusable time-out");
        // In seconds from the start of the move; 0 or less means no time-out.
        mMotion.timeoutSeconds = floatAt(w, 0);
    } else if (c.code == 0x0DC0) {
        if (w.size() < 2 || !finiteFloats(w, 0, 1))
            return refuse("unusable retract distance");
        // A distance whatever its sign, capped at a million counts.
        mTouchProbe.retract = std::fmin(std::fabs(double(floatAt(w, 0))), 1.0e6);
    } else if (c.code == 0x1A40) {
        if (w.size() < 2 || !finiteFloats(w, 0, 1))
            return refuse("unusable jog velocity");
        // A share of the Z axis' velocity, its sign giving the direction; values beyond 1 either
        // way are cut.
        mMotion.jog = std::fmax(-1.0, std::fmin(1.0, double(floatAt(w, 0))));
    } else if (c.code == 0x1A20) {
        if (w.empty())
            return refuse("too few words");
        const bool was = mMotion.jogging;
        mMotion.jogging = w[0] != 0 && mAxes[2].enabled;
        if (mMotion.jogging != was)
            trace(mMotion.jogging ? "Z jogs" : "Z's jog ends");
        // Each jog command starts the count of lag at a hard stop afresh.
        mAxes[2].jogLag = 0.0;
        // Worked out again from the axes, so that ending a jog does not end a move under way on
        // another axis. The end of a jog queues no event.
        bool moving = mMotion.jogging;
        for (const Axis& a : mAxes)
            moving = moving || a.moving;
        mMotion.active = moving;
    } else if (c.code == 0x0E20) {
        if (w.size() >= 4 && finiteFloats(w, 2, 1))
            mZoom.velocity = std::fabs(floatAt(w, 2));
    } else if (c.code == 0x0E40 || c.code == 0x0E60) {
        if (w.size() < (c.code == 0x0E40 ? 1u : 2u))
            return refuse("too few words");
        // Fixes where the zoom is now before the fields it is worked out from are overwritten, so
        // a zoom sent during another goes on from there.
        mZoom.position = mZoom.positionAt(mClock.now);
        mZoom.pending = true;
        mZoom.number = w[0];
        mZoom.from = mZoom.position;
        mZoom.to = c.code == 0x0E40 ? 0.0 : double(w[1]);
        mZoom.startMs = mClock.now;
        // The motor runs at its top velocity, then settles; a zoom that cannot move never ends.
        const double seconds = moveSeconds(std::fabs(mZoom.to - mZoom.from), mZoom.velocity, 0.0);
        // From 0 to 1000 at a velocity of 400 takes 2500 ms; with a delay of 100 the zoom is due
        // 2600 ms from now.
        mZoom.due =
            seconds >= kInfinite ? INT64_MAX : mClock.now + int64_t(std::ceil(seconds * 1000.0)) + mZoom.delayMs;
    } else if (c.code == 0x0E80) {
        // The zoom stays where it had got to, and no event reports its end.
        mZoom.position = mZoom.positionAt(mClock.now);
        mZoom.pending = false;
    }
}

void DspModel::advanceLocked(bool sending)
{
    advanceStep(sending);
    // Kept only after advanceStep() has returned, because the probe's check runs on leaving it and
    // may still move the axes back to the contact.
    keepStep();
}

void DspModel::keepStep()
{
    const std::size_t last = (mStepNext + kHistory - 1) % kHistory;
    // A second call at the same clock value overwrites the newest entry, so no two neighbouring
    // steps share a time and countsAt() does not divide by zero.
    Step* step = mStepCount > 0 && mSteps[last].clock == mClock.last ? &mSteps[last] : &mSteps[mStepNext];
    if (step == &mSteps[mStepNext]) {
        mStepNext = (mStepNext + 1) % kHistory;
        mStepCount = std::min(mStepCount + 1, kHistory);
    }
    step->clock = mClock.last;
    for (int axis = 0; axis < 3; ++axis)
        step->position[axis] = mAxes[axis].position;
}

// Looks up where the first three axes were at a given time, from a ring of past steps. A time
// after the newest step gives the present positions, one before the oldest kept step gives that
// step's.
void DspModel::countsAt(uint32_t ms, int32_t counts[3]) const
{
    std::lock_guard<std::mutex> lock(mGuard);
    double at[3] = {mAxes[0].position, mAxes[1].position, mAxes[2].position};
    // Newest first, to the first step at or before ms: from it towards the step after it.
    for (std::size_t k = 0; k < mStepCount; ++k) {
        const Step& step = mSteps[(mStepNext + kHistory - 1 - k) % kHistory];
        const int32_t since = int32_t(ms - step.clock);
        if (since >= 0) {
            if (k > 0) {
                const Step& next = mSteps[(mStepNext + kHistory - k) % kHistory];
                // The share of the gap between the two steps: with steps at 100 and 120 ms, 105
                // gives 0.25, so an axis that went from 1000 to 1400 reads 1100.
                const double t = double(since) / double(int32_t(next.clock - step.clock));
                for (int axis = 0; axis < 3; ++axis)
                    at[axis] = step.position[axis] + t * (next.position[axis] - step.position[axis]);
            }
            break;
        }
        // This step is still later than ms, so its positions stand unless an older step is found.
        std::copy(step.position, step.position + 3, at);
    }
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = countOf(at[axis]);
}

// Runs the stage from the last clock value to the present one: first the zoom, then each axis with
// its fence, travel and marks, and then the end of the move. The caller holds mGuard.
void DspModel::advanceStep(bool sending)
{
    bool published = false;
    const uint32_t clock = clockNow(published, sending);
    if (!mClock.started || published != mClock.published) {
        // A new clock goes on from where the stage is.
        mClock.started = true;
        mClock.published = published;
        mClock.last = clock;
    }
    // The signed difference carries over the wrap of the 32-bit clock.
    const int32_t step = int32_t(clock - mClock.last);
    // A step published behind a command that ran the stage on moves nothing.
    if (step <= 0) {
        // A clock 500 ms behind is waited for, and nothing moves until it catches up. One more
        // than 60000 ms behind becomes the new base at once, or the stage would stand still for
        // all that time.
        if (step < -kClockRestartMs)
            mClock.last = clock;
        return;
    }
    mClock.last = clock;
    // The stage's own time adds up the steps in 64 bits, so it neither wraps nor jumps when the
    // clock changes. Starts and due times are kept in it.
    mClock.now += step;
    if (mZoom.pending && mClock.now >= mZoom.due) {
        mZoom.pending = false;
        mZoom.position = mZoom.to;
        queueEvent(0xF100, {mZoom.number, mZoom.result});
        trace("the zoom stands at " + std::to_string(countOf(mZoom.position)));
    }
    if (!mMotion.active)
        return;
    // Whichever way the step ends, the probe sees the path the axes took in it.
    struct ProbeWatch {
        DspModel& model;
        double from[3];
        std::size_t pending;
        // A destructor, so that it runs at each return below, also after endMove(). The queue's
        // length is taken after the zoom's event, which a probe hit therefore leaves in place.
        ~ProbeWatch() { model.probeAlong(from, true, pending); }
    } watch{*this, {mAxes[0].position, mAxes[1].position, mAxes[2].position}, mPending.size()};
    bool arrived = true;
    for (int axis = 0; axis < 4; ++axis) {
        Axis& a = mAxes[axis];
        const bool jog = axis == 2 && mMotion.jogging;
        if (!a.moving && !jog) {
            a.speed = 0.0;
            continue;
        }
        const double before = a.position;
        double after = before;
        bool done = false;
        // Where the axis' path is by now (a jog has none).
        double path = before;
        if (jog) {
            // For example a share of 0.5 of velocity 2000 over a step of 20 ms moves 20 counts.
            path = before + mMotion.jog * a.velocity * step / 1000.0;
        } else {
            const double distance = std::fabs(a.to - a.from);
            const double t = double(mClock.now - a.startMs) / 1000.0;
            // Worked out from the start of the move and not from the last step, so the path does
            // not depend on how the time was cut into steps.
            const double moved = movedAfter(distance, a.moveVelocity, a.moveAcceleration, t);
            done = t >= moveSeconds(distance, a.moveVelocity, a.moveAcceleration);
            path = done ? a.to : a.from + (a.to >= a.from ? moved : -moved);
        }
        // The axis stands while its path runs on, until the gap passes the following error limit.
        // With a limit of 0 a stalled move ends only by the time-out, by a stop or by what another
        // axis meets.
        if (a.stalled) {
            arrived = false;
            a.speed = 0.0;
            if (a.followingErrorLimit > 0.0 && std::fabs(path - before) > a.followingErrorLimit) {
                endMove(0xF0C0, {uint16_t(axis)});
                return;
            }
            continue;
        }
        after = path;
        arrived = arrived && done && !jog;
        const int dir = after > before ? 1 : after < before ? -1 : 0;
        // What stops the axis first on its way: the fence, else an end of its travel.
        enum { kNothing, kFence, kEnd } stop = kNothing;
        double at = after;
        if (dir != 0) {
            const int side = dir > 0 ? 1 : 0;
            // Multiplying by the direction lets one comparison serve both ends: a positive result
            // means beyond the limit.
            if (a.hasTravel && dir * (after - a.travel[side]) > 0.0) {
                stop = kEnd;
                // An axis that is already past the limit stays where it is instead of jumping back
                // to it.
                at = dir * (before - a.travel[side]) > 0.0 ? before : a.travel[side];
            }
            if (a.fence && dir * (after - a.fenceLimit[side]) > 0.0) {
                const double fenceAt = dir * (before - a.fenceLimit[side]) > 0.0 ? before : a.fenceLimit[side];
                // The nearer of the two wins, and the fence wins a tie: with the travel ending at
                // 1000 and the fence at 900, a path to 1100 stops at 900 on the fence.
                if (stop == kNothing || dir * (fenceAt - at) <= 0.0) {
                    stop = kFence;
                    at = fenceAt;
                }
            }
        }
        if (a.marksArmed) {
            // In the order the axis crosses them (the marks are kept sorted).
            const std::size_t n = a.marks.size();
            for (std::size_t i = 0; i < n; ++i) {
                const int32_t mark = a.marks[dir > 0 ? i : n - 1 - i];
                // The start is left out and the end included, so a mark the axis lands on is
                // reported once and not again by the next step. Only the way up to the stop
                // counts.
                if ((dir > 0 && mark > before && mark <= at) || (dir < 0 && mark < before && mark >= at)) {
                    std::vector<uint16_t> words = {uint16_t(axis)};
                    appendInt32(words, mark);
                    queueEvent(0xF120, words);
                }
            }
        }
        a.position = at;
        a.speed = std::fabs(at - before) * 1000.0 / step;
        double light = 0.0;
        // Only X and Y decide where the sensor looks. A crossing is queued, not sent at once, so
        // it keeps its place among the step's other events.
        if (axis < 2 && followedOeLight(light)) {
            std::vector<uint16_t> crossing;
            changeOeLight(light, crossing);
            if (!crossing.empty())
                queueEvent(0xF080, crossing);
        }
        if (stop == kFence) {
            endMove(0xF1C0, {});
            return;
        }
        if (stop == kEnd) {
            const int side = dir > 0 ? 1 : 0;
            // The switch must be fitted and also turned on by command; otherwise the axis meets a
            // hard stop.
            if (a.hasSwitch[side] && a.limitSwitch[side]) {
                // Two bits to an axis from bit 5, lower side first: the upper side of axis 1 gives
                // bit 8, 0x0100.
                const uint16_t bit = uint16_t(1u << (5 + 2 * axis + side));
                endMove(0xF060, {bit, 0});
                return;
            }
            // A hard stop: the axis stays on it while its path runs on, until it lags too far.
            const double lag = jog ? (a.jogLag += std::fabs(after - at)) : std::fabs(after - at);
            if (lag > a.followingErrorLimit) {
                endMove(0xF0C0, {uint16_t(axis)});
                return;
            }
            // An axis held at its stop has not arrived, so the move goes on until the lag grows
            // too large or the time runs out.
            arrived = false;
            continue;
        }
        // This axis is finished while others may still run; later steps skip it and the move ends
        // only when the last one is done.
        if (done)
            a.moving = false;
    }
    if (arrived && !mMotion.jogging) {
        endMove(0xF0E0, {0});
        return;
    }
    // Tested after the arrival, so a move that completes in the very step its time runs out still
    // counts as arrived. A jog has no time-out.
    if (!mMotion.jogging && mMotion.timeoutSeconds > 0.0 &&
        double(mClock.now - mMotion.startMs) >= mMotion.timeoutSeconds * 1000.0)
        endMove(0xF0E0, {14});
}

}  // namespace platform::boarddrv
