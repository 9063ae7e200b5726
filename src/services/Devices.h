#pragma once
// The unit's devices, as the settings and the geometry below them use them: the touch screen's
// cursor, the sound level; the axis motion check before a position read. The devices module
// answers; until the program installs it the defaults answer as if no device were attached (the
// counts stay as last handed over) and log once "Devices::<function> not connected".

#include <cstdint>

class Devices {
public:
    virtual ~Devices() = default;

    virtual void showTouchCursor(bool show);
    // Sound level 0-10.
    virtual void setSoundVolume(int32_t volume);
    // The axis motion check, which hands the board's latest counts to the current datum; the datum
    // runs it before it reads its counts, so that a read between main-loop passes is fresh.
    virtual void refreshAxisCounts();
};

// The devices in use; never null. The object is not owned; null puts the defaults back.
Devices& devices();
void setDevices(Devices* devices);
