#pragma once
// The point-count pane of the left side: how many points the measurement in progress has taken
// and, when it finishes by itself, how many it needs; or how many parent features a construction
// has selected. It keeps nothing of its own: it reads the measurement state when it paints.

#include "ui/DeepControl.h"

#include <cstdint>

class String;

class NumPointsControl : public DeepControl {
public:
    NumPointsControl() = default;
    NumPointsControl(const ScrRect& rect, int16_t id) : DeepControl(rect, id) {}
    NumPointsControl(const NumPointsControl& other) = default;
    NumPointsControl& operator=(const NumPointsControl& other) = default;
    ~NumPointsControl() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // What the pane shows: the count, its label, and the needed count ("of %d", empty unless the
    // measurement finishes by itself) with whether the points entered suffice.
    static void texts(String& count, String& label, String& needed, bool& enough);
};

// The needed count of the measured feature's type computed again, and the point-count and title
// panes repainted at once.
void refreshPointPrompt();
// A height point at the current position, entered while the operator moves Z through focus; only
// with a Z axis and video edge detection. True when a point was entered.
bool enterVideoHeightPoint();
