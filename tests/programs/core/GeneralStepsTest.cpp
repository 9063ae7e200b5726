// The system settings step and the user message step: recording, their pages, running them and
// their records in the program file.
#include "ProgramFixture.h"

#include "misc/DisplaySettings.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "storage/TokenFile.h"
#include "ui/DesktopWindow.h"

#include <functional>

namespace {

// Deliveries of the units event since the last reset.
int gUnitsChanged = 0;

int32_t countUnitsChanged(ParamList&, ParamList&)
{
    ++gUnitsChanged;
    return 0;
}

// A feature step's tag over a test step's record.
class ProbedFeatureStep : public TestStep {
public:
    // The name doubles as the tag under which SetUp registers the factory, so a program holding
    // this step can be read back.
    String getTypeName() override { return String("ProgramStepProbed"); }
    static ProgramStep* make() { return new ProbedFeatureStep; }
};

// The steps write to the global display settings, so units, angle format and display mode are
// saved before each test and put back after it.
class GeneralStepsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The measurement's kinds are not part of this program: the edited program reads back.
        registerStepKind("ProgramStepProbed", ProbedFeatureStep::make);
        mSubscriber = EVT_Register("Inch / MM State Changed", 128, true, countUnitsChanged);
        gUnitsChanged = 0;
        mInch = gDisplaySettings->isInch();
        mDms = gDisplaySettings->isDms();
        mMode = gDisplaySettings->getDisplayMode();
    }
    void TearDown() override
    {
        gDisplaySettings->setInch(mInch);
        gDisplaySettings->setDms(mDms);
        gDisplaySettings->setDisplayMode(mMode);
        EVT_Unregister(mSubscriber);
        ProgramTest::TearDown();
    }
    // Type names in program order. Row 0 is the program settings step that recording puts there
    // itself, so a test's own steps start at row 1.
    static std::vector<std::string> tags()
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < stepCount(); ++i) {
            char text[64];
            stepAt(i)->getTypeName().getChars(text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    // Null when the row holds another kind of step; the index itself must exist, because the step
    // is dereferenced before the cast.
    static ProgramStepSystemSettings* settingsAt(int32_t index)
    {
        return dynamic_cast<ProgramStepSystemSettings*>(&*stepAt(index));
    }
    // A step record read back by a step of the kind.
    static bool readsBack(const char* tag, const std::function<void(TokenFile&)>& write)
    {
        bool loaded = false;
        // Only the verdict is wanted here, so the step that was read is dropped.
        readStepRecord(tag, write, loaded);
        return loaded;
    }

    uint32_t mSubscriber = 0;
    bool mInch = false;
    bool mDms = false;
    int32_t mMode = 0;
};

}  // namespace

// Recording adds row 0 and the test adds five steps, yet four rows remain. The change before the
// feature stays at row 1, as the feature separates it from later ones. The three after it share
// row 3, which ends with the values of the last: millimetres, dms on, mode 1.
TEST_F(GeneralStepsTest, changesAfterTheLastFeatureCollapseIntoOneStepWithTheFinalState)
{
    // Answers for the text entry are queued before the call that asks for them.
    sNames.push_back("Units");
    gProgramControl.record();
    gProgramManager.addStep(new ProgramStepSystemSettings(false, false, 0));
    gProgramManager.addStep(new ProbedFeatureStep);
    gProgramManager.addStep(new ProgramStepSystemSettings(true, false, 0));
    gProgramManager.addStep(new ProgramStepSystemSettings(false, false, 0));
    gProgramManager.addStep(new ProgramStepSystemSettings(false, true, 1));
    EXPECT_EQ(tags(), (std::vector<std::string>{"ProgramStepProgramSettings", "ProgramStepSystemSettings",
                                                "ProgramStepProbed", "ProgramStepSystemSettings"}));
    ASSERT_NE(settingsAt(3), nullptr);
    EXPECT_TRUE(!settingsAt(3)->isInch() && settingsAt(3)->isDms() && settingsAt(3)->getDisplayMode() == 1);
    gProgramControl.finishRecording(true);

    // Not recording: the held program stays as it is.
    const int32_t before = stepCount();
    gProgramManager.addStep(new ProgramStepSystemSettings(true, true, 0));
    EXPECT_EQ(stepCount(), before);
}

// An inserted change may merge with the change inserted just before it, but not with the settings
// step further down. The tail begins with a plain TestStep, so the inserted step and the tail's
// own step are never neighbours.
TEST_F(GeneralStepsTest, aChangeInsertedBeforeTheTailLeavesTheTailsSettingsStep)
{
    recordProgram("Insert", {new ProbedFeatureStep, new ProbedFeatureStep, new ProbedFeatureStep, new TestStep,
                             new ProgramStepSystemSettings(true, false, 0)});
    // Five steps were given; the program settings step at row 0 makes six.
    ASSERT_EQ(stepCount(), 6);
    gProgramControl.edit();
    // Row 3 is the last feature step. The insertion goes after it, at row 4, and pushes TestStep
    // to row 5 and the old settings step to row 6.
    ASSERT_TRUE(gProgramCursor.selectRow(3));
    answerEnter();  // "ProgramInsert": Yes
    gProgramControl.appendInsert();
    ASSERT_EQ(gProgramManager.getRecordMode(), kRecordInsert);
    // The first round adds a row and the second replaces it, so both end with seven. Starting with
    // millimetres makes the inserted step differ from the tail's inch step, so a mix-up of the two
    // would show.
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "second change" : "first change");
        gProgramManager.addStep(new ProgramStepSystemSettings(inch, false, 0));
        EXPECT_EQ(tags(),
                  (std::vector<std::string>{"ProgramStepProgramSettings", "ProgramStepProbed", "ProgramStepProbed",
                                            "ProgramStepProbed", "ProgramStepSystemSettings", "TestStep",
                                            "ProgramStepSystemSettings"}));
        ASSERT_NE(settingsAt(4), nullptr);
        EXPECT_EQ(settingsAt(4)->isInch(), inch);
        EXPECT_TRUE(settingsAt(6)->isInch()) << "the tail's step is kept";
        // The current step is the first of the tail in both rounds, so the next recorded step
        // again goes in front of it.
        EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 5);
    }
    gProgramControl.stop();
}

// Running and rebuilding both write units, angle format and display mode. The event is raised only
// by a run, and only if the units really differ from those in force.
TEST_F(GeneralStepsTest, runningAppliesAllThreeAndOnlyARunAnnouncesChangedUnits)
{
    struct Row {
        const char* name;
        bool startInch;
        bool run;  // else rebuilt
        int events;
    };
    const Row rows[] = {
        {"run, units change", false, true, 1},
        {"run, equal units", true, true, 0},
        {"rebuild, units change", false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gDisplaySettings->setInch(row.startInch);
        gDisplaySettings->setDms(false);
        gDisplaySettings->setDisplayMode(0);
        // Cleared after the starting units are set, so the row counts from its own step onwards.
        gUnitsChanged = 0;
        // The step asks for inches in every row, so startInch alone decides whether the units
        // change. Dms and mode 2 differ from the starting values, which shows that they were
        // written too.
        ProgramStepSystemSettings step(true, true, 2);
        if (row.run) {
            CountPtr<ExecuteStepResult> result;
            step.execute(result, 3);
            EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
        } else {
            EXPECT_TRUE(step.rebuild(true, 0, 0));
        }
        // Events are delivered before the count is read; otherwise a row expecting none could pass
        // with one still waiting.
        dispatch();
        EXPECT_EQ(gUnitsChanged, row.events);
        EXPECT_TRUE(gDisplaySettings->isInch() && gDisplaySettings->isDms());
        EXPECT_EQ(gDisplaySettings->getDisplayMode(), 2);
    }
}

// The box has two states for three modes: ticked saves 1, unticked saves 0. A step in mode 2 shows
// an unticked box, so saving its untouched page turns 2 into 0.
TEST_F(GeneralStepsTest, thePageSavesPolarWhenTheBoxIsTickedAndZeroOtherwise)
{
    struct Row {
        int32_t mode;
        bool tickPolar;
        int32_t saved;
    };
    for (const Row& row : {Row{2, false, 0}, Row{2, true, 1}, Row{1, false, 0}, Row{0, true, 1}}) {
        SCOPED_TRACE(testing::Message() << row.mode << (row.tickPolar ? " ticked" : " unticked"));
        ProgramStepSystemSettings step(true, false, row.mode);
        EXPECT_EQ(step.getBox(2)->isChecked(), row.mode == 1);
        EXPECT_FALSE(step.getBox(0)->isChecked()) << "ticked means millimetres";
        step.getBox(2)->setChecked(row.tickPolar);
        step.save();
        EXPECT_EQ(step.getDisplayMode(), row.saved);
        // Box 0 was not touched, so saving leaves the units as they were.
        EXPECT_TRUE(step.isInch());
    }
}

// The records are written field by field, because values out of range are needed. Inch and dms may
// be 0 or 1, the display mode 0 to 2, and a message must be present with at most 256 characters.
TEST_F(GeneralStepsTest, recordsOutsideWhatTheUnitWritesDoNotLoad)
{
    auto settings = [](uint8_t inch, uint8_t dms, int32_t pos) {
        // Captured by copy, since the writer runs long after the parameters of the outer lambda
        // are gone.
        return [=](TokenFile& file) {
            TokenScope scope(file, "SystemSettings");
            file.write("inch", &inch, 1);
            file.write("dms", &dms, 1);
            file.write("pos", &pos, 4);
        };
    };
    auto message = [](uint32_t length) {
        return [=](TokenFile& file) {
            TokenScope scope(file, "UserMessage");
            file.writeString("msg", String(std::string(length, 'm').c_str()));
        };
    };
    struct Row {
        const char* name;
        const char* tag;
        std::function<void(TokenFile&)> write;
        bool loads;
    };
    // Each refused settings row spoils one field and leaves the others at 0, so the refusal can
    // only come from that field. The last row opens the message's scope but writes no text into
    // it.
    const Row rows[] = {
        {"settings", ProgramStepSystemSettings::kTypeName, settings(1, 0, 2), true},
        {"inch 2", ProgramStepSystemSettings::kTypeName, settings(2, 0, 0), false},
        {"dms 2", ProgramStepSystemSettings::kTypeName, settings(0, 2, 0), false},
        {"pos 3", ProgramStepSystemSettings::kTypeName, settings(0, 0, 3), false},
        {"pos -1", ProgramStepSystemSettings::kTypeName, settings(0, 0, -1), false},
        {"256 characters", ProgramStepUserMessage::kTypeName, message(256), true},
        {"257 characters", ProgramStepUserMessage::kTypeName, message(257), false},
        {"no msg", ProgramStepUserMessage::kTypeName, [](TokenFile& file) { TokenScope scope(file, "UserMessage"); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readsBack(row.tag, row.write), row.loads);
    }
}

// An empty text that was accepted is still a message: it is recorded as a step and, when run,
// opens a box that has to be answered.
TEST_F(GeneralStepsTest, aRecordedMessageIsShownInItsBoxEvenWhenEmpty)
{
    sNames.push_back("Msg");
    gProgramControl.record();
    sNames.push_back("");
    gProgramManager.recordUserMessage();
    ASSERT_EQ(stepCount(), 2);
    // A plain pointer into the held program, so the program must stay loaded until the last use
    // below.
    auto* step = dynamic_cast<ProgramStepUserMessage*>(&*stepAt(1));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getMessage().length(), 0u);
    gProgramControl.stop();

    mLinks.texts.clear();
    // Queued first, because execute shows the box and comes back only after it has been answered.
    answerEnter();
    CountPtr<ExecuteStepResult> result;
    step->execute(result, 2);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
    EXPECT_FALSE(gProgramRun.isModalShown());
    ASSERT_EQ(messages(), std::vector<std::string>{""});
    for (const RecordingLinks::Text& text : mLinks.texts) {
        // Only the message body is multiline. Its limits are 400 wide and 170 high, centred on
        // (400, 300).
        if (!text.multiline)
            continue;
        EXPECT_GE(text.left, 200);
        EXPECT_LE(text.right, 600);
        EXPECT_GE(text.top, 215);
        EXPECT_LE(text.bottom, 385);
    }
}

TEST_F(GeneralStepsTest, aTouchOnThePageEditsTheMessageAndRepaintsTheCentrePane)
{
    CountPtr<Control> pane(new Window(ScrRect(0, 0, 100, 100), 1005));
    // The step is given no reference to the pane and can reach it only through the desktop.
    gDesktop->addChild(pane);
    ProgramStepUserMessage step(String("Load part"));
    struct Row {
        const char* name;
        ScrPoint touch;
        const char* typed;  // null: cancelled
        bool handled;
        const char* after;
    };
    // The rows share one step and depend on their order: "far away" expects the text the row
    // before it left. A cancelled edit still counts as handled and repaints the pane, though the
    // text stays.
    const Row rows[] = {
        {"cancelled", ScrPoint(300, 200), nullptr, true, "Load part"},
        {"accepted", ScrPoint(300, 200), "Turn over", true, "Turn over"},
        {"far away", ScrPoint(20, 20), "Other", false, "Turn over"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With no answer queued the text entry counts as cancelled, so leftovers of an earlier row
        // must go.
        sNames.clear();
        if (row.typed != nullptr)
            sNames.push_back(row.typed);
        // Cleared before the touch, so a repaint asked by the row before is not taken for this
        // one's.
        pane->setDirty(false);
        EXPECT_EQ(step.touchPress(row.touch, 0), row.handled);
        EXPECT_TRUE(step.getMessage() == row.after);
        EXPECT_EQ(pane->isDirty(), row.handled);
    }
    // The desktop outlives the test and would keep the pane among its children.
    gDesktop->removeChild(pane);
}
