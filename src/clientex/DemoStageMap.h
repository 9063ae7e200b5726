#pragma once
// The stage map's own pixels: the stage's travel with the scene as it lies on it, drawn for one
// client size from the demonstration picture or, in live mode, from the simulated camera's
// settings, and beyond the travel the client's background. It is drawn again only when the size
// or what it shows changed; the stage puts its marks over a copy.

#include "platform/camera/SimCamera.h"

#include <cstdint>

class DemoStageMap {
public:
    DemoStageMap() = default;
    ~DemoStageMap();
    DemoStageMap(const DemoStageMap&) = delete;
    DemoStageMap& operator=(const DemoStageMap&) = delete;

    // The map for a client of width x height at scale stage units a pixel; false (no map) when
    // the memory for it cannot be had.
    bool render(int width, int height, double scale, bool live, const simcamera::Settings& settings);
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
    const uint32_t* mPicture = nullptr;
    simcamera::Settings mSettings;
};
