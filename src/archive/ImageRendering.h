#pragma once
// Drawing an archived image: back on the live picture's place, full size into the virtual layer
// for the JPEG export, and reduced into any rectangle for the previews. Nothing here keeps state
// of its own: these need nothing of the image store but an image.

#include "archive/VqfImage.h"
#include "containers/CountPtr.h"

#include <cstdint>

namespace imageRendering {

// Drawing an image: on the live video picture (picture, edge points, crosshair), full size
// into the virtual layer (with the markup), or reduced into any rectangle. Each answers
// whether a picture was drawn.
bool renderImage(const CountPtr<VqfImage>& image);
bool drawThumbnail(const CountPtr<VqfImage>& image, int32_t x, int32_t y, int32_t width, int32_t height,
                   bool virtualLayer);
void drawEdgePoints(uint32_t count, const uint8_t* points, int32_t x, int32_t y, int32_t xScale, int32_t yScale,
                    bool virtualLayer);
void drawCrosshair(uint32_t value, int32_t x, int32_t y, double xScale, double yScale, bool virtualLayer);
void copyPictureFromVideo(uint16_t* picture);

// Puts the image's picture into the host shell's stored frame, which the video window shows
// while the controller shows a stored image, and draws its edge points and crosshair over the
// live picture's place on the screen; false when it has no picture.
bool showImage(const CountPtr<VqfImage>& image);

}  // namespace imageRendering
