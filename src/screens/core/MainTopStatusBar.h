#pragma once
// The top status bar just left of the top-right pad: whether an error correction is in use (a
// mark in the working or the failing colours) and whether the features are locked (a padlock).
// The main screen's and the setup frame's top-left panes each hold one.

#include "ui/Window.h"

class MainTopStatusBar : public Window {
public:
    static constexpr int16_t kId = 1026;

    explicit MainTopStatusBar(const ScrRect& rect);
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // The colour scheme of the correction mark: 19 working, 20 switched on but unable, 0 none.
    static int32_t correctionScheme();
};
