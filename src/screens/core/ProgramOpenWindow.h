#pragma once
// The program view's pane for choosing a part program: a grid of 21 buttons, one per stored
// program name (three columns of seven, numbered down each column), on a sunken background, or
// "No Programs" when none is stored. A button selects its program ("Select Program"); ENTER asks
// to run the current program (or to record one when none exists), CANCEL to delete it, FINISH
// and QUIT go back to the DRO. Every paint asks the program manager again.

#include "containers/CountPtr.h"
#include "ui/Window.h"

class ProgramOpenWindow : public Window {
public:
    static constexpr int16_t kColumns = 3;
    static constexpr int16_t kRows = 7;

    ProgramOpenWindow();
    ~ProgramOpenWindow() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Every key but POWER is taken.
    bool keyPress(int32_t key) override;

private:
    CountPtr<Control> mBackground;
};
