/*
 * Exercises the feature list's commands by calling them directly with filled parameter lists, then
 * checks the marks, the parent count, the undo stack, the view events and the archive's data
 * feature. The fixture builds a fresh list and main window for each test and resets the global
 * measuring state on both sides, since the commands work on globals. Events go through the bus to
 * a recorder, and a test reads them after a dispatch, which also empties the record. The archive
 * tests first put the archive into its feature data mode over an image feature, which must be the
 * last feature by then.
 */
#include "UiFixture.h"
#include "support/fakes/ArchiveFake.h"
#include "support/fakes/ProgramFiles.h"

#include "archive/VideoArchive.h"
#include "containers/DeQueue.h"
#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathVideoImage.h"
#include "measure/ConstructionSelect.h"
#include "programs/core/UndoStack.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadIcons.h"
#include "screens/shell/FeatureListCommands.h"
#include "services/ScopedService.h"
#include "support/ScopedUnitState.h"
#include "tolerances/core/Tol.h"

#include <pthread.h>

#include <string>
#include <vector>

namespace {

// The view events as the bus delivers them: name and first long.
struct Raised {
    std::string name;
    // Stays -1 when the event came without arguments, so a test can tell that from a flag of 0.
    int32_t flag;
    bool operator==(const Raised& other) const { return name == other.name && flag == other.flag; }
};
// Filled by recordEvent and emptied by raised(); SetUp clears it so that no event of an earlier
// test is counted.
std::vector<Raised> gRaised;

// One callback serves all three events: the index stored at registration tells which one arrived.
// kNames must therefore keep the order of the table in SetUp, or events would be recorded under
// the wrong name.
int32_t recordEvent(ParamList& arguments, ParamList& registered)
{
    int32_t which = 0;
    registered.getInt(0, which);
    static const char* const kNames[] = {"Begin Measurement Event", "Show FL Event", "Undo Construction Event"};
    int32_t flag = -1;
    if (arguments.count() > 0)
        arguments.getLong(0, flag);
    gRaised.push_back({kNames[which], flag});
    return 0;
}

// A tolerance of a group of its own choosing.
struct GroupTol : Tol {
    // The result is set outright, so a test decides pass or fail without any measured data behind
    // it.
    GroupTol(int32_t group, int32_t result) : Tol(1, 2)
    {
        setTypeAndGroup(0, ToleranceGroup(group));
        setResult(result);
    }
};

// A feature whose two tolerance groups hold the given results, in that order.
class TolerancedFeature : public Feature {
public:
    // The first result goes to group 1 and the second to group 2, the order in which
    // getToleranceGroups lists them. Swapping the arguments thus swaps which group is met first.
    TolerancedFeature(int32_t first, int32_t second)
    {
        tolerances().add(CountPtr<Tol>(new GroupTol(1, first)));
        tolerances().add(CountPtr<Tol>(new GroupTol(2, second)));
    }
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override
    {
        // The caller's stack may hold groups already; emptying it leaves exactly the two of this
        // feature.
        groups.removeAll();
        groups.push(ToleranceGroup(1));
        groups.push(ToleranceGroup(2));
    }
};

// While a feature with this type code is being measured, a touched row neither becomes current nor
// gets marked; the DRO button test relies on that.
struct MagicFeature : Feature {
    int32_t getTypeCode() override { return 15; }
};

// Holds the setup and the helpers that stand in for touches, scrolls and the archive's feature
// data. The helpers change the same globals the commands read, so the order of calls within a test
// matters.
class FeatureSelection : public UiTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gFeatureList = new FeatureList;
        gLastFeature = nullptr;
        gMeasuredFeature = nullptr;
        testUnit().setMeasuring(false);
        gMeasurement.setConstructionSelect(false);
        gParentCount = 0;
        testUnit().setViewMode(1);
        clearUndo();
        gRaised.clear();
        static const char* const kNames[] = {"Begin Measurement Event", "Show FL Event", "Undo Construction Event"};
        for (int32_t i = 0; i < 3; ++i) {
            ParamList reg;
            // The loop index travels with the registration and comes back to recordEvent as its
            // second parameter list.
            reg.setInt(0, i);
            mEvents.push_back(EVT_Register(kNames[i], 128, true, recordEvent, reg));
        }
        gMainWindow = new MainWindow;
        gDesktop->addChild(gMainWindow);
        gFeatureList->setDisp(true);  // the new main window starts with the list hidden
    }

    void TearDown() override
    {
        // The archive's data feature and mode are put back first, while the list and the last
        // feature still exist. The list itself is let go only after the base class has torn down
        // the windows.
        leaveFeatureData();
        clearUndo();
        testUnit().setMeasuring(false);
        gMeasurement.setConstructionSelect(false);
        gParentCount = 0;
        gLastFeature = nullptr;
        gMeasuredFeature = nullptr;
        gMainWindow = nullptr;
        UiTest::TearDown();
        gFeatureList = nullptr;
        gMarkedFeatureIds.removeAll();
    }

    // Points named by the list "1", "2", "3", ...
    std::vector<CountPtr<Feature>> addFeatures(int count)
    {
        std::vector<CountPtr<Feature>> added;
        for (int i = 0; i < count; ++i) {
            CountPtr<Feature> feature(new PointFeature);
            gFeatureList->add(feature);
            added.push_back(feature);
        }
        return added;
    }

    // Touches a row, or a button when given its id. The command toggles: what it does depends on
    // whether a construction is being measured and whether the row is current or marked already.
    static void select(int16_t row)
    {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(row));
        ParamList output;
        ParamList registered;
        selectFeatureCommand(input, output, registered);
    }

    // Works for both the single and the paged scroll command. Direction 0 goes up and 1 goes down.
    static void scroll(int32_t (*command)(ParamList&, ParamList&, ParamList&), int16_t direction)
    {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(direction));
        ParamList output;
        ParamList registered;
        command(input, output, registered);
    }

    // Delivers the waiting events before taking the record, so each call returns what was raised
    // since the previous one. Calling it without using the result discards earlier events.
    std::vector<Raised> raised()
    {
        dispatch();
        std::vector<Raised> out;
        out.swap(gRaised);
        return out;
    }

    // With measuring on and a circle as the measured feature, the next touched rows are taken as
    // parents instead of just becoming current.
    void measureConstruction()
    {
        testUnit().setMeasuring(true);
        gMeasuredFeature = new CircleFeature;
    }

    // An image feature, 0.01 mm a pixel, as the archive shows one.
    static CountPtr<Feature> imageFeature()
    {
        CountPtr<Feature> image(new VideoImageFeature);
        static_cast<MathVideoImage&>(*image->getMathFeat()).setPixelSize(0.01, 0.01);
        return image;
    }

    // The archive's feature data over the shown image feature (the last feature), the archive's
    // own choice of feature taken back, so that the test's touch or scroll makes it.
    static void enterFeatureData()
    {
        // A copy is kept because setCur below writes gLastFeature, and the steps between may
        // change it too.
        const CountPtr<Feature> shown = gLastFeature;
        ASSERT_TRUE(gVideoArchive.isShowingImageFeature());
        gVideoArchive.setMode(6);
        ASSERT_EQ(gVideoArchive.getMode(), 6);
        gVideoArchive.setDataFeature(CountPtr<Feature>());
        gFeatureList->unmarkAll();
        // Makes the shown feature current again by its id, so a following scroll starts from its
        // row.
        ASSERT_TRUE(gFeatureList->setCur(gFeatureList->indexOfId(shown->getId()), gLastFeature));
    }
    static void leaveFeatureData()
    {
        // Both steps are conditional, so a test that never entered the feature data leaves the
        // archive untouched. The data feature goes before the mode.
        if (gVideoArchive.getDataFeature().isValid())
            gVideoArchive.setDataFeature(CountPtr<Feature>());
        if (gVideoArchive.getMode() != 0)
            gVideoArchive.setMode(0);
    }
    // The feature whose data the archive shows; null for none.
    static const Feature* shownData()
    {
        const CountPtr<Feature>& shown = gVideoArchive.getDataFeature();
        return shown.isValid() ? &*shown : nullptr;
    }

    ArchiveFake mArchive;
};

TEST_F(FeatureSelection, parentsAreMarkedOneByOneAndUndoTakesBackTheLastOnly)
{
    auto features = addFeatures(4);
    measureConstruction();
    select(0);
    select(1);
    select(2);
    EXPECT_TRUE(gMeasurement.constructionSelect());
    EXPECT_EQ(gParentCount, 3);
    EXPECT_TRUE(features[0]->isMarked() && features[1]->isMarked() && features[2]->isMarked());
    EXPECT_EQ(raised(), (std::vector<Raised>{{"Show FL Event", 0}, {"Show FL Event", 0}, {"Show FL Event", 0}}));

    // Three selections leave a single undo entry, so only the third can be taken back: the count
    // falls from 3 to 2 and the first two marks stay.
    ASSERT_EQ(gUndoStack.count(), 1);
    CountPtr<UndoAction> top;
    ASSERT_TRUE(gUndoStack.getPos(gUndoStack.firstPos(), top));
    EXPECT_STREQ(top->className(), "UndoAction");
    undoLast();
    EXPECT_FALSE(features[2]->isMarked());
    EXPECT_TRUE(features[0]->isMarked() && features[1]->isMarked());
    EXPECT_EQ(gParentCount, 2);

    // Deselecting B is one step too; its undo marks B again.
    select(1);
    EXPECT_FALSE(features[1]->isMarked());
    EXPECT_EQ(gParentCount, 1);
    undoLast();
    EXPECT_TRUE(features[1]->isMarked());
    EXPECT_EQ(gParentCount, 2);
}

TEST_F(FeatureSelection, aMarkedParentTouchedWithNoParentCountedEndsTheSelection)
{
    auto features = addFeatures(2);
    measureConstruction();
    features[0]->setMarked(true);
    gMeasurement.setConstructionSelect(true);
    gParentCount = 0;
    select(0);
    EXPECT_FALSE(features[0]->isMarked());
    EXPECT_EQ(gUndoStack.count(), 0);
    EXPECT_FALSE(gMeasurement.constructionSelect());

    // An undone deselection after the selection ended starts it again with one parent.
    features[1]->setMarked(true);
    gMeasurement.setConstructionSelect(true);
    gParentCount = 1;
    select(1);
    EXPECT_FALSE(gMeasurement.constructionSelect());
    // Held across the undo so that the comparison below is between two live lists: restarting the
    // selection must bring a new point list, not the old one.
    CountPtr<ProbedPointList> points = gMeasurement.points();
    undoLast();
    EXPECT_TRUE(gMeasurement.constructionSelect());
    EXPECT_EQ(gParentCount, 1);
    EXPECT_TRUE(features[1]->isMarked());
    EXPECT_TRUE(gMeasurement.points().isValid() && (!points.isValid() || &*gMeasurement.points() != &*points));

    // A selection undone while the list is not shown does nothing.
    select(0);
    ASSERT_EQ(gParentCount, 2);
    gFeatureList->setDisp(false);
    undoLast();
    EXPECT_EQ(gParentCount, 2);
    EXPECT_TRUE(features[0]->isMarked());
}

TEST_F(FeatureSelection, undoingAQuitTakesTheConstructionUpAgainWithItsParentsByName)
{
    auto features = addFeatures(3);
    CountPtr<Feature> construction(new CircleFeature);
    CountPtr<MathFeat> result(new MathCircle);
    CountPtr<ParentNameList> names(new ParentNameList);
    // Rows 0 and 2 carry the names "1" and "3", while "gone" matches no feature. Two parents are
    // therefore counted, and the missing name is passed over without stopping the others.
    names->append(CountPtr<String>(new String("1")));
    names->append(CountPtr<String>(new String("3")));
    names->append(CountPtr<String>(new String("gone")));
    result->setParentNames(names);
    construction->setMathFeat(result);
    pushUndo(new UndoQuitForConstruction(construction));
    undoLast();
    EXPECT_TRUE(&*gMeasuredFeature == &*construction);
    EXPECT_TRUE(&*gLastFeature == &*construction);
    EXPECT_EQ(raised(), (std::vector<Raised>{
                            {"Begin Measurement Event", 1}, {"Undo Construction Event", -1}, {"Show FL Event", 0}}));
    ParamList none;
    ParamList registered;
    // The recorder only notes the event, so the handler is called by hand here; it is what marks
    // the parents and turns measuring on.
    undoConstructionEvent(none, registered);
    EXPECT_TRUE(gMeasuring);
    EXPECT_TRUE(gMeasurement.constructionSelect());
    EXPECT_EQ(gParentCount, 2);
    EXPECT_TRUE(features[0]->isMarked() && features[2]->isMarked());
    EXPECT_FALSE(features[1]->isMarked());
}

TEST_F(FeatureSelection, theDroButtonKeepsThePointsWhileProbingAndEndsAConstruction)
{
    addFeatures(2);
    measureConstruction();
    // Flag 1 begins the measurement with its points kept. Once a parent has been selected, the
    // same button sends 0 and the marks are gone.
    select(WID_DRO_BUTTON);
    EXPECT_EQ(raised(), (std::vector<Raised>{{"Begin Measurement Event", 1}}));
    select(0);
    // Throws away the events of the selection, so that the next check sees the button's event
    // alone.
    raised();
    ASSERT_TRUE(gMeasurement.constructionSelect());
    select(WID_DRO_BUTTON);
    EXPECT_EQ(raised(), (std::vector<Raised>{{"Begin Measurement Event", 0}}));
    EXPECT_EQ(getMarkedFeatureCount(), 0);

    // A magic feature's measurement takes no row.
    gMeasurement.setConstructionSelect(false);
    gParentCount = 0;
    gMeasuredFeature = new MagicFeature;
    const int32_t current = gFeatureList->getCur();
    select(1);
    EXPECT_EQ(raised(), (std::vector<Raised>{}));
    EXPECT_EQ(gFeatureList->getCur(), current);
    EXPECT_EQ(getMarkedFeatureCount(), 0);
}

TEST_F(FeatureSelection, touchingTheCurrentRowAgainStartsAMultiSelection)
{
    auto features = addFeatures(3);
    select(1);
    EXPECT_EQ(gFeatureList->getCur(), 1);
    EXPECT_TRUE(&*gLastFeature == &*features[1]);
    EXPECT_FALSE(features[1]->isMarked());
    // The first touch only made row 1 current; this second one marks it. From then on a touch on
    // another row adds its mark, and a touch on a marked row removes it.
    select(1);
    EXPECT_TRUE(features[1]->isMarked());
    select(2);
    EXPECT_TRUE(features[2]->isMarked());
    select(1);
    EXPECT_FALSE(features[1]->isMarked());
    EXPECT_EQ(raised().back(), (Raised{"Show FL Event", 1}));
}

TEST_F(FeatureSelection, scrollingPastEitherEndShowsTheDroAndAPageAtTheEndChangesNothing)
{
    addFeatures(3);
    CountPtr<Feature> found;
    ASSERT_TRUE(gFeatureList->setCur(0, found));
    testUnit().setViewMode(2);
    scroll(doScrollCommand, 0);
    EXPECT_EQ(gViewMode, restingViewMode()) << "up past the first row";
    testUnit().setViewMode(2);
    // Puts the list on display again, so the second case starts from the same state as the first.
    gFeatureList->setDisp(true);
    ASSERT_TRUE(gFeatureList->setCur(2, found));
    scroll(doScrollCommand, 1);
    EXPECT_EQ(gViewMode, restingViewMode()) << "down past the last row";

    // While probing the end goes back to the measurement, points kept.
    gFeatureList->setDisp(true);
    ASSERT_TRUE(gFeatureList->setCur(2, found));
    testUnit().setMeasuring(true);
    // Drops the events of the two cases above; otherwise they would stand before the one expected
    // here.
    raised();
    scroll(doScrollCommand, 1);
    EXPECT_EQ(raised(), (std::vector<Raised>{{"Begin Measurement Event", 1}}));
    testUnit().setMeasuring(false);

    gFeatureList->setDisp(true);
    ASSERT_TRUE(gFeatureList->setCur(2, found));
    const int32_t top = gFeatureList->getTop();
    // Row 2 is the last of three, so there is no further page: the current row, the top row and
    // the event record must all stay as they were.
    scroll(doPagedScrollCommand, 1);
    EXPECT_EQ(gFeatureList->getCur(), 2);
    EXPECT_EQ(gFeatureList->getTop(), top);
    EXPECT_EQ(raised(), (std::vector<Raised>{}));
}

// Lets the test see that the scroll returned on its thread, apart from what it did to the list.
struct ScrollRun {
    bool done = false;
};

// Thread entry for a single scroll down. The pointer is to a ScrollRun owned by the test, which
// must outlive the thread.
void* scrollOnSmallStack(void* data)
{
    ParamList input;
    input.setShort(0, 1);
    ParamList output;
    ParamList registered;
    doScrollCommand(input, output, registered);
    static_cast<ScrollRun*>(data)->done = true;
    return nullptr;
}

TEST_F(FeatureSelection, featureDataScrollingSkipsRowsWithoutAPositionOverAFullList)
{
    // The shown image feature first, then features without a position, then one point at the end.
    CountPtr<Feature> first = imageFeature();
    gFeatureList->add(first);
    // One image feature, kMaxFeatures - 2 plain features and one point fill the list exactly, so
    // the scroll has to pass over every row between the first and the last.
    for (int i = 0; i < FeatureList::kMaxFeatures - 2; ++i)
        gFeatureList->add(CountPtr<Feature>(new Feature));
    CountPtr<Feature> last(new PointFeature);
    gFeatureList->add(last);
    ASSERT_EQ(gFeatureList->getCount(), FeatureList::kMaxFeatures);
    CountPtr<Feature> found;
    ASSERT_TRUE(gFeatureList->setCur(0, gLastFeature));
    testUnit().setViewMode(0);
    enterFeatureData();

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // With 256 KB of stack, a search that went one call deeper for each skipped row would risk
    // running out over a full list, while a loop would not.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    ScrollRun run;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, scrollOnSmallStack, &run), 0);
    // Joining comes before any check, so the results are read only after the thread has finished
    // with them.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(run.done);
    EXPECT_EQ(shownData(), &*last);
    EXPECT_TRUE(&*gLastFeature == &*last);
    EXPECT_TRUE(last->isMarked());
    EXPECT_EQ(gFeatureList->getCur(), FeatureList::kMaxFeatures - 1);
}

TEST_F(FeatureSelection, aFailedToleranceDecidesTheRowsResultIconInEitherOrder)
{
    for (auto results : {std::pair<int32_t, int32_t>{kTolFail, kTolPass}, {kTolPass, kTolFail}}) {
        // A new list for each order keeps the feature under test at row 0.
        gFeatureList = new FeatureList;
        CountPtr<Feature> feature(new TolerancedFeature(results.first, results.second));
        gFeatureList->add(feature);
        String name;
        ParamList input;
        input.setShort(0, 0);
        // The command writes the row's name through this pointer, so the string must live until
        // the call returns. The calls further down leave the slot unset and still get their
        // answer.
        input.setPointer(1, &name);
        ParamList output;
        ParamList registered;
        getFeatureInfoCommand(input, output, registered);
        void* icon = nullptr;
        output.getPointer(0, icon);
        EXPECT_EQ(icon, padIcon(PadIcon::ToleranceFail));
        EXPECT_TRUE(name == feature->getName());
    }
    gFeatureList = new FeatureList;
    // A tolerance not yet evaluated does not hold back the pass icon when the other one passed.
    gFeatureList->add(CountPtr<Feature>(new TolerancedFeature(kTolPass, kTolNotEvaluated)));
    ParamList input;
    input.setShort(0, 0);
    ParamList output;
    ParamList registered;
    getFeatureInfoCommand(input, output, registered);
    void* icon = nullptr;
    output.getPointer(0, icon);
    EXPECT_EQ(icon, padIcon(PadIcon::TolerancePass));
    // An empty row answers no icon and no flags.
    ParamList empty;
    // The list holds one feature, so row 5 is past its end. The flag starts at -1 so that a 0 is
    // seen to come from the answer.
    empty.setShort(0, 5);
    ParamList answer;
    getFeatureInfoCommand(empty, answer, registered);
    int32_t marked = -1;
    answer.getLong(2, marked);
    EXPECT_EQ(marked, 0);
}

}  // namespace

// The archive's views as the feature list asks them: each rebuild of the feature data counted.
class CountingArchiveView final : public ArchiveViewClient {
public:
    void rebuildFeatureData() override { ++rebuilds; }

    int rebuilds = 0;

private:
    // Puts this object in as the archive view client through the given getter and setter, so a
    // test only has to declare one to have the rebuilds counted.
    ScopedService<ArchiveViewClient> mInstalled{this, archiveViewClient, setArchiveViewClient};
};

// Over an image feature's data, a touched row shows that feature's data and the viewer builds its
// rows anew; a row without a feature still rebuilds them. Elsewhere the list keeps to itself.
TEST_F(FeatureSelection, aRowTouchedOverTheArchivesFeatureDataRebuildsItsRows)
{
    CountingArchiveView view;
    gFeatureList->add(imageFeature());
    addFeatures(2);
    testUnit().setViewMode(0);
    select(0);
    ASSERT_TRUE(gVideoArchive.isShowingImageFeature());
    EXPECT_EQ(view.rebuilds, 0) << "no feature data shown";

    enterFeatureData();
    // The list has three rows, so row 40 has no feature: the data feature stays null, yet the rows
    // are rebuilt once.
    select(40);
    EXPECT_EQ(shownData(), nullptr);
    EXPECT_EQ(view.rebuilds, 1);
    CountPtr<Feature> touched;
    // Row 0 is the image, so row 1 is the first added point. The rebuild count runs on from the
    // empty row, hence 2 below.
    ASSERT_TRUE(gFeatureList->getAtRow(1, touched) && touched.isValid());
    select(1);
    EXPECT_EQ(shownData(), &*touched);
    EXPECT_TRUE(touched->isMarked());
    EXPECT_EQ(view.rebuilds, 2);
}
