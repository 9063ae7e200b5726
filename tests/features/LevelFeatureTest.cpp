/*
 * Checks the level plane feature, from its texts and minimum point count to what an alignment
 * does. One test reads back from mCoordinates the feature id and axis code that applyAlignment
 * asked for. The last one installs the datum operations instead, fits probed hits, aligns on the
 * result and undoes it, watching gCurrentRefFrame. The full 3D setting is made before aligning,
 * since the axis code depends on it.
 */
#include "SolidFeatureFixture.h"

#include "features/core/LevelFeature.h"
#include "geometry/core/MathPlane.h"
#include "geometry/windows/DatumOperations.h"

#include <cmath>

namespace {

// Hits on the plane 0.6 x + 0.8 z = 4, probed against its normal.
CountPtr<ProbedPointList> levelPlaneHits()
{
    CountPtr<ProbedPointList> list(new ProbedPointList);
    for (int i = 0; i < 9; ++i) {
        const double u = 10.0 * (i % 3), v = 10.0 * (i / 3);
        // For i = 4, u and v are both 10 and the hit is (10.4, 10, -2.8); 0.6 * 10.4 + 0.8 * -2.8
        // = 4, so it lies on the plane.
        list->addPoint(solidHit(2.4 + 0.8 * u, v, 3.2 - 0.6 * u, -0.6, 0, -0.8));
    }
    return list;
}

}  // namespace

class LevelFeatureTest : public SolidFeatureTest {};

TEST_F(LevelFeatureTest, aLevelPlaneIsAPlaneWithItsOwnTextsAndPrompts)
{
    LevelFeature level;
    EXPECT_EQ(level.getTypeCode(), 6);
    EXPECT_EQ(plainStr(level.getTypeText()), keyText("TypeLevel"));
    EXPECT_EQ(plainStr(level.getPrintedTypeText()), keyText("PrintedTypeLevel"));
    EXPECT_EQ(plainQs(level.getProbePrompt()), "ProbeLevel");
    level.flags().setHeightFeature(true);
    EXPECT_EQ(plainQs(level.getProbePrompt()), "ProbeHeightLevel");
    EXPECT_EQ(plainQs(level.getConstructPrompt()), "ConstructPlane");
    const int32_t kept = gSetupSettings->getMinLevelPts();
    // Two above the plane's own setting, so the two minimums cannot agree by chance. The old value
    // goes back below because the settings are global.
    gSetupSettings->setMinLevelPts(gSetupSettings->getFwdPlane() + 2);
    EXPECT_EQ(level.getMinPoints(), gSetupSettings->getFwdPlane() + 2) << "the level setting, not the plane's";
    gSetupSettings->setMinLevelPts(kept);
    LevelFeature copy(level);
    EXPECT_TRUE(copy.flags().isHeightFeature());
    EXPECT_EQ(plainQs(copy.getProbePrompt()), "ProbeHeightLevel");
}

TEST_F(LevelFeatureTest, levellingAsksForTheNearestAxisInSpaceAndPlusZOtherwise)
{
    struct Case {
        bool full3D, answer;
        int32_t code;
    };
    const Case cases[] = {{true, true, 6}, {false, true, 2}, {true, false, 6}};
    for (const Case& c : cases) {
        // Traces as 61, 21 and 60, which tells the three cases apart.
        SCOPED_TRACE(c.code * 10 + c.answer);
        mCoordinates.clear();
        mCoordinates.answer = c.answer;
        gSystemConfig.setFull3D(c.full3D);
        LevelFeature level;
        level.setId(4);
        EXPECT_EQ(level.applyAlignment(true), c.answer) << "a refusal reaches the caller";
        ASSERT_EQ(mCoordinates.primaries.size(), 1u);
        EXPECT_EQ(mCoordinates.primaries[0].id, 4);
        EXPECT_EQ(mCoordinates.primaries[0].code, c.code);
    }
    // A result that is no plane is not levelled on.
    mCoordinates.clear();
    LevelFeature damaged;
    damaged.setMathFeat(CountPtr<MathFeat>(new MathPoint));
    EXPECT_FALSE(damaged.applyAlignment(false));
    EXPECT_TRUE(mCoordinates.primaries.empty());
}

TEST_F(LevelFeatureTest, aMeasuredLevelPlaneTurnsTheSystemUntilItsNormalIsZ)
{
    installDatumOperations();
    gSystemConfig.setFull3D(true);
    CountPtr<Feature> level = measuredSolid(new LevelFeature, levelPlaneHits());
    ASSERT_TRUE(level->finishMeasurement(level).feature.isValid());
    list().add(level);
    const int32_t frame = gCurrentRefFrame;

    ASSERT_TRUE(level->applyAlignment(false));
    EXPECT_NE(gCurrentRefFrame, frame);
    CountPtr<MathFeat> seen;
    ASSERT_TRUE(level->getMathFeat()->cloneInCurrentFrame(seen));
    // The normal may come out along +Z or -Z, so only its size is compared.
    EXPECT_NEAR(std::fabs(static_cast<MathPlane&>(*seen).getNormal().z()), 1.0, 1e-9);
    EXPECT_EQ(gInGroupUndo, 0);

    undoLast();
    EXPECT_EQ(gCurrentRefFrame, frame);
    restoreDatumOperations();
}
