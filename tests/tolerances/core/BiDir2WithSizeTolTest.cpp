/*
 * Checks a tolerance that adds a size part, held as a radius or a diameter, to the x, y and z
 * parts of a centre. The parts come from one helper that makes them pass, fail or be unset, and
 * the fixture joins them with a matching size axis. Evaluating judges all four parts and combines
 * them, while the stored values are read from the parts themselves. The record test sends an
 * evaluated tolerance through the type-code factory and then feeds altered key lists to fresh
 * objects, which must be taken whole or left untouched.
 */
#include "tolerances/core/BiDir2WithSizeTol.h"

#include "ToleranceFixture.h"
#include "tolerances/core/ToleranceKinds.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace toltest;

constexpr double kSizedMissing = kTolMissing;

enum SizedPart { kIn, kOut, kNone };

// Nominal 10, zones 0.05 and 0.1, judged in steps of 0.001 mm.
BiDirTol sizedPart(int16_t axis, SizedPart state)
{
    // The limits are 9.95 and 10.1: 10.01 lies inside and 10.2 above. Leaving out the upper zone
    // alone makes the part unset.
    return BiDirTol(4, 7, axis, state == kOut ? 10.2 : 10.01, 10.0, 0.05, state == kNone ? kSizedMissing : 0.1, 0);
}

class BiDir2WithSizeTolTest : public ToleranceTest {
protected:
    void SetUp() override
    {
        ToleranceTest::SetUp();
        display().setMmDisplayRes(0.001);
    }
    // The radius flag also picks the axis id of the size part, 6 for a radius and 4 for a
    // diameter, so the two agree.
    static BiDir2WithSizeTol make(SizedPart x, SizedPart y, SizedPart z, SizedPart size, bool radius = false)
    {
        return BiDir2WithSizeTol(4, 7, sizedPart(0, x), sizedPart(1, y), sizedPart(2, z),
                                 sizedPart(radius ? 6 : 4, size), radius, 3);
    }
};

TEST_F(BiDir2WithSizeTolTest, theCentreAndTheSizeAreJudgedEachByItself)
{
    struct Case {
        const char* name;
        SizedPart x, y, z, size;
        int32_t result;
        bool unsetAll;
    };
    // A failing size fails the whole even with the centre inside its limits, and a set size alone
    // keeps the tolerance from counting as wholly unset.
    const Case cases[] = {
        {"x, y and size pass, z unset", kIn, kIn, kNone, kIn, kTolPass, false},
        {"the size fails, the centre within its limits", kIn, kIn, kIn, kOut, kTolFail, false},
        {"y fails", kIn, kOut, kNone, kIn, kTolFail, false},
        {"all unset", kNone, kNone, kNone, kNone, kTolPass, true},
        {"only the size set", kNone, kNone, kNone, kIn, kTolPass, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiDir2WithSizeTol tol = make(c.x, c.y, c.z, c.size);
        EXPECT_EQ(tol.evaluate(), c.result);
        EXPECT_EQ(tol.getResult(), c.result);
        // The size keeps its own result: in the row where y fails it still passes, and an unset
        // size passes as well.
        EXPECT_EQ(tol.getSizeTol().getResult(), c.size == kOut ? kTolFail : kTolPass);
        EXPECT_FALSE(tol.isUnset());
        EXPECT_EQ(tol.isUnsetAt(-1), c.unsetAll);
        EXPECT_EQ(tol.isUnsetAt(2), c.z == kNone);
        // Index 3 is the size, following x, y and z at 0 to 2; 4 is already past the last part.
        EXPECT_EQ(tol.isUnsetAt(3), c.size == kNone);
        EXPECT_FALSE(tol.isUnsetAt(4));
        EXPECT_FALSE(tol.isUnsetAt(-2));
    }
}

TEST_F(BiDir2WithSizeTolTest, theSizeAnswersAsTheRadiusOrTheDiameterItHolds)
{
    BiDir2WithSizeTol radius = make(kIn, kIn, kIn, kIn, true);
    EXPECT_EQ(radius.getToleranceType(), kTolTypeBiDir2WithSize);
    EXPECT_EQ(radius.getToleranceGroup(), kTolGroupPosition);
    EXPECT_EQ(radius.getProjection(), 3);
    EXPECT_TRUE(radius.isRadius());
    // A size held as a radius answers no diameter value at all, rather than twice the radius.
    for (double value :
         {radius.values().diameter.nominal, radius.values().diameter.actual, radius.values().diameter.deviation,
          radius.values().diameter.upper, radius.values().diameter.lower})
        EXPECT_EQ(value, kSizedMissing);
    // As stored, not halved.
    EXPECT_NEAR(radius.values().radius.nominal, 10.0, 1e-12);
    EXPECT_NEAR(radius.values().radius.actual, 10.01, 1e-12);
    EXPECT_NEAR(radius.values().radius.deviation, 0.01, 1e-12);
    EXPECT_NEAR(radius.values().radius.lower, 9.95, 1e-12);
    EXPECT_NEAR(radius.values().radius.upper, 10.1, 1e-12);
    EXPECT_NEAR(radius.values().x.upper, 10.1, 1e-12);

    BiDir2WithSizeTol diameter = make(kIn, kIn, kIn, kIn);
    EXPECT_EQ(diameter.values().radius.nominal, kSizedMissing);
    EXPECT_NEAR(diameter.values().diameter.nominal, 10.0, 1e-12);
    EXPECT_EQ(narrow(diameter.getNameText()), "Bidirectional");
    EXPECT_EQ(narrow(diameter.getAbbrevText()), "BiDir");

    // The axis of the size part decides the texts: with kWidthAxis the same class calls itself
    // "Width".
    BiDir2WithSizeTol width(4, 7, sizedPart(0, kIn), sizedPart(1, kIn), sizedPart(2, kIn),
                            sizedPart(BiDir2WithSizeTol::kWidthAxis, kIn), false, 0);
    EXPECT_EQ(narrow(width.getNameText()), "Width");
    EXPECT_EQ(narrow(width.getAbbrevText()), "Width");
}

TEST_F(BiDir2WithSizeTolTest, aRecordComesBackPartByPartAndIsTakenOnlyWhenSound)
{
    // y at 10.2 is the one failing part; the size, 5.5 within 5.125 to 5.75, passes.
    BiDir2WithSizeTol source(4, 7, sizedPart(0, kIn), sizedPart(1, kOut), sizedPart(2, kNone),
                             BiDirTol(4, 7, 6, 5.5, 5.25, 0.125, 0.5, 0), true, 2);
    source.evaluate();
    // Built from the type code alone with ids 0 and 15, so the values checked below have to come
    // from the record.
    CountPtr<Tol> made = createToleranceOfType(kTolTypeBiDir2WithSize, 0, 15);
    // Points into the object that made holds, so made has to outlive it.
    BiDir2WithSizeTol* back = tolAs<BiDir2WithSizeTol>(made);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(roundTrip(source, *back));
    EXPECT_EQ(back->getResult(), kTolFail);
    EXPECT_EQ(back->getFeatureId(), 4);
    EXPECT_EQ(back->getProjection(), 2);
    EXPECT_TRUE(back->isRadius());
    EXPECT_EQ(back->getYTol().getResult(), kTolFail);
    EXPECT_TRUE(back->isUnsetAt(2));
    EXPECT_EQ(back->getSizeTol().getAxisId(), 6);
    EXPECT_EQ(back->getSizeTol().storedNom(), 5.25);
    EXPECT_EQ(back->getSizeTol().storedUpperZone(), 0.5);
    // 10.01 has no exact binary form, so plain equality shows that the stored number came back
    // unrounded and unchanged.
    EXPECT_EQ(back->getXTol().storedAct(), 10.01);

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The flag for the kind of size is one byte and the projection four. The projection's key is
    // "m_projection" here, not the "m_feat_projection" of the tolerance without a size.
    const Keys good = baseKeys(kTolTypeBiDir2WithSize, kTolGroupPosition) + partKeys(1, 1, 0.1, 0.1, 0) +
                      partKeys(2, 2, 0.1, 0.1, 1) + partKeys(3, 3, 0.1, 0.1, 2) + partKeys(10, 10, 0.1, 0.1, 4) +
                      Keys{{"m_isRadius", i8(0)}, {"m_projection", i32(3)}};
    // The base is keys 0-6, then twelve per part: the size from 43.
    struct Case {
        const char* name;
        Keys keys;
        bool accepted;
        int32_t projection;
    };
    // The projection may be absent and then reads as 0, but without the kind of size the record is
    // refused, since the size could not be told as radius or diameter. Index 43 is 7 base keys
    // plus three parts of twelve, and 43 + 7 is the size's actual. The row without a size also
    // lacks the projection, which by itself would be accepted.
    const Case cases[] = {
        {"whole record", good, true, 3},
        {"without the projection", without(good, "m_projection"), true, 0},
        {"without the kind of size", without(good, "m_isRadius"), false, 0},
        {"projection 5", with(good, "m_projection", i32(5)), false, 0},
        {"size of another type", withAt(good, 43, i32(kTolTypeAngle)), false, 0},
        {"size's actual not finite", withAt(good, 43 + 7, f64(kNaN)), false, 0},
        {"size missing", Keys(good.begin(), good.begin() + 43) + Keys{{"m_isRadius", i8(0)}}, false, 0},
        {"claims type 1", with(good, "m_toleranceType", i32(kTolTypeBiDir2)), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiDir2WithSizeTol tol(1, 5);
        EXPECT_EQ(readKeys(tol, c.keys), c.accepted);
        EXPECT_EQ(tol.getProjection(), c.projection);
        EXPECT_EQ(tol.getFeatureId(), c.accepted ? 7 : 1);
        // The first and the last part are both checked: a fault in the size, read after x, must
        // still leave x at its initial 0.
        EXPECT_EQ(tol.getXTol().storedNom(), c.accepted ? 1.0 : 0.0);
        EXPECT_EQ(tol.getSizeTol().storedNom(), c.accepted ? 10.0 : 0.0);
    }
}

}  // namespace
