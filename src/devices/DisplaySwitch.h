#pragma once
// The display as the devices use it: the screen saver switches it off and on, the touch cursor
// draws only while it is on. The paint scheduler above the devices owns the switch; the wiring
// hands it over with setDisplaySwitch. Until then the display is on and a switch does nothing.

struct DisplaySwitch {
    // Clears the screen to colour 0 and stops painting.
    void (*off)() = nullptr;
    // Asks for one full repaint.
    void (*on)() = nullptr;
    bool (*isOn)() = nullptr;
};

// A copy is kept; DisplaySwitch() puts the empty switch back.
void setDisplaySwitch(const DisplaySwitch& display);

void switchDisplayOff();
void switchDisplayOn();
bool displayIsOn();
