#include "MeasuredAngle.h"
#include "ScreenFixture.h"
#include "partprograms/ProgramControl.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "support/fakes/ProgramFiles.h"

#include "containers/Stack.h"
#include "features/core/AngleFeature.h"
#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/LineFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/SphereFeature.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "posvec/Projection.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadCommands.h"
#include "screens/shell/ProgramListCommands.h"
#include "support/ScopedUnitState.h"
#include "text/TextList.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/FormTol.h"

#include <string>
#include <vector>

namespace {

// Rows given by a table: label, zero command, label toggle; zero touches recorded.
struct RowFeature : Feature {
    struct Row {
        const char* label;
        const char* zero;
        LabelToggle button;
    };
    std::vector<Row> rows;
    std::vector<int32_t> zeroed;
    // Tolerance groups in the order the pane should show them, first entry first.
    std::vector<int32_t> groups;

    bool getResultRow(int32_t row, String& label, String& second, String& value, QuickString& valueAction,
                      int32_t& kind, LabelToggle& labelToggle) override
    {
        // A row outside the table is refused before it is used as an index, so an empty table
        // yields no rows at all.
        if (row < 0 || row >= static_cast<int32_t>(rows.size()))
            return false;
        label = rows[row].label;
        second = String();
        // The same text for every row, so two paints of the same rows can differ only through
        // state outside the table.
        value = "12.5000";
        valueAction = rows[row].zero;
        kind = 0;
        labelToggle = rows[row].button;
        return true;
    }
    bool getInfoRow(int32_t, String&, String&, String&, int32_t&) override { return false; }
    bool zeroOnFeature(int32_t axis) override
    {
        // Keeps the axis of each touch in order, so a test can tell one touch from two and the
        // right row from a wrong one.
        zeroed.push_back(axis);
        return true;
    }
    void getToleranceGroups(Stack<ToleranceGroup>& out) override
    {
        // Pushed from last to first so that groups[0] ends on top of the stack. With position and
        // circularity listed, circularity goes in first and position lies above it.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            out.push(ToleranceGroup(*it));
    }
};

// A tolerance without any value.
struct UnsetTol : BiDir2WithSizeTol {
    UnsetTol() : BiDir2WithSizeTol(0, 1) {}
    bool isUnset() const override { return true; }
    // Every part unset: what the pane asks before it replaces the tolerance.
    bool isUnsetAt(int32_t) const override { return true; }
};

// A step that may be deleted and counts it.
struct DeletableStep : ProgramStep {
    int deletes = 0;
    void onDelete() override { ++deletes; }
    // Has to match the name under which make is registered in the cancel test, where the program
    // is read back from its file.
    String getTypeName() override { return String("DeletableStep"); }
    bool save(TokenFile&) override { return true; }
    bool load(TokenFile&) override { return true; }
    using ProgramStep::load;
    using ProgramStep::save;
    static ProgramStep* make() { return new DeletableStep; }
};

// A rectangle counts as absent when its left, top and right are all -1; the bottom edge is not
// compared.
bool isNone(const ScrRect& r) { return r.getLeft() == -1 && r.getTop() == -1 && r.getRight() == -1; }

// Fixture that builds the globals the pane reads and takes them down again. The program files
// scope is a member, so it exists before SetUp and outlives TearDown, which still stops and resets
// programs.
class FeatureDisplayPane : public ScreenTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        // A fatal assertion inside a called function only leaves that function, so the failure has
        // to be checked here before the globals are built.
        if (HasFatalFailure())
            return;
        // Each key maps to itself, so these labels have a text to draw.
        for (const char* key : {"zero", "align", "Tolerance", "None"})
            gCurrentText->insert(key, String(key));
        gCurrentText->insert("NoPrograms", String("No Programs"));
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum;
        gFeatureList = new FeatureList;
        gFeatureList->setDisp(true);
        testUnit().setMeasuring(false);
        // Mode 1 shows the value rows; the tolerance tests switch to mode 4 themselves.
        testUnit().setViewMode(1);
        mFeature = new RowFeature;
        // A second counted reference: tests replace or clear gLastFeature, and mFeature must stay
        // usable after that.
        mHeld = CountPtr<Feature>(mFeature);
        gLastFeature = mHeld;
        fillScreen(0x1234);
    }
    void TearDown() override
    {
        // A running program is stopped before the store, the run and the cursor it may use are
        // reset.
        gProgramControl.stopIfRunning();
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        gProgramCursor.reset();
        testUnit().setMeasuring(false);
        gLastFeature = nullptr;
        gShownTolerance = nullptr;
        // The feature list, datum and display settings stay in place until the base teardown is
        // done, and are then dropped in the reverse order of their creation.
        UiTest::TearDown();
        gFeatureList = nullptr;
        gDatum = nullptr;
        gDisplaySettings = nullptr;
        giveBackFontsAndTexts();
    }

    void paintPane()
    {
        ScrContext context;
        mPane.paint(context, 0, 0, 0);
    }

    // Both edges are inclusive and pixels run row by row, so equal areas compare position by
    // position. For example, 300 to 540 by 112 to 167 gives 241 * 56 = 13496 entries.
    static std::vector<uint16_t> area(int left, int right, int top, int bottom)
    {
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    MainFLCenterWindow mPane;
    // The raw pointer gives access to the table and the records of RowFeature; mHeld does the
    // owning.
    RowFeature* mFeature = nullptr;
    CountPtr<Feature> mHeld;
};

TEST_F(FeatureDisplayPane, everyValueRowHoldsItsButtonEntriesAndHidesZeroAndAlignWhileMeasuring)
{
    CMD_Register(cmd::kTogglePositionDisplayMode, togglePositionDisplayModeCommand);
    mFeature->rows = {{"X", "zero", LabelToggle::kNone},
                      {"Y", "align", LabelToggle::kPositionDisplay},
                      {"D", "", LabelToggle::kNone}};
    struct Case {
        const char* name;
        bool measuring;
        int32_t displayMode;
        bool zeroShown[3];
    };
    // Measuring hides every zero and align button. Display mode 1 hides only the zero button of
    // row 0 and leaves align on row 1. Row 2 has an empty command, so it has no button in any
    // case.
    const Case cases[] = {
        {"resting", false, 0, {true, true, false}},
        {"measuring", true, 0, {false, false, false}},
        {"polar display", false, 1, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testUnit().setMeasuring(c.measuring);
        gDisplaySettings->setDisplayMode(c.displayMode);
        paintPane();
        // A hidden button still leaves an entry of -1 edges, so the index into either list remains
        // the row number.
        ASSERT_EQ(mPane.zeroButtonRects().count(), 3u);
        ASSERT_EQ(mPane.commandRects().count(), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            ScrRect r;
            mPane.zeroButtonRects().get(i, r);
            EXPECT_EQ(!isNone(r), c.zeroShown[i]) << i;
            CountPtr<CmdRect> command;
            mPane.commandRects().get(i, command);
            ASSERT_TRUE(command.isValid());
            // Only row 1 has a label toggle, and its touch area stays in all three cases,
            // measuring included.
            EXPECT_EQ(isNone(command->rect), i != 1) << i;
        }
    }
    // The last case left display mode 1, so the resting state is set and painted again before
    // positions are checked.
    testUnit().setMeasuring(false);
    gDisplaySettings->setDisplayMode(0);
    paintPane();

    // The row 1 button: 48 x 80 above the pen at (156, 95 + 65 + 75).
    CountPtr<CmdRect> command;
    mPane.commandRects().get(1, command);
    EXPECT_EQ(command->rect.getLeft(), 156);
    EXPECT_EQ(command->rect.getTop(), 235 - 80);
    EXPECT_EQ(command->rect.getWidth(), 48);
    // The button spans 156 to 203 across and starts at 155, so (170, 200) falls inside it.
    EXPECT_TRUE(mPane.touchPress(ScrPoint(170, 200), 0));
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 1) << "the label toggled the position display";
    // The touch set mode 1, in which row 0 has no zero button; the next check needs that button.
    gDisplaySettings->setDisplayMode(0);

    // The zero button of row 0, centred at (136 + 440, 160 - 20).
    ScrRect zero;
    mPane.zeroButtonRects().get(0, zero);
    EXPECT_EQ(zero.getWidth(), 56);
    EXPECT_EQ(zero.getHeight(), 49);
    EXPECT_TRUE(mPane.touchPress(ScrPoint(576, 140), 0));
    // Exactly one entry: the earlier touch on the label of row 1 must not have zeroed anything.
    EXPECT_EQ(mFeature->zeroed, std::vector<int32_t>{0});
}

// What the label toggles change: the position display, each round class's radius or diameter, and
// the kind of the current angle (-1 when the current feature is no angle).
struct Toggled {
    int32_t displayMode;
    bool circle, arc, cylinder, sphere;
    int32_t angleType;
    // Compares every member, so a touch that also flips the flag of another feature class fails
    // the test.
    bool operator==(const Toggled&) const = default;
};

// Snapshot taken before and after a touch. The values are listed in member order, since the braces
// fill Toggled by position.
Toggled toggled()
{
    auto* angle = gLastFeature.isValid() ? dynamic_cast<AngleFeature*>(&*gLastFeature) : nullptr;
    return {gDisplaySettings->getDisplayMode(), gSetupSettings->getCircleRadDiam(),
            gSetupSettings->getArcRadDiam(),    gSetupSettings->getCylRadDiam(),
            gSetupSettings->getSphereRadDiam(), angle != nullptr ? angle->getAngleType() : -1};
}

// Turns a feature class into a plain function returning Feature*, the type the case table stores.
template <class Kind>
Feature* made()
{
    return new Kind;
}

// A round feature in the XY plane: its third row is the radius or the diameter.
template <class Round>
Feature* flatRound()
{
    auto* round = new Round;
    round->getMathFeat()->setProjection(Projection::kXY);
    return round;
}

// The operator touches the label of a row of each kind of feature on the data page: the label runs
// the toggle of its own row, and only that one; a row whose label offers none takes no touch.
TEST_F(FeatureDisplayPane, aTouchOnARowLabelRunsTheToggleOfThatRow)
{
    CMD_Register(cmd::kTogglePositionDisplayMode, togglePositionDisplayModeCommand);
    CMD_Register(cmd::kToggleCircleRadDiaFlag, toggleCircleRadDiaCommand);
    CMD_Register(cmd::kToggleArcRadDiaFlag, toggleArcRadDiaCommand);
    CMD_Register(cmd::kToggleCylinderRadDiaFlag, toggleCylinderRadDiaCommand);
    CMD_Register(cmd::kToggleSphereRadDiaFlag, toggleSphereRadDiaCommand);
    CMD_Register(cmd::kToggleAngleTypeFlag, toggleAngleTypeCommand);
    struct Case {
        const char* name;
        // A function instead of an object, so each feature is created only when its case runs.
        Feature* (*make)();
        int32_t row;
        void (*change)(Toggled&);  // what the touch changes; none: the label takes no touch
    };
    const Case cases[] = {
        {"point position", made<PointFeature>, 0, [](Toggled& t) { t.displayMode = 1; }},
        {"circle position", flatRound<CircleFeature>, 1, [](Toggled& t) { t.displayMode = 1; }},
        {"circle radius", flatRound<CircleFeature>, 2, [](Toggled& t) { t.circle = !t.circle; }},
        {"arc radius", flatRound<ArcFeature>, 2, [](Toggled& t) { t.arc = !t.arc; }},
        {"cylinder radius", made<CylinderFeature>, 2, [](Toggled& t) { t.cylinder = !t.cylinder; }},
        {"sphere radius", made<SphereFeature>, 3, [](Toggled& t) { t.sphere = !t.sphere; }},
        {"angle type", [] { return static_cast<Feature*>(measuredAngle()); }, 0, [](Toggled& t) { t.angleType = 1; }},
        {"line angle", made<LineFeature>, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position cases expect the mode to become 1, so each case must start from 0. The radius
        // flags are not reset; their expectations negate whatever the snapshot held.
        gDisplaySettings->setDisplayMode(0);
        gLastFeature = CountPtr<Feature>(c.make());
        paintPane();
        CountPtr<CmdRect> command;
        ASSERT_TRUE(mPane.commandRects().get(static_cast<uint32_t>(c.row), command) && command.isValid());
        const Toggled before = toggled();
        Toggled expected = before;
        // Without a change the expectation stays equal to the snapshot, so the touch on the line
        // angle must alter nothing.
        if (c.change != nullptr)
            c.change(expected);
        EXPECT_EQ(isNone(command->rect), c.change == nullptr) << "a label that toggles nothing takes no touch";
        // The middle of the label: 48 x 80 above the row's pen at (156, 160 + 75 * row).
        mPane.touchPress(ScrPoint(156 + 24, 160 + 75 * c.row - 40), 0);
        // For row 2 the touch lands at (180, 270): 156 + 24 across, and 160 + 150 - 40 down.
        EXPECT_EQ(toggled(), expected);
    }
    gDisplaySettings->setDisplayMode(0);
}

// A label wider than its key ("ausrichten" in font 1 at 12 points is 95 pixels for 58) is drawn
// smaller, whole: its last letter shows, and no ink leaves the key.
TEST_F(FeatureDisplayPane, aLongZeroKeyLabelIsFittedWholeInsideItsKey)
{
    gCurrentText->insert("PaneShortLabel", String("a"));
    gCurrentText->insert("PaneLongLabel", String("ausrichten"));
    gCurrentText->insert("PaneLongLabelCut", String("ausrichte"));
    const int column = 136 + 440;
    const int penY = 95 + 65;
    auto paintLabel = [&](const char* key) {
        mFeature->rows = {{"X", key, LabelToggle::kNone}};
        paintPane();
    };
    // Either side of the key, the band of the label as a one-letter label leaves it.
    auto sides = [&] {
        // The key is 56 wide around 576, so the bands 516 to 546 and 606 to 636 lie just outside
        // it.
        std::vector<uint16_t> out = area(column - 60, column - 30, penY - 32, penY - 10);
        std::vector<uint16_t> right = area(column + 30, column + 60, penY - 32, penY - 10);
        out.insert(out.end(), right.begin(), right.end());
        return out;
    };
    paintLabel("PaneShortLabel");
    // Reference image of the bands; anything the key itself paints there is in it too, so only ink
    // from a longer label makes a difference.
    const std::vector<uint16_t> clear = sides();
    std::vector<std::vector<uint16_t>> labels;
    for (const char* key : {"PaneLongLabel", "PaneLongLabelCut"}) {
        SCOPED_TRACE(key);
        paintLabel(key);
        // Covers 547 to 605, exactly the gap between the two side bands, so no column goes
        // unchecked.
        labels.push_back(area(column - 29, column + 29, penY - 32, penY - 10));
        EXPECT_EQ(sides(), clear) << "ink outside the key";
    }
    EXPECT_NE(labels[0], labels[1]) << "the label less its last letter paints the same: the label was cut";
}

TEST_F(FeatureDisplayPane, aFailedCurrentToleranceShowsTheValuesInTheFailScheme)
{
    mFeature->rows = {{"X", "", LabelToggle::kNone}};
    paintPane();
    // Taken before any tolerance exists. Row and value text stay the same, so a later difference
    // comes from the failed tolerance.
    const std::vector<uint16_t> passed = area(300, 540, 95 + 65 - 48, 95 + 65 + 7);
    CountPtr<Tol> tolerance(new BiDir2WithSizeTol(0, 1));
    tolerance->setResult(kTolFail);
    mFeature->tolerances().add(tolerance);
    // The added tolerance must be the current one, or the second paint would prove nothing.
    ASSERT_TRUE(mFeature->tolerances().current().isValid());
    paintPane();
    EXPECT_NE(area(300, 540, 95 + 65 - 48, 95 + 65 + 7), passed) << "scheme 17 and font 3";
}

TEST_F(FeatureDisplayPane, theProgramDisplayWithoutProgramsSaysSo)
{
    // With no current feature and the program display still off, this first paint is the blank
    // reference for the text.
    gLastFeature = nullptr;
    paintPane();
    const std::vector<uint16_t> empty = area(150, 790, 100, 200);
    gFeatureList->setDprog(true);
    paintPane();
    EXPECT_NE(area(150, 790, 100, 200), empty) << "the text of NoPrograms";
    EXPECT_EQ(mPane.commandRects().count(), 0u);
    gFeatureList->setDprog(false);
}

TEST_F(FeatureDisplayPane, cancelDeletesAStepAfterTheFirstWhenTheOperatorAgrees)
{
    KeybdNameScope typist{"PaneRun"};
    gProgramControl.record();
    ASSERT_TRUE(gProgramManager.isRecording());
    // The kind is registered before edit(), because the step has to be created again from the
    // file.
    registerStepKind("DeletableStep", DeletableStep::make);
    gProgramManager.addStep(new DeletableStep);
    gProgramControl.edit();
    ASSERT_TRUE(gProgramManager.isEditing());
    // The edited program is read back from its file.
    CountPtr<ProgramSteps> steps;
    ASSERT_TRUE(gProgramManager.getSteps(steps));
    // This reference keeps the step alive after its deletion, so its counter can still be read and
    // its address cannot be reused.
    CountPtr<ProgramStep> held;
    // The added step is found at index 1, after step 0. It is fetched from the program because the
    // object passed to addStep is not the one being edited.
    ASSERT_TRUE(steps->get(1, held));
    auto* step = dynamic_cast<DeletableStep*>(&*held);
    ASSERT_NE(step, nullptr);
    gFeatureList->setDprog(true);

    while (gProgramCursor.getCurrentIndex() > 0)
        gProgramCursor.move(ProgramCursor::kRowUp);
    EXPECT_FALSE(mPane.keyPress(18)) << "step 0 is never deleted";
    gProgramCursor.move(ProgramCursor::kRowDown);
    ASSERT_EQ(gProgramCursor.getCurrentIndex(), 1);
    mHost.pause(100);
    // The answer is given before the key press, since the result is checked as soon as keyPress
    // returns. 0x1B refuses the deletion and 0x0D below agrees to it.
    mHost.keyDown(0x1B);
    EXPECT_TRUE(mPane.keyPress(18)) << "No: taken, nothing deleted";
    EXPECT_EQ(step->deletes, 0);
    mHost.pause(100);
    mHost.keyDown(0x0D);
    EXPECT_TRUE(mPane.keyPress(18));
    EXPECT_EQ(step->deletes, 1);
    CountPtr<ProgramStep> left;
    // Passes when row 1 is gone or holds another step; only the deleted step still standing there
    // fails.
    EXPECT_FALSE(gProgramCursor.getStepAtRow(1, left) && left.isValid() && &*left == step);
    gFeatureList->setDprog(false);
}

TEST_F(FeatureDisplayPane, theTolerancePageOffersTheChooserOnlyForSeveralNamesAndReplacesAnUnsetTolerance)
{
    testUnit().setViewMode(4);
    mFeature->groups = {kTolGroupPosition, kTolGroupCircularity};
    CountPtr<Tol> circularity(new FormTol(0, 1));
    circularity->setResult(kTolPass);
    mFeature->tolerances().add(circularity);
    CountPtr<Tol> position(new UnsetTol);
    // Added last, so the unset tolerance becomes the current one, which the touch is to replace.
    mFeature->tolerances().add(position);
    ASSERT_TRUE(position->isUnset());
    ASSERT_EQ(&*mFeature->tolerances().current(), &*position);

    paintPane();
    EXPECT_TRUE(isNone(mPane.toleranceNameBox())) << "one name: no chooser box";
    ASSERT_EQ(mPane.toleranceGroupRects().count(), 2u);
    ScrRect second;
    mPane.toleranceGroupRects().get(1, second);
    // The second group is centred at 136 + 55 + 75 = 266, so its left edge is 232 and the touch at
    // (266, 435) hits the circularity group.
    EXPECT_EQ(second.getLeft(), 136 + 55 + 75 - 34);
    EXPECT_TRUE(mPane.touchPress(ScrPoint(136 + 55 + 75, 95 + 340), 0));
    // Compared by address: the existing circularity tolerance must be shown, not a new one of the
    // same kind.
    EXPECT_TRUE(gShownTolerance.isValid() && &*gShownTolerance == &*circularity);
    ToleranceList left;
    mFeature->tolerances().copyTo(left);
    EXPECT_EQ(left.count(), 1u) << "the unset tolerance is gone";
}

// A tolerance of parts is never unset as a whole; with every part unset it is still replaced.
TEST_F(FeatureDisplayPane, aPositionToleranceWithEveryPartUnsetIsReplacedByTheTouchedGroup)
{
    testUnit().setViewMode(4);
    mFeature->groups = {kTolGroupPosition, kTolGroupCircularity};
    CountPtr<Tol> circularity(new FormTol(0, 1));
    mFeature->tolerances().add(circularity);
    // Both results are missing, and the same part fills all three places of the position tolerance
    // below.
    const BiDirTol part(0, 1, 0, 1.0, 1.0, kTolMissing, kTolMissing, 0);
    CountPtr<Tol> position(new BiDir2Tol(0, 1, part, part, part, 3));
    mFeature->tolerances().add(position);
    // Unlike UnsetTol, this tolerance denies being unset as a whole, so its replacement has to
    // rest on its parts.
    ASSERT_FALSE(position->isUnset());
    paintPane();
    EXPECT_TRUE(mPane.touchPress(ScrPoint(136 + 55 + 75, 95 + 340), 0));
    ToleranceList left;
    mFeature->tolerances().copyTo(left);
    EXPECT_EQ(left.count(), 1u);
    EXPECT_TRUE(gShownTolerance.isValid() && &*gShownTolerance == &*circularity);
}

}  // namespace
