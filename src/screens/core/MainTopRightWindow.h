#pragma once
// The top-right pad: the row of square buttons in the screen's upper right corner (Undo, the
// optical-edge probe, the magnification, the probe, the coordinate system, the projection,
// inch/mm and Help), each present only where the machine offers it, and the thin strip below
// it. The buttons keep no state: each fetches its face from a named command at every paint and
// runs another when pressed, so the pad always shows the unit as it is.

#include "ui/Window.h"

#include <cstdint>

// The pad's left edge in screen pixels, by the machine configuration of the moment: 401 in the
// three-dimensional class, 461 with the optical edge, else 467 plus the pad frame's width.
int32_t getTopRightPadX();

// The magnification square's commands are the video's own: its press and the one that answers
// its label, handed in by the wiring before the pad is made. Without them (null) the square keeps
// its place, shows its bare frame and does nothing. The texts are not owned and must outlive the
// pad.
void setMagnificationPadCommands(const char* press, const char* label);

// The pad (window id 1001); its buttons are fixed by the configuration at construction.
class MainTopRightWindow : public Window {
public:
    MainTopRightWindow();
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// The strip below the pad (window id 1009); it repaints when the units change.
class MainTopRightPadWindow : public Window {
public:
    MainTopRightPadWindow();
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool update(int32_t flags) override;
};
