/*
 * Tests single constructions, their criteria and the manager that picks among them, without the
 * table or any message box. The helpers build parent lists and constructions from new objects, all
 * for result type 7. Criteria may claim a parent while a list is being examined, so the order of
 * the criteria matters and the marks have to be gone afterwards. The manager tests then follow a
 * selection from the sorted candidates through the failed attempts to the one that builds the
 * result, using a run counter and the captured log as evidence.
 */
#include "constructions/Construction.h"
#include "constructions/ConstructionCriteria.h"
#include "constructions/ConstructionManager.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "string/QuickString.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Each raw pointer goes into a counted pointer here, so callers pass new objects inline and do not
// delete them.
ParentResults parents(std::initializer_list<MathFeat*> results)
{
    ParentResults list;
    for (MathFeat* r : results)
        list.append(CountPtr<MathFeat>(r));
    return list;
}

// True if no parent still carries the mark a claiming criterion sets. An empty list gives true as
// well.
bool noneUsed(ParentResults& list)
{
    ParentIterator walk(list);
    CountPtr<MathFeat> p;
    for (walk.first(); walk.get(p); walk.next())
        if (p->traits().isUsed())
            return false;
    return true;
}

// The key also serves as the text, and the type is fixed at 7. Criteria are added in the order
// given, which decides who claims a parent first. A null algorithm will do where just accepts() is
// tested.
CountPtr<Construction> construction(const char* key, uint32_t order, ConstructionAlgorithm algorithm,
                                    std::initializer_list<ConstructionCriteria*> criteria)
{
    CountPtr<Construction> c(new Construction(String(key), String(key), order, 7, algorithm));
    for (ConstructionCriteria* criterion : criteria)
        c->addCriterion(CountPtr<ConstructionCriteria>(criterion));
    return c;
}

TEST(Construction, claimingCriteriaTakeEachParentOnceAndClearTheirMarks)
{
    struct Case {
        const char* name;
        std::vector<int> kinds;  // 0 line, 1 circle, 2 cylinder, 3 point
        bool lineFirst;          // IsALine before IsARadius / IsAPos
        bool radius;             // IsARadius, else IsAPos
        bool accepted;
    };
    // The last two cases show that a claim is not taken back. With the line first, the cylinder is
    // claimed as the line and the circle is left for the radius. With the radius first, the
    // cylinder is claimed for its radius, and the circle left over is no line.
    const Case cases[] = {
        {"two lines, line and position", {0, 0}, true, false, false},
        {"line and circle, line and position", {0, 1}, true, false, true},
        {"cylinder and point, line and position", {2, 3}, true, false, true},
        {"cylinder and circle, line then radius", {2, 1}, true, true, true},
        {"cylinder and circle, radius then line", {2, 1}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParentResults list;
        for (int kind : c.kinds) {
            // The casts give all branches one type, since the conditional operator finds no common
            // type for pointers to sibling classes.
            MathFeat* r = kind == 0   ? static_cast<MathFeat*>(new MathLine)
                          : kind == 1 ? static_cast<MathFeat*>(new MathCircle)
                          : kind == 2 ? static_cast<MathFeat*>(new MathCylinder)
                                      : static_cast<MathFeat*>(new MathPoint);
            list.append(CountPtr<MathFeat>(r));
        }
        ConstructionCriteria* other = c.radius ? static_cast<ConstructionCriteria*>(new IsARadius)
                                               : static_cast<ConstructionCriteria*>(new IsAPos);
        // Just one branch is evaluated, so the raw criterion in other ends up in a single
        // construction.
        CountPtr<Construction> con = c.lineFirst
                                         ? construction("K", 10, nullptr, {new NumParents(2), new IsALine, other})
                                         : construction("K", 10, nullptr, {new NumParents(2), other, new IsALine});
        EXPECT_EQ(con->accepts(list), c.accepted);
        // Holds after a refusal as much as after an acceptance. A mark left behind would make the
        // parent look taken in the second call below.
        EXPECT_TRUE(noneUsed(list));
        EXPECT_EQ(con->accepts(list), c.accepted) << "the same answer twice";
    }
}

TEST(Construction, typeCountsAndCommonPlanes)
{
    ParentResults circles = parents({new MathCircle, new MathCircle});
    // The count is exact and not a minimum: two circles are refused where one is asked for, while
    // a circle beside a point passes.
    EXPECT_FALSE(IsFeatureType(1, 1).accepts(circles));
    ParentResults mixed = parents({new MathPoint, new MathCircle});
    EXPECT_TRUE(IsFeatureType(1, 1).accepts(mixed));
    ParentResults none;
    // An empty list satisfies a criterion that excludes a type, but not one that demands something
    // of all parents.
    EXPECT_TRUE(IsNotFeatureType(7).accepts(none));
    EXPECT_FALSE(AllPositional().accepts(none));
    EXPECT_TRUE(AllPositional().accepts(mixed));
    EXPECT_FALSE(AllLinear().accepts(mixed));
    EXPECT_TRUE(MinNumParents(2).accepts(mixed));
    EXPECT_FALSE(MinNumParents(3).accepts(mixed));

    // The common plane is judged with a current reference frame in place, so the frames are
    // installed before the cases run.
    installStartupRefFrames();
    struct Case {
        const char* name;
        int32_t a, b;
        bool accepted;
    };
    // Equal codes are not enough, since two features in 3D (code 0) have no common plane. Two with
    // code 4, none, do count as having one.
    const Case cases[] = {
        {"3D", 0, 0, false}, {"XY and ZX", 3, 2, false}, {"both none", 4, 4, true}, {"both XY", 3, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParentResults list = parents({new MathCircle, new MathCircle});
        ParentIterator walk(list);
        CountPtr<MathFeat> p;
        walk.first();
        walk.get(p);
        // The iterator hands out the feature the list shares, so setting the projection here
        // changes the parent itself.
        p->setProjection(c.a);
        walk.next();
        walk.get(p);
        p->setProjection(c.b);
        EXPECT_EQ(IsCommonTwoD().accepts(list), c.accepted);
    }
    // Takes away the frame the next check must do without, and leaves no frames behind for other
    // tests.
    gRefFrames.removeAll();
    ParentResults xy = parents({new MathCircle});
    CountPtr<MathFeat> only;
    ParentIterator walk(xy);
    walk.first();
    walk.get(only);
    only->setProjection(3);
    EXPECT_FALSE(IsCommonTwoD().accepts(xy)) << "no current frame";
    // A construction without criteria accepts nothing, rather than everything.
    EXPECT_FALSE(construction("K", 1, nullptr, {})->accepts(xy)) << "no criteria";
}

// Counts the runs of both algorithms below; set it to 0 before the calls to be counted.
int gRuns = 0;
bool failing(ParentResults&, CountPtr<MathFeat>&)
{
    ++gRuns;
    return false;
}
bool building(ParentResults&, CountPtr<MathFeat>& result)
{
    ++gRuns;
    // The form of 0.5 is a trace by which the test sees that this algorithm got the caller's
    // result.
    result->setForm(0.5);
    return true;
}

TEST(ConstructionManager, ordersByIdAndRunsTheFirstThatSucceeds)
{
    ConstructionManager manager;
    // The candidates come out as C, A, B: lower order ids first, and of two equal ids the one
    // added later goes ahead. D has the lowest id but needs two parents, so it is not offered for
    // one.
    CountPtr<Construction> a = construction("A", 10, failing, {new NumParents(1)});
    CountPtr<Construction> b = construction("B", 20, building, {new NumParents(1)});
    CountPtr<Construction> c = construction("C", 10, failing, {new NumParents(1)});
    CountPtr<Construction> d = construction("D", 5, building, {new NumParents(2)});
    for (const CountPtr<Construction>& x : {a, b, c, d})
        EXPECT_TRUE(manager.add(x));

    ParentResults one = parents({new MathPoint});
    ConstructionArray candidates;
    manager.findApplicable(7, one, candidates);
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < candidates.count(); ++i) {
        CountPtr<Construction> x;
        candidates.get(i, x);
        keys.push_back(std::string(QuickString(x->getKey()).c_str()));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "A", "B"}));

    LogCapture log;
    gRuns = 0;
    ConstructionArray tried;
    CountPtr<Construction> used;
    CountPtr<MathFeat> result(new MathPoint);
    ASSERT_TRUE(manager.construct(7, one, tried, used, result));
    EXPECT_EQ(&*used, &*b);
    // C and A fail, then B succeeds and ends the search.
    EXPECT_EQ(gRuns, 3);
    EXPECT_EQ(tried.count(), 3u) << "every applicable construction stays listed";
    EXPECT_EQ(result->getForm(), 0.5);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"construction: C failed ", "construction: A failed "}));

    // Parents no construction accepts, and a type without constructions: false, silent.
    ParentResults three = parents({new MathPoint, new MathPoint, new MathPoint});
    ConstructionArray empty;
    // Set beforehand to a known construction, so that a failing call that wrote to it would be
    // noticed.
    CountPtr<Construction> untouched = a;
    EXPECT_FALSE(manager.construct(7, three, empty, untouched, result));
    EXPECT_FALSE(manager.construct(3, one, empty, untouched, result));
    EXPECT_EQ(&*untouched, &*a);
    EXPECT_EQ(empty.count(), 0u);

    ConstructionArray named;
    // Asking by key runs that construction alone: A fails, and B is not tried in its place
    // although it would succeed.
    EXPECT_FALSE(manager.constructNamed(7, one, named, used, result, String("A")));
    EXPECT_EQ(log.lines().back(), "construction: A failed ");
    named.removeAll();
    EXPECT_TRUE(manager.constructNamed(7, one, named, used, result, String("B")));
    named.removeAll();
    // An unknown key is a plain failure.
    EXPECT_FALSE(manager.constructNamed(7, one, named, used, result, String("Z")));
    // Running a construction without an algorithm returns false instead of calling through a null
    // pointer.
    EXPECT_FALSE(Construction(String("N"), String("N"), 1, 7, nullptr).run(one, result));
}

}  // namespace
