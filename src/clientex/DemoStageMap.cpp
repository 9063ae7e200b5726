/*
 * Fills a pixel buffer with a map of the stage, one colour for each window pixel, and keeps it so
 * that an unchanged request costs only a comparison. render() checks the request against what it
 * stored at the last drawing, makes room if needed, then turns each pixel into a stage point and
 * asks one of three sources for its colour: the camera's scene, the probe's solids or the
 * demonstration picture. The buffer belongs to the map object, and a later render() may replace
 * it, so a pointer from pixels() should be fetched again after each call.
 */
#include "clientex/DemoStageMap.h"

#include "clientex/DemoPicture.h"
#include "clientex/DemoStage.h"

#include <cmath>
#include <new>

DemoStageMap::~DemoStageMap() { delete[] mMap; }

// Compares exactly, without tolerance, because render() uses the result to decide whether the kept
// pixels may stay; a NaN in a compared number makes frames unequal and so forces a new drawing.
bool StageMapFrame::operator==(const StageMapFrame& o) const
{
    const platform::boarddrv::ProbeScene &a = probe, &b = o.probe;
    auto same3 = [](const double* x, const double* y) { return x[0] == y[0] && x[1] == y[1] && x[2] == y[2]; };
    return shows == o.shows && centre[0] == o.centre[0] && centre[1] == o.centre[1] && travel[0][0] == o.travel[0][0] &&
           travel[0][1] == o.travel[0][1] && travel[1][0] == o.travel[1][0] && travel[1][1] == o.travel[1][1] &&
           a.mounted == b.mounted && same3(a.sphere.centre, b.sphere.centre) &&
           a.sphere.diameter == b.sphere.diameter && same3(a.ball.centre, b.ball.centre) &&
           a.ball.diameter == b.ball.diameter && same3(a.blockLow, b.blockLow) && same3(a.blockHigh, b.blockHigh);
}

namespace {

constexpr uint32_t kProbeTable = 0xF4F4F0;
constexpr uint32_t kSphereColor = 0x3060C0;
constexpr uint32_t kBallColor = 0x30A040;
constexpr uint32_t kBlockColor = 0x806040;

// The probe's solids from above at a stage point: the sphere, the ball and the block.
uint32_t probeSolidAt(const platform::boarddrv::ProbeScene& scene, double x, double y)
{
    // Compares squared distances, so no root is needed, and the rim counts as inside: with
    // diameter 10, a point 3 and 4 units off gives 25 <= 25. Height plays no part.
    auto within = [x, y](const platform::boarddrv::ProbeSphere& s) {
        const double dx = x - s.centre[0], dy = y - s.centre[1], r = s.diameter / 2;
        return dx * dx + dy * dy <= r * r;
    };
    // The order of the tests decides what is seen where solids overlap: sphere over ball over
    // block.
    if (within(scene.sphere))
        return kSphereColor;
    if (within(scene.ball))
        return kBallColor;
    if (x >= scene.blockLow[0] && x <= scene.blockHigh[0] && y >= scene.blockLow[1] && y <= scene.blockHigh[1])
        return kBlockColor;
    return kProbeTable;
}

}  // namespace

bool DemoStageMap::render(int width, int height, double scale, const StageMapFrame& frame,
                          const simcamera::Settings& settings)
{
    const bool live = frame.shows == StageMapFrame::Shows::kCameraScene;
    const int count = width * height;
    // The picture is compared by address only, so pixels changed in place need invalidate() to
    // show up.
    if (mValid && mWidth == width && mHeight == height && mLive == live && frame == mFrame &&
        (live ? settings == mSettings : mPicture == gDemoPicture.windowCopy))
        return true;
    // The buffer only grows; a failed allocation sets mPixels to 0, so the next call tries again.
    if (count > mPixels) {
        delete[] mMap;
        mMap = new (std::nothrow) uint32_t[count];
        mPixels = mMap != nullptr ? count : 0;
    }
    mValid = mMap != nullptr;
    if (!mValid)
        return false;
    mWidth = width;
    mHeight = height;
    mLive = live;
    mFrame = frame;
    mSettings = settings;
    mPicture = gDemoPicture.windowCopy;
    // The part's point under the camera is affine in the stage position: its origin and its steps
    // a unit of X and of Y, taken once, over kStep units for their precision.
    constexpr int32_t kStep = 1000;
    // The frame's middle pixel stands for the camera's aim, so each map point shows what the
    // camera would have at its centre with the stage there.
    const double centreI = simcamera::frameWidth(settings) / 2;
    const double centreJ = simcamera::frameHeight(settings) / 2;
    double ox = 0, oy = 0, xx = 0, xy = 0, yx = 0, yy = 0;
    if (live) {
        simcamera::imageToScene(settings, 0, 0, centreI, centreJ, ox, oy);
        simcamera::imageToScene(settings, kStep, 0, centreI, centreJ, xx, xy);
        simcamera::imageToScene(settings, 0, kStep, centreI, centreJ, yx, yy);
        // Taking off the origin leaves the pure step, here per single unit.
        xx = (xx - ox) / kStep;
        xy = (xy - oy) / kStep;
        yx = (yx - ox) / kStep;
        yy = (yy - oy) / kStep;
    }
    const int pw = static_cast<int>(gDemoPicture.width);
    const int ph = static_cast<int>(gDemoPicture.height);
    for (int v = 0; v < height; ++v) {
        uint32_t* row = mMap + v * width;
        // Samples at pixel centres, with Y growing upwards while rows run down: at height 150,
        // scale 10 and centre 0, row 0 lies at 745.
        const double y = frame.centre[1] + (height / 2 - v - 0.5) * scale;
        for (int u = 0; u < width; ++u) {
            const double x = frame.centre[0] + (u + 0.5 - width / 2) * scale;
            // This grey also stays for points within the travel that the picture doesn't cover.
            uint32_t color = DemoStage::kBeyondTravel;
            if (x >= frame.travel[0][0] && x <= frame.travel[0][1] && y >= frame.travel[1][0] &&
                y <= frame.travel[1][1]) {
                if (live) {
                    const double sx = ox + x * xx + y * yx, sy = oy + x * xy + y * yy;
                    // Clamped before the cast to unsigned; 128 then becomes 0x808080.
                    const double grey = std::fmin(255.0, std::fmax(0.0, simcamera::sceneGrey(settings, sx, sy)));
                    color = 0x010101u * static_cast<uint32_t>(std::lround(grey));
                } else if (frame.shows == StageMapFrame::Shows::kProbeSolids) {
                    color = probeSolidAt(frame.probe, x, y);
                } else if (gDemoPicture.windowCopy != nullptr) {
                    // floor, not a plain cast, which would pull -0.5 to column 0 and smear the
                    // picture's edge.
                    const int px = static_cast<int>(std::floor(pw / 2 + x / DemoStage::kUnitsPerPixel));
                    const int py = static_cast<int>(std::floor(ph / 2 - y / DemoStage::kUnitsPerPixel));
                    if (gDemoPicture.contains(px, py))
                        color = gDemoPicture.windowCopy[py * pw + px];
                }
            }
            row[u] = color;
        }
    }
    return true;
}
