/*
 * Presses the measurement's keys at the main window and checks the return value, the shared
 * measurement state, the feature list and the notices sent to screens and part programs. The tests
 * prepare that state by hand: points are listed without being measured, and gLastFeature or the
 * marks say which features a key acts on. HeardWords stands in as the program client while it
 * lives and notes the notices in order. Work that a key leaves in the event queue shows only after
 * runEvents, so the order of key, runEvents and check matters.
 */
#include "MeasureFixture.h"
#include "support/fakes/RecordingMeasurementListener.h"

#include "devices/InputEvents.h"
#include "features/core/CircleFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "measure/MainKeys.h"
#include "measure/Measurement.h"
#include "measure/MeasurementProgramClient.h"
#include "programs/core/UndoStack.h"
#include "services/UnitState.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/MeasurementListenerRelay.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using MainKeys = MeasureTest;

// Points listed as "1", "2", ...; a line built from the given parents by name.
std::vector<CountPtr<Feature>> listPoints(int count)
{
    // The handles come back in list order, so added[i] is the feature in row i as long as the list
    // was empty before.
    std::vector<CountPtr<Feature>> added;
    for (int i = 0; i < count; ++i) {
        CountPtr<Feature> point(new PointFeature);
        gFeatureList->add(point);
        added.push_back(point);
    }
    return added;
}

// The child is a line without measured geometry; what ties it to its parents is the text in its
// parent names. Those are set before the feature joins the list, and a null name leaves the
// feature's own name as constructed.
CountPtr<Feature> listChild(const std::vector<const char*>& parents, const char* name = nullptr)
{
    CountPtr<Feature> child(new LineFeature);
    CountPtr<ParentNameList> names(new ParentNameList);
    for (const char* parent : parents)
        names->append(CountPtr<String>(new String(parent)));
    child->getMathFeat()->setParentNames(names);
    if (name != nullptr)
        child->setName(String(name));
    gFeatureList->add(child);
    return child;
}

// What the keys tell the screens, heard in order on the way to them, and the part programs; the
// client found comes back at the end.
struct HeardWords final : MeasurementListenerRelay, MeasurementProgramClient {
    // The former client is read in the initializer, before the body puts this object in its place;
    // the other way round the destructor would reinstall a dead object.
    HeardWords() : mClient(&measurementProgramClient()) { setMeasurementProgramClient(this); }
    ~HeardWords() override { setMeasurementProgramClient(mClient); }
    // The exchange leaves the list empty, so each call returns just the words told since the one
    // before.
    std::vector<std::string> take() { return std::exchange(words, {}); }

    void pointCountChanged() override
    {
        // The word is noted before the notice is passed on, so a notice that the screens cause
        // while handling this one comes after it in the list.
        words.push_back("point count");
        MeasurementListenerRelay::pointCountChanged();
    }
    void promptChanged() override
    {
        words.push_back("prompt");
        MeasurementListenerRelay::promptChanged();
    }
    void parentMarksChanged() override
    {
        words.push_back("parent marks");
        MeasurementListenerRelay::parentMarksChanged();
    }
    void paintChangesNow() override
    {
        words.push_back("paint now");
        MeasurementListenerRelay::paintChangesNow();
    }
    void showMeasureTab() override
    {
        words.push_back("measure tab");
        MeasurementListenerRelay::showMeasureTab();
    }
    // The two editing notices stop here: the client that was replaced does not hear them.
    void editingQuit() override { words.push_back("editing quit"); }
    void editingFinished() override { words.push_back("editing finished"); }

    std::vector<std::string> words;

private:
    MeasurementProgramClient* mClient;
};

using Words = std::vector<std::string>;

TEST_F(MainKeys, parentSelectionTellsTheScreensWhatChangedInOrder)
{
    listPoints(3);
    // No points are entered, so the construction can still take listed features as parents.
    measure(5, {});
    gFeatureList->setDisp(true);
    CountPtr<Feature> current;
    ASSERT_TRUE(gFeatureList->setCur(2, current));
    gLastFeature = current;
    // Made after the set-up, so the notices from beginning the measurement do not count towards
    // the first step.
    HeardWords heard;
    struct Step {
        const char* name;
        void (*act)();
        Words told;
        int32_t parents;
    };
    // The steps build on each other and cannot be reordered: the parent count runs from 0 to 1, 2,
    // 1, 0 and back to 1. Only the first ENTER also changes the prompt, and only the Undo of the
    // cancel asks for an immediate paint.
    const Step steps[] = {
        {"ENTER on the first parent", [] { press(kKeyEnter); }, {"prompt", "parent marks", "point count"}, 1},
        {"ENTER on the second", [] { press(kKeyEnter); }, {"parent marks", "point count"}, 2},
        {"Undo of the second", undoLast, {"parent marks", "point count"}, 1},
        {"CANCEL", [] { press(kKeyCancel); }, {"parent marks", "point count"}, 0},
        {"Undo of the cancel", undoLast, {"parent marks", "point count", "paint now"}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(heard.take(), step.told);
        EXPECT_EQ(gParentCount, step.parents);
        // The selection stays open even when CANCEL has taken the count down to 0.
        EXPECT_TRUE(gMeasurement.constructionSelect());
    }
}

TEST_F(MainKeys, quitAndFinishOutsideAMeasurementTellTheScreensOrTheEditedProgram)
{
    struct Case {
        const char* name;
        ProgramState program;
        int32_t key;
        Words told;
    };
    const Case cases[] = {
        {"QUIT with no program", kProgramIdle, kKeyQuit, {"measure tab"}},
        {"QUIT while editing", kProgramEditing, kKeyQuit, {"editing quit"}},
        {"FINISH while editing", kProgramEditing, kKeyFinish, {"editing finished"}},
        {"FINISH with no program", kProgramIdle, kKeyFinish, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new listener for each case puts the former client back before the next one begins.
        HeardWords heard;
        testUnit().setProgram(c.program);
        press(c.key);
        EXPECT_EQ(heard.take(), c.told);
        testUnit().setProgram(kProgramIdle);
    }
    // The flag is global and the measurement fixture does not reset it, so a test that presses
    // QUIT clears it for the tests after it.
    gAbortRequest = false;
}

TEST_F(MainKeys, cancelDeletesTheMarkedFeaturesAndOneUndoBringsThemBack)
{
    const auto points = listPoints(5);
    // Rows 1, 2 and 4 of the five go, which leaves rows 0 and 3. The first deleted row is 1, so
    // the current row becomes 0.
    for (int i : {1, 2, 4})
        points[i]->setMarked(true);
    // The last feature is itself among the deleted ones, so the key has to move it to a feature
    // that is still listed.
    gLastFeature = points[4];
    EXPECT_FALSE(press(18)) << "the desktop may treat the key further";
    EXPECT_EQ(gFeatureList->getCount(), 2);
    EXPECT_EQ(gFeatureList->getCur(), 0) << "one row above the first deleted feature";
    EXPECT_EQ(&*gLastFeature, &*points[0]);
    undoLast();
    ASSERT_EQ(gFeatureList->getCount(), 5) << "one Undo restores every deleted feature";
    CountPtr<Feature> found;
    // Looked up by id, so the check does not depend on the rows the features return to.
    for (int i : {1, 2, 4})
        EXPECT_TRUE(gFeatureList->findById(points[i]->getId(), found)) << i;
}

TEST_F(MainKeys, cancelDeletesTheLastFeatureAndShowsTheDroWhenNoneIsLeft)
{
    const auto points = listPoints(1);
    // Nothing is marked here, so the key acts on the last feature alone.
    gLastFeature = points[0];
    EXPECT_FALSE(press(18));
    EXPECT_EQ(gFeatureList->getCount(), 0);
    runEvents();
    EXPECT_FALSE(gLastFeature.isValid()) << "the DRO is shown";
    // Emptied explicitly, so the second press starts with neither a listed nor a last feature,
    // whatever the check above found.
    gLastFeature = CountPtr<Feature>();
    EXPECT_FALSE(press(18)) << "nothing to delete";
}

TEST_F(MainKeys, featuresOthersDependOnAreNotDeleted)
{
    auto points = listPoints(1);
    // One child names its parent by the id's text, another by a parent's own name.
    CountPtr<Feature> named(new PointFeature);
    named->setName(String("Edge"));
    named->setId(7);
    gFeatureList->add(named);
    points.push_back(named);
    const CountPtr<Feature> byId = listChild({"1"});
    gLastFeature = points[0];
    EXPECT_FALSE(canDeleteFeatures()) << "\"1\" is the first point's id";
    gLastFeature = byId;
    EXPECT_TRUE(canDeleteFeatures()) << "the child itself";
    // With both marked the dependence no longer blocks the deletion, because no child would be
    // left without its parent.
    points[0]->setMarked(true);
    byId->setMarked(true);
    EXPECT_TRUE(canDeleteFeatures()) << "parent and child go together";
    // Without marks the next check rests on gLastFeature alone.
    gFeatureList->unmarkAll();
    const CountPtr<Feature> byName = listChild({"Edge"});
    gLastFeature = points[1];
    EXPECT_FALSE(canDeleteFeatures()) << "a parent named by its own name";
    EXPECT_FALSE(press(18));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{
                               "The selected features cannot be deleted because other features depend on them."});
    // The two points and their two children are all still listed after the refusal.
    EXPECT_EQ(gFeatureList->getCount(), 4);
    (void)byName;
}

TEST_F(MainKeys, quitAbandonsTheMeasurement)
{
    setAutoFinish(false);
    measure(5, {PosVec(0, 0, 0)});
    gMeasurement.setCreateMode(true);
    EXPECT_TRUE(press(19));
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_FALSE(gMeasurement.createMode());
    EXPECT_TRUE(gAbortRequest);
    // The change to the DRO waits in the queue, so gMeasuring is checked only after it has run.
    runEvents();
    EXPECT_FALSE(gMeasuring) << "the DRO shows";
    gAbortRequest = false;
}

TEST_F(MainKeys, quitInRepeatedMeasuringShowsTheListOrTheDro)
{
    // The order matters: the list is empty in the first pass, and the point added in the second
    // stays.
    for (bool withFeatures : {false, true}) {
        SCOPED_TRACE(withFeatures);
        if (withFeatures)
            listPoints(1);
        gMeasurement.repeatMeasurements();
        measure(1, {});
        // Drops the events raised by beginning the measurement, so events[0] below is the first
        // one that the key caused.
        takeViewEvents();
        EXPECT_TRUE(press(19));
        EXPECT_FALSE(gMeasurement.repeat());
        runEvents();
        const auto events = takeViewEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].first, withFeatures ? "Show FL Event" : "Show DRO Event");
    }
}

TEST_F(MainKeys, quitInAParentSelectionIsUndone)
{
    listPoints(2);
    measure(5, {});
    gFeatureList->setDisp(true);
    CountPtr<Feature> current;
    ASSERT_TRUE(gFeatureList->setCur(1, current));
    gLastFeature = current;
    EXPECT_TRUE(press(16));
    ASSERT_TRUE(gMeasurement.constructionSelect());
    // The handle keeps the feature alive past the quit, so the last check can show that Undo
    // brings back the same object and not a copy.
    const CountPtr<Feature> measured = gMeasuredFeature;
    EXPECT_TRUE(press(19));
    EXPECT_FALSE(gMeasurement.constructionSelect());
    EXPECT_EQ(gParentCount, 0);
    runEvents();
    undoLast();
    EXPECT_TRUE(gMeasurement.constructionSelect());
    EXPECT_EQ(&*gMeasuredFeature, &*measured);
}

TEST_F(MainKeys, printAndFinishOutsideAMeasurement)
{
    RecordingMeasurementListener listener;
    const auto points = listPoints(1);
    gLastFeature = points[0];
    testUnit().setViewMode(1);
    EXPECT_FALSE(press(3)) << "outside the feature view";
    testUnit().setViewMode(2);
    EXPECT_TRUE(press(3));
    testUnit().setViewMode(0);
    // A count of one also proves that the press in the other view printed nothing, and it guards
    // the index below.
    ASSERT_EQ(listener.printed.size(), 1U);
    EXPECT_EQ(listener.printed[0], &*points[0]);
    EXPECT_FALSE(press(17));
    EXPECT_FALSE(press(42)) << "other keys are not the measurement's";
}

}  // namespace
