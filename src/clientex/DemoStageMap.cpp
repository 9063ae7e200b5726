#include "clientex/DemoStageMap.h"

#include "clientex/DemoPicture.h"
#include "clientex/DemoStage.h"

#include <cmath>
#include <new>

DemoStageMap::~DemoStageMap() { delete[] mMap; }

bool DemoStageMap::render(int width, int height, double scale, bool live, const simcamera::Settings& settings)
{
    const int count = width * height;
    if (mValid && mWidth == width && mHeight == height && mLive == live &&
        (live ? settings == mSettings : mPicture == gDemoPicture.windowCopy))
        return true;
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
    mSettings = settings;
    mPicture = gDemoPicture.windowCopy;
    // The part's point under the camera is affine in the stage position: its origin and its steps
    // a unit of X and of Y, taken once, over kStep units for their precision.
    constexpr int32_t kStep = 1000;
    const double centreI = simcamera::frameWidth(settings) / 2;
    const double centreJ = simcamera::frameHeight(settings) / 2;
    double ox = 0, oy = 0, xx = 0, xy = 0, yx = 0, yy = 0;
    if (live) {
        simcamera::imageToScene(settings, 0, 0, centreI, centreJ, ox, oy);
        simcamera::imageToScene(settings, kStep, 0, centreI, centreJ, xx, xy);
        simcamera::imageToScene(settings, 0, kStep, centreI, centreJ, yx, yy);
        xx = (xx - ox) / kStep;
        xy = (xy - oy) / kStep;
        yx = (yx - ox) / kStep;
        yy = (yy - oy) / kStep;
    }
    const int pw = static_cast<int>(gDemoPicture.width);
    const int ph = static_cast<int>(gDemoPicture.height);
    for (int v = 0; v < height; ++v) {
        uint32_t* row = mMap + v * width;
        const double y = (height / 2 - v - 0.5) * scale;
        for (int u = 0; u < width; ++u) {
            const double x = (u + 0.5 - width / 2) * scale;
            uint32_t color = DemoStage::kBeyondTravel;
            if (std::fabs(x) <= DemoStage::kTravelX && std::fabs(y) <= DemoStage::kTravelY) {
                if (live) {
                    const double sx = ox + x * xx + y * yx, sy = oy + x * xy + y * yy;
                    const double grey = std::fmin(255.0, std::fmax(0.0, simcamera::sceneGrey(settings, sx, sy)));
                    color = 0x010101u * static_cast<uint32_t>(std::lround(grey));
                } else if (gDemoPicture.windowCopy != nullptr) {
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
