// The road of a camera picture: the camera module's live frames at the stage position, through
// the screen's video layer, read by the edge finder and fitted.
#include "CameraFrame.h"
#include "stage/StageFixture.h"

#include "clientex/CameraModule.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"
#include "video/core/QuickCircleFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LiveFrameEdges : public stagetest::StageTest {
protected:
    void TearDown() override
    {
        if (const camera::CameraSimulation* sim = cameraSimulation())
            sim->reset();
        VIDEO_Unload();
        StageTest::TearDown();
    }
    void runLive(const std::string& section)
    {
        writeIni("[Video]\ndx9_on=1\n[CameraSim]\n" + section);
        ASSERT_TRUE(createDemoStageWindow(&mHost));
        runFor(100);
        ASSERT_GT(gDemoStage.frames().framesShown(), 0u);
        ASSERT_TRUE(edgeFrameIsVideoLayer());
    }
};

}  // namespace

TEST_F(LiveFrameEdges, aStraightEdgeIsFoundWhereTheStageShowsIt)
{
    // Scene x 500.3 at stage 0, 0: picture x 319.7; the normal at 200 degrees in the scene points
    // from dark to light, in the picture it is turned by a half turn.
    runLive("Scene=2\nEdgeX=500.3\nEdgeY=400\nEdgeAngle=200\n");
    double d[2];
    VideoEdgePoint record;
    ASSERT_TRUE(findRefinedEdge(322, 240, d, record));
    const double nx = std::cos(20 * M_PI / 180), ny = std::sin(20 * M_PI / 180);
    EXPECT_NEAR((record.position[0] - 319.7) * nx + (record.position[1] - 240) * ny, 0.0, 0.15);
    EXPECT_LT(std::acos(d[0] * nx + d[1] * ny) * 180 / M_PI, 1.5);
}

TEST_F(LiveFrameEdges, aDefocusedDiscFitsFromSixteenEdges)
{
    runLive("Scene=3\nDiscX=497.6\nDiscY=403.2\nDiscRadius=40.4\nFocusZ=450\n");
    const double cx = 320 + 2.4, cy = 240 - 3.2;
    EdgeRecordArray records(16);
    for (int i = 0; i < 16; ++i) {
        double a = i * 2 * M_PI / 16;
        const double u[2] = {std::cos(a), std::sin(a)};  // a dark disc: dark to light points out
        VideoEdgePoint record;
        ASSERT_TRUE(refineEdge(cx + 41 * u[0], cy + 41 * u[1], u, record)) << i;
        records.append(record);
    }
    FitEngineTix_Fast engine(records);
    CircleFitData data;
    data.pointCount = records.count();
    ASSERT_EQ(engine.fit(data, true, 1e-10), kFitOk);
    EXPECT_NEAR(data.center[0], cx, 0.1);
    EXPECT_NEAR(data.center[1], cy, 0.1);
    EXPECT_NEAR(data.radius, 40.4, 0.1);
}
