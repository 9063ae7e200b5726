#pragma once
// The modal window of the multi-edge point counts, the resting times of automatic entry, the reset
// distance and the crosshair's look, opened from the video configuration window's "Tool Options".

#include "ui/ModalWindow.h"

class VideoOptionsWindow : public ModalWindow {
public:
    explicit VideoOptionsWindow(const ScrRect& rect);
    // Stores the boxes for code 100; any other code does nothing.
    void apply(int16_t code);
};
