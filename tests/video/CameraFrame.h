#pragma once
// One frame of the simulated camera at a stage position, shown to the edge finder as its grey
// picture, and the edge search near a point as the video probe makes it.

#include "platform/camera/SimCamera.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"

#include <cstdint>
#include <vector>

struct CameraFrame {
    simcamera::Settings settings;
    std::vector<uint8_t> pixels;

    bool render(int32_t x, int32_t y, int32_t z, uint64_t index = 0)
    {
        simcamera::Renderer renderer;
        pixels.assign(static_cast<size_t>(simcamera::frameWidth(settings)) * simcamera::frameHeight(settings), 0);
        return renderer.render(settings, x, y, z, index, pixels.data(), simcamera::frameWidth(settings),
                               simcamera::frameHeight(settings));
    }
    EdgeFrame view() const
    {
        return EdgeFrame::greyFrame(pixels.data(), simcamera::frameWidth(settings), simcamera::frameHeight(settings));
    }
};

// The coarse edge within 20 pixels of (x, y), its direction, then the refined edge.
inline bool findRefinedEdge(int32_t x, int32_t y, double (&direction)[2], VideoEdgePoint& record)
{
    int32_t ex = 0, ey = 0, quality = 0;
    return findCoarseEdge(x, y, 20, ex, ey, quality, 1400) && edgeDirection(ex, ey, direction) &&
           refineEdge(ex, ey, direction, record);
}
