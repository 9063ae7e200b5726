// The CNC layer's commands on the measurement's fixture: the go-to windows driven by scripted
// keys and touches on the fake host, the moves they send to a simulated PCI CNC board, the go-to
// steps the real program manager keeps, the jog ramp, the programmable buttons and the focus
// commands.
#include "CncMeasureFixture.h"

#include "clientex/MainLoop.h"
#include "cnc/CncCommands.h"
#include "cnc/CncEvents.h"
#include "cnc/CncSettings.h"
#include "cnc/CncStartup.h"
#include "cnc/GotoWindows.h"
#include "devices/DeviceHost.h"
#include "devices/InputEvents.h"
#include "devices/TouchScreen.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/Finish.h"
#include "measure/MainKeys.h"
#include "misc/DisplaySettings.h"
#include "misc/TimerCmdList.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramStepGoto.h"
#include "ui/CheckBoxButton.h"
#include "ui/EditBox.h"
#include "video/core/AutoFocus.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"

#include <cmath>
#include <cstring>

namespace {

// Where the panel starts on the host's screen; touch() adds it, so the tests give their positions
// relative to the panel.
constexpr int kPanelX = 66;
constexpr int kPanelY = 168;
constexpr int kEnterKey = 0x0D;
// A key event carries a virtual key code. For digits that equals the character, but the period has
// a code of its own.
constexpr int kDecimalKey = 0xBE;
// The go-to window's corner on the screen (400 x 235 centred), the rotary window's (400 x 175).
constexpr int kGotoLeft = 200;
// The corner fits an 800 x 600 screen: (800 - 400) / 2 is 200, and (600 - 235) / 2 is 182.5, cut
// to 182.
constexpr int kGotoTop = 182;
// Angles are handled in radians; the tests multiply by this to write them in degrees.
constexpr double kDegree = M_PI / 180.0;

// Joins two words, low word first, into the float they carry. The caller must make sure that at +
// 1 is inside the words.
float floatOf(const std::vector<uint16_t>& words, size_t at)
{
    const uint32_t bits = uint32_t(words[at]) | uint32_t(words[at + 1]) << 16;
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Records the keys that reach the top of the desktop.
struct KeyRecorder : Window {
    std::vector<int32_t> keys;
    bool keyPress(int32_t key) override
    {
        keys.push_back(key);
        return true;
    }
};

// A focus machine that the operator aborts at the first step, or one without Z velocity.
struct AbortingFocus : FocusMachine {
    // One flag selects both behaviours. True gives a usable velocity and an abort at the first
    // step; false gives a Z velocity of 0, so focusing fails without any abort.
    bool abort = true;
    void serviceAxisMotion() override {}
    double rawCounts(int32_t) override { return 0.0; }
    void setZVelocity(double) override {}
    void gotoZ(double) override {}
    bool step(bool) override
    {
        // The request is only ever raised here, so one that is already pending survives even when
        // abort is false.
        gAbortRequest = gAbortRequest || abort;
        return true;
    }
    // Time stands still and waits return at once, so a focus run takes no real time.
    uint32_t tickCount() override { return 0; }
    void waitUntil(uint32_t) override {}
    double zVelocity() override { return abort ? 10.0 : 0.0; }
};

// The recording handlers append to this list in the order they run; SetUp empties it, and so does
// each case that compares the whole list.
std::vector<std::string> gExecuted;

// One handler serves several commands: it learns which one ran from the name that recordAs stored
// in the registered parameters.
int32_t recordExecuted(ParamList&, ParamList&, ParamList& registered)
{
    const char* name = nullptr;
    registered.getPointer(0, name);
    gExecuted.push_back(name != nullptr ? name : "");
    return 0;
}

}  // namespace

class CncCommands : public CncMeasureTest {
protected:
    void SetUp() override
    {
        CncMeasureTest::SetUp();
        gSetupSettings->setEncoderResolution(3, 0.0001);
        // Boxes are compared by their wording, so the texts the CNC commands look up by key have
        // to exist first.
        static const char* const kTexts[][2] = {
            {"NoSelectedGotoFeats", "There are no selected features to goto.  Please try again."},
            {"HeightFailedWarn", "No good focus was found.  Height failed."},
            {"TeachHeightFailed", "The teach failed.  Please try again more slowly."},
            {"XLimitSwitch", "A limit switch on the X axis has been hit!"},
        };
        addTexts(kTexts);
        // A new object is assigned before loading so that no value from an earlier test stays in
        // the global settings.
        gCncSettings = CncSettings();
        gCncSettings.load();
        gExecuted.clear();
        // Taking the tones and boxes empties both lists, so whatever the setup produced is not
        // counted in a test.
        takeTones();
        takeBoxes();
    }
    void TearDown() override
    {
        // The globals are put back before the base fixture tears down. The jog, the touch screen
        // and the focus machine matter most: tests point them at local objects that no longer
        // exist by now.
        gCncJog = CncJog();
        gInputEvents.clear();
        gTouchScreenDevice = mOldTouch;
        setFocusMachine(nullptr);
        gAutoFocus.reset();
        gFocusPattern.clear();
        gVideoProbe.resetAll();
        gAbortRequest = false;
        gMagnificationList.reset();
        CncMeasureTest::TearDown();
    }

    // The stage (the board's counts and the datum's) at a position in millimetres.
    void standAt(double x, double y, double z, double qDegrees = 0.0)
    {
        // Positions are in millimetres at 0.001 per count, so 3 becomes 3000 counts. Q is an angle
        // and goes through the converter instead.
        const double counts[4] = {x / 0.001, y / 0.001, z / 0.001,
                                  gCoordinateConverter.qAngleToCounts(qDegrees * kDegree)};
        for (int32_t axis = 0; axis < 4; ++axis) {
            // Board and datum must agree on the position. The board takes whole counts, so they
            // are rounded there, while the datum keeps the fraction.
            mSim.dsp->setCount(axis, int32_t(std::lround(counts[axis])));
            gDatum->setAxisCount(axis, counts[axis]);
        }
    }
    // The targets of the absolute moves sent, four floats each.
    std::vector<std::vector<double>> moves() const
    {
        // Each target takes eight words, so the four floats start at words 0, 2, 4 and 6. The list
        // covers every 0x06E0 since the commands were last cleared.
        std::vector<std::vector<double>> out;
        for (const auto& c : mSim.sent(0x06E0))
            out.push_back({floatOf(c.words, 0), floatOf(c.words, 2), floatOf(c.words, 4), floatOf(c.words, 6)});
        return out;
    }
    // Takes one float from each command with this code, in the order sent, starting at word at.
    std::vector<double> sentFloats(uint16_t code, size_t at = 0) const
    {
        std::vector<double> out;
        for (const auto& c : mSim.sent(code))
            out.push_back(floatOf(c.words, at));
        return out;
    }
    // The pointers returned are plain ones into the recorded program and own nothing, so they are
    // to be used before the program changes. Without a program the list is empty.
    static std::vector<ProgramStepGoto*> gotoSteps()
    {
        std::vector<ProgramStepGoto*> out;
        CountPtr<ProgramSteps> steps;
        if (!gProgramManager.getSteps(steps) || !steps.isValid())
            return out;
        for (uint32_t i = 0; i < steps->count(); ++i) {
            CountPtr<ProgramStep> step;
            if (steps->get(i, step) && dynamic_cast<ProgramStepGoto*>(&*step) != nullptr)
                out.push_back(dynamic_cast<ProgramStepGoto*>(&*step));
        }
        return out;
    }
    // Scripted on the panel before the command runs its window's loop.
    void touch(int x, int y)
    {
        // The pause and the click are only queued here. They play once a window's loop runs, so
        // the whole script has to be written before run().
        mHost.pause(60);
        mHost.click(x + kPanelX, y + kPanelY);
    }
    void type(const char* text)
    {
        // Only digits and the period come out right, because other characters are passed on as if
        // they were key codes.
        for (const char* c = text; *c != 0; ++c) {
            mHost.pause(60);
            mHost.keyDown(*c == '.' ? kDecimalKey : *c);
        }
    }
    // The fixture's desktop keys record the window commands by name: the handler is run itself.
    void run(CommandHandler command)
    {
        ParamList input, output, registered;
        EXPECT_EQ(command(input, output, registered), 0);
        // Once the command has returned, the main loop goes on until the script is used up or the
        // loop itself stops, so leftover input does not run into the next command.
        while (!mHost.scriptDone() && mainLoopStep(true, false)) {
        }
    }
    static void recordAs(const char* name)
    {
        ParamList registered;
        // The name is held as a pointer and read back when the command runs, so it must outlive
        // the registration; the tests pass literals.
        registered.setPointer(0, name);
        CMD_Register(name, recordExecuted, registered);
    }

    // Taken when the fixture is constructed, before a test can put its own screen in place.
    TouchScreenDevice* const mOldTouch = gTouchScreenDevice;
    KeepGlobal<CountPtr<DisplaySettings>> mKeepDisplay{gDisplaySettings};
};

TEST_F(CncCommands, aRelativeGotoMovesByTheTypedValuesAndTheWindowRemembersThem)
{
    // Z must be under CNC for the window to have a Z box, which is why three values are expected
    // when it is opened again.
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setZCncEnabled(true);
    standAt(3, 4, 5, 10);
    type("1.5");
    mHost.pause(60);
    mHost.keyDown(kEnterKey);  // on to the Y box
    type("0");
    // The offsets give the control's corner inside the window plus about half its size, so the
    // click lands in its middle.
    touch(kGotoLeft + 235 + 12, kGotoTop + 110 + 12);  // Relative move
    touch(kGotoLeft + 32 + 45, kGotoTop + 170 + 24);   // Ok
    run(gotoPositionDialogCommand);
    ASSERT_EQ(moves().size(), 1U);
    const std::vector<double> target = moves()[0];
    // X stands at 3 and moves by 1.5, so its target is 4.5, or 4500 counts. The command carries
    // absolute targets even for a relative move.
    EXPECT_NEAR(target[0], 4500, 0.01);
    EXPECT_NEAR(target[1], 4000, 0.01);
    EXPECT_NEAR(target[2], 5000, 0.01) << "Z moves by the 0 it shows";
    EXPECT_NEAR(target[3], gCoordinateConverter.qAngleToCounts(10 * kDegree), 0.5) << "Q stays";
    EXPECT_EQ(gCncSettings.getGotoValue(0), 1.5);
    EXPECT_TRUE(gCncSettings.isGotoRelative());

    // Opened again: the values and the check typed before.
    GotoPositionWindow window;
    std::vector<double> shown;
    bool checked = false;
    ControlIterator it(*window.getChildren());
    CountPtr<Control> child;
    // The window offers no access by name, so its children are told apart by type: edit boxes in
    // order X, Y, Z, and the one check box.
    for (it.first(); it.get(child); it.next()) {
        if (dynamic_cast<EditBox*>(&*child) != nullptr)
            shown.push_back(child->getValue());
        if (dynamic_cast<CheckBoxButton*>(&*child) != nullptr)
            checked = child->isChecked();
    }
    EXPECT_EQ(shown, (std::vector<double>{1.5, 0.0, 0.0}));
    EXPECT_TRUE(checked);
    window.close(false);
}

TEST_F(CncCommands, anAbsoluteGotoWithoutZCncKeepsZWhereItStands)
{
    standAt(3, 4, 5);
    type("7");
    mHost.pause(60);
    mHost.keyDown(kEnterKey);
    type("8");
    touch(kGotoLeft + 32 + 45, kGotoTop + 170 + 24);
    run(gotoPositionDialogCommand);
    ASSERT_EQ(moves().size(), 1U);
    EXPECT_NEAR(moves()[0][0], 7000, 0.01);
    EXPECT_NEAR(moves()[0][1], 8000, 0.01);
    // The move names all axes at once, so an axis without a box has to be filled with its present
    // position; a 0 there would drive Z away from 5.
    EXPECT_NEAR(moves()[0][2], 5000, 0.01);

    // The boxes take the display unit; the move is in millimetres.
    gDisplaySettings = new DisplaySettings;
    gDisplaySettings->setInch(true);
    type("1");
    touch(kGotoLeft + 32 + 45, kGotoTop + 170 + 24);
    run(gotoPositionDialogCommand);
    // The commands were not cleared, so this is the second move. One inch is 25.4 mm, or 25400
    // counts, and the remembered value is in millimetres too.
    ASSERT_EQ(moves().size(), 2U);
    EXPECT_NEAR(moves()[1][0], 25400, 0.01);
    EXPECT_NEAR(gCncSettings.getGotoValue(0), 25.4, 1e-9);
}

TEST_F(CncCommands, hereThenOkCommandsTheStageToItselfAndRecordsAStepOnlyWhileRecording)
{
    standAt(3, 4, 5);
    // Recording has to be on before the window closes with Ok, since that is when the step is
    // added.
    gProgramManager.beginRecording();
    touch(kGotoLeft + 272 + 45, kGotoTop + 170 + 24);  // Here
    touch(kGotoLeft + 32 + 45, kGotoTop + 170 + 24);   // Ok
    run(gotoPositionDialogCommand);
    ASSERT_EQ(moves().size(), 1U);
    EXPECT_NEAR(moves()[0][0], 3000, 0.01);
    EXPECT_NEAR(moves()[0][1], 4000, 0.01);
    ASSERT_EQ(gotoSteps().size(), 1U);
    EXPECT_EQ(gotoSteps()[0]->getPosition(), PosVec(3, 4, 5));

    gProgramControl.stop();
    gProgramControl.start(false);
    // The long wait keeps the program running while the command below is executed.
    gProgramRun.waitFor(100000);
    // The step already recorded stays in the program, so the count is compared with this one and
    // not with 0.
    const size_t held = gotoSteps().size();
    registerCncLibrary();
    CMD_Execute("Goto Here");
    EXPECT_EQ(moves().size(), 2U) << "a running program's go-to moves";
    EXPECT_EQ(gotoSteps().size(), held) << "and records nothing";
    gProgramControl.stop();
}

TEST_F(CncCommands, aGotoWhoseCountsCannotBeMadeSendsNothingAndRecordsNothing)
{
    // Each case breaks one thing the counts depend on: the coordinate system, the scale or the
    // position itself.
    const struct {
        const char* name;
        void (*spoil)();
    } cases[] = {
        {"no current coordinate system", [] { gCurrentRefFrame = 7; }},
        {"resolution 0", [] { gSetupSettings->setEncoderResolution(1, 0.0); }},
        {"a position that is not finite", [] { gDatum->setAxisCount(0, NAN); }},
    };
    registerCncLibrary();
    for (const auto& c : cases) {
        // This block repairs what the case before it spoiled, so each failure comes from its own
        // cause alone.
        standAt(3, 4, 5);
        gSetupSettings->setEncoderResolution(1, 0.001);
        gCurrentRefFrame = 1;
        gProgramManager.beginRecording();
        c.spoil();
        // Cleared after the spoiling, so that only what Goto Here sends is looked at.
        mSim.dsp->clearCommands();
        CMD_Execute("Goto Here");
        EXPECT_TRUE(moves().empty()) << c.name;
        EXPECT_TRUE(gotoSteps().empty()) << c.name;
        gProgramControl.stop();
    }
    gCurrentRefFrame = 1;
}

TEST_F(CncCommands, theRotaryTargetTurnsTheShortWayAtMostHalfATurn)
{
    // 350 degrees seen from 10 is 340 ahead, so it becomes -10, which is 20 back. Exactly half a
    // turn is left alone in either direction. 725 loses two whole turns and gives 5, and -190
    // gains one and gives 170.
    const struct {
        double target, current, expected;
    } cases[] = {
        {350 * kDegree, 10 * kDegree, -10 * kDegree},
        {10 * kDegree + M_PI, 10 * kDegree, 10 * kDegree + M_PI},
        {10 * kDegree - M_PI, 10 * kDegree, 10 * kDegree - M_PI},
        {725 * kDegree, 0.0, 5 * kDegree},
        {-190 * kDegree, 0.0, 170 * kDegree},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GotoRotaryPositionWindow::nearestQAngle(c.target, c.current), c.expected, 1e-9) << c.target;
    // Reduced at once, not a turn per pass.
    const double huge = GotoRotaryPositionWindow::nearestQAngle(1e300, 0.5);
    // At 1e300 neighbouring doubles lie much further apart than a turn, so subtracting 2 pi
    // changes nothing and a loop of such steps would not end. No exact angle can be expected
    // either, only the bound.
    EXPECT_LE(std::fabs(huge - 0.5), M_PI);

    // The machine configuration never puts Q under CNC here, so the window is made directly.
    standAt(0, 0, 0, 10);
    gCncSettings.setGotoValue(3, 350 * kDegree);
    GotoRotaryPositionWindow window;
    window.gotoPosition();
    window.close(false);
    const auto axisMoves = mSim.sent(0x0F60);
    // Q moves by a command for a single axis: word 0 is the axis, and the target in counts starts
    // at word 1. From 10 degrees the 350 asked for is reached at -10.
    ASSERT_EQ(axisMoves.size(), 1U);
    EXPECT_EQ(axisMoves[0].words[0], 3);
    EXPECT_NEAR(floatOf(axisMoves[0].words, 1), gCoordinateConverter.qAngleToCounts(-10 * kDegree), 0.5);
    EXPECT_TRUE(moves().empty());
}

TEST_F(CncCommands, theSelectedFeatureIsTheTargetOrTheOperatorIsTold)
{
    registerCncLibrary();
    gProgramManager.beginRecording();
    CMD_Execute("Goto Selected Feature");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"There are no selected features to goto.  Please try again."});
    EXPECT_TRUE(moves().empty());

    // The three points lie 10 away from (5, 6), so the feature's centre, and with it the target,
    // is 5000 and 6000 counts.
    measure(1, {PosVec(15, 6, 0), PosVec(5, 16, 0), PosVec(-5, 6, 0)});
    ASSERT_EQ(finishMeasurement(true), 1);
    // The feature is looked at only after the pending events have run.
    runEvents();
    ASSERT_TRUE(gLastFeature.isValid());
    // Steps are counted from here so that the check below sees only the one the go-to adds.
    const size_t before = gotoSteps().size();
    CMD_Execute("Goto Selected Feature");
    ASSERT_EQ(moves().size(), 1U);
    EXPECT_NEAR(moves()[0][0], 5000, 0.01);
    EXPECT_NEAR(moves()[0][1], 6000, 0.01);
    ASSERT_EQ(gotoSteps().size(), before + 1);
    EXPECT_TRUE(gotoSteps().back()->getPosition().equals(PosVec(5, 6, 0)));
    EXPECT_TRUE(takeBoxes().empty());
    gProgramControl.stop();
}

TEST_F(CncCommands, theJogRampsFromTheTickCountWhileTheTouchIsHeld)
{
    TouchScreenDevice screen;
    gTouchScreenDevice = &screen;
    TouchSample sample;
    // The jog lasts as long as the touch does, so a held touch has to be in place before the
    // command.
    sample.down = true;
    screen.postSample(sample);
    gCncSettings.setVelocity(2, 20.0);
    // The fake clock moves only when the test advances it, so this is also the tick at which the
    // jog starts.
    const uint32_t start = deviceTickCount();
    registerCncLibrary();
    CMD_Execute("Jog Up");
    EXPECT_EQ(sentFloats(0x1A40), std::vector<double>{0.0});
    ASSERT_EQ(mSim.sent(0x1A20).size(), 1U);
    EXPECT_EQ(mSim.sent(0x1A20)[0].words, std::vector<uint16_t>{1});
    const struct {
        // The velocity is the square of the held time over 2000 ms: 1000 gives 0.5 squared, 0.25,
        // and 1500 gives 0.75 squared, 0.5625. From 2000 on it stays at 1.
        uint32_t ms;
        double velocity;
    } ramp[] = {{1000, 0.25}, {1500, 0.5625}, {2000, 1.0}, {3500, 1.0}};
    for (const auto& r : ramp) {
        // The times in the table count from the start, so the clock is advanced only by what is
        // still missing.
        mHost.advanceClock(start + r.ms - deviceTickCount());
        mSim.dsp->clearCommands();
        gCncJog.tick();
        EXPECT_EQ(sentFloats(0x1A40), std::vector<double>{r.velocity}) << r.ms;
    }
    CMD_Execute("Jog Up");
    EXPECT_EQ(gCncJog.getStartTick(), start) << "the same direction keeps the ramp";
    CMD_Execute("Jog Down");
    EXPECT_EQ(gCncJog.getStartTick(), deviceTickCount()) << "the other direction starts it again";
    mHost.advanceClock(2000);
    mSim.dsp->clearCommands();
    gCncJog.tick();
    // A full ramp downwards has the same size with the sign reversed. The Z velocity of 20 does
    // not scale it.
    EXPECT_EQ(sentFloats(0x1A40), std::vector<double>{-1.0});

    gCncSettings.setVelocity(2, 0.0);
    mSim.dsp->clearCommands();
    gCncJog.tick();
    EXPECT_EQ(sentFloats(0x1A40), std::vector<double>{0.0}) << "no Z velocity holds the jog at 0";

    // Letting go is noticed at the next tick, which sends velocity 0, switches the jog off with
    // 0x1A20 and leaves it inactive.
    sample.down = false;
    screen.postSample(sample);
    mSim.dsp->clearCommands();
    gCncJog.tick();
    EXPECT_EQ(sentFloats(0x1A40), std::vector<double>{0.0});
    ASSERT_EQ(mSim.sent(0x1A20).size(), 1U);
    EXPECT_EQ(mSim.sent(0x1A20)[0].words, std::vector<uint16_t>{0});
    EXPECT_FALSE(gCncJog.isActive());
}

TEST_F(CncCommands, eachProgrammableButtonRunsTheFunctionOfItsStoredPosition)
{
    auto* recorder = new KeyRecorder;
    // This reference keeps the recorder alive as long as the test reads its keys, also after the
    // desktop has let go of it.
    const CountPtr<Control> held(recorder);
    gDesktop->addChild(held);
    // These names are registered before the CNC library, and the cases expect the recorders to
    // run, so the library has to leave names alone that are already taken.
    recordAs("Goto Here");
    recordAs("AutoFocus");
    registerCncLibrary();
    const auto click = tonesOf(1);
    struct Machine {
        bool zCnc, autoFocus;
    };
    const struct {
        const char* name;
        Machine machine;
        // A position of -1 leaves the stored function as it is, which shows the defaults of
        // buttons 5 and 6. Button 7 is one past the last and must neither act nor click.
        int32_t button, position;
        std::vector<std::string> executed;
        std::vector<int32_t> keys;
        bool clicks;
    } cases[] = {
        {"no function", {false, false}, 0, 0, {}, {}, false},
        {"Goto Here", {false, false}, 1, 7, {"Goto Here"}, {}, true},
        {"ENTER by default", {false, false}, 5, -1, {}, {kKeyEnter}, true},
        {"FINISH by default", {false, false}, 6, -1, {}, {kKeyFinish}, true},
        {"position 11 with Z CNC and auto focus", {true, true}, 2, 11, {"AutoFocus"}, {}, true},
        {"a number outside the buttons", {false, false}, 7, -1, {}, {}, false},
    };
    for (const auto& c : cases) {
        gSystemConfig.setZAxisEnabled(c.machine.zCnc);
        gSystemConfig.setZCncEnabled(c.machine.zCnc);
        gSystemConfig.setVideoPresent(c.machine.autoFocus);
        gSystemConfig.setVedEnabled(c.machine.autoFocus);
        if (c.position >= 0)
            gCncSettings.setButtonFunction(c.button, c.position);
        gExecuted.clear();
        recorder->keys.clear();
        // Old tones are thrown away first, so the comparison sees only the click of this button.
        takeTones();
        ParamList input, output;
        input.setInt(0, c.button);
        CMD_Execute("CNC Programmable Key", input, output);
        EXPECT_EQ(gExecuted, c.executed) << c.name;
        EXPECT_EQ(recorder->keys, c.keys) << c.name;
        EXPECT_EQ(takeTones(), c.clicks ? click : std::vector<uint32_t>{}) << c.name;
    }
    // The later positions leave out what the machine does not offer.
    const struct {
        Machine machine;
        int32_t code;
    } codes[] = {{{true, false}, 12}, {{false, false}, 14}, {{true, true}, 11}};
    // The same position 11 is code 11, auto focus, on the full machine, 12 when there is Z but no
    // focus, and 14 when both are absent.
    for (const auto& c : codes) {
        gSystemConfig.setZAxisEnabled(c.machine.zCnc);
        gSystemConfig.setZCncEnabled(c.machine.zCnc);
        gSystemConfig.setVideoPresent(c.machine.autoFocus);
        gSystemConfig.setVedEnabled(c.machine.autoFocus);
        EXPECT_EQ(programmableFunctionCode(11), c.code);
    }
    gDesktop->removeChild(held);
}

TEST_F(CncCommands, theBoardsInputButtonsRunBeforeItsLimitSwitchWarnings)
{
    initializeCnc();
    gCncSettings.setButtonFunction(0, 7);
    ParamList registered;
    CMD_Register(
        "Goto Here",
        [](ParamList&, ParamList&, ParamList&) -> int32_t {
            // The handler looks for a box at the moment it runs. An empty list here and a warning
            // afterwards together prove the order.
            gExecuted.push_back(takeBoxes().empty() ? "Goto Here before the box" : "Goto Here after the box");
            return 0;
        },
        registered);
    registerCncLibrary();
    // One message reports both things: 0x0021 has two bits set, and both the button's command and
    // the limit switch warning come from it.
    ASSERT_TRUE(mSim.dsp->sendUnsolicited(uint16_t(0xF020 + 0x20 * 2), {0x0021, 0}));
    // The message only waits on the board until this call deals with it.
    handleBoardMessages();
    EXPECT_EQ(gExecuted, std::vector<std::string>{"Goto Here before the box"});
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"A limit switch on the X axis has been hit!"});
}

TEST_F(CncCommands, aFailedFocusWarnsUnlessCancelledAndATeachComesBackToSetup)
{
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setZCncEnabled(true);
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    gMagnificationList.load();
    AbortingFocus machine;
    setFocusMachine(&machine);
    recordAs("Setup");
    registerCncLibrary();
    gProgramManager.beginRecording();

    // With a Z velocity of 0 the focus fails by itself, so the operator is told.
    machine.abort = false;
    CMD_Execute("AutoFocus");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"No good focus was found.  Height failed."});
    // Here the abort comes from the operator, who needs no box about it.
    machine.abort = true;
    CMD_Execute("AutoFocus");
    EXPECT_TRUE(takeBoxes().empty()) << "the operator cancelled";
    // The request left by the aborted run would otherwise make the teach look cancelled too and
    // hide its warning.
    gAbortRequest = false;

    gSetupSettings->setEncoderResolution(2, 0.0);  // the teach fails at once
    CMD_Execute("AutoFocus Teach");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"The teach failed.  Please try again more slowly."});
    // Setup is opened again although the teach failed, and exactly once: the two plain focus runs
    // before it did not go there.
    EXPECT_EQ(gExecuted, std::vector<std::string>{"Setup"});
    gProgramControl.stop();
}
