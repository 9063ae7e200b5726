#pragma once
// The picture the edge finder reads: an 8-bit grey frame (tests, the camera's own frames) or, in
// the running program, the screen's video layer, which holds the camera frame turned by a half
// turn. Every read is clamped: outside the frame the nearest frame pixel is read, so no search
// near the border reads memory that is not the frame's.

#include <cstdint>

struct EdgeFrame {
    const uint8_t* grey = nullptr;    // rows top-down, width bytes each
    const uint16_t* layer = nullptr;  // screen colours, the last word is picture pixel (0, 0)
    int32_t width = 0;
    int32_t height = 0;

    static EdgeFrame greyFrame(const uint8_t* pixels, int32_t width, int32_t height)
    {
        EdgeFrame f;
        f.grey = pixels;
        f.width = width;
        f.height = height;
        return f;
    }
    static EdgeFrame layerFrame(const uint16_t* pixels, int32_t width, int32_t height)
    {
        EdgeFrame f;
        f.layer = pixels;
        f.width = width;
        f.height = height;
        return f;
    }
    bool valid() const { return (grey != nullptr || layer != nullptr) && width > 0 && height > 0; }
};

// The frame read from now on; null goes back to the screen's video layer.
void setEdgeFrame(const EdgeFrame* frame);
// The frame read now (the video layer's view unless one was set).
EdgeFrame currentEdgeFrame();
bool edgeFrameIsVideoLayer();

// Puts the previous frame back when it ends (tests and callers that read a frame of their own).
class EdgeFrameScope {
public:
    explicit EdgeFrameScope(const EdgeFrame& frame);
    ~EdgeFrameScope();
    EdgeFrameScope(const EdgeFrameScope&) = delete;
    EdgeFrameScope& operator=(const EdgeFrameScope&) = delete;

private:
    EdgeFrame mPrevious;
    bool mHadFrame;
};

// The grey level 0..255 of picture column x, row y: the integer mean of the three 8-bit colour
// components; outside the frame the nearest frame pixel; 0 without a frame.
int32_t pixelIntensity(int32_t x, int32_t y);
// The same read from the video layer alone, whatever frame is set.
int32_t getVideoPixelIntensity(int32_t x, int32_t y);
