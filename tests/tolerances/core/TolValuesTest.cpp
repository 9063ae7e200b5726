/*
 * Checks the set of figures that tolerance kinds hand out through values(). One test builds a
 * tolerance of each listed kind, turns the quantities that are not missing into a string of names
 * and compares it with the expected list, so an extra quantity fails as surely as an absent one.
 * The other looks at the numbers themselves and follows the parts of a composite into the
 * quantities they supply. Both build their parts with the same helper, whose lower and upper zones
 * differ.
 */
#include "tolerances/core/TolValues.h"

#include "ToleranceFixture.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/FormTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"
#include "tolerances/core/RunoutTol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace toltest;

// One field other than the missing marker is enough, so a quantity filled only in part is still
// reported and cannot slip past the comparison.
bool given(const TolFigures& f)
{
    return f.nominal != kTolMissing || f.actual != kTolMissing || f.deviation != kTolMissing ||
           f.upper != kTolMissing || f.lower != kTolMissing;
}

// The reference text is not considered: a zone without numbers counts as not given even though its
// reference reads "DNA".
bool given(const TolZone& z) { return z.actual != kTolMissing || z.zone != kTolMissing; }

// The names of the quantities a record gives, in the record's order.
std::string givenQuantities(const TolValues& v)
{
    // The tables fix the order of the output: figures first, then zones, then single numbers.
    // Expected strings must follow it, which is why "bonus" comes after "truePosition". A quantity
    // added to TolValues needs a row here, or the tests will not notice it.
    const std::pair<const char*, const TolFigures*> figures[] = {
        {"x", &v.x},           {"y", &v.y},
        {"z", &v.z},           {"xDist", &v.xDist},
        {"yDist", &v.yDist},   {"zDist", &v.zDist},
        {"lDist", &v.lDist},   {"angle", &v.angle},
        {"radius", &v.radius}, {"diameter", &v.diameter},
        {"length", &v.length}, {"width", &v.width},
    };
    const std::pair<const char*, const TolZone*> zones[] = {
        {"truePosition", &v.truePosition},
        {"form", &v.form},
        {"runout", &v.runout},
        {"parallelism", &v.parallelism},
        {"perpendicularity", &v.perpendicularity},
        {"angularity", &v.angularity},
        {"concentricity", &v.concentricity},
    };
    const std::pair<const char*, double> scalars[] = {
        {"truePositionUpper", v.truePositionUpper},
        {"truePositionLower", v.truePositionLower},
        {"bonus", v.bonus},
        {"angularityNominal", v.angularityNominal},
    };
    std::string out;
    // The separating space goes in front of a name unless it is the first, so the result has no
    // stray space and a kind that gives nothing yields an empty string.
    const auto add = [&out](const char* name) { out += out.empty() ? name : std::string(" ") + name; };
    for (const auto& [name, f] : figures)
        if (given(*f))
            add(name);
    for (const auto& [name, z] : zones)
        if (given(*z))
            add(name);
    for (const auto& [name, value] : scalars)
        if (value != kTolMissing)
            add(name);
    return out;
}

class TolValuesTest : public ToleranceTest {
protected:
    // Takes the actual before the nominal. The zones are 0.05 below and 0.03 above, unequal so
    // that swapped limits are noticed.
    static BiDirTol part(double actual, double nominal) { return BiDirTol(1, 1, 0, actual, nominal, 0.05, 0.03, 0); }
};

// Each kind fills what it judges and leaves every other quantity missing, so a report field of
// another kind stays blank. The reference kinds answer as forms too, as their base does.
TEST_F(TolValuesTest, eachKindGivesOnlyTheQuantitiesItJudges)
{
    const BiDirTol a = part(10.02, 10.0), b = part(20.0, 20.01), c = part(30.0, 30.0), d = part(5.0, 5.0),
                   e = part(2.0, 2.0);
    struct Case {
        const char* name;
        // Tolerances are made when their row runs. The lambdas hold the parts by reference, so the
        // table must not outlive them.
        std::function<std::unique_ptr<Tol>()> make;
        const char* quantities;
    };
    // The flag after the size part chooses radius over diameter. Coplanarity reports its figure as
    // parallelism, and the composites with distances give x, y and z besides the distances.
    const Case cases[] = {
        {"none", [] { return std::make_unique<Tol>(1, 1); }, ""},
        {"bidirectional position", [&] { return std::make_unique<BiDir2Tol>(1, 1, a, b, c, 3); }, "x y z"},
        {"position with a diameter", [&] { return std::make_unique<BiDir2WithSizeTol>(1, 1, a, b, c, d, false, 3); },
         "x y z diameter"},
        {"position with a radius", [&] { return std::make_unique<BiDir2WithSizeTol>(1, 1, a, b, c, d, true, 3); },
         "x y z radius"},
        {"three distances",
         [&] { return std::make_unique<BiDir3Tol>(1, 1, a, b, c, d, kTolTypeBiDir3Distance, kTolGroupDistance, 3); },
         "x y z xDist yDist zDist lDist"},
        {"four parts",
         [&] { return std::make_unique<BiDir4Tol>(1, 1, a, b, c, d, e, kTolTypeBiDir4, kTolGroupPosition, 3); },
         "x y z xDist yDist zDist lDist length width"},
        {"angle", [] { return std::make_unique<AngleTol>(1, 1, 0, 0.5, 0.5, 0.01, 0.01, 0); }, "angle"},
        {"true position", [] { return std::make_unique<RFSTol>(1, 1, 1.0, 2.0, 0.0, 1.0, 2.0, 0.0, 0.05, 3); },
         "x y z truePosition"},
        {"maximum material, a bore's diameter",
         [&] { return std::make_unique<MMCTol>(1, 1, 1.0, 2.0, 0.0, 1.0, 2.0, 0.0, 0.05, d, false, false, 3); },
         "x y z diameter truePosition truePositionUpper bonus"},
        {"circularity", [] { return std::make_unique<FormTol>(1, 1, 0.01, 0.02); }, "form"},
        {"perpendicularity", [] { return std::make_unique<PerpendicularityTol>(1, 1, 0.02, 2, 7); },
         "form perpendicularity"},
        {"coplanarity", [] { return std::make_unique<CoplanarityTol>(1, 1, 0.02, 2, 7); }, "form parallelism"},
        {"runout", [] { return std::make_unique<RunoutTol>(1, 1, 0.02, 2, 7); }, "form runout"},
        {"concentricity", [] { return std::make_unique<ConcentricityTol>(1, 1, 0.02, 2, 7); }, "form concentricity"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::unique_ptr<Tol> tol = k.make();
        const TolValues v = tol->values();
        EXPECT_EQ(givenQuantities(v), k.quantities);
        // No feature answers the finder: every reference is gone.
        for (const TolZone* z : {&v.runout, &v.parallelism, &v.perpendicularity, &v.concentricity})
            EXPECT_STREQ(z->reference, "DNA");
    }
}

// A composite's quantity is its part as the part shows itself: nominal, actual, actual minus
// nominal and the limits nominal - lower zone, nominal + upper zone.
TEST_F(TolValuesTest, aCompositesQuantityIsItsPartsFigures)
{
    // The five parts have different nominals, so a quantity taken from the wrong part gives a
    // wrong number. The fourth part has a nominal of 5.0 and the fifth one of 2.0.
    const BiDir4Tol tol(1, 1, part(10.02, 10.0), part(20.0, 20.01), part(30.0, 30.0), part(5.004, 5.0), part(1.9, 2.0),
                        kTolTypeBiDir4, kTolGroupPosition, 3);
    const TolValues v = tol.values();
    struct Expected {
        const char* name;
        // Refers into the TolValues object above, which therefore has to stay alive while the
        // table is used.
        const TolFigures& figures;
        double nominal, actual;
    };
    // One part can feed several quantities: the first gives x and xDist, the fourth gives lDist
    // and length. For x the deviation is 10.02 - 10.0 = 0.02 and the limits are 9.95 and 10.03.
    const Expected expected[] = {
        {"x", v.x, 10.0, 10.02},        {"xDist", v.xDist, 10.0, 10.02},  {"y", v.y, 20.01, 20.0},
        {"lDist", v.lDist, 5.0, 5.004}, {"length", v.length, 5.0, 5.004}, {"width", v.width, 2.0, 1.9},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_NEAR(e.figures.nominal, e.nominal, 1e-9);
        EXPECT_NEAR(e.figures.actual, e.actual, 1e-9);
        // The sign matters: the width measures 1.9 against 2.0 and must give -0.1.
        EXPECT_NEAR(e.figures.deviation, e.actual - e.nominal, 1e-9);
        EXPECT_NEAR(e.figures.lower, e.nominal - 0.05, 1e-9);
        EXPECT_NEAR(e.figures.upper, e.nominal + 0.03, 1e-9);
    }
}

}  // namespace
