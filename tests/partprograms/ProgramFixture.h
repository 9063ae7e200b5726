#pragma once
// The part programs on the fake host with the real toolkit, datum and frames: the toolkit
// fixture, the display settings, a fresh datum with frames 0 and 1 (1 current), an empty record
// of features in the program files, the program library registered, the test step's kind, the
// part programs' own answers to the modules below, the shared fakes of the measurement and the main
// screens that the steps ask, and one object that plays the optics and a CNC board that records its
// commands; recording, editing and the run use the real feature list. The keyboard answers the names a test queues (an empty queue cancels).
// Message texts are their keys (no language tables), so a test reads which box was shown from
// the multiline texts drawn. The end message is off unless a test turns it on.

#include "ui/UiFixture.h"

#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "partprograms/ProgramControl.h"
#include "partprograms/RunMotion.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/UndoStack.h"
#include "services/AxisBoard.h"
#include "services/ScopedService.h"
#include "services/Video.h"
#include "support/RealPartPrograms.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "support/fakes/PartModelFake.h"
#include "support/fakes/RecordingMeasure.h"
#include "support/fakes/RecordingProgramClient.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One object plays the CNC motion, the board and the optics the manager asks.
struct FakeProgramDevices : RunMotion, AxisBoard, Video {
    struct Goto {
        double x, y, z, q;
    };
    std::vector<Goto> gotos;
    int stops = 0;
    bool emulated = false;
    double zone = 0.01;
    double settle = 0.0;  // seconds
    int framesReplaced = 0;
    // The board's speed of each axis as last set, in counts a second; -1 until set.
    float velocities[4] = {-1.0F, -1.0F, -1.0F, -1.0F};
    // The measurement whose abort flag a scan sets as the operator left it.
    RecordingMeasure* measurement = nullptr;

    // Each axis its own speed, so that a speed taken from the wrong axis shows.
    double axisVelocity(int32_t axis) override { return 10.0 * (axis + 1); }
    double inPositionZone(int32_t) override { return zone; }
    double settleDelay() override { return settle; }
    void partFramesReplaced() override { ++framesReplaced; }
    void stopCnc() override { ++stops; }
    void setCncVelocity(int32_t axis, float velocity) override
    {
        if (axis >= 0 && axis < 4)
            velocities[axis] = velocity;
    }
    void absoluteGoto(double x, double y, double z, double q) override { gotos.push_back({x, y, z, q}); }
    bool isEmulatedBoard() override { return emulated; }
    void recordOpticalState() override {}
    // The focus engine: each scan answers scanAnswer with found, the measurement's abort flag as
    // the operator left it.
    int focusInits = 0;
    int scans = 0;
    int32_t scanAnswer = -1;
    PosVec found;
    bool abortDuringScan = false;
    void initializeAutoFocus() override { ++focusInits; }
    int32_t autoFocusScan(PosVec& position) override
    {
        ++scans;
        if (measurement != nullptr)
            measurement->abortRequested = abortDuringScan;
        position = found;
        return scanAnswer;
    }
};

// A step whose execution answer, feature id and calls a test sets and reads.
class TestStep : public ProgramStep {
public:
    enum Answer { kNext, kPlain, kEmpty, kStop };
    explicit TestStep(Answer answer = kNext, int32_t featureId = 0) : mAnswer(answer), mFeatureId(featureId)
    {
        ++sLive;
    }
    ~TestStep() override { --sLive; }
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override
    {
        rebuilds.push_back({apply, firstShifted, shift});
        return true;
    }
    String getTypeName() override { return String("TestStep"); }
    bool featureId(int32_t& id) override
    {
        if (mFeatureId == 0)
            return false;
        id = mFeatureId;
        return true;
    }

    struct Rebuild {
        bool apply;
        int32_t firstShifted, shift;
    };
    Answer mAnswer;
    int32_t mFeatureId;
    std::vector<int32_t> ticks;
    std::vector<Rebuild> rebuilds;
    int saves = 0;
    int loads = 0;
    // Executions left before the step answers mAnswer; until then it waits (plain result).
    int waitTicks = 0;
    void save() override { ++saves; }
    void load() override { ++loads; }
    // The program file's record: the answer and the feature id.
    bool save(TokenFile& file) override;
    bool load(TokenFile& file) override;
    static ProgramStep* make() { return new TestStep; }

    static inline int sLive = 0;
};

class ProgramTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Records a program of the settings step and the given steps under the name and leaves the
    // manager idle with the program stored and selected.
    void recordProgram(const char* name, const std::vector<ProgramStep*>& steps);
    // The message boxes drawn so far, by text.
    std::vector<std::string> messages() const;
    int countMessages(const std::string& key) const;
    // Scripted panel input for a box that will open: ENTER answers Yes or Ok (and closes a box
    // without buttons), QUIT answers No or Cancel.
    void answerEnter()
    {
        mHost.pause(100);
        mHost.keyDown(0x0D);
    }
    void answerQuit()
    {
        mHost.pause(100);
        mHost.keyDown(0x1B);
    }
    static CountPtr<ProgramStep> stepAt(int32_t index);
    // A step record written by the function, read by a fresh step the loader makes for the tag.
    static CountPtr<ProgramStep> readStepRecord(const char* tag, const std::function<void(TokenFile&)>& write,
                                                bool& loaded);
    static int32_t stepCount();

    RealPartPrograms mPartPrograms;
    PartModelFake mFeatureRecord;           // a part without features
    RecordingMeasure mMeasure;              // nothing measured
    RecordingProgramClient mProgramClient;  // the title's prompts and the views shown
    FakeProgramDevices mDevices;
    // mDevices, installed from SetUp to TearDown.
    std::optional<ScopedService<RunMotion>> mMotionInstalled;
    std::optional<ScopedService<AxisBoard>> mAxisBoardInstalled;
    std::optional<ScopedService<Video>> mVideoInstalled;
    std::optional<KeybdAnswerScope> mTypist;

public:
    static inline std::deque<std::string> sNames;
    static inline int sKeybdCalls = 0;
};

// The run tick the settings step (step 0) last received.
int32_t settingsStepTick();
