// The send step and the send prompt step with their selection window: what a peer on port 0
// receives, what a recorded program keeps, and the records read back.
#include "ProgramFixture.h"
#include "SerialTestSupport.h"

#include "features/core/CircleFeature.h"
#include "features/core/DistanceFeature.h"
#include "features/core/FeatureList.h"
#include "features/core/LineFeature.h"
#include "features/core/PartModelService.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathLine.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramStepSend.h"
#include "programs/send/ProgramStepSendPrompt.h"
#include "programs/send/SendPromptSelectionWindow.h"
#include "reports/ReportFormula.h"
#include "serial/DataOutput.h"
#include "serial/SerialService.h"
#include "services/ScopedService.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"
#include "text/LanguageStartup.h"
#include "ui/DesktopWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string plain(const String& text)
{
    char buffer[256] = {};
    text.getChars(buffer, sizeof buffer);
    return buffer;
}

using Record = std::vector<uint8_t>;

// Builds a record in memory by running the writer on a heap file. The bytes are copied after
// close(), when the writer is done, and before the file object that holds them goes out of scope.
Record record(const std::function<void(TokenFile&)>& write)
{
    TokenFile out;
    EXPECT_TRUE(out.open("record", "wb", File::kHeap));
    write(out);
    out.close();
    return Record(out.getData(), out.getData() + out.getSize());
}

// The step of the tag loaded from the record; empty when the load fails.
CountPtr<ProgramStep> loaded(const char* tag, const Record& bytes)
{
    TokenFile in;
    EXPECT_TRUE(in.open("record", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    // The tag alone selects the class to build, and the step then reads its own fields. A failed
    // expectation does not leave the function, so validity is tested again before load() is called
    // on the step.
    CountPtr<ProgramStep> step = makeStep(String(tag));
    EXPECT_TRUE(step.isValid()) << tag;
    const bool ok = step.isValid() && step->load(in);
    in.close();
    return ok ? step : CountPtr<ProgramStep>();
}

Record saved(ProgramStep& step)
{
    return record([&](TokenFile& file) { EXPECT_TRUE(step.save(file)); });
}

}  // namespace

class SendStepsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The languages, report formulas, step types and the tab button command are registered
        // before any test builds a step or a window, because loaded() finds steps by tag and the
        // tabs work through the command name.
        initializeLanguages(0);
        registerReportFormulas();
        registerSendPromptSteps();
        CMD_Register("SendPromptButton", sendPromptButtonCommand);
        // The product's answers: marks through the feature list; the values go through the data output.
        mPartModelInstalled.emplace(&partModelService(), partModel, setPartModel);
        mDatumListInstalled.emplace(&datumFeatureListService(), datumFeatureList, setDatumFeatureList);
        mSerialInstalled.emplace(&serialService(), serial, setSerial);
        gFeatureList = new FeatureList;
        gMarkedFeatureIds.removeAll();
        gLastFeature = CountPtr<Feature>();
        // Labels on, millimetres, decimal degrees and display mode 0 are the ground state that the
        // expected lines assume. A test that changes the display mode has to set it back before it
        // relies on linear values again.
        gSetupSettings->setIncludeLabels(1);
        gSetupSettings->setPrintUnits("0");
        gDisplaySettings->setInch(false);
        gDisplaySettings->setDms(false);
        gDisplaySettings->setDisplayMode(0);
    }
    void TearDown() override
    {
        gDisplaySettings->setDisplayMode(0);
        gMarkedFeatureIds.removeAll();
        gLastFeature = CountPtr<Feature>();
        gFeatureList = CountPtr<FeatureList>();
        // The services are taken down in the reverse order of SetUp() and before the base fixture,
        // after the features that were built on them have been released.
        mSerialInstalled.reset();
        mDatumListInstalled.reset();
        mPartModelInstalled.reset();
        ProgramTest::TearDown();
    }

    // Adds a circle at height 0 to the global list and returns it, so that a caller can mark it or
    // make it current. Its name is its id in digits.
    static CountPtr<Feature> circle(int32_t id, double x, double y, double radius)
    {
        auto* result = new MathCircle;
        result->setCenterPos(PosVec(x, y, 0.0));
        result->setRadius(radius);
        CountPtr<Feature> feature(new CircleFeature);
        feature->setId(id);
        feature->setName(String(std::to_string(id).c_str()));
        feature->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(feature);
        return feature;
    }
    static CountPtr<Feature> distance(int32_t id, const PosVec& start, const PosVec& end)
    {
        auto* result = new MathDistance;
        result->setStartPos(start);
        result->setEndPos(end);
        CountPtr<Feature> feature(new DistanceFeature);
        feature->setId(id);
        feature->setName(String(std::to_string(id).c_str()));
        feature->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(feature);
        return feature;
    }
    // What the peer received; nothing more may follow.
    std::string received(std::size_t bytes)
    {
        // The second read asks for one byte beyond the expected length. Any surplus lands in the
        // returned text and makes the comparison fail, which is how received(0) shows that nothing
        // was sent.
        std::string got = mPort.exchange("", bytes, 1000);
        got += mPort.peer().read(1, 30);
        return got;
    }
    static std::string linear(double mm) { return defaultLinearText(mm); }
    static ProgramStep* lastStep()
    {
        CountPtr<ProgramStep> step;
        gProgramManager.lastStep(step);
        // The returned pointer does not own the step. The local reference ends here, so the
        // pointer is good only while the program keeps the step.
        return step.isValid() ? &*step : nullptr;
    }
    // The labels of a selection's rows and whether each is ticked.
    static std::vector<std::string> rows(const SendPromptSelection& selection, bool tickedOnly = false)
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < selection.rowCount(); ++i) {
            SendPromptRow row;
            selection.getRow(i, row);
            if (!tickedOnly || row.checkBox->isChecked())
                out.push_back(row.choice->mFirst.c_str());
        }
        return out;
    }
    static void tick(SendPromptSelection& selection, const std::string& label)
    {
        // Ticks are only added, and the other rows keep their state. A label without a row changes
        // nothing and reports nothing, so a wrong label shows up only in the later expectations.
        for (uint32_t i = 0; i < selection.rowCount(); ++i) {
            SendPromptRow row;
            selection.getRow(i, row);
            if (label == row.choice->mFirst.c_str())
                row.checkBox->setChecked(true);
        }
    }

    // Takes the global when the fixture is constructed, which is before SetUp() replaces the list
    // with an empty one.
    KeepGlobal<CountPtr<FeatureList>> mKeepList{gFeatureList};
    PtyPortFixture mPort;
    // Held as optionals so that SetUp() and TearDown() decide when each service is installed and
    // removed, not the construction of the fixture.
    std::optional<ScopedService<PartModel>> mPartModelInstalled;
    std::optional<ScopedService<DatumFeatureList>> mDatumListInstalled;
    std::optional<ScopedService<Serial>> mSerialInstalled;
};

TEST_F(SendStepsTest, theSendStepMarksItsFeaturesAndSendsInListOrder)
{
    // Marked beforehand and not named by the step, yet its X of 1 is the first line expected: the
    // step adds marks to those already there and then sends every marked feature. Circle 7 is
    // neither marked nor named and stays out.
    circle(2, 1.0, 2.0, 0.5)->setMarked(true);
    circle(5, 3.0, 4.0, 0.5);
    circle(7, 9.0, 9.0, 0.5);
    circle(9, 5.0, 6.0, 0.5);
    Array<String> names;
    names.append(String("X"));
    ProgramStepSend step(names);
    // The ids are given as 9, 5 and 44, but the lines come out as 1, 3, 5, the X values of circles
    // 2, 5 and 9 in list order. Id 44 belongs to no feature and is passed over without stopping
    // the step.
    step.featureIds().append(9);
    step.featureIds().append(5);
    step.featureIds().append(44);
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 3);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
    const std::string expected = "X " + linear(1) + "\r\nX " + linear(3) + "\r\nX " + linear(5) + "\r\n";
    EXPECT_EQ(received(expected.size()), expected);

    // Without names it marks and sends nothing.
    CountPtr<Feature> seven;
    gFeatureList->findById(7, seven);
    ProgramStepSend silent;
    silent.featureIds().append(7);
    silent.execute(result, 4);
    // The mark is set even though there is no value to send, so marking does not depend on the
    // names.
    EXPECT_TRUE(seven->isMarked());
    EXPECT_EQ(received(0), "");
}

TEST_F(SendStepsTest, aHandSendIsRecordedWithTheMarkedOrTheCurrentFeature)
{
    circle(3, 1.0, 1.0, 0.5);
    circle(4, 2.0, 2.0, 0.5)->setMarked(true);
    // Recording has to be on before the send, because sendTwoEvent() both sends the values and
    // adds the step that lastStep() fetches.
    gProgramManager.beginRecording();
    ParamList arguments, registered;
    sendTwoEvent(arguments, registered);
    auto* step = dynamic_cast<ProgramStepSend*>(lastStep());
    ASSERT_NE(step, nullptr);
    // Only the marked circle 4 is recorded. Circle 3 is in the list as well but carries no mark.
    ASSERT_EQ(step->featureIds().count(), 1u);
    int32_t id = 0;
    step->featureIds().get(0, id);
    EXPECT_EQ(id, 4);
    const std::string two = "X " + linear(2) + "\r\nY " + linear(2) + "\r\n";
    EXPECT_EQ(received(two.size()), two);

    // Its record keeps X as name 0 and Y as name 1, and reads back.
    const Record bytes = saved(*step);
    CountPtr<ProgramStep> back = loaded(ProgramStepSend::kTypeName, bytes);
    ASSERT_TRUE(back.isValid());
    auto* again = dynamic_cast<ProgramStepSend*>(&*back);
    ASSERT_EQ(again->names().count(), 2u);
    String name;
    again->names().get(0, name);
    EXPECT_EQ(plain(name), "X");
    again->names().get(1, name);
    EXPECT_EQ(plain(name), "Y");

    // Nothing marked: the current feature is taken and marked.
    gMarkedFeatureIds.removeAll();
    CountPtr<Feature> three;
    gFeatureList->findById(3, three);
    CountPtr<Feature> four;
    gFeatureList->findById(4, four);
    // Circle 4 was marked at the start. With that mark still in place the step would take circle
    // 4, and the current feature would not be used.
    four->setMarked(false);
    gLastFeature = three;
    ProgramStepSend fromCurrent("D");
    setSendStepFeatures(fromCurrent);
    ASSERT_EQ(fromCurrent.featureIds().count(), 1u);
    fromCurrent.featureIds().get(0, id);
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(three->isMarked());
    gProgramControl.finishRecording(true);
}

TEST_F(SendStepsTest, sendStepRecordsReadAsFarAsTheyGo)
{
    // Writes a send step record whose announced id count and whose id fields can disagree. Each
    // index in present gives a field with the value 10 + i, so {0, 2} writes Ix0 = 10 and Ix2 =
    // 12. Without withNames the name count is left out, but the name Cx0 is still written.
    auto sendRecord = [](int32_t ids, const std::vector<int32_t>& present, bool withNames) {
        return record([=](TokenFile& file) {
            TokenScope scope(file, "SendStep");
            file.writeInt("action", int32_t(0));
            file.writeInt("idcnt", ids);
            if (withNames)
                file.writeInt("coefcnt", int32_t(1));
            for (int32_t i : present)
                file.writeInt(("Ix" + std::to_string(i)).c_str(), int32_t(10 + i));
            file.writeString("Cx0", String("R"));
        });
    };
    // Three ids are announced and Ix1 is absent. Reading stops there, so only Ix0 is kept and Ix2
    // is not reached, while the one name after the ids is still read.
    CountPtr<ProgramStep> step = loaded(ProgramStepSend::kTypeName, sendRecord(3, {0, 2}, true));
    ASSERT_TRUE(step.isValid()) << "a missing id ends the ids, not the load";
    EXPECT_EQ(dynamic_cast<ProgramStepSend*>(&*step)->featureIds().count(), 1u);
    EXPECT_EQ(dynamic_cast<ProgramStepSend*>(&*step)->names().count(), 1u);
    // The name count is required: the load fails although the name itself is in the record.
    EXPECT_FALSE(loaded(ProgramStepSend::kTypeName, sendRecord(1, {0}, false)).isValid()) << "no coefcnt";
    step = loaded(ProgramStepSend::kTypeName, sendRecord(-5, {0}, true));
    ASSERT_TRUE(step.isValid());
    EXPECT_EQ(dynamic_cast<ProgramStepSend*>(&*step)->featureIds().count(), 0u) << "a negative count reads none";
}

TEST_F(SendStepsTest, valueLinesFollowTheLabelsBoxAndTheValueKind)
{
    CountPtr<Feature> feature = circle(1, 1.25, -2.5, 0.75);
    struct Case {
        const char* formula;
        bool labels;
        int32_t displayMode;
        // Called in the loop after the display mode is set, so the expected text is formatted
        // under the same settings as the line it is compared with.
        std::function<std::string()> expected;
    };
    const Case cases[] = {
        {"rptx", true, 0, [] { return "X " + linear(1.25); }},
        {"rptx", false, 0, [] { return linear(1.25); }},
        {"rptdia", true, 0, [] { return "dia " + linear(1.5); }},
        // The polar angle: no leading blank, the degree sign dropped, or "." for it in DMS.
        {"rpta", false, 1,
         // (1.25, -2.5) lies at -63.43495 + 360 = 296.56505 degrees: "   296.565" less one blank.
         [] { return std::string("  296.565"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        gDisplaySettings->setDisplayMode(c.displayMode);
        // With labels off the choice still carries the label "X", and the expected text without it
        // shows that the label is left out of the line.
        const QuickStringPair choice(QuickString(c.labels ? (std::string(c.formula) == "rptdia" ? "dia" : "X") : "X"),
                                     QuickString(c.formula));
        char line[300];
        ASSERT_TRUE(formatSendLine(feature, choice, c.labels, line, sizeof line));
        EXPECT_EQ(std::string(line), c.expected());
        EXPECT_EQ(std::string(line).find(char(176)), std::string::npos);
    }
    gDisplaySettings->setDisplayMode(1);
    // In degrees, minutes and seconds the exact digits are not compared. The test only asks that a
    // "." is present and that no degree sign is left.
    gDisplaySettings->setDms(true);
    char line[300];
    ASSERT_TRUE(
        formatSendLine(feature, QuickStringPair(QuickString("A"), QuickString("rpta")), false, line, sizeof line));
    EXPECT_NE(std::string(line).find('.'), std::string::npos) << line;
    EXPECT_EQ(std::string(line).find(char(176)), std::string::npos) << line;
    gDisplaySettings->setDisplayMode(0);
    // A formula the feature has no value for sends nothing.
    EXPECT_FALSE(
        formatSendLine(feature, QuickStringPair(QuickString("l"), QuickString("rptlength")), true, line, sizeof line));
}

TEST_F(SendStepsTest, theWindowLaysOutTabsRowsAndTheLabelsBox)
{
    gLastFeature = circle(1, 1.0, 2.0, 0.5);
    auto* window = new SendPromptSelectionWindow;
    // Holds the window from the start, since it is not added to the desktop here and the raw
    // pointer is used until the end of the test.
    CountPtr<Control> held(window);
    EXPECT_EQ(window->getRect()->getLeft(), 212);
    EXPECT_EQ(window->getRect()->getTop(), 112);
    EXPECT_EQ(window->getRect()->getRight(), 587);
    EXPECT_EQ(window->getRect()->getBottom(), 487);
    // Columns 212 to 587 inclusive make 376, so the last column counted from 0 is 375. The tab
    // position further down, 270, is this value less 105.
    EXPECT_EQ(window->getMaxX(), 375);
    SendPromptSelection& selection = window->selection();
    EXPECT_EQ(gSendPromptSelection, &selection);
    EXPECT_TRUE(selection.getSendLabels());
    // How many values each of the five data modes offers, whatever the feature. The rows shown are
    // fewer, because values that the feature lacks are dropped.
    const uint32_t choices[] = {23, 12, 21, 33, 21};
    for (int32_t mode = 0; mode < 5; ++mode)
        EXPECT_EQ(selection.choiceCount(mode), choices[mode]) << mode;
    // Only the values the circle has, in table order.
    EXPECT_EQ(rows(selection), (std::vector<std::string>{"X", "Y", "dia", "f"}));
    SendPromptRow row;
    selection.getRow(1, row);
    EXPECT_EQ(row.checkBox->getRect()->getLeft(), 150);
    EXPECT_EQ(row.checkBox->getRect()->getTop(), 65);
    {
        // A column ends where the next row would pass the owner's last row less 80.
        Window owner(ScrRect(0, 0, 300, 150, ScrRect::kOriginSize), 0);
        SendPromptSelection small;
        small.attach(&owner, false);
        small.setFeature(gLastFeature);
        small.rebuild();
        ASSERT_EQ(small.rowCount(), 4u);
        // The owner is 150 high, so its last row is 149 and the limit is 69. Rows at 25 and 65
        // fit, the next at 105 would not, so the third row starts a new column 175 further right
        // at the top again.
        const int32_t at[4][2] = {{150, 25}, {150, 65}, {325, 25}, {325, 65}};
        for (uint32_t i = 0; i < 4; ++i) {
            small.getRow(i, row);
            EXPECT_EQ(row.checkBox->getRect()->getLeft(), at[i][0]) << i;
            EXPECT_EQ(row.checkBox->getRect()->getTop(), at[i][1]) << i;
        }
        owner.removeAllChildren();
        // The small selection ends with this block. Making the window's own selection current
        // leaves gSendPromptSelection pointing at an object that outlives it.
        window->selection().makeCurrent();
    }
    // The tabs at x 270 down the right side; the caption and the labels box at the bottom.
    int tabs = 0;
    ControlList* children = window->getChildren();
    for (auto* n = children->firstPos(); n != nullptr; n = children->nextPos(n)) {
        const ScrRect* r = n->mData->getRect();
        // The counter is also the index of the tab looked for, so the tabs must come in the child
        // list from top to bottom, at 25, 94, 163, 232 and 301. One tab out of place stops the
        // count there.
        if (r->getLeft() == 270 && r->getTop() == 25 + 69 * tabs && r->getWidth() == 90)
            ++tabs;
    }
    EXPECT_EQ(tabs, 5);
    window->close(false);
    window->keyPress(19);
}

TEST_F(SendStepsTest, finishSendsTheTickedValuesAndRecordsOneStepQuitNothing)
{
    gLastFeature = circle(1, 1.0, 2.0, 0.5);
    gProgramManager.beginRecording();
    const int32_t before = stepCount();
    {
        auto* window = new SendPromptSelectionWindow;
        CountPtr<Control> held(window);
        gDesktop->addChild(held);
        tick(window->selection(), "Y");
        tick(window->selection(), "X");
        // Key 19 is QUIT. Two rows are ticked at this point, so the checks below show that the
        // ticks are dropped and not merely that there was nothing to send.
        EXPECT_TRUE(window->keyPress(19));
    }
    EXPECT_EQ(stepCount(), before) << "QUIT records nothing";
    EXPECT_EQ(received(0), "");
    {
        auto* window = new SendPromptSelectionWindow;
        CountPtr<Control> held(window);
        gDesktop->addChild(held);
        // Ticked in the order Y, X on purpose: the lines sent and the commands recorded come out
        // as X, Y, so the order of the rows decides and not the order of ticking.
        tick(window->selection(), "Y");
        tick(window->selection(), "X");
        // Key 17 finishes the window: it sends the ticked values and records the step. The handled
        // key returns true.
        EXPECT_TRUE(window->keyPress(17));
        // The window can still be asked after it has finished because held keeps it alive.
        EXPECT_FALSE(window->keyPress(5)) << "other keys pass";
    }
    const std::string expected = "X " + linear(1) + "\r\nY " + linear(2) + "\r\n";
    EXPECT_EQ(received(expected.size()), expected);
    // Two ticked values make one step that holds both commands, not one step for each value.
    ASSERT_EQ(stepCount(), before + 1);
    auto* step = dynamic_cast<ProgramStepSendPrompt*>(lastStep());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getFeatureId(), 1);
    EXPECT_TRUE(step->getSendLabels());
    std::vector<std::string> commands;
    for (auto* n = step->getCommands().firstPos(); n != nullptr; n = step->getCommands().nextPos(n))
        commands.push_back(plain(*n->mData));
    EXPECT_EQ(commands, (std::vector<std::string>{"X", "Y"})) << "the ticked labels in row order";

    // Its record: "mNumCmds" 2, then the commands in order; loaded it ticks them again.
    const Record bytes = saved(*step);
    CountPtr<ProgramStep> back = loaded(ProgramStepSendPrompt::kTypeName, bytes);
    ASSERT_TRUE(back.isValid());
    auto* again = dynamic_cast<ProgramStepSendPrompt*>(&*back);
    // The rows of a loaded step are built from its feature, here circle 1, which is still in the
    // list. Each stored command then ticks the row with its label.
    EXPECT_EQ(rows(again->selection(), true), (std::vector<std::string>{"X", "Y"}));
    gProgramControl.finishRecording(true);
}

TEST_F(SendStepsTest, aTabChangeLosesTheTicksOfThePreviousTab)
{
    gLastFeature = circle(1, 1.0, 2.0, 0.5);
    auto* window = new SendPromptSelectionWindow;
    CountPtr<Control> held(window);
    tick(window->selection(), "X");
    ParamList in, out;
    in.setShort(0, int16_t(1));
    // The command takes the data mode as a short in parameter 0 and acts on gSendPromptSelection,
    // which the new window's selection has become. Going to mode 1 and back to 0 builds the first
    // tab's rows anew, so the tick on X is lost.
    CMD_Execute("SendPromptButton", in, out);
    EXPECT_EQ(window->selection().getDataMode(), 1);
    in.setShort(0, int16_t(0));
    CMD_Execute("SendPromptButton", in, out);
    EXPECT_TRUE(rows(window->selection(), true).empty());
    window->close(false);
    window->keyPress(19);
}

TEST_F(SendStepsTest, sendPromptRecordsTakeTheirDefaultsAndRefuseMissingCommands)
{
    circle(1, 1.0, 2.0, 0.5);
    // Puts the given fields inside the SendPrompt scope, so that each case states only the fields
    // it is about.
    auto prompt = [](std::function<void(TokenFile&)> fields) {
        return record([=](TokenFile& file) {
            TokenScope scope(file, "SendPrompt");
            fields(file);
        });
    };
    CountPtr<ProgramStep> step = loaded(ProgramStepSendPrompt::kTypeName, prompt([](TokenFile& file) {
                                            file.writeInt("mFeatureId", int32_t(1));
                                            file.writeInt("mNumCmds", int32_t(1));
                                            file.writeString("Cmd0", String("Y"));
                                        }));
    ASSERT_TRUE(step.isValid());
    auto* send = dynamic_cast<ProgramStepSendPrompt*>(&*step);
    EXPECT_TRUE(send->getSendLabels()) << "no mSendLabels: labels on";
    EXPECT_EQ(send->getDataMode(), 0) << "no mDataMode: actual values";
    EXPECT_EQ(rows(send->selection(), true), std::vector<std::string>{"Y"});
    EXPECT_FALSE(loaded(ProgramStepSendPrompt::kTypeName, prompt([](TokenFile& file) {
                            file.writeInt("mNumCmds", int32_t(2));
                            file.writeString("Cmd0", String("X"));
                        }))
                     .isValid())
        << "two commands announced, one present";
    // The modes run from 0 to 4, one for each tab, so 5 is the first value out of range. It fails
    // the load and is not replaced by the default.
    EXPECT_FALSE(loaded(ProgramStepSendPrompt::kTypeName,
                        prompt([](TokenFile& file) { file.writeInt("mDataMode", int32_t(5)); }))
                     .isValid())
        << "no such data mode";
    // An unknown feature: the tabs and the labels box only, and a run sends nothing.
    step = loaded(ProgramStepSendPrompt::kTypeName, prompt([](TokenFile& file) {
                      file.writeInt("mFeatureId", int32_t(77));
                      file.writeInt("mNumCmds", int32_t(1));
                      file.writeString("Cmd0", String("X"));
                  }));
    // A missing feature does not fail the load, in contrast to a missing command: the stored "X"
    // just finds no row to tick.
    ASSERT_TRUE(step.isValid());
    // The step is itself a window. Its seven children are the five tabs, the caption and the
    // labels box, and there are no value rows.
    EXPECT_EQ(dynamic_cast<Window*>(&*step)->childCount(), 7);
    CountPtr<ExecuteStepResult> result;
    step->execute(result, 1);
    EXPECT_EQ(received(0), "");
}

// A run measures the feature anew: the step sends the feature its id names when it runs.
TEST_F(SendStepsTest, aRunSendsTheFeatureItsIdNamesThen)
{
    circle(1, 1.0, 2.0, 0.5);
    // Loaded while circle 1 has X = 1, so the tick on X is set from the old feature. The step is
    // not loaded again before either run.
    CountPtr<ProgramStep> step = loaded(ProgramStepSendPrompt::kTypeName, record([](TokenFile& file) {
                                            TokenScope scope(file, "SendPrompt");
                                            file.writeInt("mFeatureId", int32_t(1));
                                            file.writeInt("mNumCmds", int32_t(1));
                                            file.writeString("Cmd0", String("X"));
                                        }));
    ASSERT_TRUE(step.isValid());
    gFeatureList->clear();
    // A new feature under the same id with X = 8. The run must send 8 and not 1, so the step has
    // to look up the id at each execution and not rely on the feature it found while loading.
    circle(1, 8.0, 2.0, 0.5);
    CountPtr<ExecuteStepResult> result;
    step->execute(result, 1);
    const std::string expected = "X " + linear(8) + "\r\n";
    EXPECT_EQ(received(expected.size()), expected);
    gFeatureList->clear();
    step->execute(result, 2);
    EXPECT_EQ(received(0), "") << "the feature is gone";
}

// The tab buttons act on the selection whose page was touched last, and a selection that goes
// leaves a newer current one alone.
TEST_F(SendStepsTest, theTouchedStepsSelectionIsTheCurrentOne)
{
    circle(1, 1.0, 2.0, 0.5);
    auto prompt = record([](TokenFile& file) {
        TokenScope scope(file, "SendPrompt");
        file.writeInt("mFeatureId", int32_t(1));
    });
    CountPtr<ProgramStep> first = loaded(ProgramStepSendPrompt::kTypeName, prompt);
    // Loaded after the first, so its selection takes over as the current one.
    CountPtr<ProgramStep> second = loaded(ProgramStepSendPrompt::kTypeName, prompt);
    ASSERT_TRUE(first.isValid() && second.isValid());
    auto* a = dynamic_cast<ProgramStepSendPrompt*>(&*first);
    auto* b = dynamic_cast<ProgramStepSendPrompt*>(&*second);
    EXPECT_EQ(gSendPromptSelection, &b->selection());
    // A touch on the first step's "Nom" tab: the page's last column less 105, 94 down.
    const ScrRect* page = a->getRect();
    EXPECT_EQ(a->getMaxY(), 413);
    // The tab's left edge is 105 left of the last column, and its top is 94 = 25 + 69, which makes
    // it the second tab, mode 1. The extra 10 in each direction puts the touch inside the button.
    EXPECT_TRUE(a->touchPress(ScrPoint(page->getLeft() + a->getMaxX() - 105 + 10, page->getTop() + 94 + 10), 0));
    EXPECT_EQ(gSendPromptSelection, &a->selection());
    EXPECT_EQ(a->getDataMode(), 1);
    // The touched step's selection must become current before the tab's command runs. In the other
    // order the command would have switched the second step, which was current until then.
    EXPECT_EQ(b->selection().getDataMode(), 0);
    // Drops the last reference, so the second step and its selection are destroyed. The global may
    // be cleared only by the selection it points to, or the first step's tabs would be left
    // without a current selection.
    second = CountPtr<ProgramStep>();
    EXPECT_EQ(gSendPromptSelection, &a->selection()) << "the dying selection was not current";
}
