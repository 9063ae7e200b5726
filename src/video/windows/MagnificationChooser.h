#pragma once
// The top-right pad's magnification button: its press opens the chooser below it (with one
// magnification it applies that one again), its face command answers the current
// magnification's label and Halvane type. The chooser lists the magnifications as stacked boxes
// with the current one highlighted, takes one touch, applies the choice and closes itself by
// running the button's press command again (which closes an open chooser); QUIT closes it without
// a choice. A touch beyond its grown rectangle is refused and the chooser stays. Once placed it
// covers the pad button as well; the rectangle that place pushes on gModalRects is taken out again
// by identity whenever the chooser goes, however it goes.

#include "containers/CountPtr.h"
#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;
class ScrRect;

class MagDropDownWindow : public ModalWindow {
public:
    MagDropDownWindow();
    ~MagDropDownWindow() override;
    // The final rectangle over the pad button and one row per magnification.
    void place();
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;

private:
    void closeByCommand();

    int32_t mRowHeight = 54;
    CountPtr<ScrRect> mPlacedRect;
};

// The open chooser, held by the press command while it runs.
extern CountPtr<Control> gMagDropDown;

// "Mag Change Button" and "Get Current Mag": (input, output, registered).
int32_t magChangeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getCurrentMagCommand(ParamList& input, ParamList& output, ParamList& registered);
