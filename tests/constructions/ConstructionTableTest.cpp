/*
 * Checks the table of constructions, what each machine class registers from it, and which
 * constructions are offered for a given selection of parents. The hand-kept kTriedOrder is the
 * reference: expected() turns its row numbers into "key/order" strings, and named() does the same
 * for the lists the manager returns, so both sides compare as plain text. The manager is a global,
 * so TableTest empties it around each test. The machine class has to be set before registerAll,
 * because it decides which rows are registered.
 */
#include "ConstructionFixture.h"

#include "constructions/ConstructionManager.h"
#include "constructions/ConstructionTable.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathDistance.h"

#include <map>
#include <set>
#include <vector>

namespace {

// The lists the table gives with the three-dimensional class, by row number in the order the
// constructions are tried; the rows only that class has are negative.
const std::map<int32_t, std::vector<int>> kTriedOrder = {
    {0, {-88, 84, -89, 85, -90, 86, 118, -91, 87, -92, -93, -94, -95}},
    {1, {119, 108, 107, 106, 105, 104, 103, 102, 101, 96, 97, 98, 99, 100}},
    {2, {127}},
    {3, {126}},
    {4, {116, -62, -59, 56, 47,  -42, 39, 38, 36, -63, -60, 57, 54, 52, 50,
         48,  43,  40,  37, -61, 58,  55, 53, 51, 49,  44,  41, 45, 46}},
    {5, {117, 83, 82, 81, -80, -79, -78, 77, 75, 72, 69, -67, 66, 65, 64, 76, 73, 70, 74, 71, -68}},
    {6, {124, 113, 112, 115, 114}},
    {7, {-14, 35, 34, -33, 31,  -29, 20, 19, -18, 15,  -12, 11, 8,   5, 4, 1,   -32, -27,
         25,  23, 22, 21,  -13, 9,   6,  2,  30,  -28, 26,  24, -16, 7, 3, -17, 10}},
    {8, {121}},
    {9, {125, 111}},
    {10, {120, 110, 109}},
    {11, {122}},
    {14, {123}},
};

// Lets the tests look a row up by its number instead of its place in the table, so gaps in the
// numbering do no harm. The pointers lead into the array constructionRows returns; no row is
// copied.
std::map<int, const ConstructionRow*> rowsByNumber()
{
    int32_t count = 0;
    const ConstructionRow* rows = constructionRows(count);
    std::map<int, const ConstructionRow*> out;
    for (int32_t i = 0; i < count; ++i)
        out[rows[i].number] = &rows[i];
    return out;
}

// The keys and order ids of the listed rows that the table holds and the class registers.
std::vector<std::string> expected(const std::vector<int>& numbers, bool threeDimensional)
{
    const std::map<int, const ConstructionRow*> rows = rowsByNumber();
    std::vector<std::string> out;
    for (int n : numbers) {
        // The minus sign is just a flag for the three-dimensional class, and the row is found by
        // the number without it. With -79, row 79 is listed for that class and left out for the
        // other. A number the table does not hold is skipped without complaint.
        auto row = rows.find(n < 0 ? -n : n);
        if (row != rows.end() && (n > 0 || threeDimensional))
            out.push_back(std::string(row->second->key) + "/" + std::to_string(row->second->order));
    }
    return out;
}

// Writes each entry in the same form as expected(), for instance "K/10" for key K with order id
// 10, and keeps the order of the list, since the order is part of what is tested.
std::vector<std::string> named(const ConstructionArray& list)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.count(); ++i) {
        CountPtr<Construction> c;
        list.get(i, c);
        out.push_back(std::string(QuickString(c->getKey()).c_str()) + "/" + std::to_string(c->getOrderId()));
    }
    return out;
}

// Leaves gConstructionManager empty before and after each test, so constructions registered by one
// test cannot turn up in the lists of another.
class TableTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        gConstructionManager.removeAll();
    }
    void TearDown() override
    {
        gConstructionManager.removeAll();
        ConstructionTest::TearDown();
    }
    static void registerFor(bool threeDimensional)
    {
        // Emptying comes first because a second registerAll adds nothing to what is there; the
        // rows of the class registered earlier would stay. The class is set before registering
        // because the choice of rows depends on it.
        gConstructionManager.removeAll();
        gSystemConfig.setFull3D(threeDimensional);
        gConstructionManager.registerAll();
    }
    static std::vector<std::string> candidates(int32_t type, ParentResults list)
    {
        // A fresh array for each call, so the answer holds nothing from an earlier selection.
        ConstructionArray found;
        gConstructionManager.findApplicable(type, list, found);
        return named(found);
    }
};

TEST_F(TableTest, rowsStandInTableOrderWithTheirCriteria)
{
    int32_t count = 0;
    const ConstructionRow* rows = constructionRows(count);
    std::set<int> numbers;
    for (int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_TRUE(rows[i].number >= 1 && rows[i].number <= 127);
        // Strictly rising numbers also rule out duplicates. The first row has no predecessor to
        // compare with.
        if (i > 0) {
            EXPECT_GT(rows[i].number, rows[i - 1].number);
        }
        EXPECT_NE(rows[i].algorithm, nullptr);
        // A row must begin with a real criterion; kNone in the first place would mean a row
        // without any.
        EXPECT_TRUE(rows[i].criteria[0].kind != Criterion::kNone);
        numbers.insert(rows[i].number);
    }
    // Crosses off each number that appears in a list. What remains is a row that no result type
    // would try. The check runs one way: a listed number without a row erases nothing and passes
    // here.
    for (const auto& list : kTriedOrder)
        for (int n : list.second)
            numbers.erase(n < 0 ? -n : n);
    EXPECT_TRUE(numbers.empty()) << "every row is in one of the lists";
}

TEST_F(TableTest, eachClassRegistersItsRowsInTheOrderTheyAreTried)
{
    for (bool threeDimensional : {true, false}) {
        SCOPED_TRACE(threeDimensional ? "three-dimensional" : "two-dimensional");
        registerFor(threeDimensional);
        for (const auto& list : kTriedOrder) {
            SCOPED_TRACE(list.first);
            CountPtr<ConstructionArray> registered;
            const std::vector<std::string> want = expected(list.second, threeDimensional);
            // Having no list for a type is right just when none of its listed rows is expected for
            // this class.
            if (!gConstructionManager.getList(list.first, registered)) {
                EXPECT_TRUE(want.empty());
                continue;
            }
            EXPECT_EQ(named(*registered), want);
        }
    }
    // Registers for the three-dimensional class, then asks again as the two-dimensional one. The
    // lines must still be the three-dimensional list, with no row doubled or dropped.
    registerFor(true);
    gSystemConfig.setFull3D(false);
    gConstructionManager.registerAll();
    CountPtr<ConstructionArray> lines;
    // Asserted and not merely expected, because the next line dereferences the list.
    ASSERT_TRUE(gConstructionManager.getList(5, lines));
    EXPECT_EQ(named(*lines), expected(kTriedOrder.at(5), true)) << "registered once: a second call adds nothing";
}

TEST_F(TableTest, candidatesForSomeSelections)
{
    MathCone* cone = new MathCone;
    cone->setProjection(Projection::k3D);
    MathArc* arc = new MathArc;
    arc->setProjection(Projection::kXY);
    // The same kind of feature as the arc above but with another projection, to show that the
    // projection alone decides: row 101 is offered for the arc in XY and nothing for the one in
    // space.
    MathArc* arcInSpace = new MathArc;
    arcInSpace->setProjection(Projection::k3D);
    struct Case {
        const char* name;
        int32_t type;
        ParentResults parents;
        std::vector<int> rows;
        bool threeDimensionalOnly;
    };
    // Rows stand in the order they are tried, not by number. For a line and a circle, row 31 comes
    // before 23 and 24, as in the list for type 7. A minus sign means the same as in kTriedOrder,
    // so the cone gives five candidates with the three-dimensional class and four without.
    Case cases[] = {
        {"one point for a point", 7, parents({point(0, 0, 0)}), {1, 2, 3}, false},
        {"one circle for a point", 7, parents({circle(PosVec(), 1)}), {4}, false},
        {"one line for a point", 7, parents({line(PosVec(), PosVec(1, 0, 0))}), {5, 6, 7, 10}, false},
        {"a line and a circle for a point",
         7,
         parents({circle(PosVec(), 1), line(PosVec(), PosVec(1, 0, 0))}),
         {31, 23, 24},
         false},
        {"one cone for a point", 7, parents({CountPtr<MathFeat>(cone)}), {-14, 5, 6, 7, 10}, false},
        {"two points for a line", 5, parents({point(0, 0, 0), point(1, 0, 0)}), {72}, false},
        {"three points for a line", 5, parents({point(0, 0, 0), point(1, 0, 0), point(2, 0, 0)}), {83, 82}, false},
        {"two points for a distance", 4, parents({point(0, 0, 0), point(1, 0, 0)}), {47}, false},
        {"two circles for a distance",
         4,
         parents({circle(PosVec(), 1), circle(PosVec(5, 0, 0), 1)}),
         {47, 52, 53},
         false},
        {"two circles in space for a distance",
         4,
         parents({circle(PosVec(), 1, Projection::k3D), circle(PosVec(5, 0, 0), 1, Projection::k3D)}),
         {47},
         false},
        {"two lines for an angle",
         0,
         parents({line(PosVec(), PosVec(1, 0, 0)), line(PosVec(), PosVec(0, 1, 0))}),
         {84, 85, 86, 87},
         false},
        {"a plane alone for a line", 5, parents({plane(PosVec(), UnitVec(0, 0, 1))}), {-79}, false},
        {"a point and a line for a plane", 6, parents({point(0, 0, 0), line(PosVec(), PosVec(1, 0, 0))}), {115}, false},
        {"an arc in a plane for a circle", 1, parents({CountPtr<MathFeat>(arc)}), {101}, false},
        {"an arc in space for a circle", 1, parents({CountPtr<MathFeat>(arcInSpace)}), {}, false},
    };
    // The same parent features serve both rounds, so a selection that left something changed on
    // them could show up as a different answer in the second.
    for (bool threeDimensional : {true, false}) {
        registerFor(threeDimensional);
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (threeDimensional ? ", three-dimensional" : ", two-dimensional"));
            EXPECT_EQ(candidates(c.type, c.parents), expected(c.rows, threeDimensional));
        }
    }
}

TEST_F(TableTest, aRegisteredConstructionShowsItsTextAndBuildsItsResult)
{
    // Goes into the fixture's own text list, which TearDown replaces, so the entry does not
    // outlive the test.
    gCurrentText->insert("ConTwoPtLine", "Line Through Two Points");
    registerFor(false);
    ParentResults list = parents({point(0, 0, 0), point(3, 4, 0)});
    ConstructionArray found;
    CountPtr<Construction> used;
    // The caller supplies a result of the right kind, and the construction fills it in. Type 5 is
    // the type of a line.
    CountPtr<MathFeat> result = empty<MathLine>();
    ASSERT_TRUE(gConstructionManager.construct(5, list, found, used, result));
    ASSERT_TRUE(used.isValid());
    EXPECT_EQ(std::string(QuickString(used->getText()).c_str()), "Line Through Two Points");
    // The line ends at the second parent, so the order of the parents carries over to the result.
    EXPECT_TRUE(near(endOf(result), PosVec(3, 4, 0)));
}

}  // namespace
