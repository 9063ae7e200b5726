/*
 * Drives the feature list through its public calls and checks numbering, lookup, removal,
 * scrolling, display flags, marks, parent links and the datum. The tests count on a list that
 * starts empty with 1 as the next id, and refer to features sometimes by id and sometimes by
 * zero-based index. ListTest adds an event subscription to the shared fixture; a raised event
 * reaches the counting handler only through dispatch(), so that call must come before the counter
 * is read. The datum tests also go through the global gDatum, whose roles are set by feature id.
 */
#include "FeatureFixture.h"

#include "features/core/PartModelService.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathPoint.h"

#include <string>

namespace {

// Kept at file level because the handler is a plain function and cannot reach the fixture. SetUp
// zeroes the count but not the argument, so the argument means something only after a call has
// been counted.
int gShowFl = 0;
long gShowFlArgument = 0;

int32_t countShowFl(ParamList& input, ParamList&)
{
    ++gShowFl;
    int32_t value = 0;
    input.getLong(0, value);
    gShowFlArgument = value;
    return 0;
}

class ListTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        gShowFl = 0;
        mSubscriber = EVT_Register("Show FL Event", 128, false, countShowFl);
    }
    void TearDown() override
    {
        // Undone in reverse order: the subscription goes before the base fixture that was set up
        // ahead of it.
        EVT_Unregister(mSubscriber);
        FeatureTest::TearDown();
    }
    uint32_t mSubscriber = 0;
};

TEST_F(ListTest, theListNumbersFeaturesWithoutAnIdAndKeepsTheirOwnIds)
{
    CountPtr<Feature> first = feature();
    list().add(first);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_TRUE(first->getName() == String("1"));
    EXPECT_EQ(list().getNext(), 2);

    // With 1, 2 and 4 taken the counter stays at the gap, 3. Once the unnumbered feature takes 3,
    // the counter has to step over 4 and stops at 5.
    list().add(feature(2, "2"));
    list().add(feature(4, "4"));
    EXPECT_EQ(list().getNext(), 3) << "4 is not next";
    CountPtr<Feature> third = feature();
    list().add(third);
    EXPECT_EQ(third->getId(), 3);
    EXPECT_EQ(list().getNext(), 5) << "moved past every id in use";

    // An id above the counter is accepted and leaves the counter alone: 5 to 7 are still free.
    CountPtr<Feature> eight = feature(8, "P8");
    list().add(eight);
    EXPECT_EQ(eight->getId(), 8);
    EXPECT_TRUE(eight->getName() == String("P8"));
    EXPECT_EQ(list().getNext(), 5);
    CountPtr<Feature> found;
    ASSERT_TRUE(list().findById(8, found));
    EXPECT_EQ(&*found, &*eight);
    ASSERT_TRUE(list().findByName(String("3"), found));
    EXPECT_EQ(&*found, &*third);
    // The index follows the order of adding, not the id: the list holds 1, 2, 4, 3, 8, so id 8 is
    // at index 4.
    EXPECT_EQ(list().indexOfId(8), 4);
    EXPECT_EQ(list().indexOfId(9), -1);
    EXPECT_FALSE(list().findById(9, found));
    EXPECT_EQ(&*found, &*third) << "a failed lookup leaves the out pointer";

    // The counter steps back from 5 to 4 although feature 4 is still listed; raiseNext then moves
    // it up to 20 without adding anything.
    list().releaseLastId();
    EXPECT_EQ(list().getNext(), 4);
    list().raiseNext(20);
    EXPECT_EQ(list().getNext(), 20);
}

// Ids are found whatever their size, and an id given twice answers its first feature until that
// one goes, then the second, as the list always kept them.
TEST_F(ListTest, idsLargeAndRepeatedAreFoundAndRemovedInTheOrderTheyCame)
{
    struct Row {
        int32_t id;
        const char* first;
        const char* second;
    };
    // 65536 and 65537 share their low 16 bits with 0 and 1, so a lookup cut to 16 bits would mix
    // them up. 9999 is also the largest count the list holds.
    for (const Row& row : {Row{1, "A", "B"}, Row{9999, "C", "D"}, Row{65536, "E", "F"}, Row{65537, "G", "H"},
                           Row{2000000000, "I", "J"}}) {
        SCOPED_TRACE(row.id);
        CountPtr<Feature> first = feature(row.id, row.first);
        CountPtr<Feature> second = feature(row.id, row.second);
        list().add(first);
        list().add(second);
        CountPtr<Feature> found;
        ASSERT_TRUE(list().findById(row.id, found));
        EXPECT_EQ(&*found, &*first);
        // One call removes one feature, the first with that id. The second must then take over the
        // lookup, and its own removal leaves nothing under the id or under either name.
        list().removeById(row.id);
        ASSERT_TRUE(list().findById(row.id, found));
        EXPECT_EQ(&*found, &*second);
        list().removeById(row.id);
        EXPECT_FALSE(list().findById(row.id, found));
        EXPECT_FALSE(list().findByName(String(row.first), found) || list().findByName(String(row.second), found));
    }
    EXPECT_EQ(list().getCount(), 0);
    list().add(feature(3, "3"));
    list().clear();
    CountPtr<Feature> found;
    EXPECT_FALSE(list().findById(3, found)) << "a cleared list finds no id";
}

TEST_F(ListTest, anUnnamedFeatureAndADuplicateNameAreRefusedWithTheListUnchanged)
{
    // The list names this feature "1" after the id it gives it, which is the name the second case
    // below collides with.
    list().add(feature(0));
    // Read after the first add, so the comparison in the loop covers only the refused ones.
    const int32_t next = list().getNext();
    struct Case {
        CountPtr<Feature> feature;
        const char* text;
    };
    const Case cases[] = {
        {feature(5, ""), "Cannot add feature to feature list unless it has a name."},
        {feature(6, "1"), "Could not be added to feature list because a feature with that name already exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            list().add(c.feature);
            // ADD_FAILURE records the failure and goes on, so the checks after the catch still
            // run; FAIL would leave the test.
            ADD_FAILURE() << "not refused";
        } catch (const char* text) {
            // The list throws a bare character pointer. Wrapping it in std::string compares the
            // text instead of the addresses.
            EXPECT_EQ(std::string(text), c.text);
        }
        EXPECT_EQ(list().getCount(), 1);
        EXPECT_EQ(list().getNext(), next);
        CountPtr<Feature> found;
        EXPECT_FALSE(list().findById(c.feature->getId(), found));
    }
}

TEST_F(ListTest, aFullListShowsItsMessageAndDropsTheFeature)
{
    addNumbered(FeatureList::kMaxFeatures);
    ASSERT_EQ(list().getCount(), 9999);
    EXPECT_EQ(list().getNext(), 10000);
    // Texts recorded while filling are dropped, and the key press is prepared first, because the
    // message comes up inside add().
    mLinks.texts.clear();
    answerEnter();
    CountPtr<Feature> extra = feature();
    list().add(extra);
    // The limit is tested before a number is given: the feature keeps id 0 and the counter stays
    // at 10000. Unlike a bad name, a full list does not throw.
    EXPECT_EQ(extra->getId(), 0) << "nothing was changed on the feature";
    EXPECT_EQ(list().getCount(), 9999);
    EXPECT_EQ(list().getNext(), 10000);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0] == "Featurelistfull" || shown[0].find("feature list is full") != std::string::npos)
        << shown[0];
}

// The supervisor's test code fills the list with a thousand points at known places.
TEST_F(ListTest, theTestFillAddsAThousandPointsInOrder)
{
    addTestPointFeatures();
    ASSERT_EQ(list().getCount(), 1000);
    // The first and last points stand for the whole fill. Point i lies at (i, i+1, i+2), so the
    // last is at (999, 1000, 1001).
    for (int32_t index : {0, 999}) {
        CountPtr<Feature> point;
        ASSERT_TRUE(list().getAt(index, point));
        const PosVec& at = static_cast<const MathPoint&>(*point->getMathFeat()).getPos();
        EXPECT_EQ(at.x(), double(index));
        EXPECT_EQ(at.y(), double(index + 1));
        EXPECT_EQ(at.z(), double(index + 2));
    }
}

TEST_F(ListTest, removingAFeatureUnmarksAllAndRaisesTheListEvent)
{
    addNumbered(3);
    CountPtr<Feature> second;
    ASSERT_TRUE(list().getAt(1, second));
    // Marked beforehand, so that the empty mark list further down shows that the removal cleared
    // it.
    second->setMarked(true);
    // Neither id is in the list, so both calls must change nothing. Dispatching before the check
    // makes a count of 0 mean that no event was raised, not that one is still waiting.
    list().removeById(0);
    list().removeById(7);
    dispatch();
    EXPECT_EQ(gShowFl, 0);
    EXPECT_EQ(list().getCount(), 3);

    list().removeById(2);
    dispatch();
    EXPECT_EQ(gShowFl, 1);
    EXPECT_EQ(gShowFlArgument, 1);
    EXPECT_EQ(list().getCount(), 2);
    EXPECT_EQ(list().indexOfId(2), -1);
    CountPtr<Feature> found;
    EXPECT_FALSE(list().findByName(String("2"), found));
    EXPECT_TRUE(markedIds().empty());
    EXPECT_EQ(list().getNext(), 4) << "a deleted id is not given again";
    // A removed feature lives on where it is held.
    EXPECT_EQ(second->getId(), 2);
}

TEST_F(ListTest, theCurrentRowMovesAndTheViewFollows)
{
    // The view starts with 12 rows, so 13 features are one too many. Selecting index 12 scrolls
    // the top to 1, which puts the current feature on screen row 11 (12 - 1).
    addNumbered(13);
    list().selectLast();
    EXPECT_EQ(list().getCur(), 12);
    EXPECT_EQ(list().getTop(), 1);
    EXPECT_TRUE(list().isCurrentRow(11));
    EXPECT_EQ(list().getCurrentId(), 13);

    CountPtr<Feature> out;
    EXPECT_FALSE(list().moveCur(FeatureList::kRowDown, out)) << "down on the last row";
    ASSERT_TRUE(list().setCur(0, out));
    EXPECT_EQ(list().getTop(), 0);
    EXPECT_FALSE(list().moveCur(FeatureList::kRowUp, out)) << "up on the first row";
    EXPECT_FALSE(list().moveCur(FeatureList::kPageUp, out)) << "page up at the top";
    // A code that is none of the four moves is refused like a move that has nowhere to go.
    EXPECT_FALSE(list().moveCur(7, out));

    // Page down works in two stages: from index 0 to the last visible row, 0 + 12 - 1 = 11, with
    // the view still, and then by a page. The top stops at 13 - 12 = 1 so that the last page stays
    // full.
    ASSERT_TRUE(list().moveCur(FeatureList::kPageDown, out));
    EXPECT_EQ(list().getCur(), 11) << "first to the last visible row";
    EXPECT_EQ(list().getTop(), 0);
    EXPECT_EQ(out->getId(), 12);
    ASSERT_TRUE(list().moveCur(FeatureList::kPageDown, out));
    EXPECT_EQ(list().getTop(), 1) << "then a page, at most to the last full page";
    EXPECT_EQ(list().getCur(), 12);
    EXPECT_FALSE(list().moveCur(FeatureList::kPageDown, out));
    ASSERT_TRUE(list().moveCur(FeatureList::kPageUp, out));
    EXPECT_EQ(list().getTop(), 0);
    EXPECT_EQ(list().getCur(), 0);

    ASSERT_TRUE(list().setCur(12, out));
    ASSERT_TRUE(list().moveCur(FeatureList::kRowUp, out));
    EXPECT_EQ(out->getId(), 12);
    EXPECT_FALSE(list().setCur(13, out));
    // Rows count from the top of the view, which is still 1 after moving up one row: row 2 is
    // index 3, the feature with id 4. Row 12 would be index 13, past the end, and answers 0.
    ASSERT_TRUE(list().selectRow(2, out));
    EXPECT_EQ(list().getCur(), 3);
    EXPECT_EQ(list().getIdAtRow(2), 4);
    EXPECT_EQ(list().getIdAtRow(12), 0);
    // A top of 1 leaves one feature above, while 1 + 12 = 13 already reaches the end of the list.
    EXPECT_TRUE(list().canScrollUp());
    EXPECT_FALSE(list().canScrollDown());
}

TEST_F(ListTest, fittingTheViewToAPane)
{
    addNumbered(20);
    // The current feature stays in sight at the bottom of the smaller pane: 4 + 8 - 1 = 11. In the
    // same way index 19 in 5 rows gives 15 + 5 - 1 = 19.
    list().fitWindow(8);
    EXPECT_EQ(list().getCur(), 11);
    EXPECT_EQ(list().getTop(), 4);
    EXPECT_EQ(list().getMax(), 8);

    CountPtr<Feature> out;
    list().setCur(19, out);
    list().fitWindow(5);
    EXPECT_EQ(list().getTop(), 15);
    // A pane larger than the list shows it from the top, and the maximum is the pane's 30 rows,
    // not the 20 features.
    list().fitWindow(30);
    EXPECT_EQ(list().getTop(), 0);
    EXPECT_EQ(list().getMax(), 30);
}

TEST_F(ListTest, displayFlags)
{
    // Turning dprog on also turns display mode on. Turning it off keeps display mode only while
    // the list has features.
    list().setDprog(true);
    EXPECT_TRUE(list().getDisp());
    list().setDprog(false);
    EXPECT_FALSE(list().getDisp()) << "an empty list leaves display mode";
    addNumbered(1);
    list().setDprog(true);
    list().setDprog(false);
    EXPECT_TRUE(list().getDisp());
    list().setDprog(true);
    list().clear();
    EXPECT_FALSE(list().getDisp());
    EXPECT_TRUE(list().getDprog()) << "clear keeps dprog";
    // The link works both ways: leaving display mode drops dprog, which clear() had kept.
    list().setDisp(false);
    EXPECT_FALSE(list().getDprog());
    EXPECT_EQ(list().getNext(), 1);
    EXPECT_EQ(list().getCur(), -1);
    // With no current feature the id is -1, whereas getIdAtRow answers 0 for a row without a
    // feature.
    EXPECT_EQ(list().getCurrentId(), -1);
}

TEST_F(ListTest, marksAreReadAndEmptiedByTheList)
{
    addNumbered(3);
    CountPtr<Feature> a, b;
    list().getAt(0, a);
    list().getAt(2, b);
    a->setMarked(true);
    b->setMarked(true);
    CountPtr<Feature> out;
    list().unmarkFirstMarked(out);
    EXPECT_EQ(&*out, &*b);
    EXPECT_EQ(markedIds(), (std::vector<long>{1}));
    // Marks b again, since the call above took its mark away and the next step needs two marked
    // features.
    b->setMarked(true);
    // The ids that markedIds() reports and the flag on each feature are separate records. This
    // call empties the first and keeps the flags, so unmarkAll() must still clear flags when no id
    // is left.
    list().reapplyTolerances();
    EXPECT_TRUE(markedIds().empty());
    EXPECT_TRUE(a->isMarked() && b->isMarked()) << "the flags stay";
    list().unmarkAll();
    EXPECT_FALSE(a->isMarked() || b->isMarked());
}

TEST_F(ListTest, parentsAndTheDatumRelation)
{
    list().add(feature(1, "L1", new MathLine));
    list().add(feature(2, "L2", new MathLine));
    // Parents are linked by name, so a name such as "gone" may match nothing in the list and is
    // passed over.
    list().add(constructed(3, "P3", {"L1", "L2"}));
    list().add(constructed(4, "P4", {"P3", "gone"}));
    EXPECT_TRUE(list().isParentOf(1, 3));
    EXPECT_TRUE(list().isParentOf(3, 4));
    EXPECT_FALSE(list().isParentOf(1, 4)) << "only direct parents";
    EXPECT_FALSE(list().isParentOf(1, 2)) << "a measured child";
    EXPECT_FALSE(list().isParentOf(1, 0));

    // The flag climbs through the generations: 4 leads to 3, and 3 to 1 and 2. isParentOf, by
    // contrast, looks one step up.
    list().markDatumRelated(4);
    for (int32_t id = 1; id <= 4; ++id) {
        CountPtr<Feature> f;
        ASSERT_TRUE(list().findById(id, f));
        EXPECT_TRUE(f->flags().isDrel()) << id;
    }

    // Parent names read from a file may name a feature itself or form a ring.
    list().add(constructed(5, "R5", {"R6", "R5"}));
    list().add(constructed(6, "R6", {"R5"}));
    // R5 names R6 and itself, and R6 names R5. The walk must stop at features it has already
    // reached; that this call returns is half of the check.
    list().markDatumRelated(6);
    CountPtr<Feature> ring;
    ASSERT_TRUE(list().findById(5, ring));
    EXPECT_TRUE(ring->flags().isDrel());

    // The ids stand for primary, secondary, x, y and z, so feature 3 is the x zero here.
    gDatum->setDatumFeatureIds(0, 0, 3, 0, 0);
    EXPECT_TRUE(list().isInDatumSeries(3));
    EXPECT_FALSE(list().isInDatumSeries(2)) << "datum related, but not in the datum";
    EXPECT_FALSE(list().isInDatumSeries(9));
    CountPtr<Feature> out;
    // setCur takes an index: 3 is the feature with id 4, whose parent is P3.
    list().setCur(3, out);
    EXPECT_TRUE(list().isParentOfCurrent(3));
}

TEST_F(ListTest, onlyDatumFeaturesFromAndAfterAFeature)
{
    list().add(feature(1, "1", new MathPoint));
    list().add(feature(2, "2", new MathLine));
    list().add(feature(3, "3", new MathPoint));
    CountPtr<Feature> f;
    for (int32_t id : {2, 3}) {
        list().findById(id, f);
        f->flags().setDrel();
    }
    gDatum->setDatumFeatureIds(2, 0, 3, 0, 0);
    // "From" includes the named feature and "after" does not, so feature 1, which is not in the
    // datum, fails the first and passes the second. After the last feature nothing is left to
    // object, which counts as true; an unknown id gives false.
    EXPECT_TRUE(list().onlyDatumFeaturesFrom(2));
    EXPECT_FALSE(list().onlyDatumFeaturesFrom(1));
    EXPECT_TRUE(list().onlyDatumFeaturesAfter(1));
    EXPECT_TRUE(list().onlyDatumFeaturesAfter(3));
    EXPECT_FALSE(list().onlyDatumFeaturesAfter(9));
}

TEST_F(ListTest, referenceFeaturesAreOlderCandidatesOfTheToleranceGroup)
{
    list().add(feature(1, "1", new MathLine));
    list().add(feature(2, "2", new MathCircle));
    list().add(feature(3, "3", new MathLine));
    // All three get the same projection, so only kind and age set the candidates apart.
    for (int32_t index = 0; index < 3; ++index) {
        CountPtr<Feature> f;
        list().getAt(index, f);
        f->setProjection(Projection(3));
    }
    EXPECT_EQ(list().findReferenceFeature(1, kTolGroupParallelism, 12), 1) << "the first feature is its own";
    EXPECT_EQ(list().findReferenceFeature(3, kTolGroupParallelism, 12), 1) << "the older line";
    EXPECT_EQ(list().findReferenceFeature(3, kTolGroupConcentricity, 9), 2) << "the circle";
    // Without a suitable older feature the given id comes back, even for 7, which is not in the
    // list.
    EXPECT_EQ(list().findReferenceFeature(3, kTolGroupFlatness, 21), 3);
    EXPECT_EQ(list().findReferenceFeature(7, kTolGroupParallelism, 12), 7);
}

}  // namespace

namespace {

// The coordinate system reads the real list: a deleted zero feature loses its role, and a new
// frame moves the features of the datum series.
TEST_F(ListTest, theDatumWorksOnTheList)
{
    list().add(feature(1, "1", new MathPoint));
    list().add(feature(2, "2", new MathPoint));
    CountPtr<Feature> zero;
    ASSERT_TRUE(list().findById(2, zero));
    // The flag and the x role given below together make this feature part of the datum series that
    // installFrame moves.
    zero->flags().setDrel();
    gDatum->setDatumFeatureIds(1, 0, 2, 0, 0);
    CountPtr<RefFrame> frame(new RefFrame);
    ASSERT_TRUE(gDatum->installFrame(frame));
    EXPECT_EQ(zero->getMathFeat()->getRefFrame()->getId(), frame->getId());

    list().removeById(2);
    int32_t prim, sec, x, y, z;
    // Only the removed feature's role falls back to 0; the primary keeps its id.
    gDatum->getDatumFeatureIds(prim, sec, x, y, z);
    EXPECT_EQ(prim, 1);
    EXPECT_EQ(x, 0);
}

}  // namespace
