#pragma once
// A column of buttons, one per text, centred on the screen: touching one executes the command
// with the button's index as the short in cell 0. It is added to the desktop as its topmost
// child and taken off by the command it runs. The least form of the button-selection pop-up.

#include "containers/Array.h"
#include "string/String.h"
#include "ui/Window.h"

class ChoiceWindow : public Window {
public:
    static constexpr int16_t kButtonWidth = 280;
    static constexpr int16_t kButtonHeight = 50;
    static constexpr int16_t kGap = 10;

    // preselected: the index shown selected, -1 none.
    ChoiceWindow(const Array<String>& texts, int32_t preselected, const char* command);
};
