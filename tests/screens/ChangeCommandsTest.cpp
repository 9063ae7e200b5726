/*
 * Drives the commands that change the last feature's construction, fit or tolerance, from the
 * opening command to the choice made in its popup. A test puts a feature in gLastFeature, calls a
 * handler through run, finds the popup as the desktop's top child and touches an entry at its
 * screen point. It then checks the feature, the failure signalled to the desktop and whether the
 * automatic DRO is back on. Message boxes that open on the way are closed from the idle callback,
 * which needs the main loop steps installed by the fixture.
 */
#include "ScreenFixture.h"
#include "support/fakes/MainLoopSteps.h"

#include "clientex/HostShell.h"
#include "constructions/Construction.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/ScrPoint.h"
#include "misc/TimerCmdList.h"
#include "module/ParamList.h"
#include "screens/core/ChangeCommands.h"
#include "screens/core/MainState.h"
#include "screens/core/SelectionWindows.h"
#include "support/ScopedUnitState.h"
#include "ui/ButtonFace.h"
#include "ui/MessageBoxWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Filled from the idle callback, which is a plain function and cannot reach the fixture, hence a
// global that SetUp empties.
std::vector<std::string> gShownBoxes;
// Counts calls of both construction algorithms below, failing ones included, so a test can tell a
// construction that ran and failed from one that was never run.
int gRuns = 0;

// The failure notice the desktop holds for its next paint, with the status of the fit that failed
// for a type change, which the notice tells by.
std::vector<std::string> signalledFailures()
{
    // Without a desktop nothing can be pending, which counts as no failure. An unexpected kind is
    // spelled with its number, so a failed comparison shows what was signalled.
    switch (gDesktop.isValid() ? gDesktop->getPendingFailure() : 0) {
    case 0:
        return {};
    case 3:
        return {"construction"};
    case 4:
        return {"change type " + std::to_string(gDesktop->getPendingFitStatus())};
    default:
        return {"kind " + std::to_string(gDesktop->getPendingFailure())};
    }
}

// A box runs its own loop inside the command that opened it, so the command returns only once this
// tick has closed the box. The text is taken first, while the box is certain to exist.
void closeShownBoxes(void*)
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    gShownBoxes.push_back(plainText(box->getMessageText()));
    box->close(false);
}

// A construction that puts a new point at the first parent's position plus (1, 0, 0).
bool shiftedPoint(ParentResults& parents, CountPtr<MathFeat>& result)
{
    // Counted before the parent is looked at, so a call that is refused for its parent counts too.
    ++gRuns;
    CountPtr<MathFeat> first;
    if (!parents.getPos(parents.firstPos(), first) || dynamic_cast<MathPoint*>(&*first) == nullptr)
        return false;
    auto* point = new MathPoint;
    // P at x 5 gives 6. Y and Z are set to zero, which agrees with the parents made by pointAt, as
    // they lie on the X axis.
    point->setPos(PosVec(static_cast<MathPoint&>(*first).getPos().x() + 1, 0, 0));
    result = point;
    return true;
}

// Leaves result untouched, so the caller gets neither success nor a feature to install.
bool failing(ParentResults&, CountPtr<MathFeat>&)
{
    ++gRuns;
    return false;
}

// A feature with fits and tolerance names of the test's choosing.
struct ChoiceFeature : Feature {
    // The position in this list is the fit number: with LSQ and MinMax, refit(1) and setFitType(1)
    // both mean MinMax.
    std::vector<std::string> fits;
    std::vector<std::string> tolerances;
    // Counts failed attempts as well, so zero means that the command never asked for a fit.
    int refits = 0;
    // The status a failing fit answers; none: every refit succeeds.
    int32_t failingStatus = 0;
    std::string chosenTolerance;
    void getFitNames(TextArray& names) override
    {
        names.removeAll();
        for (const std::string& fit : fits)
            names.append(CountPtr<String>(new String(fit.c_str())));
    }
    FitChange refit(int32_t fit) override
    {
        ++refits;
        // A failure returns before setFitType, so the old fit type stays in place. No geometry is
        // computed in either case.
        if (failingStatus != 0)
            return {false, failingStatus};
        setFitType(fit);
        return {true, 0};
    }
    void getToleranceNames(TextArray& names) override
    {
        names.removeAll();
        for (const std::string& name : tolerances)
            names.append(CountPtr<String>(new String(name.c_str())));
    }
    // Only notes the name. No tolerance is made, so tests check the choice and not its effect on
    // the feature's tolerances.
    void setToleranceByName(const String& name) override { chosenTolerance = plainText(name); }
};

// A null parentName gives a point without parents, as a measured feature has. Otherwise the point
// names one parent, as a constructed feature does.
CountPtr<MathFeat> pointAt(double x, const char* parentName)
{
    auto* point = new MathPoint;
    point->setPos(PosVec(x, 0, 0));
    CountPtr<RefFrame> frame;
    // The startup frames are installed only if there is no current one yet. The lookup is then
    // repeated, because the first one did not deliver a frame to give the point.
    if (!findCurrentRefFrame(frame))
        installStartupRefFrames();
    findCurrentRefFrame(frame);
    point->setMeasureFrame(frame);
    point->setRefFrame(frame);
    if (parentName != nullptr) {
        // The parent is recorded by name and not by pointer, so the name remains after the parent
        // has left gFeatureList. The deleted parent test depends on this.
        CountPtr<ParentNameList> names(new ParentNameList);
        names->append(CountPtr<String>(new String(parentName)));
        point->setParentNames(names);
    }
    return CountPtr<MathFeat>(point);
}

class ChangeCommandsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        takeFontsAndTexts();
        // The three button handlers are registered by name for the popups' buttons. The commands
        // that open the popups are called directly by the tests and need no entry here.
        CMD_Register("Change Type Button", changeTypeButtonCommand);
        CMD_Register("Change Fit Routine Button", changeFitRoutineButtonCommand);
        CMD_Register("Change Tol Button", changeTolButtonCommand);
        // The text is the same as its key, so the box's wording can be compared with the key.
        gCurrentText->insert("RelatedDatumNotChanged", String("RelatedDatumNotChanged"));
        gFeatureList = new FeatureList;
        addIdleCallback(closeShownBoxes, nullptr);
        mSteps.emplace();
        // Drops a notice that is still pending, so that signalledFailures reports only what the
        // test itself caused.
        if (gDesktop.isValid())
            gDesktop->signalFailure(0);
        gShownBoxes.clear();
        gRuns = 0;
        // The tests watch this flag go off while a popup is open and come back when it closes, so
        // it has to start on.
        testUnit().setAutoDroEnabled(true);
        // The parent P at x 5.
        CountPtr<Feature> parent(new Feature);
        // The constructed features refer to this parent by the name P, and shiftedPoint turns its
        // x of 5 into 6.
        parent->setId(1);
        parent->setName(String("P"));
        parent->setMathFeat(pointAt(5, nullptr));
        gFeatureList->add(parent);
    }
    void TearDown() override
    {
        mSteps.reset();
        removeIdleCallback(closeShownBoxes);
        // No index is passed, so the handler has no choice to apply.
        run(changeTolButtonCommand);  // takes a popup left open down
        // A failure's notice would be shown by the last paint, with nobody left to close it.
        if (gDesktop.isValid())
            gDesktop->signalFailure(0);
        gLastFeature = nullptr;
        gFeatureList = nullptr;
        testUnit().setAutoDroEnabled(true);
        giveBackFontsAndTexts();
        ScreenTest::TearDown();
    }
    // The selection popup on top of the desktop, or null.
    static Window* popup()
    {
        // The last child is the topmost. Anything other than the two selection windows there, or
        // no child at all, counts as no popup.
        ControlList* children = gDesktop->getChildren();
        CountPtr<Control> top;
        if (children == nullptr || !children->getPos(children->lastPos(), top) || !top.isValid())
            return nullptr;
        if (dynamic_cast<ButtonSelectionWindow*>(&*top) == nullptr &&
            dynamic_cast<ComboButtonSelectionWindow*>(&*top) == nullptr)
            return nullptr;
        return static_cast<Window*>(&*top);
    }
    struct Entry {
        std::string text;
        // Told by the button's width alone: the current entry is the one 133 wide. A change to the
        // popup's layout has to be followed in entries.
        bool current;
        ScrPoint at;
    };
    // The popup's text buttons with the screen point of each.
    static std::vector<Entry> entries(Window& open)
    {
        std::vector<Entry> out;
        ControlIterator it(*open.getChildren());
        CountPtr<Control> child;
        for (it.first(); it.get(child); it.next()) {
            auto* button = dynamic_cast<TextButtonIcon*>(&*child);
            // Children that are not text buttons are skipped, so an index into the result counts
            // text buttons only.
            if (button == nullptr)
                continue;
            const ScrRect& r = *child->getRect();
            // A button's rectangle is relative to its window, while touchPress takes screen
            // points, so the window's corner is added. A window at left 100 with a button at left
            // 10 and width 133 gives x = 100 + 10 + 66 = 176, the button's middle.
            out.push_back({plainText(button->getText()), r.getWidth() == 133,
                           ScrPoint(open.getRect()->getLeft() + r.getLeft() + r.getWidth() / 2,
                                    open.getRect()->getTop() + r.getTop() + r.getHeight() / 2)});
        }
        return out;
    }
    static std::vector<std::string> textsOf(const std::vector<Entry>& list)
    {
        std::vector<std::string> out;
        for (const Entry& entry : list)
            out.push_back(entry.text);
        return out;
    }
    // Returns the first entry marked current, or -1 if there is none.
    static int currentOf(const std::vector<Entry>& list)
    {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].current)
                return int(i);
        }
        return -1;
    }
    static int32_t run(CommandHandler handler, int32_t shortValue = -1)
    {
        ParamList input, output, registered;
        // Index 0 is a real choice, so a negative value stands for "no parameter" and leaves the
        // input list empty.
        if (shortValue >= 0)
            input.setShort(0, uint16_t(shortValue));
        return handler(input, output, registered);
    }
    // A constructed feature built from P with the constructions given; the first is its own.
    ChoiceFeature* constructed(std::vector<ConstructionAlgorithm> algorithms)
    {
        // gLastFeature takes hold of the feature below, and the raw pointer returned is good for
        // as long as something holds it. A second call replaces the first feature there. At least
        // one algorithm must be given, since entry 0 becomes the current construction.
        auto* feature = new ChoiceFeature;
        feature->setMathFeat(pointAt(6, "P"));
        // One parent feature is counted here, where the tests of measured features set a point
        // count instead.
        feature->counts().setFeatureCount(1);
        CountPtr<ConstructionList> list(new ConstructionList);
        int i = 0;
        for (ConstructionAlgorithm algorithm : algorithms) {
            // Keys are Con0, Con1 and so on in the order given. A test that compares the popup's
            // texts must first insert these keys into gCurrentText.
            const std::string key = "Con" + std::to_string(i++);
            list->append(
                CountPtr<Construction>(new Construction(String(key.c_str()), String(key.c_str()), 1, 7, algorithm)));
        }
        feature->binding().setConstructionList(list);
        CountPtr<Construction> own;
        list->get(0, own);
        feature->binding().setConstruction(own);
        gLastFeature = feature;
        return feature;
    }
    std::optional<MainLoopSteps> mSteps;
};

TEST_F(ChangeCommandsTest, aDatumRelatedFeatureIsWarnedAboutAndStillOffersItsConstructions)
{
    ChoiceFeature* feature = constructed({shiftedPoint, shiftedPoint, failing});
    for (const char* key : {"Con0", "Con1", "Con2"})
        gCurrentText->insert(key, String(key));
    // Making the second construction current lets the test expect index 1, which a popup that
    // always marked its first entry would miss.
    CountPtr<Construction> second;
    feature->binding().getConstructionList()->get(1, second);
    feature->binding().setConstruction(second);
    feature->flags().setDrel();
    // The warning opens and is closed by the idle callback within this call, so the popup is
    // already up when it returns.
    run(changeTypeCommand);
    EXPECT_EQ(gShownBoxes, std::vector<std::string>{"RelatedDatumNotChanged"});
    Window* open = popup();
    ASSERT_NE(open, nullptr);
    EXPECT_NE(dynamic_cast<ComboButtonSelectionWindow*>(open), nullptr);
    const std::vector<Entry> shown = entries(*open);
    EXPECT_EQ(textsOf(shown), (std::vector<std::string>{"Con0", "Con1", "Con2"}));
    EXPECT_EQ(currentOf(shown), 1);
    EXPECT_FALSE(gAutoDroEnabled);

    // The failing construction chosen through the popup: a failure, the feature as it was.
    CountPtr<MathFeat> before = feature->getMathFeat();
    ASSERT_TRUE(open->touchPress(shown[2].at, 0));
    // The count of one shows that the construction was tried and failed, unlike the deleted parent
    // case, which signals the same failure with a count of zero.
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(signalledFailures(), std::vector<std::string>{"construction"});
    // Compares the objects themselves and not their positions, so even an equal copy put in its
    // place would be noticed.
    EXPECT_TRUE(&*feature->getMathFeat() == &*before);
    EXPECT_TRUE(&*feature->binding().getConstruction() == &*second);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(gAutoDroEnabled);
}

TEST_F(ChangeCommandsTest, aSingleConstructionIsRebuiltAtOnceAndADeletedParentFails)
{
    ChoiceFeature* feature = constructed({shiftedPoint});
    run(changeTypeCommand);
    EXPECT_EQ(popup(), nullptr);
    // The point starts at x 6 and is rebuilt from P at 5 + 1 = 6, so the position below looks the
    // same either way. This count is what proves the rebuild.
    EXPECT_EQ(gRuns, 1);
    EXPECT_DOUBLE_EQ(static_cast<MathPoint&>(*feature->getMathFeat()).getPos().x(), 6.0);
    EXPECT_TRUE(signalledFailures().empty());
    EXPECT_TRUE(gAutoDroEnabled);

    // Two constructions, the parent deleted: choosing one reports a construction failure and
    // runs nothing.
    feature = constructed({shiftedPoint, shiftedPoint});
    gRuns = 0;
    // Cleared only after the feature is built, so the feature still names P but P can no longer be
    // found. The popup opens all the same, and the failure comes with the choice.
    gFeatureList->clear();
    CountPtr<MathFeat> before = feature->getMathFeat();
    run(changeTypeCommand);
    ASSERT_NE(popup(), nullptr);
    run(changeTypeButtonCommand, 1);
    EXPECT_EQ(gRuns, 0);
    EXPECT_EQ(signalledFailures(), std::vector<std::string>{"construction"});
    EXPECT_TRUE(&*feature->getMathFeat() == &*before);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(ChangeCommandsTest, fitsAreOfferedForMeasuredFeaturesAndTheCurrentOneChangesNothing)
{
    auto* line = new ChoiceFeature;
    line->setMathFeat(pointAt(1, nullptr));
    // Two points and no parent names make this a measured feature, so the command offers fits and
    // not constructions.
    line->counts().setPointCount(2);
    gLastFeature = line;
    run(changeTypeCommand);
    EXPECT_EQ(popup(), nullptr) << "no fit alternatives, not recognised: nothing to choose";
    EXPECT_TRUE(gAutoDroEnabled);

    line->fits = {"LSQ", "MinMax"};
    line->setFitType(1);
    run(changeTypeCommand);
    Window* open = popup();
    ASSERT_NE(open, nullptr);
    std::vector<Entry> shown = entries(*open);
    EXPECT_EQ(textsOf(shown), line->fits);
    EXPECT_EQ(currentOf(shown), 1);
    // Entry 1 is the fit already in use, so the popup closes without a refit.
    open->touchPress(shown[1].at, 0);
    EXPECT_EQ(line->refits, 0);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(gAutoDroEnabled);

    run(changeTypeCommand);
    // The earlier popup is gone, so the window and its touch points have to be fetched anew.
    open = popup();
    ASSERT_NE(open, nullptr);
    shown = entries(*open);
    ASSERT_EQ(shown.size(), 2U);
    open->touchPress(shown[0].at, 0);
    EXPECT_EQ(line->refits, 1);
    EXPECT_EQ(line->getFitType(), 0);
    EXPECT_TRUE(signalledFailures().empty());
}

// The failure notice tells a circle over too short an arc (status 8) from any other failed fit.
TEST_F(ChangeCommandsTest, aFailedRefitSignalsTheChangeTypeFailureWithItsFitStatus)
{
    for (const int32_t status : {8, 3}) {
        // Clears the notice of the previous round, which could otherwise stand in for one that
        // this round failed to signal.
        if (gDesktop.isValid())
            gDesktop->signalFailure(0);
        auto* circle = new ChoiceFeature;
        circle->setMathFeat(pointAt(1, nullptr));
        circle->counts().setPointCount(5);
        circle->fits = {"LSQ", "MinMax"};
        circle->failingStatus = status;
        gLastFeature = circle;
        run(changeTypeCommand);
        Window* open = popup();
        ASSERT_NE(open, nullptr);
        const std::vector<Entry> shown = entries(*open);
        ASSERT_EQ(shown.size(), 2U);
        // Picks the entry that is not current, because choosing the current fit would never call
        // refit and so could not fail.
        open->touchPress(shown[1].at, 0);
        EXPECT_EQ(circle->refits, 1);
        EXPECT_EQ(signalledFailures(), std::vector<std::string>{"change type " + std::to_string(status)});
        EXPECT_EQ(circle->getFitType(), 0) << "the fit stays";
    }
}

TEST_F(ChangeCommandsTest, aTouchOutsideClosesThePopupAndLetsTheDroComeBack)
{
    auto* line = new ChoiceFeature;
    line->setMathFeat(pointAt(1, nullptr));
    line->counts().setPointCount(2);
    line->fits = {"LSQ", "MinMax"};
    gLastFeature = line;
    run(changeTypeCommand);
    Window* open = popup();
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(gAutoDroEnabled);
    // The point (2, 2) lies outside the popup, yet the press is reported as handled, as it was
    // used up in closing the popup.
    EXPECT_TRUE(open->touchPress(ScrPoint(2, 2), 0));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(gAutoDroEnabled);

    // Closed by its keys: the same.
    run(changeTypeCommand);
    open = popup();
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(gAutoDroEnabled);
    EXPECT_TRUE(open->keyPress(19));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(gAutoDroEnabled);
}

TEST_F(ChangeCommandsTest, theTolerancePopupMakesTheChosenNameCurrent)
{
    auto* feature = new ChoiceFeature;
    feature->setMathFeat(pointAt(1, nullptr));
    gLastFeature = feature;
    // A single name leaves nothing to choose between, so no popup opens.
    feature->tolerances = {"Pos"};
    run(changeTolCommand);
    EXPECT_EQ(popup(), nullptr);

    feature->tolerances = {"None", "Pos", "Size"};
    run(changeTolCommand);
    Window* open = popup();
    ASSERT_NE(open, nullptr);
    EXPECT_NE(dynamic_cast<ButtonSelectionWindow*>(open), nullptr);
    const std::vector<Entry> shown = entries(*open);
    // "None" is the current entry, as this feature has been given no tolerance.
    EXPECT_EQ(currentOf(shown), 0);
    EXPECT_EQ(textsOf(shown), feature->tolerances);
    EXPECT_FALSE(gAutoDroEnabled);
    open->touchPress(shown[2].at, 0);
    EXPECT_EQ(feature->chosenTolerance, "Size");
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(gAutoDroEnabled);
    // The popup is already closed and 7 is beyond the three names, so this late button command
    // must leave the earlier choice alone.
    run(changeTolButtonCommand, 7);
    EXPECT_EQ(feature->chosenTolerance, "Size");
}

}  // namespace
