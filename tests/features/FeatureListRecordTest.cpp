/*
 * Checks how the feature list is stored and read back, along with the factory and the cloning that
 * work by type code. Records are written to heap files, either by the list itself or by hand with
 * chosen members, and read into the global feature list that list() also returns. Records the list
 * wrote must come back and save to the same bytes, while handmade ones probe repeated ids, wrong
 * types, extreme counters and impossible view positions. Tests clear the list between writing and
 * reading, so what they find afterwards came from the record or from state that clear keeps.
 */
#include "FeatureFixture.h"

#include "features/core/AngleFeature.h"
#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/ConeFeature.h"
#include "features/core/CylinderFeature.h"
#include "features/core/DistanceFeature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/LevelFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/MagicFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SkewFeature.h"
#include "features/core/SlotFeature.h"
#include "features/core/SphereFeature.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "storage/RecordFields.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>

namespace {

using ListBytes = std::vector<uint8_t>;

ListBytes writeList(const std::function<bool(TokenFile&)>& body)
{
    TokenFile file;
    // A failed open or body is reported as a test failure but does not stop the function, so
    // callers always get a vector back.
    EXPECT_TRUE(file.open("list", "wb", File::kHeap));
    EXPECT_TRUE(body(file));
    file.close();
    // The vector copies the bytes, so they outlive the file object.
    return ListBytes(file.getData(), file.getData() + file.getSize());
}

bool readList(const ListBytes& bytes)
{
    TokenFile file;
    // A file that cannot be opened and a record that the list refuses both come back as false.
    if (!file.open("list", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())))
        return false;
    const bool ok = gFeatureList->read(file);
    file.close();
    return ok;
}

// A record written by hand: the members of a fresh list, then each (type, feature) pair.
ListBytes handRecord(const std::vector<std::pair<int32_t, CountPtr<Feature>>>& entries, int32_t next = 1)
{
    return writeList([&](TokenFile& f) {
        // The scope ends when the lambda returns, which is before writeList closes the file.
        TokenScope scope(f, "FeatureList");
        // The list's members come first and the count directly before the entries. The && chain
        // stops at the first write that fails.
        bool ok = f.writeInt("disp", false) && f.writeInt("dprog", false) && f.writeInt("next", next) &&
                  f.writeInt("top", int32_t(0)) && f.writeInt("cur", int32_t(-1)) && f.writeInt("max", int32_t(12)) &&
                  f.writeInt("count", int32_t(entries.size()));
        // The type is written as given and not taken from the feature, which lets a case put a
        // code in front of a record of another class.
        for (const auto& entry : entries)
            ok = ok && f.writeInt("type", entry.first) && entry.second->write(f);
        return ok;
    });
}

CountPtr<Feature> named(Feature* feature, int32_t id, const char* name)
{
    // The handle takes over the raw pointer, so the object passed in must be new and not owned
    // elsewhere.
    CountPtr<Feature> f(feature);
    f->setId(id);
    f->setName(String(name));
    return f;
}

std::string nameOf(const CountPtr<Feature>& f) { return std::string(QuickString(f->getName()).c_str()); }

}  // namespace

class FeatureListRecordTest : public FeatureTest {};

TEST_F(FeatureListRecordTest, theFactoryMakesTheClassOfEachCodeAndNothingForTheOthers)
{
    CountPtr<Feature> made;
    // The last value is -1 seen as unsigned. A refused code must also leave the output handle
    // empty.
    for (uint32_t code : {13u, 16u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(createFeatureByType(code, made)) << code;
        EXPECT_FALSE(made.isValid());
    }
    ASSERT_TRUE(createFeatureByType(12, made));
    EXPECT_NE(dynamic_cast<SkewFeature*>(&*made), nullptr);
    EXPECT_EQ(made->getTypeCode(), 12);
    for (uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u}) {
        CountPtr<Feature> f;
        ASSERT_TRUE(createFeatureByType(code, f)) << code;
        EXPECT_EQ(f->getTypeCode(), int32_t(code));
    }
    // The factory makes code 15, yet a list record that carries it is refused in a later test.
    ASSERT_TRUE(createFeatureByType(15, made));
    EXPECT_NE(dynamic_cast<MagicFeature*>(&*made), nullptr);

    // Codes 12 and 15 can be made but have no icon, so callers must expect null even for a valid
    // type.
    EXPECT_EQ(featureTypeIcon(12), nullptr);
    EXPECT_EQ(featureTypeIcon(15), nullptr);
    EXPECT_EQ(featureTypeIcon(-1), nullptr);
    ASSERT_NE(featureTypeIcon(14), nullptr);
    EXPECT_EQ(featureTypeIcon(14)->width, 53u);
    EXPECT_EQ(featureTypeIcon(14)->height, 36u);
    EXPECT_EQ(featureTypeIcon(14)->keyColor, 0x7DEFu);
    ASSERT_NE(featureTypeIcon(7), nullptr);
    EXPECT_EQ(featureTypeIcon(7)->width, 9u);

    // Sharing hands on the very object; a source without class is refused.
    CountPtr<Feature> line(new LineFeature);
    CountPtr<Feature> shared;
    ASSERT_TRUE(shareFeatureOfKnownType(line, shared));
    EXPECT_EQ(&*shared, &*line);
    CountPtr<Feature> none;
    // An empty source must fail for sharing and cloning alike, and leave the output handle empty.
    EXPECT_FALSE(shareFeatureOfKnownType(CountPtr<Feature>(), none));
    EXPECT_FALSE(cloneFeature(CountPtr<Feature>(), none));
    EXPECT_FALSE(none.isValid());
}

TEST_F(FeatureListRecordTest, cloningKeepsTheSkewClass)
{
    CountPtr<Feature> skew = named(new SkewFeature, 0, "");
    CountPtr<Feature> line = named(new LineFeature, 0, "");
    for (const CountPtr<Feature>& source : {skew, line}) {
        // Both classes keep a MathLine as their result, so the result alone could not tell a skew
        // from a line when cloning.
        static_cast<MathLine&>(*source->getMathFeat()).setStartPos(PosVec(0, 0, 0));
        static_cast<MathLine&>(*source->getMathFeat()).setEndPos(PosVec(1, 1, 0));
    }
    CountPtr<Feature> copy;
    ASSERT_TRUE(cloneFeature(skew, copy));
    EXPECT_NE(dynamic_cast<SkewFeature*>(&*copy), nullptr);
    ASSERT_TRUE(cloneFeature(line, copy));
    EXPECT_NE(dynamic_cast<LineFeature*>(&*copy), nullptr);
    // The two checks together pin the class down: the clone is a line and it is not a skew.
    EXPECT_EQ(dynamic_cast<SkewFeature*>(&*copy), nullptr);
}

TEST_F(FeatureListRecordTest, anEmptyListChangesOnlyTheMembers)
{
    list().setDisp(true);
    list().fitWindow(7);
    const ListBytes bytes = writeList([](TokenFile& f) { return gFeatureList->write(f); });
    list().clear();
    // This feature is never listed. It shows that reading a record without entries leaves
    // gLastFeature as it was.
    CountPtr<Feature> kept(new PointFeature);
    gLastFeature = kept;
    ASSERT_TRUE(readList(bytes));
    EXPECT_EQ(list().getCount(), 0);
    EXPECT_TRUE(list().getDisp());
    // The 7 is still there because clear keeps the pane's rows, not because the record brings it
    // back.
    EXPECT_EQ(list().getMax(), 7);
    EXPECT_EQ(&*gLastFeature, &*kept);
}

TEST_F(FeatureListRecordTest, everyClassRoundTripsByteForByteInOrderWithTheListState)
{
    // The order matters below: the skew sits at index 9 and the level at index 13. The list
    // numbers these features from 1, so the skew gets id 10.
    Feature* classes[] = {new AngleFeature,     new CircleFeature, new ConeFeature,      new CylinderFeature,
                          new DistanceFeature,  new LineFeature,   new PlaneFeature,     new PointFeature,
                          new SphereFeature,    new SkewFeature,   new ArcFeature,       new SlotFeature,
                          new RectangleFeature, new LevelFeature,  new VideoImageFeature};
    // A result read back always holds a point list (empty here); so do these.
    for (Feature* f : classes) {
        f->getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
        list().add(CountPtr<Feature>(f));
    }
    // An entry with its own id and name goes last. Its id 40 does not pull the counter along:
    // after 15 numbered features the next id is still 16.
    CountPtr<Feature> holePoint = named(new PointFeature, 40, "Hole");
    holePoint->getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
    list().add(holePoint);
    list().fitWindow(5);
    CountPtr<Feature> out;
    list().setCur(3, out);
    const ListBytes bytes = writeList([](TokenFile& f) { return gFeatureList->write(f); });

    list().clear();
    ASSERT_TRUE(readList(bytes));
    ASSERT_EQ(list().getCount(), 16);
    EXPECT_EQ(list().getCur(), 3);
    EXPECT_EQ(list().getMax(), 5);
    EXPECT_EQ(list().getNext(), 16);
    CountPtr<Feature> skew;
    ASSERT_TRUE(list().getAt(9, skew));
    EXPECT_NE(dynamic_cast<SkewFeature*>(&*skew), nullptr);
    EXPECT_EQ(skew->getId(), 10);
    CountPtr<Feature> level;
    ASSERT_TRUE(list().getAt(13, level));
    EXPECT_NE(dynamic_cast<PlaneFeature*>(&*level), nullptr);
    EXPECT_EQ(dynamic_cast<LevelFeature*>(&*level), nullptr) << "a level comes back a plane";
    CountPtr<Feature> hole;
    ASSERT_TRUE(list().findByName(String("Hole"), hole));
    EXPECT_EQ(hole->getId(), 40);
    // Reading makes the last entry the last and measured feature, even though the current row is
    // 3.
    EXPECT_EQ(&*gLastFeature, &*hole);
    EXPECT_EQ(&*gMeasuredFeature, &*hole);
    // The level has become a plane by now, so equal bytes also show that both are stored alike.
    const ListBytes again = writeList([](TokenFile& f) { return gFeatureList->write(f); });
    size_t firstDiff = 0;
    // The loop finds where the two records part, which says more in a failure than two unequal
    // vectors. If one is merely longer, the loop stops at the shorter end and the size check
    // catches it.
    while (firstDiff < again.size() && firstDiff < bytes.size() && again[firstDiff] == bytes[firstDiff])
        ++firstDiff;
    EXPECT_EQ(again.size(), bytes.size());
    EXPECT_EQ(firstDiff, bytes.size()) << "the first byte that differs";
}

TEST_F(FeatureListRecordTest, aReadThatBreaksTheListsRulesFailsKeepingWhatCameBefore)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, CountPtr<Feature>>> entries;
        int32_t kept;
    };
    // The last number is how many features stay in the list. Reading stops at the bad entry and
    // keeps the ones before it, so a bad second entry leaves 1 and a bad first entry leaves 0. In
    // the repeated name case the ids 3 and 4 differ, so the name alone causes the refusal.
    const Case cases[] = {
        {"type 13", {{7, named(new PointFeature, 1, "1")}, {13, named(new PointFeature, 2, "2")}}, 1},
        {"type 15", {{15, named(new PointFeature, 1, "1")}}, 0},
        {"type -1", {{-1, named(new PointFeature, 1, "1")}}, 0},
        {"repeated id", {{7, named(new PointFeature, 3, "A")}, {7, named(new PointFeature, 3, "B")}}, 1},
        {"repeated name", {{7, named(new PointFeature, 3, "A")}, {5, named(new LineFeature, 4, "A")}}, 1},
        {"wrong class record", {{6, named(new AngleFeature, 1, "1")}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list().clear();
        LogCapture log;
        EXPECT_FALSE(readList(handRecord(c.entries)));
        EXPECT_EQ(list().getCount(), c.kept);
    }

    // A stored counter that names an id read moves on to a free one.
    list().clear();
    // The stored counter is 1, but ids 2 and 1 are both taken, so it moves on to 3.
    ASSERT_TRUE(readList(handRecord({{7, named(new PointFeature, 2, "2")}, {7, named(new PointFeature, 1, "1")}}, 1)));
    EXPECT_EQ(list().getNext(), 3);
    list().add(feature());
    CountPtr<Feature> last;
    ASSERT_TRUE(list().getAt(2, last));
    EXPECT_EQ(last->getId(), 3);
    EXPECT_EQ(nameOf(last), "3");
}

// A stored counter is outside input: whatever it says, the list numbers its next feature with a
// positive id no feature holds, and the search for one never runs past the largest id.
TEST_F(FeatureListRecordTest, aHostileCounterNumbersTheNextFeatureWithAFreePositiveId)
{
    struct Case {
        const char* what;
        int32_t next;
        std::vector<int32_t> ids;  // of the points stored, in order
        int32_t counter;           // read back
        int32_t given;             // the id of the next feature added
    };
    // Counting on from INT32_MAX would overflow, so the search starts again at 1: with INT32_MAX
    // and 1 taken it ends at 2. A free INT32_MAX is used as it is. Zero and negative counters also
    // start from 1, so -7 with ids 1 and 2 taken gives 3.
    const Case cases[] = {
        {"the largest id, taken", INT32_MAX, {INT32_MAX}, 1, 1},
        {"the largest id and 1, taken", INT32_MAX, {INT32_MAX, 1}, 2, 2},
        {"the largest id, free", INT32_MAX, {}, INT32_MAX, INT32_MAX},
        {"the largest id, free, 1 taken", INT32_MAX, {1}, INT32_MAX, INT32_MAX},
        {"the smallest counter", INT32_MIN, {}, 1, 1},
        {"the smallest counter, 1 taken", INT32_MIN, {1}, 2, 2},
        {"0", 0, {}, 1, 1},
        {"below the ids", -7, {1, 2}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int32_t, CountPtr<Feature>>> entries;
        for (int32_t id : c.ids) {
            entries.emplace_back(7, named(new PointFeature, id, std::to_string(id).c_str()));
            entries.back().second->getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
        }
        list().clear();
        ASSERT_TRUE(readList(handRecord(entries, c.next)));
        // The counter is checked before a feature is added, because the add moves it on.
        EXPECT_EQ(list().getNext(), c.counter);
        list().add(feature());
        CountPtr<Feature> added;
        ASSERT_TRUE(list().getAt(list().getCount() - 1, added));
        EXPECT_EQ(added->getId(), c.given);
        EXPECT_EQ(nameOf(added), std::to_string(c.given));
        // The counter moved on past the largest id to the first free one.
        CountPtr<Feature> holder;
        EXPECT_GE(list().getNext(), 1);
        // The counter must already name a free id after the add. Where INT32_MAX was just given
        // out, it has gone round to 1, or to 2 when 1 is taken.
        EXPECT_FALSE(list().findById(list().getNext(), holder)) << list().getNext();
    }
    list().clear();
}

namespace {

// A record of count points whose view members are the given ones.
ListBytes viewRecord(int32_t top, int32_t cur, int32_t max, int32_t count)
{
    std::vector<CountPtr<Feature>> points;
    // Ids run from 1 to count and the counter is count + 1, so everything but the view members is
    // in order and a failure points at those.
    for (int32_t id = 1; id <= count; ++id) {
        points.push_back(named(new PointFeature, id, std::to_string(id).c_str()));
        points.back()->getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
    }
    return writeList([&](TokenFile& f) {
        TokenScope scope(f, "FeatureList");
        bool ok = f.writeInt("disp", true) && f.writeInt("dprog", false) && f.writeInt("next", count + 1) &&
                  f.writeInt("top", top) && f.writeInt("cur", cur) && f.writeInt("max", max) &&
                  f.writeInt("count", count);
        for (const CountPtr<Feature>& point : points)
            ok = ok && f.writeInt("type", int32_t(7)) && point->write(f);
        return ok;
    });
}

// The list's first row in [0, count - rows] and its current row, when it has one, among the rows.
void expectCurrentInView(const FeatureList& list, int32_t rows)
{
    const int32_t count = list.getCount();
    EXPECT_GE(list.getTop(), 0);
    // With 30 features and 9 rows the top can be at most 21. With fewer features than rows it must
    // be 0.
    EXPECT_LE(list.getTop(), std::max(count - rows, 0));
    EXPECT_GE(list.getCur(), -1);
    // For an empty list this leaves -1 as the only value the current row can have.
    EXPECT_LT(list.getCur(), std::max(count, 0));
    if (list.getCur() >= 0) {
        EXPECT_GE(list.getCur(), list.getTop());
        EXPECT_LT(list.getCur(), list.getTop() + rows);
    }
}

}  // namespace

// The rows are the pane's: a record's "max" is read but never taken (the seed program says 12
// where the pane shows 9), and its top and current rows, whatever they say, come back inside the
// list with the current row among the pane's rows, where paging down and up keeps it.
TEST_F(FeatureListRecordTest, theStoredViewIsBoundedToTheListAndThePanesRows)
{
    constexpr int32_t kRows = 9;
    struct Case {
        const char* what;
        int32_t top, cur, max, count;
        int32_t current;  // the current row read back
    };
    // A current row past the end becomes the last one, so 5000 of 30 gives 29, and one below -1
    // becomes -1. In the second case row 29 is visible from top 18 with the file's 12 rows but not
    // with 9, which end at row 26, so the top has to move to 21 or later.
    const Case cases[] = {
        {"the seed program's 12 rows, no current row", 0, -1, 12, 30, -1},
        {"the current row on the file's last row", 18, 29, 12, 40, 29},
        {"a huge row count", 0, 5, INT32_MAX, 30, 5},
        {"no rows", 0, 5, 0, 30, 5},
        {"negative rows", 3, 5, -4, 30, 5},
        {"the top past the list", INT32_MAX, 2, 12, 30, 2},
        {"the top far below 0", INT32_MIN, 2, 12, 30, 2},
        {"the current row past the list", 0, 5000, 12, 30, 29},
        {"the current row far below -1", 0, INT32_MIN, 12, 30, -1},
        {"fewer features than rows", 4, 3, 12, 5, 3},
        {"no features", 7, 3, 12, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list().clear();
        // The pane's size is set before the read, so the check on getMax() shows that the record's
        // own row count was not taken.
        list().fitWindow(kRows);
        ASSERT_TRUE(readList(viewRecord(c.top, c.cur, c.max, c.count)));
        EXPECT_EQ(list().getMax(), kRows);
        EXPECT_EQ(list().getCur(), c.current);
        expectCurrentInView(list(), kRows);
        CountPtr<Feature> out;
        // One counter limits both loops, so a moveCur that never reports the end fails the checks
        // instead of hanging the test.
        int32_t moves = 0;
        while (c.count > 0 && list().moveCur(FeatureList::kPageDown, out) && ++moves < 50)
            expectCurrentInView(list(), kRows);
        // This also holds for the empty list, where no paging is done and count - 1 is -1.
        EXPECT_EQ(list().getCur(), c.count - 1) << "paged to the last feature";
        while (c.count > 0 && list().moveCur(FeatureList::kPageUp, out) && ++moves < 100)
            expectCurrentInView(list(), kRows);
        EXPECT_EQ(list().getCur(), c.count > 0 ? 0 : -1) << "paged back to the first";
        list().clear();
        EXPECT_EQ(list().getMax(), kRows) << "a new part keeps the pane's rows";
    }
}

// A feature's kind is its class's: a record whose list "type" or result "type" names another kind
// is refused, or it reads and saves to bytes that read back to the same bytes.
TEST_F(FeatureListRecordTest, aChangedTypeFieldIsRefusedOrSavesWhatReadsBackEqual)
{
    const auto write = [](TokenFile& f) { return gFeatureList->write(f); };
    for (uint32_t code = 0; code < 15; ++code) {
        CountPtr<Feature> feature;
        // The factory makes nothing for code 13, so that one is passed over.
        if (!createFeatureByType(code, feature))
            continue;
        SCOPED_TRACE(code);
        feature->getMathFeat()->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
        list().clear();
        list().add(feature);
        const ListBytes bytes = writeList(write);
        const std::vector<size_t> fields = int32FieldOffsets(bytes, "type");
        // Exactly two matches are required, because the loop below overwrites whatever it finds at
        // these offsets.
        ASSERT_EQ(fields.size(), 2u) << "the list's and the result's";
        for (size_t field : fields) {
            for (int32_t value : typeFieldValues()) {
                SCOPED_TRACE(value);
                list().clear();
                LogCapture log;
                // A refusal is one of the two allowed outcomes, so the case ends here without a
                // check.
                if (!readList(withInt32(bytes, field, value)))
                    continue;
                const ListBytes saved = writeList(write);
                list().clear();
                ASSERT_TRUE(readList(saved)) << "what was read must read back once saved";
                // The comparison is with the saved bytes and not with the original ones, since an
                // accepted record may save differently from the one that was altered.
                EXPECT_EQ(writeList(write), saved);
            }
        }
    }
}
