#pragma once
// The icons of the light and image control bars, drawn once in code at their first use, at the
// sizes the bars lay out by: lamps 53 x 31 (bottom) and 54 x 31 (top) in four looks, the ring of
// 46 x 45 with its four segments, the slider tracks and knob, and the image bar's buttons.

struct ScrBitmap;

enum class BarIcon {
    BottomLampSelectedOn,
    BottomLampSelectedOff,
    BottomLampOn,
    BottomLampOff,
    TopLampSelectedOn,
    TopLampSelectedOff,
    TopLampOn,
    TopLampOff,
    RingSelected,
    Ring,
    SegmentUpOn,
    SegmentUpOff,
    SegmentRightOn,
    SegmentRightOff,
    SegmentDownOn,
    SegmentDownOff,
    SegmentLeftOn,
    SegmentLeftOff,
    LightTrack,
    Knob,
    ContrastSelected,
    Contrast,
    BrightnessSelected,
    Brightness,
    Reset,
    ContrastTrack,
    BrightnessTrack,
};

ScrBitmap* barIcon(BarIcon icon);
