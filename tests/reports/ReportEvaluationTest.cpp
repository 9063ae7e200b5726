// Evaluating a report formula by name, and the tolerance lookups every formula family shares.
#include "ReportFixture.h"
#include "ToleranceFixture.h"

#include "reports/ReportLookups.h"
#include "support/TestSupport.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/OrientTol.h"

#include <functional>
#include <vector>

namespace {

// The fixture does not reset this count, so a test has to set it to 0 before it starts counting.
int32_t gHandlerRuns = 0;

// Writes the valid cell and nothing else. The text, label, value and kind a test then sees are
// therefore what the evaluation gives when a handler leaves those cells alone.
int32_t countingHandler(ParamList&, ParamList& output, ParamList&)
{
    ++gHandlerRuns;
    output.setInt(kCellValid, 1);
    return 1;
}

// Makes its strings, then reads an input cell nobody gave.
int32_t throwingHandler(ParamList& input, ParamList& output, ParamList&)
{
    // Both strings go into the output cells as bare pointers, with no owner in this function.
    // Reading cell 3 then throws, so the valid cell is not written and the release is left to the
    // code that ran the handler.
    output.setPointer(kCellText, new String("made"));
    output.setPointer(kCellLabel, new String("made too"));
    double missing = 0.0;
    input.getDouble(3, missing);
    output.setInt(kCellValid, 1);
    return 1;
}

class ReportEvaluationTest : public ReportFormulaTest {
protected:
    // Starts the bus's formula table again from before the formulas, for handlers of a test's own.
    void withoutFormulas()
    {
        // The old scope has to end before the new one starts. Assigning straight from make_unique
        // would construct the new scope while the old one still stands, and then end the old one
        // underneath it.
        mRegistrations.reset();
        mRegistrations = std::make_unique<BusRegistrationScope>();
    }
};

// The four causes must look alike to the caller. The kind stays at 17, its start value in
// Evaluated, which shows that a failure does not touch it, while the text and label start empty
// and are overwritten.
TEST_F(ReportEvaluationTest, aFailedEvaluationGivesTheMissingValueAndDnaAndKeepsTheKind)
{
    CountPtr<Feature> bare = circle(PosVec(1.0, 2.0, 0.0), 5.0);
    struct Case {
        const char* what;
        CountPtr<Feature> feature;
        const char* name;
    };
    for (const Case& c :
         {Case{"empty feature", CountPtr<Feature>(), "rptx"}, Case{"unregistered", bare, "rptnosuch"},
          Case{"tolerance field without tolerances", bare, "GTF_namex"}, Case{"not valid", bare, "rptnomtp"}}) {
        SCOPED_TRACE(c.what);
        const Evaluated e = eval(c.feature, c.name);
        EXPECT_FALSE(e.valid);
        EXPECT_EQ(e.value, kReportMissing);
        EXPECT_EQ(e.text, "DNA");
        EXPECT_EQ(e.label, "DNA");
        EXPECT_EQ(e.kind, 17);
    }
}

TEST_F(ReportEvaluationTest, aStoppedBusLogsTheNameAndFails)
{
    // SetUp has registered rptx and set the bus running, so the stop alone is what makes this
    // evaluation fail.
    G_moduleState = false;
    LogCapture log;
    const Evaluated e = eval(circle(PosVec(), 1.0), "rptx");
    G_moduleState = true;
    EXPECT_FALSE(e.valid);
    EXPECT_EQ(e.text, "DNA");
    EXPECT_TRUE(log.contains("CMD_Execute error, cmd = rptx"));
}

// Only a name beginning with G, T, F in any case is refused without tolerances, and before any
// handler runs; a valid handler that writes no text or label gives empty ones.
TEST_F(ReportEvaluationTest, toleranceFieldNamesNeedTolerancesBeforeAHandlerRuns)
{
    withoutFormulas();
    const char* const refused[] = {"GTF_devx", "gtf_DEVX", "Gtf_Devx"};
    // Near misses of the prefix: GTX differs in its third letter, and GT and G end before it. They
    // must reach the handler although the circle has no tolerances yet.
    const char* const asked[] = {"GTX", "GT", "G"};
    for (const char* name : refused)
        CMD_RegisterFormula(name, countingHandler);
    for (const char* name : asked)
        CMD_RegisterFormula(name, countingHandler);
    CountPtr<Feature> f = circle(PosVec(), 1.0);
    gHandlerRuns = 0;
    for (const char* name : refused)
        EXPECT_FALSE(eval(f, name).valid) << name;
    // A count of 0 shows that the refusal comes before the call. A result thrown away after the
    // handler ran would look just as invalid.
    EXPECT_EQ(gHandlerRuns, 0);
    for (const char* name : asked) {
        const Evaluated e = eval(f, name);
        EXPECT_TRUE(e.valid) << name;
        EXPECT_EQ(e.text, "");
        EXPECT_EQ(e.label, "");
        // The handler wrote neither cell, so the value and the kind both come from the evaluation,
        // which has replaced the 17 in Evaluated by kReportLength.
        EXPECT_EQ(e.value, kReportMissing);
        EXPECT_EQ(e.kind, kReportLength);
    }
    EXPECT_EQ(gHandlerRuns, 3);

    // One tolerance of another sort is enough to open these names. Their three runs add to the
    // three above, which makes 6.
    f->tolerances().add(share(new PerpendicularityTol(1, 1, 0.05, 6, 2)));
    for (const char* name : refused)
        EXPECT_TRUE(eval(f, name).valid) << name;
    EXPECT_EQ(gHandlerRuns, 6);
}

// The strings a handler made before it threw are released (the sanitizer tree checks leaks).
TEST_F(ReportEvaluationTest, aHandlerThatThrowsIsAFailedEvaluationNamedInTheLog)
{
    withoutFormulas();
    CMD_RegisterFormula("rptthrows", throwingHandler);
    LogCapture log;
    const Evaluated e = eval(circle(PosVec(), 1.0), "rptthrows");
    EXPECT_FALSE(e.valid);
    EXPECT_EQ(e.text, "DNA");
    EXPECT_EQ(e.label, "DNA");
    EXPECT_TRUE(log.contains("rptthrows"));
}

using namespace toltest;

// A bidirectional position tolerance given in polar components, read as a stored record.
CountPtr<Tol> polarPosition()
{
    // The polar flag comes from the stored keys, since the constructor below is not given one. The
    // checks are EXPECT because ASSERT returns without a value and does not compile in a function
    // that returns one.
    Keys keys = with(baseKeys(kTolTypeBiDir2, kTolGroupPosition), "m_isPolar", i8(1));
    for (int16_t axis = 0; axis < 3; ++axis)
        keys = keys + partKeys(1.0, 1.0, 0.1, 0.1, axis);
    keys = keys + Keys{{"m_feat_projection", i32(Projection::kXY)}};
    CountPtr<Tol> tol(new BiDir2Tol(1, 1));
    EXPECT_TRUE(readKeys(*tol, keys));
    EXPECT_TRUE(tol->isPolar());
    return tol;
}

using Lookup = bool (*)(const CountPtr<Feature>&, CountPtr<Tol>&);

TEST_F(ReportEvaluationTest, lookupsTakeTheFirstMatchAndHandItBack)
{
    const BiDirTol x = part(0, 1.0, 1.0), y = part(1, 2.0, 2.0), z = part(2, 0.0, 0.0);
    const CountPtr<Tol> cartesian = share(new BiDir2Tol(1, 1, x, y, z, Projection::kXY));
    // X is blank here, while the type 17 tolerance below has X and Y set. A lookup that fell back
    // to type 17 for a missing X would answer true, so the table can tell the two apart.
    const CountPtr<Tol> dist16 = share(new BiDir3Tol(1, 4, blankPart(0), y, z, part(3, 5.0, 5.0),
                                                     kTolTypeBiDir3Distance, kTolGroupDistance, Projection::kXY));
    const CountPtr<Tol> dist17 = share(new BiDir4Tol(1, 4, x, y, z, part(3, 5.0, 5.0), part(4, 1.0, 1.0),
                                                     kTolTypeBiDir4Distance, kTolGroupDistance, Projection::kXY));
    const CountPtr<Tol> byRadius =
        share(new BiDir2WithSizeTol(1, 1, x, y, z, part(3, 5.0, 5.0), true, Projection::kXY));
    const CountPtr<Tol> byDiameter = share(new RFSWithSizeTol(1, 1, 1.0, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1,
                                                              part(3, 10.0, 10.0), false, false, Projection::kXY));
    const CountPtr<Tol> trueOnly = share(new RFSTol(1, 1, 1.0, 2.0, 0.0, 1.0, 2.0, 0.0, 0.1, Projection::kXY));
    const CountPtr<Tol> polar = polarPosition();
    struct Case {
        const char* what;
        std::vector<CountPtr<Tol>> tolerances;
        Lookup lookup;
        bool holds;
        // What the lookup must leave in its second argument. It is not tied to the answer: a
        // lookup that says false may still hand back the tolerance that decided it.
        CountPtr<Tol> handedBack;
    };
    // The order of adding does not settle every case. From {dist17, dist16} and {byDiameter,
    // byRadius} the second entry is handed back, but between polar and cartesian, or trueOnly and
    // cartesian, the first one added decides.
    const Case cases[] = {
        {"a polar first position tolerance hides a Cartesian one",
         {polar, cartesian},
         hasCartesianBidirPositionTol,
         false,
         polar},
        {"the polar one is polar", {polar, cartesian}, hasPolarBidirPositionTol, true, polar},
        {"Cartesian", {cartesian}, hasCartesianBidirPositionTol, true, cartesian},
        {"a true position first hides the bidirectional X", {trueOnly, cartesian}, hasBidirTolX, false, trueOnly},
        {"a true position answers X for the whole", {trueOnly}, hasPositionTolX, true, trueOnly},
        {"type 16 decides though its X is blank", {dist17, dist16}, hasDistTolX, false, dist16},
        {"type 16 with Y set", {dist17, dist16}, hasDistTolY, true, dist16},
        {"type 17 without a type 16", {dist17}, hasDistTolX, true, dist17},
        {"the first size tolerance gives a radius", {byDiameter, byRadius}, isSizeTolRadius, true, byRadius},
        {"so it is no diameter", {byDiameter, byRadius}, isSizeTolDiameter, false, byRadius},
        {"a diameter alone", {byDiameter}, isSizeTolDiameter, true, byDiameter},
        {"no angularity kind exists", {cartesian, byDiameter}, hasAngularityTol, false, CountPtr<Tol>()},
        {"nothing found", {cartesian}, hasTruePositionTol, false, cartesian},
        {"no tolerances", {}, hasPositionTolX, false, CountPtr<Tol>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountPtr<Feature> f = circle(PosVec(1.0, 2.0, 0.0), 5.0);
        for (const CountPtr<Tol>& t : c.tolerances)
            f->tolerances().add(t);
        // Starts as a valid tolerance the feature does not have, so a lookup that finds nothing
        // has to empty it. From an empty start, a lookup that never wrote its result would pass.
        CountPtr<Tol> tol = share(new Tol(9, 9));
        EXPECT_EQ(c.lookup(f, tol), c.holds);
        EXPECT_EQ(tol.isValid(), c.handedBack.isValid());
        // A mismatch has been reported by the check above; this guard only keeps an empty pointer
        // from being dereferenced. Addresses are compared, so an equal copy does not pass.
        if (tol.isValid() && c.handedBack.isValid()) {
            EXPECT_EQ(&*tol, &*c.handedBack);
        }
    }
}

// The tolerance searched for stands right behind the empty entry, so a walk that skipped empty
// entries would find it and fail the test.
TEST_F(ReportEvaluationTest, anEmptyEntryEndsEveryWalk)
{
    const CountPtr<Tol> perpendicularity = share(new PerpendicularityTol(1, 1, 0.05, 6, 2));
    ToleranceList list;
    list.append(CountPtr<Tol>());
    list.append(perpendicularity);
    CountPtr<Tol> tol;
    EXPECT_FALSE(findTolOfType(list, kTolTypePerpendicularity, tol));
    EXPECT_FALSE(findTolOfGroup(list, kTolGroupPerpendicularity, tol));
    EXPECT_FALSE(tol.isValid());
    // With the front entry gone the same search succeeds, which shows that the empty entry alone
    // had stopped it.
    list.popFront(tol);
    EXPECT_TRUE(findTolOfType(list, kTolTypePerpendicularity, tol));
    EXPECT_EQ(&*tol, &*perpendicularity);
}

}  // namespace
