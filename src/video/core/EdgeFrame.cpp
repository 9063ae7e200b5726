/*
 * Gives out grey levels from one of two sources: a frame set by the caller or, while none is set,
 * the screen's video layer. Both end in readFrame, which clamps the position and then indexes grey
 * bytes or screen colours. Setting a frame copies only its pointers and size, so the pixels must
 * outlive their use here.
 */
#include "video/core/EdgeFrame.h"

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScreenColor.h"

namespace {

EdgeFrame gSetEdgeFrame;
bool gEdgeFrameSet = false;

EdgeFrame videoLayerView()
{
    return EdgeFrame::layerFrame(gFrameBuffer.videoLayer(), gFrameBuffer.videoWindow().width(),
                                 gFrameBuffer.videoWindow().height());
}

int32_t clampTo(int32_t v, int32_t size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); }

int32_t readFrame(const EdgeFrame& f, int32_t x, int32_t y)
{
    // Must come before the clamping, which for a width of 0 would give column -1.
    if (!f.valid())
        return 0;
    x = clampTo(x, f.width);
    y = clampTo(y, f.height);
    if (f.grey != nullptr)
        return f.grey[static_cast<int64_t>(y) * f.width + x];
    // Stored turned by a half turn: column w - 1 - x of row h - 1 - y.
    int64_t index = static_cast<int64_t>(f.width) * f.height - 1 - x - static_cast<int64_t>(y) * f.width;
    // In a 4 x 3 layer, pixel (0, 0) reads word 11 and pixel (3, 2) word 0.
    RgbTriple c = colorToRgb(f.layer[index]);
    return (c.red + c.green + c.blue) / 3;
}

}  // namespace

void setEdgeFrame(const EdgeFrame* frame)
{
    gEdgeFrameSet = frame != nullptr;
    gSetEdgeFrame = frame != nullptr ? *frame : EdgeFrame();
}

EdgeFrame currentEdgeFrame() { return gEdgeFrameSet ? gSetEdgeFrame : videoLayerView(); }

bool edgeFrameIsVideoLayer() { return !gEdgeFrameSet; }

EdgeFrameScope::EdgeFrameScope(const EdgeFrame& frame) : mPrevious(gSetEdgeFrame), mHadFrame(gEdgeFrameSet)
{
    setEdgeFrame(&frame);
}

EdgeFrameScope::~EdgeFrameScope() { setEdgeFrame(mHadFrame ? &mPrevious : nullptr); }

int32_t pixelIntensity(int32_t x, int32_t y)
{
    return gEdgeFrameSet ? readFrame(gSetEdgeFrame, x, y) : readFrame(videoLayerView(), x, y);
}

int32_t getVideoPixelIntensity(int32_t x, int32_t y) { return readFrame(videoLayerView(), x, y); }
