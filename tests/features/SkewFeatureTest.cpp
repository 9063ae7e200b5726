/*
 * Checks the skew line, which shares its type with a line but has its own type code, texts and
 * minimum point count, and then how it aligns the coordinate system. skewLine() builds a feature
 * with fixed ends, applyAlignment() is called on it, and CoordinateSystemFake records the request,
 * so the tests can see which code was passed or that nothing was asked at all.
 */
#include "FeatureFixture.h"

#include "features/core/SkewFeature.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathLine.h"
#include "misc/SetupSettings.h"
#include "programs/core/UndoStack.h"
#include "support/fakes/CoordinateSystemFake.h"
#include "text/TextList.h"

#include <cmath>
#include <string>

namespace {

std::string skewStr(const String& s) { return QuickString(s).c_str(); }

std::string skewKey(const char* key)
{
    // Without a current text list the key itself is the expected text.
    return skewStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

}  // namespace

class SkewFeatureTest : public FeatureTest {
protected:
    static CountPtr<Feature> skewLine(int32_t projection)
    {
        CountPtr<Feature> f(new SkewFeature);
        // The id reappears in the request that the fake records.
        f->setId(7);
        MathLine& line = static_cast<MathLine&>(*f->getMathFeat());
        line.setStartPos(PosVec(0, 0, 0));
        line.setEndPos(PosVec(0, 1, 2));
        line.setProjection(projection);
        return f;
    }
    CoordinateSystemFake mDatum;
};

TEST_F(SkewFeatureTest, aSkewLineIsALineOfItsOwnCode)
{
    SkewFeature skew;
    EXPECT_EQ(skew.getTypeCode(), 12);
    EXPECT_EQ(skew.getType(), 5);
    EXPECT_EQ(skewStr(skew.getTypeText()), skewKey("TypeSkew"));
    EXPECT_EQ(skewStr(skew.getPrintedTypeText()), skewKey("PrintedTypeSkew"));
    EXPECT_EQ(std::string(skew.getProbePrompt().c_str()), "ProbeSkew");
    EXPECT_EQ(std::string(skew.getConstructPrompt().c_str()), "ConstructSkew");
    EXPECT_EQ(skew.getMinPoints(), 2);
    const int32_t line = gSetupSettings->getFwdLine();
    // Three more than the line's own setting, so the two can't be equal and the check shows which
    // one is used.
    gSetupSettings->setMinSkewPts(line + 3);
    EXPECT_EQ(skew.getMinPoints(), line + 3) << "the skew setting, whatever the line's is";
    CountPtr<Feature> copy(new SkewFeature(skew));
    EXPECT_EQ(copy->getTypeCode(), 12);
}

TEST_F(SkewFeatureTest, theRotatedSkewTurnsTheFirstAxisOfTheLinesPlane)
{
    struct Case {
        int32_t projection;
        bool rotated;
        int32_t code;  // -1: refused before the coordinate system is asked
    };
    // With rotated set, the code follows the plane: XY gives 0, YZ gives 1 and ZX gives 2, and
    // without a plane the request is refused. Without it the code is 6, and a line in space is
    // accepted too.
    const Case cases[] = {
        {Projection::kXY, true, 0},  {Projection::kYZ, true, 1},    {Projection::kZX, true, 2},
        {Projection::k3D, true, -1}, {Projection::kNone, true, -1}, {Projection::kYZ, false, 6},
        {Projection::k3D, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection * 10 + c.rotated);
        // The fake keeps its records, so it is cleared to make the counts below belong to this
        // case.
        mDatum.clear();
        CountPtr<Feature> f = skewLine(c.projection);
        EXPECT_EQ(f->applyAlignment(c.rotated), c.code >= 0);
        if (c.code < 0) {
            EXPECT_TRUE(mDatum.skews.empty());
            // Nothing was recorded, so there is no skews[0] to look at.
            continue;
        }
        ASSERT_EQ(mDatum.skews.size(), 1u);
        EXPECT_EQ(mDatum.skews[0].code, c.code);
        EXPECT_EQ(mDatum.skews[0].rotated, c.rotated);
        EXPECT_EQ(mDatum.skews[0].id, 7);
        EXPECT_EQ(mDatum.skews[0].largestAxis, -1);
        EXPECT_NE(mDatum.skews[0].result, &*f->getMathFeat()) << "a copy of the line";
    }
    mDatum.clear();
    // Makes the fake turn the request down.
    mDatum.answer = false;
    EXPECT_FALSE(skewLine(Projection::kXY)->applyAlignment(false)) << "a refusal reaches the caller";
}
