// The simulated camera as the video code's ground truth: where its scenes' edges lie in the
// picture, the frame clock, the noise's seed and the settings' bounds.
#include "CameraFrame.h"

#include "platform/camera/SimCamera.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"
#include "video/core/QuickCircleFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(SimCamera, aVerticalEdgeLiesWhereTheStageShowsIt)
{
    // Scene x runs opposite to the image's; 10 stage units move the picture one pixel.
    struct Case {
        int32_t stageX, stageZ;
        double imageX;
    } cases[] = {{0, 0, 319.7}, {1000, 0, 419.7}, {-2000, 0, 119.7}, {0, 450, 319.7}};
    for (const Case& c : cases) {
        CameraFrame f;
        f.settings.scene = simcamera::kStraightEdge;
        f.settings.edgeX = 500.3;
        f.settings.edgeAngle = 180;  // light at smaller scene x: at larger image x
        ASSERT_TRUE(f.render(c.stageX, 0, c.stageZ));
        EdgeFrameScope scope(f.view());
        const double u[2] = {1, 0};
        double position[2], area = 0;
        ASSERT_TRUE(locateEdge(std::round(c.imageX), 240, u, position, area)) << c.stageX;
        EXPECT_NEAR(position[0], c.imageX, 0.15) << c.stageX << " z " << c.stageZ;
        EXPECT_NEAR(position[1], 240, 1e-9);
    }
}

TEST(SimCamera, flatGreysSurviveAndTheCentreShowsTheStage)
{
    CameraFrame f;
    f.settings.scene = simcamera::kDisc;
    ASSERT_TRUE(f.render(0, 0, 0));
    EXPECT_EQ(f.pixels[240 * 640 + 320], 39);
    EXPECT_EQ(f.pixels[0], 247);
    double sx = 0, sy = 0;
    simcamera::imageToScene(f.settings, 0, 0, 320, 240, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 500);
    EXPECT_DOUBLE_EQ(sy, 400);
    // Scales and rotation: one image pixel to the right is pixelScaleX stage units turned by q.
    f.settings.pixelScaleX = 20;
    f.settings.rotation = 90;
    simcamera::imageToScene(f.settings, 100, 0, 321, 240, sx, sy);
    EXPECT_NEAR(sx, 510, 1e-9);
    EXPECT_NEAR(sy, 398, 1e-9);
}

namespace {

struct FittedCircle {
    double center[2];
    double radius;
};

// The light disc's circle fitted to sixteen refined edges around the image point (cx, cy).
FittedCircle fitLightDisc(const CameraFrame& f, double cx, double cy, double radius)
{
    EdgeFrameScope scope(f.view());
    EdgeRecordArray records(16);
    for (int i = 0; i < 16; ++i) {
        double a = i * 2 * M_PI / 16;
        // Light inside: dark to light points inwards.
        const double u[2] = {-std::cos(a), -std::sin(a)};
        VideoEdgePoint record;
        EXPECT_TRUE(refineEdge(cx - (radius - 2) * u[0], cy - (radius - 2) * u[1], u, record)) << i;
        records.append(record);
    }
    FitEngineTix_Fast engine(records);
    CircleFitData data;
    data.pointCount = records.count();
    EXPECT_EQ(engine.fit(data, true, 1e-10), kFitOk);
    return {{data.center[0], data.center[1]}, data.radius};
}

void lightDisc(CameraFrame& f)
{
    f.settings.scene = simcamera::kDisc;
    f.settings.discX = 512.4;
    f.settings.discY = 395.8;
    f.settings.discRadius = 60.3;
    f.settings.discLight = true;
}

}  // namespace

TEST(SimCamera, sixteenRefinedEdgesOfTheDiscGiveItsCircle)
{
    struct Case {
        double z, noise;
    } cases[] = {{0, 0}, {300, 0}, {0, 2}};
    for (const Case& c : cases) {
        CameraFrame f;
        lightDisc(f);
        f.settings.noise = c.noise;
        ASSERT_TRUE(f.render(100, -50, static_cast<int32_t>(c.z)));
        // The disc's centre in the image: scene and image axes run opposite.
        const double cx = 320 - (512.4 - 510), cy = 240 - (395.8 - 405);
        FittedCircle data = fitLightDisc(f, cx, cy, 60.3);
        EXPECT_NEAR(data.center[0], cx, 0.1) << c.z << " " << c.noise;
        EXPECT_NEAR(data.center[1], cy, 0.1) << c.z << " " << c.noise;
        EXPECT_NEAR(data.radius, 60.3, 0.1) << c.z << " " << c.noise;
    }
}

TEST(SimCamera, aPlacedPartShowsItsFeaturesWhereThePlacementPutsThem)
{
    // The disc's centre is 124, 42 stage units from the part's point (500, 400); placed at
    // partX, partY and turned, it lies at P + R(angle) (124, 42) on the stage.
    struct Case {
        double partX, partY, angle;
    } cases[] = {{0, 0, 0}, {3000, -2000, 0}, {0, 0, 90}, {-1500, 700, -30}, {250, 120, 180}};
    for (const Case& c : cases) {
        CameraFrame f;
        lightDisc(f);
        f.settings.partX = c.partX;
        f.settings.partY = c.partY;
        f.settings.partAngle = c.angle;
        const double a = c.angle * M_PI / 180;
        const double discX = c.partX + 124 * std::cos(a) - 42 * std::sin(a);
        const double discY = c.partY + 124 * std::sin(a) + 42 * std::cos(a);
        // The stage 100, -50 units off the disc: image x runs opposite to stage X, image y along
        // stage Y.
        ASSERT_TRUE(
            f.render(static_cast<int32_t>(std::lround(discX)) - 100, static_cast<int32_t>(std::lround(discY)) + 50, 0));
        const double cx = 320 - 10 - (discX - std::lround(discX)) / 10.0;
        const double cy = 240 - 5 + (discY - std::lround(discY)) / 10.0;
        FittedCircle data = fitLightDisc(f, cx, cy, 60.3);
        EXPECT_NEAR(data.center[0], cx, 0.1) << c.partX << " " << c.partY << " " << c.angle;
        EXPECT_NEAR(data.center[1], cy, 0.1) << c.partX << " " << c.partY << " " << c.angle;
        EXPECT_NEAR(data.radius, 60.3, 0.1);
        // The part's own point under the image's centre.
        double sx = 0, sy = 0;
        simcamera::imageToScene(f.settings, static_cast<int32_t>(c.partX), static_cast<int32_t>(c.partY), 320, 240, sx,
                                sy);
        EXPECT_NEAR(sx, 500, 1e-9);
        EXPECT_NEAR(sy, 400, 1e-9);
    }
}

TEST(SimCamera, framesComeAtTheCameraRate)
{
    struct Case {
        int32_t type, frames, width;
    } cases[] = {{1, 30, 640}, {2, 25, 720}, {3, 25, 720}};
    for (const Case& c : cases) {
        simcamera::Settings s;
        s.cameraType = c.type;
        EXPECT_EQ(simcamera::frameWidth(s), c.width);
        simcamera::FrameClock clock;
        EXPECT_FALSE(clock.due(s, 0));
        clock.start(0xFFFFFF00u);  // the host's milliseconds wrap within the second
        int32_t frames = 0;
        for (uint32_t t = 0; t < 1000; ++t)
            frames += clock.due(s, 0xFFFFFF00u + t) ? 1 : 0;
        EXPECT_EQ(frames, c.frames) << c.type;
    }
}

TEST(SimCamera, oneSeedGivesTheSameFrames)
{
    CameraFrame a, b, c, d;
    for (CameraFrame* f : {&a, &b, &c, &d}) {
        f->settings.scene = simcamera::kChecker;
        f->settings.noise = 3;
    }
    c.settings.seed = 2;
    ASSERT_TRUE(a.render(0, 0, 0, 5));
    ASSERT_TRUE(b.render(0, 0, 0, 5));
    ASSERT_TRUE(c.render(0, 0, 0, 5));
    ASSERT_TRUE(d.render(0, 0, 0, 6));
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_NE(a.pixels, c.pixels);
    EXPECT_NE(a.pixels, d.pixels);
}

// The camera module renders every frame with one renderer, which keeps what the stage's rest
// lets it keep (without noise, the whole frame): each frame must still be the one a fresh renderer
// makes there.
TEST(SimCamera, aKeptRendererGivesTheFramesOfAFreshOne)
{
    struct Position {
        int32_t x, y, z;
    };
    // At rest out of focus, a Z move, an X move, back, into focus and out again, a new scene, a
    // noise of its own.
    const Position path[] = {{0, 0, 300}, {0, 0, 300}, {0, 0, 420}, {40, 0, 420}, {0, 0, 300}, {0, 0, 0},
                             {0, 0, 300}, {0, 0, 300}, {0, 0, 300}, {0, 0, 300},  {0, 0, 300}};
    for (const double noise : {2.0, 0.0}) {
        SCOPED_TRACE(testing::Message() << "noise " << noise);
        simcamera::Settings settings;
        settings.scene = simcamera::kChecker;
        settings.noise = noise;
        const int32_t width = simcamera::frameWidth(settings), height = simcamera::frameHeight(settings);
        simcamera::Renderer kept;
        std::vector<uint8_t> frame(static_cast<std::size_t>(width) * height);
        uint64_t index = 0;
        for (const Position& p : path) {
            SCOPED_TRACE(testing::Message() << "frame " << index << " at " << p.x << ", " << p.y << ", " << p.z);
            if (index == 8)
                settings.scene = simcamera::kDisc;
            if (index == 10)
                settings.noise = 2 - noise;
            CameraFrame fresh;
            fresh.settings = settings;
            ASSERT_TRUE(fresh.render(p.x, p.y, p.z, index));
            ASSERT_TRUE(kept.render(settings, p.x, p.y, p.z, index, frame.data(), width, height));
            EXPECT_TRUE(frame == fresh.pixels);
            ++index;
        }
    }
}

TEST(SimCamera, theSettingsKeepTheirBounds)
{
    simcamera::Settings s;
    struct Case {
        const char* name;
        double value;
        bool taken;
    } cases[] = {
        {"Scene", 5, true},         {"Scene", 6, false},       {"Scene", 1.5, false},     {"Light", 255, true},
        {"Light", 256, false},      {"Noise", NAN, false},     {"PixelScaleX", 0, false}, {"PixelScaleY", 12.5, true},
        {"EdgeX", INFINITY, false}, {"DiscLight", 2, false},   {"PartX", -1e6, true},     {"PartY", 1.5e6, false},
        {"PartAngle", 90.5, true},  {"PartAngle", 400, false}, {"PartAngle", NAN, false}, {"Seed", 4294967295.0, true},
        {"Seed", -1, false},        {"CameraType", 2, true},   {"Unknown", 1, false},     {nullptr, 1, false},
    };
    for (const Case& c : cases) {
        simcamera::Settings before = s;
        EXPECT_EQ(simcamera::setValue(s, c.name, c.value), c.taken) << (c.name ? c.name : "null") << " " << c.value;
        double read = 0;
        if (c.taken) {
            ASSERT_TRUE(simcamera::getValue(s, c.name, read));
            EXPECT_EQ(read, c.value);
        } else if (c.name != nullptr && simcamera::getValue(before, c.name, read)) {
            double now = 0;
            simcamera::getValue(s, c.name, now);
            EXPECT_EQ(now, read) << c.name;
        }
    }
    // A frame of another size is refused.
    std::vector<uint8_t> small(640 * 480);
    simcamera::Renderer renderer;
    EXPECT_FALSE(renderer.render(s, 0, 0, 0, 0, small.data(), 640, 480));  // CameraType 2 is 720 x 576
}
