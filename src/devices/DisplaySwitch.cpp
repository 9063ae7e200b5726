/*
 * Holds one set of display callbacks and calls each only if set; without isOn the display counts
 * as on.
 */
#include "devices/DisplaySwitch.h"

namespace {

DisplaySwitch gDisplay;

}  // namespace

void setDisplaySwitch(const DisplaySwitch& display) { gDisplay = display; }

void switchDisplayOff()
{
    if (gDisplay.off != nullptr)
        gDisplay.off();
}

void switchDisplayOn()
{
    if (gDisplay.on != nullptr)
        gDisplay.on();
}

bool displayIsOn() { return gDisplay.isOn == nullptr || gDisplay.isOn(); }
