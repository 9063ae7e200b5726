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
//   follows the X count across an edge (the moving stage's too), or is the flat scene's under the
//   sensor's spot at the X and Y counts ("OeScene=1" of the unit's board). A crossing of half light while
//   the selector is 3 (running) is sent as board event 3 (0xF080, 25 words, the four counts first);
// - a moving stage: per-axis counts moved at the velocity and acceleration of 0x0720/0x0D80/0x0DA0
//   by 0x06E0, 0x0700 (four axes), 0x0F60, 0x0F80 (one axis), Z jogged by 0x1A40 (velocity, a
//   fraction of the axis velocity) while 0x1A20 enables it; an axis that 0x07A0 left off stays.
//   Board event 6 reports the end of a move: [0] arrived, [1] stopped by 0x07C0, [10] 0x07C0 at
//   rest, [14] not arrived at the 0x1620 time-out. The axes are those of a stage description: travel ends, limit switches at the ends, reference marks,
//   the position at power-on and the following-error limit. At an end the axis stops: event 2
//   with the switch's bit when the end has one and 0x0500 enabled it, else it pushes against a
//   hard stop until its path is the following-error limit beyond it, event 5 (at once with no
//   limit); a stalled axis lagging its path by the limit too. An active software fence (0x0A20)
//   stops it on the fence, event 13. Marks armed by 0x0EC0 send event 8 [axis, count] when
//   crossed. The probe input going active sends event 0 (the counts, the direction of the last
//   move): the world sets it when the probe scene's ball meets the sphere or the block on a move,
//   with the counts where it met them; a commanded move then stops there, backs off by the
//   retract distance (0x0DC0) and ends with event 6 [4]. The hand moves the axes no servo holds
//   (the stage window's hand those at rest too).
//   The zoom (0x0E20 its top velocity) homes to count 0 (0x0E40) and moves to a count
//   (0x0E60) at that velocity and settles; then event 7 [zoom, result] (result 1, no error,
//   unless set otherwise); 0x0E80 stops it. The CNC data (0xECC0..), positioner counts (0xED40)
//   and joystick voltages (0xED60) answer from the state.
//   Each move's start and end, each jog, each zoom's end and each change of the armed marks are
//   logged ("SimulatedStage: <ms> ms, X <count> Y <count> Z <count>: ..."), the stage's own truth
//   for whoever reads the log.
//   The stage runs on the millisecond clock the host shell publishes each main-loop step (the
//   monotonic clock until one is published): each datagram, query or command, and each published
//   step advances it and sends the board's messages that fell due, in order, before any reply. A
//   command runs it on to the host's clock at its sending, when the shell gave a reader of it: a
//   real board takes a command when it arrives, however late in its step the host sends it.
//   An event the driver's queue refuses waits for the next advance; an unusable datagram moves
//   nothing and is noted.
//
// Every member may be called from any thread.

#include "platform/boarddrv/ProbeScene.h"
#include "platform/boarddrv/SimulatedBoard.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::boarddrv {

// The millisecond clock of the stages: the host shell publishes it every main-loop step, which
// advances the stage that "DspStage=1" attached.
void publishStageClock(uint32_t ms);
// Ends the published clock and its reader.
void unpublishStageClock();
// The host shell's clock read at once, for a command sent between two published steps; false
// when there is none to read.
using StageClockReader = bool (*)(uint32_t& ms);
void setStageClockReader(StageClockReader reader);
// Publishes ms only where the shell publishes the clock and ms is not behind it: the camera's
// frames take the stage where it stood at their own ticks between two steps.
void publishStageClockUpTo(uint32_t ms);

// One axis of a simulated stage, in counts.
struct StageAxis {
    bool hasTravel = false;  // no travel: the axis moves anywhere
    int32_t travel[2] = {0, 0};
    bool switches = false;  // a limit switch at each end of the travel
    std::vector<int32_t> marks;
    int32_t home = 0;                 // where the axis stands at power-on
    int32_t followingErrorLimit = 0;  // how far the axis may lag its path; 0: a stop is an error at once
};
struct StageDescription {
    StageAxis axes[4];
};
// What a unit's stage has unless its "tarvo.ini" says otherwise: every axis travels, has a limit
// switch at both ends and one reference mark a little on the positive side of its power-on place.
StageDescription defaultStageDescription();
// The section "SimulatedStage" of the unit's "tarvo.ini" over the defaults: keys "<axis>Min",
// "<axis>Max", "<axis>LimitSwitches", "<axis>Marks" (counts separated by commas; two make a
// distance-coded pair), "<axis>Home" and "<axis>FollowingError" for the axes X, Y, Z and Q. Each
// value that is unusable (not a number, not finite, out of bounds, a mark or home outside the
// travel) keeps the default and is named in problems.
StageDescription readStageDescription(std::vector<std::string>& problems);
// Where the stage's problems with the unit's description go (the program's log); null: nowhere.
using StageLogHook = void (*)(const char* line);
void setStageLogHook(StageLogHook hook);
void logStageLine(const char* line);
// The counts of X, Y and Z of the stage that "DspStage=1" attached; false when there is none.
bool dspStageCounts(int32_t counts[3]);
// The same where the stage stood at the clock's ms, a tick the stage's clock has passed lately
// (DspModel::countsAt): a camera frame latched then, though delivered later.
bool dspStageCountsAt(uint32_t ms, int32_t counts[3]);
// The operator's hand on that stage: X, Y and Z pushed by delta counts (DspModel::moveByHand);
// false when there is none.
bool moveDspStageByHand(const double delta[3]);
// The stage window's hand on that stage: X and Y pushed by delta counts as moveDspStageByHand
// does, and the axes a servo holds at rest too (it holds them where the hand leaves them).
bool pushDspStageByWindow(const double delta[3]);
// The stage window's hand let go of that stage (DspModel::handLetsGo); false when there is none.
bool letGoOfDspStage();
// What the stage window maps of that stage: each axis' travel (hasTravel false: none) and the
// probe's scene; false when there is none.
struct DspStageLayout {
    bool hasTravel[3] = {false, false, false};
    double travel[3][2] = {};
    ProbeScene probe;
};
bool dspStageLayout(DspStageLayout& layout);
// The zoom motor's counts of that stage, INT32_MIN when there is none.
int32_t dspZoomPosition();
class DspModel;
// The stage the camera follows (null: none).
void setDspStage(const std::shared_ptr<DspModel>& model);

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
    // The optical-edge sensor: the light it sees (0 dark .. 1 full light) and what the host set.
    void setOeLight(double light);
    // The light by the X count from now on: below the edge count one light, at or above it the
    // other; each new X count may cross. setOeLight ends it.
    void setOeLightByX(int32_t edgeCount, double below, double above);
    // The light of the flat scene under the sensor's spot from now on: the point the camera's
    // crosshair shows from the X and Y counts, its grey over 255. setOeLight ends it.
    void setOeLightFromScene();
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

    // The moving stage.
    static constexpr std::size_t kNoteLimit = 256;
    static constexpr std::size_t kPendingLimit = 4096;
    static constexpr std::size_t kMarkLimit = 64;
    // Runs the stage up to its clock and sends what waits.
    void advance();
    // The axes as described; each axis stands at its power-on place.
    void describe(const StageDescription& stage);
    // An axis moves only within min..max counts (no range: anywhere), a limit switch at each end.
    void setTravel(int axis, int32_t min, int32_t max);
    void setReferenceMarks(int axis, const std::vector<int32_t>& counts);
    // The drive voltage the CNC data reports, and the four joystick voltages.
    void setDriveVoltage(int axis, double volts);
    void setJoystickVoltages(const double volts[4]);
    void setPositionerCounts(const uint16_t counts[4], uint16_t extra);
    // A stalled axis does not move.
    void setStalled(int axis, bool stalled);
    void setZoomResult(uint16_t result, uint32_t delayMs);
    // The touch probe: going active sends event 0.
    void setProbeInput(bool active);
    // What the probe can touch; a scene without a mounted probe touches nothing.
    void setProbeScene(const ProbeScene& scene);
    // The operator's hand pushes the stage by delta counts of X, Y and Z along a straight path:
    // the axes that no servo holds (not enabled by 0x07A0) move, the probe on the way triggers and
    // the optical edge's light follows.
    // heldToo: the axes a servo holds move too while at rest.
    void moveByHand(const double delta[3], bool heldToo = false);
    // The stage window's hand lets go: a line of where it left the stage.
    void handLetsGo();
    void layout(DspStageLayout& out) const;
    bool probeInput() const;
    int32_t count(int axis) const;
    // X, Y and Z where they stood at the clock's ms, between the steps the stage advanced by
    // along a straight line: the last kHistory steps are kept; before them the oldest, after them
    // where the axes stand.
    void countsAt(uint32_t ms, int32_t counts[3]) const;
    static constexpr std::size_t kHistory = 256;
    int32_t zoomCount() const;
    bool isMoving() const;
    // Datagrams the stage could not use, oldest first (at most kNoteLimit).
    std::vector<std::string> notes() const;
    // Sends the start notification now and every 50 ms until the host's first query.
    void announceStart();

    // The last kCommandLogLimit datagrams received, oldest first.
    std::vector<Command> commands() const;
    void clearCommands();

    explicit DspModel(const std::shared_ptr<SimulatedBoard>& board);
    ~DspModel();
    DspModel(const DspModel&) = delete;
    DspModel& operator=(const DspModel&) = delete;

private:
    struct Axis {
        double position = 0.0;      // counts
        double velocity = 0.0;      // counts a second, the moves' top speed
        double acceleration = 0.0;  // counts a second squared; 0: at once
        double speed = 0.0;         // as last advanced
        bool enabled = false;
        bool stalled = false;
        bool hasTravel = false;
        double travel[2] = {0.0, 0.0};
        bool hasSwitch[2] = {false, false};    // a switch at the low and the high end
        bool limitSwitch[2] = {false, false};  // enabled by the host
        double followingErrorLimit = 0.0;
        double jogLag = 0.0;  // how far the jog's path is past a hard stop
        std::vector<int32_t> marks;
        bool marksArmed = false;
        bool fence = false;
        double fenceLimit[2] = {0.0, 0.0};  // min, max
        double driveVolts = 0.0;
        // The move under way.
        bool moving = false;
        double from = 0.0;
        double to = 0.0;
        int64_t startMs = 0;
        double moveVelocity = 0.0;
        double moveAcceleration = 0.0;
    };
    struct Event {
        uint16_t code;
        std::vector<uint16_t> words;
    };
    struct Fault {
        uint16_t code;
        ReplyFault fault;
        int count;
    };

    void receive(const uint8_t bytes[kDatagramBytes]);
    // The reply's words; false when the model sends none.
    bool answer(const Command& query, std::vector<uint16_t>& reply);
    bool push(uint16_t code, uint32_t id, const std::vector<uint16_t>& words);
    // The stage, under mGuard. published: the clock is the host shell's; sending: a command's,
    // read from the host's clock when the shell gave a reader.
    uint32_t clockNow(bool& published, bool sending) const;
    void advanceLocked(bool sending = false);
    void advanceStep(bool sending);
    // The axes where the last step left them, at the clock that step read.
    void keepStep();
    void takeStageCommand(const Command& c);
    void startMove(int axis, double target);
    void endMove(uint16_t code, const std::vector<uint16_t>& words);
    // A line of what the stage did, on its clock and with its counts, to the program's log.
    void trace(const std::string& what);
    void queueProbeEvent(const double counts[4]);
    // The probe along the path the stage just took from where it was to where it is; a commanded
    // move stops at the contact, and the ends it met past it (queued from pendingBefore) are void.
    void probeAlong(const double from[3], bool commanded, std::size_t pendingBefore);
    void queueEvent(uint16_t code, std::vector<uint16_t> words);
    void flushEvents();
    void note(const std::string& text);
    void announcer();
    // Under the lock: the new light, and the crossing's words when it crossed half light running.
    void changeOeLight(double light, std::vector<uint16_t>& crossing);
    // Under the lock: the light where the stage stands when it follows the stage; false when set.
    bool followedOeLight(double& light) const;

    // The registers the board's bring-up reads.
    struct Registers {
        uint16_t fpgaFileNumber = 10;
        uint16_t counterError = 0;
        uint16_t signals[4][2] = {{2048, 2048}, {2048, 2048}, {2048, 2048}, {2048, 2048}};
        uint16_t voltages[4] = {960, 0xFC40, 410, 2048};
    };
    // The optical-edge sensor: what the host set, and the light it sees, set or following the stage.
    struct OeSensor {
        uint16_t revision = 2;
        double light = 0.0;
        bool byX = false;
        bool byScene = false;
        int32_t edgeX = 0;
        double below = 0.0;
        double above = 0.0;
        int pots[2] = {255, 255};
        int dacs[4] = {};
        int selector = 0;

        void take(const Command& c);
        // The second input word's bit: the light the selector compares.
        bool seesLight() const;
    };
    // What the tests set in place of the model's own answers.
    struct Overrides {
        std::map<uint16_t, std::vector<uint16_t>> replies;
        std::vector<Fault> faults;
    };
    // The stage's clock: the last clock read, and the stage's own milliseconds.
    struct Clock {
        uint32_t last = 0;
        bool started = false;
        bool published = false;
        int64_t now = 0;
    };
    // The commanded move under way, Z's jog and the direction the probe met things from.
    struct Motion {
        bool active = false;
        int64_t startMs = 0;
        double timeoutSeconds = 0.0;
        double jog = 0.0;  // Z's jog fraction
        bool jogging = false;
        double lastDirection[4] = {1.0, 0.0, 0.0, 0.0};
    };
    struct TouchProbe {
        bool active = false;
        ProbeScene scene;
        double retract = 0.0;  // counts a commanded move backs off after a probe hit
    };
    // The joystick's voltages and the positioner's counts the CNC data reports.
    struct HandInputs {
        double joystick[4] = {};
        uint16_t positioner[5] = {};
    };
    // The zoom motor: where it is, and the move under way from `from` at startMs.
    struct Zoom {
        uint16_t result = 1;  // "No error found": a healthy zoom
        uint32_t delayMs = 200;
        bool pending = false;
        uint16_t number = 0;
        int64_t due = 0;
        double position = 100.0;
        double velocity = 50.0;  // counts a second
        double from = 0.0;
        double to = 0.0;
        int64_t startMs = 0;

        double positionAt(int64_t now) const;
    };
    // The start notification's repeats.
    struct Announcer {
        std::mutex guard;
        std::condition_variable wake;
        bool active = false;
        bool stop = false;
        std::thread thread;
    };

    std::weak_ptr<SimulatedBoard> mBoard;
    mutable std::mutex mGuard;
    Registers mRegisters;
    OeSensor mOe;
    Overrides mOverrides;
    std::deque<Command> mLog;
    // The stage.
    Axis mAxes[4];
    Clock mClock;
    // The stage's steps, a ring: the clock each read and X, Y and Z after it.
    struct Step {
        uint32_t clock = 0;
        double position[3] = {};
    };
    Step mSteps[kHistory];
    std::size_t mStepCount = 0;
    std::size_t mStepNext = 0;
    Motion mMotion;
    TouchProbe mTouchProbe;
    HandInputs mInputs;
    Zoom mZoom;
    std::deque<Event> mPending;
    std::deque<std::string> mNotes;
    Announcer mAnnounce;
};

}  // namespace platform::boarddrv
