#pragma once
// The tool bar along the bottom of the main screen: eight button places and six separator lines
// on a sunken panel. The bar gives its buttons no meaning: each place asks "Get TB Bitmap" for
// its face at every paint and runs "Do TB Action" when pressed, both with its place number, and
// each separator asks its state command whether to hide; the commands answer from the current
// tab and state.

#include "ui/Window.h"

class MainBottomSideWindow : public Window {
public:
    static constexpr int32_t kPlaceCount = 8;
    static constexpr uint16_t kSeparatorColour = 6342;

    MainBottomSideWindow();
};
