#pragma once
// The unit's devices, as the settings below them use them: the touch screen's cursor and the sound
// level. The devices module answers; until the program installs it the defaults do nothing and log
// once "Devices::<function> not connected".

#include <cstdint>

class Devices {
public:
    virtual ~Devices() = default;

    virtual void showTouchCursor(bool show);
    // Sound level 0-10.
    virtual void setSoundVolume(int32_t volume);
};

// The devices in use; never null. The object is not owned; null puts the defaults back.
Devices& devices();
void setDevices(Devices* devices);
