#pragma once
// Whether a scale error that a board reports is shown to the operator ("ScaleErrorMsg"). The
// box's Cancel clears it; windows that watch the scales themselves switch it off while open.
extern bool gShowScaleErrors;
