#include "FeatureFixture.h"

#include "features/SkewFeature.h"
#include "geometry/Datum.h"
#include "geometry/DatumLinks.h"
#include "geometry/MathLine.h"
#include "misc/SetupSettings.h"
#include "programs/UndoStack.h"
#include "text/TextList.h"

#include <cmath>
#include <string>

namespace {

std::string skewStr(const String& s) { return QuickString(s).c_str(); }

std::string skewKey(const char* key)
{
    return skewStr(gCurrentText.isValid() ? gCurrentText->getText(key) : String(key));
}

// Records the skews asked of the coordinate system and answers as told.
struct SkewRecorder : DatumLinks {
    int calls = 0;
    int32_t id = 0, code = -1, largest = 0;
    bool rotated = false;
    bool answer = true;
    const MathFeat* line = nullptr;
    bool skew(int32_t featureId, const CountPtr<MathFeat>& given, int32_t axis, bool rot, int32_t largestAxis) override
    {
        ++calls;
        id = featureId;
        code = axis;
        rotated = rot;
        largest = largestAxis;
        line = &*given;
        return answer;
    }
};

}  // namespace

class SkewFeatureTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        setDatumLinks(&mDatum);
    }
    void TearDown() override
    {
        setDatumLinks(nullptr);
        FeatureTest::TearDown();
    }
    static CountPtr<Feature> skewLine(int32_t projection)
    {
        CountPtr<Feature> f(new SkewFeature);
        f->setId(7);
        MathLine& line = static_cast<MathLine&>(*f->getMathFeat());
        line.setStartPos(PosVec(0, 0, 0));
        line.setEndPos(PosVec(0, 1, 2));
        line.setProjection(projection);
        return f;
    }
    SkewRecorder mDatum;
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
    const Case cases[] = {
        {Projection::kXY, true, 0},  {Projection::kYZ, true, 1},    {Projection::kZX, true, 2},
        {Projection::k3D, true, -1}, {Projection::kNone, true, -1}, {Projection::kYZ, false, 6},
        {Projection::k3D, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection * 10 + c.rotated);
        mDatum = SkewRecorder();
        CountPtr<Feature> f = skewLine(c.projection);
        EXPECT_EQ(f->applyAlignment(c.rotated), c.code >= 0);
        if (c.code < 0) {
            EXPECT_EQ(mDatum.calls, 0);
            continue;
        }
        ASSERT_EQ(mDatum.calls, 1);
        EXPECT_EQ(mDatum.code, c.code);
        EXPECT_EQ(mDatum.rotated, c.rotated);
        EXPECT_EQ(mDatum.id, 7);
        EXPECT_EQ(mDatum.largest, -1);
        EXPECT_NE(mDatum.line, &*f->getMathFeat()) << "a copy of the line";
    }
    mDatum = SkewRecorder();
    mDatum.answer = false;
    EXPECT_FALSE(skewLine(Projection::kXY)->applyAlignment(false)) << "a refusal reaches the caller";
}
