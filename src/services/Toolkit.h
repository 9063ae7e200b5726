#pragma once
// The toolkit through its service: the paint scheduler's display switch and the message box (the
// serial ports' boxes; the devices take the switch and their box through their own links). The ui module answers; until the program installs it the defaults
// answer as if there were no toolkit (the display stays on, a box is not shown and answers 0) and
// log once "Toolkit::<function> not connected".

#include <cstdint>

class String;

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Off clears the screen to colour 0 and stops painting; on asks for one full repaint.
    virtual void displayOff();
    virtual void displayOn();
    virtual bool isDisplayOn();
    // A modal message box of width x height with a button set (ui/MessageBoxWindow.h); the answer
    // is the button pressed (4 Cancel), 0 for none.
    virtual int32_t showMessageBox(const String& text, int32_t width, int32_t height, int32_t buttons);
};

// The toolkit in use; never null. The object is not owned; null puts the defaults back.
Toolkit& toolkit();
void setToolkit(Toolkit* toolkit);
