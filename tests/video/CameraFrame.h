#pragma once
// One frame of the simulated camera at a stage position, shown to the edge finder as its grey
// picture.

#include "platform/camera/SimCamera.h"
#include "video/EdgeFrame.h"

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
