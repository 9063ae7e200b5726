#pragma once
// The centre pane of the main screen while it shows the digital readout: one row per enabled axis
// on a sunken background and, while a feature is measured, the results of the last feature. Every
// row sees every key; a key no row takes goes to the optical-edge key handler.

#include "ui/DeepControl.h"
#include "ui/Window.h"

#include <cstdint>

class DroControl;

class MainDroCenterWindow : public Window {
public:
    // The axis configuration is read once, here.
    MainDroCenterWindow();

    bool keyPress(int32_t key) override;
    // Only one row's preset entry is open at a time: a row that opens its entry closes the others.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    // The unit change (bit 2) concerns every row.
    bool update(int32_t changeMask) override;
};

class DroBackgroundControl : public ThreeSidedDeepControl {
public:
    explicit DroBackgroundControl(const ScrRect& rect) : ThreeSidedDeepControl(rect) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class LastFeatControl : public Control {
public:
    LastFeatControl(const ScrRect& rect, int16_t id) : Control(rect, id) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};
