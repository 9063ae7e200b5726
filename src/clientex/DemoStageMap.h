#pragma once
// The stage map's own pixels: the stage's travel with the scene as it lies on it, drawn for one
// client size from the demonstration picture or, in live mode, from the simulated camera's
// settings, and beyond the travel the client's background. It is drawn again only when the size
// or what it shows changed; the stage puts its marks over a copy.

#include "platform/boarddrv/ProbeScene.h"
#include "platform/camera/SimCamera.h"

#include <cstdint>

// What a map shows, in stage units: the point at its centre, the travel (grey beyond it) and what
// lies on the stage: the demonstration picture about 0, 0, the camera's scene where its settings
// put it, or the probe's solids seen from above.
struct StageMapFrame {
    enum class Shows { kPicture, kCameraScene, kProbeSolids };
    Shows shows = Shows::kPicture;
    double centre[2] = {0.0, 0.0};
    double half[2] = {0.0, 0.0};                     // the extent about the centre the window's map holds
    double travel[2][2] = {{0.0, 0.0}, {0.0, 0.0}};  // X low, high; Y low, high
    platform::boarddrv::ProbeScene probe;
    bool operator==(const StageMapFrame& other) const;
};

class DemoStageMap {
public:
    DemoStageMap() = default;
    ~DemoStageMap();
    DemoStageMap(const DemoStageMap&) = delete;
    DemoStageMap& operator=(const DemoStageMap&) = delete;

    // The map for a client of width x height at scale stage units a pixel; false (no map) when
    // the memory for it cannot be had.
    bool render(int width, int height, double scale, const StageMapFrame& frame, const simcamera::Settings& settings);
    const uint32_t* pixels() const { return mMap; }
    // The camera's settings the live map was drawn from.
    const simcamera::Settings& settings() const { return mSettings; }
    // Drawn again at the next render.
    void invalidate()
    {
        mValid = false;
        mPicture = nullptr;
    }

private:
    uint32_t* mMap = nullptr;
    int mPixels = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mValid = false;
    bool mLive = false;
    StageMapFrame mFrame;
    const uint32_t* mPicture = nullptr;
    simcamera::Settings mSettings;
};
